/*
 * Stores the variables that scripts define and exposes them through the script dispatch.
 * DefineMembers declares the fixed procedures and functions, and each variable also answers as a
 * property whose DISPID is kFirstVariableId plus its position in Items. A choice variable keeps
 * the chosen item's position in Value, and ChosenItem turns that position into the item used by
 * GetNameFromCombo and GetValueFromCombo. Name lookups ignore letter case and take the first
 * match.
 */
#include "script/TemplateVariables.h"

#include <cmath>

#include "core/tools.h"

int TTemplateVariable::ChosenPosition() const {
  const Variant& v = Value.Deref();
  switch (v.BaseType()) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
      return v.AsInt();
    case VT_R4:
    case VT_R8:
      // Reals are rounded to the nearest position, halves away from zero: 1.6 gives 2, 2.5 gives
      // 3.
      return static_cast<int>(std::lround(v.AsReal()));
    case VT_BSTR: {
      long long n = -1;
      // A string gives its number when TryStrToInt reads one, otherwise -1.
      return TryStrToInt(v.AsString(), n) ? static_cast<int>(n) : -1;
    }
    default:
      // Empty values, booleans, dates and other types name no position.
      return -1;
  }
}

void TVariables::Define(const std::string& name, const std::string& caption, int kind) {
  TTemplateVariable v;
  v.Name = name;
  v.Caption = caption;
  v.Kind = static_cast<std::uint8_t>(kind);
  // No check for an existing name: a repeated name adds a second variable, and Find and
  // LookupMember reach only the first.
  Items.push_back(std::move(v));
}

TTemplateVariable* TVariables::Find(const std::string& name) {
  // Linear search; the first variable whose name matches under SameText wins.
  for (TTemplateVariable& v : Items)
    if (SameText(v.Name, name)) return &v;
  return nullptr;
}

TTemplateVariable& TVariables::Get(const std::string& name) {
  if (TTemplateVariable* v = Find(name)) return *v;
  throw KVAO_Exception(kMsgUnknown, name);
}

namespace {

const TTemplateVariable::TItem* ChosenItem(const TTemplateVariable& v) {
  const int at = v.ChosenPosition();
  // Positions outside Items, including -1 for no choice, give no item.
  if (at < 0 || at >= static_cast<int>(v.Items.size())) return nullptr;
  return &v.Items[static_cast<std::size_t>(at)];
}

}  // namespace

void TVariables::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareProcedure("DefineVariable", {KVST_STRING, KVST_STRING, KVST_INT}, [this](TKvaoCall& call) {
    Define(call.GetArgString(1), call.GetArgString(2), call.GetArgInt(3));
  });
  DeclareProcedure("AddItemToCombo", {KVST_STRING, KVST_STRING, KVST_INT}, [this](TKvaoCall& call) {
    // Adds a (text, value) item to an existing variable; an unknown name throws through Get.
    Get(call.GetArgString(1)).Items.push_back({call.GetArgString(2), call.GetArgInt(3)});
  });
  DeclareFunction("GetNameFromCombo", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    const auto* item = ChosenItem(Get(call.GetArgString(1)));
    // No chosen item reads as an empty string here, and as 0 in GetValueFromCombo.
    r = Variant::String(item ? item->Text : std::string());
  });
  DeclareFunction("GetValueFromCombo", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    const auto* item = ChosenItem(Get(call.GetArgString(1)));
    r = Variant::Int(item ? item->Value : 0);
  });
}

HRESULT TVariables::LookupMember(const std::vector<std::string>& names, DISPID& dispId) {
  // Declared members are tried first, so a variable named like one (say "DefineVariable") cannot
  // be reached as a property.
  if (TKVAO2::LookupMember(names, dispId) == S_OK) return S_OK;
  // Only a single name can resolve to a variable.
  if (names.size() != 1) return DISP_E_MEMBERNOTFOUND;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (SameText(Items[i].Name, names[0])) {
      // The third variable gets kFirstVariableId + 2, which is 4006.
      dispId = kFirstVariableId + static_cast<DISPID>(i);
      return S_OK;
    }
  dispId = -1;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT TVariables::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                                 Variant* result) {
  // DISPIDs below kFirstVariableId belong to the declared members.
  if (dispId < kFirstVariableId) return TKVAO2::InvokeMember(dispId, flags, params, result);
  const std::size_t at = static_cast<std::size_t>(dispId - kFirstVariableId);
  if (at >= Items.size()) return DISP_E_MEMBERNOTFOUND;
  TTemplateVariable& v = Items[at];
  // A put takes exactly one argument and stores only short, int, string and boolean values. Any
  // other type still answers S_OK but leaves the stored value unchanged.
  if (flags & DISPATCH_PROPERTYPUT) {
    if (params.Args.size() != 1) return DISP_E_BADPARAMCOUNT;
    const Variant& value = params.Args[0].Deref();
    switch (value.BaseType()) {
      case VT_I2:
        v.Value = Variant::Short(static_cast<std::int16_t>(value.AsInt()));
        break;
      case VT_I4:
        v.Value = Variant::Int(value.AsInt());
        break;
      case VT_BSTR:
        v.Value = Variant::String(value.AsString());
        break;
      case VT_BOOL:
        v.Value = Variant::Bool(value.AsBool());
        break;
      default:
        break;  // other types are not stored
    }
    return S_OK;
  }
  // Any call that is not a put, whether get or method, answers the stored value; a null result
  // pointer skips the copy.
  if (result) *result = v.Value;
  return S_OK;
}
