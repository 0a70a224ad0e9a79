/*
 * Carries out model edits that span several lists: adding an entity together with its placement in
 * the current submodel, adding and deleting attributes, deleting an entity along with what refers
 * to it, and rebuilding the entities' reference caches. Deletions collect the IDs to remove before
 * removing anything, so no scan runs over a list it is changing. They then resynchronise foreign
 * keys of the affected entities. DeleteEntity rebuilds every cache, because its direct removals
 * leave the caches pointing at freed objects. Also holds helpers for foreign-key column names and
 * for the colour switch when an entity's dependence changes.
 */
#include "core/ModelEntities.h"

#include <algorithm>

#include "core/ModelKeys.h"
#include "core/Synchronize.h"
#include "core/model.h"

namespace {

template <class List, class Pred>
void DeleteWhere(List& list, Pred pred) {
  // Walks from the end, so deleting item i does not shift the items still to be checked.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (pred(*list[i])) list.Delete(i);
}

template <class T>
void Erase(std::vector<T*>& v, const T* item) {
  // Removes every occurrence of the pointer and keeps the rest in their order.
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace

TEntity* AddEntity(TModel& model) {
  TEntity* entity = model.Entities.AddNew();
  // The placement puts the entity in the current submodel with the independent-entity colour,
  // which matches Dependent starting as false.
  Tsubmod_item* placement = model.SubmodItems.AddNew();
  placement->SubmodelId = model.IdSubmod;
  placement->ObjectId = entity->ID;
  placement->ObjectType = otEntity;
  placement->Color = model.DefaultIndependentEntityColor;
  return entity;
}

TAttribute* AddAttributeFor(TModel& model, TEntity& entity) {
  // NewItem gives the attribute its ID and default name without appending it, so the owner and
  // data type are set before it joins the list. With no definition bound, the type ID is 0.
  std::unique_ptr<TBase> item = model.Attributes.NewItem();
  auto* attribute = static_cast<TAttribute*>(item.get());
  attribute->EntityId = entity.ID;
  attribute->DataTypeId = model.Definition ? model.Definition->DefaultTypeId() : 0;
  // The base Append is used because TListOf::Append takes a unique_ptr to TAttribute, not the
  // unique_ptr to TBase that NewItem returns.
  model.Attributes.TListCleared::Append(std::move(item));
  // The new attribute is last in the list, so the cache stays in list order.
  entity.CacheAttributes.push_back(attribute);
  return attribute;
}

void DeleteAttributeWithKeyItems(TModel& model, TAttribute& attribute) {
  // The caches are pruned first, while the attribute still exists to read its owner and sources
  // from.
  if (TEntity* owner = model.Entities.FindById(attribute.EntityId))
    Erase(owner->CacheAttributes, &attribute);
  for (const TFkSource& s : attribute.Sources())
    if (TEntity* parent = model.Entities.FindById(s.EntityId))
      Erase(parent->CacheReferencingFks, &attribute);
  RemoveAttributeFromKeys(model, attribute.ID);
  model.Attributes.RemoveById(attribute.ID);
}

void DeleteAttribute(TModel& model, std::int32_t attributeId) {
  TAttribute* attribute = model.Attributes.FindById(attributeId);
  if (!attribute) return;
  // The owner's ID is saved because the next call frees the attribute.
  std::int32_t entityId = attribute->EntityId;
  DeleteAttributeWithKeyItems(model, *attribute);
  SynchronizeEntity(model, entityId, true, false);
  RemoveOrphanedMigratedAttributes(model);
}

void DeleteEntity(TModel& model, std::int32_t entityId) {
  // Children are collected before anything is deleted, since the relationships that name them are
  // removed below. Self-references and repeated children are skipped.
  std::vector<std::int32_t> children;
  for (TRelace* r : model.Relations)
    if (r->ParentEntityId == entityId && r->ChildEntityId != entityId &&
        std::find(children.begin(), children.end(), r->ChildEntityId) == children.end())
      children.push_back(r->ChildEntityId);

  model.Entities.RemoveById(entityId);

  std::vector<std::int32_t> ownAttributes;
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == entityId) ownAttributes.push_back(a->ID);
  for (std::int32_t id : ownAttributes) {
    RemoveAttributeFromKeys(model, id);
    model.Attributes.RemoveById(id);
  }
  DeleteWhere(model.UserPermissions,
              [&](const TUserPermiss& p) { return p.ObjectType == 0 && p.ObjectId == entityId; });
  std::vector<std::int32_t> indexes;
  for (TIndex* index : model.Indexes)
    if (index->EntityId == entityId) indexes.push_back(index->ID);
  for (std::int32_t id : indexes) DeleteIndex(model, id);
  DeleteWhere(model.Templates,
              [&](const TTemplate& t) { return t.Level == tlEntity && t.IdParent == entityId; });
  DeleteWhere(model.Triggers, [&](const TTrigger& t) { return t.EntityId == entityId; });
  std::vector<std::int32_t> keys;
  for (TAlterKey* key : model.AlterKeys)
    if (key->EntityId == entityId) keys.push_back(key->ID);
  for (std::int32_t id : keys) DeleteAlterKey(model, id);

  std::vector<std::int32_t> relations;
  for (TRelace* r : model.Relations)
    if (r->ParentEntityId == entityId || r->ChildEntityId == entityId) relations.push_back(r->ID);
  for (std::int32_t id : relations) {
    // The relationship's diagram placements are deleted along with it.
    DeleteWhere(model.SubmodItems, [&](const Tsubmod_item& s) {
      return s.ObjectType == otRelationship && s.ObjectId == id;
    });
    model.Relations.RemoveById(id);
  }

  // Walks backwards because Delete(i) may remove the current attribute. A foreign key that loses
  // every source is deleted when Migrated, and otherwise stays as a column with its key and
  // sources cleared.
  for (int i = model.Attributes.Count() - 1; i >= 0; --i) {
    TAttribute* a = model.Attributes[i];
    if (!a->IsForeignKey()) continue;
    bool removed = false;
    for (const TFkSource& s : a->Sources())
      if (s.EntityId == entityId) {
        a->RemoveSource(s);
        removed = true;
      }
    if (!removed || a->IsForeignKey()) continue;
    if (a->Migrated) {
      RemoveAttributeFromKeys(model, a->ID);
      model.Attributes.Delete(i);
    } else {
      a->ClearKeyAndSources();
    }
  }

  DeleteWhere(model.SubmodItems, [&](const Tsubmod_item& s) {
    return s.ObjectType == otEntity && s.ObjectId == entityId;
  });

  // The caches still point at deleted objects until they are rebuilt.
  RebuildCaches(model);
  // Each former child is synchronised only after the caches have been rebuilt.
  for (std::int32_t child : children) SynchronizeEntity(model, child, true, true);
  model.Modified = true;
}

void RebuildCaches(TModel& model) {
  // All caches are emptied and refilled by walking the lists, so each cache keeps the order of the
  // model's lists.
  for (TEntity* e : model.Entities) e->ClearCaches();
  for (TAttribute* a : model.Attributes) {
    // Further sources that name attributes no longer in the model are dropped. The walk goes from
    // the end so that deletions do not shift entries not yet visited.
    for (int i = a->CountFurtherSources() - 1; i >= 0; --i)
      if (!model.Attributes.FindById(a->FurtherSource(i).AttrId)) a->DeleteFurtherSource(i);
    if (TEntity* owner = model.Entities.FindById(a->EntityId)) owner->CacheAttributes.push_back(a);
    // Only attributes with a nonzero AttrFkId are entered, and they go under the entity named by
    // EntityFkId.
    if (a->AttrFkId != 0)
      if (TEntity* parent = model.Entities.FindById(a->EntityFkId))
        parent->CacheReferencingFks.push_back(a);
  }
  for (TRelace* r : model.Relations) {
    // A relationship whose parent or child is missing gets a null pointer and appears in no
    // entity's cache.
    r->Parent = model.Entities.FindById(r->ParentEntityId);
    r->Child = model.Entities.FindById(r->ChildEntityId);
    if (r->Parent) r->Parent->CacheOutgoing.push_back(r);
    if (r->Child) r->Child->CacheIncoming.push_back(r);
  }
  RebuildIndexCaptions(model);
}

void RemoveOrphanedMigratedAttributes(TModel& model) {
  for (int i = model.Attributes.Count() - 1; i >= 0; --i) {
    TAttribute* a = model.Attributes[i];
    // Every attribute takes its snapshot first. A Migrated attribute that is no longer a foreign
    // key is then deleted with its key items.
    a->TakeSnapshot();
    if (!a->IsForeignKey() && a->Migrated) DeleteAttributeWithKeyItems(model, *a);
  }
}

// Trims spaces at both ends and turns each inner run of spaces into one underscore, so "  order
// line " gives "order_line". Empty or all-space input gives an empty name. Only the space
// character counts.
std::string ForeignKeyColumnName(const std::string& roleOrName) {
  std::string trimmed = roleOrName;
  std::size_t first = trimmed.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  trimmed = trimmed.substr(first, trimmed.find_last_not_of(' ') - first + 1);
  std::string name;
  bool inRun = false;
  for (char c : trimmed) {
    if (c == ' ') {
      if (!inRun) name += '_';
      inRun = true;
    } else {
      name += c;
      inRun = false;
    }
  }
  return name;
}

void SwitchDependentColor(TModel& model, TEntity& entity, bool wasDependent, bool isDependent) {
  // Nothing changes unless dependence actually flips.
  if (wasDependent == isDependent) return;
  std::uint32_t oldColor =
      wasDependent ? model.DefaultDependentEntityColor : model.DefaultIndependentEntityColor;
  std::uint32_t newColor =
      isDependent ? model.DefaultDependentEntityColor : model.DefaultIndependentEntityColor;
  // Only colours still equal to the old default change, both on the entity and on its submodel
  // placements. For example, with white as the independent default and 0xC0C0C0 as the dependent
  // one, a white entity that becomes dependent turns 0xC0C0C0.
  if (entity.Color == oldColor) entity.Color = newColor;
  for (Tsubmod_item* s : model.SubmodItems)
    if (s->ObjectType == otEntity && s->ObjectId == entity.ID && s->Color == oldColor)
      s->Color = newColor;
}
