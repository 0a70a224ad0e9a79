#pragma once
// Named object references that scripts keep: the application's object store
// (TStorageInterface, "InterfaceList" or "Storage", shared by every run of the process) and
// the object lists that SysUtils.DefineInterfaceList hands out (TObjectList). An entry
// whose object goes away answers an empty reference from then on.
//
//   TStorageInterface& store = ApplicationStorage();
//   engine.AddNamedItem("InterfaceList", &store, false);

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "script/kvao/KVAO.h"

// (name, object) entries, in order; references to objects that go away are cleared (see
// ForgetObject).
class TNamedObjects {
 public:
  struct TEntry {
    std::string Name;
    IDispatch* Object = nullptr;  // not owned; null once the object went away
  };

  TNamedObjects();
  ~TNamedObjects();
  TNamedObjects(const TNamedObjects&) = delete;
  TNamedObjects& operator=(const TNamedObjects&) = delete;

  // Read freely; change only through Insert, Erase and Clear.
  std::vector<TEntry> Entries;

  void Insert(std::size_t at, std::string name, IDispatch* object);
  void Erase(std::size_t at);
  void Clear();
  void DispatchDestroyed(IDispatch* object);

 private:
  // The objects held, so that the many objects that go away unheld cost one lookup.
  std::unordered_multiset<IDispatch*> m_Held;
};

// Called for an object that goes away while references to it may be kept (the objects of a
// run that ends, an engine, a list a factory frees): every object store and object list
// answers an empty reference in its place from then on.
void ForgetObject(IDispatch* object);

class TStorageInterface : public TKVAO2 {
 public:
  void AddInterface(const std::string& name, IDispatch* object);
  // The first object of the name (trimmed, any letter case), or null.
  IDispatch* GetInterfaceByName(const std::string& name) const;
  void DeleteInterfaceByName(const std::string& name);
  void Clear() { m_Items.Clear(); }
  std::size_t Count() const { return m_Items.Entries.size(); }

  std::string GetInterfaceName() const override { return "IInterfaceStorage"; }

 protected:
  void DefineMembers() override;

 private:
  TNamedObjects m_Items;
};

// The object store of the process: it outlives every run.
TStorageInterface& ApplicationStorage();

class TObjectList : public TKVAO2 {
 public:
  static constexpr const char* kMsgIndexOutOfRange = "Index out of range";

  int Count() const { return static_cast<int>(m_Items.Entries.size()); }
  // Appends, or inserts at the sorted position while Sorted; the entry's position.
  int AddInterface(const std::string& name, IDispatch* object);
  bool Sorted() const { return m_Sorted; }
  void SetSorted(bool sorted);
  bool CaseSensitive() const { return m_CaseSensitive; }
  // Re-sorts the names by the new comparison while Sorted.
  void SetCaseSensitive(bool caseSensitive);
  IDispatch* GetInterface(int index) const;
  const std::string& GetInterfaceId(int index) const;
  // The position of the name, or where it would be inserted (meaningful while Sorted).
  int Find(const std::string& name) const;
  void Clear() { m_Items.Clear(); }

  std::string GetInterfaceName() const override { return "IInterfaceList"; }

 protected:
  void DefineMembers() override;

 private:
  int Compare(const std::string& a, const std::string& b) const;
  void Sort();
  const TNamedObjects::TEntry& At(int index) const;

  TNamedObjects m_Items;
  bool m_Sorted = false;
  bool m_CaseSensitive = false;
};

// A new empty object list; it lives until the process ends.
TObjectList& NewApplicationObjectList();
