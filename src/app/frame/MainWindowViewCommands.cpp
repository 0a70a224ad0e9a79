// The frame's commands on the active designer's view: the colour of the selected shapes
// and the overview tree switch, in the View menu and on the "Colors and fonts" toolbar.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

#include "app/designer/DesignerWindow.h"
#include "app/frame/MainWindow.h"

namespace {

// The shape colour's button: a filled box.
QIcon ShapeColorIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(0x20, 0x40, 0xA0));
  p.setBrush(QColor(0x60, 0xC0, 0xE0));
  p.drawRect(2, 3, 11, 9);
  return QIcon(pixmap);
}

}  // namespace

void TMainWindow::CreateViewCommandActions() {
  QAction* color = AddAction("shapecolor", "Shape &Color...");
  color->setIcon(ShapeColorIcon());
  connect(color, &QAction::triggered, this, [this] {
    if (TDesignerWindow* d = ActiveDesigner()) d->ChooseSelectionColor();
  });
  QAction* tree = AddAction("overviewtree", "&Overview Tree");
  tree->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  tree->setCheckable(true);
  connect(tree, &QAction::triggered, this, [this](bool on) {
    if (TDesignerWindow* d = ActiveDesigner(); d && !m_Refreshing) d->SetTreesShown(on);
  });
  for (QAction* menu : menuBar()->actions()) {
    if (menu->text() != QStringLiteral("&View") || !menu->menu()) continue;
    QAction* before = Action("background");
    menu->menu()->insertAction(before, tree);
    menu->menu()->insertSeparator(before);
    menu->menu()->insertAction(Action("font"), Action("shapecolor"));
  }
  if (auto* colours = findChild<QToolBar*>(QStringLiteral("Colors and fonts"))) {
    colours->insertAction(colours->actions().value(0), tree);
    colours->insertAction(Action("background"), Action("shapecolor"));
  }
  RefreshViewCommands();
}

void TMainWindow::RefreshViewCommands() {
  TDesignerWindow* d = ActiveDesigner();
  // A selection made with the mouse tells the frame nothing: without coloured shapes
  // selected the command does nothing.
  Action("shapecolor")->setEnabled(d != nullptr);
  Action("overviewtree")->setEnabled(d != nullptr);
  Action("overviewtree")->setChecked(d && d->TreesShown());
}
