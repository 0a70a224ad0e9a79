// The string and date functions and the dialogs scripts call through SysUtils.
#include "script/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/Dates.h"
#include "support/AutomationCall.h"
#include "support/ScriptedUserDialogs.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// 15 March 2023 (a Wednesday), 18:30:05.250.
const double kSample =
    static_cast<double>(DaysFromCivil(2023, 3, 15)) + (18 * 3600 + 30 * 60 + 5.25) / 86400.0;

// One table row: the member to call, its arguments and the Variant expected back.
struct TFunctionCase {
  const char* Member;
  std::vector<Variant> Args;
  Variant Expected;
};

// Describe turns a Variant into text that carries both type and value, so a single EXPECT_EQ
// compares both. Types other than string, bool and empty are shown as AsInt plus the type number.
// Byte 0 and Int 0 therefore differ, and any fractional part is dropped.
std::string Describe(const Variant& v) {
  switch (v.BaseType()) {
    case VT_BSTR:
      return "\"" + v.AsString() + "\"";
    case VT_BOOL:
      return v.AsBool() ? "true" : "false";
    case VT_EMPTY:
      return "empty";
    default:
      return std::to_string(v.AsInt()) + " (type " + std::to_string(v.BaseType()) + ")";
  }
}

class SysUtilsFunctions : public ::testing::TestWithParam<TFunctionCase> {};

TEST_P(SysUtilsFunctions, AnswerAsTheTableSays) {
  // Each case gets its own TSysUtils, so no state carries over between rows.
  TSysUtils sys;
  const TFunctionCase& c = GetParam();
  // The member is invoked by name as a method, the same way a script calls it.
  const TCallResult r = CallMember(sys, c.Member, DISPATCH_METHOD, c.Args);
  // A failing call stops the case and prints the automation exception's description.
  ASSERT_EQ(S_OK, r.Hr) << r.Excep.Description;
  // Same type and value.
  EXPECT_EQ(Describe(c.Expected), Describe(r.Value)) << c.Member;
}

Variant S(const char* s) {
  return Variant::String(s);
}
Variant I(int i) {
  return Variant::Int(i);
}
Variant B(bool b) {
  return Variant::Bool(b);
}
// kSample's fraction is (18*3600 + 30*60 + 5.25) / 86400 = 66605.25 / 86400, about 0.77089 of a
// day after the day number for 15 March 2023.
Variant D() {
  return Variant::Date(kSample);
}

// Traced rules: Copy counts characters from 1, treats start 0 as 1, clips lengths past the end,
// and gives "" for a start past the end or a negative length. Delete with start 0 leaves the text
// unchanged. Insert appends past the end and prepends at 0. UserVarToBool is false only for a
// trimmed "0", blank text, zero or false. TxtToHtml escapes "&" even in existing entities.
// RemoveCRLF turns each CR and LF into one space. In date formats "nn" and "mm" after "hh" mean
// minutes, "zzz" is milliseconds, and quoted text is copied as is.
INSTANTIATE_TEST_SUITE_P(
    Table, SysUtilsFunctions,
    ::testing::Values(
        // Letter case: Ansi* follow the locale's case mapping, the others ASCII only.
        TFunctionCase{"AnsiUpperCase", {S("éa-z")}, S("ÉA-Z")},
        TFunctionCase{"AnsiLowerCase", {S("ÉA-Z")}, S("éa-z")},
        TFunctionCase{"UpperCase", {S("éa-z")}, S("éA-Z")},
        TFunctionCase{"LowerCase", {S("ÉA-Z")}, S("Éa-z")},
        TFunctionCase{"Trim", {S(" \t a b \r\n")}, S("a b")},
        TFunctionCase{"TrimLeft", {S(" \t a ")}, S("a ")},
        TFunctionCase{"TrimRight", {S(" a \r\n")}, S(" a")},
        TFunctionCase{"IntToStr", {I(-12)}, S("-12")}, TFunctionCase{"StrToInt", {S("42")}, I(42)},
        TFunctionCase{"StrToInt", {S(" -7 ")}, I(-7)},
        // Not an integer: 0 as an unsigned 8-bit value.
        TFunctionCase{"StrToInt", {S("x")}, Variant::Byte(0)},
        TFunctionCase{"StrToInt", {S("1.5")}, Variant::Byte(0)},
        TFunctionCase{"StrToInt", {S("99999999999")}, Variant::Byte(0)},
        TFunctionCase{"Copy", {S("abcdef"), I(2), I(3)}, S("bcd")},
        TFunctionCase{"Copy", {S("abc"), I(0), I(2)}, S("ab")},
        TFunctionCase{"Copy", {S("abc"), I(3), I(10)}, S("c")},
        TFunctionCase{"Copy", {S("abc"), I(4), I(1)}, S("")},
        TFunctionCase{"Copy", {S("abc"), I(1), I(-1)}, S("")},
        TFunctionCase{"Copy", {S("äöü"), I(2), I(1)}, S("ö")},
        TFunctionCase{"Delete", {S("abcdef"), I(2), I(3)}, S("aef")},
        TFunctionCase{"Delete", {S("abc"), I(0), I(1)}, S("abc")},
        TFunctionCase{"Delete", {S("abc"), I(2), I(99)}, S("a")},
        TFunctionCase{"Delete", {S("äöü"), I(1), I(1)}, S("öü")},
        TFunctionCase{"Insert", {S("XY"), S("abc"), I(2)}, S("aXYbc")},
        TFunctionCase{"Insert", {S("X"), S("abc"), I(9)}, S("abcX")},
        TFunctionCase{"Insert", {S("X"), S("abc"), I(0)}, S("Xabc")},
        TFunctionCase{"UserVarToBool", {S(" 0 ")}, B(false)},
        TFunctionCase{"UserVarToBool", {S("  ")}, B(false)},
        TFunctionCase{"UserVarToBool", {S("no")}, B(true)},
        TFunctionCase{"UserVarToBool", {S("00")}, B(true)},
        TFunctionCase{"UserVarToBool", {I(0)}, B(false)},
        TFunctionCase{"UserVarToBool", {I(-3)}, B(true)},
        TFunctionCase{"UserVarToBool", {B(true)}, B(true)},
        TFunctionCase{"TxtToHtml", {S("a<b & \"c\" >")}, S("a&lt;b &amp; &quot;c&quot; &gt;")},
        TFunctionCase{"TxtToHtml", {S("&lt;")}, S("&amp;lt;")},
        TFunctionCase{"RemoveCRLF", {S("a\r\nb\rc\n")}, S("a  b c ")},
        TFunctionCase{"FormatStr", {S("[%s]"), S("x")}, S("[x]")},
        TFunctionCase{"FormatStr", {S("%s-%s"), S("a"), S("b")}, S("a-b")},
        TFunctionCase{"FormatStr", {S("%s%s%s"), S("a"), S("b"), S("c")}, S("abc")},
        TFunctionCase{"FormatStr", {S("%5s|"), S("ab")}, S("   ab|")},
        TFunctionCase{"IsVRN", {}, B(true)}, TFunctionCase{"ApplicationName", {}, S("Veltrand")},
        // Dates: as dates or as day numbers.
        TFunctionCase{"Day", {D()}, I(15)}, TFunctionCase{"Month", {D()}, I(3)},
        TFunctionCase{"Year", {Variant::Real(kSample)}, I(2023)},
        TFunctionCase{"DateToStr", {D()}, S("2023-03-15")},
        TFunctionCase{"TimeToStr", {D()}, S("18:30:05")},
        TFunctionCase{"DateTimeToStr", {D()}, S("2023-03-15 18:30:05")},
        TFunctionCase{
            "DateToStr", {D(), S("dd.mm.yyyy hh:nn:ss.zzz")}, S("15.03.2023 18:30:05.250")},
        TFunctionCase{"DateToStr", {D(), S("dddd d mmmm yy")}, S("Wednesday 15 March 23")},
        TFunctionCase{"DateToStr", {D(), S("ddd mmm")}, S("Wed Mar")},
        TFunctionCase{"DateToStr", {D(), S("hh:mm")}, S("18:30")},
        TFunctionCase{"DateToStr", {D(), S("h:nn am/pm")}, S("6:30 pm")},
        TFunctionCase{"DateToStr", {D(), S("'day' d \"of\" m")}, S("day 15 of 3")},
        TFunctionCase{"DateToStr", {D(), S("yyyy/mm/dd")}, S("2023/03/15")}));

TEST(SysUtils, DateTimeAndNowAreTodayAndTheTime) {
  TSysUtils sys;
  const double before = Now();
  // Now must fall between the earlier Now() and one hour after it, and must come back typed as a
  // date.
  const double now = CallMember(sys, "Now", DISPATCH_METHOD, {}).Value.AsReal();
  const double date = CallMember(sys, "Date", DISPATCH_METHOD, {}).Value.AsReal();
  const double time = CallMember(sys, "Time", DISPATCH_METHOD, {}).Value.AsReal();
  EXPECT_EQ(VT_DATE, CallMember(sys, "Now", DISPATCH_METHOD, {}).Value.BaseType());
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, 1.0 / 24);
  // Date is the whole day number of Now, and Time is only the fraction of a day, so it lies in [0,
  // 1).
  EXPECT_EQ(std::floor(now), date);
  EXPECT_GE(time, 0.0);
  EXPECT_LT(time, 1.0);
}

TEST(SysUtils, FileExistsSeesFilesOnly) {
  TSysUtils sys;
  const auto dir = std::filesystem::temp_directory_path();
  // A directory is not a file, so FileExists answers false for the temp directory itself.
  EXPECT_FALSE(CallMember(sys, "FileExists", DISPATCH_METHOD, {Variant::String(dir.string())})
                   .Value.AsBool());
  EXPECT_FALSE(CallMember(sys, "FileExists", DISPATCH_METHOD,
                          {Variant::String((dir / "veltrand-no-such-file").string())})
                   .Value.AsBool());
  // This relies on /etc/passwd existing as a regular file on the platform.
  EXPECT_TRUE(CallMember(sys, "FileExists", DISPATCH_METHOD, {Variant::String("/etc/passwd")})
                  .Value.AsBool());
}

TEST(SysUtils, WrongFormatsAndMissingArgumentsAreAutomationErrors) {
  TSysUtils sys;
  // "%d" with a string argument is an automation exception whose Source is the member name in
  // capitals.
  TCallResult r =
      CallMember(sys, "FormatStr", DISPATCH_METHOD, {Variant::String("%d"), Variant::String("x")});
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("FORMATSTR", r.Excep.Source);
  // Two "%s" with only one value is also refused rather than padded.
  r = CallMember(sys, "FormatStr", DISPATCH_METHOD,
                 {Variant::String("%s %s"), Variant::String("x")});
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  // Copy with one argument instead of three gives the generic argument-count message.
  r = CallMember(sys, "Copy", DISPATCH_METHOD, {Variant::String("abc")});
  EXPECT_EQ("Invalid type or number of arguments", r.Excep.Description);
}

TEST(SysUtils, DialogsGoThroughTheUserInteraction) {
  TScriptedUserInteraction ui;
  TScriptedUserDialogs dialogs;
  TSysUtils sys;
  // Alert shows an information message with only an OK button and returns nothing a test needs.
  CallMember(sys, "Alert", DISPATCH_METHOD, {Variant::String("Done.")}, false);
  // Each Answer queues the result of the next message box: Cancel makes Confirm false and OK makes
  // it true.
  ui.Answer(TModalResult::Cancel);
  EXPECT_FALSE(
      CallMember(sys, "Confirm", DISPATCH_METHOD, {Variant::String("Go on?")}).Value.AsBool());
  ui.Answer(TModalResult::OK);
  EXPECT_TRUE(
      CallMember(sys, "Confirm", DISPATCH_METHOD, {Variant::String("Sure?")}).Value.AsBool());
  // Three messages were recorded: the alert and two confirmations, each confirmation with OK and
  // Cancel buttons.
  ASSERT_EQ(3u, ui.Messages.size());
  EXPECT_EQ(TMessageKind::Information, ui.Messages[0].Kind);
  EXPECT_EQ(mbOK, ui.Messages[0].Buttons);
  EXPECT_EQ("Done.", ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Confirmation, ui.Messages[1].Kind);
  EXPECT_EQ(mbOK | mbCancel, ui.Messages[1].Buttons);

  const std::vector<Variant> prompt = {Variant::String("Title"), Variant::String("Name:"),
                                       Variant::String("orders")};
  // With no text answer queued, Prompt returns its third argument, the default "orders".
  EXPECT_EQ("orders", CallMember(sys, "Prompt", DISPATCH_METHOD, prompt).Value.AsString());
  dialogs.TextAnswers = {std::string("items")};
  EXPECT_EQ("items", CallMember(sys, "Prompt", DISPATCH_METHOD, prompt).Value.AsString());
  // Every Prompt records its title, label and default joined by "|", whether or not an answer was
  // queued.
  EXPECT_EQ((std::vector<std::string>{"Title|Name:|orders", "Title|Name:|orders"}), dialogs.Inputs);
}

TEST(SysUtils, ExecuteScriptNeedsTheHostsDialog) {
  TSysUtils sys;
  const std::vector<Variant> args = {Variant::String("Run it"), Variant::String("Report"),
                                     Variant::String("")};
  // With no OnExecuteScript handler set, the call fails and the description names the "Execute
  // script" dialog.
  TCallResult r = CallMember(sys, "ExecuteScript", DISPATCH_METHOD, args, false);
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_NE(std::string::npos, r.Excep.Description.find("Execute script"));

  std::vector<std::string> seen;
  // The handler receives the caption, template name, procedure, width and height.
  sys.OnExecuteScript = [&seen](const std::string& caption, const std::string& name,
                                const std::string& procedure, int width, int height) {
    seen.push_back(caption + "|" + name + "|" + procedure + "|" + std::to_string(width) + "x" +
                   std::to_string(height));
  };
  EXPECT_EQ(S_OK, CallMember(sys, "ExecuteScript", DISPATCH_METHOD, args, false).Hr);
  std::vector<Variant> sized = args;
  sized.push_back(Variant::Int(400));
  sized.push_back(Variant::Int(300));
  EXPECT_EQ(S_OK, CallMember(sys, "ExecuteScript", DISPATCH_METHOD, sized, false).Hr);
  // Width and height become 0 when omitted and are passed on unchanged when given.
  EXPECT_EQ((std::vector<std::string>{"Run it|Report||0x0", "Run it|Report||400x300"}), seen);
}

TEST(SysUtils, DefineInterfaceListHandsOutANewListEachTime) {
  TSysUtils sys;
  // Each call hands out a new object, so two calls never share a list.
  IDispatch* a = CallMember(sys, "DefineInterfaceList", DISPATCH_METHOD, {}).Value.AsDispatch();
  IDispatch* b = CallMember(sys, "DefineInterfaceList", DISPATCH_METHOD, {}).Value.AsDispatch();
  ASSERT_NE(nullptr, a);
  EXPECT_NE(a, b);
  EXPECT_EQ("IInterfaceList",
            CallMember(*dynamic_cast<TKVAO*>(a), "InterfaceName", DISPATCH_PROPERTYGET, {})
                .Value.AsString());
}

}  // namespace
