// Frame commands driven through their toolbar buttons and menus: the Edit toolbar (the
// clipboard commands present and disabled), the Reports toolbar (its buttons open the report
// dialogs), and Window > Arrange Icons.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "GuiFixture.h"

namespace {

// Helpers that find the frame's toolbars and menu items.
class FrameCommands : public TGuiTest {
 protected:
  QToolBar* Bar(const char* caption) {
    // Toolbars are found by their object name, which is the caption passed in.
    auto* bar = Frame().findChild<QToolBar*>(QString::fromUtf8(caption));
    EXPECT_NE(bar, nullptr) << caption;
    return bar;
  }
  std::vector<std::string> ActionsOf(QToolBar* bar) {
    std::vector<std::string> names;
    // Object names in toolbar order.
    for (QAction* a : bar->actions()) names.push_back(a->objectName().toStdString());
    return names;
  }
  // The menu item of a top-level menu, by its text.
  QAction* MenuItem(const QString& menu, const QString& item) {
    // Only the direct items of top-level menus are searched, not submenus. Texts must match
    // exactly, & included, and nullptr means no match.
    for (QAction* top : Frame().menuBar()->actions())
      if (top->text() == menu && top->menu())
        for (QAction* a : top->menu()->actions())
          if (a->text() == item) return a;
    return nullptr;
  }
};

TEST_F(FrameCommands, ClipboardCommandsArePresentAndFollowTheDesignerAndTheStore) {
  QToolBar* edit = Bar("Edit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ActionsOf(edit), (std::vector<std::string>{"cut", "copy", "paste"}));
  for (const char* item : {"Cu&t", "&Copy", "&Paste"})
    EXPECT_NE(MenuItem("&Edit", item), nullptr) << item;
  // With no designer open, all three commands are disabled.
  for (const char* a : {"cut", "copy", "paste"}) EXPECT_FALSE(Frame().Action(a)->isEnabled()) << a;
  // With a designer Cut and Copy are on; Paste once the store holds something.
  TDesignerWindow* d = Frame().NewModel();
  d->View().SetTool(tmEntity, false);
  Click(*d, 100, 100);
  Click(*d, 110, 110);
  ASSERT_EQ(d->View().SelectedShapes().size(), 1u);
  // Action states are recomputed here, after the selection changed.
  Frame().RefreshState();
  EXPECT_TRUE(Frame().Action("cut")->isEnabled());
  EXPECT_TRUE(Frame().Action("copy")->isEnabled());
  EXPECT_FALSE(Frame().Action("paste")->isEnabled());
  Frame().Action("copy")->trigger();
  // Paste turns on right after Copy, with no further refresh.
  EXPECT_TRUE(Frame().Action("paste")->isEnabled());
}

TEST_F(FrameCommands, ReportButtonsOpenTheReportDialogs) {
  QToolBar* reports = Bar("Reports");
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(ActionsOf(reports), (std::vector<std::string>{"htmlreport", "rtfreport"}));
  EXPECT_NE(MenuItem("&File", "&HTML Report..."), nullptr);
  EXPECT_NE(MenuItem("&File", "RT&F Report..."), nullptr);
  EXPECT_FALSE(Frame().Action("htmlreport")->isEnabled());
  Frame().NewModel();
  SaveScreenshot(Frame(), "frame-toolbars.png");
  for (const auto& [a, title] :
       {std::pair{"htmlreport", "HTML Report"}, std::pair{"rtfreport", "RTF Report"}}) {
    QWidget* button = reports->widgetForAction(Frame().Action(a));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QString opened;
    // Fires inside the modal dialog's event loop, because the click below does not return until
    // the dialog is closed. It records the title and closes the dialog. With no modal dialog,
    // opened stays empty and the check fails.
    QTimer::singleShot(0, [&opened] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->windowTitle();
        dialog->close();
      }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, QString::fromUtf8(title)) << a;
  }
}

TEST_F(FrameCommands, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom) {
  EXPECT_FALSE(Frame().Action("arrangeicons")->isEnabled());
  ASSERT_NE(MenuItem("&Window", "&Arrange Icons"), nullptr);
  for (int i = 0; i < 3; ++i) Frame().NewModel();
  auto* area = Frame().findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(windows.size(), 3);
  // Positions are set after minimising, so Arrange Icons has to move every window.
  MenuItem("&Window", "&Minimize All")->trigger();
  // Scattered by hand.
  windows[0]->move(200, 40);
  windows[1]->move(10, 300);
  windows[2]->move(400, 120);
  ASSERT_TRUE(Frame().Action("arrangeicons")->isEnabled());
  Frame().Action("arrangeicons")->trigger();
  // Minimised windows are lined up against the bottom of the viewport.
  const int bottom = area->viewport()->height();
  int x = 0;
  for (QMdiSubWindow* w : windows) {
    EXPECT_TRUE(w->isMinimized());
    // geometry().bottom() is inclusive, hence the + 1.
    EXPECT_EQ(w->geometry().bottom() + 1, bottom);
    EXPECT_EQ(w->x(), x);
    // Windows sit side by side in creation order. For example, widths of 160 give x = 0, 160, 320.
    x += w->width();
  }
}

}  // namespace
