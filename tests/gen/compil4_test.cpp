/*
 * Tests TCalc, which reads an expression into steps once and runs those steps on every Evaluate,
 * keeping its values on a TZasobnik. Variables, macros, string literals, user functions and
 * SHOWMESSAGE reach the caller through the TCalcHooks it holds. TestHooks supplies a fixed set of
 * variables and echoes each macro call inside angle brackets. EvaluateText evaluates one
 * expression with errors raised and renders the result as kind:value. The table cases pin
 * precedence, power, comparison, arithmetic, tokenising, names, macros, built-in functions and
 * convertible values, and further tests cover hook calls, read faults, options, the operator limit
 * and the function table.
 */
#include "gen/compil4.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>

#include "gen/StubDispatch.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Two distinct objects, so equality of object values can be told apart; Describe names each by its
// address.
TStubDispatch g_ObjA;
TStubDispatch g_ObjB;

// The variables every table case can read: plain values and the convertible kinds that
// user variables arrive as.
bool TestVariables(const std::string& name, TZasobnik& stack) {
  // Names arrive upper-cased, so "x" in an expression finds X. Returning false for any other name
  // makes the calculator raise "Variable ... not found". LZERO and LBLANK are convertible strings
  // that trim to "0" and to empty, so both read as false.
  if (name == "X")
    stack.PushReal(10);
  else if (name == "NAME")
    stack.PushString("Orders");
  else if (name == "LYES")
    stack.PushConvertibleString("yes");
  else if (name == "LZERO")
    stack.PushConvertibleString(" 0 ");
  else if (name == "LBLANK")
    stack.PushConvertibleString("  ");
  else if (name == "LON")
    stack.PushConvertibleBoolean(true);
  else if (name == "LOFF")
    stack.PushConvertibleBoolean(false);
  else if (name == "OBJA")
    stack.PushObject(&g_ObjA);
  else if (name == "OBJB")
    stack.PushObject(&g_ObjB);
  else
    return false;
  return true;
}

// Every table case gets these hooks. With OnString set, a literal such as '%a%' raises no error
// message.
TCalcHooks TestHooks() {
  TCalcHooks hooks;
  hooks.OnString = [](std::string&) {};
  hooks.OnVariable = TestVariables;
  // Echoing the whole call text in angle brackets lets macro cases check exactly what text the
  // hook received.
  hooks.OnMacro = [](const std::string& call) { return "<" + call + ">"; };
  // Swallowing the text keeps SHOWMESSAGE from reaching the user interaction during table cases.
  hooks.OnMessage = [](const std::string&) {};
  return hooks;
}

// "kind:value" of a result, or "error:message".
std::string Describe(const tpromenna& v) {
  switch (v.Kind) {
    case TValueKind::Real: {
      char buffer[64];
      // to_chars writes the shortest text that reads back as the same double, so 14.0 prints as
      // "14" and 0.1+0.2 as "0.30000000000000004".
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.Real).ptr;
      return "real:" + std::string(buffer, end);
    }
    case TValueKind::String:
      return "string:" + v.String;
    case TValueKind::Boolean:
      return v.Boolean ? "boolean:true" : "boolean:false";
    case TValueKind::Object:
      return v.Object == &g_ObjA ? "object:OBJA" : v.Object == &g_ObjB ? "object:OBJB" : "object:?";
  }
  return "?";
}

// A new calculator for each call, so no state passes between cases; raising on error turns every
// fault into "error:" plus the ECalcError message.
std::string EvaluateText(const std::string& expression, bool divisionByZeroError = false) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.SetDivisionByZeroError(divisionByZeroError);
  calc.Hooks() = TestHooks();
  calc.SetExpression(expression);
  try {
    calc.Evaluate();
  } catch (const ECalcError& e) {
    return "error:" + e.Message();
  }
  return Describe(calc.Result());
}

// --- Expressions read once

// A calculator reads its expression once and evaluates the steps again on every Evaluate:
// the hooks run every time, and a new expression, delimiter or user function is read anew.
TEST(CalcProgram, KeptStepsRunTheHooksOnEveryEvaluation) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  int macros = 0;
  int value = 0;
  calc.Hooks().OnMacro = [&macros](const std::string&) { return std::to_string(++macros); };
  calc.Hooks().OnVariable = [&value](const std::string& name, TZasobnik& stack) {
    if (name != "V") return false;
    stack.PushReal(value);
    return true;
  };
  // The macro hook counts its calls, so "1x", "2x", "3x" show that it runs on each Evaluate rather
  // than once when the expression is read.
  calc.SetExpression("forcol(1) + 'x'");
  for (const char* expected : {"1x", "2x", "3x"}) {
    ASSERT_TRUE(calc.Evaluate());
    EXPECT_EQ(expected, calc.ResultString());
  }
  // The variable is read at evaluation time: V = 4 gives 8, and after V changes to 5 the same
  // expression gives 10.
  calc.SetExpression("V * 2");
  value = 4;
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(8, calc.ResultReal());
  value = 5;
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(10, calc.ResultReal());

  // With the default apostrophe delimiter, the double quote cannot start a string, so reading
  // fails.
  calc.SetExpression("\"a\" + \"b\"");
  EXPECT_THROW(calc.Evaluate(), ECalcError);  // the double quote is no delimiter yet
  // Changing the delimiter makes the kept expression be read again, so the same text now evaluates
  // to "ab".
  calc.SetDelimiter('"');
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ("ab", calc.ResultString());

  calc.SetDelimiter('\'');
  // HALF is not a known function, so this expression fails until AddFunction registers it; adding
  // the function also makes the expression be read again.
  calc.SetExpression("HALF(8)");
  EXPECT_THROW(calc.Evaluate(), ECalcError);  // no such function yet
  // The hook is set after the function is added and before Evaluate, and 8 / 2 gives 4.
  calc.AddFunction("HALF", 600, 1);
  calc.Hooks().OnUserFunction = [](int, TZasobnik& stack) { stack.PushReal(stack.PopReal() / 2); };
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(4, calc.ResultReal());
}

// A fault that reading finds stops the evaluation where it stands: what comes before it
// has run its hooks, what comes after it has not.
struct TReadFaultCase {
  // MacrosRun is the number of macro calls one evaluation makes before the fault: 1 when the fault
  // comes after the first forcol(1), 0 for bracket faults.
  std::string Expression;
  const char* Message;
  int MacrosRun;
};

class CalcReadFault : public ::testing::TestWithParam<TReadFaultCase> {};

TEST_P(CalcReadFault, StopsWhereItStands) {
  const TReadFaultCase& c = GetParam();
  TCalc calc;
  calc.SetRaiseOnError(true);
  int macros = 0;
  calc.Hooks().OnMacro = [&macros](const std::string&) {
    ++macros;
    return std::string("m");
  };
  calc.SetExpression(c.Expression);
  // Evaluating twice checks that the fault is met again at the same place: after two rounds the
  // count is MacrosRun * 2, so "forcol(1) + 'abc" gives 1 and then 2.
  for (int round = 1; round <= 2; ++round) {
    try {
      calc.Evaluate();
      ADD_FAILURE() << c.Expression << " evaluated";
    } catch (const ECalcError& e) {
      EXPECT_EQ(c.Message, e.Message()) << c.Expression;
    }
    EXPECT_EQ(c.MacrosRun * round, macros) << c.Expression;
  }
}

// "1e5" has no exponent form: it reads as 1 followed by the variable E5. A tab outside a string
// gives "Error ". A 401-digit number overflows while it is read, so the forcol(2) after it never
// runs.
INSTANTIATE_TEST_SUITE_P(
    Faults, CalcReadFault,
    ::testing::Values(TReadFaultCase{"forcol(1) + 'abc", "Unclosed string", 1},
                      TReadFaultCase{"forcol(1) + 1.2.3 + forcol(2)", "Mis-spelled number.", 1},
                      TReadFaultCase{"forcol(1) +\t forcol(2)", "Error ", 1},
                      TReadFaultCase{"forcol(1) + 1e5", "Variable \"E5\" not found", 1},
                      TReadFaultCase{"forcol(1) + nosuch(2) + forcol(3)", "Macro NOSUCH is unknown",
                                     1},
                      TReadFaultCase{"forcol(1) + (2", "Right bracket is missing.", 0},
                      TReadFaultCase{"forcol(1)) + (2", "Unpaired Brackets.", 0},
                      TReadFaultCase{"forcol(1) + 1" + std::string(400, '0') + " + forcol(2)",
                                     "Floating point overflow", 1}));

}  // namespace

// divisionByZeroError is off unless a case sets it, so a division by zero gives 0 and only the
// cases marked true expect "Division by zero".
struct CalcCase {
  std::string expression;
  std::string expected;
  bool divisionByZeroError = false;
};

// Lets gtest print a failing case as its quoted expression.
void PrintTo(const CalcCase& c, std::ostream* os) {
  *os << '"' << c.expression << '"';
}

class CalcTable : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcTable, Evaluates) {
  EXPECT_EQ(GetParam().expected,
            EvaluateText(GetParam().expression, GetParam().divisionByZeroError));
}

// "-2^2" is 4 because the minus applies before ^, and "2^3^2" is (2^3)^2 = 64. Two unary operators
// in a row ("- -3", "--3", "NOT NOT TRUE") leave too few values and raise the empty-store message.
// AND and OR bind tighter than =, so "1=1 AND 2=2" tries 1 AND 2 and fails, while "(1=1) AND
// (2=2)" works. "+" binds tighter than =, so "1+2=3" is true, and "2*SQR(3)^2" is 2*(9^2) = 162.
INSTANTIATE_TEST_SUITE_P(
    Priorities, CalcTable,
    ::testing::Values(
        CalcCase{"2+3*4", "real:14"}, CalcCase{"(2+3)*4", "real:20"},
        CalcCase{"2*(3+4)", "real:14"}, CalcCase{"10-4-3", "real:3"},
        CalcCase{"100/10/5", "real:2"}, CalcCase{"-2^2", "real:4"}, CalcCase{"2^3^2", "real:64"},
        CalcCase{"2*3^2", "real:18"}, CalcCase{"-(2+3)*2", "real:-10"}, CalcCase{"2*-3", "real:-6"},
        CalcCase{"2--3", "real:5"}, CalcCase{"+5", "real:5"},
        CalcCase{"- -3", "error:prazdny zasobnik"}, CalcCase{"--3", "error:prazdny zasobnik"},
        CalcCase{"NOT NOT TRUE", "error:prazdny zasobnik"},
        CalcCase{"-NOT TRUE", "error:prazdny zasobnik"},
        CalcCase{"NOT TRUE AND FALSE", "boolean:false"},
        CalcCase{"NOT TRUE OR TRUE", "boolean:true"},
        CalcCase{"TRUE OR FALSE AND FALSE", "boolean:true"},
        CalcCase{"NOT(TRUE AND FALSE)", "boolean:true"},
        CalcCase{"NOT 1=1", "error:chybny typ, mel byt boolean"},
        CalcCase{"1=1 AND 2=2", "error:chybny typ, mel byt boolean"},
        CalcCase{"(1=1) AND (2=2)", "boolean:true"}, CalcCase{"1+2=3", "boolean:true"},
        CalcCase{"MIN(1+2, 3*4)", "real:3"}, CalcCase{"SIN(0)+COS(0)*2", "real:2"},
        CalcCase{"MAX(MIN(1, 2), MIN(3, 4))", "real:3"}, CalcCase{"-SIN(0)-1", "real:-1"},
        CalcCase{"2*SQR(3)^2", "real:162"}));

// The exponent is cut to an integer: 2^3.9 is 2^3 = 8 and 2^0.5 is 2^0 = 1. A negative exponent
// gives the reciprocal (10^-2 = 0.01). 0^-1 gives 0 unless the division-by-zero option is on.
INSTANTIATE_TEST_SUITE_P(
    Power, CalcTable,
    ::testing::Values(CalcCase{"2^10", "real:1024"}, CalcCase{"2^3.9", "real:8"},
                      CalcCase{"2^1", "real:2"}, CalcCase{"2^0", "real:1"},
                      CalcCase{"0^0", "real:1"}, CalcCase{"2^0.5", "real:1"},
                      CalcCase{"2^-1", "real:0.5"}, CalcCase{"10^-2", "real:0.01"},
                      CalcCase{"(-3)^3", "real:-27"}, CalcCase{"1.5^2", "real:2.25"},
                      CalcCase{"0^-1", "real:0"}, CalcCase{"0^-1", "error:Division by zero", true},
                      CalcCase{"10^400", "error:Floating point overflow"}));

// <> and != both test inequality, and ! is NOT. Strings compare case-sensitively and objects by
// identity. The right operand's kind decides what the left must be: 1='1' reports string, '1'=1
// reports real, and TRUE=OBJA reports objekt. < takes only reals, so 'a'<'b' fails.
INSTANTIATE_TEST_SUITE_P(
    Comparisons, CalcTable,
    ::testing::Values(CalcCase{"1<2", "boolean:true"}, CalcCase{"2<=2", "boolean:true"},
                      CalcCase{"3>=4", "boolean:false"}, CalcCase{"2>1", "boolean:true"},
                      CalcCase{"1<>2", "boolean:true"}, CalcCase{"1!=1", "boolean:false"},
                      CalcCase{"!TRUE", "boolean:false"}, CalcCase{"!(1=2)", "boolean:true"},
                      CalcCase{"'abc'='abc'", "boolean:true"},
                      CalcCase{"'abc'='ABC'", "boolean:false"},
                      CalcCase{"'a'<>'b'", "boolean:true"}, CalcCase{"TRUE=TRUE", "boolean:true"},
                      CalcCase{"TRUE!=FALSE", "boolean:true"},
                      CalcCase{"OBJA=OBJA", "boolean:true"}, CalcCase{"OBJA=OBJB", "boolean:false"},
                      CalcCase{"OBJA<>OBJB", "boolean:true"},
                      CalcCase{"'a'<'b'", "error:chybny typ, mel byt real"},
                      CalcCase{"1='1'", "error:chybny typ, mel byt string"},
                      CalcCase{"'1'=1", "error:chybny typ, mel byt real"},
                      CalcCase{"OBJA=TRUE", "error:chybny typ, mel byt boolean"},
                      CalcCase{"TRUE=OBJA", "error:chybny typ, mel byt objekt"},
                      CalcCase{"TRUE AND 1", "error:chybny typ, mel byt boolean"}));

// When the right operand of + is a string, the left must be one too, and the two are joined.
// Otherwise both must be reals, so 1+TRUE and TRUE+1 both report real. Without the option, 7/0,
// X/0 and 0/0 all give 0.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, CalcTable,
    ::testing::Values(
        CalcCase{"'ab'+'cd'", "string:abcd"}, CalcCase{"'a'+1", "error:chybny typ, mel byt real"},
        CalcCase{"1+'a'", "error:chybny typ, mel byt string"},
        CalcCase{"TRUE+1", "error:chybny typ, mel byt real"},
        CalcCase{"1+TRUE", "error:chybny typ, mel byt real"},
        CalcCase{"OBJA+1", "error:chybny typ, mel byt real"},
        CalcCase{"-'a'", "error:chybny typ, mel byt real"}, CalcCase{"7/2", "real:3.5"},
        CalcCase{"0.1+0.2", "real:0.30000000000000004"}, CalcCase{"7/0", "real:0"},
        CalcCase{"X/0", "real:0"}, CalcCase{"7/0", "error:Division by zero", true},
        CalcCase{"0/0", "real:0"}, CalcCase{"7/(1-1)", "error:Division by zero", true},
        CalcCase{"1" + std::string(400, '0') + "*1", "error:Floating point overflow"}));

// Brackets inside string literals are not counted. "5." reads as 5, but ".5" is an error. A tab is
// kept inside a string and refused outside one, while CR and LF are skipped like spaces. Two
// leftover values give "Stack is not empty." and no value gives "Empty stack". A function name
// must touch its "(": "SIN (0)" makes SIN a variable, and "X (1)" leaves two values.
INSTANTIATE_TEST_SUITE_P(
    Tokens, CalcTable,
    ::testing::Values(
        CalcCase{"(1+2", "error:Right bracket is missing."},
        CalcCase{"((1)", "error:Right bracket is missing."},
        CalcCase{"1+2)", "error:Unpaired Brackets."}, CalcCase{"1)+(2", "error:Unpaired Brackets."},
        CalcCase{"'(' + 'x'", "string:(x"}, CalcCase{"'a)'", "string:a)"},
        CalcCase{"1.5+1", "real:2.5"}, CalcCase{"1.2.3", "error:Mis-spelled number."},
        CalcCase{"1..2", "error:Mis-spelled number."}, CalcCase{"5.", "real:5"},
        CalcCase{".5", "error:Error "}, CalcCase{"1 # 2", "error:Error "},
        CalcCase{"1\t+ 2", "error:Error "}, CalcCase{"'a\tb'", "string:a\tb"},
        CalcCase{"1\r\n+ 2", "real:3"}, CalcCase{"'abc", "error:Unclosed string"},
        CalcCase{"'abc' 'def'", "error:Stack is not empty."}, CalcCase{"", "error:Empty stack"},
        CalcCase{"   ", "error:Empty stack"}, CalcCase{" \r\n ", "error:Empty stack"},
        CalcCase{"()", "error:Empty stack"}, CalcCase{"X (1)", "error:Stack is not empty."},
        CalcCase{"SIN (0)", "error:Variable \"SIN\" not found"}, CalcCase{"SIN(0)", "real:0"},
        CalcCase{"1.5e3", "error:Variable \"E3\" not found"}, CalcCase{"_X", "error:Error "},
        CalcCase{"1+", "error:prazdny zasobnik"}));

// TRUE and FALSE are recognised in any case. CR and TB give a carriage return and a tab, but only
// as names: CR(1) is looked up as a macro. Unknown and dotted names are reported upper-cased and
// whole.
INSTANTIATE_TEST_SUITE_P(
    Names, CalcTable,
    ::testing::Values(CalcCase{"TRUE", "boolean:true"}, CalcCase{"false", "boolean:false"},
                      CalcCase{"cr + 'x'", "string:\rx"}, CalcCase{"TB", "string:\t"},
                      CalcCase{"x * 2", "real:20"}, CalcCase{"NAME + '_pk'", "string:Orders_pk"},
                      CalcCase{"nosuchvar", "error:Variable \"NOSUCHVAR\" not found"},
                      CalcCase{"Table.Name", "error:Variable \"TABLE.NAME\" not found"},
                      CalcCase{"NoSuch(1)", "error:Macro NOSUCH is unknown"},
                      CalcCase{"CR(1)", "error:Macro CR is unknown"},
                      CalcCase{"true and not false", "boolean:true"},
                      CalcCase{"TRUE Or FALSE", "boolean:true"},
                      CalcCase{"NOT(FALSE)", "boolean:true"},
                      CalcCase{"IF(TRUE, OBJA, 1)", "object:OBJA"}));

// The hook gets the call text exactly as written, including brackets and commas inside quotes and
// nested calls. A space before "(" makes IFF a variable, and two macro results in a row leave two
// values on the store.
INSTANTIATE_TEST_SUITE_P(
    Macros, CalcTable,
    ::testing::Values(CalcCase{"FORCOL('(', ',', x)", "string:<FORCOL('(', ',', x)>"},
                      CalcCase{"forcol(a) + 'x'", "string:<forcol(a)>x"},
                      CalcCase{"'x' + MACRO2(F(G(1)))", "string:x<MACRO2(F(G(1)))>"},
                      CalcCase{"PERMISSTABLEROLE(A)", "string:<PERMISSTABLEROLE(A)>"},
                      CalcCase{"PERMISSPROCEDUREUSER(A)", "string:<PERMISSPROCEDUREUSER(A)>"},
                      CalcCase{"TEMPLATEFROMFILE(a, b)", "string:<TEMPLATEFROMFILE(a, b)>"},
                      CalcCase{"IFF(X, '(', '')", "string:<IFF(X, '(', '')>"},
                      CalcCase{"IFF (X)", "error:Variable \"IFF\" not found"},
                      CalcCase{"TEMPLATE(a) TEMPLATE(b)", "error:Stack is not empty."}));

// ROUND takes the digit count first, and TRUNC and ROUNDUP take it second. ROUND sends halves to
// the even neighbour (2.5 gives 2, 3.5 gives 4, 25 at -1 digits gives 20) and cuts the digit count
// to an integer (2.9 gives 2). A very large digit count leaves large values unchanged. DIV and MOD
// cut both operands to integers, so DIV(7.9, 2.9) is 7 div 2 = 3 and MOD(1, 0.5) divides by zero.
// PI needs its brackets, and RND() stays in [0, 1).
INSTANTIATE_TEST_SUITE_P(
    NumericFunctions, CalcTable,
    ::testing::Values(
        CalcCase{"ROUND(2, 3.14159)", "real:3.14"}, CalcCase{"ROUND(0, 2.5)", "real:2"},
        CalcCase{"ROUND(0, 3.5)", "real:4"}, CalcCase{"ROUND(0, -2.5)", "real:-2"},
        CalcCase{"ROUND(1, 0.25)", "real:0.2"}, CalcCase{"ROUND(1, 0.35)", "real:0.4"},
        CalcCase{"ROUND(2, 2.675)", "real:2.68"}, CalcCase{"ROUND(2, 1.005)", "real:1"},
        CalcCase{"ROUND(-1, 25)", "real:20"}, CalcCase{"ROUND(-1, 35)", "real:40"},
        CalcCase{"ROUND(2.9, 1.234)", "real:1.23"},
        CalcCase{"ROUND(300, 10^300) = 10^300", "boolean:true"},
        CalcCase{"TRUNC(10^20 + 0.5, 2) = 10^20", "boolean:true"},
        CalcCase{"TRUNC(3.789, 2)", "real:3.78"}, CalcCase{"TRUNC(-3.789, 1)", "real:-3.7"},
        CalcCase{"TRUNC(1.15, 2)", "real:1.15"}, CalcCase{"TRUNC(1234.5, -2)", "real:1200"},
        CalcCase{"ROUNDUP(1.21, 1)", "real:1.3"}, CalcCase{"ROUNDUP(1.2, 1)", "real:1.2"},
        CalcCase{"ROUNDUP(1.1, 1)", "real:1.1"}, CalcCase{"ROUNDUP(-1.55, 1)", "real:-1.4"},
        CalcCase{"ROUNDUP(1234, -2)", "real:1300"}, CalcCase{"ROUNDUP(0.001, 2)", "real:0.01"},
        CalcCase{"MIN(3, 5)", "real:3"}, CalcCase{"MAX(3, 5)", "real:5"},
        CalcCase{"MIN(-1, -2)", "real:-2"}, CalcCase{"SQR(-4)", "real:16"},
        CalcCase{"SQRT(16)", "real:4"},
        CalcCase{"SQRT(-1)", "error:Invalid floating point operation"},
        CalcCase{"EXP(0)", "real:1"}, CalcCase{"EXP(1000)", "error:Floating point overflow"},
        CalcCase{"DPH(200, 21)", "real:42"}, CalcCase{"RDPH(33, 21)", "real:7"},
        CalcCase{"RDPH(10, 21)", "real:2.1"}, CalcCase{"RDPH(123, 19)", "real:23.4"},
        CalcCase{"DIV(7, 2)", "real:3"}, CalcCase{"MOD(7, 2)", "real:1"},
        CalcCase{"DIV(-7, 2)", "real:-3"}, CalcCase{"MOD(-7, 2)", "real:-1"},
        CalcCase{"DIV(7.9, 2.9)", "real:3"}, CalcCase{"DIV(1, 0)", "real:0"},
        CalcCase{"MOD(1, 0.5)", "error:Division by zero", true}, CalcCase{"SIN(0)", "real:0"},
        CalcCase{"COS(0)", "real:1"}, CalcCase{"TAN(0)", "real:0"},
        CalcCase{"COTAN(1)", "real:0.6420926159343306"},
        CalcCase{"COTAN(0)", "error:Invalid floating point operation"},
        CalcCase{"ARCTAN(1)*4", "real:3.141592653589793"},
        CalcCase{"ARCSIN(1)*2", "real:3.141592653589793"},
        CalcCase{"ARCCOS(-1)", "real:3.141592653589793"},
        CalcCase{"ARCSIN(2)", "error:Invalid floating point operation"},
        CalcCase{"ARCCOTAN(1)*4", "real:3.141592653589793"},
        CalcCase{"ARCCOTAN(0)*2", "real:3.141592653589793"}, CalcCase{"LN(1)", "real:0"},
        CalcCase{"ROUND(10, LN(EXP(2)))", "real:2"},
        CalcCase{"LN(0)", "error:Invalid floating point operation"}, CalcCase{"ABS(-3)", "real:3"},
        CalcCase{"INT(-3.7)", "real:-3"}, CalcCase{"INT(3.7)", "real:3"},
        CalcCase{"FAKT(5)", "real:120"}, CalcCase{"FAKT(0)", "real:1"},
        CalcCase{"FAKT(5.9)", "real:120"}, CalcCase{"FAKT(12)", "real:479001600"},
        CalcCase{"FAKT(13)", "real:1932053504"}, CalcCase{"FAKT(17)", "real:-288522240"},
        CalcCase{"FAKT(34)", "real:0"}, CalcCase{"FAKT(1000000000000)", "real:0"},
        CalcCase{"PI()", "real:3.141592653589793"},
        CalcCase{"PI", "error:Variable \"PI\" not found"}, CalcCase{"RAND(1)", "real:0"},
        CalcCase{"RAND(0)", "real:0"}, CalcCase{"RND() >= 0", "boolean:true"},
        CalcCase{"RND() < 1", "boolean:true"}));

// UPPER and LOWER handle Czech letters. COPY, DELETE, INSERT, LENGTH and POS count characters, not
// bytes, from position 1 (LENGTH('žluť') is 4). COPY treats position 0 as 1, while DELETE at 0
// changes nothing. REPLACE is case-sensitive, replaces every match without rescanning its output,
// and an empty pattern does nothing. QUOTENAME quotes a key word from the list (matching the name
// in any case, as 'select' in ' FROM SELECT ' shows), a leading digit, or any character other than
// an ASCII letter, digit or underscore, and it doubles quote characters inside the name. An empty
// quote leaves the name as it is.
INSTANTIATE_TEST_SUITE_P(
    StringFunctions, CalcTable,
    ::testing::Values(
        CalcCase{"UPPER('abc')", "string:ABC"}, CalcCase{"LOWER('ABC')", "string:abc"},
        CalcCase{"UPPER('žluťoučký kůň')", "string:ŽLUŤOUČKÝ KŮŇ"},
        CalcCase{"LOWER('ŽLUŤ')", "string:žluť"}, CalcCase{"COPY('abcdef', 2, 3)", "string:bcd"},
        CalcCase{"COPY('abcdef', 0, 2)", "string:ab"},
        CalcCase{"COPY('abcdef', 5, 10)", "string:ef"}, CalcCase{"COPY('abcdef', 7, 1)", "string:"},
        CalcCase{"COPY('abcdef', 2, -1)", "string:"},
        CalcCase{"COPY('žluťoučký', 2, 3)", "string:luť"},
        CalcCase{"COPY(1, 1, 1)", "error:chybny typ, mel byt string"},
        CalcCase{"DELETE('abcdef', 2, 3)", "string:aef"},
        CalcCase{"DELETE('abcdef', 0, 3)", "string:abcdef"},
        CalcCase{"DELETE('abcdef', 5, 10)", "string:abcd"},
        CalcCase{"DELETE('abcdef', 7, 1)", "string:abcdef"},
        CalcCase{"DELETE('kůň', 2, 1)", "string:kň"},
        CalcCase{"INSERT('abef', 'cd', 3)", "string:abcdef"},
        CalcCase{"INSERT('ab', 'x', 0)", "string:xab"},
        CalcCase{"INSERT('ab', 'x', 9)", "string:abx"},
        CalcCase{"INSERT('kůň', 'x', 3)", "string:kůxň"}, CalcCase{"LENGTH('abc')", "real:3"},
        CalcCase{"LENGTH('')", "real:0"}, CalcCase{"LENGTH('žluť')", "real:4"},
        CalcCase{"POS('cd', 'abcdef')", "real:3"}, CalcCase{"POS('x', 'abc')", "real:0"},
        CalcCase{"POS('', 'abc')", "real:0"}, CalcCase{"POS('ň', 'kůň')", "real:3"},
        CalcCase{"INTTOSTR(42.9)", "string:42"}, CalcCase{"INTTOSTR(-42.9)", "string:-42"},
        CalcCase{"STRTOINT('123')", "real:123"}, CalcCase{"STRTOINT(' -5')", "real:-5"},
        CalcCase{"STRTOINT('-2147483648')", "real:-2147483648"},
        CalcCase{"STRTOINT('12a')", "error:'12a' is not a valid integer value"},
        CalcCase{"STRTOINT('')", "error:'' is not a valid integer value"},
        CalcCase{"STRTOINT('1.5')", "error:'1.5' is not a valid integer value"},
        CalcCase{"STRTOINT('2147483648')", "error:'2147483648' is not a valid integer value"},
        CalcCase{"SP(3) + 'x'", "string:   x"}, CalcCase{"SP(-1)", "string:"},
        CalcCase{"EMPTY('  ')", "boolean:true"}, CalcCase{"EMPTY(' a ')", "boolean:false"},
        CalcCase{"TRIM('  a b  ')", "string:a b"}, CalcCase{"TRIM(TB + ' a' + CR)", "string:a"},
        CalcCase{"REPLACE('a\\b,c', '\\', '\\\\')", "string:a\\\\b,c"},
        CalcCase{"REPLACE('aAa', 'a', 'b')", "string:bAb"},
        CalcCase{"REPLACE('a*/b*/', '*/', '* /')", "string:a* /b* /"},
        CalcCase{"REPLACE('abc', '', 'x')", "string:abc"},
        CalcCase{"REPLACE('', 'a', 'b')", "string:"},
        CalcCase{"REPLACE('aaa', 'a', 'aa')", "string:aaaaaa"},
        CalcCase{"REPLACE('abc', 1, 'x')", "error:chybny typ, mel byt string"},
        CalcCase{"QUOTENAME('order_2', '`', ' SELECT ')", "string:order_2"},
        CalcCase{"QUOTENAME('_x', '`', '')", "string:_x"},
        CalcCase{"QUOTENAME('Order', '`', '')", "string:`Order`"},
        CalcCase{"QUOTENAME('select', '`', ' FROM SELECT ')", "string:`select`"},
        CalcCase{"QUOTENAME('selected', '`', ' SELECT ')", "string:selected"},
        // One list after another: each call is answered from its own list's words.
        CalcCase{"QUOTENAME('from', '`', 'FROM SELECT')", "string:`from`"},
        CalcCase{"QUOTENAME('from', '`', 'SELECT')", "string:from"},
        CalcCase{"QUOTENAME('where', '`', 'SELECT  WHERE')", "string:`where`"},
        CalcCase{"QUOTENAME('from', '`', 'from')", "string:from"},
        CalcCase{"QUOTENAME('2nd', '`', '')", "string:`2nd`"},
        CalcCase{"QUOTENAME('a-b', '`', '')", "string:`a-b`"},
        CalcCase{"QUOTENAME('a b', '`', '')", "string:`a b`"},
        CalcCase{"QUOTENAME('cena_kč', '`', '')", "string:`cena_kč`"},
        CalcCase{"QUOTENAME('a`b``', '`', '')", "string:`a``b`````"},
        CalcCase{"QUOTENAME('t', '`', '')", "string:t"},
        CalcCase{"QUOTENAME('', '`', '')", "string:``"},
        CalcCase{"QUOTENAME('A', '', '')", "string:A"},
        CalcCase{"QUOTENAME('x', '`', 1)", "error:chybny typ, mel byt string"},
        CalcCase{"YESNO(1=1)", "string:YES"}, CalcCase{"YESNO(1=2)", "string:NO"},
        CalcCase{"YESNO(1)", "error:chybny typ, mel byt boolean"},
        CalcCase{"SHOWMESSAGE('hi')", "string:"}));

// IF arguments may be of different kinds, and the result takes the chosen one's kind. Both
// branches are evaluated, so the unchosen 1/0 still raises when the option is on.
INSTANTIATE_TEST_SUITE_P(
    IfAndConstants, CalcTable,
    ::testing::Values(CalcCase{"IF(TRUE, 'text', 5)", "string:text"},
                      CalcCase{"IF(FALSE, 'text', 5)", "real:5"},
                      CalcCase{"IF(1<2, TRUE, 'x')", "boolean:true"},
                      CalcCase{"IF(1, 2, 3)", "error:chybny typ, mel byt boolean"},
                      CalcCase{"IF(FALSE, 1/0, 2)", "real:2"},
                      CalcCase{"IF(FALSE, 1/0, 2)", "error:Division by zero", true},
                      CalcCase{"IF(TRUE, 1, 2) + 1", "real:2"}, CalcCase{"TRUE()", "boolean:true"},
                      CalcCase{"FALSE()", "boolean:false"}));

// Only values that arrive convertible get converted: LYES passes as a boolean and LON as the
// string "1", but plain NAME does not pass as a boolean. Conversion applies where the operator
// pops a string or boolean, never a real, so "LON - 1" fails. In "'x' + LOFF" the right operand is
// a boolean, so + asks for reals.
INSTANTIATE_TEST_SUITE_P(
    Convertible, CalcTable,
    ::testing::Values(CalcCase{"LYES AND TRUE", "boolean:true"},
                      CalcCase{"NOT LZERO", "boolean:true"}, CalcCase{"NOT LBLANK", "boolean:true"},
                      CalcCase{"LON + 'x'", "string:1x"},
                      CalcCase{"'x' + LOFF", "error:chybny typ, mel byt real"},
                      CalcCase{"LOFF = '0'", "boolean:true"},
                      CalcCase{"LYES = TRUE", "boolean:true"}, CalcCase{"LON", "boolean:true"},
                      CalcCase{"LYES", "string:yes"}, CalcCase{"LENGTH(LON)", "real:1"},
                      CalcCase{"YESNO(LYES)", "string:YES"},
                      CalcCase{"LON - 1", "error:chybny typ, mel byt real"},
                      CalcCase{"NAME AND TRUE", "error:chybny typ, mel byt boolean"},
                      // A function result goes on plain, losing the flag.
                      CalcCase{"IF(TRUE, LYES, 'x') AND TRUE", "error:chybny typ, mel byt boolean"},
                      CalcCase{"IF(TRUE, LON, 'x') + 'y'", "error:chybny typ, mel byt string"}));

// --- Hooks

TEST(CalcHooks, VariableHookGetsUpperCasedNamesAndMayPushConvertibleValues) {
  // Collects each name the hook receives, to show they arrive upper-cased and in the order they
  // appear.
  std::vector<std::string> names;
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks().OnVariable = [&](const std::string& name, TZasobnik& stack) {
    names.push_back(name);
    if (name == "LFLAG") {
      stack.PushConvertibleString("1");
      return true;
    }
    if (name == "TABLE.NAME") {
      stack.PushConvertibleString("ORDERS");
      return true;
    }
    return false;
  };

  // Both values are convertible strings: "1" reads as true, and "ORDERS" is neither empty nor "0",
  // so it reads as true as well.
  calc.SetExpression("lFlag AND Table.Name");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(TValueKind::Boolean, calc.ResultKind());
  EXPECT_TRUE(calc.ResultBoolean());
  EXPECT_EQ((std::vector<std::string>{"LFLAG", "TABLE.NAME"}), names);

  // The same convertible "1" is joined as a string when + needs one.
  calc.SetExpression("LFLAG + '_x'");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ("1_x", calc.ResultString());

  // The name in the error is upper-cased, like the name the hook receives.
  calc.SetExpression("Missing_1");
  try {
    calc.Evaluate();
    FAIL() << "unknown variable accepted";
  } catch (const ECalcError& e) {
    EXPECT_EQ("Variable \"MISSING_1\" not found", e.Message());
  }
}

// The macro's result is used as it stands, including its carriage return, and the CR constant
// after it adds another.
TEST(CalcHooks, MacroHookReceivesTheWholeCallTextUnexpanded) {
  std::vector<std::string> calls;
  int literals = 0;
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks().OnString = [&](std::string&) { ++literals; };
  calc.Hooks().OnMacro = [&](const std::string& call) {
    calls.push_back(call);
    return std::string("col1,\rcol2");
  };
  calc.SetExpression("'(' + ForCol('', '', '%COLNAME%(x)', ',', '') + CR");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ((std::vector<std::string>{"ForCol('', '', '%COLNAME%(x)', ',', '')"}), calls);
  EXPECT_EQ("(col1,\rcol2\r", calc.ResultString());
  // The literals inside the macro call are part of the call text, so OnString sees only the '('
  // before it.
  EXPECT_EQ(1, literals);  // only the literal outside the call
}

// Without an OnMacro hook every macro call is reported as unknown. The inner catch checks the
// message, then rethrows so that EXPECT_THROW still sees the exception.
TEST(CalcHooks, MacroWithoutHookIsUnknown) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.SetExpression("forcol(a)");
  EXPECT_THROW(
      {
        try {
          calc.Evaluate();
        } catch (const ECalcError& e) {
          EXPECT_EQ("Macro FORCOL is unknown", e.Message());
          throw;
        }
      },
      ECalcError);
}

// The hook edits the literal in place through its reference, and the edited text is what the
// expression uses.
TEST(CalcHooks, StringHookReplacesLiterals) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks().OnString = [](std::string& text) {
    if (text == "%TABLENAME%_pk") text = "ORDERS_pk";
  };
  calc.SetExpression("'%TABLENAME%_pk' + '!'");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ("ORDERS_pk!", calc.ResultString());
}

// Without an OnString hook, this literal stays as written and evaluation still succeeds. The
// calculator shows one message, "Error", of kind Error through the user interaction.
TEST(CalcHooks, LiteralWithoutStringHookShowsErrorAndStaysAsWritten) {
  TScriptedUserInteraction ui;
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.SetExpression("'%a%'");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ("%a%", calc.ResultString());
  EXPECT_EQ((std::vector<std::string>{"Error"}), ui.Texts());
  EXPECT_EQ(TMessageKind::Error, ui.Messages.at(0).Kind);
}

// The hook receives the evaluated argument, and SHOWMESSAGE itself gives an empty string, so the
// result is just "done".
TEST(CalcHooks, MessageHookReceivesShowMessageText) {
  std::vector<std::string> messages;
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks() = TestHooks();
  calc.Hooks().OnMessage = [&](const std::string& text) { messages.push_back(text); };
  calc.SetExpression("SHOWMESSAGE('Table ' + NAME) + 'done'");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ((std::vector<std::string>{"Table Orders"}), messages);
  EXPECT_EQ("done", calc.ResultString());
}

// OnString is set so that the literal raises no error message; the one message shown is the
// SHOWMESSAGE text, as Information.
TEST(CalcHooks, ShowMessageWithoutHookInformsTheUser) {
  TScriptedUserInteraction ui;
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks().OnString = [](std::string&) {};
  calc.SetExpression("SHOWMESSAGE('hello')");
  ASSERT_TRUE(calc.Evaluate());
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ("hello", ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Information, ui.Messages[0].Kind);
}

// Functions are matched regardless of case, so "Twice" is called as TWICE. Without an
// OnUserFunction hook, evaluation raises.
TEST(CalcHooks, UserFunctionsAreServedByTheirHook) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.AddFunction("Twice", 500, 1);
  calc.SetExpression("TWICE(20 + 1) + 1");
  EXPECT_THROW(calc.Evaluate(), ECalcError);  // no hook yet

  std::vector<int> codes;
  // The hook gets the registered code and works on the store directly: (20 + 1) * 2 + 1 = 43.
  calc.Hooks().OnUserFunction = [&](int code, TZasobnik& stack) {
    codes.push_back(code);
    stack.PushReal(stack.PopReal() * 2);
  };
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(43, calc.ResultReal());
  EXPECT_EQ(std::vector<int>{500}, codes);

  // Round2 asks for code 1, which ROUND already has (see the function table test), and AddFunction
  // rejects it with std::invalid_argument.
  EXPECT_THROW(calc.AddFunction("Round2", 1, 2), std::invalid_argument);
}

// An ECalcError thrown by a hook leaves Evaluate. Its message, built from code 4 and printf-style
// arguments, begins with "Model templates.".
TEST(CalcHooks, ErrorsRaisedByHooksEndTheEvaluation) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks().OnMacro = [](const std::string&) -> std::string {
    throw ECalcError(4, "Macro %s has %d parameters, should have %d", "FORCOL", 3, 5);
  };
  calc.SetExpression("1 + FORCOL(a, b, c)");
  try {
    calc.Evaluate();
    FAIL() << "hook error swallowed";
  } catch (const ECalcError& e) {
    EXPECT_EQ("Model templates.Macro FORCOL has 3 parameters, should have 5", e.Message());
  }
}

// --- Options and state

TEST(Calc, WithoutRaiseOnErrorTheMessageIsShownAndNothingReturned) {
  // Without raising, Evaluate returns false, the message goes to the user interaction, and the
  // result reads as the real 0.
  TScriptedUserInteraction ui;
  TCalc calc;
  calc.SetExpression("(1+2");
  EXPECT_FALSE(calc.Evaluate());
  EXPECT_EQ((std::vector<std::string>{"Right bracket is missing."}), ui.Texts());
  EXPECT_EQ(TValueKind::Real, calc.ResultKind());
  EXPECT_EQ(0, calc.ResultReal());
}

// The failed second evaluation drops the earlier "ab" result, and the next expression evaluates
// normally.
TEST(Calc, FailedEvaluationLeavesNoPartialResultOrState) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.SetExpression("'a' + 'b'");
  calc.Hooks().OnString = [](std::string&) {};
  ASSERT_TRUE(calc.Evaluate());
  calc.SetExpression("1 + (2 * 'x')");
  EXPECT_THROW(calc.Evaluate(), ECalcError);
  EXPECT_EQ("", calc.ResultString());
  calc.SetExpression("3");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(3, calc.ResultReal());
}

// With the double quote as delimiter, an apostrophe is an ordinary character inside a string, and
// an apostrophe can no longer start one.
TEST(Calc, DelimiterCanBeAnotherCharacter) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.Hooks().OnString = [](std::string&) {};
  calc.SetDelimiter('"');
  calc.SetExpression("\"(it's\" + \")\"");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ("(it's)", calc.ResultString());
  calc.SetExpression("'x'");
  EXPECT_THROW(calc.Evaluate(), ECalcError);
}

// Each typed reader gives its default when the result is of another kind: "", false and nullptr
// for a real.
TEST(Calc, TypedResultReadersGiveDefaultsForOtherKinds) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.SetExpression("2.5");
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(2.5, calc.ResultReal());
  EXPECT_EQ("", calc.ResultString());
  EXPECT_FALSE(calc.ResultBoolean());
  EXPECT_EQ(nullptr, calc.ResultObject());
}

// NestedSums(2) is "1+(1+(1))": each "1+(" leaves one + waiting, so n levels leave n operators
// pending and the sum is n + 1.
std::string NestedSums(int pending) {
  std::string text;
  for (int k = 0; k < pending; ++k) text += "1+(";
  text += "1";
  text += std::string(static_cast<std::size_t>(pending), ')');
  return text;
}

// 1000 pending operators are accepted and give 1001; one more raises the complexity error.
TEST(Calc, AtMostAThousandOperatorsWait) {
  TCalc calc;
  calc.SetRaiseOnError(true);
  calc.SetExpression(NestedSums(1000));
  ASSERT_TRUE(calc.Evaluate());
  EXPECT_EQ(1001, calc.ResultReal());

  calc.SetExpression(NestedSums(1001));
  try {
    calc.Evaluate();
    FAIL() << "1001 pending operators accepted";
  } catch (const ECalcError& e) {
    EXPECT_EQ("Expression too complex: more than 1000 operators pending", e.Message());
  }
}

// FindFunction ignores case and also finds names longer than fifteen characters, such as
// PERMISSPROCEDUREUSER. A name that is not in the table, such as ROUNDX, gives nullptr.
TEST(CalcFunctionTable, NamesAreMatchedOnFifteenUpperCaseCharacters) {
  const TCalc calc;
  const TCalcFunction* round = calc.FindFunction("round");
  ASSERT_NE(nullptr, round);
  EXPECT_EQ(1, round->Code);
  EXPECT_FALSE(round->IsMacro);
  EXPECT_EQ(2, round->Args);

  const TCalcFunction* role = calc.FindFunction("PermissTableRole");
  ASSERT_NE(nullptr, role);
  EXPECT_TRUE(role->IsMacro);
  EXPECT_EQ(422, role->Code);
  EXPECT_EQ(439, calc.FindFunction("TEMPLATEFROMFILE")->Code);
  EXPECT_EQ(424, calc.FindFunction("PERMISSPROCEDUREUSER")->Code);
  EXPECT_EQ(445, calc.FindFunction("FORTABLETRIGGER")->Code);
  EXPECT_EQ(301, calc.FindFunction("IF")->Code);
  EXPECT_EQ(113, calc.FindFunction("TRIM")->Code);
  EXPECT_EQ(114, calc.FindFunction("replace")->Code);
  EXPECT_EQ(115, calc.FindFunction("QuoteName")->Code);
  EXPECT_EQ(27, calc.FindFunction("LN")->Code);
  EXPECT_EQ(nullptr, calc.FindFunction("ROUNDX"));

  // Functions() lists all 92 entries, built-ins and macros alike, in table order from ROUND to
  // FORTABLETRIGGER.
  const std::vector<TCalcFunction> all = calc.Functions();
  ASSERT_EQ(92u, all.size());
  EXPECT_EQ("ROUND", all.front().Name);
  EXPECT_EQ("FORTABLETRIGGER", all.back().Name);
}
