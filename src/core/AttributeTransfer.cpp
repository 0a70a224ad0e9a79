/*
 * Moves or copies one attribute to another entity, then repairs the foreign keys that depend on
 * it. TransferAttribute first rejects a missing object, a drop onto the same entity, a move of a
 * foreign key and a name already used in the target, changing nothing in those cases. CopyTo
 * builds a copy as a new list item, while MoveTo works in place and first synchronises the old
 * entity with the key marks cleared. Both paths then rebuild the caches, synchronise the target
 * entity and remove migrated attributes that were left without sources.
 */
#include "core/AttributeTransfer.h"

#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "core/tools.h"
#include "platform/Format.h"

namespace {

// The name the attribute has in the target: a copied foreign key is named by its role.
std::string TargetName(const TAttribute& a) {
  return Trim(a.RoleOrName());
}

// The whole attribute list is searched, since attributes of all entities share it. Trimmed
// role-or-names are compared with SameText.
bool TargetHasName(const TModel& model, std::int32_t entityId, const std::string& name) {
  for (const TAttribute* b : model.Attributes)
    if (b->EntityId == entityId && SameText(Trim(b->RoleOrName()), name)) return true;
  return false;
}

TAttribute* CopyTo(TModel& model, const TAttribute& a, std::int32_t targetId) {
  std::unique_ptr<TBase> item = model.Attributes.NewItem();
  auto* copy = static_cast<TAttribute*>(item.get());
  // NewItem gave the item a fresh ID and GUID. Assign would overwrite both with the original's, so
  // they are saved here and restored after it.
  const std::int32_t id = copy->ID;
  const TGuid guid = copy->GUID;
  copy->Assign(a);
  copy->ID = id;
  copy->GUID = guid;
  copy->EntityId = targetId;
  if (copy->IsForeignKey()) {
    copy->Name = TargetName(a);
    copy->RoleName.clear();
    // Keeps the key mark only where the user forced it.
    copy->ClearKeyAndSources();
  }
  // Clearing Migrated keeps the copy, whose foreign-key sources were just cleared, from being
  // treated as an attribute created by propagation.
  copy->Migrated = false;
  model.Attributes.TListCleared::Append(std::move(item));
  return copy;
}

void MoveTo(TModel& model, TAttribute& a, std::int32_t targetId) {
  const std::int32_t sourceId = a.EntityId;
  // The key marks are saved because they are cleared for the old entity's synchronisation and
  // restored once the attribute belongs to the target.
  const bool pk = a.PK, forced = a.ForcedPK, unique = a.Unique;
  RemoveAttributeFromKeys(model, a.ID);
  // Relationships that migrate it as their unique key fall back to the primary key.
  for (TRelace* r : model.Relations)
    if (r->ParentEntityId == sourceId && r->KeyType == ktUniqueAttribute &&
        r->AttributeKeyId == a.ID) {
      r->KeyType = ktPrimaryKey;
      r->AttributeKeyId = 0;
    }
  // Without its key marks the old entity's children drop what it fed them.
  a.ForcedPK = false;
  a.PK = false;
  a.Unique = false;
  // This runs while EntityId still names the old entity, so its children see the attribute without
  // any key mark.
  SynchronizeEntity(model, sourceId, true, false);
  a.EntityId = targetId;
  a.ForcedPK = forced;
  a.PK = pk;
  a.Unique = unique;
  // Last in the list, so last in the target entity.
  model.Attributes.Move(model.Attributes.IndexOfId(a.ID), model.Attributes.Count() - 1);
}

}  // namespace

TAttributeTransferResult TransferAttribute(TModel& model, std::int32_t attributeId,
                                           std::int32_t targetEntityId, bool copy) {
  TAttribute* a = model.Attributes.FindById(attributeId);
  if (!a || !model.Entities.FindById(targetEntityId)) return {};
  if (a->EntityId == targetEntityId) return {TAttributeTransferStatus::SameEntity};
  if (!copy && a->IsForeignKey()) return {TAttributeTransferStatus::ForeignKey};
  if (TargetHasName(model, targetEntityId, TargetName(*a)))
    return {TAttributeTransferStatus::NameClash};

  TAttribute* result = a;
  if (copy)
    result = CopyTo(model, *a, targetEntityId);
  else
    MoveTo(model, *a, targetEntityId);
  // Caches are rebuilt after the attribute list or the attribute's entity changed, and before the
  // target is synchronised.
  RebuildCaches(model);
  SynchronizeEntity(model, targetEntityId, true, false);
  RemoveOrphanedMigratedAttributes(model);
  model.Modified = true;
  return {copy ? TAttributeTransferStatus::Copied : TAttributeTransferStatus::Moved, result};
}

std::string AttributeTransferMessage(const TModel& model, std::int32_t attributeId,
                                     std::int32_t targetEntityId, TAttributeTransferStatus status) {
  const TAttribute* a = model.Attributes.FindById(attributeId);
  const TEntity* target = model.Entities.FindById(targetEntityId);
  // Without the attribute no name can be shown; a missing target only leaves the entity name
  // empty.
  if (!a) return {};
  switch (status) {
    case TAttributeTransferStatus::NameClash:
      return Format(kMsgAttributeExists, TargetName(*a), target ? target->Name : std::string());
    case TAttributeTransferStatus::ForeignKey:
      return Format(kMsgForeignKeyNotMoved, a->RoleOrName());
    default:
      return {};
  }
}
