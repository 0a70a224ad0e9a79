// The bounds of the template engine: expansions that nest without end (a template, macro
// or variable that includes itself, or a nesting merely too deep) and texts that grow
// without end fail with a message instead of exhausting the stack or the memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gen/GenTestSupport.h"
#include "gen/Sablona.h"

namespace {

// Expands the text and returns the message of the ECalcError it throws. If nothing is thrown it
// returns "(no error)", so an expected-message comparison fails with readable text instead of
// passing silently.
std::string ErrorOf(TGenerator& gen, const std::string& text) {
  try {
    gen.Expand(text);
  } catch (const ECalcError& e) {
    return e.Message();
  }
  return "(no error)";
}

// Counts overlapping occurrences, because each search restarts one character past the previous hit
// rather than past its end.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Error messages separate their lines with '\r'. When there is no '\r', find returns npos and
// substr keeps the whole text.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\r'));
}

// Suffix that every self-reference message ends with, built from the same depth bound the engine
// uses.
const std::string kBound =
    " (nested deeper than " + std::to_string(tsablona::kMaxDepth) + " levels)";

// Each case: templates of the model (name, text), string variables, the text expanded, the
// first line of the error and the trace lines that follow it, each once.
struct TSelfCase {
  const char* Label;
  // Each entry is a template level constant paired with the template's name and text.
  std::vector<std::pair<int, std::pair<const char*, const char*>>> Templates;
  // Each entry is stored under its name in the bed's string variables. Lookups by a different
  // letter case still find it, as in the Variable case where QTABLE is read through qTable.
  std::vector<std::pair<const char*, const char*>> Variables;
  const char* Text;
  std::string FirstLine;
  std::vector<std::string> TraceLines;
};

class SelfReferenceTest : public ::testing::TestWithParam<TSelfCase> {};

TEST_P(SelfReferenceTest, FailsWithTheCulpritNamedAndEachTraceLineOnce) {
  const TSelfCase& c = GetParam();
  TGenTestBed bed;
  for (const auto& [level, t] : c.Templates) bed.AddTemplate(level, t.first, t.second);
  for (const auto& [name, value] : c.Variables) bed.Strings[name] = value;
  const std::string message = ErrorOf(bed.Gen, c.Text);
  EXPECT_EQ(c.FirstLine, FirstLine(message));
  // Each trace line must follow a '\r' exactly once, so a frame repeated by the recursion would
  // fail here.
  for (const std::string& line : c.TraceLines)
    EXPECT_EQ(1u, Occurrences(message, "\r" + line)) << line << "\n" << message;
  // The number of '\r' must equal the number of trace lines, so no unexpected frame is listed
  // either. The Variable case expects none, so its message must be a single line.
  EXPECT_EQ(c.TraceLines.size(),
            static_cast<std::size_t>(std::count(message.begin(), message.end(), '\r')))
      << message;
  // The generator is usable again afterwards.
  EXPECT_EQ("ok", bed.Gen.Expand("'ok'"));
}

// In TwoTemplatesInTurn, A reaches itself through B and "a". The expected message names B, and the
// trace lists B before A, innermost first. The last case shows that a template named inside a
// string literal picked by IFF is still expanded, so recursion through it is caught too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SelfReferenceTest,
    ::testing::Values(TSelfCase{"ModelTemplate",
                                {{tlModel, {"createdatabase", "@TEMPLATE(createdatabase)"}}},
                                {},
                                "template(createdatabase)",
                                "Template \"createdatabase\" calls itself" + kBound,
                                {"Template: Model templates.createdatabase"}},
                      TSelfCase{"DefinitionTemplate",
                                {{tlDatabase, {"Columns", "x\n  @TEMPLATE(Columns)"}}},
                                {},
                                "template(Columns)",
                                "Template \"Columns\" calls itself" + kBound,
                                {"Template: Database templates.Columns"}},
                      TSelfCase{
                          "TwoTemplatesInTurn",
                          {{tlModel, {"A", "@TEMPLATE(B)"}}, {tlSystem, {"B", "@TEMPLATE(a)"}}},
                          {},
                          "template(A)",
                          "Template \"B\" calls itself" + kBound,
                          {"Template: System templates.B", "Template: Model templates.A"}},
                      TSelfCase{"Macro",
                                {{tlUserDatabase, {"M", "'x' + MACRO(M)"}}},
                                {},
                                "MACRO(M)",
                                "Macro \"M\" calls itself" + kBound,
                                {"Makro: M"}},
                      TSelfCase{"Variable",
                                {},
                                {{"QTABLE", "q @VARIABLE(qTable)"}},
                                "VARIABLE(qTable)",
                                "Variable \"qTable\" calls itself" + kBound,
                                {}},
                      TSelfCase{"VariableInATemplate",
                                {{tlModel, {"createdatabase", "CREATE TABLE @VARIABLE(qTable) ("}}},
                                {{"QTABLE", "@VARIABLE(qTable)"}},
                                "template(createdatabase)",
                                "Variable \"qTable\" calls itself" + kBound,
                                {"Template: Model templates.createdatabase"}},
                      TSelfCase{"IncludedThroughAStringLiteral",
                                {{tlModel, {"T", "%IFF(TRUE, '@TEMPLATE(T)', '')%"}}},
                                {},
                                "template(T)",
                                "Template \"T\" calls itself" + kBound,
                                {"Template: Model templates.T"}}),
    [](const ::testing::TestParamInfo<TSelfCase>& p) { return std::string(p.param.Label); });

// A nesting without any repetition is bounded too; the message then names no culprit.
TEST(DeepNestingTest, LongChainOfTemplatesFailsAtTheBound) {
  TGenTestBed bed;
  // The chain T0..Tn uses distinct names, so no self-reference can be detected and only the depth
  // bound stops it. Its length is three times that bound.
  const int n = 3 * tsablona::kMaxDepth;
  for (int i = 0; i < n; ++i)
    bed.AddTemplate(tlModel, "T" + std::to_string(i), "@TEMPLATE(T" + std::to_string(i + 1) + ")");
  // The last template ends the chain with plain text, so the chain would finish if depth were not
  // limited.
  bed.AddTemplate(tlModel, "T" + std::to_string(n), "end");
  const std::string message = ErrorOf(bed.Gen, "template(T0)");
  EXPECT_EQ("Templates, macros and variables nested deeper than " +
                std::to_string(tsablona::kMaxDepth) + " levels",
            FirstLine(message));
}

TEST(DeepNestingTest, DeeplyNestedMacroCallsInOneExpression) {
  TGenTestBed bed;
  std::string text = "'x'";
  // Twenty thousand IFF calls nested in one expression: the same bound covers macro nesting inside
  // an expression, not only template includes.
  for (int i = 0; i < 20000; ++i) text = "IFF(TRUE, " + text + ", '')";
  EXPECT_EQ("Templates, macros and variables nested deeper than " +
                std::to_string(tsablona::kMaxDepth) + " levels",
            FirstLine(ErrorOf(bed.Gen, text)));
}

// Nestings within the bound, including a template that includes itself a few times
// before a flag stops it, still work.
TEST(DeepNestingTest, NestingWithinTheBoundExpands) {
  TGenTestBed bed;
  // A chain a third as deep as the bound must expand fully.
  const int n = tsablona::kMaxDepth / 3;
  for (int i = 0; i < n; ++i)
    bed.AddTemplate(tlModel, "T" + std::to_string(i), "@TEMPLATE(T" + std::to_string(i + 1) + ")");
  bed.AddTemplate(tlModel, "T" + std::to_string(n), "end");
  // The output is "end" followed by n + 1 line breaks, one per template T0..Tn. For example, with
  // a bound of 30, n is 10 and 11 '\r' follow "end".
  EXPECT_EQ("end" + std::string(static_cast<std::size_t>(n) + 1, '\r'),
            bed.Gen.Expand("template(T0)"));

  // A template that includes itself once more, then stops on a condition.
  bed.Booleans["STOP"] = false;
  // Once emits its include line only while STOP is false and its "last" line only once STOP is
  // true. The IFF before the include makes a macro call that the hook below counts.
  bed.AddTemplate(tlModel, "Once", "{NOT STOP}\n@IFF(TRUE, '', '')@TEMPLATE(Once)\n{STOP}\nlast");
  int calls = 0;
  // STOP turns true on the second macro call, before the included Once tests its flags. The inner
  // copy then emits only "last", and the outer one also emits "last" afterwards. The inner
  // result's second, empty line is indented by 18 blanks, the width of "@IFF(TRUE, '', '')" in
  // front of the include.
  bed.Gen.OnBeforeMacro = [&] {
    if (++calls == 2) bed.Booleans["STOP"] = true;
  };
  EXPECT_EQ("last\r" + std::string(18, ' ') + "\rlast\r", bed.Gen.Expand("template(Once)"));
}

// --- Text size

TEST(TextSizeTest, BlanksBeyondTheBoundAreRefusedBeforeAnyMemoryIsTaken) {
  TGenTestBed bed;
  EXPECT_EQ(std::string(5, ' '), bed.Gen.Expand("SP(5)"));
  // A blank count far beyond the text limit is rejected with the limit named in the message.
  EXPECT_EQ("Text longer than " + std::to_string(TCalc::kMaxTextLength) +
                " characters: the template produces too much text",
            ErrorOf(bed.Gen, "SP(1000000000000)"));
}

TEST(TextSizeTest, TextModeStopsAtTheBound) {
  tsablona s;
  // A limit of 20 characters keeps each case below small.
  s.MaxTextLength = 20;
  // Every macro, whatever its name, yields three lines joined by '\r'.
  s.OnMacro = [](const std::string&) { return std::string("a\rb\rc"); };
  // Ten characters plus the line break make 11, within the limit.
  EXPECT_EQ("0123456789\r", s.ExpandText({"0123456789"}));
  const struct {
    std::vector<std::string> Lines;
  } cases[] = {
      {{"0123456789", "0123456789"}},             // whole lines
      {{"%'0123456789' + '0123456789' + 'x'%"}},  // an expression's value
      {{"0123456789@TEMPLATE(x)"}},               // a macro result, with its indent
  };
  // Each case exceeds 20 characters. Two lines make 22. The expression's value is 21. The macro
  // result adds "a", then "b" and "c" on lines indented by the 10 characters before the macro.
  for (const auto& c : cases) {
    try {
      s.ExpandText(c.Lines);
      // Reached only if the expansion did not throw.
      ADD_FAILURE() << c.Lines.front();
    } catch (const ECalcError& e) {
      EXPECT_EQ("Text longer than 20 characters: the template produces too much text", e.Message());
    }
  }
}

}  // namespace
