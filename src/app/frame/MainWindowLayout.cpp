// The frame's layout commands: "Autolayout" (F6) with the tree layout, "Autolayout (fewer
// crossings)" with the graph layout, and "Entity order", in the Model menu and on a
// toolbar of their own; "Save Layout..." and "Load Layout..." (layout files) in the menu.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/designer/DesignerWindow.h"
#include "app/frame/MainWindow.h"

void TMainWindow::CreateLayoutActions() {
  connect(AddAction("autolayout", "Autolayout", QKeySequence(Qt::Key_F6)), &QAction::triggered,
          this, [this] {
            if (TDesignerWindow* d = ActiveDesigner()) d->AutoLayout(0);
          });
  connect(AddAction("autolayoutgraph", "Autolayout (fewer crossings)"), &QAction::triggered, this,
          [this] {
            if (TDesignerWindow* d = ActiveDesigner()) d->AutoLayout(1);
          });
  connect(AddAction("entityorder", "Entity order"), &QAction::triggered, this, [this] {
    if (TDesignerWindow* d = ActiveDesigner()) d->ShowEntityOrder();
  });
  connect(AddAction("layoutsave", "Save Layout..."), &QAction::triggered, this, [this] {
    if (TDesignerWindow* d = ActiveDesigner()) d->SaveLayout();
  });
  connect(AddAction("layoutload", "Load Layout..."), &QAction::triggered, this, [this] {
    if (TDesignerWindow* d = ActiveDesigner()) d->LoadLayout();
  });
  for (QAction* menu : menuBar()->actions()) {
    if (menu->text() != QStringLiteral("&Model") || !menu->menu()) continue;
    menu->menu()->addSeparator();
    for (const char* a :
         {"autolayout", "autolayoutgraph", "entityorder", "layoutsave", "layoutload"})
      menu->menu()->addAction(Action(a));
  }
  QToolBar* bar = addToolBar(QStringLiteral("Layout"));
  bar->setObjectName(QStringLiteral("Layout"));
  bar->addAction(Action("autolayout"));
  bar->addAction(Action("autolayoutgraph"));
  m_ToolbarsMenu->addAction(bar->toggleViewAction());
}
