/*
 * Keeps relationships consistent with entities, submodel placements and migrated key attributes.
 * Creation and deletion change Relations and SubmodItems, then synchronise the affected entities.
 * WouldCreateCycle and HasIdentifyingCycle share TCycleSearch, a depth-first walk over identifying
 * relationships only. RelationshipMapRows builds rows whose chosen attribute equals the current
 * one, CheckRelationshipMap refuses invalid choices, and ApplyRelationshipMap acts only on rows
 * whose choice was changed afterwards.
 */
#include "core/Relationships.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/ModelEntities.h"
#include "core/Synchronize.h"
#include "core/UserEditorDefaults.h"
#include "core/model.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// CreateRelationship compares this before and after the addition to switch the child's dependent
// colour.
bool IsDependentChild(const TModel& model, std::int32_t entityId) {
  for (const TRelace* r : model.Relations)
    if (r->ChildEntityId == entityId && r->Type == rtIdentifying) return true;
  return false;
}

bool IsPlaced(const TModel& model, std::int32_t submodelId, std::int32_t entityId) {
  for (const Tsubmod_item* s : model.SubmodItems)
    if (s->SubmodelId == submodelId && s->ObjectType == otEntity && s->ObjectId == entityId)
      return true;
  return false;
}

std::string CutName(const std::string& name) {
  return std::string(Utf8Prefix(name, 255));
}

// Depth-first search along identifying relationships. The longest chain below each
// finished entity is remembered, so that every entity is expanded once while the answer
// stays that of following every path.
class TCycleSearch {
 public:
  // Children lists hold identifying relationships only, without the one with ignoredRelationId, so
  // a search runs as if that relationship were absent.
  TCycleSearch(const TModel& model, std::int32_t ignoredRelationId, bool yield) : m_Yield(yield) {
    for (const TRelace* r : model.Relations)
      if (r->Type == rtIdentifying && r->ID != ignoredRelationId)
        m_Children[r->ParentEntityId].push_back(r->ChildEntityId);
  }

  // True when the target is reached, a chain is too long, or (with cyclesCount) a path
  // returns to an entity already on it.
  bool From(std::int32_t start, std::int32_t target, bool cyclesCount) {
    // m_Stop and m_Height are not reset here: a later call reuses stored heights, and after a stop
    // it also returns true.
    m_Target = target;
    m_CyclesCount = cyclesCount;
    Visit(start, 1);
    return m_Stop;
  }

  bool Finished(std::int32_t entity) const { return m_Height.count(entity) > 0; }

 private:
  // Returns the longest chain (in entities) starting at the entity.
  int Visit(std::int32_t entity, int depth) {
    // Depth counts the entities on the path, the start being 1; a target of 0 means no target, so
    // only length and cycles can stop the search.
    if (depth > kMaxIdentifyingChain || (m_Target != 0 && entity == m_Target)) {
      m_Stop = true;
      return 0;
    }
    if (m_Yield) UserInteraction().ProcessPendingInput();
    auto done = m_Height.find(entity);
    // A finished entity is not walked again: reached at depth 998 with stored height 5, its chain
    // has 997 + 5 = 1002 entities and the search stops. It cannot lead to the target, or the
    // search would have stopped before its height was stored.
    if (done != m_Height.end()) {
      if (depth - 1 + done->second > kMaxIdentifyingChain) m_Stop = true;
      return done->second;
    }
    // A child already on the path closes a cycle; without cyclesCount that edge is only skipped.
    m_OnPath.insert(entity);
    int height = 1;
    auto it = m_Children.find(entity);
    if (it != m_Children.end()) {
      for (std::int32_t child : it->second) {
        if (m_OnPath.count(child)) {
          if (m_CyclesCount) m_Stop = true;
          if (m_Stop) break;
          continue;
        }
        int below = Visit(child, depth + 1);
        if (m_Stop) break;
        height = std::max(height, below + 1);
      }
    }
    m_OnPath.erase(entity);
    // An interrupted walk stores no height, so it is never reused as finished.
    if (!m_Stop) m_Height[entity] = height;
    return height;
  }

  bool m_Yield;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> m_Children;
  std::unordered_map<std::int32_t, int> m_Height;
  std::unordered_set<std::int32_t> m_OnPath;
  std::int32_t m_Target = 0;
  bool m_CyclesCount = false;
  bool m_Stop = false;
};

}  // namespace

TRelace* CreateRelationship(TModel& model, std::int32_t parentId, std::int32_t childId,
                            std::uint8_t type) {
  // Read before the new relationship is added, so it reflects the child's earlier state.
  const bool wasDependent = IsDependentChild(model, childId);

  std::unique_ptr<TBase> item = model.Relations.NewItem();
  auto* r = static_cast<TRelace*>(item.get());
  r->ParentEntityId = parentId;
  r->ChildEntityId = childId;
  // The qualified call uses TListCleared's Append, not one the list's own class may declare.
  model.Relations.TListCleared::Append(std::move(item));
  r->Type = type;
  // The parent insert and child delete rules keep irNone.
  r->ParentUpdateIntegrity = model.DefaultParentUpdateRule;
  r->ParentDeleteIntegrity = model.DefaultParentDeleteRule;
  r->ChildUpdateIntegrity = model.DefaultChildUpdateRule;
  r->ChildInsertIntegrity = model.DefaultChildInsertRule;

  TEntity* parent = model.Entities.FindById(parentId);
  TEntity* child = model.Entities.FindById(childId);
  // With the rule "%parententityname%_%childentityname%" and entities Customer and Order the name
  // becomes "Customer_Order"; a missing entity leaves its placeholder empty.
  std::string name = model.RuleRelName;
  name = ReplaceAll(name, "%parententityname%", parent ? CutName(parent->Name) : std::string());
  name = ReplaceAll(name, "%childentityname%", child ? CutName(child->Name) : std::string());
  name = ReplaceAll(name, "%relname%", CutName(r->Name));
  r->Name = name;

  if (type == rtIdentifying)
    r->Color = model.DefaultIdentifyingRelationColor;
  else if (type == rtNonIdentifying)
    r->Color = model.DefaultNonIdentifyingRelationColor;

  if (child) SwitchDependentColor(model, *child, wasDependent, IsDependentChild(model, childId));

  r->FKConstraint = model.DefaultPhRelName;

  ApplyEditorDefaultsOfKind(model, ueRelationship, r->UserVariables);

  // Only submodels other than the main one (ID 0) that show both entities get a placement.
  std::vector<std::int32_t> submodels;
  for (const TSubmodel* s : model.Submodels)
    if (s->ID != 0 && IsPlaced(model, s->ID, parentId) && IsPlaced(model, s->ID, childId))
      submodels.push_back(s->ID);
  for (std::int32_t id : submodels) {
    Tsubmod_item* placement = model.SubmodItems.AddNew();
    placement->SubmodelId = id;
    placement->ObjectId = r->ID;
    placement->ObjectType = otRelationship;
    placement->Color = r->Color;
  }

  SynchronizeEntity(model, parentId, true, true);
  model.Modified = true;
  return r;
}

void DeleteRelationship(TModel& model, std::int32_t relationId) {
  TRelace* r = model.Relations.FindById(relationId);
  if (!r) return;
  const std::int32_t parentId = r->ParentEntityId;
  const std::int32_t childId = r->ChildEntityId;
  // Walks backwards so a deletion does not shift placements still to be checked.
  for (int i = model.SubmodItems.Count() - 1; i >= 0; --i) {
    const Tsubmod_item* s = model.SubmodItems[i];
    if (s->ObjectType == otRelationship && s->ObjectId == relationId) model.SubmodItems.Delete(i);
  }
  model.Relations.RemoveById(relationId);
  SynchronizeEntity(model, parentId, true, true);
  SynchronizeEntity(model, childId, true, true);
  model.Modified = true;
}

bool WouldCreateCycle(const TModel& model, std::int32_t startEntityId, std::int32_t targetEntityId,
                      std::int32_t ignoredRelationId) {
  TCycleSearch search(model, ignoredRelationId, true);
  return search.From(startEntityId, targetEntityId, false);
}

bool HasIdentifyingCycle(const TModel& model) {
  TCycleSearch search(model, 0, false);
  // A finished entity's subtree was already walked without a cycle, so it is not started again;
  // the first true ends the loop.
  for (const TEntity* e : model.Entities)
    if (!search.Finished(e->ID) && search.From(e->ID, 0, true)) return true;
  return false;
}

std::vector<TRelationMapRow> RelationshipMapRows(const TModel& model, const TRelace& relation) {
  std::vector<std::int32_t> keys;
  // The migrated parent attributes are all primary key ones, the single unique attribute
  // AttributeKeyId, or the existing members of alternate key AttributeKeyId; any other key type
  // gives no rows.
  switch (relation.KeyType) {
    case ktPrimaryKey:
      for (const TAttribute* a : model.Attributes)
        if (a->EntityId == relation.ParentEntityId && a->PK) keys.push_back(a->ID);
      break;
    case ktUniqueAttribute:
      for (const TAttribute* a : model.Attributes)
        if (a->EntityId == relation.ParentEntityId && a->Unique && a->ID == relation.AttributeKeyId)
          keys.push_back(a->ID);
      break;
    case ktAlternateKey:
      for (const TAlterKeyItem* item : model.AlterKeyItems)
        if (item->AlterKeyId == relation.AttributeKeyId &&
            model.Attributes.FindById(item->AttributeId))
          keys.push_back(item->AttributeId);
      break;
    default:
      break;
  }
  std::vector<TRelationMapRow> rows;
  for (std::int32_t key : keys) {
    std::int32_t current = FindForeignKey(model, key, relation.ID, relation.ChildEntityId);
    rows.push_back({key, current, current});
  }
  return rows;
}

bool CheckRelationshipMap(const TModel& model, const TRelace& relation,
                          const std::vector<TRelationMapRow>& rows) {
  std::unordered_set<std::int32_t> chosen;
  for (const TRelationMapRow& row : rows) {
    // Rows with no choice (0 or below) are not compared; two rows choosing attribute 42 fail on
    // the second insert.
    if (row.ChosenChildAttributeId <= 0) continue;
    if (!chosen.insert(row.ChosenChildAttributeId).second) {
      UserInteraction().ShowMessage(
          TMessageKind::Warning,
          "More than one primary key attribute\rpoints to one foreign key attribute.", mbOK);
      return false;
    }
  }
  // In a relationship from an entity to itself, a key attribute mapped onto itself is refused.
  if (relation.ParentEntityId == relation.ChildEntityId) {
    for (const TRelationMapRow& row : rows) {
      if (row.ChosenChildAttributeId != row.ParentAttributeId) continue;
      const TAttribute* a = model.Attributes.FindById(row.ParentAttributeId);
      ShowErrorMessage(
          Format("Recursive relationship, attribute \"%s\"", a ? a->Name : std::string()));
      return false;
    }
  }
  return true;
}

void ApplyRelationshipMap(TModel& model, const TRelace& relation,
                          const std::vector<TRelationMapRow>& rows) {
  const std::int32_t relationId = relation.ID;
  const std::int32_t parentId = relation.ParentEntityId;
  const std::int32_t childId = relation.ChildEntityId;
  for (const TRelationMapRow& row : rows) {
    if (row.ChosenChildAttributeId == row.CurrentChildAttributeId) continue;
    const TAttribute* key = model.Attributes.FindById(row.ParentAttributeId);
    if (!key) continue;
    const TFkSource source{key->ID, relationId, parentId};
    if (TAttribute* chosen = model.Attributes.FindById(row.ChosenChildAttributeId)) {
      chosen->AddSource(source);
      // Chosen "CustNo" with a blank role name and key "CustomerId" becomes Name "CustomerId",
      // RoleName "CustNo"; releasing it later restores "CustNo" and clears the role name.
      if (Trim(chosen->RoleName).empty()) chosen->RoleName = chosen->Name;
      chosen->Name = key->Name;
    }
    if (TAttribute* previous = model.Attributes.FindById(row.CurrentChildAttributeId)) {
      if (!Trim(previous->RoleName).empty()) {
        previous->Name = previous->RoleName;
        previous->RoleName.clear();
      }
      previous->RemoveSource(source);
      // Left with no foreign-key source and not forced into the primary key, it loses its key and
      // sources.
      if (!previous->IsForeignKey() && !previous->ForcedPK) previous->ClearKeyAndSources();
    }
  }
  SynchronizeEntity(model, parentId, true, false);
  SynchronizeEntity(model, childId, true, false);
  RemoveOrphanedMigratedAttributes(model);
}
