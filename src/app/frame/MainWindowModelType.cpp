// The model-type commands of the frame: "ERD" and "DFD" under "Model Type" of the View
// menu and the "Model type" toolbar switch the active designer between its
// entity-relationship view and its data-flow levels; the "DFD Objects" toolbar holds the
// data-flow tools.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <functional>

#include "app/designer/DesignerWindow.h"
#include "app/frame/MainWindow.h"
#include "app/frame/ToolIcons.h"

namespace {

// A data-flow tool: its tool mode, its caption and its one-letter shortcut.
struct TDfdTool {
  int Mode;
  const char* Caption;
  const char* Key;
};
// The toolbar order of the data-flow tools, which follow the pointer tool.
constexpr TDfdTool kDfdTools[] = {
    {tmDataStore, "Data Store", "D"},
    {tmTerminator, "Terminator", "T"},
    {tmProcess, "Process", "P"},
    {tmDataFlow, "Data Flow", "F"},
};

// Paints one 24x24 icon on a transparent pixmap. The black 1.2-wide pen and the white brush are
// set before the callback, so rectangles and ellipses come out white with a black outline.
QIcon DrawIcon(const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  paint(p);
  return QIcon(pixmap);
}

QIcon DfdToolIcon(int mode) {
  switch (mode) {
    // A white band with black bars along its top (6 to 8.5) and its bottom (15.5 to 18).
    case tmDataStore:
      return DrawIcon([](QPainter& p) {
        p.fillRect(QRectF(2, 7, 20, 10), Qt::white);
        p.fillRect(QRectF(2, 6, 20, 2.5), Qt::black);
        p.fillRect(QRectF(2, 15.5, 20, 2.5), Qt::black);
      });
    case tmTerminator:
      return DrawIcon([](QPainter& p) { p.drawRect(QRectF(4.5, 4.5, 15, 15)); });
    case tmProcess:
      return DrawIcon([](QPainter& p) { p.drawEllipse(QRectF(2.5, 4.5, 19, 15)); });
    // Any other mode gets an arrow: a line from bottom left to top right, with two short strokes
    // from its tip.
    default:
      return DrawIcon([](QPainter& p) {
        p.drawLine(QPointF(3, 19), QPointF(20, 5));
        p.drawLine(QPointF(20, 5), QPointF(14, 6.5));
        p.drawLine(QPointF(20, 5), QPointF(18.5, 11));
      });
  }
}

}  // namespace

// Expects m_ToolbarsMenu, m_Tools and the pointer tool's action "tool<pointer mode>" to exist
// already; the pointer action is looked up here, not made.
void TMainWindow::CreateModelTypeActions() {
  // Menu items and toolbar buttons, each pair checked together by RefreshModelType.
  struct TKind {
    const char* MenuName;
    const char* MenuText;
    const char* ButtonName;
    const char* ButtonText;
    bool Dfd;
  };
  QMenu* modelType = nullptr;
  // Without a "&View" menu, modelType stays null and the ERD/DFD items are made but put in no
  // menu.
  for (QAction* a : menuBar()->actions())
    if (a->menu() && a->text() == QStringLiteral("&View")) {
      modelType = new QMenu(QStringLiteral("Model Type"), a->menu());
      // The submenu goes before the first entry, and value(1) is then the old first entry, so the
      // separator lands just below it. Worked: [A, B] becomes [Model Type, A, B], then [Model
      // Type, separator, A, B].
      a->menu()->insertMenu(a->menu()->actions().value(0), modelType);
      a->menu()->insertSeparator(a->menu()->actions().value(1));
    }
  // A row of their own, so that the rows above are not cut short.
  addToolBarBreak();
  QToolBar* bar = addToolBar(QStringLiteral("Model type"));
  bar->setObjectName(QStringLiteral("Model type"));
  m_ToolbarsMenu->addAction(bar->toggleViewAction());
  // Each kind gets a menu item and a toolbar button as two separate checkable actions running the
  // same switch.
  for (const TKind& k :
       {TKind{"modeltypeerd", "ERD", "erdbutton", "Entity Relationship Diagram", false},
        TKind{"modeltypedfd", "DFD", "dfdbutton", "Data Flow Diagram", true}}) {
    const auto kind = k.Dfd ? TErdContext::TViewKind::Dfd : TErdContext::TViewKind::Erd;
    // Without an active designer the view is left alone, but the state is still refreshed.
    auto switchTo = [this, kind] {
      if (TDesignerWindow* d = ActiveDesigner()) d->SetViewKind(kind);
      RefreshState();
    };
    QAction* item = AddAction(k.MenuName, k.MenuText);
    QAction* button = AddAction(k.ButtonName, k.ButtonText);
    for (QAction* a : {item, button}) {
      a->setCheckable(true);
      connect(a, &QAction::triggered, this, switchTo);
    }
    if (modelType) modelType->addAction(item);
    bar->addAction(button);
  }

  QToolBar* tools = addToolBar(QStringLiteral("DFD Objects"));
  tools->setObjectName(QStringLiteral("DFD Objects"));
  m_ToolbarsMenu->addAction(tools->toggleViewAction());
  tools->addAction(Action(QStringLiteral("tool%1").arg(tmPointer)));
  for (const TDfdTool& t : kDfdTools) {
    // Named "tool<mode>" like the pointer tool. The mode kept in data() is what RefreshModelType
    // reads back.
    QAction* a = AddAction(QStringLiteral("tool%1").arg(t.Mode), t.Caption,
                           QKeySequence(QString::fromLatin1(t.Key)));
    a->setCheckable(true);
    a->setData(t.Mode);
    a->setIcon(DfdToolIcon(t.Mode));
    // Joining m_Tools is what lets RefreshModelType enable and disable these tools with the
    // others.
    m_Tools->addAction(a);
    tools->addAction(a);
    connect(a, &QAction::triggered, this, [this, mode = t.Mode] { SetTool(mode); });
  }
}

// With no active designer, all four model-type actions are disabled and unchecked.
void TMainWindow::RefreshModelType() {
  TDesignerWindow* d = ActiveDesigner();
  const bool dfd = d && d->View().Kind() == TErdContext::TViewKind::Dfd;
  for (const char* name : {"modeltypeerd", "modeltypedfd", "erdbutton", "dfdbutton"})
    Action(name)->setEnabled(d != nullptr);
  Action("modeltypeerd")->setChecked(d && !dfd);
  Action("erdbutton")->setChecked(d && !dfd);
  Action("modeltypedfd")->setChecked(dfd);
  Action("dfdbutton")->setChecked(dfd);
  // The tools of the other diagram kind are off.
  for (QAction* a : m_Tools->actions()) {
    const int mode = a->data().toInt();
    // Takes every mode from tmDataStore to tmDataFlowFromShape as a data-flow tool. The pointer is
    // never disabled; any other tool is enabled only while the view's kind matches it. Worked: in
    // an ERD view the data-flow tools are off and the rest are on; in a DFD view it is the
    // reverse.
    const bool dfdTool = mode >= tmDataStore && mode <= tmDataFlowFromShape;
    if (mode != tmPointer) a->setEnabled(d && dfdTool == dfd);
    // A flow from a box is drawn with the data-flow tool.
    if (mode == tmDataFlow && d && d->View().Tool() == tmDataFlowFromShape) a->setChecked(true);
  }
}
