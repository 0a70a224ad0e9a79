// The verification and conversion dialogs on the shipped examples: the verification's
// options change its messages and are kept in the model; a conversion through the dialog
// opens the converted copy with its report; the map editor stores the user's maps.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "RunsFixture.h"
#include "app/dialogs/ConversionDialog.h"
#include "app/dialogs/DdlPreviewPane.h"
#include "app/dialogs/MessagePane.h"
#include "app/dialogs/VerificationDialog.h"
#include "app/options/ConversionPage.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/Template.h"
#include "dbdef/DefinitionFiles.h"
#include "gen/DDLPreview.h"
#include "script/ScriptRuns.h"

namespace fs = std::filesystem;

namespace {

// The fixture owns the dialog it shows, so the dialog lives across a test's steps and is destroyed
// in TearDown.
class VerificationDialogGui : public TRunsTest {
 protected:
  // Each call replaces any earlier dialog. The new one is built on the designer's model with the
  // frame as parent and is shown at once.
  TVerificationDialog& Dialog(TDesignerWindow& d) {
    m_Dialog = std::make_unique<TVerificationDialog>(Global(), d.Model(), &Frame());
    m_Dialog->show();
    return *m_Dialog;
  }
  // The dialog is reset before the base fixture's teardown, so the dialog built on the designer's
  // model is gone before the base fixture's own cleanup runs.
  void TearDown() override {
    m_Dialog.reset();
    TRunsTest::TearDown();
  }
  // Looks up an option's check box by name and sets it. Later checks show that enabling of
  // dependent boxes follows such a change.
  static void Set(TVerificationDialog& v, const char* name, bool on) {
    v.OptionBox(QString::fromLatin1(name))->setChecked(on);
  }
  std::unique_ptr<TVerificationDialog> m_Dialog;
};

TEST_F(VerificationDialogGui, OptionsChangeTheMessages) {
  TDesignerWindow& d = OpenExample("shop.qex");
  // An entity with no attributes yields both the "is empty" error and the missing-primary-key
  // warning checked below.
  TEntity* hollow = AddEntity(d.Model());
  hollow->Name = "Hollow";
  TVerificationDialog& v = Dialog(d);
  ASSERT_FALSE(v.Templates().empty());
  // The script chosen by default is the one named kVerificationTemplate.
  EXPECT_EQ(kVerificationTemplate,
            v.Templates()[static_cast<std::size_t>(v.ScriptBox()->currentIndex())]->Name);
  const std::string error = "Errors - Entity \"Hollow\" is empty";
  const std::string warning = "Warnings - No primary key in entity \"Hollow\"";

  struct TCase {
    bool Basic, Warnings;
    bool Error, Warning;
  };
  // Cases: both options on gives both messages; basic without warnings gives only the error; basic
  // off gives neither, even with warnings on.
  for (const TCase& c : {TCase{true, true, true, true}, TCase{true, false, true, false},
                         TCase{false, true, false, false}}) {
    Set(v, "basic", c.Basic);
    Set(v, "warnings", c.Warnings);
    QTest::mouseClick(v.Button("run"), Qt::LeftButton);
    const QString text = v.Messages().Text();
    EXPECT_EQ(c.Error, Contains(text, error)) << c.Basic << c.Warnings << "\n"
                                              << text.toStdString();
    EXPECT_EQ(c.Warning, Contains(text, warning)) << c.Basic << c.Warnings;
    // The summary shows "Errors: 1" exactly when the empty-entity error appears.
    EXPECT_EQ(c.Error, Contains(v.Summary()->text(), "Errors: 1"))
        << v.Summary()->text().toStdString();
    if (c.Basic && c.Warnings) SaveScreenshot(v, "verification-dialog.png");
  }
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(VerificationDialogGui, DependentOptionsAndTheModelsStoredChoices) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  // The stored choices are set on the model and the modified flag is cleared, so the dialog's
  // initial boxes and StoreOptions' marking can both be observed.
  m.VerifyHints = true;
  m.VerifyEntityDuplicity = false;
  m.SetModified(false);
  TVerificationDialog& v = Dialog(d);
  ASSERT_EQ(8u, TVerificationDialog::OptionList().size());
  EXPECT_TRUE(v.OptionBox("hints")->isChecked());
  EXPECT_FALSE(v.OptionBox("entduplicity")->isChecked());
  // "Verify ERD" enables the duplicity options, the basic verification all others.
  Set(v, "erd", false);
  EXPECT_FALSE(v.OptionBox("relduplicity")->isEnabled());
  EXPECT_FALSE(v.OptionBox("entduplicity")->isEnabled());
  EXPECT_TRUE(v.OptionBox("warnings")->isEnabled());
  Set(v, "erd", true);
  EXPECT_TRUE(v.OptionBox("relduplicity")->isEnabled());
  Set(v, "basic", false);
  // With basic off, the loop expects only the "basic" box itself to stay enabled among all eight
  // options.
  for (const auto& o : TVerificationDialog::OptionList())
    EXPECT_EQ(std::string(o.Name) == "basic", v.OptionBox(QString::fromLatin1(o.Name))->isEnabled())
        << o.Name;
  Set(v, "basic", true);
  Set(v, "warnings", false);
  // StoreOptions copies the boxes into the model. Here the model ends up modified, and a second
  // call with nothing changed leaves it unmarked.
  v.StoreOptions();
  EXPECT_FALSE(m.VerifyWarnings);
  EXPECT_TRUE(m.VerifyHints);
  EXPECT_TRUE(m.Modified);
  // Unchanged options leave the model unmarked.
  m.SetModified(false);
  v.StoreOptions();
  EXPECT_FALSE(m.Modified);
}

TEST_F(VerificationDialogGui, AScriptErrorIsShownAndTheScriptsLogHasItsPage) {
  TDesignerWindow& d = OpenExample("shop.qex");
  // A model-level main script in the verification category. It logs, adds an error, and then calls
  // an undefined function on its fourth line.
  TTemplate* t = d.Model().Templates.AddNew();
  t->Name = "Broken check";
  t->Level = tlModel;
  t->Language = 1;
  t->LanguageWin = "enu";
  t->Category = scModelVerification;
  t->MainScript = true;
  t->Value = {"function Main() {", "  Log.Writeln('checking');", "  Verify.AddError('made up');",
              "  undefinedFunction();", "}"};
  TVerificationDialog& v = Dialog(d);
  const int index = v.ScriptBox()->findText(QStringLiteral("Broken check"));
  ASSERT_GE(index, 0);
  v.ScriptBox()->setCurrentIndex(index);
  Ui.Answer(TModalResult::Yes);
  // Run still returns true. The error added before the failure reaches the messages, and the log
  // text reaches the log page.
  EXPECT_TRUE(v.Run());
  EXPECT_TRUE(Contains(v.Messages().Text(), "Errors - made up"));
  EXPECT_TRUE(Contains(v.LogPage()->toPlainText(), "checking"));
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
  EXPECT_NE(std::string::npos, Ui.Messages[0].Text.find("Line 4")) << Ui.Messages[0].Text;
}

class ConversionDialogGui : public TRunsTest {};

TEST_F(ConversionDialogGui, ConvertsThroughTheDialogIntoANewDesigner) {
  TDesignerWindow& d = OpenExample("shop.qex");
  const int indexes = d.Model().Indexes.Count();
  ASSERT_GT(indexes, 0);
  TConversionDialog dialog(Global(), d.Model(), &Frame());
  dialog.show();
  // The model's own database is not offered.
  for (int i = 0; i < dialog.Databases()->count(); ++i)
    EXPECT_NE(d.Model().DatabaseId, dialog.Databases()->item(i)->data(Qt::UserRole).toInt());
  ASSERT_TRUE(dialog.ChooseDatabase(TShippedDefinitions::kSqlite));
  // With indexes off, the copy has 0 indexes while the original keeps its count, as checked below.
  dialog.OptionBox("indexes")->setChecked(false);
  SaveScreenshot(dialog, "conversion-dialog.png");
  std::vector<std::unique_ptr<TModel>> made;
  // The callback takes ownership of the converted copy, and the test collects it in made.
  dialog.OnConverted = [&](std::unique_ptr<TModel> copy) { made.push_back(std::move(copy)); };
  // "Display Report" shows the report as information, answered OK.
  Ui.Answer(TModalResult::OK);
  QTest::mouseClick(dialog.Button("convert"), Qt::LeftButton);
  ASSERT_EQ(1u, made.size());
  EXPECT_EQ(TShippedDefinitions::kSqlite, made[0]->DatabaseId);
  EXPECT_EQ(0, made[0]->Indexes.Count());
  EXPECT_TRUE(made[0]->Modified);
  EXPECT_EQ(indexes, d.Model().Indexes.Count());
  const QString report = dialog.Report().Text();
  EXPECT_TRUE(Contains(report, "Attributes have been converted"));
  EXPECT_TRUE(Contains(report, "Conversion completed"));
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Information, Ui.Messages[0].Kind);
  EXPECT_NE(std::string::npos, Ui.Messages[0].Text.find("Conversion completed"));
  SaveScreenshot(dialog, "conversion-report.png");
}

TEST_F(ConversionDialogGui, TheFrameOpensTheCopyInANewDesignerWindow) {
  OpenExample("shop.qex");
  const std::size_t before = Frame().Designers().size();
  // The zero-delay timer, tied to the frame, fires inside the modal loop of the conversion dialog
  // that the action opens. If no conversion dialog is modal it does nothing and the designer count
  // check fails.
  QTimer::singleShot(0, &Frame(), [&] {
    auto* open = qobject_cast<TConversionDialog*>(QApplication::activeModalWidget());
    if (!open) return;
    open->ChooseDatabase(TShippedDefinitions::kMariaDb);
    // The report option is off, so no information box appears, matching the empty message list at
    // the end.
    open->OptionBox("report")->setChecked(false);
    open->Convert();
    open->reject();
  });
  Frame().Action(QStringLiteral("convert"))->trigger();
  // Convert added exactly one designer, and the active one holds the MariaDB copy.
  ASSERT_EQ(before + 1, Frame().Designers().size());
  EXPECT_EQ(TShippedDefinitions::kMariaDb, Frame().ActiveDesigner()->Model().DatabaseId);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(ConversionDialogGui, SetupEditsTheMapOfThePairAndOkWritesTheUserDefinitions) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TConversionDialog dialog(Global(), d.Model(), &Frame());
  ASSERT_TRUE(dialog.ChooseDatabase(TShippedDefinitions::kSqlite));
  // The user definition file's path comes from the config and the data root. It is removed first,
  // so its existence afterwards proves that OK wrote it.
  const std::string userFile = ResolveUserDefinitionFile(Global().Config().FileDefsAlter(),
                                                         Global().Folders().DataRoot().string());
  fs::remove(userFile);
  int rows = 0;
  bool confirmed = false;
  // Tied to the conversion dialog, the timer fires inside the setup dialog's modal loop that the
  // setup button starts.
  QTimer::singleShot(0, &dialog, [&] {
    TConversionSetupDialog* setup = dialog.SetupDialog();
    if (!setup) return;
    SaveScreenshot(*setup, "conversion-setup.png");
    TConversionPage& page = setup->Page();
    rows = page.Rows()->topLevelItemCount();
    // The first row gets another target type.
    QComboBox* target = page.TargetBox(0);
    if (target && target->count() > 1) {
      // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
      // interaction. Emitting it by hand makes the page treat the change as a user choice.
      target->setCurrentIndex((target->currentIndex() + 1) % target->count());
      emit target->activated(target->currentIndex());
    }
    // Read before OK is clicked, while the setup dialog and its page still exist.
    confirmed = page.Edited();
    QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
  });
  QTest::mouseClick(dialog.Button("setup"), Qt::LeftButton);
  EXPECT_GT(rows, 0);
  EXPECT_TRUE(confirmed);
  EXPECT_TRUE(fs::exists(userFile));
  // A map for the pair from the model's database to SQLite must now exist in the user definitions.
  EXPECT_NE(nullptr, Global().UserDefinitions().ConversionMaps.List.FindMap(
                         d.Model().DatabaseId, TShippedDefinitions::kSqlite));
}

// The DDL pane of the entity and relationship dialogs.
TEST_F(ConversionDialogGui, DdlPreviewPaneShowsTheTableAndTheRelationship) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  TDdlPreviewPane pane;
  const TEntity* customer = nullptr;
  for (const TEntity* e : m.Entities)
    if (e->Name == "Customer") customer = e;
  ASSERT_NE(nullptr, customer);
  // Shows the DDL built from the preview objects of Customer. The table's name must appear in it.
  pane.ShowEntity(m, EntityPreviewObjectsOf(m, *customer));
  EXPECT_TRUE(pane.isReadOnly());
  EXPECT_TRUE(Contains(pane.Text(), customer->TableName));
  // The pane's text must hold no carriage returns, only newlines.
  EXPECT_FALSE(pane.Text().contains(QLatin1Char('\r')));
  ASSERT_GT(m.Relations.Count(), 0);
  // Shows the first relationship of the model, whose DDL must not be empty.
  pane.ShowRelation(m, *m.Relations[0]);
  EXPECT_FALSE(pane.Text().isEmpty());
  pane.resize(500, 300);
  SaveScreenshot(pane, "ddl-preview.png");
}

}  // namespace
