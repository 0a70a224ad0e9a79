// One user's session through the program's own windows: the shop example opened in the
// frame, an attribute added to Customer through the entity dialog opened from the model
// explorer, then the generation, verification and report dialogs opened from the frame's
// commands, each answered by the test while it is modal, and the files they wrote read back.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "RunsFixture.h"
#include "app/dialogs/AttributeDialog.h"
#include "app/dialogs/EntityDialog.h"
#include "app/dialogs/GenerationDialog.h"
#include "app/dialogs/MessagePane.h"
#include "app/dialogs/VerificationDialog.h"
#include "app/explorer/ModelExplorer.h"
#include "app/scripts/ReportDialogs.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

// Runs the action on the next modal dialog of type D once it is shown; a dialog of another
// kind is a failure and is closed so that the test does not hang.
template <class D>
void WhenShown(std::function<void(D&)> action) {
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no " << D::staticMetaObject.className() << " is open";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    action(*dialog);
  });
}

// The OK button of a dialog's own button box (not of a dialog it opened).
QPushButton* OkButton(QDialog& dialog) {
  auto* box = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

int IndexOf(QComboBox* box, const QString& text) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i).toString() == text || box->itemText(i) == text) return i;
  return -1;
}

// Chooses a report template as the user does.
bool ChooseTemplate(QComboBox* box, const QString& name) {
  const int at = IndexOf(box, name);
  if (at < 0) return false;
  box->setCurrentIndex(at);
  emit box->activated(at);
  return true;
}

class ScenarioGui : public TRunsTest {};

TEST_F(ScenarioGui, AttributeAddedInTheEntityDialogReachesEveryOutput) {
  const QString name = QStringLiteral("loyalty_points");
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();

  // The explorer opens Customer's dialog; the attribute dialog adds the attribute.
  Frame().Action(QStringLiteral("explorer"))->trigger();
  TModelExplorer* x = d.findChild<TModelExplorer*>();
  ASSERT_NE(nullptr, x);
  QTableWidget* entities = x->Table(TModelExplorer::pgEntities);
  int row = -1;
  for (int r = 0; r < entities->rowCount(); ++r)
    if (entities->item(r, 1) && entities->item(r, 1)->text() == QStringLiteral("Customer")) row = r;
  ASSERT_GE(row, 0);
  bool entityShown = false;
  QString ddlPage;
  int dialogAttributes = 0;
  WhenShown<TEntityDialog>([&](TEntityDialog& entity) {
    entityShown = true;
    WhenShown<TAttributeDialog>([&](TAttributeDialog& attribute) {
      auto* edit = attribute.findChild<QLineEdit*>(QStringLiteral("name"));
      if (!edit) return attribute.reject();
      edit->setText(name);
      emit edit->textEdited(name);
      attribute.findChild<QCheckBox*>(QStringLiteral("notNull"))->setChecked(true);
      QTest::mouseClick(OkButton(attribute), Qt::LeftButton);
    });
    QTest::mouseClick(entity.findChild<QPushButton*>(QStringLiteral("addAttribute")),
                      Qt::LeftButton);
    dialogAttributes = static_cast<int>(entity.Attributes().size());
    // The DDL page previews the table as edited.
    auto* tabs = entity.findChild<QTabWidget*>(QStringLiteral("tabs"));
    auto* ddl = entity.findChild<QPlainTextEdit*>(QStringLiteral("ddl"));
    if (tabs && ddl) {
      tabs->setCurrentWidget(ddl);
      ddlPage = ddl->toPlainText();
      SaveScreenshot(entity, "scenario-entity-ddl.png");
    }
    QTest::mouseClick(OkButton(entity), Qt::LeftButton);
  });
  const TEntity* customer = nullptr;
  for (const TEntity* e : m.Entities)
    if (e->Name == "Customer") customer = e;
  ASSERT_NE(nullptr, customer);
  int before = 0;
  for (const TAttribute* a : m.Attributes) before += a->EntityId == customer->ID ? 1 : 0;
  x->OpenRow(TModelExplorer::pgEntities, row);
  ASSERT_TRUE(entityShown);
  EXPECT_EQ(before + 1, dialogAttributes);
  EXPECT_TRUE(ddlPage.contains(QString::fromStdString(customer->TableName)))
      << ddlPage.toStdString();
  EXPECT_TRUE(ddlPage.contains(name + QLatin1Char(' '))) << ddlPage.toStdString();
  EXPECT_TRUE(Ui.Messages.empty()) << Ui.Texts().front();

  // The model has it, with the column named after it, and the explorer shows it.
  const TAttribute* added = nullptr;
  for (const TAttribute* a : m.Attributes)
    if (a->EntityId == customer->ID && a->Name == name.toStdString()) added = a;
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(name.toStdString(), added->ColName);
  EXPECT_TRUE(added->NotNull);
  QApplication::processEvents();
  QTableWidget* attributes = x->Table(TModelExplorer::pgAttributes);
  bool listed = false;
  for (int r = 0; r < attributes->rowCount(); ++r)
    if (attributes->item(r, 1) && attributes->item(r, 1)->text() == QStringLiteral("Customer") &&
        attributes->item(r, 2) && attributes->item(r, 2)->text() == name)
      listed = attributes->item(r, 3) && attributes->item(r, 3)->text() == name;
  EXPECT_TRUE(listed);

  // Generation from the frame's command into a file of the test.
  const fs::path script = Scratch() / "shop.sql";
  std::string written;
  WhenShown<TGenerationDialog>([&](TGenerationDialog& g) {
    if (QCheckBox* tables = g.OptionBox("LTABLEGENER")) tables->setChecked(true);
    g.FileEdit()->setText(QString::fromStdString(script.string()));
    QTest::mouseClick(g.Button("generate"), Qt::LeftButton);
    written = g.WrittenFile();
    g.reject();
  });
  Frame().Action(QStringLiteral("generate"))->trigger();
  EXPECT_EQ(script.string(), written);
  ASSERT_TRUE(fs::exists(script));
  const std::string sql = ReadWholeFile(script);
  const std::size_t table = sql.find("CREATE TABLE " + customer->TableName);
  ASSERT_NE(std::string::npos, table) << sql.substr(0, 400);
  // The column is in Customer's own statement, not only somewhere in the script.
  const std::size_t column = sql.find(name.toStdString(), table);
  ASSERT_NE(std::string::npos, column);
  EXPECT_LT(column, sql.find(';', table));
  EXPECT_TRUE(Ui.Messages.empty()) << Ui.Texts().front();

  // Verification from the frame's command: the message pane reports no errors.
  QString pane, summary;
  WhenShown<TVerificationDialog>([&](TVerificationDialog& v) {
    QTest::mouseClick(v.Button("run"), Qt::LeftButton);
    pane = v.Messages().Text();
    summary = v.Summary()->text();
    v.reject();
  });
  Frame().Action(QStringLiteral("verify"))->trigger();
  EXPECT_FALSE(pane.isEmpty());
  EXPECT_FALSE(pane.contains(QStringLiteral("Errors - "))) << pane.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("Errors: 0"))) << summary.toStdString();

  // The RTF and HTML data dictionaries from the frame's commands describe the attribute.
  const fs::path rtf = Scratch() / "dictionary.rtf";
  bool rtfRan = false;
  WhenShown<TRtfReportDialog>([&](TRtfReportDialog& r) {
    if (ChooseTemplate(r.TemplateBox(), QStringLiteral("DataDictionary"))) {
      r.OutputFile()->setText(QString::fromStdString(rtf.string()));
      QTest::mouseClick(r.RunButton(), Qt::LeftButton);
      rtfRan = r.LastRun().Started && !r.LastRun().Failed;
    }
    r.close();
  });
  Frame().Action(QStringLiteral("rtfreport"))->trigger();
  ASSERT_TRUE(rtfRan);
  const std::string rtfText = ReadWholeFile(rtf);
  EXPECT_EQ(0u, rtfText.rfind("{\\rtf", 0));
  EXPECT_NE(std::string::npos, rtfText.find(name.toStdString()));

  const fs::path html = Scratch() / "html" / "index.htm";
  bool htmlRan = false;
  WhenShown<THtmlReportDialog>([&](THtmlReportDialog& r) {
    if (ChooseTemplate(r.TemplateBox(), QStringLiteral("DataDictionary"))) {
      r.OutputFile()->setText(QString::fromStdString(html.string()));
      QTest::mouseClick(r.RunButton(), Qt::LeftButton);
      htmlRan = r.LastRun().Started && !r.LastRun().Failed;
    }
    r.close();
  });
  Frame().Action(QStringLiteral("htmlreport"))->trigger();
  ASSERT_TRUE(htmlRan);
  int pagesWithIt = 0;
  for (const auto& entry : fs::directory_iterator(html.parent_path()))
    if (entry.path().extension() == ".htm" &&
        ReadWholeFile(entry.path()).find(name.toStdString()) != std::string::npos)
      ++pagesWithIt;
  EXPECT_GT(pagesWithIt, 0);
  EXPECT_TRUE(Ui.Messages.empty()) << Ui.Texts().front();
}

}  // namespace
