// The template engine's script macros run through the scripting host: JSCRIPT, SCRIPT,
// SCRIPTLANG and SCRIPTPROC with their argument conversions, templates that call other
// templates and their ancestors, and script errors that end the generation.
#include "script/TemplateScriptRunner.h"

#include <gtest/gtest.h>

#include "gen/CalcError.h"
#include "gen/GenTestSupport.h"
#include "gen/Sablona.h"
#include "support/ScriptedUserInteraction.h"

namespace {

class TemplateScriptRunnerTest : public ::testing::Test {
 protected:
  TemplateScriptRunnerTest() {
    // Routes the generator's script macros to this fixture's Runner, so every Expand below runs
    // its scripts through it.
    Bed.Gen.SetScriptRunner(&Runner);
    // Scripts read this as Model.ProjectName, which is where "Shop" in the expected texts comes
    // from, e.g. "-- Shop by Banner".
    Bed.Model.Stamp.ProjectName = "Shop";
    // Each Log.Writeln a script makes lands in Logged in call order; the stop test replaces this
    // hook with one that also requests the abort.
    Runner.Log.OnWriteLine = [this](const std::string& t) { Logged.push_back(t); };
  }

  // Adds a template at the given level and sets its Language; these tests pass 1 for JScript text
  // and 2 for VBScript text.
  TTemplate* AddScript(int level, const std::string& name, const std::string& text,
                       int language = 1) {
    TTemplate* t = Bed.AddTemplate(level, name, text);
    t->Language = language;
    return t;
  }

  std::string Expand(const std::string& text) { return Bed.Gen.Expand(text); }

  // Returns the message of the ECalcError the expansion throws, or "(no error)" when it succeeds;
  // any other exception type, such as EGeneratorStop, is not caught here.
  std::string ErrorOf(const std::string& text) {
    try {
      Bed.Gen.Expand(text);
    } catch (const ECalcError& e) {
      return e.Message();
    }
    return "(no error)";
  }

  // Members are built in declaration order, so Ui exists before Bed and Runner and is destroyed
  // after them.
  TScriptedUserInteraction Ui;
  TGenTestBed Bed;
  TTemplateScriptRunner Runner;
  std::vector<std::string> Logged;
};

// The template engine evaluates the SCRIPTPROC arguments before the call: 'orders' arrives as a
// string, 2 + 1 as the number 3, 1 = 1 as a boolean true and 7 / 2 as 3. Because upper is true the
// joined "orders:3:true:3" comes back upper-cased. Nothing returns nothing, which inserts an empty
// text between the brackets.
TEST_F(TemplateScriptRunnerTest, AGenerationTemplateInsertsWhatTheScriptAnswers) {
  AddScript(tlModel, "Banner",
            "function Main() { return '-- ' + Model.ProjectName + ' by ' + Template.Name; }\n"
            "function Columns(table, count, upper, ratio) {\n"
            "  Log.Writeln(typeof count + ' ' + typeof upper);\n"
            "  var s = table + ':' + count + ':' + upper + ':' + ratio;\n"
            "  return upper ? s.toUpperCase() : s;\n"
            "}\n"
            "function Nothing() {}\n");
  Bed.AddTemplate(tlModel, "createdatabase",
                  "@JSCRIPT(Banner)\n"
                  "@SCRIPTPROC(Banner, Columns, 'orders', 2 + 1, 1 = 1, 7 / 2)\n"
                  "[@SCRIPTPROC(Banner, Nothing)]");
  // Each template line, macros included, ends with "\r" in the output.
  EXPECT_EQ("-- Shop by Banner\rORDERS:3:TRUE:3\r[]\r", Expand("template(createdatabase)"));
  EXPECT_EQ((std::vector<std::string>{"number boolean"}), Logged);
  EXPECT_TRUE(Ui.Messages.empty());
}

// SCRIPT and VBSCRIPT take the language from the template's Language field, while SCRIPTLANG names
// it in any letter case; a name the runner does not support raises an ECalcError with that exact
// text.
TEST_F(TemplateScriptRunnerTest, SCRIPTUsesTheTemplatesLanguageAndSCRIPTLANGNamesOne) {
  AddScript(tlModel, "Hello", "function Main() { return 'hello'; }");
  EXPECT_EQ("hello", Expand("SCRIPT(Hello)"));
  EXPECT_EQ("hello", Expand("SCRIPTLANG(Hello, jscript)"));
  EXPECT_EQ("Scriping language Lua is not supported.", ErrorOf("SCRIPTLANG(Hello, Lua)"));
  AddScript(tlModel, "Old", "Function Main\n Main = \"old \" & Model.ProjectName\nEnd Function", 2);
  EXPECT_EQ("old Shop", Expand("SCRIPT(Old)"));
  EXPECT_EQ("old Shop", Expand("VBSCRIPT(Old)"));
  EXPECT_EQ("old Shop", Expand("SCRIPTLANG(Old, VBScript)"));
  EXPECT_TRUE(Ui.Messages.empty());
}

// Both templates are named Quote, one at the user database level and one at the model level.
// Scripting.Quote from Names reaches the model-level one, whose Scripting.inherited.Q reaches the
// user-database one. Q('Shop') therefore gives "\"Shop\"" wrapped in brackets, and Main adds the
// same for 'x'.
TEST_F(TemplateScriptRunnerTest, TemplatesCallOtherTemplatesAndTheirAncestors) {
  AddScript(tlUserDatabase, "Quote", "function Q(s) { return '\"' + s + '\"'; }");
  AddScript(tlModel, "Quote",
            "function Q(s) { return '[' + Scripting.inherited.Q(s) + ']'; }\n"
            "function Main() { return Q('x'); }");
  AddScript(
      tlModel, "Names",
      "function Main() { return Scripting.Quote.Q(Model.ProjectName) + Scripting.Quote.Main(); }");
  EXPECT_EQ("[\"Shop\"][\"x\"]", Expand("JSCRIPT(Names)"));
}

// The message lists source, template, description, line and column joined by CRLF, then a "\r" and
// the calling template with its level group.
TEST_F(TemplateScriptRunnerTest, AScriptErrorEndsTheGenerationWithItsText) {
  AddScript(tlModel, "Broken", "function Main() {\n  return Model.NoSuchMember;\n}");
  Bed.AddTemplate(tlModel, "createdatabase", "@JSCRIPT(Broken)");
  EXPECT_EQ(
      "Source: JScript runtime error\r\nTemplate Broken\r\n"
      "Description: Object doesn't support this property or method\r\nLine 2\r\nColumn 1\r"
      "Template: Model templates.createdatabase",
      ErrorOf("template(createdatabase)"));
  EXPECT_TRUE(Ui.Messages.empty());
}

// JSCRIPT looks for Main and quotes that name in its message; SCRIPTPROC reports the procedure it
// was given without quotes.
TEST_F(TemplateScriptRunnerTest, AMissingProcedureEndsTheGeneration) {
  AddScript(tlModel, "NoMain", "var x = 1;");
  EXPECT_EQ("The method \"Main\" was not found in the script...", ErrorOf("JSCRIPT(NoMain)"));
  EXPECT_EQ("The method Other was not found in the script...",
            ErrorOf("SCRIPTPROC(NoMain, Other, 1)"));
}

// The stop surfaces as EGeneratorStop rather than ECalcError. No line after "2" is logged, so the
// loop ends right after the Writeln that set the abort, and no message reaches the user.
TEST_F(TemplateScriptRunnerTest, TheUsersStopEndsTheGenerationSilently) {
  AddScript(tlModel, "Long",
            "function Main() {\n"
            "  for (var i = 0; i < 1000000; i++) Log.Writeln(i);\n"
            "  return 'done';\n"
            "}");
  // The user presses Stop while the third line is written.
  Runner.Log.OnWriteLine = [this](const std::string& t) {
    Logged.push_back(t);
    if (t == "2") Ui.SetAbortRequested(true);
  };
  EXPECT_THROW(Expand("JSCRIPT(Long)"), EGeneratorStop);
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2"}), Logged);
  EXPECT_TRUE(Ui.Messages.empty());
}

}  // namespace

namespace {

// Template-engine calls register the utility objects of their column; "ExportImage" only
// when the program can draw diagrams for scripts.
TEST_F(TemplateScriptRunnerTest, ScriptMacrosSeeTheUtilityObjectsOfTemplateRuns) {
  AddScript(
      tlModel, "Names",
      "function Main() {\n"
      "  var names = ['TextStream', 'Variables', 'Translator', 'SysUtils', 'System',\n"
      "               'InterfaceList', 'Storage', 'MenuManager', 'ObjectLists', 'ExportImage'];\n"
      "  var s = '';\n"
      "  for (var i = 0; i < names.length; i++)\n"
      "    s += eval('typeof ' + names[i]) == 'undefined' ? '0' : '1';\n"
      "  return s + ' ' + TxtToHtml('<');\n"
      "}\n");
  // The template-engine run has the first six names and MenuManager but not Storage, ObjectLists
  // or ExportImage; TxtToHtml needs no prefix and turns '<' into "&lt;".
  EXPECT_EQ("1111110100 &lt;", Expand("JSCRIPT(Names)"));
  EXPECT_TRUE(Ui.Messages.empty());
}

}  // namespace
