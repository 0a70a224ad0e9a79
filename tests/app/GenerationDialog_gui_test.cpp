// The generation dialog on the shipped examples: its options follow the database, a run
// writes what the command-line tool writes, the errors question answered No writes nothing,
// Stop aborts a run, a failed save offers another name, the letter case, the entity list,
// the defaults and the viewer.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <sstream>
#include <unordered_set>

#include "RunsFixture.h"
#include "app/dialogs/FileViewer.h"
#include "app/dialogs/GenerationDialog.h"
#include "app/dialogs/MessagePane.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Template.h"
#include "core/tools.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

// Fixture that holds the dialog under test in m_Dialog, so it stays alive while the test drives
// its widgets and is destroyed in TearDown.
class GenerationDialogGui : public TRunsTest {
 protected:
  // Each call replaces the previous dialog, because assigning to the unique_ptr destroys the old
  // one. selected holds entity IDs, which "Only selected entities" later uses. The dialog is shown
  // rather than executed, so the test keeps control and can read and click its widgets.
  TGenerationDialog& Dialog(TDesignerWindow& d, std::vector<std::int32_t> selected = {}) {
    m_Dialog =
        std::make_unique<TGenerationDialog>(Global(), d.Model(), std::move(selected), &Frame());
    m_Dialog->show();
    return *m_Dialog;
  }
  void TearDown() override {
    // The dialog was built on the frame and the model, so it is destroyed before the base
    // fixture's teardown runs.
    m_Dialog.reset();
    TRunsTest::TearDown();
  }
  // Every option the database serves switched on, integrity declared where it can be.
  static void CheckEverything(TGenerationDialog& g) {
    // An option name may have a checkbox, an integrity list, or both. Checkboxes take their own
    // enabled state, so disabled options stay off. Integrity lists go to index 0, the declared
    // state; index 1 is what disabled lists show in the first test.
    for (const std::string& variable : GenerationOptionNames()) {
      if (QCheckBox* box = g.OptionBox(variable)) box->setChecked(box->isEnabled());
      if (QComboBox* list = g.IntegrityBox(variable)) list->setCurrentIndex(0);
    }
  }
  static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static std::string Read(const fs::path& file) { return ReadWholeFile(file); }
  // The script without the header line that carries the generation time.
  static std::string WithoutTimeStamp(const std::string& script) {
    std::string kept;
    for (const std::string& line : SplitLines(script))
      if (line.find(", generated ") == std::string::npos) kept += line + "\n";
    return kept;
  }

  std::unique_ptr<TGenerationDialog> m_Dialog;
};

TEST_F(GenerationDialogGui, OptionsTheDatabaseCannotServeAreDisabledAndClear) {
  TDesignerWindow& d = OpenExample("shop-sqlite.qex");
  // The model's defaults ask for domains, which SQLite does not have.
  d.Model().DomainsGener = true;
  d.Model().TablesGener = true;
  TGenerationDialog& g = Dialog(d);
  SaveScreenshot(g, "generation-dialog.png");
  // Counting the disabled controls makes sure the loop below actually checked at least one
  // disabled control.
  int disabled = 0;
  for (const std::string& variable : GenerationOptionNames()) {
    QCheckBox* box = g.OptionBox(variable);
    QComboBox* list = g.IntegrityBox(variable);
    ASSERT_TRUE(box || list) << variable;
    QWidget* control = box ? static_cast<QWidget*>(box) : list;
    // Whether each control is enabled must match GenerationOptionEnabled for this model.
    EXPECT_EQ(GenerationOptionEnabled(d.Model(), variable), control->isEnabled()) << variable;
    if (!control->isEnabled()) {
      ++disabled;
      if (box) {
        EXPECT_FALSE(box->isChecked()) << variable;
      }
      if (list) {
        // A disabled integrity list rests on index 1, the undeclared choice.
        EXPECT_EQ(1, list->currentIndex()) << variable;
      }
    }
  }
  EXPECT_GT(disabled, 0);
  EXPECT_FALSE(g.OptionBox("LDOMAINGENER")->isEnabled());
  EXPECT_FALSE(g.Options().Switches.DomainGener);
  EXPECT_TRUE(g.OptionBox("LTABLEGENER")->isChecked());
  // Checking a disabled option programmatically still generates nothing for it.
  g.OptionBox("LDOMAINGENER")->setChecked(true);
  EXPECT_FALSE(g.Options().Switches.DomainGener);
  // Stop is only enabled while a run is in progress.
  EXPECT_FALSE(g.Button("stop")->isEnabled());
  EXPECT_EQ(QString::fromUtf8(TGenerationDialog::kCaption), g.windowTitle());
}

TEST_F(GenerationDialogGui, GeneratesTheShopExampleAsTheCommandLineDoes) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TGenerationDialog& g = Dialog(d);
  CheckEverything(g);
  // With Check Script on and the unmodified example, no question is expected, as the empty
  // Ui.Messages below confirms.
  g.CheckScriptBox()->setChecked(true);
  const fs::path script = Scratch() / "dialog.sql";
  g.FileEdit()->setText(QString::fromStdString(script.string()));
  // A real mouse click goes through the button's signal path, not through a direct call to
  // Generate().
  Click(g.Button("generate"));
  ASSERT_TRUE(fs::exists(script)) << g.Messages().Text().toStdString();
  EXPECT_EQ(script.string(), g.WrittenFile());
  // The streamed Ui.Texts().front() is only evaluated when the expectation fails, which is exactly
  // when Messages is not empty.
  EXPECT_TRUE(Ui.Messages.empty()) << Ui.Texts().front();
  EXPECT_FALSE(g.ElapsedLabel()->text().isEmpty());
  EXPECT_FALSE(g.Running());
  EXPECT_TRUE(g.Button("generate")->isEnabled());

  // The command-line tool on the same model with every supported option.
  fs::create_directories(Scratch() / "home");
  // The command runs from the scratch folder, so shop.qex and cli.sql resolve there. HOME points
  // to an empty folder and the XDG and VELTRAND config variables are blanked, so the tool reads no
  // user settings. --all-options mirrors CheckEverything.
  const TProcessResult cli = RunProcess(
      "cd " + ShellQuote(Scratch().string()) +
      " && env HOME=" + ShellQuote((Scratch() / "home").string()) +
      " XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_DOCUMENTS_DIR= VELTRAND_CONFIG_HOME= " +
      ShellQuote(VELTRAND_CLI_PATH) + " generate shop.qex --all-options -o cli.sql --config-home " +
      ShellQuote((Scratch() / "config").string()));
  ASSERT_EQ(0, cli.ExitCode) << cli.Err;
  const std::string fromDialog = Read(script);
  EXPECT_NE(std::string::npos, fromDialog.find("CREATE TABLE"));
  // The two scripts must match line for line once the time-stamp lines are removed.
  EXPECT_EQ(WithoutTimeStamp(Read(Scratch() / "cli.sql")), WithoutTimeStamp(fromDialog));
}

TEST_F(GenerationDialogGui, ErrorsQuestionAnsweredNoWritesNothingAndYesGenerates) {
  TDesignerWindow& d = OpenExample("shop.qex");
  // An entity without attributes: the verification reports it as an error.
  TEntity* empty = AddEntity(d.Model());
  empty->Name = "Hollow";
  TGenerationDialog& g = Dialog(d);
  CheckEverything(g);
  g.CheckScriptBox()->setChecked(true);
  const fs::path script = Scratch() / "checked.sql";
  g.FileEdit()->setText(QString::fromStdString(script.string()));
  // This queues the answer to the next question the run asks. Generate() returns the outcome of
  // that run.
  Ui.Answer(TModalResult::No);
  ASSERT_EQ(std::optional(TGenerationOutcome::Declined), g.Generate());
  EXPECT_EQ(std::vector<std::string>{TGenerationRun::kMsgGenerateAnyway}, Ui.Texts());
  EXPECT_EQ(TMessageKind::Confirmation, Ui.Messages.front().Kind);
  EXPECT_FALSE(fs::exists(script));
  // Even when declined, the message pane keeps the verification report.
  EXPECT_TRUE(Contains(g.Messages().Text(), "Errors - Entity \"Hollow\" is empty"));
  EXPECT_TRUE(g.WrittenFile().empty());

  // Old messages are cleared so the next assertions only see what the second run asks.
  Ui.Messages.clear();
  Ui.Answer(TModalResult::Yes);
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  EXPECT_TRUE(fs::exists(script));
  // Answering Yes generates despite the error, so the empty entity's table appears in the script.
  EXPECT_NE(std::string::npos, Read(script).find(empty->TableName));

  // Without "Check Script" nothing is asked.
  Ui.Messages.clear();
  g.CheckScriptBox()->setChecked(false);
  EXPECT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(GenerationDialogGui, StopDuringARunAsksAndAbortsWithoutAFile) {
  TDesignerWindow& d = OpenExample("shop.qex");
  // A script template that reports progress: pending input runs at each message.
  TTemplate* t = d.Model().Templates.AddNew();
  t->Name = "createdatabase";
  t->Level = tlModel;
  t->Value = {"@SHOWMESSAGE('tables')", "@SHOWMESSAGE('keys')", "@IFF(TRUE, 'x', 'y')"};
  TGenerationDialog& g = Dialog(d);
  CheckEverything(g);
  const fs::path script = Scratch() / "stopped.sql";
  g.FileEdit()->setText(QString::fromStdString(script.string()));
  // The pump stands in for Ui during the run: it processes pending input at each message and
  // counts those calls in PendingInputCalls. Ui is put back right after the click.
  TPumpingInteraction pump(Ui);
  SetUserInteraction(&pump);
  bool stopWasEnabled = false, generateWasEnabled = true;
  // The user clicks Stop while the run reports its first message.
  QTimer::singleShot(0, &g, [&] {
    stopWasEnabled = g.Button("stop")->isEnabled();
    generateWasEnabled = g.Button("generate")->isEnabled();
    SaveScreenshot(g, "generation-running.png");
    QTest::mouseClick(g.Button("stop"), Qt::LeftButton);
  });
  // Yes is the answer to the abort question that Stop asks.
  Ui.Answer(TModalResult::Yes);
  Click(g.Button("generate"));
  SetUserInteraction(&Ui);
  EXPECT_TRUE(stopWasEnabled);
  EXPECT_FALSE(generateWasEnabled);
  EXPECT_GE(pump.PendingInputCalls, 1);
  // The abort question is the only one asked, and the first progress message already reached the
  // pane.
  EXPECT_EQ(std::vector<std::string>{"Abort script generating ?"}, Ui.Texts());
  EXPECT_FALSE(fs::exists(script));
  EXPECT_TRUE(g.WrittenFile().empty());
  EXPECT_TRUE(Contains(g.Messages().Text(), "tables"));
  // After the run: Stop off, the inputs back.
  EXPECT_FALSE(g.Button("stop")->isEnabled());
  EXPECT_TRUE(g.Button("generate")->isEnabled());
  EXPECT_TRUE(g.OptionBox("LTABLEGENER")->isEnabled());

  // Answering No lets the run go on to its end.
  Ui.Messages.clear();
  // Second pass: the same Stop click, but answered No, so the run finishes and writes the file.
  SetUserInteraction(&pump);
  QTimer::singleShot(0, &g, [&] { QTest::mouseClick(g.Button("stop"), Qt::LeftButton); });
  Ui.Answer(TModalResult::No);
  Click(g.Button("generate"));
  SetUserInteraction(&Ui);
  EXPECT_EQ(std::vector<std::string>{"Abort script generating ?"}, Ui.Texts());
  EXPECT_TRUE(fs::exists(script));
}

TEST_F(GenerationDialogGui, UpperCharactersUpperCaseTheWholeScript) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TGenerationDialog& g = Dialog(d);
  CheckEverything(g);
  const fs::path script = Scratch() / "upper.sql";
  g.FileEdit()->setText(QString::fromStdString(script.string()));
  // setCurrentText picks the combo item with exactly that text.
  g.CaseBox()->setCurrentText(QStringLiteral("Upper Characters"));
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  const QString text = QString::fromStdString(Read(script));
  EXPECT_TRUE(text.contains(QStringLiteral("CUSTOMER")));
  // The whole script equals its upper-cased copy, so nothing, keywords included, escaped the case
  // setting.
  EXPECT_EQ(text.toUpper(), text);
  g.CaseBox()->setCurrentText(QStringLiteral("Lower Characters"));
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  const QString lower = QString::fromStdString(Read(script));
  EXPECT_TRUE(lower.contains(QStringLiteral("create table")));
  EXPECT_EQ(lower.toLower(), lower);
}

TEST_F(GenerationDialogGui, ARelativeFileLandsBesideTheModelAndAFailedSaveOffersAnother) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TGenerationDialog& g = Dialog(d);
  CheckEverything(g);
  // A bare file name is resolved next to the model, which is why it shows up in the scratch
  // folder.
  g.FileEdit()->setText(QStringLiteral("relative.sql"));
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  EXPECT_TRUE(fs::exists(Scratch() / "relative.sql"));

  // A folder of that name cannot be written: the error, then the save dialog.
  fs::create_directories(Scratch() / "taken.sql");
  g.FileEdit()->setText(QString::fromStdString((Scratch() / "taken.sql").string()));
  std::vector<std::string> offered;
  const fs::path other = Scratch() / "other.sql";
  // ChooseFile stands in for the save dialog. It records the name it was offered and answers with
  // other.
  g.ChooseFile = [&](const std::string& current) -> std::optional<std::string> {
    offered.push_back(current);
    return other.string();
  };
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  // Exactly one message is recorded: the error naming the file that could not be written.
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
  EXPECT_NE(std::string::npos, Ui.Messages[0].Text.find("taken.sql"));
  EXPECT_EQ(std::vector<std::string>{(Scratch() / "taken.sql").string()}, offered);
  EXPECT_TRUE(fs::exists(other));
  // The chosen name is written back into the file field.
  EXPECT_EQ(QString::fromStdString(other.string()), g.FileEdit()->text());

  // Cancelling the save dialog leaves no file.
  Ui.Messages.clear();
  g.FileEdit()->setText(QString::fromStdString((Scratch() / "taken.sql").string()));
  // An empty optional means the save dialog was cancelled, so the result is NotSaved and only the
  // error message remains.
  g.ChooseFile = [](const std::string&) { return std::optional<std::string>(); };
  EXPECT_EQ(std::optional(TGenerationOutcome::NotSaved), g.Generate());
  EXPECT_EQ(1u, Ui.Messages.size());
}

TEST_F(GenerationDialogGui, EntityListChoosesTheTablesGenerated) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  ASSERT_GE(m.Entities.Count(), 3);
  const TEntity* customer = nullptr;
  for (const TEntity* e : m.Entities)
    if (e->Name == "Customer") customer = e;
  ASSERT_NE(nullptr, customer);
  // Customer is passed as the diagram selection, which the "Only selected entities" check uses
  // later.
  TGenerationDialog& g = Dialog(d, {customer->ID});
  QListWidget* list = g.EntityList();
  ASSERT_EQ(m.Entities.Count(), list->count());
  // Sorted by name, every one checked at first.
  for (int i = 1; i < list->count(); ++i)
    EXPECT_LE(
        CompareText(list->item(i - 1)->text().toStdString(), list->item(i)->text().toStdString()),
        0);
  // The checked count is read from Options(), so the test follows what the dialog would generate,
  // not just the list's check marks.
  auto checked = [&] { return g.Options().CheckedEntities.size(); };
  EXPECT_EQ(static_cast<std::size_t>(m.Entities.Count()), checked());

  // The pop-up menu: the first three act on the highlighted rows, the others on all.
  const std::vector<QString>& menu = TGenerationDialog::EntityMenuCaptions();
  ASSERT_EQ(6u, menu.size());
  EXPECT_EQ(QStringLiteral("Delete selection for all tables"), menu[5]);
  g.EntityMenuCommand(5);
  EXPECT_EQ(0u, checked());
  list->item(0)->setSelected(true);
  list->item(1)->setSelected(true);
  g.EntityMenuCommand(0);
  EXPECT_EQ(2u, checked());
  g.EntityMenuCommand(2);
  EXPECT_EQ(0u, checked());
  g.EntityMenuCommand(1);
  EXPECT_EQ(2u, checked());
  g.EntityMenuCommand(4);
  EXPECT_EQ(static_cast<std::size_t>(m.Entities.Count()) - 2, checked());
  g.EntityMenuCommand(3);
  EXPECT_EQ(static_cast<std::size_t>(m.Entities.Count()), checked());

  // "Only selected entities": the diagram's selection.
  g.OnlySelectedBox()->setChecked(true);
  // Page 1 is made current only so the screenshot shows the entity list.
  g.Pages()->setCurrentIndex(1);
  SaveScreenshot(g, "generation-entity-list.png");
  EXPECT_EQ(std::unordered_set<std::int32_t>{customer->ID}, g.Options().CheckedEntities);
  CheckEverything(g);
  const fs::path script = Scratch() / "one.sql";
  g.FileEdit()->setText(QString::fromStdString(script.string()));
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  const std::string text = Read(script);
  EXPECT_NE(std::string::npos, text.find(customer->TableName));
  for (const TEntity* e : m.Entities) {
    // Generation writes the Generate flag of each entity. The trailing space after the table name
    // stops a longer name that shares the prefix from counting as a match.
    EXPECT_EQ(e == customer, e->Generate) << e->Name;
    if (e != customer) {
      EXPECT_EQ(std::string::npos, text.find("CREATE TABLE " + e->TableName + " ")) << e->Name;
    }
  }
  // Turning the box off brings back the list's own state, which command 3 left fully checked.
  g.OnlySelectedBox()->setChecked(false);
  EXPECT_EQ(static_cast<std::size_t>(m.Entities.Count()), checked());
}

TEST_F(GenerationDialogGui, DefaultStoresTheOptionsInTheModelAndViewShowsTheScript) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TGenerationDialog& g = Dialog(d);
  // Modified is cleared so the test can see that Default sets it.
  d.Model().SetModified(false);
  g.OptionBox("LDROPTABLEGENER")->setChecked(true);
  g.OptionBox("LINDEXGENER")->setChecked(false);
  // Index 1 is the undeclared choice, which maps to DriParDelCascade being false.
  g.IntegrityBox("LPARDELCASCDEKL")->setCurrentIndex(1);
  Click(g.Button("default"));
  EXPECT_TRUE(d.Model().DropTablesGener);
  EXPECT_FALSE(d.Model().IndexesGener);
  EXPECT_FALSE(d.Model().DriParDelCascade);
  EXPECT_TRUE(d.Model().Modified);
  // A second dialog opens with them.
  TGenerationDialog again(Global(), d.Model(), {}, &Frame());
  EXPECT_TRUE(again.OptionBox("LDROPTABLEGENER")->isChecked());
  EXPECT_FALSE(again.OptionBox("LINDEXGENER")->isChecked());
  EXPECT_EQ(1, again.IntegrityBox("LPARDELCASCDEKL")->currentIndex());

  CheckEverything(g);
  const fs::path script = Scratch() / "viewed.sql";
  g.FileEdit()->setText(QString::fromStdString(script.string()));
  ASSERT_EQ(std::optional(TGenerationOutcome::Saved), g.Generate());
  // View opens a TFileViewer as a child of the dialog. It is compared with the file after removing
  // '\r' and trimming both texts.
  Click(g.Button("view"));
  auto* viewer = g.findChild<TFileViewer*>();
  ASSERT_NE(nullptr, viewer);
  QString expected = QString::fromStdString(Read(script));
  expected.remove(QLatin1Char('\r'));
  EXPECT_EQ(expected.trimmed().toStdString(), viewer->Text().trimmed().toStdString());
  SaveScreenshot(*viewer, "generation-viewer.png");
  viewer->close();
}

TEST_F(GenerationDialogGui, AdvancedPageEditsTheModelsUserVariables) {
  TDesignerWindow& d = OpenExample("shop.qex");
  d.Model().UserVariables.SetString("Schema", "sales");
  TGenerationDialog& g = Dialog(d);
  QTableWidget* table = g.VariablesTable();
  ASSERT_EQ(1, table->rowCount());
  EXPECT_EQ(QStringLiteral("Schema"), table->item(0, 0)->text());
  EXPECT_EQ(QStringLiteral("sales"), table->item(0, 1)->text());
  // Editing a cell writes to the model's user variables at once.
  table->item(0, 1)->setText(QStringLiteral("archive"));
  EXPECT_EQ("archive", d.Model().UserVariables.GetString("Schema"));
  // addvariable appends an empty row at index 1, which the next two lines fill in.
  Click(g.findChild<QPushButton*>(QStringLiteral("addvariable")));
  table->item(1, 0)->setText(QStringLiteral("Owner"));
  table->item(1, 1)->setText(QStringLiteral("admin"));
  EXPECT_EQ("admin", d.Model().UserVariables.GetString("Owner"));
  // The current row is the one deletevariable removes.
  table->setCurrentCell(0, 0);
  Click(g.findChild<QPushButton*>(QStringLiteral("deletevariable")));
  EXPECT_FALSE(d.Model().UserVariables.Exists("Schema"));
  EXPECT_TRUE(d.Model().UserVariables.Exists("Owner"));
}

TEST_F(GenerationDialogGui, TheFrameCommandOpensTheDialogForTheActiveModel) {
  OpenExample("shop.qex");
  QAction* generate = Frame().Action(QStringLiteral("generate"));
  ASSERT_NE(nullptr, generate);
  EXPECT_TRUE(generate->isEnabled());
  QString title;
  // The dialog runs modally inside trigger(), so the zero-delay timer fires in its event loop. The
  // lambda reads the title and rejects the dialog so trigger() can return; if no modal widget is
  // found, the title stays empty and the expectation fails.
  QTimer::singleShot(0, &Frame(), [&] {
    if (auto* open = qobject_cast<TGenerationDialog*>(QApplication::activeModalWidget())) {
      title = open->windowTitle();
      open->reject();
    }
  });
  generate->trigger();
  EXPECT_EQ(QString::fromUtf8(TGenerationDialog::kCaption), title);
}

}  // namespace
