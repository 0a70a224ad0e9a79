/*
 * Implements the behaviour shared by model objects: copying and comparing the base fields, name
 * matching and script dispatch. LookupMember and InvokeMember route a member by name or number to
 * the fixed members, the user variables or the dynamic members.
 */
#include "core/Base.h"

#include "core/GuidsFromFile.h"
#include "core/model.h"

// While GUIDs are being taken from a file, a new object gets an empty GUID; otherwise it gets a
// fresh one.
TBase::TBase(TModel* model) : GUID(TGuidsFromFile::Active() ? TGuid() : NewGuid()), Model(model) {}

void TBase::Assign(const TBase& source) {
  ID = source.ID;
  Name = source.Name;
  Order = source.Order;
  GUID = source.GUID;
  UserVariables.Assign(source.UserVariables);
}

bool TBase::SameAs(const TBase& other) const {
  return ID == other.ID && Name == other.Name;
}

bool TBase::SameName(const TBase& a, const TBase& b) const {
  return SameText(a.Name, b.Name);
}

bool TBase::SameDisplayName(const TBase& a, const TBase& b) const {
  return SameText(a.GetDisplayName(), b.GetDisplayName());
}

HRESULT TBase::InvokeDynamicMember(DISPID, std::uint16_t, DispParams&, Variant*) {
  return DISP_E_MEMBERNOTFOUND;
}

bool TBase::ScriptReadOnly() const {
  // An object without a model is never script read-only.
  return Model && Model->ScriptReadOnly;
}

void TBase::CheckWritable() const {
  if (ScriptReadOnly()) throw KVAO_Exception("Readonly property");
}

HRESULT TBase::LookupMember(const std::vector<std::string>& names, DISPID& dispId) {
  HRESULT hr = TVarsAutomation::LookupMember(names, dispId);
  // Only a single name that the member table does not know goes on to the dynamic members and then
  // to the user variables. A dynamic member wins when both match.
  if (hr == S_OK || names.size() != 1) return hr;
  // A name that is no member may be a dynamic member or one of the user variables.
  DISPID dynamic = FindDynamicMember(names[0]);
  if (dynamic >= 0) {
    dispId = dynamic;
    return S_OK;
  }
  DISPID variable = UserVariables.MemberNumberOf(names[0]);
  if (variable >= 0) {
    dispId = variable;
    return S_OK;
  }
  return hr;
}

HRESULT TBase::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                            Variant* result) {
  // Numbers from 2002 up to just below the first variable member are accepted and do nothing.
  if (dispId >= 2002 && dispId < kFirstVariableMember) return S_OK;
  if (dispId >= kFirstVariableMember && dispId <= kLastVariableMember) {
    UserVariables.InvokeVariable(dispId, flags, params, result);
    return S_OK;
  }
  if (dispId > kLastVariableMember) return InvokeDynamicMember(dispId, flags, params, result);
  return TVarsAutomation::InvokeMember(dispId, flags, params, result);
}

HRESULT TBase2::Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                       ExcepInfo* excepInfo) {
  // TBase2 objects answer E_NOTIMPL for every member number up to 1000 and pass larger numbers to
  // TBase.
  if (dispId <= 1000) return E_NOTIMPL;
  return TBase::Invoke(dispId, flags, params, result, excepInfo);
}
