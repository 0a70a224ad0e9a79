/*
 * Implements the entity-relationship side of the designer's container: switching tools, creating
 * objects with a click, connecting two entities into relationships, deleting with confirmations,
 * and the busy flag. Each change goes to the model core and is then followed by Rebuild, which
 * reloads the shapes from the model. Changes that run under the busy flag use TBusyScope, and
 * CheckNotBusy refuses to start a new one while the flag is set. In a data-flow view, clicks,
 * connections and deletions are handed to their counterparts in DesignerContextDfd.cpp.
 */
#include "app/designer/DesignerContext.h"

#include <algorithm>

#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/ModelEntities.h"
#include "core/RazitkoItem.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/SubmodItem.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/GrTitle.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Clears the busy state on every way out.
class TBusyScope {
 public:
  // The constructor sets the busy state and the destructor clears it, so the early return after
  // the recursive-relationship message in ConnectShapes also leaves the view not busy.
  explicit TBusyScope(TDesignerContext& view) : m_View(view) { m_View.SetBusy(true); }
  ~TBusyScope() { m_View.SetBusy(false); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TDesignerContext& m_View;
};

// Asks a Yes/No question and returns true only for Yes.
bool Confirmed(const std::string& text) {
  return UserInteraction().ShowMessage(TMessageKind::Confirmation, text, mbYes | mbNo) ==
         TModalResult::Yes;
}

}  // namespace

TDesignerContext::TDesignerContext(ICanvas* canvas) : TErdContext(canvas) {}

// Any drag in progress is cancelled before the tool changes. The pointer is never sticky. Choosing
// tmDataFlow can turn the tool into tmDataFlowFromShape at once, and OnToolChanged runs after
// that, so listeners see the final tool.
void TDesignerContext::SetTool(int mode, bool sticky) {
  if (DragState != TDragState::Idle) CancelDrag();
  ToolMode = mode;
  m_Sticky = mode != tmPointer && sticky;
  if (mode == tmDataFlow) StartFlowFromSelectedBox();
  if (OnToolChanged) OnToolChanged();
}

void TDesignerContext::SetBusy(bool busy) {
  m_Busy = busy;
  if (OnBusyChanged) OnBusyChanged(busy);
}

// Shows the busy warning and returns false while a change is running; otherwise returns true and
// shows nothing.
bool TDesignerContext::CheckNotBusy() {
  if (!m_Busy) return true;
  UserInteraction().ShowMessage(TMessageKind::Warning, kMsgBusy, mbCancel);
  return false;
}

// Writes the position into each placement record of the object in the model's current submodel
// (IdSubmod). Records in other submodels stay as they are, and nothing changes when no record
// matches.
void TDesignerContext::PlaceAt(std::uint8_t objectType, std::int32_t objectId, TPoint position) {
  TModel& model = *Model();
  for (Tsubmod_item* item : model.SubmodItems)
    if (item->SubmodelId == model.IdSubmod && item->ObjectType == objectType &&
        item->ObjectId == objectId)
      item->Position = position;
}

bool TDesignerContext::ClickEmpty(int x, int y) {
  TModel* model = Model();
  if (!model) return false;
  if (Kind() == TViewKind::Dfd) return ClickEmptyDfd(x, y);
  // The new object's corner is the click moved 5 units up and left, but never below 1. A click at
  // (3, 200) gives (1, 195).
  const TPoint corner{std::max(x - 5, 1), std::max(y - 5, 1)};
  switch (ToolMode) {
    case tmEntity: {
      // Both the entity's own position and its placement on the current submodel get the corner.
      TEntity* e = AddEntity(*model);
      e->Position = corner;
      PlaceAt(otEntity, e->ID, corner);
      break;
    }
    case tmStamp: {
      TRazitko_item* s = AddStamp(*model);
      s->Pos = corner;
      PlaceAt(otStamp, s->ID, corner);
      break;
    }
    case tmNote: {
      TFreetext* n = AddFreeText(*model);
      n->Pos = corner;
      PlaceAt(otFreeText, n->ID, corner);
      break;
    }
    default:
      return false;
  }
  // Rebuild must come before AfterPlacing, because the shapes and the selection are rebuilt from
  // the changed model.
  model->SetModified(true);
  Rebuild();
  AfterPlacing();
  return true;
}

// Only the self-relationship tool reacts. ConnectShapes is called with the entity as both ends, so
// the ERD branch makes a non-identifying relationship from the entity to itself.
bool TDesignerContext::ClickEntity(TGREntity& entity) {
  if (ToolMode != tmSelf) return false;
  TGREntity* shape = &entity;
  ConnectShapes(shape, shape);
  return true;
}

void TDesignerContext::AfterPlacing() {
  // Returns to the pointer only when AutoReturn is on, the tool is not sticky and the tool is not
  // already the pointer.
  if (AutoReturn && !m_Sticky && ToolMode != tmPointer) SetTool(tmPointer, false);
}

void TDesignerContext::ButtonReleased(bool right) {
  // While a flow from a box waits for its target, a left release keeps the tool so that the rubber
  // line goes on to the next press. A right release with a creating tool clears the sticky flag,
  // so AfterPlacing can go back to the pointer.
  if (!right && FlowFromBoxPending()) return;
  if (right && ToolMode != tmPointer) m_Sticky = false;
  AfterPlacing();
}

void TDesignerContext::ConnectShapes(TGrBase* from, TGrBase* to) {
  if (Kind() == TViewKind::Dfd) {
    ConnectDfd(from, to);
    return;
  }
  TModel* model = Model();
  auto* parent = dynamic_cast<TGREntity*>(from);
  auto* child = dynamic_cast<TGREntity*>(to);
  // Shapes that are not entities are ignored in the entity-relationship view.
  if (!model || !parent || !child) return;
  if (!CheckNotBusy()) return;
  {
    TBusyScope busy(*this);
    const std::int32_t parentId = parent->Entity().ID;
    const std::int32_t childId = child->Entity().ID;
    // An identifying relationship from an entity to itself, or one that WouldCreateCycle reports,
    // is refused with an error. The busy scope still clears on this return.
    if (ToolMode == tmIdentifying &&
        (parentId == childId || WouldCreateCycle(*model, childId, parentId, 0))) {
      UserInteraction().ShowMessage(TMessageKind::Error, kMsgRecursive, mbOK);
      return;
    }
    if (ToolMode == tmManyToMany) {
      // A many-to-many link becomes a new entity halfway between the two shapes, plus two
      // identifying relationships into it. Parent at (100, 40) and child at (300, 120) place the
      // link at (200, 80).
      const TPoint middle{(parent->X + child->X) / 2, (parent->Y + child->Y) / 2};
      TEntity* link = AddEntity(*model);
      link->Position = middle;
      PlaceAt(otEntity, link->ID, middle);
      CreateRelationship(*model, parentId, link->ID, rtIdentifying);
      CreateRelationship(*model, childId, link->ID, rtIdentifying);
    } else {
      // Non-identifying is the default, which covers tmNonIdentifying and tmSelf.
      std::uint8_t type = rtNonIdentifying;
      if (ToolMode == tmIdentifying) type = rtIdentifying;
      if (ToolMode == tmInformative) type = rtInformative;
      CreateRelationship(*model, parentId, childId, type);
    }
    model->SetModified(true);
  }
  // Rebuild and AfterPlacing run after the scope has ended, so the busy flag is already clear.
  Rebuild();
  AfterPlacing();
}

void TDesignerContext::MoveSelectionBy(int dx, int dy) {
  TErdContext::MoveSelectionBy(dx, dy);
  if (Model()) Model()->SetModified(true);
}

void TDesignerContext::Rebuild() {
  // The selection points at shapes that a reload frees.
  ClearSelection();
  CurrentShape = nullptr;
  HoverShape = nullptr;
  Reload();
  if (OnModelChanged) OnModelChanged();
}

void TDesignerContext::DeleteSelection() {
  if (!Model()) return;
  std::vector<TGrBase*> shapes = SelectedShapes();
  if (shapes.empty()) return;
  // With several shapes there is one question with the count and no question per object. A single
  // shape goes to DeleteOne, which asks its own question.
  if (shapes.size() > 1) {
    // The question comes before the busy check, so it is asked even while busy.
    if (!Confirmed(Format(kMsgDeleteSelected, static_cast<int>(shapes.size())))) return;
    if (!CheckNotBusy()) return;
    if (Kind() == TViewKind::Dfd) {
      DeleteDfdShapes(shapes);
      Rebuild();
      return;
    }
    // Deleting an entity also deletes its relationships: collect the model objects first
    // and delete by identifier, from the last selected to the first.
    struct TVictim {
      int Kind;
      std::int32_t Id;
    };
    std::vector<TVictim> victims;
    // Deleting an entity can already have removed a selected relationship, so entities and
    // relationships are looked up again before each deletion. Stamps and notes are deleted without
    // a lookup.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      TGrBase* s = *it;
      if (auto* e = dynamic_cast<TGREntity*>(s))
        victims.push_back({gkEntity, e->Entity().ID});
      else if (auto* r = dynamic_cast<TGrRelation*>(s))
        victims.push_back({gkRelation, r->Relation().ID});
      else if (auto* t = dynamic_cast<TGrTitle*>(s))
        victims.push_back({gkTitle, t->Item().ID});
      else if (auto* n = dynamic_cast<TGrNote*>(s))
        victims.push_back({gkNote, n->Note().ID});
    }
    {
      TBusyScope busy(*this);
      TModel& model = *Model();
      for (const TVictim& v : victims) {
        switch (v.Kind) {
          case gkEntity:
            if (model.Entities.FindById(v.Id)) DeleteEntity(model, v.Id);
            break;
          case gkRelation:
            if (model.Relations.FindById(v.Id)) DeleteRelationship(model, v.Id);
            break;
          case gkTitle:
            DeleteStamp(model, v.Id);
            break;
          case gkNote:
            DeleteFreeText(model, v.Id);
            break;
        }
      }
      model.SetModified(true);
    }
    Rebuild();
    return;
  }
  // Rebuild runs only when DeleteOne actually deleted something.
  if (DeleteOne(shapes.front(), true)) Rebuild();
}

// Returns false when a question is refused, when busy, or for an unknown shape kind; in each case
// the model is not marked modified. Stamps and notes skip the busy check.
bool TDesignerContext::DeleteOne(TGrBase* shape, bool ask) {
  if (Kind() == TViewKind::Dfd) return DeleteDfdShape(shape, ask);
  TModel& model = *Model();
  if (auto* e = dynamic_cast<TGREntity*>(shape)) {
    if (ask && !Confirmed(Format(kMsgDeleteEntity, e->Entity().Name))) return false;
    if (!CheckNotBusy()) return false;
    TBusyScope busy(*this);
    DeleteEntity(model, e->Entity().ID);
  } else if (auto* r = dynamic_cast<TGrRelation*>(shape)) {
    if (ask && !Confirmed(Format(kMsgDeleteRelation, r->Relation().Name))) return false;
    if (!CheckNotBusy()) return false;
    TBusyScope busy(*this);
    DeleteRelationship(model, r->Relation().ID);
  } else if (auto* t = dynamic_cast<TGrTitle*>(shape)) {
    if (ask && !Confirmed(kMsgDeleteStamp)) return false;
    DeleteStamp(model, t->Item().ID);
  } else if (auto* n = dynamic_cast<TGrNote*>(shape)) {
    if (ask && !Confirmed(kMsgDeleteNote)) return false;
    DeleteFreeText(model, n->Note().ID);
  } else {
    return false;
  }
  model.SetModified(true);
  return true;
}
