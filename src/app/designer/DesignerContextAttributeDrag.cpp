// The attribute drag of the entity-relationship view: an attribute line taken from one
// entity and dropped on another moves or copies the attribute there.
#include "app/designer/DesignerContext.h"
#include "core/Attribute.h"
#include "core/AttributeTransfer.h"
#include "core/Entity.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "platform/UserInteraction.h"

// Only starts in the entity-relationship view, at a display level above 0, and on a line that
// holds an attribute. It records the attribute's id and the source shape and enters the attribute
// drag state.
void TDesignerContext::StartAttributeDrag(TGrBase* shape, int x, int y) {
  auto* entity = dynamic_cast<TGREntity*>(shape);
  if (!entity || Kind() != TViewKind::Erd || View().DisplayLevel <= 0) return;
  const int line = entity->LineAt(x, y);
  if (line < 0) return;
  const TAttribute* attribute = entity->Lines[static_cast<std::size_t>(line)].Attribute;
  if (!attribute) return;
  m_DraggedAttributeId = attribute->ID;
  AttributeDragShape = entity;
  DragState = TDragState::Attribute;
}

void TDesignerContext::DropAttribute(int x, int y, bool copy) {
  auto* source = dynamic_cast<TGREntity*>(AttributeDragShape);
  // The source pointer is cleared first. Every early return then leaves no drag shape behind, and
  // after Rebuild it would point at a freed shape.
  AttributeDragShape = nullptr;
  auto* target = dynamic_cast<TGREntity*>(ShapeAt(x, y));
  TModel* model = Model();
  // A drop on empty space or back on the source entity does nothing.
  if (!model || !source || !target || target == source) return;
  if (!CheckNotBusy()) return;
  const std::int32_t targetId = target->Entity().ID;
  const TAttributeTransferResult result =
      TransferAttribute(*model, m_DraggedAttributeId, targetId, copy);
  // A result without an attribute means the transfer was refused. The message comes from its
  // status, and an empty text shows nothing.
  if (!result.Attribute) {
    const std::string text =
        AttributeTransferMessage(*model, m_DraggedAttributeId, targetId, result.Status);
    if (!text.empty()) UserInteraction().ShowMessage(TMessageKind::Error, text, mbOK);
    return;
  }
  model->SetModified(true);
  Rebuild();
  // Rebuild has replaced the shapes, so the target is found again by its entity id before it is
  // focused.
  if (TGREntity* shape = EntityShape(targetId)) {
    Selection().Focused = shape;
    CurrentShape = shape;
    shape->InvalidateArea();
    FlushUpdates();
  }
}
