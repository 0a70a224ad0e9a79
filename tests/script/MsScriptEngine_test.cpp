// The scripting host: languages, named items, procedure calls by name and their
// messages, error capture and the nested members of template scripts.
#include "script/MsScriptEngine.h"

#include <gtest/gtest.h>

#include "core/Template.h"
#include "core/model.h"
#include "script/ScriptProbe.h"
#include "script/ScriptingError.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// ---- languages ------------------------------------------------------------------------

struct TLanguageCase {
  const char* Language;
  bool Served;
};

class EngineLanguages : public ::testing::TestWithParam<TLanguageCase> {};

// An unserved language leaves the engine uninitialized and shows one error box with a cancel
// button. Later loads and procedure calls then run nothing and show nothing more.
TEST_P(EngineLanguages, AnUnservedLanguageSaysSoOnceAndRunsNothing) {
  TScriptedUserInteraction ui;
  TScriptProbe probe;
  TScriptEngine engine(GetParam().Language);
  EXPECT_EQ(GetParam().Served, engine.Initialized());
  engine.AddNamedItem("Probe", &probe, false);
  const bool loaded = engine.LoadScript("Probe.Count();");
  Variant result;
  if (!GetParam().Served) {
    EXPECT_EQ((std::vector<std::string>{std::string("Scriping language ") + GetParam().Language +
                                        " is not supported."}),
              ui.Texts());
    EXPECT_EQ(mbCancel, ui.Messages[0].Buttons);
    EXPECT_EQ(TMessageKind::Error, ui.Messages[0].Kind);
    EXPECT_FALSE(loaded);
    // On an uninitialized engine, calling a procedure returns S_OK without running anything.
    EXPECT_EQ(S_OK, engine.CallProcedure("Main", result));
    // -1 is the id answered for a name the engine cannot find.
    EXPECT_EQ(-1, engine.GetDispID("Main"));
    EXPECT_EQ(0, probe.Calls);
    EXPECT_EQ(1u, ui.Messages.size());
  } else {
    EXPECT_TRUE(loaded);
    EXPECT_EQ(1, probe.Calls);
    EXPECT_TRUE(ui.Messages.empty());
  }
}

// Languages are matched in any letter case, so "jscript" is served, and an empty name is not.
INSTANTIATE_TEST_SUITE_P(Host, EngineLanguages,
                         ::testing::Values(TLanguageCase{"JScript", true},
                                           TLanguageCase{"jscript", true},
                                           TLanguageCase{"Lua", false},
                                           TLanguageCase{"PerlScript", false},
                                           TLanguageCase{"", false}));

// Registration is global and matched in any case. The factory runs when an engine of that name is
// built, and registering nullptr withdraws the language, so later tests do not see it.
TEST(ScriptLanguages, ALanguageCanBeServedAndWithdrawn) {
  EXPECT_FALSE(IsScriptLanguageServed("TestScript"));
  RegisterScriptLanguage("TestScript", [] { return CreateScriptLanguageEngine("JScript"); });
  EXPECT_TRUE(IsScriptLanguageServed("testscript"));
  {
    TScriptEngine engine("TESTSCRIPT");
    EXPECT_TRUE(engine.Initialized());
  }
  RegisterScriptLanguage("TestScript", nullptr);
  EXPECT_FALSE(IsScriptLanguageServed("TestScript"));
}

// ---- running and calling ---------------------------------------------------------------

class HostTest : public ::testing::Test {
 protected:
  HostTest() { engine.AddNamedItem("Probe", &probe, false); }
  TScriptedUserInteraction ui;
  TScriptProbe probe;
  TScriptEngine engine{"JScript"};
};

TEST_F(HostTest, ExecuteTextRunsTopLevelCodeThenMain) {
  // The top-level code counts once, then Main counts twice, giving 3 calls.
  engine.ExecuteText("Probe.Count();\nfunction Main() { Probe.Count(); Probe.Count(); }");
  EXPECT_EQ(3, probe.Calls);
  EXPECT_TRUE(engine.Loaded());
}

TEST_F(HostTest, ExecuteTextWithoutMainRaisesAfterTheTopLevelCode) {
  try {
    // The top-level code still runs before the missing Main is reported by an exception.
    engine.ExecuteText("Probe.Count();");
    FAIL() << "no error";
  } catch (const EScriptingError& e) {
    EXPECT_STREQ("The method \"Main\" was not found in the script...", e.what());
  }
  EXPECT_EQ(1, probe.Calls);
}

TEST_F(HostTest, TheProcedureNamesItsMissingMethodWithoutQuotes) {
  ASSERT_TRUE(engine.LoadScript("function Main() {}"));
  Variant result = Variant::Int(5);
  DispParams none;
  try {
    // Unlike ExecuteText, CallProcedureWithArgs names the missing method without quotes.
    engine.CallProcedureWithArgs("Report", DISPATCH_METHOD, result, none);
    FAIL() << "no error";
  } catch (const EScriptingError& e) {
    EXPECT_STREQ("The method Report was not found in the script...", e.what());
  }
}

TEST_F(HostTest, ProcedureNamesKeepTheirLetterCase) {
  ASSERT_TRUE(engine.LoadScript("function Main() { return 1; }"));
  // Procedure names are looked up case-sensitively, unlike named items and host members.
  EXPECT_NE(-1, engine.GetDispID("Main"));
  EXPECT_EQ(-1, engine.GetDispID("main"));
}

TEST_F(HostTest, AnEmptyTextParsesAndRunsNothing) {
  // An empty script parses successfully and shows no message.
  EXPECT_TRUE(engine.LoadScript(""));
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(HostTest, ExecuteTextWithAProcedureGivesItsValue) {
  Variant result;
  engine.ExecuteText("function Sum() { return 2 + 3; }", "Sum", result);
  EXPECT_EQ(5, result.AsInt());
  // The procedure's id can be invoked directly later and gives the same result.
  const DISPID id = engine.GetDispID("Sum");
  DispParams none;
  Variant again;
  EXPECT_EQ(S_OK, engine.InvokeDispID(id, DISPATCH_METHOD, none, &again));
  EXPECT_EQ(5, again.AsInt());
}

TEST_F(HostTest, OfTwoItemsOfOneNameTheScriptSeesTheFirst) {
  TScriptProbe second;
  second.InterfaceName = "ISecond";
  engine.AddNamedItem("Probe", &second, false);
  Variant result;
  engine.ExecuteText("function Main() { return Probe.InterfaceName; }", "Main", result);
  EXPECT_EQ("IProbe", result.AsString());
  // The second item is kept, but lookup finds the first. Find also trims the name and ignores
  // case, as " probe " shows.
  EXPECT_EQ(&probe, engine.Site().NamedItems().Find(" probe ")->Item);
}

// ---- error capture -----------------------------------------------------------------------

struct TErrorCase {
  const char* Text;
  const char* Source;
  const char* Description;
  int Line;  // zero-based, as the engine reports it
};

class ScriptErrors : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(ScriptErrors, AreStoredAndShownWithLinesCountedFromOne) {
  TScriptedUserInteraction ui;
  TScriptEngine engine("JScript");
  engine.ExecuteText(GetParam().Text);
  EXPECT_EQ(GetParam().Source, engine.ErrorSource());
  EXPECT_EQ(GetParam().Description, engine.ErrorDescription());
  EXPECT_EQ(GetParam().Line, engine.ErrorLine());
  EXPECT_EQ(0, engine.ErrorColumn());
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ(std::string("Source: ") + GetParam().Source +
                "\r\nDescription: " + GetParam().Description + "\r\nLine " +
                std::to_string(GetParam().Line + 1) + "\r\nColumn 1",
            ui.Messages[0].Text);
  EXPECT_EQ(mbYes, ui.Messages[0].Buttons);
}

// Each case puts its failure on a known line index: a top-level call on index 2 with CRLF line
// ends, a syntax error on index 2, a throw on index 1, and a one-line script on 0.
INSTANTIATE_TEST_SUITE_P(
    Host, ScriptErrors,
    ::testing::Values(
        // A run-time error on the third line, first column: Line 3, Column 1.
        TErrorCase{"var a = 1;\r\nvar b = 2;\r\nundefinedThing();\r\nfunction Main() {}",
                   "JScript runtime error", "ReferenceError: identifier 'undefinedThing' undefined",
                   2},
        TErrorCase{"function Main() {\n  var x = 1;\n  var = 2;\n}", "JScript compilation error",
                   "SyntaxError: invalid variable declaration", 2},
        TErrorCase{"function Main() {\n  throw new Error('stop here');\n}", "JScript runtime error",
                   "stop here", 1},
        TErrorCase{"function Main() { null.x = 1; }", "JScript runtime error",
                   "TypeError: cannot write property 'x' of null", 0}));

TEST(ScriptErrorEvent, OnErrorReplacesTheBox) {
  TScriptedUserInteraction ui;
  TScriptEngine engine("JScript");
  std::vector<std::string> seen;
  engine.OnError = [&](TScriptEngine& sender, const std::string& source, int column, int line,
                       const std::string& description) {
    EXPECT_EQ(&engine, &sender);
    seen.push_back(source + "|" + std::to_string(column) + "|" + std::to_string(line) + "|" +
                   description);
  };
  engine.ExecuteText("\n\nfunction Main() { throw new Error('late'); }");
  EXPECT_EQ((std::vector<std::string>{"JScript runtime error|0|2|late"}), seen);
  EXPECT_TRUE(ui.Messages.empty());
}

TEST(ScriptSite, WithoutACallbackTheSiteShowsAPlainMessage) {
  TScriptedUserInteraction ui;
  TActiveScriptSite site;
  site.OnScriptError({"Src", "Went wrong", 2, 4});
  // A bare site with no callback writes source, description, line and column in one text, with the
  // numbers exactly as given, not shifted by one.
  EXPECT_EQ((std::vector<std::string>{"Src Went wrong Line 2. Column 4"}), ui.Texts());
  // The out pointer starts non-null, so the test can see GetItemInfo clear it for an unknown name.
  IDispatch* item = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(TYPE_E_ELEMENTNOTFOUND, site.GetItemInfo("Nothing", &item));
  EXPECT_EQ(nullptr, item);
}

// ---- template scripts: nested members ---------------------------------------------------

class TemplateScripts : public ::testing::Test {
 protected:
  // Templates below model level are kept in the fake definition, which the model must point to.
  TemplateScripts() { model.Definition = &definition; }

  TTemplate* AddTemplate(int level, const std::string& name, const std::string& text) {
    // Levels from tlModel up go to the model's own templates, and lower levels go to the
    // definition's list for that level.
    TTemplateList& list = level >= tlModel ? model.Templates : definition.LevelTemplates[level];
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Level = static_cast<std::uint8_t>(level);
    t->Language = 1;
    t->Value = SplitLines(text);
    return t;
  }

  // An engine for a template with the items a template engine call registers.
  std::unique_ptr<TScriptEngine2> EngineFor(TTemplate* t) {
    auto engine = std::make_unique<TScriptEngine2>("JScript", t, &model);
    engine->AddNamedItem("Model", &model, false);
    engine->AddNamedItem("Template", t, false);
    engine->AddNamedItem("Probe", &probe, false);
    // The engine is registered as Scripting, which is how scripts reach Inherited, their own
    // procedures and other templates.
    engine->AddNamedItem("Scripting", engine.get(), false);
    // For template engines the reported source also carries the template's name on a second line,
    // as the expectations below show.
    engine->OnError = [this](TScriptEngine&, const std::string& source, int, int line,
                             const std::string& description) {
      errors.push_back(source + "|" + description + "|" + std::to_string(line));
    };
    return engine;
  }

  // Runs the template's own text, then the chosen procedure, and returns that procedure's result
  // as text.
  std::string Run(TTemplate* t, const std::string& procedure = "Main") {
    auto engine = EngineFor(t);
    Variant result;
    engine->ExecuteText(engine->ScriptText(), procedure, result);
    return result.AsString();
  }

  TScriptedUserInteraction ui;
  TFakeModelDefinition definition;
  TModel model;
  TScriptProbe probe;
  std::vector<std::string> errors;
};

// Inherited, found in any case, reaches the template of the same name one level lower: model, then
// user database, then database.
TEST_F(TemplateScripts, InheritedCallsTheTemplateOneLevelLower) {
  AddTemplate(tlDatabase, "Report", "function Proc(x) { return 'database ' + x; }");
  AddTemplate(tlUserDatabase, "Report",
              "function Proc(x) { return 'user(' + Scripting.inherited.Proc(x) + ')'; }");
  TTemplate* top =
      AddTemplate(tlModel, "Report",
                  "function Main() { return 'model(' + Scripting.Inherited.Proc(1) + ')'; }");
  EXPECT_EQ("model(user(database 1))", Run(top));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

// A system-level template has nothing below it, so Inherited is an unknown member, and the source
// names the template.
TEST_F(TemplateScripts, AtLevelZeroInheritedDoesNotExist) {
  TTemplate* t =
      AddTemplate(tlSystem, "Report", "function Main() {\n  return Scripting.inherited;\n}");
  Run(t);
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(
      "JScript runtime error\r\nTemplate Report|Object doesn't support this property or "
      "method|1",
      errors[0]);
}

TEST_F(TemplateScripts, AnotherTemplateIsOneChildEngineThatSeesItselfAndTheCallersObjects) {
  TTemplate* helper = AddTemplate(
      tlDatabase, "Helper",
      "var loads = 0; loads++;\n"
      "function Who() { return Template.Name + ':' + (Scripting.Template === undefined) + ':' +"
      " loads + ':' + Model.ProjectName; }\n"
      "function Self() { return Scripting; }");
  (void)helper;
  model.Stamp.ProjectName = "Shop";
  TTemplate* top = AddTemplate(
      tlModel, "Main",
      "function Main() {\n"
      "  var a = Scripting.Helper, b = Scripting.helper;\n"
      "  return (a === b) + ',' + (a.Self() === a) + ',' + (a !== Scripting) + ',' + a.Who() +"
      " ',' + a.Who();\n"
      "}");
  // Helper and helper give one child engine. Its top-level code ran once (loads is 1), Self
  // returns that child's Scripting, and that differs from the caller's. The child sees its own
  // Template and the caller's Model.
  EXPECT_EQ("true,true,true,Helper:false:1:Shop,Helper:false:1:Shop", Run(top));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(TemplateScripts, OtherTemplatesAreTakenInTheTranslatorsLanguageFirst) {
  AddTemplate(tlModel, "Words", "function W() { return 'deu'; }")->LanguageWin = "deu";
  AddTemplate(tlDatabase, "Words", "function W() { return 'any'; }");
  AddTemplate(tlSystem, "Only", "function W() { return 'enu only'; }")->LanguageWin = "ENU";
  TTemplate* t =
      AddTemplate(tlModel, "Main",
                  "function Main() { return Scripting.Words.W() + ', ' + Scripting.Only.W(); }");
  // Without a translator language the unmarked template wins over the one marked deu. "Only"
  // exists in one language and is taken either way.
  EXPECT_EQ("any, enu only", Run(t));
  auto engine = EngineFor(t);
  engine->TranslatorLanguage = "DEU";
  Variant result;
  engine->ExecuteText(engine->ScriptText(), "Main", result);
  EXPECT_EQ("deu, enu only", result.AsString());
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(TemplateScripts, TheScriptsOwnProceduresAreNestedMembers) {
  TTemplate* t =
      AddTemplate(tlModel, "Own",
                  "function Twice(x) { return 2 * x; }\n"
                  "function Main() { return '' + Scripting.Twice(4) + Scripting.Twice(5); }");
  auto engine = EngineFor(t);
  Variant result;
  engine->ExecuteText(engine->ScriptText(), "Main", result);
  EXPECT_EQ("810", result.AsString());
  // Two calls to Twice record one nested member of kind Procedure, and its id is the first nested
  // id.
  ASSERT_EQ(1u, engine->NestedMembers().size());
  EXPECT_EQ(TNestedMember::TKind::Procedure, engine->NestedMembers()[0].Kind);
  std::vector<DISPID> ids;
  EXPECT_EQ(S_OK, engine->GetIDsOfNames({"Twice"}, ids));
  EXPECT_EQ(TScriptEngine2::kFirstNested, ids[0]);
}

TEST_F(TemplateScripts, AnUnknownNameIsNotFound) {
  TTemplate* t = AddTemplate(tlModel, "Own", "function Main() { return 1; }");
  auto engine = EngineFor(t);
  std::vector<DISPID> ids;
  // An unknown name answers DISP_E_MEMBERNOTFOUND and fills in -1. The engine's declared members
  // have ids below the nested range.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, engine->GetIDsOfNames({"NoSuchTemplate"}, ids));
  EXPECT_EQ(-1, ids[0]);
  // A declared member comes first.
  EXPECT_EQ(S_OK, engine->GetIDsOfNames({"InterfaceName"}, ids));
  EXPECT_LT(ids[0], TScriptEngine2::kFirstNested);
}

TEST_F(TemplateScripts, ATemplateWhoseTextFailsToParseAnswersNotFound) {
  TTemplate* t = AddTemplate(tlModel, "Broken", "function Main( {");
  auto engine = EngineFor(t);
  std::vector<DISPID> ids;
  // Looking up a name parses the template's text. A parse failure is reported through OnError,
  // with the template named in the source, and the name is not found.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, engine->GetIDsOfNames({"Main"}, ids));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(0u, errors[0].find("JScript compilation error\r\nTemplate Broken|SyntaxError"));
}

TEST_F(TemplateScripts, CopiedNamedItemsPointAtTheNewEngineAndTemplate) {
  TTemplate* a = AddTemplate(tlModel, "A", "");
  TTemplate* b = AddTemplate(tlModel, "B", "");
  auto first = EngineFor(a);
  first->TranslatorLanguage = "DEU";
  first->AddNamedItem("Translator", &probe, false);
  TScriptEngine2 second("JScript", b, &model);
  // The copy rebinds Template to b and Scripting to the new engine. It keeps Model, Probe and
  // Translator in the same order and copies the translator language.
  second.CopyNamedItems(*first);
  const auto& items = second.Site().NamedItems().Items();
  ASSERT_EQ(5u, items.size());
  EXPECT_EQ(static_cast<IDispatch*>(&model), items[0].Item);
  EXPECT_EQ(static_cast<IDispatch*>(b), items[1].Item);
  EXPECT_EQ(static_cast<IDispatch*>(&probe), items[2].Item);
  EXPECT_EQ(static_cast<IDispatch*>(&second), items[3].Item);
  EXPECT_EQ("DEU", second.TranslatorLanguage);
}

}  // namespace
