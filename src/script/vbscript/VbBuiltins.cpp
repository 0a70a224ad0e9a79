// The built-in functions: strings, conversions, math, dates, arrays, types and the
// dialogs, which go through the user-interaction interface.
#include "script/vbscript/VbBuiltins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <unordered_map>

#include "core/Dates.h"
#include "core/tools.h"
#include "platform/UserDialogs.h"
#include "platform/UserInteraction.h"
#include "script/vbscript/VbInterpreter.h"

namespace vbs {

std::string FormatReal(double d);

namespace {

using Args = std::vector<Value>;

// Every built-in checks its argument count first; too few or too many arguments raise
// kErrWrongArgs.
void Count(const Args& a, std::size_t min, std::size_t max) {
  if (a.size() < min || a.size() > max) throw RuntimeError(kErrWrongArgs);
}
// Arguments are read through Deref before any type test.
const Value& Arg(const Args& a, std::size_t i) {
  return Deref(a[i]);
}
bool IsNull(const Args& a, std::size_t i) {
  return Arg(a, i).Type == VType::Null;
}
// Missing trailing arguments and Empty ones both count as not given.
bool Given(const Args& a, std::size_t i) {
  return i < a.size() && Arg(a, i).Type != VType::Empty;
}
std::int32_t Long(const Args& a, std::size_t i) {
  return ToLong(a[i]);
}

Value Str(std::string s) {
  return Value::String(std::move(s));
}

// Lengths must lie in 0..kMaxStringLength: negative ones raise kErrInvalidCall, larger ones
// kErrOutOfStringSpace.
std::int32_t CheckedLength(std::int32_t n) {
  if (n < 0) throw RuntimeError(kErrInvalidCall);
  if (static_cast<std::size_t>(n) > kMaxStringLength) throw RuntimeError(kErrOutOfStringSpace);
  return n;
}

Value Len(Args& a) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  // Counts the bytes of the string.
  return Value::Long(static_cast<std::int32_t>(ToStr(a[0]).size()));
}
Value Left(Args& a) {
  Count(a, 2, 2);
  if (IsNull(a, 0)) return Value::Null();
  const std::string s = ToStr(a[0]);
  // substr caps the count at the string's size, so Left("abc", 10) gives "abc".
  return Str(s.substr(0, static_cast<std::size_t>(CheckedLength(Long(a, 1)))));
}
Value Right(Args& a) {
  Count(a, 2, 2);
  if (IsNull(a, 0)) return Value::Null();
  const std::string s = ToStr(a[0]);
  // n is capped at the size: Right("abc", 2) takes from offset 1 and gives "bc".
  const auto n =
      std::min<std::size_t>(static_cast<std::size_t>(CheckedLength(Long(a, 1))), s.size());
  return Str(s.substr(s.size() - n));
}
Value Mid(Args& a) {
  Count(a, 2, 3);
  if (IsNull(a, 0)) return Value::Null();
  const std::string s = ToStr(a[0]);
  const std::int32_t start = Long(a, 1);
  // Start is 1-based: 0 or less raises kErrInvalidCall, and a start past the end gives an empty
  // string.
  if (start < 1) throw RuntimeError(kErrInvalidCall);
  if (static_cast<std::size_t>(start) > s.size()) return Str("");
  std::size_t n = std::string::npos;
  // Without a length the rest of the string is taken. Example: Mid("abcdef", 2, 3) is substr(1,
  // 3), giving "bcd".
  if (a.size() == 3) n = static_cast<std::size_t>(CheckedLength(Long(a, 2)));
  return Str(s.substr(static_cast<std::size_t>(start - 1), n));
}
std::string Upper(std::string s) {
  return UpperCase(s);
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
Value InStr(Args& a) {
  Count(a, 2, 4);
  std::size_t i = 0;
  std::int32_t start = 1;
  // With three or four arguments the first is the start, which moves the two strings to positions
  // 1 and 2.
  if (a.size() >= 3) {
    start = Long(a, 0);
    if (start < 1) throw RuntimeError(kErrInvalidCall);
    i = 1;
  }
  // Compare mode 1 upper-cases both strings before the search.
  const bool text = a.size() == 4 && Long(a, 3) == 1;
  if (IsNull(a, i) || IsNull(a, i + 1)) return Value::Null();
  std::string s = ToStr(a[i]), f = ToStr(a[i + 1]);
  if (text) {
    s = Upper(s);
    f = Upper(f);
  }
  // Checked before the empty-search case: InStr(5, "abc", "") gives 0, while InStr(2, "abc", "")
  // gives 2.
  if (static_cast<std::size_t>(start) > s.size()) return Value::Long(0);
  if (f.empty()) return Value::Long(start);
  const std::size_t at = s.find(f, static_cast<std::size_t>(start - 1));
  // The result is 1-based, and 0 means not found. Example: InStr("abcabc", "c") finds index 2 and
  // returns 3.
  return Value::Long(at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1));
}
Value InStrRev(Args& a) {
  Count(a, 2, 4);
  if (IsNull(a, 0) || IsNull(a, 1)) return Value::Null();
  std::string s = ToStr(a[0]), f = ToStr(a[1]);
  // -1 means search from the end; 0 and values below -1 raise kErrInvalidCall.
  const std::int32_t start = a.size() >= 3 ? Long(a, 2) : -1;
  if (start == 0 || start < -1) throw RuntimeError(kErrInvalidCall);
  if (a.size() == 4 && Long(a, 3) == 1) {
    s = Upper(s);
    f = Upper(f);
  }
  if (start != -1 && static_cast<std::size_t>(start) > s.size()) return Value::Long(0);
  const std::size_t limit = start == -1 ? s.size() : static_cast<std::size_t>(start);
  if (f.empty()) return Value::Long(static_cast<std::int32_t>(limit));
  if (f.size() > limit) return Value::Long(0);
  // The match must end at or before position limit. Example: InStrRev("abcabc", "bc", 4) searches
  // back from index 2, finds index 1 and returns 2.
  const std::size_t at = s.rfind(f, limit - f.size());
  return Value::Long(at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1));
}
Value Replace(Args& a) {
  Count(a, 3, 6);
  if (IsNull(a, 0)) return Value::Null();
  const std::string s = ToStr(a[0]), find = ToStr(a[1]), with = ToStr(a[2]);
  const std::int32_t start = a.size() > 3 ? Long(a, 3) : 1;
  // -1 replaces every match; a positive count stops after that many.
  std::int32_t count = a.size() > 4 ? Long(a, 4) : -1;
  const bool text = a.size() > 5 && Long(a, 5) == 1;
  if (start < 1) throw RuntimeError(kErrInvalidCall);
  // The result begins at start, and text before it is dropped: Replace("aXbX", "X", "-", 3) keeps
  // "bX" and gives "b-".
  if (static_cast<std::size_t>(start) > s.size()) return Str("");
  std::string rest = s.substr(static_cast<std::size_t>(start - 1));
  if (find.empty()) return Str(rest);
  // In text mode the search runs on upper-cased copies, while the pieces are cut from the original
  // and keep their case.
  const std::string hay = text ? Upper(rest) : rest;
  const std::string needle = text ? Upper(find) : find;
  std::string out;
  std::size_t pos = 0;
  while (count != 0) {
    const std::size_t at = hay.find(needle, pos);
    if (at == std::string::npos) break;
    out += rest.substr(pos, at - pos) + with;
    // The length is checked after each piece, so a growing result raises kErrOutOfStringSpace.
    if (out.size() > kMaxStringLength) throw RuntimeError(kErrOutOfStringSpace);
    pos = at + find.size();
    if (count > 0) --count;
  }
  return Str(out + rest.substr(pos));
}
Value MakeArrayOf(std::vector<Value> items) {
  Value v = Value::Make(VType::Array);
  v.Arr = std::make_shared<Array>();
  // One dimension with upper bound size - 1; an empty list gets -1.
  v.Arr->Upper = {static_cast<std::int32_t>(items.size()) - 1};
  v.Arr->Items = std::move(items);
  return v;
}
Value Split(Args& a) {
  Count(a, 1, 4);
  if (IsNull(a, 0)) return Value::Null();
  const std::string s = ToStr(a[0]);
  const std::string sep = a.size() > 1 ? ToStr(a[1]) : " ";
  std::int32_t limit = a.size() > 2 ? Long(a, 2) : -1;
  std::vector<Value> parts;
  // An empty string gives an empty array before the separator is looked at; an empty separator
  // gives the whole string as the only item.
  if (s.empty()) return MakeArrayOf({});
  if (sep.empty()) return MakeArrayOf({Str(s)});
  std::size_t pos = 0;
  for (;;) {
    // With a positive limit, splitting stops at limit - 1 parts and the rest becomes the last
    // part: Split("a,b,c", ",", 2) gives "a" and "b,c".
    if (limit > 0 && static_cast<std::int32_t>(parts.size()) == limit - 1) break;
    const std::size_t at = s.find(sep, pos);
    if (at == std::string::npos) break;
    parts.push_back(Str(s.substr(pos, at - pos)));
    pos = at + sep.size();
  }
  parts.push_back(Str(s.substr(pos)));
  return MakeArrayOf(std::move(parts));
}
const Array& ArrayArg(const Args& a, std::size_t i) {
  const Value& v = Arg(a, i);
  if (v.Type != VType::Array || !v.Arr) throw RuntimeError(kErrTypeMismatch);
  return *v.Arr;
}
Value Join(Args& a) {
  Count(a, 1, 2);
  const Array& arr = ArrayArg(a, 0);
  // Only one-dimensional arrays are joined.
  if (arr.Upper.size() > 1) throw RuntimeError(kErrSubscript);
  const std::string sep = a.size() > 1 ? ToStr(a[1]) : " ";
  std::string out;
  for (std::size_t i = 0; i < arr.Items.size(); ++i) {
    if (i) out += sep;
    // A Null item adds nothing, but its separators still appear: Array("a", Null, "b") joins to "a
    // b" with the default space.
    if (arr.Items[i].Type != VType::Null) out += ToStr(arr.Items[i]);
    if (out.size() > kMaxStringLength) throw RuntimeError(kErrOutOfStringSpace);
  }
  return Str(out);
}
Value UCaseF(Args& a) {
  Count(a, 1, 1);
  return IsNull(a, 0) ? Value::Null() : Str(Upper(ToStr(a[0])));
}
Value LCaseF(Args& a) {
  Count(a, 1, 1);
  return IsNull(a, 0) ? Value::Null() : Str(Lower(ToStr(a[0])));
}
Value TrimBoth(Args& a, bool left, bool right) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  std::string s = ToStr(a[0]);
  // Only the space character is trimmed; tabs and other whitespace stay.
  if (left)
    s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
  if (right) {
    const std::size_t last = s.find_last_not_of(' ');
    // In an all-space string last is npos, so the whole string is erased.
    s.erase(last == std::string::npos ? 0 : last + 1);
  }
  return Str(s);
}
Value TrimF(Args& a) {
  return TrimBoth(a, true, true);
}
Value LTrimF(Args& a) {
  return TrimBoth(a, true, false);
}
Value RTrimF(Args& a) {
  return TrimBoth(a, false, true);
}
Value Space(Args& a) {
  Count(a, 1, 1);
  return Str(std::string(static_cast<std::size_t>(CheckedLength(Long(a, 0))), ' '));
}
Value StringF(Args& a) {
  Count(a, 2, 2);
  const std::int32_t n = CheckedLength(Long(a, 0));
  const Value& c = Arg(a, 1);
  if (c.Type == VType::Null) return Value::Null();
  // A string gives its first byte, and any other value is masked to its low byte. Example:
  // String(2, "xy") gives "xx".
  char ch = 0;
  if (c.Type == VType::String) {
    if (c.Str.empty()) throw RuntimeError(kErrInvalidCall);
    ch = c.Str[0];
  } else {
    ch = static_cast<char>(ToLong(c) & 0xFF);
  }
  return Str(std::string(static_cast<std::size_t>(n), ch));
}
Value StrComp(Args& a) {
  Count(a, 2, 3);
  if (IsNull(a, 0) || IsNull(a, 1)) return Value::Null();
  std::string x = ToStr(a[0]), y = ToStr(a[1]);
  if (a.size() == 3 && Long(a, 2) == 1) {
    x = Upper(x);
    y = Upper(y);
  }
  const int c = x.compare(y);
  // The byte-wise comparison is folded to -1, 0 or 1.
  return Value::Integer(c < 0 ? -1 : c > 0 ? 1 : 0);
}
Value StrReverse(Args& a) {
  Count(a, 1, 1);
  std::string s = ToStr(a[0]);
  std::reverse(s.begin(), s.end());
  return Str(s);
}
Value Asc(Args& a) {
  Count(a, 1, 1);
  const std::string s = ToStr(a[0]);
  if (s.empty()) throw RuntimeError(kErrInvalidCall);
  // Only the first byte counts.
  return Value::Integer(static_cast<unsigned char>(s[0]));
}
Value Chr(Args& a) {
  Count(a, 1, 1);
  const std::int32_t c = Long(a, 0);
  // Codes outside 0..255 raise kErrInvalidCall; the code becomes a single byte.
  if (c < 0 || c > 255) throw RuntimeError(kErrInvalidCall);
  return Str(std::string(1, static_cast<char>(c)));
}
Value ChrW(Args& a) {
  Count(a, 1, 1);
  std::int32_t c = Long(a, 0);
  if (c < -32768 || c > 65535) throw RuntimeError(kErrInvalidCall);
  // Negative codes from -32768 map to 32768..65535, so ChrW(-1) equals ChrW(65535).
  if (c < 0) c += 65536;
  std::string s;
  // Encoded as UTF-8 in one to three bytes. Example: 233 becomes 0xC3 0xA9.
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return Str(s);
}
Value AscW(Args& a) {
  Count(a, 1, 1);
  const std::string s = ToStr(a[0]);
  if (s.empty()) throw RuntimeError(kErrInvalidCall);
  // Bytes past the end read as 0, so a cut-short sequence still yields a value.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(i < s.size() ? s[i] : 0); };
  if (b(0) < 0x80) return Value::Integer(b(0));
  if ((b(0) & 0xE0) == 0xC0) return Value::Integer(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
  if ((b(0) & 0xF0) == 0xE0) {
    const int c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    // Three-byte codes above 32767 come back negative, the inverse of ChrW's mapping: 65535 gives
    // -1.
    return Value::Integer(c > 32767 ? c - 65536 : c);
  }
  // Any other lead byte is returned as it is.
  return Value::Integer(b(0));
}

// ---- conversions ------------------------------------------------------------------------

Value NotNull(const Args& a) {
  // The conversions raise kErrInvalidNull on Null instead of passing it through.
  if (IsNull(a, 0)) throw RuntimeError(kErrInvalidNull);
  return Arg(a, 0);
}
Value CStrF(Args& a) {
  Count(a, 1, 1);
  return Str(ToStr(NotNull(a)));
}
Value RangedInteger(Args& a, double lo, double hi, Value (*make)(std::int32_t)) {
  Count(a, 1, 1);
  // Rounded to nearest, ties to even under the default rounding mode, then range-checked:
  // CInt(2.5) gives 2, and CInt(32767.6) overflows.
  const double d = std::nearbyint(ToDouble(NotNull(a)));
  if (d < lo || d > hi) throw RuntimeError(kErrOverflow);
  return make(static_cast<std::int32_t>(d));
}
Value CIntF(Args& a) {
  return RangedInteger(a, -32768, 32767, &Value::Integer);
}
Value CLngF(Args& a) {
  return RangedInteger(a, -2147483648.0, 2147483647.0, &Value::Long);
}
Value CByteF(Args& a) {
  return RangedInteger(a, 0, 255, &Value::Byte);
}
Value CDblF(Args& a) {
  Count(a, 1, 1);
  return Value::Double(ToDouble(NotNull(a)));
}
Value CSngF(Args& a) {
  Count(a, 1, 1);
  const double d = ToDouble(NotNull(a));
  // Only magnitudes beyond float's range overflow; smaller values are rounded to float precision.
  if (std::fabs(d) > std::numeric_limits<float>::max()) throw RuntimeError(kErrOverflow);
  return Value::Num(VType::Single, static_cast<float>(d));
}
// A plain decimal text ("-12.34567") as Currency, digit by digit: a double would lose the
// last digits of the largest values. False for any other text.
bool ExactCurrency(const std::string& text, Value& out) {
  const std::string t = Trim(text);
  std::size_t i = 0;
  // A leading sign is taken once; a later sign fails the digit test.
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  // Ten-thousandths, with the digits past them folded into a rounding direction.
  std::uint64_t scaled = 0;
  int places = -1, digits = 0;
  int beyond = 0;  // 0 none, 1 below a half, 2 exactly a half, 3 above
  for (; i < t.size(); ++i) {
    const char c = t[i];
    // Only the first dot starts the decimals; a second dot is no digit and fails the parse.
    if (c == '.' && places < 0) {
      places = 0;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++digits;
    // Digits past the fourth decimal only update beyond. The fifth sets its class, and a later
    // non-zero digit turns exactly-a-half into above and none into below. Example: "0.00005" is a
    // half, while "0.000051" is above.
    if (places >= 4) {
      if (places == 4)
        beyond = c > '5' ? 3 : c == '5' ? 2 : c > '0' ? 1 : 0;
      else if (c != '0' && beyond != 3)
        beyond = beyond == 2 ? 3 : beyond == 0 ? 1 : beyond;
      ++places;
      continue;
    }
    // The guard keeps scaled * 10 + 9 within 64 bits.
    if (scaled > (std::uint64_t{1} << 63) / 10) throw RuntimeError(kErrOverflow);
    scaled = scaled * 10 + static_cast<std::uint64_t>(c - '0');
    if (places >= 0) ++places;
  }
  if (digits == 0) return false;
  // Pads to four decimals: "1.5" reads as scaled 15 with 1 place and becomes 15000.
  for (int p = places < 0 ? 0 : places; p < 4; ++p) {
    if (scaled > (std::uint64_t{1} << 63) / 10) throw RuntimeError(kErrOverflow);
    scaled *= 10;
  }
  // A half rounds to the even ten-thousandth: "0.00005" gives 0, and "0.00015" gives 2.
  if (beyond == 3 || (beyond == 2 && scaled % 2 != 0)) ++scaled;
  // A negative value may reach 2^63, because the int64 minimum has one more unit than the maximum.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  if (scaled > limit) throw RuntimeError(kErrOverflow);
  // 0 - scaled in unsigned arithmetic gives the two's complement, so 2^63 becomes the int64
  // minimum.
  out = Value::Currency(negative ? static_cast<std::int64_t>(0 - scaled)
                                 : static_cast<std::int64_t>(scaled));
  return true;
}

Value CCurF(Args& a) {
  Count(a, 1, 1);
  const Value& v = NotNull(a);
  // Currency passes unchanged, plain decimal strings go digit by digit, and everything else goes
  // through a double.
  if (v.Type == VType::Currency) return v;
  Value exact;
  if (v.Type == VType::String && ExactCurrency(v.Str, exact)) return exact;
  return CurrencyOf(ToDouble(v));
}
Value CBoolF(Args& a) {
  Count(a, 1, 1);
  return Value::Boolean(ToBool(NotNull(a)));
}
Value CDateF(Args& a) {
  Count(a, 1, 1);
  const Value v = NotNull(a);
  // Strings must parse as a date; any other value is taken as a day number.
  if (v.Type == VType::String) {
    Value d;
    if (!ParseDate(v.Str, d)) throw RuntimeError(kErrTypeMismatch);
    return d;
  }
  return Value::Num(VType::Date, ToDouble(v));
}
Value Radix(Args& a, bool hex) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  const Value& v = Arg(a, 0);
  std::int32_t n = ToLong(v);
  std::uint32_t u = static_cast<std::uint32_t>(n);
  // Negative Integer or Byte values print in 16 bits: Hex(-1) gives "FFFF" for an Integer and
  // "FFFFFFFF" for a Long.
  if (n < 0 && n >= -32768 && (v.Type == VType::Integer || v.Type == VType::Byte)) u &= 0xFFFFu;
  char buf[16];
  std::snprintf(buf, sizeof buf, hex ? "%X" : "%o", u);
  return Str(buf);
}
Value HexF(Args& a) {
  return Radix(a, true);
}
Value OctF(Args& a) {
  return Radix(a, false);
}
Value Rounding(Args& a, double (*fn)(double)) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  const Value& v = Arg(a, 0);
  // Whole-number types come back unchanged.
  if (v.Type == VType::Integer || v.Type == VType::Long || v.Type == VType::Byte) return v;
  const double d = fn(ToDouble(v));
  // Strings become Double, Booleans Integer, and Empty the Integer 0; other types keep their own.
  if (v.Type == VType::String || v.Type == VType::Bool || v.Type == VType::Empty) {
    if (v.Type == VType::Bool) return Value::Integer(static_cast<std::int32_t>(d));
    if (v.Type == VType::Empty) return Value::Integer(0);
    return Value::Double(d);
  }
  if (v.Type == VType::Currency) return CurrencyOf(d);  // whole numbers: exact in a double
  return Value::Num(v.Type, d);
}
Value IntF(Args& a) {
  return Rounding(a, [](double d) { return std::floor(d); });
}
Value FixF(Args& a) {
  return Rounding(a, [](double d) { return std::trunc(d); });
}
Value RoundF(Args& a) {
  Count(a, 1, 2);
  if (IsNull(a, 0)) return Value::Null();
  const std::int32_t places = a.size() > 1 ? Long(a, 1) : 0;
  // Negative places raise kErrInvalidCall.
  if (places < 0) throw RuntimeError(kErrInvalidCall);
  const Value& v = Arg(a, 0);
  if (v.Type == VType::Currency) {
    if (places >= 4) return v;
    // step is 10^(4 - places); for 2 places it is 100.
    std::int64_t step = 1;
    for (int i = places; i < 4; ++i) step *= 10;
    // Half to even on the scaled integer: no rounding error of a double on the way.
    std::int64_t q = v.Cy / step;
    const std::int64_t rest = v.Cy % step;
    const std::int64_t twice = (rest < 0 ? -rest : rest) * 2;
    // Half to even, away from zero otherwise. Example with 2 places: Cy 12350 gives q 123 and rest
    // 50; twice equals step and q is odd, so q becomes 124 and the result 12400.
    if (twice > step || (twice == step && q % 2 != 0)) q += v.Cy < 0 ? -1 : 1;
    std::int64_t rounded = 0;
    // The multiplication back is checked, because q * step can exceed int64 after rounding up.
    if (__builtin_mul_overflow(q, step, &rounded)) throw RuntimeError(kErrOverflow);
    return Value::Currency(rounded);
  }
  const double scale = std::pow(10.0, places);
  // Half to even at the given places: Round(2.5) gives 2, and Round(3.5) gives 4.
  const double d = std::nearbyint(ToDouble(v) * scale) / scale;
  // Whole-number types return their input.
  if (v.Type == VType::Integer || v.Type == VType::Long || v.Type == VType::Byte) return v;
  if (v.Type == VType::Single || v.Type == VType::Currency) return Value::Num(v.Type, d);
  return Value::Double(d);
}
Value AbsF(Args& a) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  const Value& v = Arg(a, 0);
  if (v.Type == VType::Empty) return Value::Integer(0);
  const double d = ToDouble(v);
  // Negatives go through the Neg operator so their type is kept; strings come back as Double.
  return d < 0 ? UnaryOp(Op::Neg, v) : (v.Type == VType::String ? Value::Double(d) : v);
}
Value SgnF(Args& a) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  const double d = ToDouble(a[0]);
  return Value::Integer(d > 0 ? 1 : d < 0 ? -1 : 0);
}
Value Math(Args& a, double (*fn)(double), bool positive, bool nonNegative) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  const double d = ToDouble(a[0]);
  // positive rejects 0 and below, as Log needs; nonNegative rejects values below 0, as Sqr needs.
  if ((positive && d <= 0) || (nonNegative && d < 0)) throw RuntimeError(kErrInvalidCall);
  return Value::Double(fn(d));
}
Value SqrF(Args& a) {
  return Math(
      a, [](double d) { return std::sqrt(d); }, false, true);
}
Value SinF(Args& a) {
  return Math(
      a, [](double d) { return std::sin(d); }, false, false);
}
Value CosF(Args& a) {
  return Math(
      a, [](double d) { return std::cos(d); }, false, false);
}
Value TanF(Args& a) {
  return Math(
      a, [](double d) { return std::tan(d); }, false, false);
}
Value AtnF(Args& a) {
  return Math(
      a, [](double d) { return std::atan(d); }, false, false);
}
Value ExpF(Args& a) {
  Count(a, 1, 1);
  const double d = ToDouble(a[0]);
  // Arguments above the bound raise kErrOverflow before std::exp runs; there is no lower bound.
  if (d > 709.782712893384) throw RuntimeError(kErrOverflow);
  return Value::Double(std::exp(d));
}
Value LogF(Args& a) {
  return Math(
      a, [](double d) { return std::log(d); }, true, false);
}

// Rnd's state, shared by every script in the process; RandomizeSeed overwrites g_Seed.
std::uint32_t g_Seed = 0x50000;
float g_LastRandom = 0;
float NextRandom() {
  // A 24-bit linear congruential step; the result is the seed divided by 2^24, so it lies in [0,
  // 1).
  g_Seed = (g_Seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  g_LastRandom = static_cast<float>(g_Seed) / 16777216.0f;
  return g_LastRandom;
}
Value RndF(Args& a) {
  Count(a, 0, 1);
  if (!a.empty()) {
    const double d = ToDouble(a[0]);
    // Rnd(0) repeats the last number; any other argument, negatives included, draws the next one.
    if (d == 0) return Value::Num(VType::Single, g_LastRandom);
  }
  return Value::Num(VType::Single, NextRandom());
}

// ---- dates ------------------------------------------------------------------------------

double DateArg(const Args& a, std::size_t i) {
  // Dates given as strings go through ParseDate; numbers are taken as serial dates.
  const Value& v = Arg(a, i);
  if (v.Type == VType::String) {
    Value d;
    if (!ParseDate(v.Str, d)) throw RuntimeError(kErrTypeMismatch);
    return d.Real;
  }
  return ToDouble(v);
}
// The whole part is the day count. The absolute value of the fraction is the time of day, rounded
// to seconds and capped at 23:59:59.
void Split(double d, int& y, int& m, int& day, int& h, int& min, int& s) {
  const double whole = std::floor(d + 1e-9 * (d < 0 ? -1 : 1));
  double t = std::fabs(d - std::trunc(d));
  CivilFromDays(static_cast<long long>(std::trunc(d)), y, m, day);
  (void)whole;
  long secs = std::lround(t * 86400.0);
  if (secs >= 86400) secs = 86399;
  h = static_cast<int>(secs / 3600);
  min = static_cast<int>(secs / 60 % 60);
  s = static_cast<int>(secs % 60);
}
double Serial(int y, int m, int d) {
  // Months outside 1..12 roll into the year: month 13 of 2020 is January 2021, and month 0 is
  // December of the year before.
  y += (m - 1) / 12 - ((m - 1) % 12 < 0 ? 1 : 0);
  m = ((m - 1) % 12 + 12) % 12 + 1;
  // Days past the month's end carry over: day 32 of January is February 1.
  return static_cast<double>(DaysFromCivil(y, m, 1) + d - 1);
}
Value DatePartValue(Args& a, int which) {
  Count(a, 1, 1);
  if (IsNull(a, 0)) return Value::Null();
  int y, m, d, h, mi, s;
  Split(DateArg(a, 0), y, m, d, h, mi, s);
  const int parts[] = {y, m, d, h, mi, s};
  // which indexes year, month, day, hour, minute and second, in that order.
  return Value::Integer(parts[which]);
}
Value YearF(Args& a) {
  return DatePartValue(a, 0);
}
Value MonthF(Args& a) {
  return DatePartValue(a, 1);
}
Value DayF(Args& a) {
  return DatePartValue(a, 2);
}
Value HourF(Args& a) {
  return DatePartValue(a, 3);
}
Value MinuteF(Args& a) {
  return DatePartValue(a, 4);
}
Value SecondF(Args& a) {
  return DatePartValue(a, 5);
}
// Gives 1 for Sunday through 7 for Saturday; the double modulo keeps days before day 0 in range.
int WeekdayOf(double d) {
  // Day 0 (30 December 1899) was a Saturday: 7.
  const long long day = static_cast<long long>(std::floor(d));
  return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}
Value WeekdayF(Args& a) {
  Count(a, 1, 2);
  if (IsNull(a, 0)) return Value::Null();
  const int first = a.size() > 1 && Long(a, 1) != 0 ? Long(a, 1) : 1;
  // Shifts by the first day of the week, where 0 or a missing argument means Sunday: a Monday (2)
  // with first 2 gives 1.
  return Value::Integer((WeekdayOf(DateArg(a, 0)) - first + 7) % 7 + 1);
}
Value NowF(Args& a) {
  Count(a, 0, 0);
  return Value::Num(VType::Date, Now());
}
Value DateF(Args& a) {
  Count(a, 0, 0);
  return Value::Num(VType::Date, std::floor(Now()));
}
Value TimeF(Args& a) {
  Count(a, 0, 0);
  const double n = Now();
  return Value::Num(VType::Date, n - std::floor(n));
}
Value TimerF(Args& a) {
  Count(a, 0, 0);
  const double n = Now();
  // Seconds since midnight, as a Single.
  return Value::Num(VType::Single, static_cast<float>((n - std::floor(n)) * 86400.0));
}
Value DateSerialF(Args& a) {
  Count(a, 3, 3);
  return Value::Num(VType::Date, Serial(Long(a, 0), Long(a, 1), Long(a, 2)));
}
Value TimeSerialF(Args& a) {
  Count(a, 3, 3);
  // Parts may exceed their ranges: TimeSerial(0, 90, 0) is 5400 seconds, 1.5 hours.
  const double secs = Long(a, 0) * 3600.0 + Long(a, 1) * 60.0 + Long(a, 2);
  return Value::Num(VType::Date, secs / 86400.0);
}
double IntervalDays(const std::string& interval) {
  const std::string i = UpperCase(interval);
  // Units in days. The year and month intervals are handled in DateAdd before this; unknown ones
  // give 0.
  if (i == "D" || i == "Y" || i == "W") return 1;
  if (i == "WW") return 7;
  if (i == "H") return 1.0 / 24;
  if (i == "N") return 1.0 / 1440;
  if (i == "S") return 1.0 / 86400;
  return 0;
}
Value DateAddF(Args& a) {
  Count(a, 3, 3);
  const std::string i = UpperCase(ToStr(a[0]));
  const double n = std::trunc(ToDouble(a[1]));
  const double d = DateArg(a, 2);
  if (i == "YYYY" || i == "Q" || i == "M") {
    int y, m, day, h, mi, s;
    Split(d, y, m, day, h, mi, s);
    // Keeps the time of day and clamps the day to the target month's last day: adding one "m" to
    // January 31, 2021 gives February 28, 2021.
    const int months = static_cast<int>(n) * (i == "YYYY" ? 12 : i == "Q" ? 3 : 1);
    const int total = y * 12 + (m - 1) + months;
    const int ny = total / 12, nm = total % 12 + 1;
    int last = 31;
    while (!IsValidCivilDate(ny, nm, last)) --last;
    const double day0 = Serial(ny, nm, std::min(day, last));
    return Value::Num(VType::Date, day0 + (h * 3600 + mi * 60 + s) / 86400.0);
  }
  const double unit = IntervalDays(i);
  if (unit == 0) throw RuntimeError(kErrInvalidCall);
  // Other intervals add n whole units, converted to days.
  return Value::Num(VType::Date, d + n * unit);
}
Value DateDiffF(Args& a) {
  Count(a, 3, 5);
  const std::string i = UpperCase(ToStr(a[0]));
  const double x = DateArg(a, 1), y = DateArg(a, 2);
  int y1, m1, d1, h1, n1, s1, y2, m2, d2, h2, n2, s2;
  Split(x, y1, m1, d1, h1, n1, s1);
  Split(y, y2, m2, d2, h2, n2, s2);
  // Year, quarter and month differences count calendar boundaries crossed, ignoring days: December
  // 31 to January 1 is one year.
  if (i == "YYYY") return Value::Long(y2 - y1);
  if (i == "Q") return Value::Long((y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3));
  if (i == "M") return Value::Long((y2 * 12 + m2) - (y1 * 12 + m1));
  const double dx = std::floor(x), dy = std::floor(y);
  if (i == "D" || i == "Y" || i == "W") {
    const double days = dy - dx;
    // "w" counts whole weeks, truncated toward zero.
    return Value::Long(static_cast<std::int32_t>(i == "W" ? std::trunc(days / 7) : days));
  }
  // "ww" moves both days back to their Sunday and counts the weeks between.
  if (i == "WW")
    return Value::Long(static_cast<std::int32_t>(
        std::floor((dy - WeekdayOf(dy) + 1 - (dx - WeekdayOf(dx) + 1)) / 7)));
  // Hours, minutes and seconds are compared as absolute second counts, floored per unit.
  const double secX = dx * 86400 + h1 * 3600 + n1 * 60 + s1;
  const double secY = dy * 86400 + h2 * 3600 + n2 * 60 + s2;
  if (i == "H")
    return Value::Long(
        static_cast<std::int32_t>(std::floor(secY / 3600) - std::floor(secX / 3600)));
  if (i == "N")
    return Value::Long(static_cast<std::int32_t>(std::floor(secY / 60) - std::floor(secX / 60)));
  if (i == "S") return Value::Long(static_cast<std::int32_t>(secY - secX));
  throw RuntimeError(kErrInvalidCall);
}
Value DatePartF(Args& a) {
  Count(a, 2, 4);
  const std::string i = UpperCase(ToStr(a[0]));
  const double d = DateArg(a, 1);
  int y, m, day, h, mi, s;
  Split(d, y, m, day, h, mi, s);
  if (i == "YYYY") return Value::Integer(y);
  if (i == "Q") return Value::Integer((m - 1) / 3 + 1);
  if (i == "M") return Value::Integer(m);
  // "y" is the day of the year, 1 for January 1.
  if (i == "Y")
    return Value::Integer(static_cast<std::int32_t>(std::floor(d) - Serial(y, 1, 1)) + 1);
  if (i == "D") return Value::Integer(day);
  if (i == "W") return Value::Integer(WeekdayOf(d));
  if (i == "WW") {
    // Week of the year, with weeks starting on Sunday; January 1 falls in week 1.
    const double jan1 = Serial(y, 1, 1);
    return Value::Integer(
        static_cast<std::int32_t>((std::floor(d) - jan1 + WeekdayOf(jan1) - 1) / 7) + 1);
  }
  if (i == "H") return Value::Integer(h);
  if (i == "N") return Value::Integer(mi);
  if (i == "S") return Value::Integer(s);
  throw RuntimeError(kErrInvalidCall);
}
std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}
std::string DatePartText(double d) {
  int y, m, day, h, mi, s;
  Split(d, y, m, day, h, mi, s);
  // Month/day/year without leading zeros.
  return std::to_string(m) + "/" + std::to_string(day) + "/" + std::to_string(y);
}
std::string TimePartText(double d, bool seconds = true) {
  int y, m, day, h, mi, s;
  Split(d, y, m, day, h, mi, s);
  // 12-hour clock: hour 0 shows as 12 AM, and hour 13 as 1 PM.
  const int h12 = h % 12 == 0 ? 12 : h % 12;
  return std::to_string(h12) + ":" + TwoDigits(mi) + (seconds ? ":" + TwoDigits(s) : "") +
         (h < 12 ? " AM" : " PM");
}
Value FormatDateTimeF(Args& a) {
  Count(a, 1, 2);
  if (IsNull(a, 0)) return Value::Null();
  const double d = DateArg(a, 0);
  const int format = a.size() > 1 ? Long(a, 1) : 0;
  int y, m, day, h, mi, s;
  Split(d, y, m, day, h, mi, s);
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  // Formats 0 to 4; any other raises kErrInvalidCall. Format 0 uses DateText, which shows only the
  // parts present.
  switch (format) {
    case 0:
      return Str(DateText(d));
    case 1:
      return Str(std::string(kDays[WeekdayOf(d) - 1]) + ", " + kMonths[m - 1] + " " +
                 std::to_string(day) + ", " + std::to_string(y));
    case 2:
      return Str(DatePartText(d));
    case 3:
      return Str(TimePartText(d));
    case 4:
      // Format 4 is the 24-hour HH:MM.
      return Str(TwoDigits(h) + ":" + TwoDigits(mi));
    default:
      throw RuntimeError(kErrInvalidCall);
  }
}

// ---- arrays and types ---------------------------------------------------------------------

Value ArrayF(Args& a) {
  std::vector<Value> items;
  // Each argument is dereferenced, so the array holds the values themselves.
  for (const Value& v : a) items.push_back(Deref(v));
  return MakeArrayOf(std::move(items));
}
Value Bound(Args& a, bool upper) {
  Count(a, 1, 2);
  const Array& arr = ArrayArg(a, 0);
  const std::int32_t dim = a.size() > 1 ? Long(a, 1) : 1;
  if (dim < 1 || static_cast<std::size_t>(dim) > arr.Upper.size())
    throw RuntimeError(kErrSubscript);
  // LBound always gives 0.
  return Value::Long(upper ? arr.Upper[static_cast<std::size_t>(dim - 1)] : 0);
}
Value UBoundF(Args& a) {
  return Bound(a, true);
}
Value LBoundF(Args& a) {
  return Bound(a, false);
}
Value IsArrayF(Args& a) {
  Count(a, 1, 1);
  return Value::Boolean(Arg(a, 0).Type == VType::Array);
}
Value FilterF(Args& a) {
  Count(a, 2, 4);
  const Array& arr = ArrayArg(a, 0);
  std::string f = ToStr(a[1]);
  // include defaults to true, keeping items that contain the text; false keeps those that do not.
  const bool include = a.size() < 3 || ToBool(a[2]);
  const bool text = a.size() > 3 && Long(a, 3) == 1;
  if (text) f = Upper(f);
  std::vector<Value> out;
  for (const Value& v : arr.Items) {
    std::string s = ToStr(v);
    if (text) s = Upper(s);
    if ((s.find(f) != std::string::npos) == include) out.push_back(v);
  }
  return MakeArrayOf(std::move(out));
}
Value IsEmptyF(Args& a) {
  Count(a, 1, 1);
  return Value::Boolean(Arg(a, 0).Type == VType::Empty);
}
Value IsNullF(Args& a) {
  Count(a, 1, 1);
  return Value::Boolean(Arg(a, 0).Type == VType::Null);
}
Value IsNumericF(Args& a) {
  Count(a, 1, 1);
  const Value& v = Arg(a, 0);
  if (v.IsNumber() || v.Type == VType::Empty || v.Type == VType::Bool) return Value::Boolean(true);
  if (v.Type != VType::String) return Value::Boolean(false);
  try {
    ToDouble(v);
    return Value::Boolean(true);
  } catch (const VbError&) {
    return Value::Boolean(false);
  }
}
Value IsDateF(Args& a) {
  Count(a, 1, 1);
  const Value& v = Arg(a, 0);
  Value d;
  return Value::Boolean(v.Type == VType::Date || (v.Type == VType::String && ParseDate(v.Str, d)));
}
Value IsObjectF(Args& a) {
  Count(a, 1, 1);
  return Value::Boolean(Arg(a, 0).IsObject());
}
Value TypeNameF(Args& a) {
  Count(a, 1, 1);
  return Str(TypeName(a[0]));
}
Value VarTypeF(Args& a) {
  Count(a, 1, 1);
  switch (Arg(a, 0).Type) {
    case VType::Empty:
      return Value::Integer(0);
    case VType::Null:
      return Value::Integer(1);
    case VType::Integer:
      return Value::Integer(2);
    case VType::Long:
      return Value::Integer(3);
    case VType::Single:
      return Value::Integer(4);
    case VType::Double:
      return Value::Integer(5);
    case VType::Currency:
      return Value::Integer(6);
    case VType::Date:
      return Value::Integer(7);
    case VType::String:
      return Value::Integer(8);
    case VType::Object:
      return Value::Integer(9);
    case VType::Bool:
      return Value::Integer(11);
    case VType::Byte:
      return Value::Integer(17);
    case VType::Array:
      return Value::Integer(8204);
    default:
      return Value::Integer(0);
  }
}
std::string Grouped(double d, int places, bool group) {
  char buf[400];
  // The absolute value is formatted, so the sign is decided separately.
  std::snprintf(buf, sizeof buf, "%.*f", places, std::fabs(d));
  std::string s = buf;
  std::size_t dot = s.find('.');
  if (dot == std::string::npos) dot = s.size();
  // Commas every three digits left of the dot: 1234567 becomes 1,234,567.
  if (group)
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(dot) - 3; i > 0; i -= 3)
      s.insert(static_cast<std::size_t>(i), ",");
  // No minus sign when the value rounds to zero at these places: -0.001 with 2 places gives
  // "0.00".
  const bool zero = std::fabs(d) < 0.5 * std::pow(10.0, -places);
  return (d < 0 && !zero ? "-" : "") + s;
}
Value FormatNumberF(Args& a) {
  Count(a, 1, 5);
  if (IsNull(a, 0)) return Value::Null();
  const double d = ToDouble(a[0]);
  const int places = Given(a, 1) ? Long(a, 1) : 2;
  if (places < 0 || places > 255) throw RuntimeError(kErrInvalidCall);
  // Grouping is on unless the fifth argument is 0.
  const bool group = !(a.size() > 4 && Long(a, 4) == 0);
  std::string s = Grouped(d, places, group);
  // A third argument of 0 drops the leading zero: "0.50" becomes ".50", and "-0.50" becomes
  // "-.50".
  if (a.size() > 2 && Long(a, 2) == 0 && s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
  if (a.size() > 2 && Long(a, 2) == 0 && s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return Str(s);
}
Value MsgBoxF(Args& a) {
  Count(a, 1, 5);
  const std::int32_t style = a.size() > 1 ? Long(a, 1) : 0;
  TMsgButtons buttons = mbOK;
  // The low three bits choose the buttons and bits 4 to 6 the message kind; unknown values keep OK
  // and Information.
  switch (style & 7) {
    case 1:
      buttons = mbOK | mbCancel;
      break;
    case 2:
      buttons = mbAbort | mbRetry | mbIgnore;
      break;
    case 3:
      buttons = mbYes | mbNo | mbCancel;
      break;
    case 4:
      buttons = mbYes | mbNo;
      break;
    case 5:
      buttons = mbRetry | mbCancel;
      break;
    default:
      break;
  }
  TMessageKind kind = TMessageKind::Information;
  if ((style & 0x70) == 16) kind = TMessageKind::Error;
  if ((style & 0x70) == 32) kind = TMessageKind::Confirmation;
  if ((style & 0x70) == 48) kind = TMessageKind::Warning;
  // Dialog results map to the codes 1 to 7; any other result reads as 2, as Cancel does.
  switch (UserInteraction().ShowMessage(kind, ToStr(a[0]), buttons)) {
    case TModalResult::OK:
      return Value::Integer(1);
    case TModalResult::Cancel:
      return Value::Integer(2);
    case TModalResult::Abort:
      return Value::Integer(3);
    case TModalResult::Retry:
      return Value::Integer(4);
    case TModalResult::Ignore:
      return Value::Integer(5);
    case TModalResult::Yes:
      return Value::Integer(6);
    case TModalResult::No:
      return Value::Integer(7);
    default:
      return Value::Integer(2);
  }
}
// InputBox(prompt, title, default, ...): the text typed into the program's input box, an
// empty string when the user cancels; without dialogs (the command-line tool) the default.
Value InputBoxF(Args& a) {
  Count(a, 1, 7);
  const std::string initial = a.size() > 2 ? ToStr(a[2]) : std::string();
  IUserDialogs* dialogs = UserDialogs();
  if (!dialogs) return Str(initial);
  // A missing or Empty title falls back to "VBScript".
  const std::string title =
      a.size() > 1 && a[1].Type != VType::Empty ? ToStr(a[1]) : std::string("VBScript");
  return Str(dialogs->InputText(title, ToStr(a[0]), initial).value_or(std::string()));
}
Value CreateObjectF(Args& a) {
  Count(a, 1, 2);
  // After the count check, raises kErrCannotCreate with the requested name appended.
  throw VbError(kErrCannotCreate, ErrorMessage(kErrCannotCreate) + ": '" + ToStr(a[0]) + "'");
}
Value Unused(Args&) {
  return Value();
}

// Built once, on first call. Keys are upper-case, so FindBuiltin expects names already
// upper-cased.
const std::unordered_map<std::string, Builtin>& Table() {
  static const std::unordered_map<std::string, Builtin> table = {
      {"LEN", &Len},
      {"LEFT", &Left},
      {"RIGHT", &Right},
      {"MID", &Mid},
      {"INSTR", &InStr},
      {"INSTRREV", &InStrRev},
      {"REPLACE", &Replace},
      {"SPLIT", &Split},
      {"JOIN", &Join},
      {"UCASE", &UCaseF},
      {"LCASE", &LCaseF},
      {"TRIM", &TrimF},
      {"LTRIM", &LTrimF},
      {"RTRIM", &RTrimF},
      {"SPACE", &Space},
      {"STRING", &StringF},
      {"STRCOMP", &StrComp},
      {"STRREVERSE", &StrReverse},
      {"ASC", &Asc},
      {"CHR", &Chr},
      {"CHRW", &ChrW},
      {"ASCW", &AscW},
      {"CSTR", &CStrF},
      {"CINT", &CIntF},
      {"CLNG", &CLngF},
      {"CDBL", &CDblF},
      {"CBOOL", &CBoolF},
      {"CDATE", &CDateF},
      {"CBYTE", &CByteF},
      {"CSNG", &CSngF},
      {"CCUR", &CCurF},
      {"HEX", &HexF},
      {"OCT", &OctF},
      {"INT", &IntF},
      {"FIX", &FixF},
      {"ROUND", &RoundF},
      {"ABS", &AbsF},
      {"SGN", &SgnF},
      {"SQR", &SqrF},
      {"SIN", &SinF},
      {"COS", &CosF},
      {"TAN", &TanF},
      {"ATN", &AtnF},
      {"EXP", &ExpF},
      {"LOG", &LogF},
      {"RND", &RndF},
      {"NOW", &NowF},
      {"DATE", &DateF},
      {"TIME", &TimeF},
      {"TIMER", &TimerF},
      {"YEAR", &YearF},
      {"MONTH", &MonthF},
      {"DAY", &DayF},
      {"HOUR", &HourF},
      {"MINUTE", &MinuteF},
      {"SECOND", &SecondF},
      {"WEEKDAY", &WeekdayF},
      {"DATEADD", &DateAddF},
      {"DATEDIFF", &DateDiffF},
      {"DATEPART", &DatePartF},
      {"DATESERIAL", &DateSerialF},
      {"TIMESERIAL", &TimeSerialF},
      {"FORMATDATETIME", &FormatDateTimeF},
      {"ARRAY", &ArrayF},
      {"UBOUND", &UBoundF},
      {"LBOUND", &LBoundF},
      {"ISARRAY", &IsArrayF},
      {"FILTER", &FilterF},
      {"ISEMPTY", &IsEmptyF},
      {"ISNULL", &IsNullF},
      {"ISNUMERIC", &IsNumericF},
      {"ISDATE", &IsDateF},
      {"ISOBJECT", &IsObjectF},
      {"TYPENAME", &TypeNameF},
      {"VARTYPE", &VarTypeF},
      {"FORMATNUMBER", &FormatNumberF},
      {"MSGBOX", &MsgBoxF},
      {"INPUTBOX", &InputBoxF},
      {"CREATEOBJECT", &CreateObjectF},
      // Handled by the evaluator, which reaches the running script.
      {"EVAL", &Unused},
      {"EXECUTE", &Unused},
      {"EXECUTEGLOBAL", &Unused},
  };
  return table;
}

}  // namespace

Builtin FindBuiltin(const std::string& upperName) {
  auto it = Table().find(upperName);
  // Unknown names give nullptr.
  return it == Table().end() ? nullptr : it->second;
}

void RandomizeSeed(std::vector<Value>& args) {
  // Without an argument, the seed is the clock in seconds. The value times 1000 is cut to 32 bits
  // and folded into 24.
  double seed = args.empty() ? Now() * 86400.0 : ToDouble(args[0]);
  std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(seed * 1000.0));
  g_Seed = ((bits & 0xFFFF) << 8 ^ (bits >> 8)) & 0xFFFFFFu;
}

bool ParseDate(const std::string& text, Value& out) {
  const std::string s = Trim(text);
  int y = 0, m = 0, d = 0, h = 0, mi = 0, sec = 0;
  char ampm[3] = {0};
  int used = 0;
  bool hasDate = false, hasTime = false;
  const char* p = s.c_str();
  // ISO year-month-day when the first number is above 99; otherwise month/day/year, with two-digit
  // years 0 to 29 read as 20xx and 30 to 99 as 19xx.
  if (std::sscanf(p, "%d-%d-%d%n", &y, &m, &d, &used) == 3 && y > 99) {
    hasDate = true;
  } else if (std::sscanf(p, "%d/%d/%d%n", &m, &d, &y, &used) == 3) {
    hasDate = true;
    if (y < 100) y += y < 30 ? 2000 : 1900;
  } else {
    // Neither date form matched, so the whole text is tried as a time.
    used = 0;
  }
  p += used;
  while (*p == ' ') ++p;
  if (*p) {
    int n = 0;
    const int got = std::sscanf(p, "%d:%d:%d%n", &h, &mi, &sec, &n);
    // With fewer than three fields the seconds default to 0, and hours:minutes is tried again.
    if (got < 2) {
      sec = 0;
      if (std::sscanf(p, "%d:%d%n", &h, &mi, &n) != 2) return false;
    }
    p += n;
    while (*p == ' ') ++p;
    if (*p) {
      // A trailing AM or PM needs hours 1 to 12: 12 AM becomes 0 and 1 PM becomes 13. Any text
      // after the suffix fails the parse.
      if (std::sscanf(p, "%2s%n", ampm, &n) != 1) return false;
      const std::string suffix = UpperCase(ampm);
      if (suffix != "AM" && suffix != "PM") return false;
      if (h < 1 || h > 12) return false;
      if (suffix == "PM" && h != 12) h += 12;
      if (suffix == "AM" && h == 12) h = 0;
      p += n;
      if (*p) return false;
    }
    if (h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0) return false;
    hasTime = true;
  }
  if (!hasDate && !hasTime) return false;
  if (hasDate && !IsValidCivilDate(y, m, d)) return false;
  // A time without a date gives day 0 plus the fraction.
  const double day = hasDate ? static_cast<double>(DaysFromCivil(y, m, d)) : 0;
  const double time = (h * 3600 + mi * 60 + sec) / 86400.0;
  // Before day 0 the time is subtracted, matching Split's use of the fraction's absolute value.
  out = Value::Num(VType::Date, day < 0 ? day - time : day + time);
  return true;
}

std::string DateText(double d) {
  const double whole = std::trunc(d);
  const bool hasTime = d != whole;
  // Day 0 with a time shows only the time; a whole number shows only the date.
  if (whole == 0 && hasTime) return TimePartText(d);
  if (!hasTime) return DatePartText(d);
  return DatePartText(d) + " " + TimePartText(d);
}

}  // namespace vbs
