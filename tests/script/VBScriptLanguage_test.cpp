// The VBScript interpreter against the language's documented results: operators and their
// result subtypes, coercions, Null propagation, built-in functions, statements and the
// errors with their messages and places.
#include <gtest/gtest.h>

#include <string>

#include "script/vbscript/VbInterpreter.h"

namespace {

using vbs::Interpreter;
using vbs::Value;

// Runs the script and answers the variable r as "TypeName:text" (Null as "Null:").
std::string Result(const std::string& script) {
  // The interpreter is built with empty settings, and each call gets its own, so no global
  // survives from one case to the next.
  Interpreter interpreter({});
  interpreter.Run(script);
  const Value r = interpreter.GetGlobal("r");
  // Null is handled first so that it is never converted to text.
  if (r.Type == vbs::VType::Null) return "Null:";
  // Arrays and objects are reported by type name only, with nothing after the colon.
  if (r.Type == vbs::VType::Array || r.IsObject()) return vbs::TypeName(r) + ":";
  return vbs::TypeName(r) + ":" + vbs::ToStr(r);
}

struct TExprCase {
  const char* Expression;
  const char* Expected;  // TypeName:text
};

class Expressions : public ::testing::TestWithParam<TExprCase> {};

TEST_P(Expressions, GiveTheDocumentedSubtypeAndValue) {
  // Each expression is assigned to r, so Result reads its subtype and text.
  EXPECT_EQ(GetParam().Expected, Result(std::string("r = ") + GetParam().Expression))
      << GetParam().Expression;
}

INSTANTIATE_TEST_SUITE_P(
    Operators, Expressions,
    ::testing::Values(
        TExprCase{"1 + 1", "Integer:2"}, TExprCase{"32767 + 1", "Long:32768"},
        TExprCase{"2147483647 + 1", "Double:2147483648"}, TExprCase{"-32768", "Long:-32768"},
        TExprCase{"\"1\" + 2", "Double:3"}, TExprCase{"\"1\" + \"2\"", "String:12"},
        TExprCase{"1 & 2", "String:12"}, TExprCase{"10 / 4", "Double:2.5"},
        TExprCase{"10 \\ 4", "Integer:2"}, TExprCase{"-7 \\ 2", "Integer:-3"},
        TExprCase{"-7 Mod 3", "Integer:-1"}, TExprCase{"7 Mod -3", "Integer:1"},
        // Operands of \ and Mod are rounded half to even first.
        TExprCase{"2.5 \\ 1", "Long:2"}, TExprCase{"3.5 Mod 2", "Long:0"},
        TExprCase{"2 ^ 10", "Double:1024"}, TExprCase{"-2 ^ 2", "Double:-4"},
        TExprCase{"2 + 3 * 4", "Integer:14"}, TExprCase{"(2 + 3) * 4", "Integer:20"},
        TExprCase{"1 + 2 & 3", "String:33"}, TExprCase{"True + 1", "Integer:0"},
        TExprCase{"Empty + 1", "Integer:1"}, TExprCase{"CByte(200) + CByte(100)", "Integer:300"},
        TExprCase{"CByte(2) * CByte(3)", "Byte:6"}, TExprCase{"0.1 + 0.2", "Double:0.3"},
        TExprCase{"1 / 3", "Double:0.333333333333333"}, TExprCase{"1E+20 * 10", "Double:1E+21"},
        TExprCase{"Not 0", "Integer:-1"}, TExprCase{"Not True", "Boolean:False"},
        TExprCase{"5 And 3", "Integer:1"}, TExprCase{"5 Or 3", "Integer:7"},
        TExprCase{"5 Xor 3", "Integer:6"}, TExprCase{"True Eqv False", "Boolean:False"},
        TExprCase{"False Imp False", "Boolean:True"}, TExprCase{"&HFF", "Integer:255"},
        TExprCase{"&HFFFF", "Integer:-1"}, TExprCase{"&H10000", "Long:65536"}));

// A type character after a literal gives its subtype; after a decimal number a '&' with an
// operand behind it still joins.
INSTANTIATE_TEST_SUITE_P(
    TypeCharacters, Expressions,
    ::testing::Values(TExprCase{"1&", "Long:1"}, TExprCase{"1%", "Integer:1"},
                      TExprCase{"1#", "Double:1"}, TExprCase{"1.5!", "Single:1.5"},
                      TExprCase{"1@", "Currency:1"}, TExprCase{"2.5@ * 2", "Currency:5"},
                      TExprCase{"40000&", "Long:40000"}, TExprCase{"1E3&", "Long:1000"},
                      TExprCase{"1& + 1", "Long:2"}, TExprCase{"-2147483647&", "Long:-2147483647"},
                      TExprCase{"922337203685477.5807@", "Currency:922337203685477.5807"},
                      TExprCase{"&HFF&", "Long:255"}, TExprCase{"&HFFFF&", "Long:65535"},
                      TExprCase{"&HFFFFFFFF&", "Long:-1"}, TExprCase{"&HFFFF%", "Integer:-1"},
                      TExprCase{"&O17&", "Long:15"}, TExprCase{"1&\"a\"", "String:1a"},
                      TExprCase{"1& \"a\"", "String:1a"}, TExprCase{"1& & 2", "String:12"},
                      TExprCase{"1&(2)", "String:12"}));

// Currency is a 64-bit integer of ten-thousandths: sums and products stay exact.
INSTANTIATE_TEST_SUITE_P(
    Currency, Expressions,
    ::testing::Values(
        TExprCase{"CCur(0.1) + CCur(0.2) = CCur(0.3)", "Boolean:True"},
        TExprCase{"CCur(0.1) * 3", "Currency:0.3"}, TExprCase{"CCur(1.5) * 2", "Currency:3"},
        TExprCase{"CCur(1.25) * CCur(1.25)", "Currency:1.5625"},
        TExprCase{"CCur(0.0001) * CCur(0.5)", "Currency:0"},
        TExprCase{"CCur(0.0003) * CCur(0.5)", "Currency:0.0002"},
        TExprCase{"CCur(123456789012.3456) * 10", "Currency:1234567890123.456"},
        TExprCase{"CCur(1) / 4", "Double:0.25"}, TExprCase{"CCur(10) \\ 3", "Long:3"},
        TExprCase{"CCur(1) + 1.5", "Currency:2.5"}, TExprCase{"-CCur(1.25)", "Currency:-1.25"},
        TExprCase{"CCur(\"-0.0001\")", "Currency:-0.0001"},
        TExprCase{"CCur(\"922337203685477.5807\")", "Currency:922337203685477.5807"},
        TExprCase{"CCur(\"-922337203685477.5808\")", "Currency:-922337203685477.5808"},
        TExprCase{"CCur(\" 1.00005 \")", "Currency:1"},
        TExprCase{"CCur(\"1.00015\")", "Currency:1.0002"},
        TExprCase{"CCur(\"1.000050001\")", "Currency:1.0001"},
        TExprCase{"CCur(\"1E3\")", "Currency:1000"}, TExprCase{"CStr(CCur(3))", "String:3"},
        TExprCase{"CCur(2) = 2", "Boolean:True"},
        TExprCase{"CCur(0.0001) > CCur(0)", "Boolean:True"},
        TExprCase{"Round(CCur(2.5))", "Currency:2"}, TExprCase{"Round(CCur(3.5))", "Currency:4"},
        TExprCase{"Round(CCur(1.2345), 3)", "Currency:1.234"},
        TExprCase{"Round(CCur(1.2355), 3)", "Currency:1.236"},
        TExprCase{"Int(CCur(-2.5))", "Currency:-3"}, TExprCase{"Fix(CCur(-2.5))", "Currency:-2"},
        TExprCase{"Abs(CCur(-2.5))", "Currency:2.5"}, TExprCase{"VarType(CCur(1))", "Integer:6"},
        TExprCase{"FormatNumber(CCur(1234.5))", "String:1,234.50"},
        TExprCase{"CCur(922337203685477) + CCur(0.5807)", "Currency:922337203685477.5807"}));

// And with False and Or with True decide the result whatever Null would be, so they give Boolean.
// Any other mix stays Null. Comparison is binary by default, so "a" (97) is not below "B" (66). A
// string compared with a number is the greater one. Empty equals both 0 and "".
INSTANTIATE_TEST_SUITE_P(
    NullAndComparisons, Expressions,
    ::testing::Values(
        TExprCase{"Null + 1", "Null:"}, TExprCase{"Null & \"a\"", "String:a"},
        TExprCase{"Null = Null", "Null:"}, TExprCase{"Null And False", "Boolean:False"},
        TExprCase{"Null Or True", "Boolean:True"}, TExprCase{"Null And True", "Null:"},
        TExprCase{"Not Null", "Null:"}, TExprCase{"\"abc\" < \"abd\"", "Boolean:True"},
        TExprCase{"\"a\" < \"B\"", "Boolean:False"}, TExprCase{"\"a\" > 5", "Boolean:True"},
        TExprCase{"Empty = 0", "Boolean:True"}, TExprCase{"Empty = \"\"", "Boolean:True"},
        TExprCase{"1 = 1.0", "Boolean:True"}, TExprCase{"Nothing Is Nothing", "Boolean:True"}));

// CInt and Round round half to even (2.5 gives 2, 3.5 gives 4). Hex(-1) is 16-bit FFFF because -1
// is an Integer, and -65536 is a Long. Mid past the end gives "". A compare argument of 1 ignores
// case. A Split limit of 2 leaves two parts, so UBound is 1. String repeats only the first
// character. DateSerial rolls an overflowing day into the next month. DateAdd by a month clamps to
// the month's last day. DateDiff "yyyy" counts year boundaries crossed. VarType 8204 is 8192
// (array) + 12 (Variant).
INSTANTIATE_TEST_SUITE_P(
    Builtins, Expressions,
    ::testing::Values(
        TExprCase{"CInt(2.5)", "Integer:2"}, TExprCase{"CInt(3.5)", "Integer:4"},
        TExprCase{"CInt(-2.5)", "Integer:-2"}, TExprCase{"CLng(\"12\")", "Long:12"},
        TExprCase{"CDbl(\"1.5\")", "Double:1.5"}, TExprCase{"CStr(True)", "String:True"},
        TExprCase{"CBool(\"false\")", "Boolean:False"}, TExprCase{"CBool(3)", "Boolean:True"},
        TExprCase{"CByte(5)", "Byte:5"}, TExprCase{"CCur(1.23456)", "Currency:1.2346"},
        TExprCase{"Round(2.5)", "Double:2"}, TExprCase{"Round(3.5)", "Double:4"},
        TExprCase{"Round(1.2345, 2)", "Double:1.23"}, TExprCase{"Int(-2.5)", "Double:-3"},
        TExprCase{"Fix(-2.5)", "Double:-2"}, TExprCase{"Int(7)", "Integer:7"},
        TExprCase{"Abs(-3)", "Integer:3"}, TExprCase{"Sgn(-3.5)", "Integer:-1"},
        TExprCase{"Sqr(16)", "Double:4"}, TExprCase{"Hex(255)", "String:FF"},
        TExprCase{"Hex(-1)", "String:FFFF"}, TExprCase{"Hex(-65536)", "String:FFFF0000"},
        TExprCase{"Oct(8)", "String:10"}, TExprCase{"Len(\"abc\")", "Long:3"},
        TExprCase{"Left(\"abcdef\", 2)", "String:ab"},
        TExprCase{"Right(\"abcdef\", 2)", "String:ef"},
        TExprCase{"Mid(\"abcdef\", 2, 3)", "String:bcd"}, TExprCase{"Mid(\"abc\", 5)", "String:"},
        TExprCase{"InStr(\"abcabc\", \"c\")", "Long:3"},
        TExprCase{"InStr(4, \"abcabc\", \"c\")", "Long:6"},
        TExprCase{"InStr(1, \"ABC\", \"b\", 1)", "Long:2"},
        TExprCase{"InStrRev(\"abcabc\", \"c\")", "Long:6"},
        TExprCase{"Replace(\"aXbXc\", \"X\", \"-\")", "String:a-b-c"},
        TExprCase{"Replace(\"aXbxc\", \"x\", \"-\", 1, -1, 1)", "String:a-b-c"},
        TExprCase{"Join(Split(\"a,b,c\", \",\"), \"|\")", "String:a|b|c"},
        TExprCase{"UBound(Split(\"\", \",\"))", "Long:-1"},
        TExprCase{"UBound(Split(\"a,b,c\", \",\", 2))", "Long:1"},
        TExprCase{"UCase(\"aB\") & LCase(\"Cd\")", "String:ABcd"},
        TExprCase{"\"[\" & Trim(\"  x  \") & LTrim(\" y \") & RTrim(\" z \") & \"]\"",
                  "String:[xy  z]"},
        TExprCase{"Space(2) & \"x\"", "String:  x"}, TExprCase{"String(3, \"ab\")", "String:aaa"},
        TExprCase{"StrComp(\"a\", \"B\", 1)", "Integer:-1"},
        TExprCase{"StrComp(\"a\", \"B\")", "Integer:1"},
        TExprCase{"StrReverse(\"abc\")", "String:cba"}, TExprCase{"Asc(\"A\")", "Integer:65"},
        TExprCase{"Chr(66)", "String:B"}, TExprCase{"AscW(ChrW(233))", "Integer:233"},
        TExprCase{"DateSerial(2024, 2, 30)", "Date:3/1/2024"},
        TExprCase{"Year(#2024-01-31#)", "Integer:2024"},
        TExprCase{"DateAdd(\"m\", 1, #1/31/2024#)", "Date:2/29/2024"},
        TExprCase{"DateAdd(\"d\", -1, #3/1/2024#)", "Date:2/29/2024"},
        TExprCase{"DateDiff(\"d\", #1/1/2024#, #3/1/2024#)", "Long:60"},
        TExprCase{"DateDiff(\"yyyy\", #12/31/2023#, #1/1/2024#)", "Long:1"},
        TExprCase{"DatePart(\"q\", #8/15/2024#)", "Integer:3"},
        TExprCase{"Weekday(#1/1/2024#)", "Integer:2"},
        TExprCase{"TimeSerial(13, 5, 0)", "Date:1:05:00 PM"},
        TExprCase{"Hour(#1/2/2024 6:30:15 PM#)", "Integer:18"},
        TExprCase{"FormatDateTime(#1/2/2024#, 1)", "String:Tuesday, January 2, 2024"},
        TExprCase{"FormatNumber(1234.5)", "String:1,234.50"},
        TExprCase{"FormatNumber(-0.5, 0)", "String:-0"},
        TExprCase{"UBound(Array(1, 2, 3))", "Long:2"},
        TExprCase{"IsArray(Array())", "Boolean:True"},
        TExprCase{"Join(Filter(Array(\"ab\", \"cd\", \"ba\"), \"a\"), \",\")", "String:ab,ba"},
        TExprCase{"VarType(\"x\")", "Integer:8"}, TExprCase{"VarType(Array())", "Integer:8204"},
        TExprCase{"TypeName(Nothing)", "String:Nothing"}, TExprCase{"IsEmpty(x)", "Boolean:True"},
        TExprCase{"IsNumeric(\"12.5\")", "Boolean:True"},
        TExprCase{"IsNumeric(\"abc\")", "Boolean:False"},
        TExprCase{"IsDate(\"2/30/2024\")", "Boolean:False"},
        TExprCase{"IsDate(\"2/29/2024\")", "Boolean:True"},
        TExprCase{"Eval(\"1 + 2 * 3\")", "Integer:7"}));

// Name only labels the case in the list. Failures print the script itself.
struct TScriptCase {
  const char* Name;
  const char* Script;
  const char* Expected;
};

class Statements : public ::testing::TestWithParam<TScriptCase> {};

TEST_P(Statements, RunAsDocumented) {
  EXPECT_EQ(GetParam().Expected, Result(GetParam().Script)) << GetParam().Script;
}

INSTANTIATE_TEST_SUITE_P(
    All, Statements,
    ::testing::Values(
        TScriptCase{"ByRefIsTheDefault", "Sub Inc(x)\n x = x + 1\nEnd Sub\na = 1\nInc a\nr = a",
                    "Integer:2"},
        TScriptCase{"ParenthesesPassByValue",
                    "Sub Inc(x)\n x = x + 1\nEnd Sub\na = 1\nInc (a)\nr = a", "Integer:1"},
        TScriptCase{"ByValParameter", "Sub Inc(ByVal x)\n x = x + 1\nEnd Sub\na = 1\nInc a\nr = a",
                    "Integer:1"},
        TScriptCase{"CallKeywordPassesByRef",
                    "Sub Inc(x)\n x = x + 1\nEnd Sub\na = 1\nCall Inc(a)\nr = a", "Integer:2"},
        TScriptCase{"ArrayElementByRef",
                    "Sub Inc(x)\n x = x + 1\nEnd Sub\nDim a(1)\na(1) = 5\nInc a(1)\nr = a(1)",
                    "Integer:6"},
        TScriptCase{"ReDimPreserveKeepsElements",
                    "Dim a()\nReDim a(2)\na(0) = 1: a(2) = 3\nReDim Preserve a(4)\nr = a(0) & a(2) "
                    "& UBound(a)",
                    "String:134"},
        TScriptCase{"ReDimWithoutPreserveClears",
                    "ReDim a(2)\na(0) = 1\nReDim a(3)\nr = IsEmpty(a(0))", "Boolean:True"},
        TScriptCase{"ArraysAreCopiedOnAssignment",
                    "a = Array(1, 2)\nb = a\nb(0) = 9\nr = a(0) & b(0)", "String:19"},
        TScriptCase{"TwoDimensions", "Dim m(1, 2)\nm(1, 2) = 7\nr = m(1, 2) + UBound(m, 2)",
                    "Long:9"},
        TScriptCase{"EraseEmptiesAFixedArray", "Dim a(1)\na(0) = 3\nErase a\nr = IsEmpty(a(0))",
                    "Boolean:True"},
        TScriptCase{"ResumeNextSetsErr",
                    "On Error Resume Next\nx = 1 / 0\nr = Err.Number & \" \" & Err.Description",
                    "String:11 Division by zero"},
        TScriptCase{"ErrRaise",
                    "On Error Resume Next\nErr.Raise 1000, \"src\", \"mine\"\nr = Err.Number & "
                    "Err.Source & Err.Description",
                    "String:1000srcmine"},
        TScriptCase{"ErrClear", "On Error Resume Next\nx = 1 / 0\nErr.Clear\nr = Err.Number",
                    "Long:0"},
        TScriptCase{"ResumeNextContinuesAfterTheFailedCall",
                    "Sub F\n x = 1 / 0\n r = r & \"no\"\nEnd Sub\nOn Error Resume Next\nr = "
                    "\"a\"\nF\nr = r & \"b\"",
                    "String:ab"},
        TScriptCase{"GotoZeroClearsErr",
                    "On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nr = Err.Number", "Long:0"},
        TScriptCase{"SelectCaseLists",
                    "Select Case 3\nCase 1, 2: r = \"low\"\nCase 3, 4: r = \"mid\"\nCase Else: r = "
                    "\"high\"\nEnd Select",
                    "String:mid"},
        TScriptCase{"SelectCaseElse",
                    "Select Case \"z\"\nCase \"a\"\n r = 1\nCase Else\n r = 2\nEnd Select",
                    "Integer:2"},
        TScriptCase{"ForWithNegativeStep", "For i = 10 To 1 Step -3: r = r & i: Next",
                    "String:10741"},
        TScriptCase{"ForCounterAfterTheLoop", "For i = 1 To 3: Next\nr = i", "Integer:4"},
        TScriptCase{"ForEachOverAnArray", "For Each v In Array(1, 2, 3): r = r + v: Next",
                    "Integer:6"},
        TScriptCase{"ExitFor", "For i = 1 To 10\n If i = 3 Then Exit For\nNext\nr = i",
                    "Integer:3"},
        TScriptCase{"DoLoopWhileRunsOnce", "i = 9\nDo\n i = i + 1\nLoop While i < 5\nr = i",
                    "Integer:10"},
        TScriptCase{"DoUntil", "Do Until i >= 4\n i = i + 1\nLoop\nr = i", "Integer:4"},
        TScriptCase{"ExitDo", "Do\n i = i + 1\n If i = 7 Then Exit Do\nLoop\nr = i", "Integer:7"},
        TScriptCase{"WhileWend", "While i < 3\n i = i + 1\nWend\nr = i", "Integer:3"},
        TScriptCase{"SingleLineIfElse", "If 1 > 2 Then r = \"a\" Else r = \"b\"", "String:b"},
        TScriptCase{"SingleLineIfWithColons", "If 2 > 1 Then r = 1: r = r + 1", "Integer:2"},
        TScriptCase{"ElseIf",
                    "x = 5\nIf x < 3 Then\n r = 1\nElseIf x < 6 Then\n r = 2\nElse\n r = 3\nEnd If",
                    "Integer:2"},
        TScriptCase{"NullConditionIsFalse", "If Null Then\n r = 1\nElse\n r = 2\nEnd If",
                    "Integer:2"},
        TScriptCase{"Const", "Const K = 5\nr = K * 2", "Integer:10"},
        TScriptCase{"LineContinuationAndComments",
                    "r = 1 + _\n    2 ' a comment\nRem another\nr = r * 2", "Integer:6"},
        TScriptCase{"RecursiveFunction",
                    "Function Fact(n)\n If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\nEnd "
                    "Function\nr = Fact(10)",
                    "Long:3628800"},
        TScriptCase{"ExitFunctionKeepsTheValue",
                    "Function F()\n F = 1\n Exit Function\n F = 2\nEnd Function\nr = F()",
                    "Integer:1"},
        TScriptCase{"ClassPropertiesAndMethods",
                    "Class C\n Private m\n Public Property Get V: V = m: End Property\n"
                    " Public Property Let V(x): m = x * 2: End Property\n"
                    " Public Function Twice(): Twice = m * 2: End Function\nEnd Class\n"
                    "Set o = New C\no.V = 5\nr = o.V & \" \" & o.Twice()",
                    "String:10 20"},
        TScriptCase{"ClassInitialize",
                    "Class C\n Public N\n Private Sub Class_Initialize: N = 3: End Sub\nEnd Class\n"
                    "Set o = New C\nr = o.N",
                    "Integer:3"},
        TScriptCase{"ObjectsAreShared",
                    "Class P: Public N: End Class\nSet a = New P\nSet b = a\nb.N = 4\nr = a.N",
                    "Integer:4"},
        TScriptCase{
            "With",
            "Class P: Public N: End Class\nSet p = New P\nWith p\n .N = 4\n r = .N * 2\nEnd With",
            "Integer:8"},
        TScriptCase{"IsNothing", "Set o = Nothing\nr = o Is Nothing", "Boolean:True"},
        TScriptCase{"TypeNameOfAnInstance", "Class Shape: End Class\nr = TypeName(New Shape)",
                    "String:Shape"},
        TScriptCase{"Execute", "Execute \"r = 6 * 7\"", "Integer:42"},
        TScriptCase{"CaseIsIgnored", "DIM Abc\nabc = 2\nR = ABC", "Integer:2"},
        TScriptCase{"CurrencySumsStayExact",
                    "For i = 1 To 1000: s = s + CCur(0.01): Next\nr = (s = 10) & \" \" & s",
                    "String:True 10"},
        TScriptCase{"ClassTerminateOnSetNothing",
                    "Dim r\n"
                    "Class C\n Sub Class_Terminate: r = r & \"t\": End Sub\nEnd Class\n"
                    "Set o = New C\nSet p = o\nr = \"a\"\nSet o = Nothing\nr = r & \"b\"\n"
                    "Set p = Nothing\nr = r & \"c\"",
                    "String:abtc"},
        TScriptCase{"ClassTerminateAtTheEndOfTheScope",
                    "Dim r\n"
                    "Class C\n Sub Class_Terminate: r = r & \"t\": End Sub\nEnd Class\n"
                    "Sub F\n Dim o\n Set o = New C\n r = r & \"f\"\nEnd Sub\nF\nr = r & \"x\"",
                    "String:ftx"},
        TScriptCase{"ClassTerminateOfAReplacedObjectAndOfItsFields",
                    "Dim r\n"
                    "Class C\n Public Tag, Other\n Sub Class_Terminate: r = r & Tag: End Sub\n"
                    "End Class\nSet o = New C: o.Tag = \"1\"\nSet o.Other = New C: o.Other.Tag = "
                    "\"2\"\nSet o = New C: o.Tag = \"3\"\nr = r & \"-\"",
                    "String:12-"},
        TScriptCase{"ClassTerminateOfATemporary",
                    "Dim r\n"
                    "Class C\n Sub Class_Terminate: r = r & \"t\": "
                    "End Sub\nEnd Class\nx = TypeName(New C)\nr = r & x",
                    "String:tC"},
        TScriptCase{"AnErrorInClassTerminateIsDropped",
                    "Dim r\n"
                    "Class C\n Sub Class_Terminate: r = r & \"t\": x = 1 / 0: r = \"no\": End Sub\n"
                    "End Class\nSet o = New C\nSet o = Nothing\nr = r & \"b\"",
                    "String:tb"},
        TScriptCase{"RandomizeRepeats",
                    "Randomize 5\na = Rnd\nRandomize 5\nr = (a = Rnd) And a >= 0 And a < 1",
                    "Boolean:True"}));

// Line and Column are counted from zero.
struct TErrorCase {
  const char* Script;
  int Number;
  const char* Message;
  int Line, Column;
};

class Errors : public ::testing::TestWithParam<TErrorCase> {};

// FAIL returns from the test, so a script that runs without error is reported once and never
// reaches the checks below.
TEST_P(Errors, CarryTheLanguagesNumberMessageAndPlace) {
  Interpreter interpreter({});
  try {
    interpreter.Run(GetParam().Script);
    FAIL() << "no error: " << GetParam().Script;
  } catch (const vbs::VbError& e) {
    EXPECT_EQ(GetParam().Number, e.Number) << GetParam().Script;
    EXPECT_EQ(GetParam().Message, std::string(e.what())) << GetParam().Script;
    EXPECT_EQ(GetParam().Line, e.Line) << GetParam().Script;
    EXPECT_EQ(GetParam().Column, e.Column) << GetParam().Script;
  }
}

// An unclosed block is reported at the line after the last newline, column 0. Other syntax errors
// carry the column where the parse stopped: the end of the text for a missing ')', the opening
// quote for an unterminated string, and the stray token otherwise.
INSTANTIATE_TEST_SUITE_P(
    Syntax, Errors,
    ::testing::Values(TErrorCase{"If x Then\n y = 1\n", 1014, "Expected 'End'", 2, 0},
                      TErrorCase{"Sub A\n y = 1\n", 1014, "Expected 'End'", 2, 0},
                      TErrorCase{"For i = 1 To 2\n y = 1\n", 1020, "Expected 'Next'", 2, 0},
                      TErrorCase{"x = (1 + 2", 1006, "Expected ')'", 0, 10},
                      TErrorCase{"x = ", 1023, "Expected expression", 0, 4},
                      TErrorCase{"x = \"abc", 1033, "Unterminated string constant", 0, 4},
                      TErrorCase{"If x y = 1", 1017, "Expected 'Then'", 0, 5},
                      TErrorCase{"x = 1 2", 1025, "Expected end of statement", 0, 6},
                      TErrorCase{"Dim 5", 1010, "Expected identifier", 0, 4},
                      TErrorCase{"x = 1 $ 2", 1032, "Invalid character", 0, 6},
                      TErrorCase{"Select Case 1\nCase 1\nEnd If", 1022, "Expected 'Select'", 2,
                                 4}));

// Runtime errors report the line of the failing statement with column 0. The stack overflow
// instead reports column 1, where F starts after the leading space. In the Null case, Len(Null)
// and Mid(Null, 1) both give Null without an error, so the error falls on the CStr line. An
// unknown function call is a Type mismatch naming it. CreateObject fails with 429 for the class
// name shown.
INSTANTIATE_TEST_SUITE_P(
    Runtime, Errors,
    ::testing::Values(
        TErrorCase{"Dim a(2)\na(3) = 1", 9, "Subscript out of range", 1, 0},
        TErrorCase{"x = 1\nx = \"a\" * 2", 13, "Type mismatch", 1, 0},
        TErrorCase{"x = 1 / 0", 11, "Division by zero", 0, 0},
        TErrorCase{"x = 5 Mod 0", 11, "Division by zero", 0, 0},
        TErrorCase{"Option Explicit\nDim a\ny = 1", 500, "Variable is undefined: 'y'", 2, 0},
        TErrorCase{"x = CInt(40000)", 6, "Overflow", 0, 0},
        TErrorCase{"Set o = Nothing\no.Foo", 424, "Object required: 'o'", 1, 0},
        TErrorCase{"x = Foo(1)", 13, "Type mismatch: 'Foo'", 0, 0},
        TErrorCase{"Dim a(1)\nReDim a(3)", 10, "This array is fixed or temporarily locked", 1, 0},
        TErrorCase{"Sub A(x)\nEnd Sub\nA 1, 2", 450,
                   "Wrong number of arguments or invalid property assignment", 2, 0},
        TErrorCase{"x = Len(Null) + Mid(Null, 1)\ny = CStr(Null)", 94, "Invalid use of Null", 1, 0},
        TErrorCase{"Err.Raise 513, \"me\", \"custom\"", 513, "custom", 0, 0},
        TErrorCase{"Dim a()\nx = a(0)", 9, "Subscript out of range", 1, 0},
        TErrorCase{"x = CreateObject(\"Other.Thing\")", 429,
                   "ActiveX component can't create object: 'Other.Thing'", 0, 0},
        TErrorCase{"Function F(n)\n F = F(n + 1)\nEnd Function\nx = F(1)", 28, "Out of stack space",
                   1, 1},
        TErrorCase{"x = CCur(922337203685477) + 1", 6, "Overflow", 0, 0},
        TErrorCase{"x = CCur(1E+15)", 6, "Overflow", 0, 0},
        TErrorCase{"x = CCur(\"922337203685477.5808\")", 6, "Overflow", 0, 0},
        TErrorCase{"x = CCur(\"99999999999999999999999\")", 6, "Overflow", 0, 0},
        TErrorCase{"x = CCur(\"1.2.3\")", 13, "Type mismatch", 0, 0},
        TErrorCase{"x = CCur(922337203685477) * CCur(2)", 6, "Overflow", 0, 0}));

INSTANTIATE_TEST_SUITE_P(TypeCharacters, Errors,
                         ::testing::Values(TErrorCase{"x = 1\ny = 40000%", 6, "Overflow", 1, 4},
                                           TErrorCase{"x = 2147483648&", 6, "Overflow", 0, 4},
                                           TErrorCase{"x = 1.5&", 1047, "Invalid number", 0, 4},
                                           TErrorCase{"x = &H10000%", 6, "Overflow", 0, 4},
                                           TErrorCase{"x = &HFF@", 1047, "Invalid number", 0, 4},
                                           TErrorCase{"x = 1@a", 1047, "Invalid number", 0, 6},
                                           TErrorCase{"x = 922337203685478@", 6, "Overflow", 0,
                                                      4}));

// Nesting and operator chains beyond what scripts write end in an error, not a crash.
TEST(VBScriptLimits, DeepNestingIsRefused) {
  // Four texts: 5000 nested parentheses, a chain of 50000 additions, 5000 unary minuses, and 1000
  // If blocks that are never closed. The last would otherwise fail with "Expected 'End'", so
  // getting "Out of stack space" shows that the depth limit is reached first.
  const std::string deep = "x = " + std::string(5000, '(') + "1" + std::string(5000, ')');
  std::string chain = "x = 1";
  for (int i = 0; i < 50000; ++i) chain += " + 1";
  std::string blocks;
  for (int i = 0; i < 1000; ++i) blocks += "If 1 Then\n";
  for (const std::string& text : {deep, chain, "x = " + std::string(5000, '-') + "1", blocks}) {
    Interpreter interpreter({});
    try {
      interpreter.Run(text);
      // Only the first 20 characters are printed, to keep a failure message short.
      ADD_FAILURE() << "no error for " << text.substr(0, 20);
    } catch (const vbs::VbError& e) {
      EXPECT_EQ("Out of stack space", std::string(e.what()));
    }
  }
}

// Releasing the head of a long chain of instances frees them all without deep recursion.
TEST(VBScriptLimits, ALongChainOfInstancesIsReleased) {
  // One run has no Class_Terminate and one counts terminations in n. Without a terminate, n stays
  // Empty and reads as 0.
  for (const char* terminate : {"", " Sub Class_Terminate: n = n + 1: End Sub\n"}) {
    Interpreter interpreter({});
    // Each new C holds the previous head in Nxt. After c is set to Nothing, h is the only holder
    // of the chain's head, so setting h to Nothing frees all 200000 instances.
    interpreter.Run(std::string("Dim n\nClass C\n Public Nxt\n") + terminate +
                    "End Class\nSet h = Nothing\nFor i = 1 To 200000\n"
                    " Set c = New C: Set c.Nxt = h: Set h = c\n"
                    "Next\nSet c = Nothing\nSet h = Nothing\nr = n");
    EXPECT_EQ(*terminate ? 200000.0 : 0.0, vbs::ToDouble(interpreter.GetGlobal("r")));
  }
}

TEST(VBScriptLimits, RunawayStringsAndArraysFailCleanly) {
  struct TCase {
    const char* Script;
    const char* Message;
  };
  // The doubling loop has no exit of its own, so only the string limit can end it. The other two
  // cases ask for 100000001 array elements and a two-billion-character string in a single step.
  for (const TCase& c : {TCase{"s = \"ab\"\nDo\n s = s & s\nLoop", "Out of string space"},
                         TCase{"ReDim a(100000000)", "Out of memory"},
                         TCase{"s = Space(2000000000)", "Out of string space"}}) {
    Interpreter interpreter({});
    try {
      interpreter.Run(c.Script);
      ADD_FAILURE() << "no error for " << c.Script;
    } catch (const vbs::VbError& e) {
      EXPECT_EQ(c.Message, std::string(e.what())) << c.Script;
    }
  }
}

}  // namespace
