#pragma once
// TListCleared: the owning list of model objects of one kind. It issues identifiers
// (LastId + 1, never reused while the model is open), creates objects of its kind with
// default names, and finds objects by identifier through an index kept in step with the
// list. TListOf<T> adds typed access.
//
//   TEntity* e = model.Entities.AddNew();      // ID = ++LastId, default name
//   TEntity* same = model.Entities.FindById(e->ID);

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Base.h"

class TListCleared {
 public:
  explicit TListCleared(TModel* model) : Model(model) {}
  virtual ~TListCleared() = default;
  TListCleared(const TListCleared&) = delete;
  TListCleared& operator=(const TListCleared&) = delete;

  TModel* Model = nullptr;  // not owned
  std::int32_t LastId = 0;
  // The object being read from a binary file.
  std::unique_ptr<TBase> WorkItem;
  // Comparison used by Sort: negative, zero or positive.
  std::function<int(const TBase&, const TBase&)> OnCompare;

  int Count() const { return static_cast<int>(m_Items.size()); }
  bool Empty() const { return m_Items.empty(); }
  TBase* Items(int index) const { return m_Items[static_cast<std::size_t>(index)].get(); }
  // The item, or none for index -1.
  TBase* ItemAt(int index) const { return ValidIndex(index) ? Items(index) : nullptr; }
  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }
  // Items that are not marked removed by an edit dialog.
  int LiveCount() const;

  // Constructs one object of the list's kind, not added.
  virtual std::unique_ptr<TBase> CreateItem(TModel* model) = 0;
  // CreateItem with the next identifier and the default name.
  virtual std::unique_ptr<TBase> NewItem();
  // NewItem, appended.
  TBase* AddNew();
  // Appends an object (the list takes ownership).
  TBase* Append(std::unique_ptr<TBase> item);
  // Inserts an object at a position.
  TBase* Insert(int index, std::unique_ptr<TBase> item);
  // Removes an item without freeing it.
  std::unique_ptr<TBase> Extract(int index);
  // Frees and removes every item.
  virtual void Clear();
  // Frees the item at the index and removes it.
  void Delete(int index);
  // Index of the first item with that ID, or -1.
  int IndexOfId(std::int32_t id) const;
  // The first item with that ID, or none.
  TBase* FindById(std::int32_t id) const;
  void RemoveById(std::int32_t id);
  // The first item whose Name equals the text exactly, or none.
  TBase* FindByName(const std::string& name) const;
  std::int32_t NextId() { return ++LastId; }
  void RecomputeLastId();
  bool HasUniqueIds() const;
  // Appends copies of every item of another list; identifiers are copied, not reissued.
  void AppendCopiesOf(const TListCleared& other);
  // Makes every item's user variables current from their stored text.
  void ParseUserVariables();
  // Tells the list that a listed object's ID was changed from oldId.
  void IdChanged(const TBase* item, std::int32_t oldId);

  // Binary reading: creates WorkItem; a pending one is reported and abandoned.
  void BeginReadItem();
  // Appends WorkItem and clears it.
  void EndReadItem();

  // Applies one change record of an edit dialog by its EditState: 1 adds a copy,
  // 2 removes the item with its ID, 4 assigns it to the item with its ID.
  virtual void ApplyChange(const TBase& record);

  // Sorting. Compare raises "Sorting procedure is not defined" without OnCompare.
  int Compare(const TBase& a, const TBase& b) const;
  void Sort();
  // Sets each item's Order to its index.
  void RenumberOrder();
  // Stable sort on Order, ascending.
  void SortByOrder();
  void Exchange(int i, int j);
  void Move(int from, int to);

  // The format of default names ("Submodel%d"), or empty for none.
  virtual std::string DefaultNameFormat() const { return {}; }
  // The element that wraps the list when it is written as one block, or empty.
  virtual const char* XmlListTag() const { return ""; }
  // The class name used in messages ("TList_entity").
  virtual const char* ListClassName() const = 0;

  // Iteration over the items.
  auto begin() const { return m_Items.begin(); }
  auto end() const { return m_Items.end(); }

 private:
  void IndexAdd(TBase* item);
  void IndexRemove(TBase* item);
  void RebuildIndex() const;

  std::vector<std::unique_ptr<TBase>> m_Items;
  // First item of each identifier and how many items carry it (one map: an append is one
  // hash insert).
  struct TIdEntry {
    TBase* First = nullptr;
    int Count = 0;
  };
  mutable std::unordered_map<std::int32_t, TIdEntry> m_ById;
};

// Typed access to an owning list of T.
template <class T>
class TListOf : public TListCleared {
 public:
  using TListCleared::TListCleared;
  using ItemType = T;

  std::unique_ptr<TBase> CreateItem(TModel* model) override { return std::make_unique<T>(model); }

  T* operator[](int index) const { return static_cast<T*>(Items(index)); }
  T* ItemAt(int index) const { return static_cast<T*>(TListCleared::ItemAt(index)); }
  T* FindById(std::int32_t id) const { return static_cast<T*>(TListCleared::FindById(id)); }
  T* FindByName(const std::string& name) const {
    return static_cast<T*>(TListCleared::FindByName(name));
  }
  T* AddNew() { return static_cast<T*>(TListCleared::AddNew()); }
  T* Append(std::unique_ptr<T> item) {
    return static_cast<T*>(TListCleared::Append(std::move(item)));
  }

  class iterator {
   public:
    using Base = std::vector<std::unique_ptr<TBase>>::const_iterator;
    explicit iterator(Base it) : m_It(it) {}
    T* operator*() const { return static_cast<T*>(m_It->get()); }
    iterator& operator++() {
      ++m_It;
      return *this;
    }
    bool operator!=(const iterator& o) const { return m_It != o.m_It; }
    bool operator==(const iterator& o) const { return m_It == o.m_It; }

   private:
    Base m_It;
  };
  iterator begin() const { return iterator(TListCleared::begin()); }
  iterator end() const { return iterator(TListCleared::end()); }
};
