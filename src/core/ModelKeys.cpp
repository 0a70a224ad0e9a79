/*
 * Manages indexes and alternate keys held in the model's flat lists. Items point to their owner
 * through IndexId or AlterKeyId and to an attribute through AttributeId, so every lookup and count
 * here is a linear scan of a whole list in list order. Deletions remove the items before their
 * owner, and RebuildIndexCaptions recomputes each index's caption from its items.
 */
#include "core/ModelKeys.h"

#include <unordered_map>
#include <unordered_set>

#include "core/model.h"
#include "script/kvao/KVAO.h"

TIndex* AddIndex(TModel& model, const TEntity& entity) {
  // NewItem hands back a TBase. The cast assumes the Indexes list creates TIndex objects. The raw
  // pointer taken before the move stays valid, because moving the unique_ptr only transfers
  // ownership and leaves the object where it is.
  std::unique_ptr<TBase> item = model.Indexes.NewItem();
  auto* index = static_cast<TIndex*>(item.get());
  index->EntityId = entity.ID;
  index->Standard = true;
  model.Indexes.TListCleared::Append(std::move(item));
  return index;
}

TAlterKey* AddAlterKey(TModel& model, const TEntity& entity) {
  std::unique_ptr<TBase> item = model.AlterKeys.NewItem();
  auto* key = static_cast<TAlterKey*>(item.get());
  key->EntityId = entity.ID;
  model.AlterKeys.TListCleared::Append(std::move(item));
  return key;
}

std::vector<TIndex_Item*> IndexItemsOf(const TModel& model, std::int32_t indexId) {
  std::vector<TIndex_Item*> items;
  for (TIndex_Item* item : model.IndexItems)
    if (item->IndexId == indexId) items.push_back(item);
  return items;
}

std::vector<TAlterKeyItem*> AlterKeyItemsOf(const TModel& model, std::int32_t alterKeyId) {
  std::vector<TAlterKeyItem*> items;
  for (TAlterKeyItem* item : model.AlterKeyItems)
    if (item->AlterKeyId == alterKeyId) items.push_back(item);
  return items;
}

TIndex_Item* IndexItemForScript(const TModel& model, std::int32_t indexId, int n) {
  auto items = IndexItemsOf(model, indexId);
  // Accepts 0 to size-1. For example, with 3 items n = 3 or n = -1 throws.
  if (n < 0 || n >= static_cast<int>(items.size())) throw KVAO_Exception("spatny index %d", n);
  return items[static_cast<std::size_t>(n)];
}

TAlterKeyItem* AlterKeyItemForScript(const TModel& model, std::int32_t alterKeyId, int n) {
  auto items = AlterKeyItemsOf(model, alterKeyId);
  if (n < 0 || n >= static_cast<int>(items.size())) throw KVAO_Exception("Invalid index %d", n);
  return items[static_cast<std::size_t>(n)];
}

int CountIndexItems(const TModel& model, std::int32_t indexId) {
  int n = 0;
  for (TIndex_Item* item : model.IndexItems) n += item->IndexId == indexId;
  return n;
}

int CountIndexes(const TModel& model, std::int32_t entityId) {
  int n = 0;
  for (TIndex* index : model.Indexes) n += index->EntityId == entityId;
  return n;
}

int CountAlterKeys(const TModel& model, std::int32_t entityId) {
  int n = 0;
  for (TAlterKey* key : model.AlterKeys) n += key->EntityId == entityId;
  return n;
}

namespace {

// Deletes, in one pass, the items of a list that the predicate selects.
template <class List, class Pred>
void DeleteWhere(List& list, Pred pred) {
  // Walks backwards so that a deletion only shifts items already visited. With items [a, b, c] and
  // b deleted at i = 1, item a at i = 0 is still checked.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (pred(*list[i])) list.Delete(i);
}

}  // namespace

void DeleteIndex(TModel& model, std::int32_t indexId) {
  // The items go first, while the index they name still exists.
  DeleteWhere(model.IndexItems, [&](const TIndex_Item& it) { return it.IndexId == indexId; });
  model.Indexes.RemoveById(indexId);
}

void DeleteAlterKey(TModel& model, std::int32_t alterKeyId) {
  DeleteWhere(model.AlterKeyItems,
              [&](const TAlterKeyItem& it) { return it.AlterKeyId == alterKeyId; });
  model.AlterKeys.RemoveById(alterKeyId);
}

void RemoveAttributeFromKeys(TModel& model, std::int32_t attributeId) {
  DeleteWhere(model.IndexItems,
              [&](const TIndex_Item& it) { return it.AttributeId == attributeId; });
  DeleteWhere(model.AlterKeyItems,
              [&](const TAlterKeyItem& it) { return it.AttributeId == attributeId; });
}

std::string AlterKeyColumns(const TModel& model, std::int32_t alterKeyId) {
  std::string columns;
  bool first = true;
  for (TAlterKeyItem* item : AlterKeyItemsOf(model, alterKeyId)) {
    const TAttribute* a = model.Attributes.FindById(item->AttributeId);
    // An item whose attribute is missing adds neither a name nor a comma. For example, items for
    // "ID", a missing attribute and "CODE" give "ID,CODE".
    if (!a) continue;
    if (!first) columns += ",";
    columns += a->ColName;
    first = false;
  }
  return columns;
}

bool IsAlternateKeyMember(const TModel& model, std::int32_t attributeId) {
  for (TAlterKeyItem* item : model.AlterKeyItems)
    if (item->AttributeId == attributeId) return true;
  return false;
}

std::string DefaultAlterKeyName(const TModel& model, const std::string& name) {
  // Without a database definition the name is returned unchanged.
  return model.Definition ? model.Definition->ConvertName(TNameKind::Constraint, name) : name;
}

void RebuildIndexCaptions(TModel& model) {
  std::unordered_map<std::int32_t, std::string> captions;
  std::unordered_set<std::int32_t> started;
  for (TIndex_Item* item : model.IndexItems) {
    std::string& caption = captions[item->IndexId];
    // The set, not an empty caption, decides the comma, so an empty first name still gets a
    // separator. For example, names "" and "B" give ",B", and items (5,"A"), (7,"X"), (5,"B") give
    // index 5 "A,B" and index 7 "X".
    if (!started.insert(item->IndexId).second) caption += ",";
    caption += item->Name;
  }
  for (TIndex* index : model.Indexes) {
    auto it = captions.find(index->ID);
    // An index without items gets an empty caption.
    index->Caption = it == captions.end() ? std::string() : it->second;
  }
}
