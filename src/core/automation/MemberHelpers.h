#pragma once
// Building blocks of the model's script members: getters and setters bound to fields,
// item access by position (over a list or a selection of it) and by identifier, and the
// range check with its message. Used inside the DefineMembers of the model and of every
// model object.
//
//   DeclareProperty("Generate", KVST_BOOL, kvm::GetBool(Generate), kvm::SetBool(Generate));
//   DeclareReadOnlyProperty("CountEntities", KVST_INT, kvm::CountOf(model.Entities));
//   DeclareFunction("Entities", {KVST_INT}, kvm::ItemOf(model.Entities));

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Base.h"
#include "core/Dates.h"
#include "core/ListCleared.h"
#include "core/model.h"
#include "core/tools.h"
#include "script/kvao/KVAO.h"

namespace kvm {

// The objects a positional member walks, computed at each call.
using TSelection = std::function<std::vector<TBase*>()>;

// Raises "Index %d out of range %d..%d" (index, 0, count - 1) unless 0 <= index < count.
void CheckIndex(int index, int count);
// An object as a dispatch value (an empty reference for none).
Variant Object(const TBase* object);

// Getters of fields. Byte and Short return the value as an unsigned and a signed 8-bit
// variant; Lines returns the lines joined, each ended by CR LF.
TMemberHandler GetString(const std::string& field);
TMemberHandler GetLines(const TStrings& field);
TMemberHandler GetInt(const std::int32_t& field);
TMemberHandler GetBool(const bool& field);
TMemberHandler GetDate(const TDateTime& field);
template <class T>
TMemberHandler GetByte(const T& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::Byte(static_cast<std::uint8_t>(field)); };
}
template <class T>
TMemberHandler GetShort(const T& field) {
  return [&field](TKvaoCall&, Variant& r) { r = Variant::SByte(static_cast<std::int8_t>(field)); };
}

// Setters that store the script's value and do nothing else. Lines splits the text at
// CR LF, LF or CR.
TMemberProc SetString(std::string& field);
TMemberProc SetLines(TStrings& field);
TMemberProc SetInt(std::int32_t& field);
TMemberProc SetBool(bool& field);
TMemberProc SetDate(TDateTime& field);
template <class T>
TMemberProc SetNarrow(T& field) {
  return [&field](TKvaoCall& call) { field = static_cast<T>(call.GetArgInt(1)); };
}

// A setter that raises "Readonly property" and changes nothing while the owner's model
// has its script read-only switch on.
TMemberProc Protected(const TBase& owner, TMemberProc setter);

// Positional access: the count, and the item at a position from 0.
TMemberHandler CountOf(const TListCleared& list);
TMemberHandler ItemOf(const TListCleared& list);
TMemberHandler CountOf(TSelection selection);
TMemberHandler ItemOf(TSelection selection);
// Access by identifier: "Id %d out of range." when the list has none.
TMemberHandler ById(const TListCleared& list);

// The items of a list that satisfy a test, in list order.
template <class TList, class Pred>
TSelection Where(const TList& list, Pred pred) {
  return [&list, pred]() {
    std::vector<TBase*> out;
    for (auto* item : list)
      if (pred(*item)) out.push_back(item);
    return out;
  };
}

// The items of one of the owner's model's lists that satisfy a test; none without a model.
template <class TList, class Pred>
TSelection ModelWhere(const TBase& owner, TList TModel::*list, Pred pred) {
  return [&owner, list, pred]() {
    std::vector<TBase*> out;
    if (owner.Model)
      for (auto* item : owner.Model->*list)
        if (pred(*item)) out.push_back(item);
    return out;
  };
}

// The owner's model; raises "Internal error" for an object outside any model.
TModel& ModelOf(const TBase& owner);

}  // namespace kvm
