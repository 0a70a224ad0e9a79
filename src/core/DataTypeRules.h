#pragma once
// Data types and user-defined types: the SQL text and caption of a type, the limits of
// length and scale, the foreign-key transformation and conversion targets of a type, how
// attributes resolve their type, and the removal of user-defined types.
//
//   TypeText(numeric, 10, 2)   ->  "NUMERIC(10,2)"
//   SQLDataType(model, attr)    ->  the attribute's type as written in SQL

#include <cstdint>
#include <string>

#include "core/DataType.h"
#include "core/ListCleared.h"

class TAttribute;
class TDictType;
class TModel;

// PhysicalName, then "(length" with IsLength, ",scale" with IsDecimal, ")" with IsLength.
std::string TypeText(const TDataType& type, std::int32_t length, std::int32_t scale);
// The same shape built on Name.
std::string TypeCaption(const TDataType& type, std::int32_t length, std::int32_t scale);
// Brings length and scale within the type's limits; the minimum wins when limits cross.
void ClampToType(const TDataType& type, std::int32_t& length, std::int32_t& scale);
// False with the violated limits ("Minimum length 1", "Maximum scale 4", ... joined by
// "\r") when length or scale lies outside the limits of a type that takes it.
bool ValidateParameters(const TDataType& type, std::int32_t length, std::int32_t scale,
                        std::string& message);
// ValidateParameters on the type of that ID; an unknown ID gives false with
// "Type validation, invalid pid - %d".
bool ValidateType(const TListOf<TDataType>& types, std::int32_t typeId, std::int32_t length,
                  std::int32_t scale, std::string& message);

// A foreign key of this type gets another type (ExportToId).
inline bool HasForeignKeyTransformation(const TDataType& type) {
  return type.ExportToId != 0;
}
// The first type whose TransformCode equals the code (trimmed, ignoring case), or none.
TDataType* FindTypeByTransformCode(const TListOf<TDataType>& types, const std::string& code);
// The first ";"-separated entry (cut at its first ",") that is a type's transform code.
TDataType* FindTypeByTransformTargets(const TListOf<TDataType>& types, const std::string& targets);
// The length and scale that the TransformTo item named targetName gives: -1 for a number
// that is missing or does not convert. False (and -1, -1) when no item has that name.
bool TransformTarget(const TDataType& type, const std::string& targetName, std::int32_t& length,
                     std::int32_t& scale);
// Gives a user-defined type another data type: a length (scale) the old type had is
// clamped to the new type's limits, otherwise it becomes the new type's default.
void ChangeDataType(TDictType& dictType, const TDataType* oldType, const TDataType& newType);

// The user-defined type an attribute uses, or none (also for a type that no longer exists).
TDictType* DictTypeOf(const TModel& model, const TAttribute& attribute);
// The data type of an attribute (through its user-defined type when it has one) or of a
// user-defined type. An ID that names no type of the bound definition shows the error
// "Error on retrieving type." and gives none; an unbound model gives none silently.
const TDataType* DataTypeOf(const TModel& model, const TAttribute& attribute);
const TDataType* DataTypeOf(const TModel& model, const TDictType& dictType);
// The attribute's type as written in SQL, or "" without a type.
std::string SQLDataType(const TModel& model, const TAttribute& attribute);
// The default and check that apply: the user-defined type's unless the attribute overrides.
std::string EffectiveDefault(const TModel& model, const TAttribute& attribute);
std::string EffectiveCheck(const TModel& model, const TAttribute& attribute);

// Applies the foreign-key transformation of a parent's type to a foreign-key attribute:
// the target type with the export length and scale where the target takes them, clamped.
// Nothing happens when the type has no transformation or its target is unknown.
void ApplyForeignKeyTransformation(const TModel& model, const TDataType& parentType,
                                   TAttribute& foreignKey);

// The model's naming rule for user-defined types applied to a name, made valid for the
// database.
std::string DictPhysicalName(const TModel& model, const std::string& name);
// Deletes a user-defined type. When attributes use it the user is asked (Yes/No) whether
// they take the type's data type, length and scale as their own.
void DeleteDictType(TModel& model, std::int32_t dictTypeId);
// For a user's own definition (ID above 4999): user-defined types, and attributes without
// one, whose data type is not a type of the definition get the definition's default type.
void RepairTypesForUserDefinition(TModel& model);
