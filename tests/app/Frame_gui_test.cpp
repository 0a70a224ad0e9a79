// The frame window: the options dialog over the settings store, the recent files, the
// desktop kept between runs, the single-instance hand-over and the message boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include "GuiFixture.h"
#include "app/frame/QtUserInteraction.h"
#include "app/frame/SingleInstance.h"
#include "app/options/OptionsDialog.h"
#include "core/model.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"

namespace {

using FrameGui = TGuiTest;

template <class T>
T* Named(QWidget& parent, const char* name) {
  // Lookup by object name; a missing control records a failure and yields nullptr.
  T* w = parent.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST_F(FrameGui, OptionsDialogHasEveryPageAndStoresWhatWasChanged) {
  TOptionsDialog dialog(Global());
  dialog.show();
  SaveScreenshot(dialog, "options.png");
  std::vector<std::string> pages;
  for (int i = 0; i < dialog.Pages()->count(); ++i)
    pages.push_back(dialog.Pages()->tabText(i).toStdString());
  EXPECT_EQ(pages, (std::vector<std::string>{"&General", "&Display Defaults", "Di&rectories",
                                             "Text &Editor", "&Synchronization", "&Integrity",
                                             "&Version Manager", "S&cripting", "Enabled Databases",
                                             "Conversion Between Databases", "Fonts"}));
  const bool backup = Global().Config().Backup();
  // Flips whatever value is stored now.
  Named<QCheckBox>(dialog, "Create Backup Files")->setChecked(!backup);
  Named<QSpinBox>(dialog, "Scroll speed")->setValue(9);
  Named<QLineEdit>(dialog, "Table name")->setText("t_%entname%");
  // "Set Null" is the fourth entry and stores code 1.
  Named<QComboBox>(dialog, "Parent delete")->setCurrentIndex(3);
  // False means no restart is needed; compare the user definition file test below.
  EXPECT_FALSE(dialog.Apply(Global().Config()));
  EXPECT_EQ(Global().Config().Backup(), !backup);
  EXPECT_EQ(Global().Config().DScroll(), 9);
  EXPECT_EQ(Global().Config().RuleTableName(), "t_%entname%");
  EXPECT_EQ(Global().Config().ParentDelete(), 1);
  // What the settings store receives for the user part (saving the whole configuration
  // would also write the machine part into the program folder).
  TSettingsStore user;
  Global().Config().WriteUser(user);
  // The scroll speed belongs to the user part, under the desktop section.
  EXPECT_EQ(user.ReadInteger("software\\Morvane\\Veltrand Freeware\\config\\desktop", "dScroll", 0),
            9);
  // Naming rules and integrity settings go to the machine part.
  TSettingsStore machine;
  Global().Config().WriteMachine(machine);
  EXPECT_EQ(machine.ReadString("software\\Morvane\\Veltrand Freeware\\config\\namerules",
                               "ruletablename", ""),
            "t_%entname%");
  EXPECT_EQ(machine.ReadInteger("software\\Morvane\\Veltrand Freeware\\config\\integ",
                                "parent_delete", 0),
            1);
}

TEST_F(FrameGui, EnabledDatabasesSetTheUserDefinitionsState) {
  const auto shown = Global().Definitions().ShownDefinitions(Global().UserDefinitions());
  ASSERT_GE(shown.size(), 2u);
  // The first shown database is the one to hide.
  const int hidden = shown.front()->ID;
  {
    TOptionsDialog dialog(Global());
    // Nothing has changed yet, so applying reports false.
    EXPECT_FALSE(dialog.ApplyDatabases());
    QCheckBox* box = Named<QCheckBox>(dialog, ("database " + std::to_string(hidden)).c_str());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    // After the box is unchecked, applying reports a change.
    EXPECT_TRUE(dialog.ApplyDatabases());
  }
  const auto after = Global().Definitions().ShownDefinitions(Global().UserDefinitions());
  // The hidden database disappears from the shown list and nothing else does.
  EXPECT_EQ(after.size(), shown.size() - 1);
  for (const TModelDef* def : after) EXPECT_NE(def->ID, hidden);
  // The next dialog shows it unchecked.
  TOptionsDialog again(Global());
  EXPECT_FALSE(
      Named<QCheckBox>(again, ("database " + std::to_string(hidden)).c_str())->isChecked());
}

TEST_F(FrameGui, DefaultValuesButtonRestoresTheNamingRules) {
  TOptionsDialog dialog(Global());
  Named<QLineEdit>(dialog, "Table name")->setText("x");
  Named<QLineEdit>(dialog, "Primary key constraint")->setText("y");
  // Clicks every button with this text.
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == "Default Values") b->click();
  // The return value is not needed here; only the restored naming rules are checked.
  dialog.Apply(Global().Config());
  EXPECT_EQ(Global().Config().RuleTableName(), "%entname%");
  EXPECT_EQ(Global().Config().RulePkConstraintName(), "pk_%tablename%");
}

TEST_F(FrameGui, ChangingTheUserDefinitionFileAsksForARestart) {
  TOptionsDialog dialog(Global());
  Named<QLineEdit>(dialog, "User definition file")->setText("/tmp/other.qut");
  // True asks for a restart.
  EXPECT_TRUE(dialog.Apply(Global().Config()));
}

TEST_F(FrameGui, SavedModelsEnterTheReopenMenuNewestFirst) {
  // Caps the history at two entries, so of three saves only c and b remain, newest first.
  Global().Config().SetMaxRecentMenu(2);
  TDesignerWindow* d = Frame().NewModel();
  for (const char* name : {"a.qex", "b.qex", "c.qex"})
    ASSERT_TRUE(d->SaveTo((Scratch() / name).string()));
  EXPECT_EQ(Global().History(), (std::vector<std::string>{(Scratch() / "c.qex").string(),
                                                          (Scratch() / "b.qex").string()}));
  QMenu* reopen = nullptr;
  for (QMenu* m : Frame().findChildren<QMenu*>())
    if (m->title() == "&Reopen") reopen = m;
  ASSERT_NE(reopen, nullptr);
  ASSERT_EQ(reopen->actions().size(), 2);
  EXPECT_TRUE(reopen->actions()[0]->text().endsWith("c.qex"));
  // Saved in the user part's History section.
  TSettingsStore user;
  // The history is already written to the user settings file on disk after the saves.
  ASSERT_TRUE(user.LoadFromFile(Global().Folders().UserSettingsFile()));
  // Entry "1" holds the newest file.
  EXPECT_EQ(user.ReadString("software\\Morvane\\Veltrand Freeware\\config\\History", "1", ""),
            (Scratch() / "c.qex").string());
}

TEST_F(FrameGui, DesktopReopensTheModelsOpenAtShutdownOnce) {
  Global().Config().SetSaveDesktop(true);
  TDesignerWindow* d = Frame().NewModel();
  const std::string file = (Scratch() / "desk.qex").string();
  ASSERT_TRUE(d->SaveTo(file));
  // Records the open models so that a later window can reopen them.
  Frame().SaveDesktop();
  EXPECT_TRUE(Frame().CloseAll());
  // A second main window over the same global state reads the desktop that was just saved.
  TMainWindow next(Global());
  next.RestoreDesktop(true);
  ASSERT_EQ(next.Designers().size(), 1u);
  EXPECT_EQ(next.Designers()[0]->Model().FileName, file);
  // The same file named on the command line is not opened twice.
  next.OpenFile(file);
  EXPECT_EQ(next.Designers().size(), 1u);
  next.Designers()[0]->CloseWithoutAsking();
  // Delivers the pending deferred deletions, so the closed designer is destroyed before next goes
  // out of scope.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FrameGui, SecondInstanceHandsItsFileToTheFirst) {
  // The process id keeps the names of test runs on the same machine apart.
  const QString name = QStringLiteral("veltrand-test-%1").arg(::getpid());
  TSingleInstance first(name);
  ASSERT_TRUE(first.Listen());
  QStringList received;
  QObject::connect(&first, &TSingleInstance::FileReceived,
                   [&](const QString& f) { received << f; });
  // The second start is another process in real life; here a thread hands over while the
  // first runs its event loop.
  bool handed = false;
  // The thread owns the second instance. HandOver must reach the first one while this thread keeps
  // processing events.
  QThread* sender = QThread::create([&] {
    TSingleInstance second(name);
    handed = second.HandOver("/models/shop.qex");
  });
  sender->start();
  // Up to 100 rounds of 20 ms of events plus a 10 ms sleep, about 3 s at most, ending as soon as a
  // file arrives.
  for (int i = 0; i < 100 && received.isEmpty(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  // A thread made by QThread::create is owned by the caller, so it is joined and then deleted.
  sender->wait();
  delete sender;
  EXPECT_TRUE(handed);
  EXPECT_EQ(received, QStringList{"/models/shop.qex"});
  // Nobody listens on another name: the hand-over fails and the program starts.
  EXPECT_FALSE(TSingleInstance(name + "-none").HandOver("x"));
}

TEST_F(FrameGui, MessageBoxesShowThePartsButtonsAndReturnTheChoice) {
  TQtUserInteraction boxes;
  struct TCase {
    TMsgButtons Buttons;
    QMessageBox::StandardButton Click;
    TModalResult Expected;
  };
  // Each case pairs the buttons asked for, the button clicked and the result expected. mbAll is
  // shown as Yes to All.
  const TCase cases[] = {
      {mbYes | mbNo, QMessageBox::No, TModalResult::No},
      {mbYes | mbNo | mbCancel, QMessageBox::Cancel, TModalResult::Cancel},
      {mbOK, QMessageBox::Ok, TModalResult::OK},
      {mbYes | mbNo | mbCancel | mbAll, QMessageBox::YesToAll, TModalResult::All},
  };
  for (const TCase& c : cases) {
    QStringList shown;
    // Runs inside the box's modal loop. It collects the button texts and the message, then clicks
    // the button for the case.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        for (QAbstractButton* b : box->buttons()) shown << b->text();
        shown << box->text();
        box->button(c.Click)->click();
      }
    });
    EXPECT_EQ(boxes.ShowMessage(TMessageKind::Confirmation, "Line one\r\nline two", c.Buttons),
              c.Expected);
    // The CRLF line break in the message is shown as a single \n.
    EXPECT_TRUE(shown.contains("Line one\nline two")) << shown.join("|").toStdString();
  }
}

TEST_F(FrameGui, ScriptFiltersBecomeFileDialogFilters) {
  // Pipe-separated caption and pattern pairs become filters joined by ";;".
  EXPECT_EQ(
      "Text (*.txt);;Any file (*.*)",
      TQtUserInteraction::DialogFilter("Text (*.txt)|*.txt|Any file (*.*)|*.*").toStdString());
  // A caption without its patterns gets them; several patterns are separated by blanks.
  EXPECT_EQ("Scripts (*.js *.vbs)",
            TQtUserInteraction::DialogFilter("Scripts|*.js;*.vbs").toStdString());
  // Empty input gives an empty filter.
  EXPECT_EQ("", TQtUserInteraction::DialogFilter("").toStdString());
}

TEST_F(FrameGui, PromptAnswersTheTypedTextOrNoneWhenCancelled) {
  TQtUserInteraction boxes;
  for (const bool accept : {true, false}) {
    // Appends "s" to the default text, then accepts or cancels, so accepting returns "orders" and
    // cancelling returns nullopt.
    QTimer::singleShot(0, [accept] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* input = qobject_cast<QInputDialog*>(w);
        if (!input || !input->isVisible()) continue;
        input->setTextValue(input->textValue() + "s");
        accept ? input->accept() : input->reject();
      }
    });
    const std::optional<std::string> typed = boxes.InputText("Title", "Name:", "order");
    if (accept)
      EXPECT_EQ(std::optional<std::string>("orders"), typed);
    else
      EXPECT_EQ(std::nullopt, typed);
  }
}

}  // namespace
