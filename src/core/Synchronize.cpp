/*
 * Keeps the foreign-key attributes of child entities in step with the key attributes of their
 * parents. Each public entry point creates a TSynchronizer, whose Run checks the foreign keys that
 * reference an entity, drops sources through informative relationships, migrates the entity's
 * primary, unique or alternate key attributes along each outgoing relationship that propagates,
 * and then recurses into the children of its identifying relationships. The synchroniser builds
 * its lookups once (list positions, attributes by source, alternate-key members) and updates them
 * with its own edits. A dirty set limits attribute checks after the first full scan to attributes
 * whose sources changed.
 */
#include "core/Synchronize.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/DataTypeRules.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/model.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Relation ID in the high 32 bits, attribute ID in the low 32 bits; the cast through uint32 keeps
// a negative ID from sign-extending into the other half. Example: relation 3, attribute 7 gives
// 0x0000000300000007.
std::uint64_t PairKey(std::int32_t relationId, std::int32_t attributeId) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(relationId)) << 32) |
         static_cast<std::uint32_t>(attributeId);
}

template <class T>
void Erase(std::vector<T*>& v, const T* item) {
  // Removes every occurrence of item; nothing happens when it is absent.
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

// The first source counts only when AttrFkId is set, so an attribute without a first source never
// matches; further sources are compared without that guard.
bool HasPair(const TAttribute& a, std::int32_t parentAttributeId, std::int32_t relationId) {
  if (a.AttrFkId == parentAttributeId && a.RelationFkId == relationId && a.AttrFkId != 0)
    return true;
  for (int i = 0; i < a.CountFurtherSources(); ++i)
    if (a.AttrFkIds[static_cast<std::size_t>(i)] == parentAttributeId &&
        a.RelationFkIds[static_cast<std::size_t>(i)] == relationId)
      return true;
  return false;
}

// One synchronisation run (a SynchronizeEntity call with its cascade, or SynchronizeAll).
// The algorithm looks attributes up by source and re-checks every attribute of the model
// for each entity; this run answers the same questions through lookups built once and
// kept in step with its own edits, so that results (attribute order included) are those
// of the plain scans. Nothing else may change the model during a run.
class TSynchronizer {
 public:
  // Holds the model by reference, so the model must outlive the run.
  explicit TSynchronizer(TModel& model) : m_Model(model) {}

  bool Run(TEntity& entity, bool rebuild, bool recompute);

 private:
  void Prepare();
  void Register(TAttribute* a, const TFkSource& s);
  void Forget(TAttribute* a);
  void MarkDirty(TAttribute* a) { m_Dirty.insert(a); }
  void DeleteMigrated(TAttribute* a);
  void RefreshKeyMembers();
  bool IsAlterKeyItem(std::int32_t alterKeyId, std::int32_t attributeId);
  bool IsAnyAlterKeyMember(std::int32_t attributeId);

  bool SourceStays(const TFkSource& s);
  void CheckReferencingForeignKeys(TEntity& entity);
  bool CheckAttribute(TAttribute* a);
  bool CheckAttributes();
  TAttribute* FindByFirstSource(std::int32_t parentId, std::int32_t relationId,
                                std::int32_t childId);
  TAttribute* FindForeignKeyIn(std::int32_t parentId, std::int32_t relationId,
                               std::int32_t childId);
  TAttribute* CreateForeignKey(TEntity& parent, TRelace& r, TAttribute& key);
  void PropagateKey(TEntity& parent, TRelace& r, TAttribute& key, bool byAlterKey);
  void ApplyPartiality(TRelace& r, TAttribute& fk);

  TModel& m_Model;
  // Set by Prepare; Run prepares lazily on its first call.
  bool m_Prepared = false;
  // The entity caches equal what RebuildCaches would produce.
  bool m_CachesExact = false;
  // After the first CheckAttributes has scanned the whole list, later calls visit only m_Dirty.
  bool m_FullCheckDone = false;
  // Starts true so the first alternate-key query builds m_KeyItems; set again after Prepare and
  // after each deletion.
  bool m_KeyMembersStale = true;
  // Attributes whose sources changed since the last check of all attributes.
  std::unordered_set<TAttribute*> m_Dirty;
  // Position in the attribute list (list order).
  std::unordered_map<const TAttribute*, std::uint64_t> m_Seq;
  // Created attributes get positions above all earlier ones, matching their append at the end of
  // the list.
  std::uint64_t m_NextSeq = 0;
  // (relationship, parent attribute) -> attributes that have or had that source; checked
  // on use, so removed sources need no bookkeeping.
  std::unordered_map<std::uint64_t, std::vector<TAttribute*>> m_BySource;
  // Reverse of m_BySource, giving the keys each attribute is listed under, so Forget needs no
  // scan.
  std::unordered_map<const TAttribute*, std::vector<std::uint64_t>> m_Registered;
  // Alternate key -> member attribute IDs in item order; all members.
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> m_KeyItems;
  // IDs of all attributes that are an item of any alternate key.
  std::unordered_set<std::int32_t> m_KeyMembers;
  // Entities of the cascade in hand; an identifying cycle must not recurse for ever.
  std::unordered_set<const TEntity*> m_OnPath;
};

// Clears and rebuilds positions and the source index from the current list, so it can run again
// after RebuildCaches. Key members are only marked stale, not rebuilt here.
void TSynchronizer::Prepare() {
  m_Seq.clear();
  m_BySource.clear();
  m_Registered.clear();
  m_NextSeq = 0;
  for (TAttribute* a : m_Model.Attributes) {
    m_Seq[a] = m_NextSeq++;
    for (const TFkSource& s : a->Sources()) Register(a, s);
  }
  m_KeyMembersStale = true;
  m_Prepared = true;
}

void TSynchronizer::Register(TAttribute* a, const TFkSource& s) {
  std::uint64_t key = PairKey(s.RelationId, s.AttrId);
  auto& list = m_BySource[key];
  // An attribute is listed once per key even when it carries the same pair twice, which keeps
  // m_Registered free of duplicate keys.
  if (std::find(list.begin(), list.end(), a) != list.end()) return;
  list.push_back(a);
  m_Registered[a].push_back(key);
}

// Drops the attribute from every index and the dirty set; the missing position is what
// CheckAttributes tests to skip it.
void TSynchronizer::Forget(TAttribute* a) {
  auto it = m_Registered.find(a);
  if (it != m_Registered.end()) {
    for (std::uint64_t key : it->second) Erase(m_BySource[key], a);
    m_Registered.erase(it);
  }
  m_Seq.erase(a);
  m_Dirty.erase(a);
}

void TSynchronizer::DeleteMigrated(TAttribute* a) {
  // Removed from the indexes before DeleteAttributeWithKeyItems runs, so no lookup returns it
  // afterwards.
  Forget(a);
  DeleteAttributeWithKeyItems(m_Model, *a);
  // Rebuilding would now also drop sources naming it and change index captions.
  m_CachesExact = false;
  m_KeyMembersStale = true;
}

// Items are grouped in the model's list order, which is the member order used for alternate-key
// propagation.
void TSynchronizer::RefreshKeyMembers() {
  if (!m_KeyMembersStale) return;
  m_KeyItems.clear();
  m_KeyMembers.clear();
  for (TAlterKeyItem* item : m_Model.AlterKeyItems) {
    m_KeyItems[item->AlterKeyId].push_back(item->AttributeId);
    m_KeyMembers.insert(item->AttributeId);
  }
  m_KeyMembersStale = false;
}

// False when the alternate key has no items at all.
bool TSynchronizer::IsAlterKeyItem(std::int32_t alterKeyId, std::int32_t attributeId) {
  RefreshKeyMembers();
  auto it = m_KeyItems.find(alterKeyId);
  return it != m_KeyItems.end() &&
         std::find(it->second.begin(), it->second.end(), attributeId) != it->second.end();
}

bool TSynchronizer::IsAnyAlterKeyMember(std::int32_t attributeId) {
  RefreshKeyMembers();
  return m_KeyMembers.count(attributeId) > 0;
}

// A source stays only while its parent attribute and relationship exist and the parent still
// qualifies as that relationship's key: PK for primary-key relationships, unique and the named
// attribute for unique-attribute ones, an item of the named alternate key otherwise.
bool TSynchronizer::SourceStays(const TFkSource& s) {
  TAttribute* parent = m_Model.Attributes.FindById(s.AttrId);
  TRelace* r = m_Model.Relations.FindById(s.RelationId);
  if (!parent || !r) return false;
  auto qualifies = [&] {
    switch (r->KeyType) {
      case ktPrimaryKey:
        return parent->PK;
      case ktUniqueAttribute:
        // Example: a relationship with AttributeKeyId 12 keeps a source from attribute 12 only
        // while attribute 12 is Unique.
        return parent->Unique && r->AttributeKeyId == parent->ID;
      case ktAlternateKey:
        return IsAlterKeyItem(r->AttributeKeyId, parent->ID);
      default:
        return false;
    }
  };
  if (qualifies()) return true;
  if (r->KeyType == ktUniqueAttribute) {
    // The key attribute stopped being unique: the relationship migrates the primary key.
    const TAttribute* key = m_Model.Attributes.FindById(r->AttributeKeyId);
    if (!key || !key->Unique) {
      // Side effect on the relationship itself, so later sources through it are judged as
      // primary-key sources.
      r->KeyType = ktPrimaryKey;
      r->AttributeKeyId = 0;
      return qualifies();
    }
  }
  return false;
}

// Works on a copy because matches are erased from the cache inside the loop. Attributes are
// visited last to first, and further sources are visited from the highest index down so removals
// do not shift ones not yet visited.
void TSynchronizer::CheckReferencingForeignKeys(TEntity& entity) {
  std::vector<TAttribute*> referencing = entity.CacheReferencingFks;
  for (auto it = referencing.rbegin(); it != referencing.rend(); ++it) {
    TAttribute* a = *it;
    bool wasForeignKey = a->IsForeignKey();
    bool changed = false;
    for (int i = a->CountFurtherSources() - 1; i >= 0; --i) {
      // Skips an index that a removal in the previous step has already made out of range.
      if (i >= a->CountFurtherSources()) continue;
      TFkSource s = a->FurtherSource(i);
      if (!SourceStays(s)) {
        a->RemoveSource(s);
        changed = true;
      }
    }
    // The first source is checked after the further ones.
    if (a->AttrFkId != 0 && !SourceStays(a->FirstSource())) {
      a->RemoveSource(a->FirstSource());
      changed = true;
    }
    if (!changed) continue;
    MarkDirty(a);
    // With no first source left, or one from another entity, the attribute no longer belongs in
    // this entity's referencing cache.
    if (a->AttrFkId == 0 || a->EntityFkId != entity.ID) {
      Erase(entity.CacheReferencingFks, a);
      // It still references some other parent whose cache was not updated, so the caches no longer
      // equal a rebuild.
      if (a->AttrFkId != 0) m_CachesExact = false;
    }
    if (a->IsForeignKey()) continue;
    if (wasForeignKey) a->RoleName.clear();
    // Attributes created by synchronisation are deleted; the user's own attributes are kept but
    // lose their key flag and sources.
    if (a->Migrated)
      DeleteMigrated(a);
    else
      a->ClearKeyAndSources();
  }
}

// Attributes without a first source pass. A missing relationship is reported and stops the whole
// run.
bool TSynchronizer::CheckAttribute(TAttribute* a) {
  if (a->AttrFkId == 0) return true;
  TRelace* r = m_Model.Relations.FindById(a->RelationFkId);
  if (!r) {
    const TEntity* owner = m_Model.Entities.FindById(a->EntityId);
    ShowErrorMessage(Format("Internal error in Attribute check. (Attribute %s, Entity %s)", a->Name,
                            owner ? owner->Name : std::string()));
    return false;
  }
  std::int32_t firstEntity = a->EntityFkId;
  bool changed = false;
  // Loops because the next first source may also go through an informative relationship.
  while (r->Type == rtInformative) {
    a->RemoveSource(a->FirstSource());
    changed = true;
    if (a->AttrFkId == 0) break;
    r = m_Model.Relations.FindById(a->RelationFkId);
    if (!r) {
      ShowErrorMessage("Error on attribut verification.");
      return false;
    }
  }
  // Further sources are dropped silently when their relationship is informative or no longer
  // exists.
  for (int i = a->CountFurtherSources() - 1; i >= 0; --i) {
    if (i >= a->CountFurtherSources()) continue;
    TFkSource s = a->FurtherSource(i);
    const TRelace* further = m_Model.Relations.FindById(s.RelationId);
    if (!further || further->Type == rtInformative) {
      a->RemoveSource(s);
      changed = true;
    }
  }
  // firstEntity was taken before any removal, so the attribute leaves the cache of the entity it
  // used to reference.
  if (changed && (a->AttrFkId == 0 || a->EntityFkId != firstEntity)) {
    if (TEntity* old = m_Model.Entities.FindById(firstEntity)) Erase(old->CacheReferencingFks, a);
    if (a->AttrFkId != 0) m_CachesExact = false;
  }
  if (!a->IsForeignKey()) {
    if (a->Migrated)
      DeleteMigrated(a);
    else
      a->ClearKeyAndSources();
    return true;
  }
  // Here r is the relationship of the remaining first source; an identifying one makes the
  // attribute part of the child's key.
  if (r->Type == rtIdentifying)
    a->SetPK(true);
  else
    a->SetPK(false);
  return true;
}

bool TSynchronizer::CheckAttributes() {
  // The dirty set is cleared before and after the full scan, which covers any edits the scan
  // itself makes.
  if (!m_FullCheckDone) {
    m_Dirty.clear();
    // Reverse index order keeps the remaining indices valid when DeleteMigrated removes the
    // attribute just checked.
    for (int i = m_Model.Attributes.Count() - 1; i >= 0; --i)
      if (!CheckAttribute(m_Model.Attributes[i])) return false;
    m_FullCheckDone = true;
    m_Dirty.clear();
    return true;
  }
  // Only attributes whose sources this run changed can give another answer than at the
  // last full check; they are visited in the same order, last to first.
  std::vector<TAttribute*> dirty(m_Dirty.begin(), m_Dirty.end());
  m_Dirty.clear();
  // Descending position reproduces the last-to-first order of the full scan.
  std::sort(dirty.begin(), dirty.end(),
            [&](const TAttribute* x, const TAttribute* y) { return m_Seq[x] > m_Seq[y]; });
  for (TAttribute* a : dirty) {
    // Skips attributes forgotten since they were marked.
    if (!m_Seq.count(a)) continue;
    if (!CheckAttribute(a)) return false;
  }
  return true;
}

// The index may list attributes that no longer carry the pair, so each candidate is re-checked.
// Ties go to the lowest position, giving the same answer as the first match of a list scan.
TAttribute* TSynchronizer::FindByFirstSource(std::int32_t parentId, std::int32_t relationId,
                                             std::int32_t childId) {
  auto it = m_BySource.find(PairKey(relationId, parentId));
  if (it == m_BySource.end()) return nullptr;
  TAttribute* best = nullptr;
  for (TAttribute* a : it->second)
    if (a->EntityId == childId && a->AttrFkId == parentId && a->RelationFkId == relationId &&
        (!best || m_Seq[a] < m_Seq[best]))
      best = a;
  return best;
}

// Like FindByFirstSource but also accepts the pair among further sources, matching what
// FindForeignKey's scan finds.
TAttribute* TSynchronizer::FindForeignKeyIn(std::int32_t parentId, std::int32_t relationId,
                                            std::int32_t childId) {
  auto it = m_BySource.find(PairKey(relationId, parentId));
  if (it == m_BySource.end()) return nullptr;
  TAttribute* best = nullptr;
  for (TAttribute* a : it->second)
    if (a->EntityId == childId && HasPair(*a, parentId, relationId) &&
        (!best || m_Seq[a] < m_Seq[best]))
      best = a;
  return best;
}

// Creates a migrated attribute in the child whose first source is (key attribute, relationship,
// parent entity). With isNew set, every mode-dependent field and NotNull are copied.
TAttribute* TSynchronizer::CreateForeignKey(TEntity& parent, TRelace& r, TAttribute& key) {
  std::unique_ptr<TBase> item = m_Model.Attributes.NewItem();
  auto* fk = static_cast<TAttribute*>(item.get());
  fk->Migrated = true;
  fk->EntityId = r.ChildEntityId;
  fk->SetFirstSource({key.ID, r.ID, parent.ID});
  CopyKeyToForeignKey(m_Model, key, *fk, true, true);
  if (r.IsIdentifying()) fk->SetPK(true);
  m_Model.Attributes.TListCleared::Append(std::move(item));
  // Appended at the end of the list, so the caches keep list order.
  if (TEntity* child = m_Model.Entities.FindById(r.ChildEntityId))
    child->CacheAttributes.push_back(fk);
  // The new key references the parent, so the parent's referencing cache must list it too.
  parent.CacheReferencingFks.push_back(fk);
  m_Seq[fk] = m_NextSeq++;
  Register(fk, fk->FirstSource());
  // Indexed and marked dirty so the next CheckAttributes verifies it.
  MarkDirty(fk);
  return fk;
}

void TSynchronizer::ApplyPartiality(TRelace& r, TAttribute& fk) {
  // Leaves primary-key, unique and alternate-key attributes alone. Otherwise PartialityParent 1
  // makes the key nullable, and any other value makes it NOT NULL.
  if (!m_Model.SynchParciality) return;
  if (fk.PK || fk.Unique || IsAnyAlterKeyMember(fk.ID)) return;
  fk.NotNull = r.PartialityParent != 1;
}

void TSynchronizer::PropagateKey(TEntity& parent, TRelace& r, TAttribute& key, bool byAlterKey) {
  // Without an alternate key, an attribute whose first source is the pair is updated in place,
  // with NotNull copied only for identifying relationships. Otherwise any attribute holding the
  // pair is updated, or a new one is created.
  TAttribute* fk = byAlterKey ? nullptr : FindByFirstSource(key.ID, r.ID, r.ChildEntityId);
  if (fk) {
    CopyKeyToForeignKey(m_Model, key, *fk, false, r.IsIdentifying());
  } else {
    fk = FindForeignKeyIn(key.ID, r.ID, r.ChildEntityId);
    if (!fk) {
      fk = CreateForeignKey(parent, r, key);
    } else if (byAlterKey) {
      CopyKeyToForeignKey(m_Model, key, *fk, false, r.IsIdentifying());
    } else {
      TFkSource s{key.ID, r.ID, parent.ID};
      if (fk->IsForeignKey()) {
        fk->AddSource(s);
      } else {
        fk->SetFirstSource(s);
        parent.CacheReferencingFks.push_back(fk);
        // Appended outside list order, so the caches no longer equal a rebuild.
        m_CachesExact = false;
      }
      Register(fk, s);
      MarkDirty(fk);
    }
  }
  ApplyPartiality(r, *fk);
}

bool TSynchronizer::Run(TEntity& entity, bool rebuild, bool recompute) {
  // Caches are rebuilt at most when edits have made them inexact, and the indexes are rebuilt from
  // the new lists; recursive calls pass rebuild false.
  if (rebuild && !m_CachesExact) {
    RebuildCaches(m_Model);
    m_CachesExact = true;
    Prepare();
  } else if (!m_Prepared) {
    Prepare();
  }
  m_OnPath.insert(&entity);

  if (recompute) {
    // Dependent becomes true when any incoming relationship is identifying.
    entity.Dependent = false;
    for (const TRelace* r : entity.CacheIncoming)
      if (r->Type == rtIdentifying) entity.Dependent = true;
  }

  // Referencing keys are checked first, so the attributes they mark dirty are verified by
  // CheckAttributes.
  CheckReferencingForeignKeys(entity);
  if (!CheckAttributes()) return false;

  const std::vector<TRelace*> outgoing = entity.CacheOutgoing;
  for (TRelace* r : outgoing) {
    if (!r->Propagates()) continue;
    if (r->KeyType == ktAlternateKey) {
      RefreshKeyMembers();
      auto it = m_KeyItems.find(r->AttributeKeyId);
      // An alternate key with no items migrates nothing.
      if (it == m_KeyItems.end()) continue;
      const std::vector<std::int32_t> members = it->second;
      for (std::int32_t id : members)
        if (TAttribute* key = m_Model.Attributes.FindById(id)) PropagateKey(entity, *r, *key, true);
      continue;
    }
    // New attributes of a recursive relationship are not visited in the same pass.
    const std::size_t count = entity.CacheAttributes.size();
    for (std::size_t i = 0; i < count && i < entity.CacheAttributes.size(); ++i) {
      TAttribute* key = entity.CacheAttributes[i];
      bool migrates =
          r->KeyType == ktPrimaryKey ? key->PK : key->Unique && key->ID == r->AttributeKeyId;
      if (migrates) PropagateKey(entity, *r, *key, false);
    }
  }

  // The values of this synchronisation are those the next one compares against.
  for (TAttribute* a : entity.CacheAttributes) a->TakeSnapshot();

  for (TRelace* r : outgoing) {
    if (r->Type != rtIdentifying) continue;
    // Lets pending user input be processed between child entities of a long cascade.
    UserInteraction().ProcessPendingInput();
    TEntity* child = m_Model.Entities.FindById(r->ChildEntityId);
    // Children already on the cascade path are skipped, which ends identifying cycles.
    if (!child || m_OnPath.count(child)) continue;
    if (!Run(*child, false, recompute)) return false;
  }
  m_OnPath.erase(&entity);
  return true;
}

}  // namespace

bool SynchronizeEntity(TModel& model, std::int32_t entityId, bool rebuildCaches,
                       bool recomputeDependent) {
  TEntity* entity = model.Entities.FindById(entityId);
  // A missing entity counts as success.
  if (!entity) return true;
  TSynchronizer run(model);
  return run.Run(*entity, rebuildCaches, recomputeDependent);
}

bool SynchronizeAll(TModel& model) {
  // One synchroniser for all entities, so caches, indexes and the full check are built once. The
  // entity list is copied before any run starts.
  TSynchronizer run(model);
  std::vector<TEntity*> entities;
  entities.reserve(static_cast<std::size_t>(model.Entities.Count()));
  for (TEntity* e : model.Entities) entities.push_back(e);
  for (TEntity* e : entities)
    if (!run.Run(*e, true, true)) return false;
  return true;
}

std::int32_t FindForeignKey(const TModel& model, std::int32_t parentAttributeId,
                            std::int32_t relationId, std::int32_t childEntityId) {
  // Plain list scan returning the first match in list order.
  for (const TAttribute* a : model.Attributes)
    if (a->EntityId == childEntityId && HasPair(*a, parentAttributeId, relationId)) return a->ID;
  return -1;
}

void CopyKeyToForeignKey(const TModel& model, const TAttribute& parent, TAttribute& fk, bool isNew,
                         bool copyNotNull) {
  fk.Name = parent.RoleOrName();
  // The column name follows the parent unless the user changed it away from the parent's previous
  // name. Example: the parent's snapshot is CUST_ID and it is renamed CUSTOMER_ID; an fk named
  // CUST_ID follows the rename, while one named BUYER is kept.
  if (fk.ColName.empty() || fk.ColName == parent.Snapshot.ColName) fk.ColName = parent.ColName;

  const TAttributeSnapshot& was = parent.Snapshot;
  // Mode 0 overwrites its fields every time, mode 1 overwrites only fields the user left
  // unchanged, and other modes copy none of them.
  switch (model.Synchronization) {
    case 0:
      fk.Default = parent.Default;
      fk.UniqueConstraint = parent.UniqueConstraint;
      fk.DefaultConstraint = parent.DefaultConstraint;
      fk.Def = parent.Def;
      fk.Def2 = parent.Def2;
      fk.Def3 = parent.Def3;
      break;
    case 1: {
      // A field the user customised in the foreign key no longer equals the parent's
      // previous value and is kept.
      auto take = [isNew](auto& mine, const auto& theirs, const auto& previous) {
        if (isNew || mine == previous) mine = theirs;
      };
      take(fk.IdCheck, parent.IdCheck, was.IdCheck);
      take(fk.IdDefault, parent.IdDefault, was.IdDefault);
      take(fk.Default, parent.Default, was.Default);
      take(fk.DefaultConstraint, parent.DefaultConstraint, was.DefaultConstraint);
      take(fk.UniqueConstraint, parent.UniqueConstraint, was.UniqueConstraint);
      take(fk.Def, parent.Def, was.Def);
      take(fk.Def2, parent.Def2, was.Def2);
      take(fk.Def3, parent.Def3, was.Def3);
      break;
    }
    default:
      break;
  }

  // Type, length and scale are copied in every mode.
  fk.DataTypeId = parent.DataTypeId;
  fk.DictTypeId = parent.DictTypeId;
  fk.Length = parent.Length;
  fk.Decimal = parent.Decimal;
  if (model.Definition) {
    std::int32_t typeId = parent.DataTypeId;
    // A dictionary type's underlying data type decides the transformation.
    if (const TDictType* dict = DictTypeOf(model, parent)) typeId = dict->DataTypeId;
    if (const TDataType* type = model.Definition->DataTypes().FindById(typeId))
      ApplyForeignKeyTransformation(model, *type, fk);
  }

  if (Trim(fk.ColName).empty()) {
    fk.ColName = ForeignKeyColumnName(fk.RoleOrName());
    // Stored in the snapshot as well, so keys migrated from this one treat the generated name as
    // unchanged.
    fk.Snapshot.ColName = fk.ColName;
  }
  if (copyNotNull) fk.NotNull = parent.NotNull;
}

void SynchronizePartiality(TModel& model, std::int32_t entityId) {
  // Each matching relationship becomes 1 when any attribute of the entity that comes from it
  // allows NULL, else 0.
  if (!model.SynchParciality) return;
  for (TRelace* r : model.Relations) {
    if (r->Type != rtNonIdentifying || r->ChildEntityId != entityId) continue;
    bool nullable = false;
    for (const TAttribute* a : model.Attributes)
      if (a->EntityId == entityId && a->ComesFromRelationship(r->ID) && !a->NotNull)
        nullable = true;
    r->PartialityParent = nullable ? 1 : 0;
  }
}
