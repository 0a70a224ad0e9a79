// The report runs: which report templates are offered and which language variant runs,
// the objects a run registers, the files it writes or leaves to the script, and the
// report variants that event scripts declare for HTML runs.
#include "script/report/ReportRuns.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Template.h"
#include "core/model.h"
#include "script/Console.h"
#include "script/report/RepHtml.h"
#include "script/report/RepRtf.h"
#include "script/report/ReportTestSupport.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh model and template lists, a console whose lines are collected into Lines,
// and a temporary folder named after the process and the test, removed at the end.
class ReportRunsTest : public ::testing::Test {
 protected:
  ReportRunsTest() {
    // Every line a script writes to Log is kept, so Logged can look for it.
    Log.OnWriteLine = [this](const std::string& t) { Lines.push_back(t); };
    Dir = fs::temp_directory_path() /
          ("veltrand-reportruns-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  ~ReportRunsTest() override {
    std::error_code ignored;
    fs::remove_all(Dir, ignored);
  }

  // Builds a main-script template of the given category and language; the caption is the name plus
  // the language code, which shows which variant supplied it, and Language defaults to 1.
  TTemplate* Add(TTemplateList& list, const std::string& name, int category,
                 const std::string& languageWin, const std::string& text, int language = 1) {
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Caption = name + " " + languageWin;
    t->Category = static_cast<std::uint8_t>(category);
    t->MainScript = true;
    t->LanguageWin = languageWin;
    t->Language = language;
    t->Value = SplitLines(text);
    return t;
  }
  bool Logged(const std::string& text) const {
    return std::find(Lines.begin(), Lines.end(), text) != Lines.end();
  }

  TScriptedUserInteraction Ui;
  TModel Model;
  TTemplateList UserSystem{nullptr};
  TTemplateList System{nullptr};
  TConsole Log;
  std::vector<std::string> Lines;
  fs::path Dir;
};

// One entry per template name, compared without letter case and sorted by name; other categories,
// disabled or non-main templates and RTF templates with Language 0 give no entry.
TEST_F(ReportRunsTest, EntriesOnePerNameSortedWithTheCaptionOfTheLanguage) {
  Add(Model.Templates, "Zeta", scRtfReports, "deu", "");
  Add(System, "zeta", scRtfReports, "enu", "");
  Add(System, "Alpha", scRtfReports, "fra", "");
  Add(System, "ALPHA", scRtfReports, "csy", "");                 // neither current nor enu
  Add(System, "NoLanguage", scRtfReports, "enu", "", 0);         // RTF needs a language
  Add(System, "Html", scHtmlReports, "enu", "", 0);              // another kind
  TTemplate* off = Add(System, "Off", scRtfReports, "enu", "");  // disabled
  off->Enabled = false;
  TTemplate* part = Add(System, "Part", scRtfReports, "enu", "");  // not a main script
  part->MainScript = false;
  // The sources list the model's templates, then the user system and the system templates.
  const auto sources = ScriptTemplateSources(&Model, &UserSystem, &System);

  // Language codes are compared without letter case, so "FRA" matches "fra".
  const auto fra = ReportEntries(sources, TReportKind::Rtf, "FRA");
  ASSERT_EQ(2u, fra.size());
  EXPECT_EQ("Alpha", fra[0].Name);
  EXPECT_EQ("Alpha fra", fra[0].Caption);  // the first is in the current language
  EXPECT_EQ("Zeta", fra[1].Name);
  EXPECT_EQ("zeta enu", fra[1].Caption);           // deu is not current: the enu caption shows
  EXPECT_EQ("deu", fra[1].Template->LanguageWin);  // but the first template makes the entry

  const auto deu = ReportEntries(sources, TReportKind::Rtf, "deu");
  // With deu current, the model's deu template supplies the caption.
  EXPECT_EQ("Zeta deu", deu[1].Caption);

  const auto html = ReportEntries(sources, TReportKind::Html, "ENU");
  ASSERT_EQ(1u, html.size());  // HTML reports run without a script language too
  EXPECT_EQ("Html", html[0].Name);
}

struct TVariantCase {
  const char* Current;
  const char* Previous;
  const char* Chosen;
};

// Current is the language passed in, Previous the earlier choice and Chosen the language expected.
class ReportVariantChoice : public ReportRunsTest,
                            public ::testing::WithParamInterface<TVariantCase> {};

TEST_P(ReportVariantChoice, CurrentLanguageThenEnuThenThePreviousChoice) {
  Add(System, "Dictionary", scRtfReports, "csy", "");
  Add(System, "Dictionary", scRtfReports, "deu", "");
  const auto sources = ScriptTemplateSources(nullptr, &UserSystem, &System);
  // "no enu" matches no language, so in those cases the current language finds nothing and no enu
  // variant is added.
  if (std::string(GetParam().Current) != "no enu")
    Add(System, "Dictionary", scRtfReports, "enu", "");
  TTemplate* t =
      ChooseReportVariant(ScriptTemplateSources(nullptr, &UserSystem, &System), TReportKind::Rtf,
                          "dictionary", GetParam().Current, GetParam().Previous);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(GetParam().Chosen, t->LanguageWin);
  // A name with no template gives null.
  EXPECT_EQ(nullptr, ChooseReportVariant(sources, TReportKind::Rtf, "Other", "DEU"));
}

// FRA with previous csy picks enu, so enu wins over the previous choice; without enu the previous
// deu is taken, and with no previous either, csy, the first one added.
INSTANTIATE_TEST_SUITE_P(Reports, ReportVariantChoice,
                         ::testing::Values(TVariantCase{"DEU", "", "deu"},
                                           TVariantCase{"FRA", "csy", "enu"},
                                           TVariantCase{"no enu", "deu", "deu"},
                                           TVariantCase{"no enu", "", "csy"}));

// The run gives the script Template, Model and Translator, closes the report when the script did
// not, and writes the text to the given file.
TEST_F(ReportRunsTest, RtfRunRegistersItsObjectsAndWritesTheReport) {
  Model.Stamp.ModelName = "Shop";
  TTemplate* t = Add(System, "Dictionary", scRtfReports, "deu",
                     "function Main() {\r\n"
                     "  Rtf.New(Template.Name);\r\n"
                     "  Rtf.Writeln('Default', Model.ModelName + ' ' + Translator.CurrentLng);\r\n"
                     "  Log.Writeln('written');\r\n"
                     "}\r\n");
  TKVAO_Rtf rtf;
  // Portrait false shows up as \landscape in the written header.
  rtf.Portrait = false;
  const fs::path out = Dir / "dict.rtf";
  const TScriptRunResult run = RunRtfReport(*t, Model, rtf, out.string(), Log);
  ASSERT_TRUE(run.Started);
  ASSERT_FALSE(run.Failed) << run.Error.Description;
  EXPECT_TRUE(Logged("written"));
  const std::string text = report_test::ReadFile(out);
  EXPECT_EQ(0u, text.find("{\\rtf1\\ansi"));  // closed by the run
  EXPECT_NE(std::string::npos, text.find("\\landscape"));
  // The translator's current language prints as deu, the language of the template that ran.
  EXPECT_NE(std::string::npos, text.find("\\pard\\fs24 Shop deu\\par\\par\r\n}\r\n"));
}

// The names a report script sees: those of the script-run dialogs and its report object.
const char* const kListNames =
    "function Seen() {\r\n"
    "  var names = ['Template', 'Model', 'Log', 'Scripting', 'Translator', 'TextStream',\r\n"
    "    'Variables', 'SysUtils', 'Storage', 'ObjectLists', 'ExportImage', 'System',\r\n"
    "    'InterfaceList', 'MenuManager', 'Rtf', 'HTML'];\r\n"
    "  var seen = [];\r\n"
    "  for (var i = 0; i < names.length; i++)\r\n"
    "    if (typeof this[names[i]] != 'undefined') seen.push(names[i]);\r\n"
    "  return seen.join(' ');\r\n"
    "}\r\n";

TEST_F(ReportRunsTest, ReportRunsRegisterTheUtilityObjectsOfTheScriptRunDialogs) {
  // Both runs see these eleven objects; each sees its own report object and not the other, and
  // System, InterfaceList and MenuManager are absent.
  const std::string common =
      "Template Model Log Scripting Translator TextStream Variables SysUtils Storage "
      "ObjectLists ExportImage";
  TTemplate* rtfScript =
      Add(System, "Names", scRtfReports, "enu",
          std::string(kListNames) + "function Main() { Log.Writeln(Seen()); Rtf.New(); }\r\n");
  TKVAO_Rtf rtf;
  TScriptRunResult run = RunRtfReport(*rtfScript, Model, rtf, (Dir / "n.rtf").string(), Log);
  ASSERT_FALSE(run.Failed) << run.Error.Description;
  EXPECT_TRUE(Logged(common + " Rtf")) << ::testing::PrintToString(Lines);

  TTemplate* htmlScript =
      Add(System, "Names", scHtmlReports, "enu",
          std::string(kListNames) + "function Main() { Log.Writeln(Seen()); }\r\n");
  TKVAO_HTML html;
  // The folder site does not exist before this run.
  run = RunHtmlReport(*htmlScript, Model, html, (Dir / "site" / "i.htm").string(), Log);
  ASSERT_FALSE(run.Failed) << run.Error.Description;
  EXPECT_TRUE(Logged(common + " HTML")) << ::testing::PrintToString(Lines);
}

// The script saves the closed text itself through TextStream, which creates the sub folder, then
// starts a new document; the saved file stays and the later document is not written over it.
TEST_F(ReportRunsTest, ReportScriptWritesItsFileThroughTextStreamAndSysUtils) {
  Model.Stamp.ModelName = "Shop";
  const fs::path out = Dir / "sub" / "dict.rtf";
  TTemplate* t = Add(System, "Dictionary", scRtfReports, "enu",
                     "function Main() {\r\n"
                     "  Rtf.New();\r\n"
                     "  Rtf.Writeln('Default', SysUtils.UpperCase(Model.ModelName) + ' ' +\r\n"
                     "    SysUtils.IntToStr(6 * 7));\r\n"
                     "  Rtf.Close();\r\n"
                     "  TextStream.Text = Rtf.Text;\r\n"
                     "  TextStream.ForceDirectories = true;\r\n"
                     "  TextStream.SaveToFile('" +
                         out.generic_string() +
                         "');\r\n"
                         "  Rtf.New();\r\n"  // what the run would write, were the file not there
                         "  Rtf.Writeln('Default', 'not this');\r\n"
                         "}\r\n");
  TKVAO_Rtf rtf;
  const TScriptRunResult run = RunRtfReport(*t, Model, rtf, out.string(), Log);
  ASSERT_FALSE(run.Failed) << run.Error.Description;
  const std::string text = report_test::ReadFile(out);
  EXPECT_EQ(0u, text.find("{\\rtf1\\ansi"));
  // UpperCase and IntToStr(6 * 7) give "SHOP 42".
  EXPECT_NE(std::string::npos, text.find("SHOP 42")) << text;
  EXPECT_EQ(std::string::npos, text.find("not this"));
}

TEST_F(ReportRunsTest, RtfRunLeavesAFileTheScriptWroteAndReportsErrors) {
  const fs::path out = Dir / "own.rtf";
  TTemplate* t =
      Add(System, "Own", scRtfReports, "enu",
          "function Main() { Rtf.New(); Rtf.Write('x'); Rtf.Close(); Own.Write(); }\r\n");
  // The script writes the file itself through an object the caller registers.
  struct TWriter : TKVAO2 {
    std::string File;
    // Registers a Write procedure that writes "mine" to File.
    void DefineMembers() override {
      DeclareProcedure("Write", {}, [this] { std::ofstream(File, std::ios::binary) << "mine"; });
    }
  } writer;
  writer.File = out.string();
  TKVAO_Rtf rtf;
  // The last argument receives the script engine and registers writer under the name Own, so the
  // script can call it.
  TScriptRunResult run =
      RunRtfReport(*t, Model, rtf, out.string(), Log, nullptr,
                   [&writer](TScriptEngine2& e) { e.AddNamedItem("Own", &writer, false); });
  EXPECT_FALSE(run.Failed) << run.Error.Description;
  // The file holds what the script's own object wrote, so the run did not replace it.
  EXPECT_EQ("mine", report_test::ReadFile(out));

  const fs::path failed = Dir / "failed.rtf";
  TTemplate* bad = Add(System, "Bad", scRtfReports, "enu",
                       "function Main() { Rtf.New(); Rtf.Write('Nostyle', 'x'); }\r\n");
  TKVAO_Rtf rtf2;
  // The style error stops the script; the run reports failure with the error text and writes no
  // file.
  run = RunRtfReport(*bad, Model, rtf2, failed.string(), Log);
  EXPECT_TRUE(run.Failed);
  EXPECT_NE(std::string::npos, run.Error.Description.find("Undefined style Nostyle !"));
  EXPECT_FALSE(fs::exists(failed));

  TTemplate* noMain = Add(System, "NoMain", scRtfReports, "enu", "var x = 1;\r\n");
  TKVAO_Rtf rtf3;
  // A script without Main logs this message and writes no file.
  run = RunRtfReport(*noMain, Model, rtf3, (Dir / "none.rtf").string(), Log);
  EXPECT_TRUE(Logged("The method \"Main\" was not found in the script..."));
  EXPECT_FALSE(fs::exists(Dir / "none.rtf"));
}

// Event scripts of type 2 run against the HTML object to declare report variants; type 1 scripts
// are not run, and a script that fails to parse leaves no message for the user.
TEST_F(ReportRunsTest, HtmlEventScriptsDeclareReportVariants) {
  TTemplate* ev = Add(
      System, "Variants", scEvents, "enu",
      "function Main() {\r\n"
      "  var a = HTML.DefineReportTemplate('Styled'); a.CSS = true; a.Caption = 'With style';\r\n"
      "  var b = HTML.DefineReportTemplate('Plain'); b.Caption = 'Plain';\r\n"
      "}\r\n");
  ev->EventScriptType = 2;
  TTemplate* other =
      Add(System, "Startup", scEvents, "enu", "function Main() { HTML.Boom(); }\r\n");
  other->EventScriptType = 1;  // a start-up event: not run here
  TTemplate* broken = Add(System, "Broken", scEvents, "enu", "function Main() { x( }\r\n");
  broken->EventScriptType = 2;  // its error is ignored
  TKVAO_HTML html;
  DeclareHtmlReportTemplates(ScriptTemplateSources(nullptr, &UserSystem, &System), "ENU", html);
  ASSERT_EQ(2u, html.ReportTemplates().size());
  // Variants come in the order the script declared them, each with the settings it gave.
  EXPECT_TRUE(html.ReportTemplates()[0]->CSS);
  EXPECT_EQ("With style", html.ReportTemplates()[0]->Caption);
  EXPECT_EQ("Plain", html.ReportTemplates()[1]->Name());
  EXPECT_TRUE(Ui.Messages.empty());
}

// The run writes a frameset file for each page, the first named after the output file, plus M and
// B frames, all in the output's folder; no R frame file is written here.
TEST_F(ReportRunsTest, HtmlRunWritesFramesetsAndFramesAndSaysTheImageMapIsLeftOut) {
  TTemplate* t = Add(System, "Pages", scHtmlReports, "enu",
                     "function Main() {\r\n"
                     "  HTML.New();\r\n"
                     "  HTML.Title = 'Shop';\r\n"
                     "  var p = HTML.DefinePage('Tables'); p.FileName = 'tables';\r\n"
                     "  p.Write('<body>' + HTML.CurrentReportTemplate.Caption + '</body>');\r\n"
                     "  var v = HTML.DefinePage('Views'); v.FileName = 'views';\r\n"
                     "  v.Write('<body>none</body>');\r\n"
                     "}\r\n");
  TKVAO_HTML html;
  // The report template chosen before the run is readable from the script, which writes its
  // caption into the page.
  html.CurrentReportTemplate = &html.DefineReportTemplate("Plain");
  html.CurrentReportTemplate->Caption = "Plain variant";
  const fs::path out = Dir / "site" / "index.html";
  const TScriptRunResult run = RunHtmlReport(*t, Model, html, out.string(), Log);
  ASSERT_FALSE(run.Failed) << run.Error.Description;
  for (const char* name :
       {"index.html", "tablesM.html", "tablesB.html", "views.html", "viewsM.html", "viewsB.html"})
    EXPECT_TRUE(fs::exists(Dir / "site" / name)) << name;
  EXPECT_FALSE(fs::exists(Dir / "site" / "tablesR.html"));
  EXPECT_NE(
      std::string::npos,
      report_test::ReadFile(Dir / "site" / "tablesB.html").find("<body>Plain variant</body>"));
  // The frameset refers to the body frame by file name, without its folder.
  EXPECT_NE(std::string::npos,
            report_test::ReadFile(Dir / "site" / "index.html").find("src = \"tablesB.html\""));
}

// An HTML report template in the template language: the template "HtmlReport" of the model
// is expanded with every entity selected into the output file.
class HtmlTemplateReportTest : public ReportRunsTest {
 protected:
  // Two entities, ORDERS then LINES, for @FORTABLE to walk in that order.
  HtmlTemplateReportTest() {
    for (const char* name : {"ORDERS", "LINES"}) {
      TEntity* e = Model.Entities.AddNew();
      e->Name = name;
      e->TableName = name;
    }
  }
  // Adds a model-level HTML report template with Language 0.
  void ModelTemplate(const std::string& name, const std::string& text) {
    TTemplate* t = Add(Model.Templates, name, scHtmlReports, "enu", text, 0);
    t->Level = tlModel;
  }
};

// @INCLUDEFROMFILE reads head.htm from the output folder and @FORTABLE joins one item per entity
// with a space; the written lines end in "\r\n" although the template uses "\n".
TEST_F(HtmlTemplateReportTest, ExpandsHtmlReportForEveryEntityIntoTheOutputFile) {
  ModelTemplate(
      "HtmlReport",
      "@INCLUDEFROMFILE('head.htm')\n<ul>\n@FORTABLE('', '', '<li>%TABLENAME%</li>', ' ', '')\n"
      "</ul>");
  // A name the template reads resolves in the output file's folder.
  const fs::path out = Dir / "site" / "index.htm";
  fs::create_directories(out.parent_path());
  std::ofstream(out.parent_path() / "head.htm", std::ios::binary) << "<h1>Shop</h1>";
  const THtmlTemplateReportResult run = RunHtmlTemplateReport(Model, out.string(), Log);
  ASSERT_TRUE(run.ErrorMessage.empty()) << run.ErrorMessage;
  EXPECT_TRUE(run.Written);
  EXPECT_EQ("<h1>Shop</h1>\r\n<ul>\r\n<li>ORDERS</li> <li>LINES</li>\r\n</ul>\r\n",
            report_test::ReadFile(out));
}

// With an unknown macro and with no HtmlReport template, the run writes nothing, names the cause
// in ErrorMessage and keeps the old output.
TEST_F(HtmlTemplateReportTest, TemplateErrorsLeaveTheOutputFileAsItWas) {
  struct TCase {
    const char* Text;  // of HtmlReport; none: the model has no such template
    const char* Message;
  };
  const TCase cases[] = {
      {"<ul>\n@NOSUCHMACRO()\n</ul>", "NOSUCHMACRO"},
      {nullptr, "HtmlReport"},
  };
  const fs::path out = Dir / "index.htm";
  for (const TCase& c : cases) {
    // Templates are cleared for each case, so the second case finds no HtmlReport.
    Model.Templates.Clear();
    if (c.Text) ModelTemplate("HtmlReport", c.Text);
    {
      // The stream closes at the end of this block, so the old content is on disk before the run.
      std::ofstream old(out, std::ios::binary);
      old << "old report";
    }
    const THtmlTemplateReportResult run = RunHtmlTemplateReport(Model, out.string(), Log);
    EXPECT_FALSE(run.Written) << c.Message;
    EXPECT_NE(std::string::npos, run.ErrorMessage.find(c.Message)) << run.ErrorMessage;
    EXPECT_EQ("old report", report_test::ReadFile(out)) << c.Message;
    // A single entry in the folder, the old output, shows that no other file was left behind.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(Dir), fs::directory_iterator()))
        << "a temporary file was left: " << c.Message;
  }
}

}  // namespace
