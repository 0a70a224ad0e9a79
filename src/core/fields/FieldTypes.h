#pragma once
// The types a described field may have: as member pointers of a kind (TFieldMember<T>) and
// as pointers to the field of one object (TFieldRef, TFieldConstRef), one alternative per
// type in the same order; with copying and comparing of such fields.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/Dates.h"
#include "core/Font.h"
#include "core/Point.h"
#include "core/Variables.h"
#include "core/tools.h"

template <class... V>
struct TFieldTypeList {
  template <class T>
  using Member = std::variant<V T::*...>;
  using Ref = std::variant<V*...>;
  using ConstRef = std::variant<const V*...>;
};

// Every type a described field may have (TDateTime is a double).
using TFieldTypes = TFieldTypeList<std::int32_t, std::uint8_t, bool, std::uint32_t, TDateTime,
                                   std::string, TStrings, TPoint, std::vector<TPoint>,
                                   std::vector<std::int32_t>, TFont, TListVars>;

template <class T>
using TFieldMember = TFieldTypes::Member<T>;
using TFieldRef = TFieldTypes::Ref;
using TFieldConstRef = TFieldTypes::ConstRef;

// The value type of a member pointer type (std::int32_t for std::int32_t TIndex::*).
template <class P>
struct TMemberValue;
template <class M, class C>
struct TMemberValue<M C::*> {
  using Type = M;
};

// Copies the value of a field into a field of the same type.
void CopyFieldValue(TFieldRef to, TFieldConstRef from);
// True when two fields of the same type hold equal values; user variables are equal when
// their stored lines are.
bool SameFieldValue(TFieldConstRef a, TFieldConstRef b);
