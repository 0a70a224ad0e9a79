#include "core/automation/MemberHelpers.h"

#include "core/lists.h"

namespace kvm {

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw KVAO_Exception("Index %d out of range %d..%d", index, 0, count - 1);
}

Variant Object(const TBase* object) { return Variant::Dispatch(const_cast<TBase*>(object)); }

TMemberHandler GetString(const std::string& field) {
  return [&field](Variant& r) { r = Variant::String(field); };
}

TMemberHandler GetLines(const TStrings& field) {
  return [&field](Variant& r) { r = Variant::String(JoinLines(field)); };
}

TMemberHandler GetInt(const std::int32_t& field) {
  return [&field](Variant& r) { r = Variant::Int(field); };
}

TMemberHandler GetBool(const bool& field) {
  return [&field](Variant& r) { r = Variant::Bool(field); };
}

TMemberHandler GetDate(const TDateTime& field) {
  return [&field](Variant& r) { r = Variant::Date(field); };
}

TMemberProc SetString(std::string& field) {
  return [&field] { field = TScriptArgs::GetArgString(1); };
}

TMemberProc SetLines(TStrings& field) {
  return [&field] { field = SplitLines(TScriptArgs::GetArgString(1)); };
}

TMemberProc SetInt(std::int32_t& field) {
  return [&field] { field = TScriptArgs::GetArgInt(1); };
}

TMemberProc SetBool(bool& field) {
  return [&field] { field = TScriptArgs::GetArgBool(1); };
}

TMemberProc SetDate(TDateTime& field) {
  return [&field] { field = TScriptArgs::GetArgReal(1); };
}

TMemberProc Protected(const TBase& owner, TMemberProc setter) {
  return [&owner, setter = std::move(setter)] {
    owner.CheckWritable();
    setter();
  };
}

TMemberHandler CountOf(const TListCleared& list) {
  return [&list](Variant& r) { r = Variant::Int(list.Count()); };
}

TMemberHandler ItemOf(const TListCleared& list) {
  return [&list](Variant& r) {
    int index = TScriptArgs::GetArgInt(1);
    CheckIndex(index, list.Count());
    r = Object(list.Items(index));
  };
}

TMemberHandler CountOf(TSelection selection) {
  return [selection = std::move(selection)](Variant& r) {
    r = Variant::Int(static_cast<std::int32_t>(selection().size()));
  };
}

TMemberHandler ItemOf(TSelection selection) {
  return [selection = std::move(selection)](Variant& r) {
    int index = TScriptArgs::GetArgInt(1);
    std::vector<TBase*> items = selection();
    CheckIndex(index, static_cast<int>(items.size()));
    r = Object(items[static_cast<std::size_t>(index)]);
  };
}

TMemberHandler ById(const TListCleared& list) {
  return [&list](Variant& r) { r = Object(GetForScript(list, TScriptArgs::GetArgInt(1))); };
}

TModel& ModelOf(const TBase& owner) {
  if (!owner.Model) throw KVAO_Exception("Internal error");
  return *owner.Model;
}

}  // namespace kvm
