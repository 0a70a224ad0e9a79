/*
 * Implements the date formatter and the "SysUtils" object scripts call without a prefix. PartsOf
 * splits a day-count date-time into calendar and clock parts, and FormatDateTimeText walks a
 * pattern run by run, filling each run from those parts. Copy, Delete and Insert count one-based
 * characters of UTF-8 text through the offset table, not bytes. DefineMembers registers each
 * script function, several names more than once with different argument types, as overloads that
 * mostly wrap the static helpers or the user interaction.
 */
#include "script/SysUtils.h"

#include <cmath>
#include <filesystem>

#include "core/tools.h"
#include "platform/Format.h"
#include "platform/UserDialogs.h"
#include "platform/UserInteraction.h"
#include "script/ObjectStore.h"

namespace {

// Indexed by Month - 1 and by WeekDay (0 Sunday).
const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

struct TDateParts {
  // The defaults are day zero, Saturday 30 December 1899 at midnight; non-finite values come back
  // as these.
  int Year = 1899, Month = 12, Day = 30, WeekDay = 6;  // 0 Sunday
  int Hour = 0, Minute = 0, Second = 0, Milli = 0;
};

TDateParts PartsOf(TDateTime value) {
  TDateParts p;
  if (!std::isfinite(value)) return p;
  double days = std::floor(value);
  // The fraction of the day becomes whole milliseconds; a negative value still gets a fraction in
  // [0, 1), since floor rounds down, so -0.5 is noon of day -1.
  long long ms = std::llround((value - days) * 86400000.0);
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at
  // 00:00:00.000.
  if (ms >= 86400000) {
    days += 1;
    ms -= 86400000;
  }
  const long long day = static_cast<long long>(days);
  CivilFromDays(day, p.Year, p.Month, p.Day);
  // Shifts so that day 0 is Saturday (6); the + 7 keeps negative remainders positive, so day -1
  // gives 5, Friday.
  p.WeekDay = static_cast<int>(((day % 7) + 7 + 6) % 7);
  p.Hour = static_cast<int>(ms / 3600000);
  p.Minute = static_cast<int>(ms / 60000 % 60);
  p.Second = static_cast<int>(ms / 1000 % 60);
  p.Milli = static_cast<int>(ms % 1000);
  return p;
}

// Left-pads with zeros and never cuts: Pad(7, 3) is "007", Pad(2024, 2) stays "2024".
std::string Pad(int value, int width) {
  std::string s = std::to_string(value);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// The number of times c repeats at i (letter case ignored).
std::size_t RunOf(const std::string& s, std::size_t i) {
  std::size_t n = 1;
  while (i + n < s.size() && std::tolower(static_cast<unsigned char>(s[i + n])) ==
                                 std::tolower(static_cast<unsigned char>(s[i])))
    ++n;
  return n;
}

// Near the end the substring is shorter than what, so the comparison fails rather than reading
// past the text.
bool StartsNoCase(const std::string& s, std::size_t i, std::string_view what) {
  return SameText(s.substr(i, what.size()), what) && s.size() - i >= what.size();
}

// Character positions of a UTF-8 text: offsets[k] is where character k+1 starts.
std::vector<std::size_t> Offsets(const std::string& s) {
  return Utf8CharOffsets(s);
}

}  // namespace

std::string FormatDateTimeText(const std::string& pattern, TDateTime value) {
  const TDateParts p = PartsOf(value);
  std::string out;
  bool lastWasHour = false;
  bool twelveHour = false;
  // A 12-hour marker anywhere makes the hours 12-hour ones.
  for (std::string_view marker : {"am/pm", "a/p"})
    if (FindText(pattern, marker) != std::string::npos) twelveHour = true;
  // With a 12-hour marker, hour 0 shows as 12 and 13 as 1.
  const int hour = twelveHour ? (p.Hour % 12 == 0 ? 12 : p.Hour % 12) : p.Hour;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    // Text between a pair of quotes is copied without the quotes; an unclosed quote copies the
    // rest of the pattern.
    if (pattern[i] == '"' || pattern[i] == '\'') {
      const std::size_t end = pattern.find(pattern[i], i + 1);
      const std::size_t stop = end == std::string::npos ? pattern.size() : end;
      out += pattern.substr(i + 1, stop - i - 1);
      i = stop == pattern.size() ? stop : stop + 1;
      continue;
    }
    if (StartsNoCase(pattern, i, "am/pm")) {
      out += p.Hour < 12 ? "am" : "pm";
      i += 5;
      continue;
    }
    if (StartsNoCase(pattern, i, "a/p")) {
      out += p.Hour < 12 ? "a" : "p";
      i += 3;
      continue;
    }
    // A whole run of one letter is handled at once, so "dddd" is the weekday name, not four single
    // days.
    const std::size_t n = RunOf(pattern, i);
    bool isHour = false;
    switch (c) {
      case 'd':
        if (n >= 5)
          out += ShortDateText(value);
        else if (n == 4)
          out += kDayLong[p.WeekDay];
        else if (n == 3)
          out += kDayShort[p.WeekDay];
        else
          out += Pad(p.Day, static_cast<int>(n));
        break;
      case 'm':
        // Only a run of one or two right after an hour reads minutes; "h:mmm" still gives the
        // short month name.
        if (lastWasHour && n <= 2)
          out += Pad(p.Minute, static_cast<int>(n));
        else if (n >= 4)
          out += kMonthLong[p.Month - 1];
        else if (n == 3)
          out += kMonthShort[p.Month - 1];
        else
          out += Pad(p.Month, static_cast<int>(n));
        break;
      case 'y':
        // Two or fewer letters give the year modulo 100 padded to two digits; three or more give
        // four digits.
        out += n <= 2 ? Pad(p.Year % 100, 2) : Pad(p.Year, 4);
        break;
      case 'h':
        out += Pad(hour, n >= 2 ? 2 : 1);
        isHour = true;
        break;
      case 'n':
        out += Pad(p.Minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        out += Pad(p.Second, n >= 2 ? 2 : 1);
        break;
      case 'z':
        out += Pad(p.Milli, n >= 3 ? 3 : 1);
        break;
      case 't':
        // The first five characters of the short time text, eight for "tt" or longer.
        out += ShortTimeText(value).substr(0, n >= 2 ? 8 : 5);
        break;
      case 'c':
        out += ShortDateText(value) + " " + ShortTimeText(value);
        break;
      // Any other letter or sign is copied as it stands, the whole run.
      default:
        out.append(pattern, i, n);
        if (c == ' ' || c == ':') isHour = lastWasHour;  // "hh:mm" still reads minutes
        break;
    }
    // Carries whether this run was an hour, so the next run alone decides how "m" reads.
    lastWasHour = isHour;
    i += n;
  }
  return out;
}

// One-based character positions: Copy("héllo", 2, 3) takes characters 2 to 4, "éll". An index
// below 1 starts at the first character, and a count past the end stops at the last.
std::string TSysUtils::Copy(const std::string& s, int index, int count) {
  const auto at = Offsets(s);
  const int chars = static_cast<int>(at.size()) - 1;
  if (index < 1) index = 1;
  if (index > chars || count <= 0) return {};
  // Comparing count with the characters left before adding keeps index - 1 + count from
  // overflowing for large counts.
  const int last = count > chars - index + 1 ? chars : index - 1 + count;
  return s.substr(at[index - 1], at[last] - at[index - 1]);
}

std::string TSysUtils::Delete(const std::string& s, int index, int count) {
  const auto at = Offsets(s);
  const int chars = static_cast<int>(at.size()) - 1;
  // Unlike Copy, an index below 1 leaves the text unchanged.
  if (index < 1 || index > chars || count <= 0) return s;
  const int last = count > chars - index + 1 ? chars : index - 1 + count;
  return s.substr(0, at[index - 1]) + s.substr(at[last]);
}

std::string TSysUtils::Insert(const std::string& what, const std::string& s, int index) {
  const auto at = Offsets(s);
  const int chars = static_cast<int>(at.size()) - 1;
  if (index < 1) index = 1;
  // An index past the last character appends; one below 1 puts what in front.
  if (index > chars) return s + what;
  return s.substr(0, at[index - 1]) + what + s.substr(at[index - 1]);
}

// Only empty or blank text and "0" are false; any other text, "false" included, is true.
bool TSysUtils::UserVarToBool(const std::string& text) {
  const std::string t = Trim(text);
  return !(t.empty() || t == "0");
}

std::string TSysUtils::TxtToHtml(const std::string& text) {
  // The ampersand goes first so that the entities added afterwards are not escaped again: "<a&b>"
  // becomes "&lt;a&amp;b&gt;".
  std::string s = ReplaceAll(text, "&", "&amp;");
  s = ReplaceAll(s, "<", "&lt;");
  s = ReplaceAll(s, ">", "&gt;");
  return ReplaceAll(s, "\"", "&quot;");
}

// Each CR and each LF becomes its own space, so "a\r\nb" becomes "a  b" with two spaces.
std::string TSysUtils::RemoveCRLF(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

void TSysUtils::ExecuteScript(const TKvaoCall& call) {
  if (!OnExecuteScript)
    throw KVAO_Exception(
        "ExecuteScript needs the \"Execute script\" dialog, which this program does not have.");
  // The three-argument form passes zero sizes, which keep the dialog's own size.
  const bool sized = call.GetArgCount() == 5;
  OnExecuteScript(call.GetArgString(1), call.GetArgString(2), call.GetArgString(3),
                  sized ? call.GetArgInt(4) : 0, sized ? call.GetArgInt(5) : 0);
}

void TSysUtils::DefineMembers() {
  TKVAO2::DefineMembers();
  using S = std::string;
  // Adapts a string_view helper into a one-string script function.
  auto text = [this](const char* name, S (*fn)(std::string_view)) {
    DeclareFunction(name, {KVST_STRING}, [fn](TKvaoCall& call, Variant& r) {
      r = Variant::String(fn(call.GetArgString(1)));
    });
  };
  text("AnsiUpperCase", &UpperCase);
  text("AnsiLowerCase", &LowerCase);
  // UpperCase and LowerCase change ASCII letters only; other letters pass unchanged, unlike the
  // Ansi pair.
  DeclareFunction("UpperCase", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(UpperAscii(call.GetArgString(1)));
  });
  DeclareFunction("LowerCase", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    std::string s = call.GetArgString(1);
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    r = Variant::String(s);
  });
  text("Trim", &Trim);
  text("TrimLeft", &TrimLeft);
  text("TrimRight", &TrimRight);
  // Dates arrive as dates or as numbers (days since 30 December 1899).
  DeclareFunction("DateTimeToStr", {}, [](TKvaoCall& call, Variant& r) {
    const double d = call.GetArgReal(1);
    r = Variant::String(ShortDateText(d) + " " + ShortTimeText(d));
  });
  DeclareFunction("DateToStr", {}, [](TKvaoCall& call, Variant& r) {
    // With a second argument the date is formatted by that pattern through FormatDateTimeText.
    if (call.GetArgCount() == 2)
      r = Variant::String(FormatDateTimeText(call.GetArgString(2), call.GetArgReal(1)));
    else
      r = Variant::String(ShortDateText(call.GetArgReal(1)));
  });
  DeclareFunction("TimeToStr", {}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(ShortTimeText(call.GetArgReal(1)));
  });
  DeclareFunction("IntToStr", {KVST_INT}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(std::to_string(call.GetArgInt(1)));
  });
  DeclareFunction("StrToInt", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    long long value = 0;
    // Text that does not parse or falls outside 32 bits yields a byte 0 rather than an error:
    // "3000000000" gives 0.
    if (TryStrToInt(call.GetArgString(1), value) && value >= INT32_MIN && value <= INT32_MAX)
      r = Variant::Int(static_cast<std::int32_t>(value));
    else
      r = Variant::Byte(0);
  });
  // Date keeps the whole days of now, midnight; Time keeps only the fraction.
  DeclareFunction("Date", {}, [](Variant& r) { r = Variant::Date(std::floor(Now())); });
  DeclareFunction("Time", {}, [](Variant& r) {
    const double now = Now();
    r = Variant::Date(now - std::floor(now));
  });
  DeclareFunction("Now", {}, [](Variant& r) { r = Variant::Date(Now()); });
  DeclareFunction("Copy", {KVST_STRING, KVST_INT, KVST_INT}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(Copy(call.GetArgString(1), call.GetArgInt(2), call.GetArgInt(3)));
  });
  DeclareFunction("Delete", {KVST_STRING, KVST_INT, KVST_INT}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(Delete(call.GetArgString(1), call.GetArgInt(2), call.GetArgInt(3)));
  });
  DeclareFunction("Insert", {KVST_STRING, KVST_STRING, KVST_INT}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(Insert(call.GetArgString(1), call.GetArgString(2), call.GetArgInt(3)));
  });
  DeclareFunction("Day", {}, [](TKvaoCall& call, Variant& r) {
    r = Variant::Int(PartsOf(call.GetArgReal(1)).Day);
  });
  DeclareFunction("Month", {}, [](TKvaoCall& call, Variant& r) {
    r = Variant::Int(PartsOf(call.GetArgReal(1)).Month);
  });
  DeclareFunction("Year", {}, [](TKvaoCall& call, Variant& r) {
    r = Variant::Int(PartsOf(call.GetArgReal(1)).Year);
  });
  DeclareFunction("UserVarToBool", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    r = Variant::Bool(UserVarToBool(call.GetArgString(1)));
  });
  // UserVarToBool is declared for text, integers and booleans; a nonzero integer is true.
  DeclareFunction("UserVarToBool", {KVST_INT},
                  [](TKvaoCall& call, Variant& r) { r = Variant::Bool(call.GetArgInt(1) != 0); });
  DeclareFunction("UserVarToBool", {KVST_BOOL},
                  [](TKvaoCall& call, Variant& r) { r = Variant::Bool(call.GetArgBool(1)); });
  DeclareFunction("TxtToHtml", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(TxtToHtml(call.GetArgString(1)));
  });
  DeclareFunction("FileExists", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    std::error_code ec;
    // The error_code form never throws: folders, missing files and access errors all give false.
    r = Variant::Bool(std::filesystem::is_regular_file(call.GetArgString(1), ec));
  });
  DeclareProcedure("Alert", {KVST_STRING}, [](TKvaoCall& call) {
    UserInteraction().ShowMessage(TMessageKind::Information, call.GetArgString(1), mbOK);
  });
  DeclareFunction("Confirm", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    // True only when the user answers OK.
    r = Variant::Bool(UserInteraction().ShowMessage(TMessageKind::Confirmation,
                                                    call.GetArgString(1),
                                                    mbOK | mbCancel) == TModalResult::OK);
  });
  DeclareFunction(
      "Prompt", {KVST_STRING, KVST_STRING, KVST_STRING}, [](TKvaoCall& call, Variant& r) {
        const std::string initial = call.GetArgString(3);
        IUserDialogs* dialogs = UserDialogs();
        // Without a dialog service, or when the input is not given, the initial text comes back.
        r = Variant::String(
            dialogs ? dialogs->InputText(call.GetArgString(1), call.GetArgString(2), initial)
                          .value_or(initial)
                    : initial);
      });
  DeclareProcedure("ExecuteScript", {KVST_STRING, KVST_STRING, KVST_STRING},
                   [this](TKvaoCall& call) { ExecuteScript(call); });
  DeclareProcedure("ExecuteScript", {KVST_STRING, KVST_STRING, KVST_STRING, KVST_INT, KVST_INT},
                   [this](TKvaoCall& call) { ExecuteScript(call); });
  DeclareFunction("DefineInterfaceList", {},
                  [](Variant& r) { r = Variant::Dispatch(&NewApplicationObjectList()); });
  auto formatStr = [](TKvaoCall& call, Variant& r) {
    std::vector<TFormatArg> args;
    // Every argument after the pattern is passed as text.
    for (int i = 2; i <= call.GetArgCount(); ++i) args.emplace_back(call.GetArgString(i));
    try {
      r = Variant::String(FormatArgs(call.GetArgString(1), args));
    } catch (const EFormatError& e) {
      // A format error reaches the script as an automation error.
      throw KVAO_Exception(e.what());
    }
  };
  // FormatStr is declared for one to three values after the pattern.
  DeclareFunction("FormatStr", {KVST_STRING, KVST_STRING}, formatStr);
  DeclareFunction("FormatStr", {KVST_STRING, KVST_STRING, KVST_STRING}, formatStr);
  DeclareFunction("FormatStr", {KVST_STRING, KVST_STRING, KVST_STRING, KVST_STRING}, formatStr);
  DeclareFunction("RemoveCRLF", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(RemoveCRLF(call.GetArgString(1)));
  });
  DeclareFunction("IsVRN", {}, [](Variant& r) { r = Variant::Bool(true); });
  DeclareFunction("ApplicationName", {}, [](Variant& r) { r = Variant::String(kApplicationName); });
}
