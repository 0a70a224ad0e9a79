// The utility objects as scripts see them, in JScript and in VBScript: the text stream
// writing and reading a file, SysUtils as global functions, the object store surviving
// between runs, template variables, custom lists, the translator and the menu manager of
// menu commands, "System" refusing from a script, "ExportImage" and which run registers
// which object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Template.h"
#include "core/model.h"
#include "gen/Verify.h"
#include "script/Console.h"
#include "script/MenuManager.h"
#include "script/ObjectStore.h"
#include "script/ScriptObjects.h"
#include "script/ScriptProbe.h"
#include "script/ScriptRuns.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// The object store and the menu manager are process-wide and outlive each run, so both are cleared
// before and after every test. The destructor also removes any export-image factory a test
// installed, so it does not reach the next test. Log forwards each line a script writes into
// Lines.
class UtilityObjectsTest : public ::testing::Test {
 protected:
  UtilityObjectsTest() {
    Log.OnWriteLine = [this](const std::string& t) { Lines.push_back(t); };
    // The folder is only removed here, not created; the test that writes into it relies on
    // ForceDirectories to create it.
    Dir = fs::temp_directory_path() / ("veltrand-utility-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    ApplicationStorage().Clear();
    ApplicationMenuManager().Clear();
  }
  ~UtilityObjectsTest() override {
    fs::remove_all(Dir);
    ApplicationStorage().Clear();
    ApplicationMenuManager().Clear();
    SetExportImageFactory(nullptr);
  }

  // A window run: executes the text's Main against Model with the fixture's console (see
  // RunRegistrations for what this kind registers).
  TScriptRunResult Run(const std::string& language, const std::string& text) {
    return RunScriptText(&Model, language, text, "Main", Log);
  }

  // Adds a template to Model with its lines split from text; tests pass Language 1 for JScript
  // text and 2 for VBScript text, and languageWin defaults to "---".
  TTemplate* AddTemplate(const std::string& name, const std::string& text, int language,
                         const std::string& languageWin = "---") {
    TTemplate* t = Model.Templates.AddNew();
    t->Name = name;
    t->Language = language;
    t->LanguageWin = languageWin;
    t->Value = SplitLines(text);
    return t;
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TScriptedUserInteraction Ui;
  TModel Model;
  TConsole Log;
  std::vector<std::string> Lines;
  fs::path Dir;
};

struct TScriptCase {
  const char* Language;
  const char* Text;
};

// Each test runs once per language name; Pick returns the script text written for the language
// under test.
class UtilityScripts : public UtilityObjectsTest,
                       public ::testing::WithParamInterface<const char*> {
 protected:
  bool JScript() const { return std::string(GetParam()) == "JScript"; }
  // The text of the language under test.
  const char* Pick(const char* js, const char* vbs) const { return JScript() ? js : vbs; }
};

// Write and Writeln build the lines "ab" and "cd". Save creates the missing "sub" folder because
// ForceDirectories is set, and Clear leaves Text empty, logged as "[]". Load refills the lines
// from FileName, and Directory gives the folder with its trailing '/'.
TEST_P(UtilityScripts, TheTextStreamWritesAndReadsAFile) {
  const std::string file = (Dir / "sub" / "out.txt").string();
  // The path travels into the script through ProjectName.
  Model.Stamp.ProjectName = file;  // the script takes the file name from the model
  const TScriptRunResult r =
      Run(GetParam(), Pick("function Main() {\n"
                           "  TextStream.Write('a'); TextStream.Write('b');\n"
                           "  TextStream.Writeln('c'); TextStream.Write('d');\n"
                           "  TextStream.ForceDirectories = true;\n"
                           "  TextStream.FileName = Model.ProjectName;\n"
                           "  TextStream.Save();\n"
                           "  TextStream.Clear();\n"
                           "  Log.Writeln('[' + TextStream.Text + ']');\n"
                           "  TextStream.Load();\n"
                           "  Log.Writeln(TextStream.Text);\n"
                           "  Log.Writeln(TextStream.Directory);\n"
                           "}\n",
                           "Sub Main\n"
                           "  TextStream.Write \"a\"\n"
                           "  TextStream.Write \"b\"\n"
                           "  TextStream.Writeln \"c\"\n"
                           "  TextStream.Write \"d\"\n"
                           "  TextStream.ForceDirectories = True\n"
                           "  TextStream.FileName = Model.ProjectName\n"
                           "  TextStream.Save\n"
                           "  TextStream.Clear\n"
                           "  Log.Writeln \"[\" & TextStream.Text & \"]\"\n"
                           "  TextStream.Load\n"
                           "  Log.Writeln TextStream.Text\n"
                           "  Log.Writeln TextStream.Directory\n"
                           "End Sub\n"));
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ("ab\r\ncd\r\n", Read(file));
  EXPECT_EQ((std::vector<std::string>{"[]", "ab\r\ncd\r\n", (Dir / "sub").string() + "/"}), Lines);
}

// With no FileName, Save fails and the run stops there, so 'after' is never logged and Lines stays
// empty.
TEST_P(UtilityScripts, TextStreamSaveWithoutAFileFailsWithItsMessage) {
  const TScriptRunResult r =
      Run(GetParam(), Pick("function Main() { TextStream.Save(); Log.Writeln('after'); }",
                           "Sub Main\n TextStream.Save\n Log.Writeln \"after\"\nEnd Sub\n"));
  EXPECT_TRUE(r.Failed);
  EXPECT_NE(std::string::npos, r.Error.Description.find("TextStream.Save \n\rFilename missing"))
      << r.Error.Description;
  EXPECT_TRUE(Lines.empty());
}

// The SysUtils functions answer both bare and through SysUtils. Copy('abcdef', 2, 3) counts from 1
// and gives "bcd". Insert('X', 'abc', 2) gives "aXbc", and StrToInt('x') gives 0. UserVarToBool('
// 0 ') gives false, printed "false" in JScript and "False" in VBScript.
TEST_P(UtilityScripts, SysUtilsFunctionsNeedNoPrefix) {
  const TScriptRunResult r = Run(
      GetParam(),
      Pick(
          "function Main() {\n"
          "  Log.Writeln(TxtToHtml('a<b') + '|' + Copy('abcdef', 2, 3) + '|' + UserVarToBool(' 0 ')"
          " + '|' + StrToInt('x') + '|' + ApplicationName() + '|' + SysUtils.Trim('  t ') + '|'"
          " + Insert('X', 'abc', 2) + '|' + FormatStr('<%s>', 'f') + '|' + IntToStr(7));\n"
          "}\n",
          "Sub Main\n"
          "  Log.Writeln TxtToHtml(\"a<b\") & \"|\" & Copy(\"abcdef\", 2, 3) & \"|\" & "
          "UserVarToBool(\" 0 \") & \"|\" & StrToInt(\"x\") & \"|\" & ApplicationName() & \"|\" & "
          "SysUtils.Trim(\"  t \") & \"|\" & Insert(\"X\", \"abc\", 2) & \"|\" & "
          "FormatStr(\"<%s>\", \"f\") & \"|\" & IntToStr(7)\n"
          "End Sub\n"));
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ((std::vector<std::string>{std::string("a&lt;b|bcd|") + Pick("false", "False") +
                                      "|0|Veltrand|t|aXbc|<f>|7"}),
            Lines);
}

// The probe is stored before any run. Names are looked up ignoring letter case and surrounding
// spaces ('PROBE', ' Kept '). Twice(4) on the probe gives the logged "8". Deleting 'kept' leaves
// the entry under 'probe' in place.
TEST_P(UtilityScripts, TheObjectStoreOutlivesTheRun) {
  TScriptProbe probe;
  ApplicationStorage().AddInterface("probe", &probe);
  // A JScript run keeps the probe under a second name and its own text stream too.
  TScriptRunResult r =
      Run("JScript",
          "function Main() {\n"
          "  InterfaceList.AddInterface('kept', InterfaceList.GetInterfaceByName('PROBE'));\n"
          "  InterfaceList.AddInterface('stream', TextStream);\n"
          "}\n");
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  // The run's text stream went with the run: no dangling reference is handed out.
  EXPECT_EQ(nullptr, ApplicationStorage().GetInterfaceByName("stream"));
  // The next run, in the language under test, finds what the first one stored.
  r = Run(GetParam(), Pick("function Main() {\n"
                           "  Log.Writeln(InterfaceList.GetInterfaceByName(' Kept ').Twice(4));\n"
                           "  InterfaceList.DeleteInterfaceByName('kept');\n"
                           "}\n",
                           "Sub Main\n"
                           "  Log.Writeln InterfaceList.GetInterfaceByName(\" Kept \").Twice(4)\n"
                           "  InterfaceList.DeleteInterfaceByName \"kept\"\n"
                           "End Sub\n"));
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ((std::vector<std::string>{"8"}), Lines);
  EXPECT_EQ(nullptr, ApplicationStorage().GetInterfaceByName("kept"));
  EXPECT_EQ(&probe, ApplicationStorage().GetInterfaceByName("probe"));
}

// DefineVariable takes name, caption and kind, and members then answer as properties in any letter
// case. After 1.5 is assigned, the kind 2 variable still reads 5. The kind 4 variable gets two
// items through 'Pick' and 'pick'; before any choice it gives an empty name and 0, and assigning 1
// picks "two" with 20. AddItemToCombo on an undefined name fails the run, while the lines logged
// before it stay.
TEST_P(UtilityScripts, TemplateVariablesAnswerAsProperties) {
  const TScriptRunResult r =
      Run(GetParam(), Pick("function Main() {\n"
                           "  Variables.DefineVariable('Count', 'Rows', 2);\n"
                           "  Variables.Count = 5;\n"
                           "  Log.Writeln(Variables.Count);\n"
                           "  Variables.Count = 1.5;\n"
                           "  Log.Writeln(Variables.count);\n"
                           "  Variables.DefineVariable('Pick', 'Choose', 4);\n"
                           "  Variables.AddItemToCombo('Pick', 'one', 10);\n"
                           "  Variables.AddItemToCombo('pick', 'two', 20);\n"
                           "  Log.Writeln('[' + Variables.GetNameFromCombo('Pick') + ']' +"
                           " Variables.GetValueFromCombo('Pick'));\n"
                           "  Variables.Pick = 1;\n"
                           "  Log.Writeln(Variables.GetNameFromCombo('Pick') + ' ' +"
                           " Variables.GetValueFromCombo('PICK'));\n"
                           "  Variables.AddItemToCombo('Nope', 'x', 1);\n"
                           "}\n",
                           "Sub Main\n"
                           "  Variables.DefineVariable \"Count\", \"Rows\", 2\n"
                           "  Variables.Count = 5\n"
                           "  Log.Writeln Variables.Count\n"
                           "  Variables.Count = 1.5\n"
                           "  Log.Writeln Variables.count\n"
                           "  Variables.DefineVariable \"Pick\", \"Choose\", 4\n"
                           "  Variables.AddItemToCombo \"Pick\", \"one\", 10\n"
                           "  Variables.AddItemToCombo \"pick\", \"two\", 20\n"
                           "  Log.Writeln \"[\" & Variables.GetNameFromCombo(\"Pick\") & \"]\" & "
                           "Variables.GetValueFromCombo(\"Pick\")\n"
                           "  Variables.Pick = 1\n"
                           "  Log.Writeln Variables.GetNameFromCombo(\"Pick\") & \" \" & "
                           "Variables.GetValueFromCombo(\"PICK\")\n"
                           "  Variables.AddItemToCombo \"Nope\", \"x\", 1\n"
                           "End Sub\n"));
  // Lines are checked before Failed: a failing run still leaves what it logged.
  EXPECT_EQ((std::vector<std::string>{"5", "5", "[]0", "two 20"}), Lines);
  EXPECT_TRUE(r.Failed);
  EXPECT_NE(std::string::npos, r.Error.Description.find("Variable \"Nope\" doesn't exist."))
      << r.Error.Description;
}

// A list made by ObjectLists.New is found again by its Name through GetList, and DefineProperty
// declares the property each New() object carries. Sort('n') orders 3, 1, 2 as "123". With
// Descending set, Sort('N') matches the property in any case and gives "321".
TEST_P(UtilityScripts, CustomListsSortTheirObjects) {
  const TScriptRunResult r = Run(
      GetParam(), Pick("function Show(l) {\n"
                       "  var s = '';\n"
                       "  for (var i = 0; i < l.Count; i++) s += l.Objects(i).n;\n"
                       "  Log.Writeln(s);\n"
                       "}\n"
                       "function Main() {\n"
                       "  var l = ObjectLists.New();\n"
                       "  l.Name = 'numbers';\n"
                       "  l.DefineProperty('n', 2);\n"
                       "  var a = [3, 1, 2];\n"
                       "  for (var i = 0; i < a.length; i++) l.New().n = a[i];\n"
                       "  l.Sort('n'); Show(l);\n"
                       "  l.Descending = true; l.Sort('N'); Show(ObjectLists.GetList('numbers'));\n"
                       "}\n",
                       "Sub Show(l)\n"
                       "  Dim s, i\n"
                       "  s = \"\"\n"
                       "  For i = 0 To l.Count - 1\n"
                       "    s = s & l.Objects(i).n\n"
                       "  Next\n"
                       "  Log.Writeln s\n"
                       "End Sub\n"
                       "Sub Main\n"
                       "  Dim l, o, v\n"
                       "  Set l = ObjectLists.New()\n"
                       "  l.Name = \"numbers\"\n"
                       "  l.DefineProperty \"n\", 2\n"
                       "  For Each v In Array(3, 1, 2)\n"
                       "    Set o = l.New()\n"
                       "    o.n = v\n"
                       "  Next\n"
                       "  l.Sort \"n\"\n"
                       "  Show l\n"
                       "  l.Descending = True\n"
                       "  l.Sort \"N\"\n"
                       "  Show ObjectLists.GetList(\"numbers\")\n"
                       "End Sub\n"));
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ((std::vector<std::string>{"123", "321"}), Lines);
}

// ShellExecute fails the run when its target is not an existing file or folder, quoting the
// target; CreateOleObject fails with "is no object of this system".
TEST_P(UtilityScripts, SystemRefusesWhatIsNotSafe) {
  const TScriptRunResult r =
      Run(GetParam(),
          Pick("function Main() { System.ShellExecute('open', 'rm -rf /tmp/x', '', '', 1); }",
               "Sub Main\n System.ShellExecute \"open\", \"rm -rf /tmp/x\", \"\", \"\", 1\n"
               "End Sub\n"));
  EXPECT_TRUE(r.Failed);
  EXPECT_NE(std::string::npos,
            r.Error.Description.find(
                "System.ShellExecute: there is no file or folder \"rm -rf /tmp/x\"."))
      << r.Error.Description;
  const TScriptRunResult create = Run(
      GetParam(), Pick("function Main() { System.CreateOleObject('WScript.Shell'); }",
                       "Sub Main\n Set o = System.CreateOleObject(\"WScript.Shell\")\nEnd Sub\n"));
  EXPECT_TRUE(create.Failed);
  EXPECT_NE(std::string::npos, create.Error.Description.find("is no object of this system"));
}

// A menu command run: Translator finds 'k' for 'K' and mode 1 capitalises the text to "Value",
// while the unknown 'x' gives "Undef_Voc:'x'". AddMenuItem with two arguments records "Main" as
// the procedure and a third argument replaces it. Each call fires OnChanged once, hence 2 changes.
TEST_P(UtilityScripts, MenuCommandsHaveTheTranslatorAndTheMenuManager) {
  TTemplate* t = AddTemplate(
      "AddIns",
      Pick("function Main() {\n"
           "  Translator.Add('k', 'value');\n"
           "  Log.Writeln(Translator.Translate('K', 1) + Translator.Translate('x', 0));\n"
           "  MenuManager.AddMenuItem('&Export', 'Exporter');\n"
           "  MenuManager.AddMenuItem('Check', 'Checker', 'Run');\n"
           "}\n",
           "Sub Main\n"
           "  Translator.Add \"k\", \"value\"\n"
           "  Log.Writeln Translator.Translate(\"K\", 1) & Translator.Translate(\"x\", 0)\n"
           "  MenuManager.AddMenuItem \"&Export\", \"Exporter\"\n"
           "  MenuManager.AddMenuItem \"Check\", \"Checker\", \"Run\"\n"
           "End Sub\n"),
      JScript() ? 1 : 2);
  int changes = 0;
  ApplicationMenuManager().OnChanged = [&changes] { ++changes; };
  const TScriptRunResult r = RunTemplateProcedure(*t, "Main", &Model, Log);
  // The hook refers to the local counter, so it is removed before an assertion can return from the
  // test.
  ApplicationMenuManager().OnChanged = nullptr;
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ((std::vector<std::string>{"ValueUndef_Voc:'x'"}), Lines);
  // The entries outlive the run, for the GUI to show.
  const auto& items = ApplicationMenuManager().Items;
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ("&Export", items[0].Caption);
  EXPECT_EQ("Exporter", items[0].TemplateName);
  EXPECT_EQ("Main", items[0].ProcedureName);
  EXPECT_EQ("Run", items[1].ProcedureName);
  EXPECT_TRUE(ApplicationMenuManager().MenuVisible());
  EXPECT_EQ(2, changes);
}

// PreGenerationCheck runs DefineVariables and then Main in the same script, which the logged
// "defined" shows, with Translator.CurrentLng set to the language it is given. Main's Writeln, its
// warning and its error become the three messages in that order. The call on an unknown member
// ends Main, so 'never' is never added and no message reaches the user.
TEST_P(UtilityScripts, TheVerificationTemplateRunsInEitherLanguage) {
  AddTemplate("Verification",
              Pick("var Prefix = 'none';\n"
                   "function DefineVariables() {\n"
                   "  Prefix = 'defined';\n"
                   "  Variables.DefineVariable('Strict', 'Strict', 1);\n"
                   "}\n"
                   "function Main() {\n"
                   "  Verify.Writeln(Prefix + ' ' + Translator.CurrentLng + ' ' +"
                   " Variables.Members.length);\n"
                   "  Verify.AddWarning('odd');\n"
                   "  if (Verify.CountWarnings == 1) Verify.AddError('bad');\n"
                   "  Storage.AddInterface('verify', Verify);\n"
                   "  Model.NoSuchMember();\n"
                   "  Verify.AddError('never');\n"
                   "}\n",
                   "Dim Prefix\n"
                   "Prefix = \"none\"\n"
                   "Sub DefineVariables\n"
                   "  Prefix = \"defined\"\n"
                   "  Variables.DefineVariable \"Strict\", \"Strict\", 1\n"
                   "End Sub\n"
                   "Sub Main\n"
                   "  Verify.Writeln Prefix & \" \" & Translator.CurrentLng & \" \" & "
                   "Len(Variables.Members)\n"
                   "  Verify.AddWarning \"odd\"\n"
                   "  If Verify.CountWarnings = 1 Then Verify.AddError \"bad\"\n"
                   "  Storage.AddInterface \"verify\", Verify\n"
                   "  Model.NoSuchMember\n"
                   "  Verify.AddError \"never\"\n"
                   "End Sub\n"),
              JScript() ? 1 : 2, "deu");
  std::vector<std::string> messages;
  const auto sources = ScriptTemplateSources(&Model, nullptr, nullptr);
  // The check fails on the collected error and the script error.
  EXPECT_FALSE(PreGenerationCheck(Model, messages, sources, "deu", nullptr, false));
  ASSERT_EQ(3u, messages.size());
  // Only the start is checked; the member count that follows depends on the variables defined.
  EXPECT_EQ(0u, messages[0].find("defined deu "));
  EXPECT_EQ("Warnings - odd", messages[1]);
  EXPECT_EQ("Errors - bad", messages[2]);
  EXPECT_TRUE(Ui.Messages.empty());
  // The collector went with the run; the store keeps no reference to it.
  EXPECT_EQ(nullptr, ApplicationStorage().GetInterfaceByName("verify"));
}

INSTANTIATE_TEST_SUITE_P(Languages, UtilityScripts, ::testing::Values("JScript", "VBScript"));

// Which names each run registers.
struct TRegistrationCase {
  const char* Run;
  // Read against kNames in order: "1101110011" means the window run has TextStream, Variables,
  // SysUtils, System, InterfaceList, ObjectLists and ExportImage, but not Translator, Storage or
  // MenuManager.
  const char* Present;  // "1" per registered name of kNames, "0" per missing one
};

const char* const kNames[] = {"TextStream",  "Variables",     "Translator", "SysUtils",
                              "System",      "InterfaceList", "Storage",    "MenuManager",
                              "ObjectLists", "ExportImage"};

class RunRegistrations : public UtilityObjectsTest,
                         public ::testing::WithParamInterface<TRegistrationCase> {};

// The script concatenates '0' or '1' for each name in kNames and logs the result as one line.
// "window" runs the text directly, "menu" runs it as a template procedure, and any other kind runs
// it as a verification template.
TEST_P(RunRegistrations, FollowTheKindOfRun) {
  std::string text = "function Main() { Log.Writeln(''";
  for (const char* name : kNames)
    text += std::string(" + (typeof ") + name + " == 'undefined' ? '0' : '1')";
  text += "); }\n";
  const std::string run = GetParam().Run;
  TScriptRunResult r;
  if (run == "window") {
    r = Run("JScript", text);
  } else if (run == "menu") {
    r = RunTemplateProcedure(*AddTemplate("T", text, 1), "Main", &Model, Log);
  } else {
    TVerify verify(Model);
    r = RunVerificationTemplate(*AddTemplate("T", text, 1), Model, verify, Log);
  }
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ((std::vector<std::string>{GetParam().Present}), Lines);
}

// The menu run has everything but Storage, ObjectLists and ExportImage. The dialog run lacks
// System, InterfaceList and MenuManager but has Storage, ObjectLists and ExportImage.
INSTANTIATE_TEST_SUITE_P(Runs, RunRegistrations,
                         ::testing::Values(TRegistrationCase{"window", "1101110011"},
                                           TRegistrationCase{"menu", "1111110100"},
                                           TRegistrationCase{"dialog", "1111001011"}),
                         [](const auto& p) { return std::string(p.param.Run); });

// A stand-in exporter that records the model it was made for.
class TFakeExporter : public IExportImageObject {
 public:
  // Script calls on ExportImage reach this probe, so Twice answers.
  IDispatch* Object() override { return &Probe; }
  TScriptProbe Probe;
};

// Without a factory, the window run still registers the name ExportImage, but a property put, a
// property get and a method call all fail the run with kMsgExportUnavailable.
TEST_F(UtilityObjectsTest, ExportImageIsNotAvailableWithoutTheDiagramLayer) {
  for (const char* statement : {"ExportImage.Width = 3;", "Log.Writeln(ExportImage.Extension);",
                                "ExportImage.SaveToFile('x.png');"}) {
    const TScriptRunResult r = Run("JScript", std::string("function Main() { ") + statement + " }");
    EXPECT_TRUE(r.Failed) << statement;
    EXPECT_NE(std::string::npos, r.Error.Description.find(kMsgExportUnavailable))
        << r.Error.Description;
  }
}

// The factory is called lazily: the first run never touches ExportImage and makes nothing. The
// second run makes one exporter for its Model on first use, and Twice(21) on it logs "42".
TEST_F(UtilityObjectsTest, ExportImageComesFromTheInstalledFactory) {
  std::vector<TModel*> madeFor;
  SetExportImageFactory([&madeFor](TModel& model) {
    madeFor.push_back(&model);
    return std::make_unique<TFakeExporter>();
  });
  // Made on the script's first use only.
  ASSERT_FALSE(Run("JScript", "function Main() { Log.Writeln('none'); }").Failed);
  EXPECT_TRUE(madeFor.empty());
  const TScriptRunResult r =
      Run("JScript", "function Main() { Log.Writeln(ExportImage.Twice(21)); }");
  ASSERT_FALSE(r.Failed) << r.Error.Description;
  EXPECT_EQ((std::vector<std::string>{"none", "42"}), Lines);
  EXPECT_EQ((std::vector<TModel*>{&Model}), madeFor);
}

}  // namespace
