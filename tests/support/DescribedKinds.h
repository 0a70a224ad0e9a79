#pragma once
// The kinds of model objects whose fields are described (TFieldDescription), and values for
// tests that walk the descriptions: every described field set away from its current value,
// each field to a value of its own, so that two fields of one type never agree by chance.
//
//   T* object = ListOf<T>(model).AddNew();
//   SetDistinctValues(*object);
//   for (const TField<T>& f : T::Fields().All()) ... f.Ref(*object) ...
//
// The model's own properties are described as well (TModel::Fields); it is in no list of
// kinds, since it is neither a list member nor a TBase, and its tests name it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/TextObjectType.h"
#include "core/fields/FieldDescription.h"
#include "core/model.h"

// The kinds with a field description that the model keeps in its lists and files.
using TModelKinds =
    ::testing::Types<TIndex, TIndex_Item, TAlterKey, TAlterKeyItem, TUser, TUserRole, TUserRoleUser,
                     TUserPermiss, TToDoItem, TCheckDict, TDefaultDict, TTrigger, TTextObject,
                     TFreetext, TRazitko_item, TSubmodel, Tsubmod_item, TProcess, TTerminator,
                     TDataStore, TDataFlow, TDictType, TTemplate, TUserEdit, TEntity, TAttribute,
                     TRelace>;
// Every kind with a field description: the model's, its title stamp, and those of database
// definitions.
using TDescribedKinds =
    ::testing::Types<TIndex, TIndex_Item, TAlterKey, TAlterKeyItem, TUser, TUserRole, TUserRoleUser,
                     TUserPermiss, TToDoItem, TCheckDict, TDefaultDict, TTrigger, TTextObject,
                     TFreetext, TRazitko_item, TSubmodel, Tsubmod_item, TProcess, TTerminator,
                     TDataStore, TDataFlow, TDictType, TTemplate, TUserEdit, TEntity, TAttribute,
                     TRelace, TRazitko, TDataType, TTextObjectType>;

// A new object of kind T of the model; a new model for the model's own kind.
template <class T>
std::unique_ptr<T> NewOfKind(TModel& model) {
  if constexpr (std::is_same_v<T, TModel>)
    return std::make_unique<TModel>();
  else
    return std::make_unique<T>(&model);
}

// The model's list of kind T.
template <class T>
TListOf<T>& ListOf(TModel& model) {
  for (TListCleared* list : model.AllLists())
    if (auto* typed = dynamic_cast<TListOf<T>*>(list)) return *typed;
  throw std::logic_error("The model has no list of this kind");
}

// Changes a field to a value of its type that differs from its current one; seed tells the
// values of different fields apart.
inline void SetDistinctValue(TFieldRef field, int seed) {
  std::visit(
      [seed](auto* p) {
        using V = std::remove_pointer_t<decltype(p)>;
        std::string text = "value " + std::to_string(seed) + " <&>";
        if constexpr (std::is_same_v<V, bool>)
          *p = !*p;
        else if constexpr (std::is_same_v<V, std::uint8_t>)
          *p = static_cast<std::uint8_t>(*p + 1 + seed % 200);
        else if constexpr (std::is_same_v<V, std::uint32_t>)
          *p ^= 0x10101u + static_cast<unsigned>(seed);
        else if constexpr (std::is_integral_v<V>)
          *p += 1000 + seed;
        else if constexpr (std::is_same_v<V, TDateTime>)
          *p += 1.25 + seed;
        else if constexpr (std::is_same_v<V, std::string>)
          *p += text;
        else if constexpr (std::is_same_v<V, TStrings>) {
          p->push_back(text);
          p->push_back("");
          p->push_back("last");
        } else if constexpr (std::is_same_v<V, TPoint>)
          *p = {p->X + seed + 1, p->Y - seed - 2};
        else if constexpr (std::is_same_v<V, std::vector<TPoint>>)
          p->push_back({seed, seed + 1});
        else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>)
          p->push_back(seed + 1);
        else if constexpr (std::is_same_v<V, TFont>) {
          p->Name += " " + std::to_string(seed);
          p->Size += 1 + seed % 20;
        } else if constexpr (std::is_same_v<V, TListVars>) {
          p->SetString("V" + std::to_string(seed), text);
          p->Store();
        } else
          static_assert(sizeof(V) == 0, "a field type without a distinct value");
      },
      field);
}

// Sets every described field of an object away from its current value.
template <class T>
void SetDistinctValues(T& object, int salt = 0) {
  int seed = salt;
  for (const TField<T>& f : T::Fields().All()) SetDistinctValue(f.Ref(object), seed += 7);
}

// True when a described field holds equal values in two objects.
template <class T>
bool SameField(const TField<T>& f, const T& a, const T& b) {
  return SameFieldValue(f.Ref(a), f.Ref(b));
}
