// Text mode, expression mode and macro splitting of the template language.

#include <gtest/gtest.h>

#include "gen/GenTestSupport.h"
#include "gen/MacroCall.h"

namespace {

// --- Macro splitting

struct TSplitCase {
  // Name is the expected macro name. Arguments are the raw argument texts, leading blanks kept,
  // split at top-level commas.
  const char* Call;
  const char* Name;
  std::vector<std::string> Arguments;
};

class MacroSplitTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(MacroSplitTest, SplitsNameAndRawArguments) {
  const TSplitCase& c = GetParam();
  // The apostrophe is the string delimiter, so commas and brackets inside apostrophes do not
  // split. Double quotes are not delimiters: "\"a,b\"" splits into two arguments.
  const TMacroCall call = SplitMacroCall(c.Call, '\'');
  EXPECT_EQ(c.Name, call.Name);
  EXPECT_EQ(c.Arguments, call.Arguments);
}

// "Template()" gives no arguments, while "X( )" gives one blank argument and "X(,)" gives two
// empty ones. A nested call such as MIN(1,2) stays one argument.
INSTANTIATE_TEST_SUITE_P(
    Calls, MacroSplitTest,
    ::testing::Values(TSplitCase{"FORCOL(a, 'b', c)", "FORCOL", {"a", " 'b'", " c"}},
                      TSplitCase{"Template()", "Template", {}}, TSplitCase{"X( )", "X", {" "}},
                      TSplitCase{"X(,)", "X", {"", ""}},
                      TSplitCase{"IFF(A, MIN(1,2), 'x,y')", "IFF", {"A", " MIN(1,2)", " 'x,y'"}},
                      TSplitCase{"IFF(A, '(', '')", "IFF", {"A", " '('", " ''"}},
                      TSplitCase{"M(\"a,b\")", "M", {"\"a", "b\""}}));

// --- Text mode

struct TTextCase {
  const char* Label;
  std::string Template;  // lines separated by \n
  std::string Expected;
};

class TextModeTest : public ::testing::TestWithParam<TTextCase> {};

// Every expanded template line ends with "\r". Condition lines produce no line and switch output
// on or off until the next condition line.
TEST_P(TextModeTest, Expands) {
  TGenTestBed bed;
  bed.Strings = {{"X", "xval"}, {"TABLENAME", "ORDERS"}};
  bed.Booleans = {{"ON", true}, {"OFF", false}};
  bed.AddTemplate(tlModel, "T", GetParam().Template);
  EXPECT_EQ(GetParam().Expected, bed.Gen.ExpandTemplate("T", nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextModeTest,
    ::testing::Values(
        TTextCase{"PlainLinesEndWithCR", "a\nb", "a\rb\r"},
        TTextCase{"EmptyLineGivesEmptyLine", "a\n\nb", "a\r\rb\r"},
        TTextCase{"ConditionLinesLeaveNoLines", "{ON}\nCREATE TABLE T\n{TRUE}\nx",
                  "CREATE TABLE T\rx\r"},
        TTextCase{"ConditionOffSkipsUntilNextCondition", "{OFF}\nCREATE TABLE T\n{TRUE}\nx", "x\r"},
        TTextCase{"SkippedLinesAreNotEvaluated", "{OFF}\n%NOSUCHVARIABLE%\n@NOSUCHMACRO(\n{ON}",
                  ""},
        TTextCase{"ConditionLineIgnoresTextAfterBrace", "{FALSE} anything\na", ""},
        TTextCase{"ConditionFromStringOne", "{'1'}\na", "a\r"},
        TTextCase{"ConditionFromStringMinusOne", "{'-1'}\na", "a\r"},
        TTextCase{"ConditionFromStringTrueAnyCase", "{'tRuE'}\na", "a\r"},
        TTextCase{"ConditionFromOtherStringIsFalse", "{'yes'}\na", ""},
        TTextCase{"ConditionFromRealIsFalse", "{1}\na", ""},
        TTextCase{"PercentExpression", "CREATE TABLE %TABLENAME% (", "CREATE TABLE ORDERS (\r"},
        TTextCase{"PercentExpressionWithLiteral", "a%'<' + X + '>'%b", "a<xval>b\r"},
        TTextCase{"AdjacentExpressions", "a%TABLENAME%%X%b", "aORDERSxvalb\r"},
        TTextCase{"InlineConditionIsDropped", "a{FALSE}b{ON}c", "abc\r"},
        TTextCase{"MacroCall", "x=@IFF(ON, 'yes', 'no');", "x=yes;\r"},
        TTextCase{"MacroCallIndentsContinuationLines", "1234@MACRO2('a' + CR + 'b' + CR + 'c')",
                  "1234a\r    b\r    c\r"},
        TTextCase{"BracketInsideDoubleQuotesIsNotCounted", "@IFF(TRUE, '\"(\"', '')", "\"(\"\r"},
        TTextCase{"LiteralIsExpandedAsOneLine", "@MACRO2('%TABLENAME%_pk')", "ORDERS_pk\r"}),
    [](const auto& p) { return std::string(p.param.Label); });

// The output column is kept in one byte, so 300 columns wrap to 300 - 256 = 44. The continuation
// line is therefore indented by 44 blanks.
TEST(TextModeIndentTest, ColumnCountIsKeptInOneByte) {
  TGenTestBed bed;
  const std::string prefix(300, '-');
  bed.AddTemplate(tlModel, "T", prefix + "@MACRO2('a' + CR + 'b')");
  // 300 wraps to 44.
  EXPECT_EQ(prefix + "a\r" + std::string(44, ' ') + "b\r", bed.Gen.ExpandTemplate("T", nullptr));
}

struct TErrorCase {
  const char* Label;
  std::string Line;
  std::string Message;
};

class TextModeErrorTest : public ::testing::TestWithParam<TErrorCase> {};

// ExpandLine must throw ECalcError with exactly the expected message. Returning normally fails the
// test.
TEST_P(TextModeErrorTest, RaisesCalcError) {
  TGenTestBed bed;
  bed.Strings = {{"X", "xval"}};
  try {
    bed.Gen.ExpandLine(GetParam().Line);
    FAIL() << "no error";
  } catch (const ECalcError& e) {
    EXPECT_EQ(GetParam().Message, e.Message());
  }
}

// A bracket inside apostrophes is still counted when text mode looks for a macro's end, so
// "@IFF(X, '(', '')" never closes. A bracket inside double quotes is not counted, as the text-mode
// case BracketInsideDoubleQuotesIsNotCounted shows.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextModeErrorTest,
    ::testing::Values(
        TErrorCase{"PercentWithoutClose", "ab %X + 1", "Variable \"X + 1\" is missing %"},
        TErrorCase{"BracketInsideApostrophesIsCounted", "@IFF(X, '(', '')", "Uncomplete macro"},
        TErrorCase{"MacroRunsPastEndOfLine", "@IFF(TRUE, 'a', 'b'", "Uncomplete macro"},
        TErrorCase{"InlineConditionWithoutClose", "a{TRUE", "Condition \"TRUE\" is missing }"},
        TErrorCase{"UnknownVariable", "%NOSUCH%", "Variable \"NOSUCH\" not found"}),
    [](const auto& p) { return std::string(p.param.Label); });

// A "{" line without "}", and "@" not followed by a name and "(", end the run silently.
class SilentStopTest : public ::testing::TestWithParam<std::string> {};

// ExpandTemplate throws EGeneratorStop. Run turns the same stop into an empty result, with no
// message.
TEST_P(SilentStopTest, StopsTheRunWithoutMessage) {
  TGenTestBed bed;
  bed.AddTemplate(tlModel, "T", "first\n" + GetParam() + "\nlast");
  EXPECT_THROW(bed.Gen.ExpandTemplate("T", nullptr), EGeneratorStop);
  EXPECT_FALSE(bed.Gen.Run("TEMPLATE(T)").has_value());
}

INSTANTIATE_TEST_SUITE_P(Lines, SilentStopTest,
                         ::testing::Values("{TRUE", "mail me@example.com", "a @ b", "end@",
                                           "@IFF ('a')"));

// --- Expression mode and string literals

TEST(ExpressionModeTest, RealAndBooleanResultsGiveEmptyText) {
  // Real and boolean results give empty text; INTTOSTR turns a number into text.
  TGenTestBed bed;
  EXPECT_EQ("", bed.Gen.Expand("1 + 2"));
  EXPECT_EQ("", bed.Gen.Expand("TRUE"));
  EXPECT_EQ("3", bed.Gen.Expand("INTTOSTR(1 + 2)"));
}

TEST(ExpressionModeTest, LiteralStartingWithBraceIsAConditionLine) {
  TGenTestBed bed;
  // A literal beginning with "{" is read as a condition line, and the result is a single NUL
  // character instead of the text.
  EXPECT_EQ(std::string(1, '\0'), bed.Gen.Expand("'{TRUE}rest'"));
  // The condition is evaluated: its side effects happen.
  EXPECT_FALSE(bed.Gen.Flag(4));
  EXPECT_EQ(std::string(1, '\0'), bed.Gen.Expand("'{SETFLAG(4, TRUE)}'"));
  EXPECT_TRUE(bed.Gen.Flag(4));
  // Without its brace the whole run stops.
  EXPECT_THROW(bed.Gen.Expand("'{TRUE'"), EGeneratorStop);
}

TEST(ExpressionModeTest, LiteralsInsideConditionsAreExpandedToo) {
  TGenTestBed bed;
  bed.Strings = {{"TABLENAME", "ORDERS"}};
  EXPECT_EQ("x\r", [&] {
    // The %...% inside the condition literals is expanded before comparing. The first condition
    // holds, so x is written; the second fails, so y is skipped.
    bed.AddTemplate(tlModel, "T", "{'%TABLENAME%' = 'ORDERS'}\nx\n{'%TABLENAME%' = 'X'}\ny");
    return bed.Gen.ExpandTemplate("T", nullptr);
  }());
}

// --- Texts read once

// Lines and expressions are read once and kept; every expansion still reads the current
// values, runs the side effects again and meets the faults again.
TEST(TextsReadOnceTest, KeptLinesGiveTheCurrentValuesAndFaults) {
  TGenTestBed bed;
  const std::string line = "%TABLENAME%: @IFF(LON, '%TABLENAME%', 'off'){SETFLAG(2, LON)}";
  // The same line is expanded in three rounds with changed variables. The output and flag 2 must
  // follow the current values each time.
  for (const bool on : {true, false, true}) {
    bed.Strings = {{"TABLENAME", on ? "ORDERS" : "ITEMS"}};
    bed.Booleans = {{"LON", on}};
    const std::string name = on ? "ORDERS" : "ITEMS";
    EXPECT_EQ(name + ": " + (on ? name : "off"), bed.Gen.ExpandLine(line));
    EXPECT_EQ(on, bed.Gen.Flag(2));
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(bed.Gen.ExpandLine("ok %TABLENAME"), ECalcError);
    // SETFLAG in the inline condition runs before the bare "@" stops the run, so flag 3 is set
    // although the line throws.
    EXPECT_THROW(bed.Gen.ExpandLine("x{SETFLAG(3, TRUE)} @ nothing"), EGeneratorStop);
    EXPECT_TRUE(bed.Gen.Flag(3));
  }
}

TEST(TextsReadOnceTest, AnotherDelimiterReadsTheExpressionsAnew) {
  TGenTestBed bed;
  EXPECT_EQ("a", bed.Gen.Expand("'a'"));
  EXPECT_THROW(bed.Gen.Expand("\"a\""), ECalcError);
  // Changing the delimiter makes the other quote character fail. Switching back to the apostrophe
  // restores the first reading.
  bed.Gen.SetDelimiter('"');
  EXPECT_EQ("a", bed.Gen.Expand("\"a\""));
  EXPECT_THROW(bed.Gen.Expand("'a'"), ECalcError);
  bed.Gen.SetDelimiter('\'');
  EXPECT_EQ("a", bed.Gen.Expand("'a'"));
}

}  // namespace
