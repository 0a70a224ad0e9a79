// Conversions and operators of VBScript values: numeric promotion (Byte < Integer < Long <
// Single < Double), overflow into the next wider type, Null propagation, string to number
// conversion for arithmetic and the language's comparison rules.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/tools.h"
#include "script/vbscript/VbInterpreter.h"

namespace vbs {

// Unknown numbers fall through to a generic message rather than failing, so any number can be
// raised.
std::string ErrorMessage(int number) {
  switch (number) {
    case kErrAborted:
      return "The script was stopped.";
    case kErrInvalidCall:
      return "Invalid procedure call or argument";
    case kErrOverflow:
      return "Overflow";
    case kErrOutOfMemory:
      return "Out of memory";
    case kErrSubscript:
      return "Subscript out of range";
    case kErrFixedArray:
      return "This array is fixed or temporarily locked";
    case kErrDivByZero:
      return "Division by zero";
    case kErrTypeMismatch:
      return "Type mismatch";
    case kErrOutOfStringSpace:
      return "Out of string space";
    case kErrObjectNotSet:
      return "Object variable not set";
    case kErrInvalidNull:
      return "Invalid use of Null";
    case kErrObjectRequired:
      return "Object required";
    case kErrCannotCreate:
      return "ActiveX component can't create object";
    case kErrNoMember:
      return "Object doesn't support this property or method";
    case kErrWrongArgs:
      return "Wrong number of arguments or invalid property assignment";
    case kErrUndefined:
      return "Variable is undefined";
    case kErrIllegalAssign:
      return "Illegal assignment";
    case kErrNameRedefined:
      return "Name redefined";
    default:
      return "Unknown runtime error";
  }
}

// Pairs the number with its fixed message. The interpreter's error state is read back from the
// number alone.
VbError RuntimeError(int number) {
  return VbError(number, ErrorMessage(number));
}

// Follows exactly one level of reference. A Ref whose Target is null is returned as it stands,
// still typed Ref.
const Value& Deref(const Value& v) {
  return v.Type == VType::Ref && v.Target ? *v.Target : v;
}

namespace {

// Bool shares Integer's rank, and Empty sits below Byte. Currency, Date and any other type share
// the top rank, so FitInteger never picks an integer type for them.
int Rank(VType t) {
  switch (t) {
    case VType::Empty:
      return 0;
    case VType::Byte:
      return 1;
    case VType::Bool:
      return 2;
    case VType::Integer:
      return 2;
    case VType::Long:
      return 3;
    case VType::Single:
      return 4;
    case VType::Double:
      return 5;
    case VType::Currency:
      return 5;
    case VType::Date:
      return 5;
    default:
      return 5;
  }
}

// Parses a number written as the language accepts it in a string; false when it is none.
bool ParseNumber(const std::string& text, double& out) {
  const std::string s = Trim(text);
  if (s.empty()) return false;
  // A "&H" literal needs at least one digit after the prefix. Any character strtoull does not
  // consume makes the whole text fail.
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'h' || s[1] == 'H')) {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(s.c_str() + 2, &end, 16);
    if (*end) return false;
    // The value keeps only its low 32 bits, read as a signed Long: "&HFFFFFFFF" gives -1, while
    // "&HFFFF" gives 65535, not -1.
    out = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    return true;
  }
  char* end = nullptr;
  // Leading and trailing blanks are already gone, so any leftover character, such as in "12abc",
  // rejects the text.
  out = std::strtod(s.c_str(), &end);
  if (*end != 0) return false;
  // strtod accepts "inf", "nan" and hex floats, which the language does not.
  for (char c : s)
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return false;
  return true;
}

// Normalises an operand for arithmetic. Empty becomes Integer 0, True becomes Integer -1, numeric
// text and Dates become Double. Objects, arrays and text that is not a number raise Type mismatch,
// and other types pass through unchanged.
Value Numeric(const Value& v) {
  switch (v.Type) {
    case VType::Empty:
      return Value::Integer(0);
    case VType::Bool:
      return Value::Integer(v.Bool ? -1 : 0);
    case VType::String: {
      double d = 0;
      if (!ParseNumber(v.Str, d)) throw RuntimeError(kErrTypeMismatch);
      return Value::Double(d);
    }
    case VType::Date:
      return Value::Double(v.Real);
    case VType::Object:
    case VType::Array:
      throw RuntimeError(kErrTypeMismatch);
    default:
      return v;
  }
}

// The narrowest type of rank at least `rank` that holds d; Double past Long.
Value FitInteger(double d, int rank) {
  // Tried from narrowest to widest. With rank 1, 300 becomes Integer; with rank 2, 40000 becomes
  // Long; 3e9 becomes Double at any rank.
  if (rank <= 1 && d >= 0 && d <= 255) return Value::Byte(static_cast<std::int32_t>(d));
  if (rank <= 2 && d >= -32768 && d <= 32767) return Value::Integer(static_cast<std::int32_t>(d));
  if (rank <= 3 && d >= -2147483648.0 && d <= 2147483647.0)
    return Value::Long(static_cast<std::int32_t>(d));
  return Value::Double(d);
}

// Rounds half to even, as the language's integer conversions do.
double BankersRound(double d) {
  // Relies on the current floating-point rounding mode, which by default gives 2.5 -> 2 and 3.5 ->
  // 4.
  const double r = std::nearbyint(d);  // default rounding mode: to nearest even
  return r;
}

// Produces the Long the bitwise and integer-division operators work on. Fractions are rounded half
// to even, and anything outside the Long range raises Overflow.
std::int32_t ToIntegerOperand(const Value& v) {
  const Value n = Numeric(v);
  const double d = BankersRound(
      n.IsNumber()
          ? (n.Type == VType::Integer || n.Type == VType::Long || n.Type == VType::Byte ? n.Int
                                                                                        : n.Real)
          : 0);
  if (d < -2147483648.0 || d > 2147483647.0) throw RuntimeError(kErrOverflow);
  return static_cast<std::int32_t>(d);
}

// Currency is kept as a 64-bit count of ten-thousandths, so Cy 12345 means 1.2345.
constexpr std::int64_t kCurrencyScale = 10000;
// Holds the product of two Currency values before it is scaled down.
__extension__ typedef __int128 TWide;

// Divides a Currency product by the scale, rounding half to even; Overflow past the range.
std::int64_t ScaledDown(TWide product) {
  // q truncates toward zero, so rest has the sign of product, and the correction moves q away from
  // zero.
  TWide q = product / kCurrencyScale;
  const TWide rest = product % kCurrencyScale;
  const TWide twice = (rest < 0 ? -rest : rest) * 2;
  // Exact halves go to the even neighbour. 0.0003 * 0.5 is product 15000, which gives q 1 and rest
  // 5000, then rounds to 2 (0.0002). 0.0001 * 0.5 gives 5000, q 0, and stays 0.
  if (twice > kCurrencyScale || (twice == kCurrencyScale && (q & 1) != 0))
    q += product < 0 ? -1 : 1;
  if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
    throw RuntimeError(kErrOverflow);
  return static_cast<std::int64_t>(q);
}

// +, - and * with a Currency operand: exact on Currency and integer operands, through Double
// (rounded back to four places) with a Single or Double one.
Value CurrencyArithmetic(Op op, const Value& a, const Value& b) {
  // Integer operands are lifted to the Currency scale so that Add and Sub can work on the same
  // fixed-point units.
  const auto scaled = [](const Value& v, std::int64_t& out) {
    if (v.Type == VType::Currency) {
      out = v.Cy;
      return true;
    }
    if (v.Type == VType::Integer || v.Type == VType::Long || v.Type == VType::Byte) {
      out = static_cast<std::int64_t>(v.Int) * kCurrencyScale;
      return true;
    }
    return false;
  };
  std::int64_t x = 0, y = 0;
  // A Single, Double or numeric-string operand cannot be scaled exactly, so the result is computed
  // in double and rounded back by CurrencyOf.
  if (!scaled(a, x) || !scaled(b, y)) {
    const double dx = ToDouble(a), dy = ToDouble(b);
    return CurrencyOf(op == Op::Add ? dx + dy : op == Op::Sub ? dx - dy : dx * dy);
  }
  std::int64_t r = 0;
  if (op == Op::Mul) {
    const bool integer = a.Type != VType::Currency || b.Type != VType::Currency;
    // An integer operand is not scaled: multiply by its plain value.
    if (integer) {
      const std::int64_t cy = a.Type == VType::Currency ? x : y;
      // Dividing the lifted integer by the scale gives its plain value back. Currency 1.5 (15000)
      // times Integer 3 gives 15000 * 3 = 45000, which is 4.5.
      const std::int64_t n = (a.Type == VType::Currency ? y : x) / kCurrencyScale;
      if (__builtin_mul_overflow(cy, n, &r)) throw RuntimeError(kErrOverflow);
      return Value::Currency(r);
    }
    // Two scaled values multiply to twice the scale. The 128-bit product cannot overflow before
    // ScaledDown rounds it: 1.5 * 1.5 gives 225000000, which becomes 22500, or 2.25.
    return Value::Currency(ScaledDown(static_cast<TWide>(x) * y));
  }
  if (op == Op::Add ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))
    throw RuntimeError(kErrOverflow);
  return Value::Currency(r);
}

// Returns -1, 0 or 1. Null is filtered out by the callers before this is reached.
int CompareValues(const Value& l, const Value& r) {
  // Strings compare as text when both are strings or one is Empty.
  const bool ls = l.Type == VType::String, rs = r.Type == VType::String;
  if ((ls && (rs || r.Type == VType::Empty)) || (rs && l.Type == VType::Empty)) {
    const std::string a = ls ? l.Str : std::string();
    const std::string b = rs ? r.Str : std::string();
    // A byte-wise, case-sensitive comparison. Empty counts as "", so Empty = "" holds.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (l.IsObject() || r.IsObject() || l.Type == VType::Array || r.Type == VType::Array)
    throw RuntimeError(kErrTypeMismatch);
  // A number and a string: the number is less.
  if (ls || rs) {
    // A string is always greater than any number, whatever the text says, so 5 < "1" is True.
    return ls ? 1 : -1;
  }
  // Two Currency values compare on their exact scaled counts, without a trip through double.
  if (l.Type == VType::Currency && r.Type == VType::Currency)
    return l.Cy < r.Cy ? -1 : l.Cy > r.Cy ? 1 : 0;
  const double a = ToDouble(l), b = ToDouble(r);
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

Value CurrencyOf(double d) {
  // The whole part and the fraction are scaled apart: the product of a large value and the
  // scale would lose its last digits in a double.
  if (!(std::fabs(d) < 1e15)) throw RuntimeError(kErrOverflow);
  // Example: 2.5 gives whole 2 and fraction 5000, so scaled is 25000. The fifth decimal rounds
  // half to even through nearbyint, so 0.00005 gives 0.
  const double whole = std::trunc(d);
  // The 1e15 bound keeps the whole part within int64 before it is scaled. The checked multiply and
  // add still raise Overflow when the scaled total passes the Currency range.
  const auto fraction = static_cast<std::int64_t>(std::nearbyint((d - whole) * kCurrencyScale));
  std::int64_t scaled = 0;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(whole), kCurrencyScale, &scaled) ||
      __builtin_add_overflow(scaled, fraction, &scaled))
    throw RuntimeError(kErrOverflow);
  return Value::Currency(scaled);
}

std::string CurrencyText(std::int64_t scaled) {
  const bool negative = scaled < 0;
  // Unsigned: the lowest value has no positive counterpart.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  // Example: -1 gives magnitude 1 and text "-0". The fraction 1 becomes 10001, whose digits after
  // the first are "0001", so the result is "-0.0001".
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / kCurrencyScale);
  std::uint64_t fraction = magnitude % kCurrencyScale;
  if (fraction != 0) {
    // Adding the scale pads the fraction to four digits. Trimming never empties the string because
    // the fraction is nonzero.
    std::string digits = std::to_string(fraction + kCurrencyScale).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

// Common numeric types return at once. Other types go through Numeric, so Empty gives 0, True
// gives -1, and text that is not a number raises Type mismatch.
double ToDouble(const Value& value) {
  const Value& v = Deref(value);
  switch (v.Type) {  // the common numbers without a converted copy
    case VType::Integer:
    case VType::Long:
    case VType::Byte:
      return v.Int;
    case VType::Single:
    case VType::Double:
    case VType::Currency:
      return v.Real;
    default:
      break;
  }
  // Null is rejected here, before Numeric would pass it through as it is.
  if (v.Type == VType::Null) throw RuntimeError(kErrInvalidNull);
  const Value n = Numeric(v);
  switch (n.Type) {
    case VType::Integer:
    case VType::Long:
    case VType::Byte:
      return n.Int;
    default:
      return n.Real;
  }
}

// Raises Invalid use of Null, unlike ToStr and ToBool, which raise Type mismatch for Null.
std::int32_t ToLong(const Value& value) {
  const Value& v = Deref(value);
  if (v.Type == VType::Null) throw RuntimeError(kErrInvalidNull);
  return ToIntegerOperand(v);
}

bool ToBool(const Value& value) {
  const Value& v = Deref(value);
  switch (v.Type) {
    case VType::Bool:
      return v.Bool;
    case VType::Null:
      throw RuntimeError(kErrTypeMismatch);
    case VType::String: {
      // Text equal to "true" or "false" under SameText is taken as a word. Any other text must
      // parse as a number, so "yes" raises Type mismatch.
      if (SameText(v.Str, "true")) return true;
      if (SameText(v.Str, "false")) return false;
      return ToDouble(v) != 0;
    }
    default:
      return ToDouble(v) != 0;
  }
}

// Prints up to 15 significant digits, the precision a Double's text shows.
std::string FormatReal(double d) {
  if (d == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", d);
  std::string s = buf;
  // "1.5E+20" stays; "1E-05" as the language writes it.
  const std::size_t e = s.find('E');
  if (e != std::string::npos) {
    // The exponent keeps its sign and is trimmed of leading zeros down to two digits, so "1E-05"
    // keeps both digits.
    std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
    const char sign = exponent[0];
    exponent = exponent.substr(1);
    while (exponent.size() > 2 && exponent[0] == '0') exponent.erase(0, 1);
    s = mantissa + "E" + sign + exponent;
  }
  return s;
}

std::string DateText(double d);

std::string ToStr(const Value& value) {
  const Value& v = Deref(value);
  switch (v.Type) {
    case VType::Empty:
      return "";
    case VType::Null:
      throw RuntimeError(kErrTypeMismatch);
    case VType::Bool:
      return v.Bool ? "True" : "False";
    case VType::Integer:
    case VType::Long:
    case VType::Byte:
      return std::to_string(v.Int);
    case VType::Single: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.7G", v.Real);
      // The value is first rounded to seven significant digits, then reparsed, so a Single 0.1
      // prints "0.1" instead of its wider double expansion.
      return FormatReal(std::strtod(buf, nullptr));
    }
    case VType::Double:
      return FormatReal(v.Real);
    case VType::Currency:
      return CurrencyText(v.Cy);
    case VType::Date:
      return DateText(v.Real);
    case VType::String:
      return v.Str;
    default:
      throw RuntimeError(kErrTypeMismatch);
  }
}

std::string TypeName(const Value& value) {
  const Value& v = Deref(value);
  switch (v.Type) {
    case VType::Empty:
      return "Empty";
    case VType::Null:
      return "Null";
    case VType::Bool:
      return "Boolean";
    case VType::Integer:
      return "Integer";
    case VType::Long:
      return "Long";
    case VType::Byte:
      return "Byte";
    case VType::Single:
      return "Single";
    case VType::Double:
      return "Double";
    case VType::Currency:
      return "Currency";
    case VType::Date:
      return "Date";
    case VType::String:
      return "String";
    case VType::Array:
      return "Variant()";
    case VType::Object:
      // A script class instance reports its class name as spelled in its declaration. An Object
      // holding neither an instance nor a dispatch pointer is Nothing.
      if (v.Inst) return v.Inst->Class->Spelling;
      return v.Disp ? "Object" : "Nothing";
    default:
      return "Unknown";
  }
}

Value UnaryOp(Op op, const Value& value) {
  const Value& v = Deref(value);
  // Null propagates through both Not and negation.
  if (v.Type == VType::Null) return Value::Null();
  if (op == Op::Not) {
    if (v.Type == VType::Bool) return Value::Boolean(!v.Bool);
    const Value n = Numeric(v);
    const std::int32_t i = ToIntegerOperand(n);
    // The result is Integer when the operand ranks Integer or below, and Long otherwise. Not 0
    // gives Integer -1, and Not 5.6 rounds to 6 and gives Long -7.
    return FitInteger(~i, std::max(2, Rank(n.Type) > 3 ? 3 : Rank(n.Type)));
  }
  const Value n = Numeric(v);
  switch (n.Type) {
    case VType::Byte:
    case VType::Integer:
      // Negation can widen the type: -(-32768) gives 32768, which no longer fits an Integer and
      // becomes a Long.
      return FitInteger(-static_cast<double>(n.Int), 2);
    case VType::Long:
      return FitInteger(-static_cast<double>(n.Int), 3);
    case VType::Currency:
      // The lowest Currency has no positive counterpart, so its negation raises Overflow.
      if (n.Cy == std::numeric_limits<std::int64_t>::min()) throw RuntimeError(kErrOverflow);
      return Value::Currency(-n.Cy);
    default:
      return Value::Num(n.Type, -n.Real);
  }
}

Value BinaryOp(Op op, const Value& lv, const Value& rv) {
  const Value& l = Deref(lv);
  const Value& r = Deref(rv);
  // Integer and Long operands, as the general rules below treat them, without converted
  // copies: loops over counters spend their time here.
  if ((l.Type == VType::Integer || l.Type == VType::Long) &&
      (r.Type == VType::Integer || r.Type == VType::Long)) {
    // Widening to 64 bits keeps sums, products and quotients of two Longs exact. FitInteger then
    // moves results past the Long range, such as 2147483647 + 1, to Double.
    const std::int64_t x = l.Int, y = r.Int;
    const int rank = l.Type == VType::Long || r.Type == VType::Long ? 3 : 2;
    switch (op) {
      case Op::Add:
        return FitInteger(static_cast<double>(x + y), rank);
      case Op::Sub:
        return FitInteger(static_cast<double>(x - y), rank);
      case Op::Mul:
        return FitInteger(static_cast<double>(x * y), rank);
      case Op::IntDiv:
      case Op::Mod:
        if (y == 0) throw RuntimeError(kErrDivByZero);
        return FitInteger(static_cast<double>(op == Op::IntDiv ? x / y : x % y), rank);
      case Op::Eq:
        return Value::Boolean(x == y);
      case Op::Ne:
        return Value::Boolean(x != y);
      case Op::Lt:
        return Value::Boolean(x < y);
      case Op::Gt:
        return Value::Boolean(x > y);
      case Op::Le:
        return Value::Boolean(x <= y);
      case Op::Ge:
        return Value::Boolean(x >= y);
      default:
        break;
    }
  }
  switch (op) {
    case Op::Concat: {
      if (l.Type == VType::Null && r.Type == VType::Null) return Value::Null();
      // A single Null side counts as "", so "a" & Null gives "a". Only Null & Null stays Null.
      std::string s = l.Type == VType::Null ? std::string() : ToStr(l);
      s += r.Type == VType::Null ? std::string() : ToStr(r);
      if (s.size() > kMaxStringLength) throw RuntimeError(kErrOutOfStringSpace);
      return Value::String(std::move(s));
    }
    case Op::Is: {
      if (!l.IsObject() || !r.IsObject()) throw RuntimeError(kErrObjectRequired);
      // Identity needs both the dispatch pointer and the script instance to match, so two Nothing
      // values compare equal.
      return Value::Boolean(l.Disp == r.Disp && l.Inst == r.Inst);
    }
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Eqv:
    case Op::Imp: {
      // Null follows the three-valued logic of the language.
      const bool ln = l.Type == VType::Null, rn = r.Type == VType::Null;
      if (ln || rn) {
        if (ln && rn) return Value::Null();
        const Value& other = ln ? r : l;
        // The other side is reduced to a Long, so text that is not a number still raises an error
        // here.
        const bool o = ToLong(other) != 0;
        if (op == Op::And && !o)
          return other.Type == VType::Bool ? Value::Boolean(false) : Value::Integer(0);
        // Examples: Null And False gives False, Null And 0 gives Integer 0, and Null Or 7 returns
        // 7 unchanged. For Imp, Null Imp True returns True, and False Imp Null gives True. Every
        // other mix is Null.
        if (op == Op::Or && o) return other;
        if (op == Op::Imp && ln && o) return other;
        if (op == Op::Imp && rn && !o) return Value::Boolean(true);
        return Value::Null();
      }
      if (l.Type == VType::Bool && r.Type == VType::Bool) {
        const bool a = l.Bool, b = r.Bool;
        switch (op) {
          case Op::And:
            return Value::Boolean(a && b);
          case Op::Or:
            return Value::Boolean(a || b);
          case Op::Xor:
            return Value::Boolean(a != b);
          case Op::Eqv:
            return Value::Boolean(a == b);
          default:
            return Value::Boolean(!a || b);
        }
      }
      // Two Booleans were handled above. Anything else is combined bit by bit on 32-bit values, so
      // True And 7 gives 7.
      const std::int32_t a = ToLong(l), b = ToLong(r);
      std::int32_t x = 0;
      switch (op) {
        case Op::And:
          x = a & b;
          break;
        case Op::Or:
          x = a | b;
          break;
        case Op::Xor:
          x = a ^ b;
          break;
        case Op::Eqv:
          x = ~(a ^ b);
          break;
        default:
          x = ~a | b;
          break;
      }
      // The result type follows the operands: Long if either ranks Long or above (a Double or
      // numeric string does), Byte if both are Byte, otherwise Integer.
      const int rank = std::max(Rank(Numeric(l).Type), Rank(Numeric(r).Type));
      return FitInteger(x,
                        rank >= 3 ? 3
                        : std::max(rank, 2) == 2 && l.Type == VType::Byte && r.Type == VType::Byte
                            ? 1
                            : std::min(std::max(rank, 2), 3));
    }
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: {
      // Any comparison with Null yields Null, not False, so Null = Null is Null.
      if (l.Type == VType::Null || r.Type == VType::Null) return Value::Null();
      const int c = CompareValues(l, r);
      switch (op) {
        case Op::Eq:
          return Value::Boolean(c == 0);
        case Op::Ne:
          return Value::Boolean(c != 0);
        case Op::Lt:
          return Value::Boolean(c < 0);
        case Op::Gt:
          return Value::Boolean(c > 0);
        case Op::Le:
          return Value::Boolean(c <= 0);
        default:
          return Value::Boolean(c >= 0);
      }
    }
    default:
      break;
  }
  // Arithmetic with Null is Null before any type check, so Null + "x" gives Null.
  if (l.Type == VType::Null || r.Type == VType::Null) return Value::Null();
  // + on two strings concatenates instead of adding, so "1" + "2" is "12". Only a string and a
  // number are added numerically.
  if (op == Op::Add && l.Type == VType::String && r.Type == VType::String) {
    if (l.Str.size() + r.Str.size() > kMaxStringLength) throw RuntimeError(kErrOutOfStringSpace);
    return Value::String(l.Str + r.Str);
  }
  if (op == Op::Add && ((l.Type == VType::String && r.Type == VType::Empty) ||
                        (r.Type == VType::String && l.Type == VType::Empty)))
    return Value::String(l.Type == VType::String ? l.Str : r.Str);
  // From here both sides are numbers. Numeric strings have become Double, Empty has become 0, True
  // has become -1 and Dates have become Double.
  const Value a = Numeric(l), b = Numeric(r);
  const auto isInt = [](const Value& v) {
    return v.Type == VType::Integer || v.Type == VType::Long || v.Type == VType::Byte;
  };
  const double x = isInt(a) ? a.Int : a.Real;
  const double y = isInt(b) ? b.Int : b.Real;
  // The result stays a Date only when exactly one side is a Date and the operation is addition or
  // a Date minus a number. Date - Date and number - Date yield a number.
  const bool dateResult = (l.Type == VType::Date) != (r.Type == VType::Date) &&
                          (op == Op::Add || (op == Op::Sub && l.Type == VType::Date));
  switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul: {
      const double d = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
      if (dateResult) return Value::Num(VType::Date, d);
      if (isInt(a) && isInt(b)) {
        const int rank = std::max(Rank(a.Type), Rank(b.Type));
        // Byte + Byte keeps rank 1 but widens as needed: 200 + 100 gives Integer 300. Booleans
        // arrive here as Integer, so True + True gives Integer -2.
        return FitInteger(d, a.Type == VType::Byte && b.Type == VType::Byte ? 1 : rank);
      }
      if (a.Type == VType::Currency || b.Type == VType::Currency)
        return CurrencyArithmetic(op, a, b);
      // Single is kept only when every operand is Single or an integer and the result fits a
      // float. Otherwise the result is Double.
      if ((a.Type == VType::Single || isInt(a)) && (b.Type == VType::Single || isInt(b)) &&
          std::fabs(d) <= std::numeric_limits<float>::max())
        return Value::Num(VType::Single, static_cast<float>(d));
      return Value::Double(d);
    }
    case Op::Div: {
      // 0 / 0 raises Overflow, while any other value divided by 0 raises Division by zero. The
      // quotient is always a Double, so 6 / 3 gives Double 2.
      if (y == 0) throw RuntimeError(x == 0 ? kErrOverflow : kErrDivByZero);
      return Value::Double(x / y);
    }
    case Op::IntDiv:
    case Op::Mod: {
      const std::int32_t i = ToIntegerOperand(a), j = ToIntegerOperand(b);
      if (j == 0) throw RuntimeError(kErrDivByZero);
      const double q = op == Op::IntDiv ? static_cast<double>(static_cast<std::int64_t>(i) / j)
                                        : static_cast<double>(static_cast<std::int64_t>(i) % j);
      const int rank = std::min(3, std::max(Rank(a.Type), Rank(b.Type)));
      return FitInteger(q, a.Type == VType::Byte && b.Type == VType::Byte ? 1 : std::max(rank, 2));
    }
    case Op::Pow: {
      // A negative base needs a whole exponent, so (-8) ^ (1/3) raises Invalid procedure call
      // rather than returning NaN.
      if (x < 0 && std::trunc(y) != y) throw RuntimeError(kErrInvalidCall);
      return Value::Double(std::pow(x, y));
    }
    default:
      throw RuntimeError(kErrTypeMismatch);
  }
}

}  // namespace vbs
