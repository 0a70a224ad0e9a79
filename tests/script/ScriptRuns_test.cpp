// Runs of scripts outside the template engine: the run-script window's text runs, the
// template procedure run of menu commands and the start-up event scripts.
#include "script/ScriptRuns.h"

#include <gtest/gtest.h>

#include "core/Template.h"
#include "core/model.h"
#include "script/Console.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Each test gets a fresh scripted user interaction, an empty model, two empty template lists and a
// console, so templates added in one test never reach another.
class ScriptRunsTest : public ::testing::Test {
 protected:
  ScriptRunsTest() {
    // Every line the console writes is appended to Lines, so a test can compare the whole output
    // of a run, in order, with one vector.
    Log.OnWriteLine = [this](const std::string& t) { Lines.push_back(t); };
  }

  // Add appends a new template to the given list and returns it, so callers can change further
  // fields on the result. The text is split into lines before it is stored in Value. Language
  // defaults to 1. The start-up test pairs 1 with function-style text and 2 with Sub/End Sub text,
  // and a template with 0 is not found at all.
  TTemplate* Add(TTemplateList& list, const std::string& name, const std::string& languageWin,
                 const std::string& text, int language = 1) {
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->LanguageWin = languageWin;
    t->Language = language;
    t->Value = SplitLines(text);
    return t;
  }

  TScriptedUserInteraction Ui;
  TModel Model;
  TTemplateList UserSystem{nullptr};
  TTemplateList System{nullptr};
  TConsole Log;
  std::vector<std::string> Lines;
};

// One lookup case: the language asked for and the LanguageWin of the template that must come back.
struct TLanguageCase {
  const char* Wanted;
  const char* Found;  // the language version of the template found, or "" for none
};

class RunTemplateLanguages : public ScriptRunsTest,
                             public ::testing::WithParamInterface<TLanguageCase> {};

// Three templates named Report, with different letter case, sit in three different lists. The
// lookup name " REPORT " has spaces and capitals, so a match requires trimming and a
// case-insensitive compare of names. Language versions are also compared without case: "enu" finds
// "ENU".
TEST_P(RunTemplateLanguages, TheCurrentLanguageThenEnuThenAny) {
  Add(System, "Report", "---", "");
  Add(Model.Templates, "Report", "ENU", "");
  Add(UserSystem, "report", "deu", "");
  // The sources are built from the model, the user list and the system list. Either list argument
  // may be passed as nullptr, as the start-up test does for the model.
  const auto sources = ScriptTemplateSources(&Model, &UserSystem, &System);
  TTemplate* found = FindRunTemplate(sources, " REPORT ", GetParam().Wanted);
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(GetParam().Found, found->LanguageWin);
}

// Traced: "DEU" finds the "deu" template in UserSystem. "FRA" has no version, so it falls back to
// "ENU". An empty wanted language also yields "ENU". "enu" matches "ENU" regardless of case.
INSTANTIATE_TEST_SUITE_P(Runs, RunTemplateLanguages,
                         ::testing::Values(TLanguageCase{"DEU", "deu"}, TLanguageCase{"FRA", "ENU"},
                                           TLanguageCase{"", "ENU"}, TLanguageCase{"enu", "ENU"}));

TEST_F(ScriptRunsTest, OnlyEnabledScriptTemplatesAreFound) {
  // Language 0 makes the template invisible to FindRunTemplate even though the name matches.
  Add(Model.Templates, "Gen", "---", "", 0);
  Add(Model.Templates, "Off", "---", "")->Enabled = false;
  const auto sources = ScriptTemplateSources(&Model, &UserSystem, &System);
  EXPECT_EQ(nullptr, FindRunTemplate(sources, "Gen", "ENU"));
  EXPECT_EQ(nullptr, FindRunTemplate(sources, "Off", "ENU"));
  // An unknown name yields nullptr rather than an error.
  EXPECT_EQ(nullptr, FindRunTemplate(sources, "Nothing", "ENU"));
}

TEST_F(ScriptRunsTest, ATemplateProcedureRunSeesItsTemplateAndTheModel) {
  Model.Stamp.ModelName = "Shop";
  // The top-level statement runs before Act is called, which is why "top" comes first. Template is
  // the template being run, and Model.ModelName reads Stamp.ModelName ("Shop").
  TTemplate* t = Add(Model.Templates, "Menu", "---",
                     "Log.Writeln('top');\n"
                     "function Act() { Log.Writeln(Template.Name + ' on ' + Model.ModelName); }");
  const TScriptRunResult run = RunTemplateProcedure(*t, "Act", &Model, Log);
  EXPECT_TRUE(run.Started);
  EXPECT_FALSE(run.Failed);
  EXPECT_EQ((std::vector<std::string>{"top", "Menu on Shop"}), Lines);
}

TEST_F(ScriptRunsTest, StartUpEventsRunEachNameOnceWithoutAModel) {
  auto event = [this](TTemplateList& list, const std::string& name, const std::string& text,
                      int language = 1) {
    // Every event template gets EventScriptType 1 and MainScript true. Single cases then override
    // one of these to show which templates are skipped.
    TTemplate* t = Add(list, name, "---", text, language);
    t->EventScriptType = 1;
    t->MainScript = true;
    return t;
  };
  // "OnAppStart" in UserSystem and "ONAPPSTART" in System count as one name, and only the user
  // version runs. Because no model is passed, typeof Model is "undefined".
  event(UserSystem, "OnAppStart", "function Main() { Log.Writeln('user ' + typeof Model); }");
  event(System, "ONAPPSTART", "function Main() { Log.Writeln('system'); }");
  event(System, "Greeting", "function Main() { Log.Writeln('hello'); }");
  event(System, "NoMain", "var x = 1;");
  event(System, "Old", "Sub Main\n Log.Writeln \"old\"\nEnd Sub", 2);
  event(System, "NotMain", "function Main() { Log.Writeln('not main'); }")->MainScript = false;
  event(System, "Other", "function Main() { Log.Writeln('other kind'); }")->EventScriptType = 2;

  // Four runs come back: OnAppStart, Greeting, NoMain and Old. NotMain (MainScript false), Other
  // (EventScriptType 2) and the second ONAPPSTART produce no entry.
  const auto runs =
      RunStartupEvents(ScriptTemplateSources(nullptr, &UserSystem, &System), "ENU", Log);
  EXPECT_EQ((std::vector<std::string>{"user undefined", "hello", "old"}), Lines);
  ASSERT_EQ(4u, runs.size());
  EXPECT_EQ("OnAppStart", runs[0].first);
  EXPECT_EQ("NoMain", runs[2].first);
  // A script without Main still counts as a run. It is marked failed with a description and shows
  // no text to the user.
  EXPECT_TRUE(runs[2].second.Failed);
  EXPECT_EQ("The method \"Main\" was not found in the script...", runs[2].second.Error.Description);
  EXPECT_EQ("Old", runs[3].first);
  EXPECT_TRUE(runs[3].second.Started);
  EXPECT_FALSE(runs[3].second.Failed);
  EXPECT_TRUE(Ui.Texts().empty());
}

// The text has a top-level statement and a Main whose body reads an undefined x.
TEST_F(ScriptRunsTest, AScriptErrorIsCapturedNotShown) {
  const TScriptRunResult run = RunScriptText(
      &Model, "JScript", "Log.Writeln('a');\nfunction Main() {\n  x.y = 1;\n}", "Main", Log);
  EXPECT_TRUE(run.Failed);
  // The statement that fails is on the third text line, yet Line is expected to be 2.
  EXPECT_EQ(2, run.Error.Line);
  EXPECT_EQ("ReferenceError: identifier 'x' undefined", run.Error.Description);
  // "a" shows that the top level ran before Main failed. The empty Messages show the error is only
  // returned in the result.
  EXPECT_EQ((std::vector<std::string>{"a"}), Lines);
  EXPECT_TRUE(Ui.Messages.empty());
}

// Only the extension counts, compared without case. A bare "js" with no dot is not an extension
// and gives "".
TEST(ScriptRunFiles, TheLanguageFollowsTheExtension) {
  EXPECT_EQ("JScript", ScriptLanguageOfFile("a/b.js"));
  EXPECT_EQ("JScript", ScriptLanguageOfFile("B.JS"));
  EXPECT_EQ("VBScript", ScriptLanguageOfFile("x.vbs"));
  EXPECT_EQ("", ScriptLanguageOfFile("x.txt"));
  EXPECT_EQ("", ScriptLanguageOfFile("js"));
}

}  // namespace

namespace {

// The check before generating: "DefineVariables" then "Main" with the collector as
// "Verify"; a script error is swallowed and what was counted decides.
TEST_F(ScriptRunsTest, PreGenerationCheckRunsTheVerificationTemplate) {
  // The check appends its lines to this vector.
  std::vector<std::string> messages;
  const auto sources = ScriptTemplateSources(&Model, &UserSystem, &System);
  // Without a Verification template the check passes and adds nothing.
  EXPECT_TRUE(PreGenerationCheck(Model, messages, sources, "enu", nullptr, false));
  EXPECT_TRUE(messages.empty());

  // The template is added after the sources were built and is still found at the next call, so the
  // sources refer to the lists themselves, not to a copy.
  Add(System, "Verification", "---",
      "var Prefix = 'none';\n"
      "function DefineVariables() { Prefix = 'defined'; }\n"
      "function Main() {\n"
      "  Translator.Add('k', 'translated');\n"
      "  Verify.Writeln(Prefix + ' ' + Translator.Translate('K', 0));\n"
      "  Log.Writeln('from the log');\n"
      "  Verify.AddWarning('odd');\n"
      "  if (Verify.CountWarnings == 1) Verify.AddError('bad');\n"
      "  Model.NoSuchMember();\n"
      "  Verify.AddError('never');\n"
      "}\n");
  // Existing entries stay in place; the check appends after "before".
  messages = {"before"};
  // Traced: DefineVariables sets Prefix before Main runs, and the translator finds key 'k' when
  // asked for 'K'. Writeln on Verify or on Log both land in messages. The warning gets the
  // "Warnings - " prefix and the error the "Errors - " prefix. Model.NoSuchMember throws, the
  // throw is swallowed, and "never" is not added. The result is false because one error was
  // counted.
  EXPECT_FALSE(PreGenerationCheck(Model, messages, sources, "enu", nullptr, false));
  EXPECT_EQ(messages, (std::vector<std::string>{"before", "defined translated", "from the log",
                                                "Warnings - odd", "Errors - bad"}));
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(ScriptRunsTest, PreGenerationCheckWithoutDefineVariablesAndClean) {
  // Here the template lives in the model's own list, not in a system list.
  Add(Model.Templates, "Verification", "---",
      "function Main() { if (!Verify.VerifyBasic()) Verify.AddError('basic'); }\n");
  std::vector<std::string> messages;
  const auto sources = ScriptTemplateSources(&Model, &UserSystem, &System);
  // VerifyBasic passes on the empty model, so no error is added and the check returns true with no
  // lines.
  EXPECT_TRUE(PreGenerationCheck(Model, messages, sources, "enu", nullptr, false));
  EXPECT_TRUE(messages.empty());
}

}  // namespace
