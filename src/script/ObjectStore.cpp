/*
 * Tracks named references to script objects and offers them to scripts. TNamedObjects keeps an
 * ordered list of name and object entries and registers itself in a process-wide holder list.
 * ForgetObject walks every holder and sets to null each entry that points at an object going away,
 * so later reads give null rather than a dangling pointer. TStorageInterface is the process-wide
 * store, looked up by name without letter case. TObjectList can keep its entries sorted by name,
 * searching by bisection when sorted and linearly otherwise.
 */
#include "script/ObjectStore.h"

#include <algorithm>

#include "core/tools.h"

namespace {

// Every holder of entries, so that an object that goes away is cleared from all of them.
std::vector<TNamedObjects*>& Holders() {
  static auto* holders = new std::vector<TNamedObjects*>;  // never destroyed: used at exit
  return *holders;
}

}  // namespace

TNamedObjects::TNamedObjects() {
  // Each holder registers when constructed and unregisters when destroyed, so ForgetObject reaches
  // only live holders.
  Holders().push_back(this);
}

TNamedObjects::~TNamedObjects() {
  auto& h = Holders();
  h.erase(std::remove(h.begin(), h.end(), this), h.end());
}

void ForgetObject(IDispatch* object) {
  if (!object) return;
  // A null object is ignored; each holder checks its own m_Held before touching entries.
  for (TNamedObjects* holder : Holders()) holder->DispatchDestroyed(object);
}

void TNamedObjects::Insert(std::size_t at, std::string name, IDispatch* object) {
  Entries.insert(Entries.begin() + static_cast<std::ptrdiff_t>(at), {std::move(name), object});
  // Null entries stay in Entries but are not recorded in m_Held.
  if (object) m_Held.insert(object);
}

void TNamedObjects::Erase(std::size_t at) {
  IDispatch* object = Entries[at].Object;
  // Requires at to be below the entry count; the held record for the object goes together with the
  // entry.
  if (object) m_Held.erase(m_Held.find(object));
  Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(at));
}

void TNamedObjects::Clear() {
  Entries.clear();
  m_Held.clear();
}

void TNamedObjects::DispatchDestroyed(IDispatch* object) {
  // A holder that never stored the object returns without scanning. Otherwise every entry for it
  // becomes null, while the names stay.
  if (m_Held.find(object) == m_Held.end()) return;
  m_Held.erase(object);
  for (TEntry& e : Entries)
    if (e.Object == object) e.Object = nullptr;
}

// ---- the object store -------------------------------------------------------------------

void TStorageInterface::AddInterface(const std::string& name, IDispatch* object) {
  // Appends at the end. Duplicate names are allowed, and lookup and delete act on the first one.
  m_Items.Insert(m_Items.Entries.size(), name, object);
}

IDispatch* TStorageInterface::GetInterfaceByName(const std::string& name) const {
  for (const auto& e : m_Items.Entries)
    if (SameText(e.Name, name)) return e.Object;
  return nullptr;
}

void TStorageInterface::DeleteInterfaceByName(const std::string& name) {
  auto& entries = m_Items.Entries;
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&name](const auto& e) { return SameText(e.Name, name); });
  if (it != entries.end()) m_Items.Erase(static_cast<std::size_t>(it - entries.begin()));
}

void TStorageInterface::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareProcedure("AddInterface", {KVST_STRING, KVST_DISP}, [this](TKvaoCall& call) {
    AddInterface(call.GetArgString(1), call.GetArgDispatch(2));
  });
  DeclareProcedure("Clear", {}, [this] { Clear(); });
  DeclareFunction("GetInterfaceByName", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(GetInterfaceByName(call.GetArgString(1)));
  });
  DeclareProcedure("DeleteInterfaceByName", {KVST_STRING},
                   [this](TKvaoCall& call) { DeleteInterfaceByName(call.GetArgString(1)); });
}

TStorageInterface& ApplicationStorage() {
  static auto* store = new TStorageInterface;  // never destroyed: runs may end at exit
  return *store;
}

// ---- object lists -----------------------------------------------------------------------

int TObjectList::Compare(const std::string& a, const std::string& b) const {
  // A case-sensitive list compares characters directly; otherwise CompareText ignores letter case.
  if (m_CaseSensitive) return a.compare(b);
  return CompareText(a, b);
}

void TObjectList::Sort() {
  // Stable, so entries with equal names keep their relative order.
  std::stable_sort(m_Items.Entries.begin(), m_Items.Entries.end(),
                   [this](const auto& a, const auto& b) { return Compare(a.Name, b.Name) < 0; });
}

int TObjectList::Find(const std::string& name) const {
  const auto& entries = m_Items.Entries;
  if (!m_Sorted) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (Compare(entries[i].Name, name) == 0) return static_cast<int>(i);
    // An unsorted list returns Count() when no name matches.
    return Count();
  }
  // A sorted list returns the lower-bound position: the first match, or with no match the place
  // the name would go. In ["a","c"], Find("b") gives 1.
  const auto it = std::lower_bound(
      entries.begin(), entries.end(), name,
      [this](const auto& e, const std::string& n) { return Compare(e.Name, n) < 0; });
  return static_cast<int>(it - entries.begin());
}

int TObjectList::AddInterface(const std::string& name, IDispatch* object) {
  const auto& entries = m_Items.Entries;
  if (!m_Sorted) {
    m_Items.Insert(entries.size(), name, object);
    return Count() - 1;
  }
  // After the entries of an equal name, so that equal names keep the order they came in.
  const auto it = std::upper_bound(
      entries.begin(), entries.end(), name,
      [this](const std::string& n, const auto& e) { return Compare(n, e.Name) < 0; });
  // In ["a","b","b","c"], adding "b" lands at 3, after both existing "b" entries.
  const int at = static_cast<int>(it - entries.begin());
  m_Items.Insert(static_cast<std::size_t>(at), name, object);
  return at;
}

void TObjectList::SetSorted(bool sorted) {
  // Sorting happens only when sorting is switched on; switching it off keeps the current order,
  // and later adds go to the end.
  if (sorted && !m_Sorted) {
    m_Sorted = true;
    Sort();
  }
  m_Sorted = sorted;
}

void TObjectList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == m_CaseSensitive) return;
  m_CaseSensitive = caseSensitive;
  // Either way a sorted list follows its comparison, so that Find keeps working.
  if (m_Sorted) Sort();
}

const TNamedObjects::TEntry& TObjectList::At(int index) const {
  // An out-of-range index raises KVAO_Exception with kMsgIndexOutOfRange instead of reading past
  // the entries.
  if (index < 0 || index >= Count()) throw KVAO_Exception(kMsgIndexOutOfRange);
  return m_Items.Entries[static_cast<std::size_t>(index)];
}

IDispatch* TObjectList::GetInterface(int index) const {
  return At(index).Object;
}

const std::string& TObjectList::GetInterfaceId(int index) const {
  return At(index).Name;
}

void TObjectList::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareReadOnlyProperty("Count", KVST_INT, [this](Variant& r) { r = Variant::Int(Count()); });
  DeclareFunction("AddInterface", {KVST_STRING, KVST_DISP}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Int(AddInterface(call.GetArgString(1), call.GetArgDispatch(2)));
  });
  DeclareProperty(
      "Sorted", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(m_Sorted); },
      [this](TKvaoCall& call) { SetSorted(call.GetArgBool(1)); });
  DeclareProperty(
      "CaseSensitive", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(m_CaseSensitive); },
      [this](TKvaoCall& call) { SetCaseSensitive(call.GetArgBool(1)); });
  DeclareFunction("GetInterface", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(GetInterface(call.GetArgInt(1)));
  });
  DeclareProcedure("Clear", {}, [this] { Clear(); });
  // Close is a second name for Clear.
  DeclareProcedure("Close", {}, [this] { Clear(); });
  DeclareFunction("Find", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Int(Find(call.GetArgString(1)));
  });
  DeclareFunction("GetInterfaceId", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(GetInterfaceId(call.GetArgInt(1)));
  });
}

TObjectList& NewApplicationObjectList() {
  // Each call adds a new list owned by this static vector. The returned reference stays valid
  // across later calls because the lists are held by pointer, and they are destroyed at exit.
  static std::vector<std::unique_ptr<TObjectList>> lists;
  return *lists.emplace_back(std::make_unique<TObjectList>());
}
