// The script and report windows driven through their widgets: the RTF and HTML report
// dialogs on the shop example (the files they write), the "Execute script" dialog with its
// variables, language variants and abort question, the run-script window (console,
// highlighting, errors placing the cursor, load and save, the save question, Stop), and the
// commands scripts add to the "&Add ins" menu.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>
#include <sstream>

#include "GuiFixture.h"
#include "app/frame/QtUserInteraction.h"
#include "app/frame/StopButton.h"
#include "app/scripts/ReportDialogs.h"
#include "app/scripts/RunScriptWindow.h"
#include "app/scripts/ScriptRunDialog.h"
#include "app/scripts/VariableEditor.h"
#include "app/scripts/VbScriptLexer.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "platform/Format.h"
#include "script/Console.h"
#include "script/MenuManager.h"
#include "script/MsScriptEngine.h"
#include "script/report/RepHtml.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file into a string in binary mode, so line ends come back byte for byte and
// comparisons such as "kept\n" hold on every platform; a file that cannot be opened yields an
// empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Fixture for the script and report windows: it opens the shop example and adds templates to a
// model, and it picks combo box entries the way a user would, so that the dialogs' handlers run.
class ScriptsGui : public TGuiTest {
 protected:
  // Opens the shop example straight from its ExampleModel path, without copying it into the test's
  // folder first.
  TDesignerWindow& OpenShop() {
    TDesignerWindow* d = Frame().OpenFile(ExampleModel("shop.qex").string());
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // Appends a main-script template at model level, with its text split into lines. In this file,
  // language 1 goes with JScript bodies and language 2 with VBScript bodies. The category is
  // narrowed to a byte, so callers pass the small sc... category constants.
  static TTemplate* AddTemplate(TModel& model, const std::string& name, int category,
                                const std::string& text, int language = 1,
                                const std::string& languageWin = kAnyLanguageWin) {
    TTemplate* t = model.Templates.AddNew();
    t->Name = name;
    t->Level = tlModel;
    t->Language = language;
    t->Category = static_cast<std::uint8_t>(category);
    t->MainScript = true;
    t->LanguageWin = languageWin;
    t->Value = SplitLines(text);
    return t;
  }
  // Matches either the entry's data or its shown text, so callers can search by template name or
  // by caption; returns -1 when nothing matches.
  static int IndexOf(QComboBox* box, const QString& data) {
    for (int i = 0; i < box->count(); ++i)
      if (box->itemData(i).toString() == data || box->itemText(i) == data) return i;
    return -1;
  }
  // Chooses an entry of a combo box as the user does.
  static void Choose(QComboBox* box, int index) {
    // An ASSERT inside a helper only returns from the helper: a missing entry is reported, and the
    // calling test goes on with the box unchanged.
    ASSERT_GE(index, 0);
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks; emitting
    // it by hand runs the handlers that load the template's variants and settings.
    emit box->activated(index);
  }
};

// The RTF and HTML report dialogs write their files; the model keeps where they went.
TEST_F(ScriptsGui, ReportDialogsWriteTheShopDataDictionary) {
  // The RTF part checks the log page and the borders option; the HTML part checks the frameset and
  // the frames beside it. Each dialog is a local object, so it is destroyed at the end of its
  // block.
  TDesignerWindow& d = OpenShop();
  {
    TRtfReportDialog dialog(Global(), d.Model(), &Frame());
    dialog.show();
    const int at = IndexOf(dialog.TemplateBox(), QStringLiteral("DataDictionary"));
    Choose(dialog.TemplateBox(), at);
    // The shop's DataDictionary template is expected to offer the ENU variant first under the
    // test's default language.
    EXPECT_EQ(dialog.VariantBox()->currentText(), QStringLiteral("ENU"));
    EXPECT_EQ(dialog.RunButton()->text(), QStringLiteral("&Generate"));
    const fs::path output = Scratch() / "dict.rtf";
    dialog.OutputFile()->setText(QString::fromStdString(output.string()));
    dialog.Borders()->setChecked(false);  // also switches the grey cells off
    EXPECT_FALSE(dialog.Shading()->isChecked());
    EXPECT_FALSE(dialog.Shading()->isEnabled());
    SaveScreenshot(dialog, "rtf-report-dialog.png");
    // The click runs the report to the end before it returns, so LastRun and the output file can
    // be checked right away.
    QTest::mouseClick(dialog.RunButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.LastRun().Started);
    EXPECT_FALSE(dialog.LastRun().Failed) << dialog.LastRun().Error.Description;
    // After a run, the dialog switches its pages to the log.
    EXPECT_EQ(dialog.Pages()->currentWidget(), dialog.LogPage());
    const std::string rtf = ReadFile(output);
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf.substr(0, 40);
    EXPECT_NE(rtf.find("Customer"), std::string::npos);
    // No frames: the table cells have no borders.
    EXPECT_EQ(rtf.find("\\clbrdrt"), std::string::npos);
    // After an RTF run the model keeps the folder of the output as DocFileName; after the HTML run
    // below it keeps the index file's full path.
    EXPECT_EQ(d.Model().DocFileName, Scratch().string());
    SaveScreenshot(dialog, "rtf-report-dialog-log.png");
  }
  {
    THtmlReportDialog dialog(Global(), d.Model(), &Frame());
    dialog.show();
    Choose(dialog.TemplateBox(), IndexOf(dialog.TemplateBox(), QStringLiteral("DataDictionary")));
    EXPECT_GT(dialog.ReportType()->count(), 0);
    const fs::path output = Scratch() / "html" / "index.htm";
    dialog.OutputFile()->setText(QString::fromStdString(output.string()));
    SaveScreenshot(dialog, "html-report-dialog.png");
    QTest::mouseClick(dialog.RunButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.LastRun().Failed) << dialog.LastRun().Error.Description;
    const std::string index = ReadFile(output);
    // The text is lower-cased first, so the check passes whatever case the template writes the
    // frameset tag in.
    EXPECT_NE(LowerCase(index).find("<frameset"), std::string::npos) << index.substr(0, 200);
    // The entities are described in the frames beside the main file.
    bool customer = false;
    // Only the index's own folder is scanned, not its subfolders.
    for (const auto& entry : fs::directory_iterator(output.parent_path()))
      if (entry.path().extension() == ".htm" &&
          ReadFile(entry.path()).find("Customer") != std::string::npos)
        customer = true;
    EXPECT_TRUE(customer);
    // The frame lets scripts draw the diagram: the report has its picture.
    EXPECT_TRUE(fs::exists(output.parent_path() / "diagram.png"));
    // The log must not contain "left out", the text the HTML run writes when it skips part of the
    // report.
    EXPECT_EQ(dialog.LogPage()->toPlainText().indexOf(QStringLiteral("left out")), -1)
        << dialog.LogPage()->toPlainText().toStdString();
    EXPECT_EQ(d.Model().DocFileName, output.string());
  }
}

// The units follow the locale's measurement system; shown values are twips / 1440 or 567.
TEST_F(ScriptsGui, RtfDialogShowsThePageInTheLocalesUnits) {
  // The test builds the dialog under a US and then a German default locale, and expects inches or
  // centimetres. The default margin of 1417 twips is 1417/1440 = 0.984 in, shown as 0.98, or
  // 1417/567 = 2.499 cm, shown as 2.50.
  TDesignerWindow& d = OpenShop();
  // The process-wide default locale is saved here and restored after the loop, so later tests see
  // the locale they started with.
  const QLocale before;
  struct TCase {
    QLocale Locale;
    bool Inches;
    double Margin, Width, Height;
    const char* Suffix;
  };
  for (const TCase& c :
       {TCase{QLocale(QLocale::English, QLocale::UnitedStates), true, 0.98, 8.5, 11.0, " in"},
        TCase{QLocale(QLocale::German, QLocale::Germany), false, 2.50, 21.0, 29.7, " cm"}}) {
    // Set before the dialog is built, because the dialog's units, margins and page size are
    // checked straight after construction.
    QLocale::setDefault(c.Locale);
    TRtfReportDialog dialog(Global(), d.Model(), &Frame());
    EXPECT_EQ(dialog.Inches(), c.Inches);
    for (int side = 0; side < 4; ++side) {
      EXPECT_DOUBLE_EQ(dialog.Margin(side)->value(), c.Margin) << side;
      EXPECT_EQ(dialog.Margin(side)->suffix(), QString::fromUtf8(c.Suffix));
    }
    EXPECT_DOUBLE_EQ(dialog.PageWidth()->value(), c.Width);
    EXPECT_DOUBLE_EQ(dialog.PageHeight()->value(), c.Height);
    // Round trip of the default margin.
    EXPECT_EQ(dialog.ToTwips(dialog.FromTwips(1417)), 1417);
    // A paper sets the page, swapped for landscape.
    const int a4 = IndexOf(dialog.Paper(), QStringLiteral("A4"));
    Choose(dialog.Paper(), a4);
    // A4's short side is 210 mm: 210 / 25.4 = 8.27 in, or 21.0 cm. Letter (8.5 x 11 in) and A4 (21
    // x 29.7 cm) are the expected defaults of the two locales.
    const double shortSide = c.Inches ? 210 / 25.4 : 21.0;
    EXPECT_NEAR(dialog.PageWidth()->value(), shortSide, 0.01);
    // Orientation entry 1 swaps the sides: the short side becomes the height, and the width is
    // then the larger of the two.
    Choose(dialog.Orientation(), 1);
    EXPECT_NEAR(dialog.PageHeight()->value(), shortSide, 0.01);
    EXPECT_GT(dialog.PageWidth()->value(), dialog.PageHeight()->value());
  }
  QLocale::setDefault(before);
}

// Report dialogs start on the variant of the current language, else on "enu".
TEST_F(ScriptsGui, ReportDialogStartsOnTheVariantOfTheCurrentLanguage) {
  // Two templates share the name "Words" and differ only in LanguageWin, so the template box lists
  // one entry with two variants.
  TDesignerWindow& d = OpenShop();
  const std::string body = "function Main() { Log.Writeln(Template.LanguageWin); }";
  AddTemplate(d.Model(), "Words", scRtfReports, body, 1, "enu");
  AddTemplate(d.Model(), "Words", scRtfReports, body, 1, "deu");
  // The configured language is saved and put back after the loop. Cases: DEU has its own variant;
  // FRA has none and falls back to ENU; ENU matches directly.
  const std::string language = Global().Config().DefaultLanguage();
  for (const auto& [current, expected] :
       {std::pair{"DEU", "DEU"}, std::pair{"FRA", "ENU"}, std::pair{"ENU", "ENU"}}) {
    Global().Config().SetDefaultLanguage(current);
    TRtfReportDialog dialog(Global(), d.Model(), &Frame());
    Choose(dialog.TemplateBox(), IndexOf(dialog.TemplateBox(), QStringLiteral("Words")));
    ASSERT_EQ(dialog.VariantBox()->count(), 2);
    // The box shows variants in upper case, while the templates store them in lower case; the next
    // check compares the stored value with SameText, ignoring case.
    EXPECT_EQ(dialog.VariantBox()->currentText(), QString::fromUtf8(expected)) << current;
    ASSERT_NE(dialog.CurrentTemplate(), nullptr);
    EXPECT_TRUE(SameText(dialog.CurrentTemplate()->LanguageWin, expected));
  }
  Global().Config().SetDefaultLanguage(language);
}

// The script defines one variable of each kind 0 to 4. The test expects a line edit, a check box,
// a spin box, a date edit and a combo box, in that order. Rows is preset to 7, and the Style
// entries carry the values 10 and 20. Main joins the values with "|"; Day is not logged.
constexpr const char* kVariablesScript = R"(function DefineVariables() {
  Variables.DefineVariable("Title", "Report title", 0);
  Variables.DefineVariable("Details", "With details", 1);
  Variables.DefineVariable("Rows", "Rows", 2);
  Variables.DefineVariable("Day", "Day", 3);
  Variables.DefineVariable("Style", "Style", 4);
  Variables.AddItemToCombo("Style", "Plain", 10);
  Variables.AddItemToCombo("Style", "Fancy", 20);
  Variables.Rows = 7;
}
function Main() {
  Log.Writeln(Variables.Title + "|" + Variables.Details + "|" + Variables.Rows + "|" +
              Variables.GetNameFromCombo("Style") + "|" + Variables.GetValueFromCombo("Style"));
}
)";

// The settings page shows what DefineVariables defined; the run sees the values set there.
TEST_F(ScriptsGui, ExecuteScriptDialogRunsWithTheSettingsTheUserMade) {
  TDesignerWindow& d = OpenShop();
  AddTemplate(d.Model(), "WithVariables", scDefault, kVariablesScript);
  // When a template name is passed, the template box holds just that one entry, and its settings
  // page is filled from DefineVariables as the dialog is built.
  TScriptRunDialog dialog(Global(), &d.Model(), &Frame(), "WithVariables");
  dialog.show();
  ASSERT_EQ(dialog.TemplateBox()->count(), 1);
  // The inputs come in the order DefineVariables defined them, which is why the casts below go by
  // index.
  const std::vector<QWidget*>& inputs = dialog.Settings()->Inputs();
  ASSERT_EQ(inputs.size(), 5u);
  auto* title = qobject_cast<QLineEdit*>(inputs[0]);
  auto* details = qobject_cast<QCheckBox*>(inputs[1]);
  auto* rows = qobject_cast<QSpinBox*>(inputs[2]);
  auto* day = qobject_cast<QDateEdit*>(inputs[3]);
  auto* style = qobject_cast<QComboBox*>(inputs[4]);
  ASSERT_TRUE(title && details && rows && day && style);
  EXPECT_EQ(details->text(), QStringLiteral("With details"));
  EXPECT_EQ(rows->value(), 7);  // the value the script gave
  // The combo starts with no selection until the user picks one.
  EXPECT_EQ(style->currentIndex(), -1);
  ASSERT_EQ(style->count(), 2);
  // keyClicks types the text as the user would, so the edit's own signals fire, not only its
  // contents change.
  QTest::keyClicks(title, QStringLiteral("Shop"));
  details->setChecked(true);
  rows->setValue(12);
  // Index 1 is "Fancy", whose value is 20. The run should therefore log "Shop|true|12|Fancy|20",
  // with the check box printing as true.
  style->setCurrentIndex(1);
  SaveScreenshot(dialog, "execute-script-settings.png");
  QTest::mouseClick(dialog.RunButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.LastRun().Failed) << dialog.LastRun().Error.Description;
  EXPECT_EQ(dialog.LogPage()->toPlainText(), QStringLiteral("Shop|true|12|Fancy|20\n"));
  // The properties page names the template.
  dialog.Pages()->setCurrentIndex(1);
  SaveScreenshot(dialog, "execute-script-properties.png");
}

// Without DefineVariables the log says so and the settings stay empty; Run still runs Main.
TEST_F(ScriptsGui, TemplateWithoutDefineVariablesStillRuns) {
  // A template with only Main: the dialog looks for DefineVariables while it is being built, logs
  // the engine's not-found message at once, and leaves the settings empty.
  TDesignerWindow& d = OpenShop();
  AddTemplate(d.Model(), "Plain", scDefault, "function Main() { Log.Writeln('main ran'); }");
  TScriptRunDialog dialog(Global(), &d.Model(), &Frame(), "Plain");
  EXPECT_TRUE(dialog.Settings()->Inputs().empty());
  const std::string missing = Format(TScriptEngine::kMsgMethodNotFound, "DefineVariables");
  EXPECT_EQ(dialog.LogPage()->toPlainText().toStdString(), missing + "\n");
  EXPECT_TRUE(dialog.Run());
  // Run appends to the log rather than clearing it, so the construction message stays above Main's
  // output.
  EXPECT_EQ(dialog.LogPage()->toPlainText().toStdString(), missing + "\nmain ran\n");
}

// A script error in a dialog run is shown in the engine's error box.
TEST_F(ScriptsGui, ScriptErrorInADialogRunIsShownWithItsLine) {
  TDesignerWindow& d = OpenShop();
  AddTemplate(d.Model(), "Broken", scDefault,
              "function DefineVariables() {}\nfunction Main() {\n  nosuch.call();\n}");
  TScriptRunDialog dialog(Global(), &d.Model(), &Frame(), "Broken");
  EXPECT_FALSE(dialog.Run());
  EXPECT_TRUE(dialog.LastRun().Failed);
  ASSERT_FALSE(Ui.Messages.empty());
  const TScriptedUserInteraction::TMessage& shown = Ui.Messages.back();
  EXPECT_EQ(shown.Kind, TMessageKind::Error);
  // The error box offers only a Yes button.
  EXPECT_EQ(shown.Buttons, static_cast<TMsgButtons>(mbYes));
  EXPECT_NE(shown.Text.find("\r\nLine 3\r\n"), std::string::npos) << shown.Text;
  EXPECT_NE(shown.Text.find("Template Broken"), std::string::npos) << shown.Text;
}

// --- Runs that need the event loop: the program's user interaction, answering itself ---

class TAnsweringUi : public TQtUserInteraction {
 public:
  // Records each question and answers from the queue in order; once the queue is empty, every
  // further question gets Cancel. Everything else, including the event loop pumping, comes from
  // TQtUserInteraction.
  TModalResult ShowMessage(TMessageKind, const std::string& text, TMsgButtons) override {
    Texts.push_back(text);
    if (Answers.empty()) return TModalResult::Cancel;
    const TModalResult answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::vector<std::string> Texts;
  std::deque<TModalResult> Answers;
};

// Tests that need a real event loop during a run: the Qt-based interaction replaces the scripted
// one for the whole test.
class ScriptsLoopGui : public ScriptsGui {
 protected:
  void SetUp() override {
    ScriptsGui::SetUp();
    // Installed after the base SetUp, which sets up the scripted interaction this replaces.
    SetUserInteraction(&m_Qt);
  }
  void TearDown() override {
    // The scripted interaction is restored before the base TearDown, so the base cleanup runs with
    // the interaction it installed.
    SetUserInteraction(&Ui);
    ScriptsGui::TearDown();
  }
  TAnsweringUi m_Qt;
};

// A VBScript loop with no exit: it ends only by an abort, which the tests expect to take effect at
// the next Log.Writeln.
constexpr const char* kEndless = R"(Sub Main
  Dim n
  n = 0
  Do
    n = n + 1
    Log.Writeln n
  Loop
End Sub
)";

// Closing while busy asks; No keeps the run going, Yes stops it and closes the dialog.
TEST_F(ScriptsLoopGui, ClosingABusyDialogAsksAndYesStopsTheRun) {
  TDesignerWindow& d = OpenShop();
  AddTemplate(d.Model(), "Endless", scDefault, kEndless, 2);
  TScriptRunDialog dialog(Global(), &d.Model(), &Frame(), "Endless");
  dialog.show();
  // The first close question is answered No, the second Yes.
  m_Qt.Answers = {TModalResult::No, TModalResult::Yes};
  // The timers fire while Run below is still busy, because the run pumps the event loop. They are
  // parented to the dialog, so they are dropped if it is destroyed first. At 50 ms the first close
  // asks, and No keeps the run going; at 150 ms the state is checked and the second close gets
  // Yes.
  QTimer::singleShot(50, &dialog, [&dialog] { dialog.close(); });
  QTimer::singleShot(150, &dialog, [&dialog] {
    EXPECT_TRUE(dialog.isVisible());  // No kept it open and running
    EXPECT_TRUE(dialog.Busy());
    EXPECT_FALSE(dialog.RunButton()->isEnabled());
    dialog.close();
  });
  // Run only returns once the Yes answer aborts the script, and it reports false for an aborted
  // run.
  EXPECT_FALSE(dialog.Run());
  EXPECT_TRUE(dialog.LastRun().Aborted);
  EXPECT_EQ(m_Qt.Texts, (std::vector<std::string>{TScriptRunDialog::kMsgAbortScript,
                                                  TScriptRunDialog::kMsgAbortScript}));
  EXPECT_FALSE(dialog.isVisible());
  // The abort flag must be cleared once the run has ended, so the next run does not stop at once.
  EXPECT_FALSE(UserInteraction().AbortRequested());
}

// Stop in the run-script window ends an endless script at its next console line.
TEST_F(ScriptsLoopGui, StopInTheRunScriptWindowEndsALongScript) {
  // The model provider returns null, so the script runs with no model.
  TRunScriptWindow window(
      Global(), [] { return nullptr; }, &Frame());
  window.show();
  window.SetLanguage("VBScript");
  window.Editor()->setText(QString::fromUtf8(kEndless));
  // The timer is owned by the Stop button. It fires during the blocking Run below, at a moment
  // when Stop must already be visible.
  QTimer::singleShot(100, window.Stop(), [&window] {
    EXPECT_TRUE(window.Stop()->isVisible());
    QTest::mouseClick(window.Stop(), Qt::LeftButton);
  });
  const TScriptRunResult run = window.Run();
  EXPECT_TRUE(run.Aborted);
  // More than one console line shows that the loop ran for a while before Stop took effect.
  EXPECT_GT(window.Console()->blockCount(), 1);
  // After the run, Stop is disabled and Run is enabled again.
  EXPECT_FALSE(window.Stop()->isEnabled());
  EXPECT_TRUE(window.RunButton()->isEnabled());
}

// --- The run-script window ---

TEST_F(ScriptsGui, RunScriptWindowWritesToItsConsole) {
  TDesignerWindow& d = OpenShop();
  // The provider is asked for the model when a script runs; here it hands out the open shop model.
  TRunScriptWindow window(
      Global(), [&d] { return &d.Model(); }, &Frame());
  window.show();
  window.SetLanguage("JScript");
  // Write adds no line end, so 'a', 'b' and 'c' build one line "abc". The second line depends on
  // the model having entities.
  window.Editor()->setText(QStringLiteral(
      "function Main() {\n  Log.Write('a');\n  Log.Write('b');\n  Log.Writeln('c');\n"
      "  Log.Writeln(Model.CountEntities > 0 ? 'entities' : 'none');\n}\n"));
  QTest::mouseClick(window.RunButton(), Qt::LeftButton);
  EXPECT_EQ(window.Console()->toPlainText(), QStringLiteral("abc\nentities\n"));
  // Clear empties the console; SaveToFile writes its lines.
  const fs::path saved = Scratch() / "console.txt";
  // The second script checks that Clear empties the console before 'kept' is written, and that
  // SaveToFile writes only that line.
  window.Editor()->setText(QString::fromStdString(
      "function Main() {\n  Log.Clear();\n  Log.Writeln('kept');\n  Log.SaveToFile('" +
      saved.string() + "');\n}\n"));
  const TScriptRunResult run = window.Run();
  EXPECT_FALSE(run.Failed) << run.Error.Description;
  EXPECT_EQ(window.Console()->toPlainText(), QStringLiteral("kept\n"));
  EXPECT_EQ(ReadFile(saved), "kept\n");
}

// The highlighting follows the language: VBScript's own for language 2, JScript's else.
TEST_F(ScriptsGui, RunScriptWindowHighlightsTheChosenLanguage) {
  TRunScriptWindow window(
      Global(), [] { return nullptr; }, &Frame());
  // A fixed size keeps the screenshots comparable between runs.
  window.resize(760, 560);
  window.show();
  window.SetLanguage("VBScript");
  ASSERT_NE(qobject_cast<TVbScriptLexer*>(window.Lexer()), nullptr);
  window.Editor()->setText(
      QStringLiteral("' Lists the entities\nSub Main\n  Dim n\n  n = 42\n"
                     "  Log.Writeln \"Entities: \" & Model.CountEntities\nEnd Sub\n"));
  // Scintilla styles text lazily; colourising the whole document (0 to -1) first makes
  // SCI_GETSTYLEAT return real styles.
  window.Editor()->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
  // Turns a zero-based line and column into a document position and reads that character's style.
  auto styleAt = [&window](int line, int index) {
    const long position = window.Editor()->positionFromLineIndex(line, index);
    return static_cast<int>(
        window.Editor()->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position));
  };
  EXPECT_EQ(styleAt(0, 3), TVbScriptLexer::Comment);
  EXPECT_EQ(styleAt(1, 0), TVbScriptLexer::Keyword);  // Sub
  EXPECT_EQ(styleAt(1, 4), TVbScriptLexer::Default);  // Main
  // "  n = 42": column 7 is the '2', the second digit of the number.
  EXPECT_EQ(styleAt(3, 7), TVbScriptLexer::Number);   // 42
  // Column 14 is the opening quote after "  Log.Writeln ".
  EXPECT_EQ(styleAt(4, 14), TVbScriptLexer::String);  // "Entities: "
  EXPECT_EQ(styleAt(5, 0), TVbScriptLexer::Keyword);  // End
  SaveScreenshot(window, "run-script-vbscript.png");
  // Switching the language replaces the lexer: the JScript one is a different class that reports
  // "JavaScript".
  window.SetLanguage("JScript");
  EXPECT_NE(window.Lexer(), nullptr);
  EXPECT_EQ(qobject_cast<TVbScriptLexer*>(window.Lexer()), nullptr);
  EXPECT_STREQ(window.Lexer()->language(), "JavaScript");
  window.Editor()->setText(
      QStringLiteral("// Lists the entities\nfunction Main() {\n  var n = Model.CountEntities;\n"
                     "  Log.Writeln(\"Entities: \" + n);\n}\n"));
  SaveScreenshot(window, "run-script-jscript.png");
}

// A VBScript line splits on its own: comments, strings with doubled quotes, Rem, numbers.
TEST(VbScriptLexer, StylesOneLine) {
  using L = TVbScriptLexer;
  struct TCase {
    const char* Line;
    std::vector<int> Expected;  // per character
  };
  // Expands (count, style) runs into one style per character.
  const auto repeat = [](std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> styles;
    for (const auto& [count, style] : runs) styles.insert(styles.end(), count, style);
    return styles;
  };
  for (const TCase& c : {
           // "If" takes 2 characters as Keyword, " x " takes 3 as Default, and "Then" takes 4 as
           // Keyword. In the next case, the doubled quote inside "it""s" does not end the string,
           // so the string covers 7 characters. REM is matched whatever its case. A digit inside
           // the name x1 stays Default. An unclosed string runs to the end of the line.
           TCase{"If x Then", repeat({{2, L::Keyword}, {3, L::Default}, {4, L::Keyword}})},
           TCase{"a = \"it\"\"s\" ' c",
                 repeat({{4, L::Default}, {7, L::String}, {1, L::Default}, {3, L::Comment}})},
           TCase{"REM all of it", repeat({{13, L::Comment}})},
           TCase{"x1 = 12", repeat({{5, L::Default}, {2, L::Number}})},
           TCase{"s = \"open", repeat({{4, L::Default}, {5, L::String}})},
       })
    EXPECT_EQ(L::StyleLine(QByteArray(c.Line)), c.Expected) << c.Line;
}

// A script error shows the engine's box and puts the cursor where the error is.
TEST_F(ScriptsGui, RunScriptErrorPlacesTheCursor) {
  // Line is zero-based: the JScript error is on the third line (2), and the VBScript syntax error
  // is the "a = a +" line (3).
  struct TCase {
    const char* Language;
    const char* Text;
    int Line;
  };
  for (const TCase& c :
       {TCase{"JScript", "function Main() {\n  var a = 1;\n  a = nosuch + 1;\n}\n", 2},
        TCase{"VBScript", "Sub Main\n  Dim a\n  a = 1\n  a = a +\nEnd Sub\n", 3}}) {
    TRunScriptWindow window(
        Global(), [] { return nullptr; }, &Frame());
    window.show();
    window.SetLanguage(c.Language);
    window.Editor()->setText(QString::fromUtf8(c.Text));
    // The cursor is put at the start first, so the later check proves the error moved it there.
    window.Editor()->setCursorPosition(0, 0);
    // Cleared so that exactly one message must come from this run.
    Ui.Messages.clear();
    const TScriptRunResult run = window.Run();
    ASSERT_TRUE(run.Failed) << c.Language;
    EXPECT_EQ(run.Error.Line, c.Line) << c.Language;
    int line = -1;
    int index = -1;
    window.Editor()->getCursorPosition(&line, &index);
    EXPECT_EQ(line, run.Error.Line) << c.Language;
    EXPECT_EQ(index, run.Error.Column) << c.Language;
    // The line stays marked, also when the editor has no focus.
    EXPECT_NE(window.Editor()->markersAtLine(c.Line) & (1 << TRunScriptWindow::kErrorMarker), 0u);
    EXPECT_EQ(window.Editor()->markersAtLine(0), 0u);
    SaveScreenshot(window, (std::string("run-script-error-") + c.Language + ".png").c_str());
    ASSERT_EQ(Ui.Messages.size(), 1u) << c.Language;
    EXPECT_NE(Ui.Messages[0].Text.find("\r\nLine " + std::to_string(c.Line + 1) + "\r\n"),
              std::string::npos)
        << Ui.Messages[0].Text;
  }
}

// Save and load keep the text and follow the extension's language; closing after a change
// asks "Save file ?": Cancel stays, No closes.
TEST_F(ScriptsGui, RunScriptWindowLoadsSavesAndAsksBeforeClosing) {
  TRunScriptWindow window(
      Global(), [] { return nullptr; }, &Frame());
  window.show();
  // A new window starts unmodified; setText sets the flag, and a successful SaveFile clears it.
  EXPECT_FALSE(window.Modified());
  window.SetLanguage("VBScript");
  window.Editor()->setText(QStringLiteral("Sub Main\n  Log.Writeln \"saved\"\nEnd Sub\n"));
  EXPECT_TRUE(window.Modified());
  const fs::path file = Scratch() / "hello.vbs";
  ASSERT_TRUE(window.SaveFile(file.string()));
  EXPECT_FALSE(window.Modified());
  EXPECT_EQ(ReadFile(file), "Sub Main\n  Log.Writeln \"saved\"\nEnd Sub\n");

  TRunScriptWindow other(
      Global(), [] { return nullptr; }, &Frame());
  other.SetLanguage("JScript");
  // Loading a .vbs file switches the window to VBScript, even though it was set to JScript;
  // loading also leaves the text unmodified.
  ASSERT_TRUE(other.LoadFile(file.string()));
  EXPECT_EQ(other.Language(), "VBScript");
  EXPECT_FALSE(other.Modified());
  EXPECT_EQ(other.Editor()->text().toStdString(), ReadFile(file));
  other.Run();
  EXPECT_EQ(other.Console()->toPlainText(), QStringLiteral("saved\n"));

  // Shown first, so that close and the visibility checks describe a real window.
  other.show();
  other.Editor()->append(QStringLiteral("' more\n"));
  EXPECT_TRUE(other.Modified());
  // Ui.Answer sets the reply to the next question: Cancel keeps the window open, No closes it
  // without saving.
  Ui.Answer(TModalResult::Cancel);
  other.close();
  EXPECT_TRUE(other.isVisible());
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, TRunScriptWindow::kMsgSave);
  EXPECT_EQ(Ui.Messages[0].Kind, TMessageKind::Confirmation);
  Ui.Answer(TModalResult::No);
  other.close();
  EXPECT_FALSE(other.isVisible());
  // Yes saves to the window's file, then closes.
  window.Editor()->append(QStringLiteral("' yes\n"));
  Ui.Answer(TModalResult::Yes);
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_NE(ReadFile(file).find("' yes"), std::string::npos);
}

// The frame opens the run-script window from its menu.
TEST_F(ScriptsGui, FrameOpensTheRunScriptWindow) {
  // The window is created the first time the runscript command is triggered.
  EXPECT_EQ(Frame().RunScriptWindow(), nullptr);
  Frame().Action("runscript")->trigger();
  ASSERT_NE(Frame().RunScriptWindow(), nullptr);
  EXPECT_TRUE(Frame().RunScriptWindow()->isVisible());
  Frame().RunScriptWindow()->close();
}

// A command a script adds appears under "&Add ins" and runs its template's procedure
// against the current model; Clear hides the menu again.
TEST_F(ScriptsGui, MenuCommandAddedByAScriptAppearsAndRuns) {
  TDesignerWindow& d = OpenShop();
  // The caption is shown in the menu, and the command runs template 'Counter', procedure 'Count'.
  AddTemplate(d.Model(), "AddIns", scDefault,
              "function Main() { MenuManager.AddMenuItem('Count entities', 'Counter', 'Count'); }");
  AddTemplate(d.Model(), "Counter", scDefault,
              "function Count() { Alert('entities: ' + Model.CountEntities); }");
  QMenu* addIns = Frame().AddInsMenu();
  ASSERT_NE(addIns, nullptr);
  // The Add ins menu stays hidden while it has no commands.
  EXPECT_FALSE(addIns->menuAction()->isVisible());
  TConsole log;
  // Runs AddIns' Main directly against the model, with output going to a local console.
  const TScriptRunResult setup =
      RunTemplateProcedure(*d.Model().Templates.FindByName("AddIns"), "Main", &d.Model(), log);
  EXPECT_FALSE(setup.Failed) << setup.Error.Description;
  EXPECT_TRUE(addIns->menuAction()->isVisible());
  ASSERT_EQ(addIns->actions().size(), 1);
  QAction* entry = addIns->actions().front();
  EXPECT_EQ(entry->text(), QStringLiteral("Count entities"));
  SaveScreenshot(Frame(), "frame-addins-menu.png");
  Ui.Messages.clear();
  // The command runs Counter.Count, whose Alert arrives as one message in the scripted
  // interaction.
  entry->trigger();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text.rfind("entities: ", 0), 0u) << Ui.Messages[0].Text;
  long long count = 0;
  // substr(10) skips "entities: ", which is ten characters, leaving the count to parse.
  EXPECT_TRUE(TryStrToInt(Ui.Messages[0].Text.substr(10), count)) << Ui.Messages[0].Text;
  EXPECT_GT(count, 0);
  // Clearing the application's menu manager removes the commands and hides the menu again.
  ApplicationMenuManager().Clear();
  EXPECT_FALSE(addIns->menuAction()->isVisible());
  EXPECT_TRUE(addIns->actions().isEmpty());
}

}  // namespace

namespace {

// SysUtils.ExecuteScript opens the modal "Execute script" dialog for the named template,
// with the caption and procedure the script gives.
TEST_F(ScriptsGui, ExecuteScriptFromAScriptOpensTheDialog) {
  TDesignerWindow& d = OpenShop();
  // Opener's Main asks ExecuteScript for template 'Target' under the caption 'Second step',
  // running procedure 'Step'.
  AddTemplate(d.Model(), "Opener", scDefault,
              "function DefineVariables() {}\n"
              "function Main() { ExecuteScript('Second step', 'Target', 'Step'); }");
  AddTemplate(d.Model(), "Target", scDefault,
              "function DefineVariables() {}\nfunction Step() { Log.Writeln('step ran'); }");
  QString title;
  QString log;
  // A zero timer fires once the modal dialog's event loop is running, while opener.Run below is
  // still blocked. If no script dialog is modal, it returns and leaves the title empty, so the
  // checks after Run fail.
  QTimer::singleShot(0, [&title, &log] {
    auto* dialog = qobject_cast<TScriptRunDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle();
    EXPECT_EQ(dialog->TemplateBox()->count(), 1);
    EXPECT_EQ(dialog->TemplateBox()->currentData().toString(), QStringLiteral("Target"));
    SaveScreenshot(*dialog, "execute-script-from-script.png");
    QTest::mouseClick(dialog->RunButton(), Qt::LeftButton);
    log = dialog->LogPage()->toPlainText();
    dialog->close();
  });
  TScriptRunDialog opener(Global(), &d.Model(), &Frame(), "Opener");
  // Run returns only after the nested dialog has closed.
  EXPECT_TRUE(opener.Run()) << opener.LastRun().Error.Description;
  EXPECT_EQ(title, QStringLiteral("Second step"));
  // 'Step' ran instead of Main, and its log was read before the dialog closed.
  EXPECT_EQ(log, QStringLiteral("step ran\n"));
}

// Without style sheets below the style root only the variants without them are offered.
TEST_F(ScriptsGui, HtmlDialogOffersStyleSheetVariantsOnlyWithStyleSheets) {
  TDesignerWindow& d = OpenShop();
  int withSheets = 0;
  {
    // With the configured style folder the dialog finds style sheets; the number of report types
    // it offers is kept for comparison.
    THtmlReportDialog dialog(Global(), d.Model(), &Frame());
    ASSERT_FALSE(dialog.Html().StyleTemplates().empty());
    withSheets = dialog.ReportType()->count();
    EXPECT_GT(dialog.Style()->count(), 0);
  }
  // The styles path is saved, pointed at an empty folder for the second dialog, then restored.
  const std::string styles = Global().Config().PathStyles();
  fs::create_directories(Scratch() / "nostyles");
  Global().Config().SetPathStyles((Scratch() / "nostyles").string());
  {
    THtmlReportDialog dialog(Global(), d.Model(), &Frame());
    EXPECT_TRUE(dialog.Html().StyleTemplates().empty());
    EXPECT_LT(dialog.ReportType()->count(), withSheets);
    // Each report variant that needs CSS must be missing from the report type box.
    for (const auto& v : dialog.Html().ReportTemplates()) {
      if (v->CSS) {
        EXPECT_EQ(dialog.ReportType()->findText(QString::fromStdString(v->Caption)), -1);
      }
    }
    EXPECT_EQ(dialog.Style()->count(), 0);
  }
  Global().Config().SetPathStyles(styles);
}

}  // namespace

namespace {

// The report dialog's Stop ends a report script at its next log line; nothing is written.
TEST_F(ScriptsLoopGui, StopInAReportDialogEndsTheReport) {
  TDesignerWindow& d = OpenShop();
  // The endless VBScript is added as an RTF report template, so the report dialog runs it.
  AddTemplate(d.Model(), "Endless", scRtfReports, kEndless, 2);
  TRtfReportDialog dialog(Global(), d.Model(), &Frame());
  dialog.show();
  Choose(dialog.TemplateBox(), IndexOf(dialog.TemplateBox(), QStringLiteral("Endless")));
  const fs::path output = Scratch() / "endless.rtf";
  dialog.OutputFile()->setText(QString::fromStdString(output.string()));
  // While the report runs, Exit is disabled; the timer clicks Stop during the blocking click on
  // Run below.
  QTimer::singleShot(100, dialog.Stop(), [&dialog] {
    EXPECT_FALSE(dialog.ExitButton()->isEnabled());
    QTest::mouseClick(dialog.Stop(), Qt::LeftButton);
  });
  QTest::mouseClick(dialog.RunButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.LastRun().Aborted);
  // An aborted report leaves no output file, keeps the dialog open and enables Exit again.
  EXPECT_FALSE(fs::exists(output));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.ExitButton()->isEnabled());
  EXPECT_GT(dialog.LogPage()->blockCount(), 1);
}

// The dialog opens on the template that ran last.
TEST_F(ScriptsGui, ExecuteScriptDialogReopensOnTheLastTemplate) {
  TDesignerWindow& d = OpenShop();
  for (const char* name : {"Alpha", "Beta"})
    AddTemplate(d.Model(), name, scDefault, "function DefineVariables() {}\nfunction Main() {}");
  {
    // Without a template name the box lists every default-category template and does not start on
    // Beta.
    TScriptRunDialog dialog(Global(), &d.Model(), &Frame());
    const int beta = IndexOf(dialog.TemplateBox(), QStringLiteral("Beta"));
    ASSERT_GE(beta, 0);
    EXPECT_NE(dialog.TemplateBox()->currentIndex(), beta);
    Choose(dialog.TemplateBox(), beta);
    EXPECT_TRUE(dialog.Run());
  }
  // A new dialog opens on Beta, so the last-run choice outlasts the dialog that made it.
  TScriptRunDialog again(Global(), &d.Model(), &Frame());
  EXPECT_EQ(again.TemplateBox()->currentData().toString(), QStringLiteral("Beta"));
  ASSERT_NE(again.CurrentTemplate(), nullptr);
  EXPECT_EQ(again.CurrentTemplate()->Name, "Beta");
}

}  // namespace

// The application-start event scripts run without a model: one adds a menu command, one
// without "Main" shows its error.
TEST_F(ScriptsGui, StartUpEventScriptsRunAndAFailingOneIsShown) {
  // Adds an application-level template with EventScriptType 1 to the user definitions rather than
  // to a model, so it runs at start-up.
  auto event = [this](const std::string& name, const std::string& text) {
    TTemplate* t = Global().UserDefinitions().SystemTemplates.AddNew();
    t->Name = name;
    t->Language = 1;
    t->MainScript = true;
    t->EventScriptType = 1;
    t->LanguageWin = kAnyLanguageWin;
    t->Value = SplitLines(text);
  };
  // At start-up there is no Model object: typeof Model gives "undefined", which ends up in the
  // menu caption.
  event("AddsCommand",
        "function Main() { MenuManager.AddMenuItem('Started ' + typeof Model, 'X', 'Y'); }");
  // A template with no Main: its run fails and one message reports the missing procedure.
  event("NoMain", "var x = 1;");
  QMenu* addIns = Frame().AddInsMenu();
  ASSERT_NE(addIns, nullptr);
  Ui.Messages.clear();
  // Both scripts run: one adds exactly one command, and the other adds exactly one message.
  Frame().RunStartupScripts();
  ASSERT_EQ(addIns->actions().size(), 1);
  EXPECT_EQ(addIns->actions().front()->text(), QStringLiteral("Started undefined"));
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_NE(Ui.Messages[0].Text.find("\"Main\" was not found"), std::string::npos)
      << Ui.Messages[0].Text;
  // Cleared so the added command does not stay in the frame's menu.
  ApplicationMenuManager().Clear();
}
