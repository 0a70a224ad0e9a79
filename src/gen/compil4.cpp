/*
 * Evaluates template expressions in two stages. Compile turns the expression text into a flat list
 * of steps: numbers, literals, names, operators with their priorities already computed, commas,
 * and an error step at the first fault. The list is cached in m_Program, and AddFunction drops
 * that cache. Run replays the steps as an operator-precedence evaluation, keeping values on the
 * TZasobnik stack and waiting operators in m_Operators. Hooks supplied by the owner resolve
 * literals, variables, macros, messages and user function codes, while CallFunction carries out
 * the built-in functions by code. Evaluate catches ECalcError, clears the result, and either
 * rethrows the error or shows it.
 */
#include "gen/compil4.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string_view>

#include "core/tools.h"
#include "platform/UserInteraction.h"

// Operators as Compile records them in TCalcStep::Op and Apply carries them out. Negate and Plus
// are the prefix forms of - and +, and Call applies a function by its code.
enum class TCalc::TOperator : std::uint8_t {
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  And,
  Or,
  Not,
  Negate,
  Plus,
  Call
};

namespace {

// Base priorities; each bracket level adds kDepthStep, so that anything inside brackets
// outranks everything outside them.
constexpr int kPrioCall = 8;
// Prefix signs outrank ^, so -2^2 negates first and gives 4. NOT lies between ^ and *, so NOT a
// AND b groups as (NOT a) AND b.
constexpr int kPrioUnary = 7;
constexpr int kPrioPower = 6;
constexpr int kPrioNot = 5;
constexpr int kPrioMultiply = 4;
constexpr int kPrioAdd = 3;
constexpr int kPrioCompare = 2;
constexpr int kPrioComma = 1;
// 9 is one more than the highest base priority, 8. So a comma at depth 1 (1+9 = 10) still outranks
// a call at depth 0 (8). In 2*(3+4) the * gets 4 and the + gets 3+9 = 12.
constexpr int kDepthStep = 9;

// Codes fall into ranges: numeric functions from 1, text functions from 100, IF/TRUE/FALSE from
// 301 and macros from 400. CallFunction switches on these values, so renumbering one changes which
// branch a compiled Call step reaches.
enum TFunctionCode : std::uint16_t {
  fnRound = 1,
  fnTrunc,
  fnRoundUp,
  fnRnd,
  fnRand,
  fnMin,
  fnMax,
  fnSqr,
  fnSqrt,
  fnExp,
  fnDph,
  fnRdph,
  fnDiv,
  fnMod,
  fnSin,
  fnCos,
  fnTan,
  fnCotan,
  fnArcSin,
  fnArcCos,
  fnArcTan,
  fnArcCotan,
  fnAbs,
  fnInt,
  fnFakt,
  fnPi,
  fnLn,
  fnUpper = 100,
  fnLower,
  fnCopy,
  fnDelete,
  fnInsert,
  fnLength,
  fnPos,
  fnIntToStr,
  fnStrToInt,
  fnShowMessage,
  fnSp,
  fnEmpty,
  fnYesNo,
  fnTrim,
  fnReplace,
  fnQuoteName,
  fnIf = 301,
  fnTrue,
  fnFalse,
  fnFirstMacro = 400
};

// One row of kFunctions. Args matches the number of values CallFunction pops for that code.
struct TBuiltIn {
  const char* Name;
  std::uint16_t Code;
  int Args;
};

// Names are stored upper case because FindFunction compares them with FunctionKey. TRUE and FALSE
// are found here only when a bracket follows, as in TRUE(); without one, ReadName turns them into
// Boolean steps.
constexpr TBuiltIn kFunctions[] = {
    {"ROUND", fnRound, 2},
    {"TRUNC", fnTrunc, 2},
    {"ROUNDUP", fnRoundUp, 2},
    {"RND", fnRnd, 0},
    {"RAND", fnRand, 1},
    {"MIN", fnMin, 2},
    {"MAX", fnMax, 2},
    {"SQR", fnSqr, 1},
    {"SQRT", fnSqrt, 1},
    {"EXP", fnExp, 1},
    {"DPH", fnDph, 2},
    {"RDPH", fnRdph, 2},
    {"DIV", fnDiv, 2},
    {"MOD", fnMod, 2},
    {"SIN", fnSin, 1},
    {"COS", fnCos, 1},
    {"TAN", fnTan, 1},
    {"COTAN", fnCotan, 1},
    {"ARCSIN", fnArcSin, 1},
    {"ARCCOS", fnArcCos, 1},
    {"ARCTAN", fnArcTan, 1},
    {"ARCCOTAN", fnArcCotan, 1},
    {"ABS", fnAbs, 1},
    {"INT", fnInt, 1},
    {"FAKT", fnFakt, 1},
    {"PI", fnPi, 0},
    {"LN", fnLn, 1},
    {"UPPER", fnUpper, 1},
    {"LOWER", fnLower, 1},
    {"COPY", fnCopy, 3},
    {"DELETE", fnDelete, 3},
    {"INSERT", fnInsert, 3},
    {"LENGTH", fnLength, 1},
    {"POS", fnPos, 2},
    {"INTTOSTR", fnIntToStr, 1},
    {"STRTOINT", fnStrToInt, 1},
    {"SHOWMESSAGE", fnShowMessage, 1},
    {"SP", fnSp, 1},
    {"EMPTY", fnEmpty, 1},
    {"YESNO", fnYesNo, 1},
    {"TRIM", fnTrim, 1},
    {"REPLACE", fnReplace, 3},
    {"QUOTENAME", fnQuoteName, 3},
    {"IF", fnIf, 3},
    {"TRUE", fnTrue, 0},
    {"FALSE", fnFalse, 0},
};

// Macro names in code order from 400. The calculator only recognises them; the macro hook
// does the work. PERMISSPROCEDUR stands for both PERMISSPROCEDUREROLE and
// PERMISSPROCEDUREUSER, which share their first 15 characters.
constexpr const char* kMacros[] = {
    "FORCOL",
    "FORPKCOL",
    "FORINDEX",
    "FORINDEXCOL",
    "FORTABLE",
    "FORCHILD",
    "FORPARENT",
    "FORRELPK",
    "FORPFKCOL",
    "FORDICT",
    "EVALCHECK2",
    "SETFLAG",
    "FORTRIGGER",
    "FORPROCEDURE",
    "FORVIEW",
    "FORALTERKEY",
    "IFF",
    "FORTRIGGERR",
    "FORPROCEDURER",
    "FORVIEWR",
    "FORROLE",
    "FORUSER",
    "PERMISSTABLEROL",
    "PERMISSTABLEUSE",
    "PERMISSPROCEDUR",
    "PERMISSPROCEDUR",
    "PERMISSVIEWROLE",
    "PERMISSVIEWUSER",
    "USERROLEUSER",
    "FORTABLER",
    "FORALTERKEYCOL",
    "FORTEXTOBJECT",
    "MACRO",
    "MACRO2",
    "TEMPLATE",
    "TEMPLATE2",
    "VARIABLE",
    "TEMPLATETOFILE",
    "INCLUDEFROMFILE",
    "TEMPLATEFROMFIL",
    "JSCRIPT",
    "VBSCRIPT",
    "SCRIPT",
    "SCRIPTLANG",
    "SCRIPTPROC",
    "FORTABLETRIGGER",
};

// Built once, on first use: the functions with their own codes, then each macro with the next code
// from 400. So FORCOL is 400 and FORPKCOL 401. The two PERMISSPROCEDUR rows get 424 and 425, and
// FindFunction returns the first match, 424; the macro hook still receives the full written text
// in step.Text.
const std::vector<TCalcFunction>& BuiltInTable() {
  static const std::vector<TCalcFunction> table = [] {
    std::vector<TCalcFunction> t;
    for (const TBuiltIn& f : kFunctions) t.push_back({f.Name, f.Code, false, f.Args});
    std::uint16_t code = fnFirstMacro;
    for (const char* name : kMacros) t.push_back({name, code++, true, 0});
    return t;
  }();
  return table;
}

// ASCII-only tests, so the bytes of UTF-8 characters never count as digits or letters.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The key a name is looked up by in the function table.
std::string FunctionKey(const std::string& name) {
  // Example: "round" and "Round" both key to "ROUND". A name longer than kMaxFunctionName is cut,
  // so it matches any table name sharing that prefix.
  return UpperAscii(name.substr(0, TCalc::kMaxFunctionName));
}

// --- Numbers

// No infinity or NaN ever reaches the stack: they end the evaluation as the platform's
// floating-point errors do.
double Checked(double value) {
  if (std::isnan(value)) throw ECalcError("Invalid floating point operation");
  if (std::isinf(value)) throw ECalcError("Floating point overflow");
  return value;
}

// A real cut toward zero to a 64-bit integer.
std::int64_t CutToInteger(double value) {
  // The bounds are -2^63 and 2^63 as doubles, and NaN fails both comparisons, so it is refused
  // too. Example: 2.9 gives 2, -2.9 gives -2, and 1e19 raises.
  const double cut = std::trunc(value);
  if (!(cut > -9223372036854775808.0 && cut < 9223372036854775808.0)) {
    throw ECalcError("Invalid floating point operation");
  }
  return static_cast<std::int64_t>(cut);
}

// Decimal places, cut to an integer and kept where powers of ten stay finite.
int CutPlaces(double places) {
  // Example: ROUND with 2.7 places works with 2 places, and 1000 places becomes 300, which keeps
  // 10^places within the double range.
  const std::int64_t cut = CutToInteger(places);
  return static_cast<int>(std::clamp<std::int64_t>(cut, -300, 300));
}

// Exact repeated multiplication. Callers pass -places for negative scales, so n is never negative
// here, and 0 gives 1.
long double PowerOfTen(int n) {
  long double result = 1;
  for (int k = 0; k < n; ++k) result *= 10;
  return result;
}

// value · 10^places, computed in extended precision. When the product lies within a few
// units in the last place of a multiple of one half, it is taken as that multiple: the
// value was written in decimal (1.15 is stored as 1.1499999999999999) and rounding,
// cutting and the tie rule must act on what was written.
long double ScaleUp(double value, int places) {
  // Negative places scale down: with -2 places, 1234 is worked on as 12.34.
  const long double s = places >= 0 ? value * PowerOfTen(places) : value / PowerOfTen(-places);
  // The nearest multiple of 0.5. For 1.15 at one place, s is about 11.49999999999999911 and half
  // is 11.5.
  const long double half = std::nearbyint(s * 2) / 2;
  constexpr long double kTolerance = 32 * DBL_EPSILON;
  // The window grows with |s|. For s = 11.49999999999999911 the gap to 11.5 is about 9e-16 against
  // a window of about 8e-14, so s snaps to 11.5.
  return std::fabs(s - half) <= std::fabs(s) * kTolerance ? half : s;
}

// The inverse of ScaleUp for a whole scaled value; the division by an exact power of ten
// gives the double nearest to the decimal number.
double ScaleDown(long double scaled, int places) {
  // Powers of ten are exact doubles only up to 10^22; beyond that, the divisor is itself rounded.
  const double s = static_cast<double>(scaled);
  return Checked(places >= 0 ? s / static_cast<double>(PowerOfTen(places))
                             : s * static_cast<double>(PowerOfTen(-places)));
}

// From 2^53 on a scaled double has no digits left below the place being rounded at.
constexpr long double kWholeFrom = 9007199254740992.0L;

double RoundTo(double value, int places) {
  const long double s = ScaleUp(value, places);
  // A scaled value this large is already whole at the given place, so the value comes back
  // unchanged, as for 1e20 at 2 places.
  if (std::fabs(s) >= kWholeFrom) return value;
  // Example: 2.5 at 0 places gives 2 and 3.5 gives 4. 1.15 at one place snaps to 11.5, goes to 12,
  // and gives 1.2.
  return ScaleDown(std::nearbyint(s), places);  // ties to even
}

double TruncTo(double value, int places) {
  const long double s = ScaleUp(value, places);
  if (std::fabs(s) >= kWholeFrom) return value;
  // Cuts toward zero: -1.29 at one place gives -1.2, and 1.15 cuts its snapped 11.5 to 11, giving
  // 1.1.
  return ScaleDown(std::trunc(s), places);
}

// With c = 10^-places and s = value / c: c·s when s is whole, else c·(s cut + 1).
double RoundUpTo(double value, int places) {
  const long double s = ScaleUp(value, places);
  if (std::fabs(s) >= kWholeFrom) return value;
  const long double cut = std::trunc(s);
  // Example: 1.21 at one place scales to 12.1, which is not whole, so it becomes 13 and the result
  // is 1.3. 1.2 scales to about 11.9999999999999996, snaps to the whole 12, and stays 1.2.
  return ScaleDown(s == cut ? s : cut + 1, places);
}

std::mt19937_64& RandomEngine() {
  // One engine for the process, seeded once from random_device on first use; RND and RAND share
  // it.
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

// Factorial in 32-bit integer arithmetic: it wraps like the original integer type, and
// from 34! on every product is 0 modulo 2^32.
double Factorial(std::int64_t n) {
  std::uint32_t product = 1;
  // The loop stops once the product is 0, and an n below 2, negatives included, gives 1.
  for (std::int64_t k = 2; k <= n && product != 0; ++k) product *= static_cast<std::uint32_t>(k);
  // The signed cast reads the wrapped 32 bits as an int32. Example: 13! = 6227020800 wraps to
  // 1932053504.
  return static_cast<double>(static_cast<std::int32_t>(product));
}

// A decimal integer in the 32-bit range, after optional leading blanks and a sign.
double StrToInt(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  std::int64_t value = 0;
  // digits starts false when nothing follows the blanks and sign, so "", "-" and "+" are refused.
  bool digits = pos < text.size();
  for (; pos < text.size() && digits; ++pos) {
    // Checking the bound before each digit keeps value within int64 and turns an overlong number
    // into a refusal. Any non-digit, a trailing blank included, ends the loop with digits false.
    digits = IsDigit(text[pos]) && value <= std::numeric_limits<std::int32_t>::max();
    value = value * 10 + (text[pos] - '0');
  }
  // The sign is applied after the loop, so "-2147483648" passes as the int32 minimum while
  // "2147483648" raises. Example: "  -42" gives -42, and "42 " and "12a" raise.
  if (negative) value = -value;
  if (!digits || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw ECalcError(Format("'%s' is not a valid integer value", text));
  }
  return static_cast<double>(value);
}

}  // namespace

// --- Table

void TCalc::AddFunction(const std::string& name, int code, int args) {
  // Codes below kFirstUserFunction would reach a built-in branch of CallFunction's switch before
  // OnUserFunction.
  if (code < kFirstUserFunction || code > std::numeric_limits<std::uint16_t>::max()) {
    throw std::invalid_argument("User function codes run from 500 to 65535");
  }
  // Stored under its key, so lookups ignore letter case. A user function named like a built-in is
  // never found, because FindFunction searches the built-ins first.
  m_UserFunctions.push_back({FunctionKey(name), static_cast<std::uint16_t>(code), false, args});
  // The cached program may hold an error or Variable step made for this name before it existed.
  // Dropping the cache makes the next Evaluate recompile.
  m_Program.reset();
}

const TCalcFunction* TCalc::FindFunction(const std::string& name) const {
  const std::string key = FunctionKey(name);
  for (const TCalcFunction& f : BuiltInTable()) {
    if (f.Name == key) return &f;
  }
  for (const TCalcFunction& f : m_UserFunctions) {
    if (f.Name == key) return &f;
  }
  return nullptr;
}

// A copy: built-ins and macros first, then user functions in the order they were added.
std::vector<TCalcFunction> TCalc::Functions() const {
  std::vector<TCalcFunction> all = BuiltInTable();
  all.insert(all.end(), m_UserFunctions.begin(), m_UserFunctions.end());
  return all;
}

// --- Result

double TCalc::ResultReal() const {
  // A result of another kind reads as that type's empty value. After "1=1", ResultReal is 0 and
  // ResultBoolean is true.
  return m_Result.Kind == TValueKind::Real ? m_Result.Real : 0;
}
std::string TCalc::ResultString() const {
  return m_Result.Kind == TValueKind::String ? m_Result.String : std::string();
}
bool TCalc::ResultBoolean() const {
  return m_Result.Kind == TValueKind::Boolean && m_Result.Boolean;
}
IDispatch* TCalc::ResultObject() const {
  return m_Result.Kind == TValueKind::Object ? m_Result.Object : nullptr;
}

// --- Evaluation

bool TCalc::Evaluate() {
  try {
    // m_External, when set, is run as given and never compiled. Otherwise the compiled program is
    // built on first use and reused by later calls.
    if (m_External) {
      Run(*m_External);
    } else {
      if (!m_Program) m_Program = std::make_unique<TCalcProgram>(Compile());
      Run(*m_Program);
    }
    return true;
  } catch (const ECalcError& e) {
    // The partial result of a failed run is discarded, so the Result accessors return empty
    // values.
    m_Result = tpromenna();
    // With m_RaiseOnError the error reaches the caller; otherwise it is shown and false is
    // returned.
    if (m_RaiseOnError) throw;
    UserInteraction().ShowMessage(TMessageKind::Error, e.Message(), mbOK);
    return false;
  }
}

namespace {

TCalcStep ErrorStep(std::string message) {
  TCalcStep step;
  step.Kind = TCalcStep::TKind::Error;
  step.Text = std::move(message);
  return step;
}

}  // namespace

// Reads the expression left to right as evaluation would. Brackets only raise the
// priority of what lies inside them, so each operator's priority is known here already.
// Reading stops at the first fault, which becomes the last step.
TCalcProgram TCalc::Compile() const {
  // A faulty expression never makes Compile throw. The fault becomes an Error step that raises
  // when Run reaches it, after the steps before it have run and called their hooks.
  TCalcProgram out;
  try {
    // The brackets are checked over the whole text first, so depth never drops below zero while
    // reading.
    CheckBrackets();
  } catch (const ECalcError& e) {
    out.push_back(ErrorStep(e.Message()));
    return out;
  }
  const std::string& s = m_Expression;
  bool operand = false;  // the last token yields a value, so + and - are binary
  int depth = 0;
  const auto op = [&](TOperator o, int basePriority) {
    TCalcStep step;
    step.Kind = TCalcStep::TKind::Operator;
    step.Op = static_cast<std::uint8_t>(o);
    // Example: in (1-2)*3 the - gets 3+9 = 12 and the * gets 4.
    step.Priority = basePriority + kDepthStep * depth;
    out.push_back(std::move(step));
  };
  std::size_t pos = 0;
  while (pos < s.size()) {
    const char c = s[pos];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++pos;
    } else if (c == m_Delimiter) {
      pos = ReadString(pos, out);
      operand = true;
    } else if (IsDigit(c)) {
      pos = ReadNumber(pos, out);
      operand = true;
    } else if (IsLetter(c)) {
      // ReadName sets operand itself: false after AND, OR, NOT and a function name, true after a
      // variable, constant or macro.
      pos = ReadName(pos, depth, operand, out);
    } else {
      // next peeks one character ahead for the two-character operators <=, <>, >= and !=.
      const char next = pos + 1 < s.size() ? s[pos + 1] : '\0';
      ++pos;
      switch (c) {
        case '(':
          // Brackets add no step of their own; they only raise the priority of the operators and
          // commas read inside them.
          ++depth;
          break;
        case ')':
          --depth;
          break;
        // At Run a comma applies every waiting operator of its bracket level, so each argument is
        // complete on the stack before the next one is read. In MIN(1+2,3) the + (12) is applied
        // by the comma (10), while the call (8) keeps waiting.
        case ',': {
          TCalcStep step;
          step.Kind = TCalcStep::TKind::Comma;
          step.Priority = kPrioComma + kDepthStep * depth;
          out.push_back(std::move(step));
          break;
        }
        case '*':
          op(TOperator::Multiply, kPrioMultiply);
          break;
        case '/':
          op(TOperator::Divide, kPrioMultiply);
          break;
        case '^':
          op(TOperator::Power, kPrioPower);
          break;
        case '+':
          // After an operand, + or - is binary. At the start, after an operator, after "(" or
          // after a comma it is a prefix, so 2*-3 reads - as Negate.
          if (operand)
            op(TOperator::Add, kPrioAdd);
          else
            op(TOperator::Plus, kPrioUnary);
          break;
        case '-':
          if (operand)
            op(TOperator::Subtract, kPrioAdd);
          else
            op(TOperator::Negate, kPrioUnary);
          break;
        case '=':
          op(TOperator::Equal, kPrioCompare);
          break;
        case '<':
          if (next == '=') {
            ++pos;
            op(TOperator::LessEqual, kPrioCompare);
          } else if (next == '>') {
            ++pos;
            op(TOperator::NotEqual, kPrioCompare);
          } else {
            op(TOperator::Less, kPrioCompare);
          }
          break;
        case '>':
          if (next == '=') {
            ++pos;
            op(TOperator::GreaterEqual, kPrioCompare);
          } else {
            op(TOperator::Greater, kPrioCompare);
          }
          break;
        case '!':
          if (next == '=') {
            ++pos;
            op(TOperator::NotEqual, kPrioCompare);
          } else {
            op(TOperator::Not, kPrioNot);
          }
          break;
        default:
          out.push_back(ErrorStep("Error "));  // tabs included
          return out;
      }
      // Only ")" leaves an operand behind; every other punctuation mark expects an operand next.
      operand = c == ')';
    }
    // Any reader may have appended an error step, and reading stops there.
    if (!out.empty() && out.back().Kind == TCalcStep::TKind::Error) return out;
  }
  return out;
}

void TCalc::Run(const TCalcProgram& program) {
  // State from an earlier run is cleared, so the same program can be run again.
  m_Stack.Clear();
  m_Operators.clear();
  m_Result = tpromenna();

  for (const TCalcStep& step : program) {
    switch (step.Kind) {
      case TCalcStep::TKind::Number:
        m_Stack.PushReal(step.Number);
        break;
      case TCalcStep::TKind::Literal: {
        // OnLiteral, when given, replaces the literal text entirely. Otherwise OnString may
        // rewrite the text in place; with neither hook, an error message is shown and the text is
        // used unchanged.
        if (m_Hooks.OnLiteral) {
          m_Stack.PushString(m_Hooks.OnLiteral(step));
          break;
        }
        std::string text = step.Text;
        if (m_Hooks.OnString) {
          m_Hooks.OnString(text);
        } else {
          UserInteraction().ShowMessage(TMessageKind::Error, "Error", mbOK);
        }
        m_Stack.PushString(std::move(text));
        break;
      }
      case TCalcStep::TKind::Text:
        m_Stack.PushString(step.Text);
        break;
      case TCalcStep::TKind::Boolean:
        m_Stack.PushBoolean(step.Number != 0);
        break;
      case TCalcStep::TKind::Variable:
        // OnVariableStep takes precedence over OnVariable. Either hook pushes the value itself and
        // returns false for an unknown name.
        if (m_Hooks.OnVariableStep
                ? !m_Hooks.OnVariableStep(step, m_Stack)
                : !m_Hooks.OnVariable || !m_Hooks.OnVariable(step.Text, m_Stack)) {
          throw ECalcError("Variable \"" + step.Text + "\" not found");
        }
        break;
      case TCalcStep::TKind::Macro:
        // The missing-hook check comes before the unclosed-bracket marker, so without a macro hook
        // an unclosed macro is reported as unknown.
        if (!m_Hooks.OnMacro && !m_Hooks.OnMacroStep) {
          throw ECalcError("Macro " + step.Name + " is unknown");
        }
        if (step.Code < 0) throw ECalcError("Right bracket is missing.");
        // A macro contributes a string, whatever its hook computes.
        m_Stack.PushString(m_Hooks.OnMacroStep ? m_Hooks.OnMacroStep(step)
                                               : m_Hooks.OnMacro(step.Text));
        break;
      case TCalcStep::TKind::Operator:
        PushOperator(static_cast<TOperator>(step.Op), step.Priority, step.Code);
        break;
      case TCalcStep::TKind::Comma:
        // See the comma case in Compile: this applies the waiting operators of the argument just
        // read.
        ApplyPending(step.Priority);
        break;
      case TCalcStep::TKind::Error:
        throw ECalcError(step.Text);
    }
  }

  // The waiting operators are applied newest first, which is also highest priority first.
  while (!m_Operators.empty()) {
    const TPendingOperator entry = m_Operators.back();
    m_Operators.pop_back();
    Apply(entry);
  }
  // Exactly one value must remain. An empty expression raises "Empty stack", and "1 2" raises
  // "Stack is not empty." because no operator joined the two operands.
  if (m_Stack.IsEmpty()) throw ECalcError("Empty stack");
  m_Result = m_Stack.Pop();
  if (!m_Stack.IsEmpty()) throw ECalcError("Stack is not empty.");
}

// Counts the round brackets outside string literals. A ")" that closes nothing while the
// counts agree (as in "1)+(2") is refused as unpaired as well: it would otherwise drive
// the bracket depth below zero and scramble the priorities.
void TCalc::CheckBrackets() const {
  int open = 0;
  int close = 0;
  bool misordered = false;
  bool inString = false;
  for (const char c : m_Expression) {
    if (c == m_Delimiter) {
      // Brackets inside a literal are ignored. An unclosed literal leaves inString set, and
      // ReadString reports it later.
      inString = !inString;
    } else if (!inString && c == '(') {
      ++open;
    } else if (!inString && c == ')') {
      ++close;
      misordered = misordered || close > open;
    }
  }
  // A missing right bracket is reported before surplus or misordered ones.
  if (open > close) throw ECalcError("Right bracket is missing.");
  if (close > open || misordered) throw ECalcError("Unpaired Brackets.");
}

std::size_t TCalc::ReadNumber(std::size_t pos, TCalcProgram& out) const {
  const std::string& s = m_Expression;
  const std::size_t start = pos;
  bool point = false;
  // A number ends at the first other character, so "12abc" reads 12 and then the variable ABC,
  // leaving two operands.
  while (pos < s.size() && (IsDigit(s[pos]) || s[pos] == '.')) {
    if (s[pos] == '.') {
      // A second point, as in 1.2.3, ends the number with an error.
      if (point) {
        out.push_back(ErrorStep("Mis-spelled number."));
        return pos;
      }
      point = true;
    }
    ++pos;
  }
  double value = 0;
  // Only digits and one point reach from_chars, so the one failure still possible is a value too
  // large for a double.
  if (std::from_chars(s.data() + start, s.data() + pos, value).ec ==
      std::errc::result_out_of_range) {
    out.push_back(ErrorStep("Floating point overflow"));
    return pos;
  }
  TCalcStep step;
  step.Kind = TCalcStep::TKind::Number;
  step.Number = value;
  out.push_back(std::move(step));
  return pos;
}

std::size_t TCalc::ReadString(std::size_t pos, TCalcProgram& out) const {
  // There is no escape: the literal runs to the next delimiter, so the delimiter cannot appear
  // inside a literal.
  const std::size_t end = m_Expression.find(m_Delimiter, pos + 1);
  if (end == std::string::npos) {
    out.push_back(ErrorStep("Unclosed string"));
    // Returning the end of the text stops the reading loop after this error step.
    return m_Expression.size();
  }
  TCalcStep step;
  step.Kind = TCalcStep::TKind::Literal;
  step.Text = m_Expression.substr(pos + 1, end - pos - 1);
  out.push_back(std::move(step));
  return end + 1;
}

std::size_t TCalc::ReadName(std::size_t pos, int depth, bool& operand, TCalcProgram& out) const {
  const std::string& s = m_Expression;
  const std::size_t start = pos;
  ++pos;
  // Names may contain digits, _ and points, so a.b is the single name "A.B". The name is
  // upper-cased before any lookup.
  while (pos < s.size() &&
         (IsLetter(s[pos]) || IsDigit(s[pos]) || s[pos] == '_' || s[pos] == '.')) {
    ++pos;
  }
  std::string name = UpperAscii(s.substr(start, pos - start));
  TCalcStep step;

  // AND, OR and NOT are recognised before anything else, so no variable can be called And. AND
  // shares the priority of * and OR that of +, both above comparisons, so a=1 AND b=2 groups as
  // (a=(1 AND b))=2 unless each comparison is bracketed.
  if (name == "AND" || name == "OR" || name == "NOT") {
    step.Kind = TCalcStep::TKind::Operator;
    const TOperator op = name == "AND"  ? TOperator::And
                         : name == "OR" ? TOperator::Or
                                        : TOperator::Not;
    step.Op = static_cast<std::uint8_t>(op);
    step.Priority = (name == "AND"  ? kPrioMultiply
                     : name == "OR" ? kPrioAdd
                                    : kPrioNot) +
                    kDepthStep * depth;
    out.push_back(std::move(step));
    operand = false;
    return pos;
  }

  // Only a "(" directly after the name makes a call. "round (1,2)" reads a variable ROUND followed
  // by a bracket.
  if (pos < s.size() && s[pos] == '(') {
    const TCalcFunction* f = FindFunction(name);
    if (f && !f->IsMacro) {
      step.Kind = TCalcStep::TKind::Operator;
      step.Op = static_cast<std::uint8_t>(TOperator::Call);
      step.Priority = kPrioCall + kDepthStep * depth;
      step.Code = f->Code;
      out.push_back(std::move(step));
      operand = false;
      return pos;  // the bracket is read as a bracket
    }
    // An unknown name followed by a bracket is reported as an unknown macro.
    if (!f) {
      out.push_back(ErrorStep("Macro " + name + " is unknown"));
      return pos;
    }
    step.Kind = TCalcStep::TKind::Macro;
    step.Name = std::move(name);
    // A macro takes its whole bracketed text unparsed, with the name in its written letter case.
    // FORCOL(x, y) gives Text "FORCOL(x, y)", and reading resumes after the matching bracket.
    std::size_t close = 0;
    try {
      close = MatchingBracket(pos);
    } catch (const ECalcError&) {
      step.Code = -1;  // raised once the macro hook is known to be there
      out.push_back(std::move(step));
      out.push_back(ErrorStep("Right bracket is missing."));
      return s.size();
    }
    step.Code = f->Code;
    step.Text = s.substr(start, close + 1 - start);
    out.push_back(std::move(step));
    operand = true;
    return close + 1;
  }

  // TRUE and FALSE without a bracket are constants, and CR and TB are carriage-return and tab
  // texts. Any other name becomes a variable, resolved only at Run.
  if (name == "TRUE" || name == "FALSE") {
    step.Kind = TCalcStep::TKind::Boolean;
    step.Number = name == "TRUE" ? 1 : 0;
  } else if (name == "CR") {
    step.Kind = TCalcStep::TKind::Text;
    step.Text = "\r";
  } else if (name == "TB") {
    step.Kind = TCalcStep::TKind::Text;
    step.Text = "\t";
  } else {
    step.Kind = TCalcStep::TKind::Variable;
    step.Text = std::move(name);
  }
  out.push_back(std::move(step));
  operand = true;
  return pos;
}

std::size_t TCalc::MatchingBracket(std::size_t open) const {
  int depth = 0;
  bool inString = false;
  // The scan starts at the "(" itself, so depth becomes 1 there and the function returns at the
  // bracket that brings it back to 0. Brackets inside literals do not count.
  for (std::size_t pos = open; pos < m_Expression.size(); ++pos) {
    const char c = m_Expression[pos];
    if (c == m_Delimiter) {
      inString = !inString;
    } else if (!inString && c == '(') {
      ++depth;
    } else if (!inString && c == ')' && --depth == 0) {
      return pos;
    }
  }
  throw ECalcError("Right bracket is missing.");
}

// An incoming operator first applies every waiting operator of the same or a higher
// priority, so that binary operators associate to the left; prefix operators take part
// too, which is why two prefix operators in a row find no operand.
void TCalc::PushOperator(TOperator op, int priority, int functionCode) {
  // After ApplyPending, every waiting operator has a lower priority, so the list keeps strictly
  // rising priorities from bottom to top.
  ApplyPending(priority);
  // The list only grows along a run of rising priorities, such as -(-(-(...))), which is what this
  // limit bounds.
  if (m_Operators.size() >= kMaxPendingOperators) {
    throw ECalcError(Format("Expression too complex: more than %d operators pending",
                            static_cast<int>(kMaxPendingOperators)));
  }
  m_Operators.push_back({op, priority, functionCode});
}

void TCalc::ApplyPending(int priority) {
  // Stops at the first lower priority. In 1+2*3 the * (4) waits above the + (3), and at the end *
  // is applied first.
  while (!m_Operators.empty() && m_Operators.back().Priority >= priority) {
    const TPendingOperator entry = m_Operators.back();
    m_Operators.pop_back();
    Apply(entry);
  }
}

double TCalc::Divide(double a, double b) const {
  // With m_DivisionByZeroError off, x/0 gives 0, 0/0 included. DIV, MOD and negative powers with a
  // zero divisor come through here too.
  if (b == 0) {
    if (m_DivisionByZeroError) throw ECalcError("Division by zero");
    return 0;
  }
  return Checked(a / b);
}

// The base multiplied by itself (whole exponent − 1) times; a whole exponent below 1
// gives the reciprocal of the positive power, and 1 for 0.
double TCalc::Power(double base, double exponent) {
  // The exponent is cut toward zero: 2^2.9 is 4 and 2^-1.5 is 0.5.
  const std::int64_t n = CutToInteger(exponent);
  // Any base to the power 0 gives 1, 0^0 included.
  if (n == 0) return 1;
  const std::int64_t count = n < 0 ? -n : n;
  double result = base;
  // Past a million factors the repeated product has long under- or overflowed or settled;
  // pow gives the same value without the wait.
  if (count > 1000000) {
    result = std::pow(base, static_cast<double>(count));
  } else {
    // Each product is checked, so 10^400 raises "Floating point overflow" as soon as a product
    // overflows.
    for (std::int64_t k = 1; k < count; ++k) result = Checked(result * base);
  }
  Checked(result);
  // A negative exponent takes the reciprocal through Divide, so 0^-1 follows the division-by-zero
  // setting.
  return n < 0 ? Divide(1, result) : result;
}

// Compares by the kind of the right operand, popping the left one as that kind.
bool TCalc::PopEqual() {
  // Example: if variable V holds a convertible "1", then V = TRUE is true, because V pops as a
  // boolean. A literal "1" = TRUE raises a type error, since literals are plain.
  switch (m_Stack.TopKind()) {
    case TValueKind::String: {
      const std::string b = m_Stack.PopString();
      return m_Stack.PopString() == b;
    }
    case TValueKind::Boolean: {
      const bool b = m_Stack.PopBoolean();
      return m_Stack.PopBoolean() == b;
    }
    case TValueKind::Object: {
      IDispatch* b = m_Stack.PopObject();
      return m_Stack.PopObject() == b;
    }
    case TValueKind::Real:
      break;
  }
  const double b = m_Stack.PopReal();
  return m_Stack.PopReal() == b;
}

void TCalc::CheckTextLength(std::size_t length, std::size_t limit) {
  // The smaller of the caller's limit and kMaxTextLength applies, and it is checked before the
  // text is built.
  const std::size_t max = std::min(limit, kMaxTextLength);
  if (length > max) {
    throw ECalcError(Format("Text longer than %d characters: the template produces too much text",
                            static_cast<long long>(max)));
  }
}

void TCalc::Apply(const TPendingOperator& entry) {
  TZasobnik& st = m_Stack;
  switch (entry.Op) {
    case TOperator::Add:
      // Add joins texts when the right operand is a string; the left must then be a string or a
      // convertible boolean, which joins as "1" or "0". Otherwise both operands must be reals, so
      // "a"+1 and 1+"a" both raise type errors.
      if (!st.IsEmpty() && st.TopKind() == TValueKind::String) {
        const std::string b = st.PopString();
        std::string a = st.PopString();
        CheckTextLength(a.size() + b.size());
        st.PushString(std::move(a) + b);
      } else {
        const double b = st.PopReal();
        st.PushReal(Checked(st.PopReal() + b));
      }
      break;
    case TOperator::Subtract: {
      const double b = st.PopReal();
      st.PushReal(Checked(st.PopReal() - b));
      break;
    }
    case TOperator::Multiply: {
      const double b = st.PopReal();
      st.PushReal(Checked(st.PopReal() * b));
      break;
    }
    case TOperator::Divide: {
      const double b = st.PopReal();
      st.PushReal(Divide(st.PopReal(), b));
      break;
    }
    case TOperator::Power: {
      const double b = st.PopReal();
      st.PushReal(Power(st.PopReal(), b));
      break;
    }
    case TOperator::Equal:
      st.PushBoolean(PopEqual());
      break;
    case TOperator::NotEqual:
      st.PushBoolean(!PopEqual());
      break;
    case TOperator::Less:
    case TOperator::Greater:
    case TOperator::LessEqual:
    case TOperator::GreaterEqual: {
      const double b = st.PopReal();
      // Ordering comparisons accept only reals; texts cannot be compared with <.
      const double a = st.PopReal();
      const bool r = entry.Op == TOperator::Less        ? a < b
                     : entry.Op == TOperator::Greater   ? a > b
                     : entry.Op == TOperator::LessEqual ? a <= b
                                                        : a >= b;
      st.PushBoolean(r);
      break;
    }
    case TOperator::And: {
      // Both operands were evaluated before AND or OR runs, so there is no short-circuit.
      const bool b = st.PopBoolean();
      const bool a = st.PopBoolean();
      st.PushBoolean(a && b);
      break;
    }
    case TOperator::Or: {
      const bool b = st.PopBoolean();
      const bool a = st.PopBoolean();
      st.PushBoolean(a || b);
      break;
    }
    case TOperator::Not:
      st.PushBoolean(!st.PopBoolean());
      break;
    case TOperator::Negate:
      st.PushReal(-st.PopReal());
      break;
    case TOperator::Plus:
      // Prefix + still demands a real, so +"a" is a type error.
      st.PushReal(st.PopReal());
      break;
    case TOperator::Call:
      CallFunction(entry.FunctionCode);
      // The result goes on as a plain value of its kind.
      if (!st.IsEmpty()) {
        // Clearing Convertible stops a function result from passing as the other kind; IF(c, V, W)
        // returns a user variable's value as a plain one.
        tpromenna result = st.Pop();
        result.Convertible = false;
        st.Push(std::move(result));
      }
      break;
  }
}

// True when word is one of the blank-separated words of keywords (compared as written);
// the words are split again only when another list comes.
bool TCalc::IsKeyword(const std::string& keywords, const std::string& word) {
  // The set is rebuilt only when the list text differs from the last one, so repeated calls with
  // the same list split it once.
  if (keywords != m_KeywordText) {
    m_Keywords.clear();
    std::string_view rest = keywords;
    while (true) {
      const std::size_t blank = rest.find(' ');
      // Every piece between blanks is added, empty ones included. A double blank adds the empty
      // word, which a non-empty name never equals.
      m_Keywords.emplace(rest.substr(0, blank));
      if (blank == std::string_view::npos) break;
      rest.remove_prefix(blank + 1);
    }
    m_KeywordText = keywords;
  }
  return m_Keywords.count(word) > 0;
}

void TCalc::CallFunction(int code) {
  TZasobnik& st = m_Stack;
  // Each numeric result here goes through real, so NaN or infinity from sqrt, exp, tan or arcsin
  // becomes an error.
  const auto real = [&](double value) { st.PushReal(Checked(value)); };
  switch (code) {
    // The last argument is on top, so ROUND takes the places first and the value second: ROUND(2,
    // 3.14159) is 3.14.
    case fnRound: {
      const double value = st.PopReal();
      real(RoundTo(value, CutPlaces(st.PopReal())));
      break;
    }
    case fnTrunc: {
      // TRUNC and ROUNDUP take the value first and the places second: TRUNC(3.14159, 2) is 3.14.
      const int places = CutPlaces(st.PopReal());
      real(TruncTo(st.PopReal(), places));
      break;
    }
    case fnRoundUp: {
      const int places = CutPlaces(st.PopReal());
      real(RoundUpTo(st.PopReal(), places));
      break;
    }
    case fnRnd:
      // The distribution draws from [0, 1).
      real(std::uniform_real_distribution<double>(0.0, 1.0)(RandomEngine()));
      break;
    case fnRand: {
      const std::int64_t n = CutToInteger(st.PopReal());
      // RAND(n) gives a whole number from 0 to n−1, or 0 for n <= 0; RAND(6.9) draws from 0 to 5.
      real(n <= 0 ? 0.0
                  : static_cast<double>(
                        std::uniform_int_distribution<std::int64_t>(0, n - 1)(RandomEngine())));
      break;
    }
    case fnMin:
    case fnMax: {
      const double b = st.PopReal();
      const double a = st.PopReal();
      real(code == fnMin ? (b < a ? b : a) : (b > a ? b : a));
      break;
    }
    case fnSqr: {
      const double x = st.PopReal();
      real(x * x);
      break;
    }
    case fnSqrt:
      real(std::sqrt(st.PopReal()));
      break;
    case fnExp:
      real(std::exp(st.PopReal()));
      break;
    case fnDph:
    case fnRdph: {
      const double b = st.PopReal();
      // DPH(amount, rate) is amount·rate/100, and RDPH rounds that up to one decimal: RDPH(99, 21)
      // turns 20.79 into 20.8.
      const double vat = Checked(st.PopReal() * b / 100);
      real(code == fnDph ? vat : RoundUpTo(vat, 1));
      break;
    }
    case fnDiv:
    case fnMod: {
      const std::int64_t b = CutToInteger(st.PopReal());
      const std::int64_t a = CutToInteger(st.PopReal());
      // Both operands are cut to integers first. Integer / and % cut toward zero, so DIV(-7, 2) is
      // -3 and MOD(-7, 2) is -1.
      if (b == 0) {
        real(Divide(0, 0));
      } else {
        real(static_cast<double>(code == fnDiv ? a / b : a % b));
      }
      break;
    }
    case fnSin:
      real(std::sin(st.PopReal()));
      break;
    case fnCos:
      real(std::cos(st.PopReal()));
      break;
    case fnTan:
      real(std::tan(st.PopReal()));
      break;
    case fnCotan: {
      const double t = std::tan(st.PopReal());
      // COTAN(0) raises rather than producing infinity.
      if (t == 0) throw ECalcError("Invalid floating point operation");
      real(1 / t);
      break;
    }
    case fnArcSin:
      // ARCSIN and ARCCOS outside [-1, 1], like SQRT of a negative, produce NaN, which real
      // refuses as an invalid operation.
      real(std::asin(st.PopReal()));
      break;
    case fnArcCos:
      real(std::acos(st.PopReal()));
      break;
    case fnArcTan:
      real(std::atan(st.PopReal()));
      break;
    case fnArcCotan:
      // Results lie in (0, π): ARCCOTAN(0) is π/2 and ARCCOTAN(-1) is 3π/4.
      real(std::numbers::pi / 2 - std::atan(st.PopReal()));
      break;
    case fnAbs:
      real(std::fabs(st.PopReal()));
      break;
    case fnInt:
      // INT cuts toward zero without the 64-bit range check: INT(-2.7) is -2 and INT(1e30) stays
      // 1e30.
      real(std::trunc(st.PopReal()));
      break;
    case fnFakt:
      real(Factorial(CutToInteger(st.PopReal())));
      break;
    case fnPi:
      real(3.141592653589793);
      break;
    case fnLn: {
      const double x = st.PopReal();
      // The check comes before log, so LN(0) reports an invalid operation rather than the overflow
      // that minus infinity would give.
      if (x <= 0) throw ECalcError("Invalid floating point operation");
      real(std::log(x));
      break;
    }
    case fnUpper:
      st.PushString(UpperCase(st.PopString()));
      break;
    case fnLower:
      st.PushString(LowerCase(st.PopString()));
      break;
    case fnCopy: {
      // 1-based; a start before the text starts at its first character, the count is cut
      // at its end.
      const std::int64_t count = CutToInteger(st.PopReal());
      const std::int64_t from = CutToInteger(st.PopReal());
      const std::string text = st.PopString();
      // Positions count UTF-8 characters. The code uses at as one byte offset per character plus a
      // final one at the end, which makes at.size()−1 the character count.
      const std::vector<std::size_t> at = Utf8CharOffsets(text);
      const auto length = static_cast<std::int64_t>(at.size() - 1);
      // Example: COPY("héllo", 2, 3) is "éll", COPY("abc", 0, 2) is "ab", and COPY("abc", 5, 1) is
      // empty.
      const std::int64_t first = from < 1 ? 0 : std::min(from - 1, length);
      const std::int64_t n = std::clamp<std::int64_t>(count, 0, length - first);
      st.PushString(text.substr(at[first], at[first + n] - at[first]));
      break;
    }
    case fnDelete: {
      // Nothing happens for a start outside the text or a count below 1.
      const std::int64_t count = CutToInteger(st.PopReal());
      const std::int64_t from = CutToInteger(st.PopReal());
      std::string text = st.PopString();
      const std::vector<std::size_t> at = Utf8CharOffsets(text);
      const auto length = static_cast<std::int64_t>(at.size() - 1);
      // Example: DELETE("abcdef", 2, 3) is "aef" and DELETE("abc", 3, 10) is "ab".
      if (from >= 1 && from <= length && count > 0) {
        const std::int64_t first = from - 1;
        const std::int64_t n = std::min(count, length - first);
        text.erase(at[first], at[first + n] - at[first]);
      }
      st.PushString(std::move(text));
      break;
    }
    case fnInsert: {
      // A position before the text inserts at its start, one past its end appends.
      const std::int64_t index = CutToInteger(st.PopReal());
      const std::string sub = st.PopString();
      std::string text = st.PopString();
      const std::vector<std::size_t> at = Utf8CharOffsets(text);
      const auto length = static_cast<std::int64_t>(at.size() - 1);
      // INSERT(text, piece, position): INSERT("abc", "X", 2) is "aXbc". A position of 0 or below
      // gives "Xabc", and 4 or above gives "abcX".
      const std::int64_t before = std::clamp<std::int64_t>(index, 1, length + 1) - 1;
      text.insert(at[before], sub);
      st.PushString(std::move(text));
      break;
    }
    case fnLength:
      // LENGTH counts characters, not bytes: LENGTH("é") is 1.
      real(static_cast<double>(Utf8CharCount(st.PopString())));
      break;
    case fnPos: {
      // POS(piece, text) gives the 1-based character position of the first occurrence, or 0 when
      // the piece is absent or empty. POS("l", "héllo") is 3, even though the byte offset is 3 as
      // well only by chance of counting é as one character.
      const std::string text = st.PopString();
      const std::string sub = st.PopString();
      const std::size_t found = sub.empty() ? std::string::npos : text.find(sub);
      real(found == std::string::npos
               ? 0.0
               : static_cast<double>(Utf8CharCount(text.substr(0, found)) + 1));
      break;
    }
    case fnIntToStr:
      // The value is cut first, so INTTOSTR(3.9) is "3".
      st.PushString(std::to_string(CutToInteger(st.PopReal())));
      break;
    case fnStrToInt:
      real(StrToInt(st.PopString()));
      break;
    case fnShowMessage: {
      const std::string text = st.PopString();
      if (m_Hooks.OnMessage) {
        m_Hooks.OnMessage(text);
      } else {
        UserInteraction().ShowMessage(TMessageKind::Information, text, mbOK);
      }
      // An empty string is pushed so the call has a value and can sit inside a concatenation.
      st.PushString("");
      break;
    }
    case fnSp: {
      const std::int64_t n = CutToInteger(st.PopReal());
      // A count of zero or below gives the empty text, and the length check runs before the text
      // is allocated.
      if (n > 0) CheckTextLength(static_cast<std::uint64_t>(n));
      st.PushString(std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '));
      break;
    }
    case fnEmpty:
      // True for a text made only of what Trim removes.
      st.PushBoolean(Trim(st.PopString()).empty());
      break;
    case fnYesNo:
      st.PushString(st.PopBoolean() ? "YES" : "NO");
      break;
    case fnTrim:
      st.PushString(Trim(st.PopString()));
      break;
    case fnReplace: {
      // Every occurrence, left to right and in the exact letter case; templates use it to
      // escape quotes and comment ends in texts they put into literals and comments.
      const std::string by = st.PopString();
      const std::string what = st.PopString();
      const std::string text = st.PopString();
      // REPLACE(text, what, by). An empty search text returns the text unchanged.
      if (what.empty()) {
        st.PushString(text);
        break;
      }
      std::string out;
      std::size_t from = 0;
      for (std::size_t hit; (hit = text.find(what, from)) != std::string::npos;
           from = hit + what.size()) {
        out.append(text, from, hit - from).append(by);
        // Checked after each piece, so a growing output raises as soon as it passes the limit.
        CheckTextLength(out.size());
      }
      st.PushString(out.append(text, from, std::string::npos));
      break;
    }
    case fnQuoteName: {
      // QUOTENAME(name, quote, keywords): the name as a script writes it. A plain name (ASCII
      // lower-case letters, digits and underscores, not starting with a digit, not one of the
      // blank-separated key words) stays as it is; any other is enclosed in the quote
      // character with that character doubled inside, which every target database reads
      // back as exactly the name.
      const std::string keywords = st.PopString();
      const std::string quote = st.PopString();
      const std::string name = st.PopString();
      // The name is upper-cased before the lookup, so only upper-case words in the list can match.
      // Example with key words "SELECT FROM": order_id stays as it is, while Order, 2nd and select
      // are quoted.
      const bool plain =
          !name.empty() && !(name[0] >= '0' && name[0] <= '9') &&
          name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos &&
          !IsKeyword(keywords, UpperAscii(name));  // the name is ASCII here
      // An empty quote leaves every name as it is, since there is no character to enclose it in.
      if (plain || quote.empty()) {
        st.PushString(name);
        break;
      }
      std::string out = quote;
      // Example: the name a"b with quote " becomes "a""b".
      for (std::size_t from = 0, hit;; from = hit + quote.size()) {
        hit = name.find(quote, from);
        out.append(name, from, hit == std::string::npos ? std::string::npos : hit - from);
        if (hit == std::string::npos) break;
        out.append(quote).append(quote);
      }
      // The closing quote is counted before it is appended.
      CheckTextLength(out.size() + quote.size());
      st.PushString(out.append(quote));
      break;
    }
    case fnIf: {
      // IF(condition, yes, no): both branches are already evaluated. The chosen one keeps its own
      // kind, so IF(c, 1, "x") may give a number or a text.
      tpromenna no = st.Pop();
      tpromenna yes = st.Pop();
      st.Push(st.PopBoolean() ? std::move(yes) : std::move(no));
      break;
    }
    case fnTrue:
      st.PushBoolean(true);
      break;
    case fnFalse:
      st.PushBoolean(false);
      break;
    // User function codes reach this branch and go to OnUserFunction, which pops its own arguments
    // and pushes its result. Macro codes never get here, because Compile turns macros into Macro
    // steps.
    default:
      if (!m_Hooks.OnUserFunction) {
        throw ECalcError(Format("Function with code %d has no handler", code));
      }
      m_Hooks.OnUserFunction(code, st);
      break;
  }
}
