/*
 * TCustomListFactory owns TCustomList objects and each TCustomList owns TCustomObject records,
 * each kept in an owning vector plus a vector of raw pointers that scripts index, search, sort and
 * delete from. A list's property definitions are copied into each object when New creates it, and
 * the object stores one Variant per property at the same index. Scripts reach an object's fields
 * by name through LookupMember and InvokeMember, which map a name to the property's Id and read or
 * write it with type checks. The destructors call ForgetObject on everything they own.
 */
#include "script/CustomLists.h"

#include <algorithm>

#include "core/tools.h"
#include "platform/UserInteraction.h"
#include "script/ObjectStore.h"

// ---- custom objects ---------------------------------------------------------------------

TCustomObject::TCustomObject(std::vector<TCustomProperty> properties)
    : m_Properties(std::move(properties)), m_Values(m_Properties.size()) {}

// Names match without regard to case, and the first of duplicate names wins.
const TCustomProperty* TCustomObject::Property(const std::string& name) const {
  for (const TCustomProperty& p : m_Properties)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

Variant TCustomObject::Value(const TCustomProperty& property) const {
  // The index is the property's position in this object's own m_Properties, so property must come
  // from this object's Property, not from the list or another object.
  const Variant& v = m_Values[static_cast<std::size_t>(&property - m_Properties.data())];
  switch (property.Kind) {
    case cpBoolean:
      // An unset value reads as the kind's zero: False, 0, a null object or an empty text.
      return Variant::Bool(!v.IsEmpty() && v.AsBool());
    case cpInteger:
      return Variant::Int(v.IsEmpty() ? 0 : v.AsInt());
    case cpObject:
      return Variant::Dispatch(v.IsEmpty() ? nullptr : v.AsDispatch());
    default:
      // cpText and any other kind read as text; an unknown kind is never stored, so it reads
      // empty.
      return Variant::String(v.IsEmpty() ? std::string() : v.AsString());
  }
}

void TCustomObject::SetValue(const TCustomProperty& property, const Variant& value) {
  const Variant& v = value.Deref();  // a by-reference text stores the text it refers to
  const VARTYPE t = v.BaseType();
  bool suits = false;
  switch (property.Kind) {
    case cpText:
      suits = t == VT_BSTR;
      break;
    case cpBoolean:
      suits = t == VT_BOOL;
      break;
    case cpInteger:
      // Both 16- and 32-bit integers suit cpInteger; either is stored as Int below.
      suits = t == VT_I2 || t == VT_I4;
      break;
    case cpObject:
      suits = t == VT_DISPATCH;
      break;
    // A kind outside the four leaves suits false, so such a property refuses every value.
    default:
      break;
  }
  // The check comes before any store, so a rejected value keeps the old one.
  if (!suits) throw KVAO_Exception(kMsgInvalidType);
  Variant stored;
  switch (t) {
    case VT_BSTR:
      stored = Variant::String(v.AsString());
      break;
    case VT_BOOL:
      stored = Variant::Bool(v.AsBool());
      break;
    case VT_DISPATCH:
      stored = Variant::Dispatch(v.AsDispatch());
      break;
    default:
      stored = Variant::Int(v.AsInt());
  }
  m_Values[static_cast<std::size_t>(&property - m_Properties.data())] = std::move(stored);
}

HRESULT TCustomObject::LookupMember(const std::vector<std::string>& names, DISPID& dispId) {
  dispId = -1;
  // Only a single plain name is accepted; any request carrying more names fails.
  if (names.size() != 1) return DISP_E_MEMBERNOTFOUND;
  const TCustomProperty* p = Property(names[0]);
  if (!p) return DISP_E_MEMBERNOTFOUND;
  dispId = p->Id;
  return S_OK;
}

HRESULT TCustomObject::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                                    Variant* result) {
  // Ids come from the list's m_NextId counter, which Clear does not reset, so they stay unique
  // within a list.
  const auto it = std::find_if(m_Properties.begin(), m_Properties.end(),
                               [dispId](const TCustomProperty& p) { return p.Id == dispId; });
  if (it == m_Properties.end()) return DISP_E_MEMBERNOTFOUND;
  // Any call without the put flag is treated as a read, whatever its arguments.
  if (flags & DISPATCH_PROPERTYPUT) {
    if (params.Args.size() != 1) {
      // A put with the wrong argument count warns the user and returns success without storing
      // anything.
      UserInteraction().ShowMessage(TMessageKind::Warning, kMsgInvalidCount, mbOK);
      return S_OK;
    }
    try {
      SetValue(*it, params.Args[0]);
    } catch (KVAO_Exception& e) {
      // The exception is tagged with the property's name in upper case before it goes on.
      e.SourceName = UpperCase(it->Name);
      throw;
    }
    return S_OK;
  }
  if (result) *result = Value(*it);
  return S_OK;
}

// ---- custom lists -----------------------------------------------------------------------

TCustomList::~TCustomList() {
  // Objects are unregistered before m_Owned frees them, including those Delete removed from
  // m_Objects.
  for (const auto& object : m_Owned) ForgetObject(object.get());
}

void TCustomList::DefineProperty(const std::string& name, int kind) {
  // Only objects created after this call get the new property, since New copies the definitions.
  m_Properties.push_back({name, m_NextId++, kind});
}

TCustomObject& TCustomList::New() {
  // The unique_ptr keeps the object's address fixed as m_Owned grows, so the pointer in m_Objects
  // and the one given to scripts stay valid.
  TCustomObject& object = *m_Owned.emplace_back(std::make_unique<TCustomObject>(m_Properties));
  m_Objects.push_back(&object);
  return object;
}

TCustomObject* TCustomList::Object(int index) const {
  // Indexes are zero-based; anything outside 0..Count()-1 throws.
  if (index < 0 || index >= Count()) throw KVAO_Exception(TObjectList::kMsgIndexOutOfRange);
  return m_Objects[static_cast<std::size_t>(index)];
}

int TCustomList::Find(const std::string& property, const std::string& text) const {
  // Without CaseSensitive both sides are upper-cased, so "abc" finds "ABC".
  const std::string wanted = CaseSensitive ? text : UpperCase(text);
  for (int i = 0; i < Count(); ++i) {
    const TCustomObject& o = *m_Objects[static_cast<std::size_t>(i)];
    const TCustomProperty* p = o.Property(property);
    // Objects lacking the property, or holding it as another kind, are skipped rather than
    // failing.
    if (!p || p->Kind != cpText) continue;
    const std::string value = o.Value(*p).AsString();
    // The first match wins, searching in the current order, which Sort and Delete change.
    if ((CaseSensitive ? value : UpperCase(value)) == wanted) return i;
  }
  return -1;
}

int TCustomList::Find(const std::string& property, std::int32_t number) const {
  for (int i = 0; i < Count(); ++i) {
    const TCustomObject& o = *m_Objects[static_cast<std::size_t>(i)];
    const TCustomProperty* p = o.Property(property);
    if (p && p->Kind == cpInteger && o.Value(*p).AsInt() == number) return i;
  }
  return 0;
}

void TCustomList::Sort(const std::string& property) {
  // Every object is checked first, so that a failed sort leaves the order as it was.
  for (const TCustomObject* o : m_Objects) {
    const TCustomProperty* p = o->Property(property);
    if (!p) throw KVAO_Exception(kMsgSortFieldMissing);
    // Only text and integer fields can be sorted on; a boolean or object field throws.
    if (p->Kind != cpText && p->Kind != cpInteger)
      throw KVAO_Exception(std::string("Field ") + p->Name + "% has an incorrect type for sorting");
  }
  auto less = [&property, this](const TCustomObject* a, const TCustomObject* b) {
    // Property always finds the field here, since the loop above checked every object.
    const Variant va = a->Value(*a->Property(property));
    const Variant vb = b->Value(*b->Property(property));
    int c = 0;
    // Texts compare with std::string::compare, byte by byte with case significant.
    if (va.BaseType() == VT_BSTR && vb.BaseType() == VT_BSTR)
      c = va.AsString().compare(vb.AsString());
    else if (va.BaseType() == VT_I4 && vb.BaseType() == VT_I4)
      c = va.AsInt() < vb.AsInt() ? -1 : va.AsInt() > vb.AsInt() ? 1 : 0;
    else
      c = va.BaseType() < vb.BaseType() ? -1 : va.BaseType() > vb.BaseType() ? 1 : 0;
    // Descending flips the test; equal values are less in neither direction, and std::sort may
    // reorder them.
    return Descending ? c > 0 : c < 0;
  };
  std::sort(m_Objects.begin(), m_Objects.end(), less);
}

void TCustomList::Delete(int index) {
  // Object throws for a bad index, so the erase runs only in range; the object itself stays in
  // m_Owned.
  Object(index);  // the range check
  m_Objects.erase(m_Objects.begin() + index);
}

void TCustomList::Clear() {
  // Objects leave the visible list but stay owned until the list is destroyed.
  m_Objects.clear();
  m_Properties.clear();
}

void TCustomList::DefineMembers() {
  TKVAO2::DefineMembers();
  // The Name set here is what the factory's GetList searches for.
  DeclareProperty(
      "Name", KVST_STRING, [this](Variant& r) { r = Variant::String(Name); },
      [this](TKvaoCall& call) { Name = call.GetArgString(1); });
  // The kind is a plain integer from the script; a value other than the cp constants makes a
  // property that accepts nothing.
  DeclareProcedure("DefineProperty", {KVST_STRING, KVST_INT}, [this](TKvaoCall& call) {
    DefineProperty(call.GetArgString(1), call.GetArgInt(2));
  });
  // The script gets a dispatch pointer to the new object; the list keeps ownership.
  DeclareFunction("New", {}, [this](Variant& r) { r = Variant::Dispatch(&New()); });
  DeclareReadOnlyProperty("Count", KVST_INT, [this](Variant& r) { r = Variant::Int(Count()); });
  DeclareFunction("Objects", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(Object(call.GetArgInt(1)));
  });
  DeclareFunction("Find", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Int(Find(call.GetArgString(1), call.GetArgString(2)));
  });
  DeclareFunction("Find", {KVST_STRING, KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Int(Find(call.GetArgString(1), call.GetArgInt(2)));
  });
  DeclareProcedure("Sort", {KVST_STRING}, [this](TKvaoCall& call) { Sort(call.GetArgString(1)); });
  DeclareProcedure("Delete", {KVST_INT}, [this](TKvaoCall& call) { Delete(call.GetArgInt(1)); });
  DeclareProcedure("Clear", {}, [this] { Clear(); });
  DeclareProperty(
      "CaseSensitive", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(CaseSensitive); },
      [this](TKvaoCall& call) { CaseSensitive = call.GetArgBool(1); });
  DeclareProperty(
      "Descending", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(Descending); },
      [this](TKvaoCall& call) { Descending = call.GetArgBool(1); });
}

// ---- the factory ------------------------------------------------------------------------

TCustomListFactory::~TCustomListFactory() {
  // Every list created is unregistered before being freed, as TCustomList does with its objects.
  for (const auto& list : m_Owned) ForgetObject(list.get());
}

TCustomList& TCustomListFactory::New() {
  // The unique_ptr keeps each list's address fixed, so pointers in m_Lists and in scripts stay
  // valid.
  TCustomList& list = *m_Owned.emplace_back(std::make_unique<TCustomList>());
  m_Lists.push_back(&list);
  return list;
}

TCustomList* TCustomListFactory::List(int index) const {
  if (index < 0 || index >= Count()) throw KVAO_Exception(TObjectList::kMsgIndexOutOfRange);
  return m_Lists[static_cast<std::size_t>(index)];
}

TCustomList* TCustomListFactory::GetList(const std::string& name) const {
  // Names compare exactly, case included; the first list with the name wins, and a null pointer
  // reaches scripts as a null object.
  for (TCustomList* l : m_Lists)
    if (l->Name == name) return l;
  return nullptr;
}

void TCustomListFactory::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareFunction("New", {}, [this](Variant& r) { r = Variant::Dispatch(&New()); });
  DeclareReadOnlyProperty("Count", KVST_INT, [this](Variant& r) { r = Variant::Int(Count()); });
  DeclareFunction("Lists", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(List(call.GetArgInt(1)));
  });
  DeclareFunction("GetList", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(GetList(call.GetArgString(1)));
  });
  DeclareProcedure("Clear", {}, [this] { Clear(); });
}
