/*
 * Maintains the placements that put entities, title stamp items, notes and relationships into
 * submodels. Adding an object places it in the current submodel IdSubmod; deleting one first
 * removes its placements in every submodel. Relationship placements follow their entities through
 * CheckSubmodel, and RepairPlacements drops unplaced stamp items and notes, renumbers repeated
 * placement identifiers and removes placements of missing submodels. The colour helpers change
 * only colours that still equal the old value.
 */
#include "core/Submodels.h"

#include <unordered_map>
#include <unordered_set>

#include "core/model.h"

namespace {

// Deletes every item the predicate selects, in one pass over the list.
template <class List, class Pred>
void DeleteWhere(List& list, Pred pred) {
  // Walks backwards so a deletion never shifts an item not yet tested.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (pred(*list[i])) list.Delete(i);
}

Tsubmod_item* AddPlacement(TModel& model, std::int32_t submodelId, std::int32_t objectId,
                           std::uint8_t type, std::uint32_t color) {
  Tsubmod_item* p = model.SubmodItems.AddNew();
  p->SubmodelId = submodelId;
  p->ObjectId = objectId;
  p->ObjectType = type;
  p->Color = color;
  return p;
}

}  // namespace

void CopyDisplayDefaults(const TModel& model, TSubmodel& s) {
  s.Display = model.Display;
}

TSubmodel* EnsureMainSubmodel(TModel& model) {
  if (TSubmodel* main = model.Submodels.FindById(0)) return main;
  TSubmodel* main = model.Submodels.AddNew();
  // AddNew issues an identifier; it is replaced by 0 and IdChanged is given the issued one, so the
  // list's lookup finds the submodel under 0.
  const std::int32_t issued = main->ID;
  main->Name = kMainSubmodelName;
  main->ID = 0;
  model.Submodels.IdChanged(main, issued);
  CopyDisplayDefaults(model, *main);
  return main;
}

TSubmodel* AddSubmodel(TModel& model) {
  TSubmodel* s = model.Submodels.AddNew();
  CopyDisplayDefaults(model, *s);
  return s;
}

TSubmodel* CurrentSubmodel(const TModel& model) {
  // Null when IdSubmod names no submodel.
  return model.Submodels.FindById(model.IdSubmod);
}

Tsubmod_item* PlaceObject(TModel& model, const TBase& object) {
  Tsubmod_item* p = nullptr;
  // Tried in the order entity, stamp item, note; any other object gets no placement and null is
  // returned.
  if (dynamic_cast<const TEntity*>(&object))
    p = AddPlacement(model, model.IdSubmod, object.ID, otEntity,
                     model.DefaultIndependentEntityColor);
  else if (dynamic_cast<const TRazitko_item*>(&object))
    p = AddPlacement(model, model.IdSubmod, object.ID, otStamp, 0xFFFFFF);
  else if (dynamic_cast<const TFreetext*>(&object))
    p = AddPlacement(model, model.IdSubmod, object.ID, otFreeText, 0xFFFFFF);
  // Object is set here directly, unlike placements read from a file.
  if (p) p->Object = const_cast<TBase*>(&object);
  return p;
}

TRazitko_item* AddStamp(TModel& model) {
  TRazitko_item* stamp = model.Stamps.AddNew();
  PlaceObject(model, *stamp);
  model.SetModified(true);
  return stamp;
}

TFreetext* AddFreeText(TModel& model) {
  TFreetext* note = model.FreeTexts.AddNew();
  PlaceObject(model, *note);
  model.SetModified(true);
  return note;
}

void DeleteStamp(TModel& model, std::int32_t id) {
  // Placements in every submodel go before the stamp item itself.
  DeleteWhere(model.SubmodItems,
              [&](const Tsubmod_item& s) { return s.ObjectType == otStamp && s.ObjectId == id; });
  model.Stamps.RemoveById(id);
  model.SetModified(true);
}

void DeleteFreeText(TModel& model, std::int32_t id) {
  DeleteWhere(model.SubmodItems, [&](const Tsubmod_item& s) {
    return s.ObjectType == otFreeText && s.ObjectId == id;
  });
  model.FreeTexts.RemoveById(id);
  model.SetModified(true);
}

void RemoveFromSubmodel(TModel& model, std::int32_t submodelId, std::int32_t entityId) {
  std::unordered_set<std::int32_t> relations;
  // Relationships touching the entity are gathered from the whole model, but placements are
  // deleted only in the given submodel.
  for (const TRelace* r : model.Relations)
    if (r->ParentEntityId == entityId || r->ChildEntityId == entityId) relations.insert(r->ID);
  DeleteWhere(model.SubmodItems, [&](const Tsubmod_item& s) {
    if (s.SubmodelId != submodelId) return false;
    if (s.ObjectType == otEntity) return s.ObjectId == entityId;
    return s.ObjectType == otRelationship && relations.count(s.ObjectId) > 0;
  });
  model.SetModified(true);
}

void RemoveRelationshipFromSubmodel(TModel& model, std::int32_t submodelId,
                                    std::int32_t relationId) {
  DeleteWhere(model.SubmodItems, [&](const Tsubmod_item& s) {
    return s.SubmodelId == submodelId && s.ObjectType == otRelationship && s.ObjectId == relationId;
  });
  model.SetModified(true);
}

void CheckSubmodel(TModel& model, const TSubmodel& submodel) {
  const std::int32_t sid = submodel.ID;
  std::unordered_set<std::int32_t> entities;
  std::unordered_set<std::int32_t> placedRelations;
  // Collects what the submodel already shows.
  for (const Tsubmod_item* s : model.SubmodItems) {
    if (s->SubmodelId != sid) continue;
    if (s->ObjectType == otEntity) entities.insert(s->ObjectId);
    if (s->ObjectType == otRelationship) placedRelations.insert(s->ObjectId);
  }
  auto bothPlaced = [&](const TRelace& r) {
    return entities.count(r.ParentEntityId) > 0 && entities.count(r.ChildEntityId) > 0;
  };
  // insert succeeds only for a relationship not yet placed, so each gets at most one new
  // placement; the new ones survive the deletion below, as both their entities are placed.
  for (TRelace* r : model.Relations)
    if (bothPlaced(*r) && placedRelations.insert(r->ID).second)
      AddPlacement(model, sid, r->ID, otRelationship, r->Color)->Object = r;
  DeleteWhere(model.SubmodItems, [&](const Tsubmod_item& s) {
    if (s.SubmodelId != sid || s.ObjectType != otRelationship) return false;
    const TRelace* r = model.Relations.FindById(s.ObjectId);
    return !r || !bothPlaced(*r);
  });
}

void RepairPlacements(TModel& model) {
  std::unordered_set<std::int32_t> stamps, notes;
  for (const Tsubmod_item* s : model.SubmodItems) {
    if (s->ObjectType == otStamp) stamps.insert(s->ObjectId);
    if (s->ObjectType == otFreeText) notes.insert(s->ObjectId);
  }
  // A stamp item or note with no placement in any submodel is deleted.
  DeleteWhere(model.Stamps, [&](const TRazitko_item& i) { return stamps.count(i.ID) == 0; });
  DeleteWhere(model.FreeTexts, [&](const TFreetext& i) { return notes.count(i.ID) == 0; });

  // Later placements with an identifier seen before get new ones above every identifier.
  Tlist_submod_items& items = model.SubmodItems;
  // Makes NextId start above every identifier present; with identifiers 1, 2, 2 the third gets one
  // above 2.
  items.RecomputeLastId();
  std::unordered_set<std::int32_t> seen;
  Tsubmod_item* changed = nullptr;
  std::int32_t changedFrom = 0;
  for (Tsubmod_item* s : items) {
    // The new identifier is tested too, and the loop repeats until it is unseen.
    while (!seen.insert(s->ID).second) {
      changed = s;
      changedFrom = s->ID;
      s->ID = items.NextId();
    }
  }
  // One index rebuild covers every changed identifier.
  if (changed) items.IdChanged(changed, changedFrom);

  // Placements whose submodel no longer exists are dropped last.
  DeleteWhere(items,
              [&](const Tsubmod_item& s) { return !model.Submodels.FindById(s.SubmodelId); });
}

void ReplaceEntityPlacementColor(TModel& model, std::int32_t entityId, std::uint32_t oldColor,
                                 std::uint32_t newColor) {
  // Only placements still at oldColor change, so placements given another colour keep it.
  for (Tsubmod_item* s : model.SubmodItems)
    if (s->ObjectType == otEntity && s->ObjectId == entityId && s->Color == oldColor)
      s->Color = newColor;
}

void ReplaceRelationshipPlacementColor(TModel& model, std::int32_t relationId,
                                       std::uint32_t oldColor, std::uint32_t newColor) {
  // The main submodel draws the relationship with its own colour.
  if (TRelace* r = model.Relations.FindById(relationId); r && r->Color == oldColor)
    r->Color = newColor;
  for (Tsubmod_item* s : model.SubmodItems)
    if (s->ObjectType == otRelationship && s->ObjectId == relationId && s->Color == oldColor)
      s->Color = newColor;
}
