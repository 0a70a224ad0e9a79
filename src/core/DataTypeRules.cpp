/*
 * Turns a data type with a length and scale into SQL or caption text, keeps length and scale
 * within a type's limits, and resolves an attribute's type through its user-defined type when it
 * has one. Most functions take a TModel and reach the data types only through model.Definition, so
 * an unbound model yields no type, no error and unconverted names. Conversion codes and
 * TransformTo drive transfer to another database, while ExportToId drives foreign keys. Deleting a
 * user-defined type can rewrite its attributes after asking the user, and a repair pass points
 * unknown type IDs at the definition's default type.
 */
#include "core/DataTypeRules.h"

#include <algorithm>

#include "core/model.h"
#include "core/tools.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// The parentheses come from IsLength alone: a VARCHAR that takes only a length gives "VARCHAR(50)"
// for 50, and the scale goes inside them when the type also has IsDecimal.
std::string TypeShape(const std::string& name, const TDataType& type, std::int32_t length,
                      std::int32_t scale) {
  std::string text = name;
  if (type.IsLength) text = Format("%s(%d", text, length);
  if (type.IsDecimal) text = Format("%s,%d", text, scale);
  if (type.IsLength) text = Format("%s)", text);
  return text;
}

// The maximum is applied first and the minimum last, so crossed limits give the minimum: value 4
// with minimum 5 and maximum 3 becomes min(4,3)=3, then max(3,5)=5.
std::int32_t Clamp(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
  return std::max(std::min(value, maximum), minimum);
}

const TDataType* FindType(const TModel& model, std::int32_t id) {
  if (!model.Definition) return nullptr;
  return model.Definition->DataTypes().FindById(id);
}

// The Definition test comes before the lookup because FindType also returns null for an unbound
// model; without it that case would show the error too.
const TDataType* LookUpOrReport(const TModel& model, std::int32_t id) {
  if (!model.Definition) return nullptr;
  const TDataType* type = FindType(model, id);
  if (!type) ShowErrorMessage("Error on retrieving type.");
  return type;
}

std::int32_t NumberOrMinusOne(const std::string& text) {
  long long value = 0;
  if (!TryStrToInt(text, value)) return -1;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string TypeText(const TDataType& type, std::int32_t length, std::int32_t scale) {
  return TypeShape(type.PhysicalName, type, length, scale);
}

std::string TypeCaption(const TDataType& type, std::int32_t length, std::int32_t scale) {
  return TypeShape(type.Name, type, length, scale);
}

// Both values are clamped whether or not the type takes a length or scale, so a type whose limits
// are left at 0 sets them to 0.
void ClampToType(const TDataType& type, std::int32_t& length, std::int32_t& scale) {
  length = Clamp(length, type.MinLength, type.MaxLength);
  scale = Clamp(scale, type.MinDecimal, type.MaxDecimal);
}

// Limits are checked only for the parts the type takes; with crossed limits one value can break
// both, e.g. length 4 against minimum 5 and maximum 3 reports two lines.
bool ValidateParameters(const TDataType& type, std::int32_t length, std::int32_t scale,
                        std::string& message) {
  TStrings problems;
  if (type.IsLength) {
    if (length < type.MinLength) problems.push_back(Format("Minimum length %d", type.MinLength));
    if (length > type.MaxLength) problems.push_back(Format("Maximum length %d", type.MaxLength));
  }
  if (type.IsDecimal) {
    if (scale < type.MinDecimal) problems.push_back(Format("Minimum scale %d", type.MinDecimal));
    if (scale > type.MaxDecimal) problems.push_back(Format("Maximum scale %d", type.MaxDecimal));
  }
  // Cleared even when every limit holds, so a true result never comes with text from an earlier
  // call.
  message.clear();
  for (std::size_t i = 0; i < problems.size(); ++i) {
    if (i) message += "\r";
    message += problems[i];
  }
  return problems.empty();
}

bool ValidateType(const TListOf<TDataType>& types, std::int32_t typeId, std::int32_t length,
                  std::int32_t scale, std::string& message) {
  const TDataType* type = types.FindById(typeId);
  if (!type) {
    message = Format("Type validation, invalid pid - %d", typeId);
    return false;
  }
  return ValidateParameters(*type, length, scale, message);
}

TDataType* FindTypeByTransformCode(const TListOf<TDataType>& types, const std::string& code) {
  for (TDataType* type : types)
    if (SameText(type->TransformCode, code)) return type;
  return nullptr;
}

// Entries are tried in the order written and the first code that matches any type wins, so
// "MONEY,10;NUMERIC,10,2" gives the MONEY type when both exist; an entry without a comma is used
// whole and blank codes are skipped.
TDataType* FindTypeByTransformTargets(const TListOf<TDataType>& types, const std::string& targets) {
  for (const std::string& entry : SplitList(targets)) {
    std::string code = Trim(entry.substr(0, entry.find(',')));
    if (code.empty()) continue;
    if (TDataType* type = FindTypeByTransformCode(types, code)) return type;
  }
  return nullptr;
}

bool TransformTarget(const TDataType& type, const std::string& targetName, std::int32_t& length,
                     std::int32_t& scale) {
  length = -1;
  scale = -1;
  // Only the target name is upper-cased; item names are trimmed but compared exactly, so an item
  // matches only when written in upper case.
  std::string wanted = UpperCase(Trim(targetName));
  // Example: TransformTo "NUMBER,10,2;VARCHAR2,255" with target "varchar2" skips the first item,
  // matches the second, reads length 255 and leaves scale at -1 since no second comma follows; a
  // bare "DATE" item returns true with -1, -1.
  for (const std::string& item : SplitList(type.TransformTo)) {
    std::size_t comma = item.find(',');
    if (Trim(item.substr(0, comma)) != wanted) continue;
    if (comma != std::string::npos) {
      std::string rest = item.substr(comma + 1);
      std::size_t second = rest.find(',');
      length = NumberOrMinusOne(Trim(rest.substr(0, second)));
      if (second != std::string::npos) scale = NumberOrMinusOne(Trim(rest.substr(second + 1)));
    }
    return true;
  }
  return false;
}

void ChangeDataType(TDictType& dictType, const TDataType* oldType, const TDataType& newType) {
  dictType.DataTypeId = newType.ID;
  if (oldType && oldType->IsLength)
    dictType.Length = Clamp(dictType.Length, newType.MinLength, newType.MaxLength);
  else
    dictType.Length = newType.DefaultLength;
  if (oldType && oldType->IsDecimal)
    dictType.Decimal = Clamp(dictType.Decimal, newType.MinDecimal, newType.MaxDecimal);
  else
    dictType.Decimal = newType.DefaultDecimal;
}

TDictType* DictTypeOf(const TModel& model, const TAttribute& attribute) {
  // IDs of 0 or below mean no user-defined type and are not looked up.
  if (attribute.DictTypeId <= 0) return nullptr;
  return model.DictTypes.FindById(attribute.DictTypeId);
}

const TDataType* DataTypeOf(const TModel& model, const TAttribute& attribute) {
  // With a user-defined type the attribute's own DataTypeId is ignored and the type comes from the
  // user-defined type.
  if (const TDictType* dict = DictTypeOf(model, attribute)) return DataTypeOf(model, *dict);
  return LookUpOrReport(model, attribute.DataTypeId);
}

const TDataType* DataTypeOf(const TModel& model, const TDictType& dictType) {
  return LookUpOrReport(model, dictType.DataTypeId);
}

std::string SQLDataType(const TModel& model, const TAttribute& attribute) {
  const TDataType* type = DataTypeOf(model, attribute);
  if (!type) return {};
  // Length and scale follow the same source as the type, so an attribute's own Length and Decimal
  // are unused while it has a user-defined type.
  if (const TDictType* dict = DictTypeOf(model, attribute))
    return TypeText(*type, dict->Length, dict->Decimal);
  return TypeText(*type, attribute.Length, attribute.Decimal);
}

std::string EffectiveDefault(const TModel& model, const TAttribute& attribute) {
  const TDictType* dict = DictTypeOf(model, attribute);
  // The override flag counts only when a user-defined type exists; without one the attribute's own
  // text is returned regardless.
  return dict && !attribute.OverrideDefault ? dict->Default : attribute.Default;
}

std::string EffectiveCheck(const TModel& model, const TAttribute& attribute) {
  const TDictType* dict = DictTypeOf(model, attribute);
  return dict && !attribute.OverrideCheck ? dict->Check : attribute.Check;
}

void ApplyForeignKeyTransformation(const TModel& model, const TDataType& parentType,
                                   TAttribute& foreignKey) {
  if (!HasForeignKeyTransformation(parentType)) return;
  const TDataType* target = FindType(model, parentType.ExportToId);
  if (!target) return;
  foreignKey.DataTypeId = target->ID;
  // Only the parts the target takes are overwritten and the others keep their previous values;
  // ClampToType then pulls both within the target's limits, e.g. ExportToLength 40 on a target
  // with maximum 30 gives 30.
  if (target->IsLength) foreignKey.Length = parentType.ExportToLength;
  if (target->IsDecimal) foreignKey.Decimal = parentType.ExportToDecimal;
  ClampToType(*target, foreignKey.Length, foreignKey.Decimal);
}

std::string DictPhysicalName(const TModel& model, const std::string& name) {
  // The name enters the rule through Utf8Prefix with 255 before any conversion; without a bound
  // definition the substituted text is returned unconverted.
  std::string text =
      ReplaceAll(model.RuleDictName, "%dictname%", std::string(Utf8Prefix(name, 255)));
  // A domain is a schema object like a table, so it follows the table name limits.
  return model.Definition ? model.Definition->ConvertName(TNameKind::Table, text) : text;
}

void DeleteDictType(TModel& model, std::int32_t dictTypeId) {
  TDictType* dict = model.DictTypes.FindById(dictTypeId);
  if (!dict) return;
  std::vector<TAttribute*> users;
  for (TAttribute* a : model.Attributes)
    if (a->DictTypeId == dictTypeId) users.push_back(a);
  // Users are collected first so the question is asked only when some attribute refers to the
  // type.
  if (!users.empty()) {
    std::string question = "User Defined Type item " + dict->Name +
                           " is in use.\rShould attributes using this item,\r"
                           "be transformed into the default form ?\r"
                           "This change is irreversible !!";
    if (UserInteraction().ShowMessage(TMessageKind::Warning, question, mbYes | mbNo) ==
        TModalResult::Yes) {
      // The type's data type, length and scale are copied here, before RemoveById below, and
      // DictTypeId 0 detaches each attribute from it.
      for (TAttribute* a : users) {
        a->DictTypeId = 0;
        a->DataTypeId = dict->DataTypeId;
        a->Length = dict->Length;
        a->Decimal = dict->Decimal;
      }
    }
  }
  // The type is removed whichever answer is given; after No its attributes keep the old
  // DictTypeId, which DictTypeOf then finds nothing for, so their own DataTypeId applies.
  model.DictTypes.RemoveById(dictTypeId);
}

void RepairTypesForUserDefinition(TModel& model) {
  // Definitions with an ID of 4999 or below, and an unbound model, are left alone.
  if (!model.Definition || model.Definition->DefinitionId() <= 4999) return;
  const std::int32_t fallback = model.Definition->DefaultTypeId();
  // User-defined types are repaired first; attributes that use one are skipped below because their
  // type comes from it.
  for (TDictType* dict : model.DictTypes)
    if (!FindType(model, dict->DataTypeId)) dict->DataTypeId = fallback;
  for (TAttribute* a : model.Attributes)
    if (!DictTypeOf(model, *a) && !FindType(model, a->DataTypeId)) a->DataTypeId = fallback;
}
