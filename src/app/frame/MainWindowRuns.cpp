// The frame's commands of the runs over the active model: the model explorer, the
// verification, the script generation and the conversion to another database.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/dialogs/ConversionDialog.h"
#include "app/dialogs/EditDialogs.h"
#include "app/dialogs/GenerationDialog.h"
#include "app/dialogs/VerificationDialog.h"
#include "app/explorer/ModelExplorer.h"
#include "app/frame/MainWindow.h"
#include "core/AlterKey.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/Relace.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"

namespace {

// Selects the object's shape in the designer (an attribute, index or key: its entity's)
// and scrolls it into view; false when the current view does not show it.
bool SelectInDesigner(TDesignerWindow& designer, TBase& object) {
  // The casts are tried in turn, and an entity id of 0 means no entity was found. A relation's
  // line is found by comparing identities over the view's relations, and the last match wins.
  TDesignerContext& view = designer.View();
  std::int32_t entityId = 0;
  if (auto* e = dynamic_cast<TEntity*>(&object)) entityId = e->ID;
  if (auto* a = dynamic_cast<TAttribute*>(&object)) entityId = a->EntityId;
  if (auto* x = dynamic_cast<TIndex*>(&object)) entityId = x->EntityId;
  if (auto* k = dynamic_cast<TAlterKey*>(&object)) entityId = k->EntityId;
  // A null shape here means the view does not show that entity.
  TGrBase* shape = entityId != 0 ? view.EntityShape(entityId) : nullptr;
  if (auto* r = dynamic_cast<TRelace*>(&object)) {
    for (TGrRelation* line : view.Relations())
      if (&line->Relation() == r) shape = line;
  }
  if (!shape) return false;
  // The selection is replaced by this shape alone, which also becomes the focused and current
  // shape.
  view.ClearSelection();
  view.Selection().List.push_back(shape);
  view.Selection().Focused = shape;
  view.CurrentShape = shape;
  // Scrolls by the shape centre's panel position less half the viewport, which puts the centre in
  // the middle. Worked: scroll (0,0), viewport 800x600, centre at (900,500) gives a new scroll of
  // (500,200).
  const TPoint centre = shape->GetCenter();
  const QPoint at = designer.Panel().FromDiagram({centre.X, centre.Y});
  const QSize size = designer.Panel().viewport()->size();
  designer.Panel().SetScrollPosition(designer.Panel().ScrollPosition() + at -
                                     QPoint(size.width() / 2, size.height() / 2));
  // Pending view updates are flushed before the repaint.
  view.FlushUpdates();
  designer.Panel().viewport()->update();
  return true;
}

}  // namespace

void TMainWindow::CreateRunActions() {
  QAction* explorer = AddAction("explorer", "Model &Explorer", QKeySequence(Qt::CTRL | Qt::Key_E));
  explorer->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  connect(explorer, &QAction::triggered, this, [this] { ShowExplorer(); });
  QAction* verify = AddAction("verify", "&Verify Model...");
  verify->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  connect(verify, &QAction::triggered, this, &TMainWindow::ShowVerification);
  QAction* generate = AddAction("generate", "&Generate Script...");
  generate->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  connect(generate, &QAction::triggered, this, &TMainWindow::ShowGeneration);
  connect(AddAction("convert", "Con&vert..."), &QAction::triggered, this,
          &TMainWindow::ShowConversion);
  // The default handler first makes the designer's sub-window active by finding the one that wraps
  // it. A failed selection does not stop the dialog, and EditObject's result tells whether the
  // object may have changed.
  OpenObjectDialog = [this](TDesignerWindow& designer, TBase& object) {
    // The object is shown in the diagram, then its dialog opens.
    for (QMdiSubWindow* w : m_Area->subWindowList())
      if (w->widget() == &designer) m_Area->setActiveSubWindow(w);
    SelectInDesigner(designer, object);
    RefreshState();
    return EditObject(&designer, designer.Model(), object);
  };
}

void TMainWindow::ShowGeneration() {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  // Only entity shapes of the selection give their ids, so relations and other shapes are skipped.
  // The list is empty when no entity is selected.
  std::vector<std::int32_t> selected;
  for (TGrBase* shape : d->View().SelectedShapes())
    if (auto* entity = dynamic_cast<TGREntity*>(shape)) selected.push_back(entity->Entity().ID);
  TGenerationDialog dialog(m_Global, d->Model(), selected, this);
  dialog.exec();
}

void TMainWindow::ShowVerification() {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  TVerificationDialog dialog(m_Global, d->Model(), this);
  dialog.exec();
}

void TMainWindow::ShowConversion() {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  TConversionDialog dialog(m_Global, d->Model(), this);
  // The converted copy opens in a new designer, and the source model stays in its own window.
  dialog.OnConverted = [this](std::unique_ptr<TModel> copy) {
    AddDesigner(new TDesignerWindow(m_Global, std::move(copy)));
  };
  dialog.exec();
}

TModelExplorer* TMainWindow::ShowExplorer() {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return nullptr;
  // One explorer per designer, a window of its own that closes with the designer.
  TModelExplorer* explorer = d->findChild<TModelExplorer*>();
  if (!explorer) {
    explorer = new TModelExplorer(d->Model(), m_Global.Folders().UserSettingsFile(), d);
    explorer->setWindowTitle(
        QStringLiteral("%1 - %2").arg(QString::fromUtf8(TModelExplorer::kCaption), d->Title()));
    // The QPointer turns null once the designer is destroyed, so OpenObject then returns false. It
    // also returns false while OpenObjectDialog is empty.
    QPointer<TDesignerWindow> designer(d);
    explorer->OpenObject = [this, designer](TBase& object) {
      return designer && OpenObjectDialog && OpenObjectDialog(*designer, object);
    };
  }
  // A new explorer and an existing one alike are shown, raised and activated.
  explorer->show();
  explorer->raise();
  explorer->activateWindow();
  return explorer;
}
