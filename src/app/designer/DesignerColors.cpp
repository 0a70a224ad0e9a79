// The colour of the selected shapes: entities, relationships, notes and the data-flow
// boxes and flows take the colour chosen in the colour dialog, stored in the model the
// way the current view draws it.

#include <QColorDialog>
#include <optional>

#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "core/ObjectColors.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/GrTitle.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "diagram/qt/QtCanvas.h"

namespace {

// The model object whose colour a shape shows; none for shapes without one.
std::optional<TColoredObject> ColoredObjectOf(const TGrBase* shape) {
  if (auto* e = dynamic_cast<const TGREntity*>(shape))
    return TColoredObject{TColoredKind::Entity, e->Entity().ID};
  if (auto* r = dynamic_cast<const TGrRelation*>(shape))
    return TColoredObject{TColoredKind::Relationship, r->Relation().ID};
  if (auto* n = dynamic_cast<const TGrNote*>(shape))
    return TColoredObject{TColoredKind::Note, n->Note().ID};
  if (auto* f = dynamic_cast<const TGrDataFlow*>(shape))
    return TColoredObject{TColoredKind::DataFlow, f->Flow().ID};
  if (auto* box = dynamic_cast<const TGrShapeDFD*>(shape)) {
    switch (box->BoxCode()) {
      case bcProcess:
        return TColoredObject{TColoredKind::Process, box->ObjectId()};
      case bcTerminator:
        return TColoredObject{TColoredKind::Terminator, box->ObjectId()};
      case bcDataStore:
        return TColoredObject{TColoredKind::DataStore, box->ObjectId()};
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

bool TDesignerWindow::HasColoredSelection() const {
  for (const TGrBase* shape : m_View->SelectedShapes())
    if (ColoredObjectOf(shape)) return true;
  return false;
}

bool TDesignerWindow::ChooseSelectionColor() {
  std::optional<std::uint32_t> start;
  for (const TGrBase* shape : m_View->SelectedShapes()) {
    if (const auto object = ColoredObjectOf(shape)) {
      start = ObjectColor(*m_Model, m_View->SubmodelId(), *object);
      if (start) break;
    }
  }
  if (!start) return false;
  QColorDialog dialog(TQtCanvas::ToQColor(*start), this);
  dialog.setObjectName(QStringLiteral("shapecolor"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  if (!chosen.isValid()) return false;
  // Red in the low byte, as the model stores colours.
  const std::uint32_t color = static_cast<std::uint32_t>(chosen.red()) |
                              static_cast<std::uint32_t>(chosen.green()) << 8 |
                              static_cast<std::uint32_t>(chosen.blue()) << 16;
  return SetSelectionColor(color) > 0;
}

int TDesignerWindow::SetSelectionColor(std::uint32_t color) {
  const std::int32_t submodel =
      m_View->Kind() == TErdContext::TViewKind::Dfd ? 0 : m_View->SubmodelId();
  int colored = 0;
  bool placed = false;
  for (const TGrBase* shape : m_View->SelectedShapes()) {
    const auto object = ColoredObjectOf(shape);
    if (!object) continue;
    // A note's first colour on the main diagram adds its placement, which the shape does
    // not know yet.
    const std::size_t placements = static_cast<std::size_t>(m_Model->SubmodItems.Count());
    if (SetObjectColor(*m_Model, submodel, *object, color)) ++colored;
    placed = placed || static_cast<std::size_t>(m_Model->SubmodItems.Count()) != placements;
  }
  if (placed) m_View->Reload();
  m_Panel->viewport()->update();
  return colored;
}
