/*
 * Locates the one colour field that draws an object in a given view, then reads or writes it. On
 * the main diagram (submodel 0) entities and relationships use their own Color, and in a submodel
 * the Color of their placement there. Notes always use a placement's Color, even on the main
 * diagram. Processes, terminators, data stores and data flows use their own Color in every view.
 * Writing an entity's or relationship's colour on the main diagram also passes the old and new
 * colour to the placement-colour helpers.
 */
#include "core/ObjectColors.h"

#include "core/DataFlow.h"
#include "core/DataStore.h"
#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/Process.h"
#include "core/Relace.h"
#include "core/SubmodItem.h"
#include "core/Submodels.h"
#include "core/Terminator.h"
#include "core/model.h"

namespace {

Tsubmod_item* PlacementIn(const TModel& model, std::int32_t submodelId, std::uint8_t type,
                          std::int32_t objectId) {
  // A linear scan of all placements; the first one matching the view, object type and id is
  // returned.
  for (Tsubmod_item* s : model.SubmodItems)
    if (s->SubmodelId == submodelId && s->ObjectType == type && s->ObjectId == objectId) return s;
  return nullptr;
}

// The colour field the view draws the object with; none when there is none.
std::uint32_t* ColorField(const TModel& model, std::int32_t submodelId, TColoredObject object) {
  switch (object.Kind) {
    case TColoredKind::Entity: {
      if (submodelId != 0) {
        Tsubmod_item* p = PlacementIn(model, submodelId, otEntity, object.Id);
        return p ? &p->Color : nullptr;
      }
      TEntity* e = model.Entities.FindById(object.Id);
      return e ? &e->Color : nullptr;
    }
    case TColoredKind::Relationship: {
      if (submodelId != 0) {
        Tsubmod_item* p = PlacementIn(model, submodelId, otRelationship, object.Id);
        return p ? &p->Color : nullptr;
      }
      TRelace* r = model.Relations.FindById(object.Id);
      return r ? &r->Color : nullptr;
    }
    case TColoredKind::Note: {
      Tsubmod_item* p = PlacementIn(model, submodelId, otFreeText, object.Id);
      return p ? &p->Color : nullptr;
    }
    case TColoredKind::Process: {
      TProcess* p = model.Processes.FindById(object.Id);
      return p ? &p->Color : nullptr;
    }
    case TColoredKind::Terminator: {
      TTerminator* t = model.Terminators.FindById(object.Id);
      return t ? &t->Color : nullptr;
    }
    case TColoredKind::DataStore: {
      TDataStore* d = model.DataStores.FindById(object.Id);
      return d ? &d->Color : nullptr;
    }
    case TColoredKind::DataFlow: {
      TDataFlow* f = model.DataFlows.FindById(object.Id);
      return f ? &f->Color : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint32_t> ObjectColor(const TModel& model, std::int32_t submodelId,
                                         TColoredObject object) {
  if (const std::uint32_t* field = ColorField(model, submodelId, object)) return *field;
  // Only a note that exists but has no main-diagram placement reads as white; a missing note, or a
  // note unplaced in a submodel, gives no value.
  if (object.Kind == TColoredKind::Note && submodelId == 0 && model.FreeTexts.FindById(object.Id))
    return std::uint32_t{0xFFFFFF};
  return std::nullopt;
}

bool SetObjectColor(TModel& model, std::int32_t submodelId, TColoredObject object,
                    std::uint32_t color) {
  std::uint32_t* field = ColorField(model, submodelId, object);
  if (!field && object.Kind == TColoredKind::Note && submodelId == 0) {
    TFreetext* note = model.FreeTexts.FindById(object.Id);
    if (!note) return false;
    // The main diagram places the note by its own position: the placement only adds the
    // colour. (In a submodel a note without a placement is not shown.)
    Tsubmod_item* p = model.SubmodItems.AddNew();
    p->SubmodelId = submodelId;
    p->ObjectId = note->ID;
    p->ObjectType = otFreeText;
    // The new placement takes the note's position and a pointer to the note; its colour is set
    // below, together with the other kinds.
    p->Position = note->Pos;
    p->Object = note;
    field = &p->Color;
  }
  if (!field) return false;
  // The old colour is read before the field is overwritten, so the helpers can still find the
  // placements carrying it.
  const std::uint32_t old = *field;
  if (submodelId == 0 && object.Kind == TColoredKind::Entity)
    ReplaceEntityPlacementColor(model, object.Id, old, color);
  else if (submodelId == 0 && object.Kind == TColoredKind::Relationship)
    ReplaceRelationshipPlacementColor(model, object.Id, old, color);
  *field = color;
  model.SetModified(true);
  return true;
}
