/*
 * Implements the kvm helpers that turn fields, lists and selections into script member handlers.
 * Getters and setters capture the field by reference, so the field must outlive the member table
 * that holds the handler. The positional and identifier helpers route range errors through
 * CheckIndex or GetForScript, and ModelOf guards objects that have no model.
 */
#include "core/automation/MemberHelpers.h"

#include "core/lists.h"

namespace kvm {

void CheckIndex(int index, int count) {
  // With count 0 the message reads range 0..-1, and every index fails.
  if (index < 0 || index >= count)
    throw KVAO_Exception("Index %d out of range %d..%d", index, 0, count - 1);
}

Variant Object(const TBase* object) {
  return Variant::Dispatch(const_cast<TBase*>(object));
}

TMemberHandler GetString(const std::string& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::String(field); };
}

TMemberHandler GetLines(const TStrings& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::String(JoinLines(field)); };
}

TMemberHandler GetInt(const std::int32_t& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::Int(field); };
}

TMemberHandler GetBool(const bool& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::Bool(field); };
}

TMemberHandler GetDate(const TDateTime& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::Date(field); };
}

TMemberProc SetString(std::string& field) {
  return [&field](TKvaoCall& call) { field = call.GetArgString(1); };
}

TMemberProc SetLines(TStrings& field) {
  return [&field](TKvaoCall& call) { field = SplitLines(call.GetArgString(1)); };
}

TMemberProc SetInt(std::int32_t& field) {
  return [&field](TKvaoCall& call) { field = call.GetArgInt(1); };
}

TMemberProc SetBool(bool& field) {
  return [&field](TKvaoCall& call) { field = call.GetArgBool(1); };
}

TMemberProc SetDate(TDateTime& field) {
  // The date is read as a real number and assigned to the TDateTime field.
  return [&field](TKvaoCall& call) { field = call.GetArgReal(1); };
}

TMemberProc Protected(const TBase& owner, TMemberProc setter) {
  // The setter is moved into the closure, and CheckWritable runs before it, so a raised error
  // leaves the field unchanged.
  return [&owner, setter = std::move(setter)](TKvaoCall& call) {
    owner.CheckWritable();
    setter(call);
  };
}

TMemberHandler CountOf(const TListCleared& list) {
  return [&list](TKvaoCall&, Variant& r) { r = Variant::Int(list.Count()); };
}

TMemberHandler ItemOf(const TListCleared& list) {
  return [&list](TKvaoCall& call, Variant& r) {
    int index = call.GetArgInt(1);
    CheckIndex(index, list.Count());
    r = Object(list.Items(index));
  };
}

TMemberHandler CountOf(TSelection selection) {
  return [selection = std::move(selection)](TKvaoCall&, Variant& r) {
    // The count also runs the whole selection, so each call rescans the model list.
    r = Variant::Int(static_cast<std::int32_t>(selection().size()));
  };
}

TMemberHandler ItemOf(TSelection selection) {
  return [selection = std::move(selection)](TKvaoCall& call, Variant& r) {
    int index = call.GetArgInt(1);
    // The selection is evaluated once per call and the index is checked against that same result,
    // so the check and the lookup agree within the call.
    std::vector<TBase*> items = selection();
    CheckIndex(index, static_cast<int>(items.size()));
    r = Object(items[static_cast<std::size_t>(index)]);
  };
}

TMemberHandler ById(const TListCleared& list) {
  return
      [&list](TKvaoCall& call, Variant& r) { r = Object(GetForScript(list, call.GetArgInt(1))); };
}

TModel& ModelOf(const TBase& owner) {
  if (!owner.Model) throw KVAO_Exception("Internal error");
  return *owner.Model;
}

}  // namespace kvm
