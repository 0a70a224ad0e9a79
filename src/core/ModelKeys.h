#pragma once
// Indexes and alternate keys of the model's entities: creation, item lookup, counts,
// deletion and the key helpers the synchronisation uses.
//
//   TIndex* index = AddIndex(model, entity);
//   TIndex_Item* second = IndexItemForScript(model, index->ID, 1);

#include <cstdint>
#include <string>
#include <vector>

class TModel;
class TEntity;
class TIndex;
class TIndex_Item;
class TAlterKey;
class TAlterKeyItem;

// A new index on the entity's columns (standard), no name, appended.
TIndex* AddIndex(TModel& model, const TEntity& entity);
// A new alternate key of the entity, named "Alter Key%d" with its ID, appended.
TAlterKey* AddAlterKey(TModel& model, const TEntity& entity);

// The items of an index or alternate key in list order.
std::vector<TIndex_Item*> IndexItemsOf(const TModel& model, std::int32_t indexId);
std::vector<TAlterKeyItem*> AlterKeyItemsOf(const TModel& model, std::int32_t alterKeyId);
// The n-th item (from 0) for scripts; past the end raises KVAO_Exception "spatny index %d"
// (indexes) or "Invalid index %d" (alternate keys).
TIndex_Item* IndexItemForScript(const TModel& model, std::int32_t indexId, int n);
TAlterKeyItem* AlterKeyItemForScript(const TModel& model, std::int32_t alterKeyId, int n);

int CountIndexItems(const TModel& model, std::int32_t indexId);
int CountIndexes(const TModel& model, std::int32_t entityId);
int CountAlterKeys(const TModel& model, std::int32_t entityId);

// Deletes the items, then the index (alternate key).
void DeleteIndex(TModel& model, std::int32_t indexId);
void DeleteAlterKey(TModel& model, std::int32_t alterKeyId);
// Deletes every index item and alternate key item of the attribute.
void RemoveAttributeFromKeys(TModel& model, std::int32_t attributeId);

// The column names of the key's attributes in item order, joined by ",".
std::string AlterKeyColumns(const TModel& model, std::int32_t alterKeyId);
// The attribute is a member of at least one alternate key.
bool IsAlternateKeyMember(const TModel& model, std::int32_t attributeId);
// The name made valid as a constraint name for the database.
std::string DefaultAlterKeyName(const TModel& model, const std::string& name);
// Sets each index's Caption to its item names in list order, joined by ",".
void RebuildIndexCaptions(TModel& model);
