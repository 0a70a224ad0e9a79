/*
 * Implements the owning list. Items sit in a vector in list order, and m_ById maps each ID to its
 * earliest item and a count of the items carrying it. Append updates the map one entry at a time
 * and Extract takes one out, while Insert, Sort, SortByOrder, Exchange and Move rebuild the whole
 * map, because "first" depends on position. FindById and IndexRemove notice an ID that changed
 * without IdChanged, because the stored first item no longer carries its key, and then rebuild.
 * Binary reading passes each object through WorkItem, between BeginReadItem and EndReadItem.
 */
#include "core/ListCleared.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Format.h"
#include "platform/UserInteraction.h"

int TListCleared::LiveCount() const {
  int n = 0;
  for (const auto& item : m_Items)
    if (!item->IsRemoved()) ++n;
  return n;
}

// NextId advances LastId even if the item is never appended, so discarding a NewItem leaves a gap
// in the IDs.
std::unique_ptr<TBase> TListCleared::NewItem() {
  std::unique_ptr<TBase> item = CreateItem(Model);
  item->ID = NextId();
  std::string format = DefaultNameFormat();
  // Format receives the new ID, so a format such as "Submodel%d" names item 7 "Submodel7". An
  // empty format leaves the name as CreateItem set it.
  if (!format.empty()) item->Name = Format(format, item->ID);
  return item;
}

TBase* TListCleared::AddNew() {
  return Append(NewItem());
}

TBase* TListCleared::Append(std::unique_ptr<TBase> item) {
  TBase* raw = item.get();
  m_Items.push_back(std::move(item));
  IndexAdd(raw);
  return raw;
}

TBase* TListCleared::Insert(int index, std::unique_ptr<TBase> item) {
  TBase* raw = item.get();
  m_Items.insert(m_Items.begin() + index, std::move(item));
  // The first item of an identifier may now be this one.
  RebuildIndex();
  return raw;
}

std::unique_ptr<TBase> TListCleared::Extract(int index) {
  // The pointer is moved out before the erase, so the caller keeps the object. The map is then
  // updated using the object's current ID.
  std::unique_ptr<TBase> item = std::move(m_Items[static_cast<std::size_t>(index)]);
  m_Items.erase(m_Items.begin() + index);
  IndexRemove(item.get());
  return item;
}

void TListCleared::Clear() {
  m_Items.clear();
  m_ById.clear();
}

void TListCleared::Delete(int index) {
  // The unique_ptr that Extract returns is dropped here, and that frees the item.
  Extract(index);
}

int TListCleared::IndexOfId(std::int32_t id) const {
  TBase* item = FindById(id);
  if (!item) return -1;
  // FindById gives the object, and this linear scan turns it into a position.
  for (std::size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i].get() == item) return static_cast<int>(i);
  return -1;
}

TBase* TListCleared::FindById(std::int32_t id) const {
  auto it = m_ById.find(id);
  if (it == m_ById.end()) return nullptr;
  if (it->second.First->ID != id) {
    // An ID was changed behind the list's back: rebuild and look again.
    RebuildIndex();
    it = m_ById.find(id);
    return it == m_ById.end() ? nullptr : it->second.First;
  }
  return it->second.First;
}

void TListCleared::RemoveById(std::int32_t id) {
  int i = IndexOfId(id);
  if (i >= 0) Delete(i);
}

TBase* TListCleared::FindByName(const std::string& name) const {
  for (const auto& item : m_Items)
    if (item->Name == name) return item.get();
  return nullptr;
}

// LastId becomes the largest ID present, or 0 for an empty list. For example, IDs 3, 9 and 5 give
// 9, so the next NewItem gets 10.
void TListCleared::RecomputeLastId() {
  LastId = 0;
  for (const auto& item : m_Items) LastId = std::max(LastId, item->ID);
}

bool TListCleared::HasUniqueIds() const {
  // Reads the counts that IndexAdd keeps: two items with ID 4 make Count 2, and the result is
  // false.
  for (const auto& [id, entry] : m_ById)
    if (entry.Count > 1) return false;
  return true;
}

void TListCleared::AppendCopiesOf(const TListCleared& other) {
  m_Items.reserve(m_Items.size() + other.m_Items.size());
  for (const auto& source : other.m_Items) {
    // Each copy takes the source's fields through Assign, ID included, and goes through Append so
    // the map counts it.
    std::unique_ptr<TBase> copy = CreateItem(Model);
    copy->Assign(*source);
    Append(std::move(copy));
  }
}

void TListCleared::ParseUserVariables() {
  for (const auto& item : m_Items) item->UserVariables.ParseLines();
}

void TListCleared::IdChanged(const TBase* item, std::int32_t oldId) {
  (void)item;
  (void)oldId;
  // oldId is not used, because a full rebuild recomputes every entry, including which item comes
  // first under both IDs.
  RebuildIndex();
}

void TListCleared::BeginReadItem() {
  // A WorkItem still pending from an unfinished read is reported, then freed when the next line
  // replaces it.
  if (WorkItem) ShowErrorMessage(Format("Error, SSTwrk is already filled %s", ListClassName()));
  WorkItem = CreateItem(Model);
}

void TListCleared::EndReadItem() {
  // A null WorkItem, as after a second EndReadItem, is ignored. Moving it into Append leaves
  // WorkItem null again.
  if (WorkItem) Append(std::move(WorkItem));
}

void TListCleared::ApplyChange(const TBase& record) {
  // An added record is copied into a new item that keeps the record's ID. Removed and modified
  // records are matched by ID, and an ID that is not found is ignored, as are other states.
  switch (record.EditState) {
    case esAdded: {
      std::unique_ptr<TBase> item = CreateItem(Model);
      item->Assign(record);
      Append(std::move(item));
      break;
    }
    case esRemoved:
      RemoveById(record.ID);
      break;
    case esModified:
      if (TBase* item = FindById(record.ID)) item->Assign(record);
      break;
    default:
      break;
  }
}

int TListCleared::Compare(const TBase& a, const TBase& b) const {
  if (!OnCompare) throw std::runtime_error("Sorting procedure is not defined");
  return OnCompare(a, b);
}

void TListCleared::Sort() {
  if (!OnCompare) throw std::runtime_error("Sorting procedure is not defined");
  // stable_sort keeps items that compare equal in their current order. The map is rebuilt because
  // the first item of an ID may have changed.
  std::stable_sort(m_Items.begin(), m_Items.end(),
                   [this](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
  RebuildIndex();
}

void TListCleared::RenumberOrder() {
  // Order becomes 0, 1, 2 and so on in list order, so a SortByOrder right after this leaves the
  // list unchanged.
  for (std::size_t i = 0; i < m_Items.size(); ++i) m_Items[i]->Order = static_cast<std::int32_t>(i);
}

void TListCleared::SortByOrder() {
  std::stable_sort(m_Items.begin(), m_Items.end(),
                   [](const auto& a, const auto& b) { return a->Order < b->Order; });
  RebuildIndex();
}

void TListCleared::Exchange(int i, int j) {
  std::swap(m_Items[static_cast<std::size_t>(i)], m_Items[static_cast<std::size_t>(j)]);
  RebuildIndex();
}

void TListCleared::Move(int from, int to) {
  std::unique_ptr<TBase> item = std::move(m_Items[static_cast<std::size_t>(from)]);
  // The item is erased before it is inserted, so "to" counts positions in the shortened list:
  // Move(0, 2) on A B C D gives B C A D.
  m_Items.erase(m_Items.begin() + from);
  m_Items.insert(m_Items.begin() + to, std::move(item));
  RebuildIndex();
}

void TListCleared::IndexAdd(TBase* item) {
  TIdEntry& entry = m_ById[item->ID];
  if (entry.Count++ == 0) entry.First = item;  // an earlier item of the same ID stays first
}

void TListCleared::IndexRemove(TBase* item) {
  auto found = m_ById.find(item->ID);
  if (found == m_ById.end() || found->second.First != item) {
    // The item's ID changed since it was indexed: start over.
    RebuildIndex();
    return;
  }
  // Removing the last item with an ID drops the entry, so FindById then finds nothing.
  if (--found->second.Count == 0) {
    m_ById.erase(found);
    return;
  }
  // Another item shares the ID: the first remaining one takes its place.
  for (const auto& other : m_Items) {
    if (other.get() != item && other->ID == item->ID) {
      found->second.First = other.get();
      break;
    }
  }
}

// This is const so that FindById, a const lookup, can repair the mutable map. Each ID's First is
// its earliest item in list order.
void TListCleared::RebuildIndex() const {
  m_ById.clear();
  for (const auto& item : m_Items) {
    TIdEntry& entry = m_ById[item->ID];
    if (entry.Count++ == 0) entry.First = item.get();
  }
}
