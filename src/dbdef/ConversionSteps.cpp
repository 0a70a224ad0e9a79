/*
 * Carries out the ten conversion steps on the model in a context; ConvertModel runs them in a
 * fixed order. Steps 1 and 2 give items new types through a TNewDataTypeRule built from To, the
 * default type and the user's map. Later steps read the support switches of To (and of From in
 * step 8) and clear or reset whatever the target does not support. Steps 1, 2, 3, 8 and 10 each
 * add one report line; the other steps add none.
 */
#include "dbdef/ConversionSteps.h"

#include "core/DataTypeRules.h"
#include "core/model.h"
#include "dbdef/ModelDef.h"
#include "dbdef/NewDataType.h"
#include "platform/Guid.h"

namespace {

// The source type is looked up in From by the item's current type ID, and may be null when From
// lacks it. The rule's result then overwrites the item's type, length and scale. Both user-defined
// types and attributes use this helper.
template <class TItem>
void ApplyNewType(TConversionContext& c, TNewDataTypeRule& rule, TItem& item, TConvertedItem kind) {
  const TDataType* source = c.From.DataTypes.FindById(item.DataTypeId);
  const TNewDataType t = rule.Apply(source, item.Length, item.Decimal, kind);
  item.DataTypeId = t.DataTypeId;
  item.Length = t.Length;
  item.Decimal = t.Decimal;
}

}  // namespace

void ConvertDictTypeTypes(TConversionContext& c) {
  // Each type step builds its own rule from To, the default type ID and the map in the context.
  TNewDataTypeRule rule(c.To, c.DefaultTypeId, c.Map);
  for (TDictType* dict : c.Model.DictTypes)
    ApplyNewType(c, rule, *dict, TConvertedItem::UserDefinedType);
  c.Report.push_back(kReportDictTypes);
}

void ConvertAttributeTypes(TConversionContext& c) {
  TNewDataTypeRule rule(c.To, c.DefaultTypeId, c.Map);
  for (TAttribute* attribute : c.Model.Attributes)
    if (!DictTypeOf(c.Model, *attribute))
      ApplyNewType(c, rule, *attribute, TConvertedItem::Attribute);
  c.Report.push_back(kReportAttributes);
}

void ConvertTableNames(TConversionContext& c) {
  for (TEntity* entity : c.Model.Entities)
    entity->TableName = c.To.ConvertTableName(entity->TableName);
  c.Report.push_back(kReportEntities);
}

void ClearUnsupportedDictTypeParts(TConversionContext& c) {
  // The switches are read once per step rather than once per item.
  const bool defaults = c.To.DefinitionSwitch("lAtrDefaultSupp");
  const bool checks = c.To.DefinitionSwitch("lAtrCheckSupp");
  for (TDictType* dict : c.Model.DictTypes) {
    if (!defaults) dict->Default.clear();
    if (!checks) dict->Check.clear();
  }
}

void ConvertAttributes(TConversionContext& c) {
  const bool pkNotNull = c.To.DefinitionSwitch("lPkNotNull");
  const bool notNull = c.To.DefinitionSwitch("lAtrNotNullSupp");
  const bool defaults = c.To.DefinitionSwitch("lAtrDefaultSupp");
  const bool checks = c.To.DefinitionSwitch("lAtrCheckSupp");
  for (TAttribute* a : c.Model.Attributes) {
    a->ColName = c.To.ConvertColumnName(a->ColName);
    // A key attribute is set NOT NULL first, but when To lacks lAtrNotNullSupp the next line
    // clears it again. For example, with lPkNotNull on and lAtrNotNullSupp off, a key attribute
    // ends up with NotNull false.
    if (pkNotNull && a->PK) a->NotNull = true;
    if (!notNull) a->NotNull = false;
    if (!defaults) a->Default.clear();
    if (!checks) a->Check.clear();
  }
}

void ConvertIndexes(TConversionContext& c) {
  const bool descending = c.To.DefinitionSwitch("lindexdescendsupp");
  // Definitions name the case-sensitivity switch either way; either one enables it.
  const bool caseSensitive = c.To.DefinitionSwitch("lIndexCaseSensitive") ||
                             c.To.DefinitionSwitch("lIndexCaseSensitiveSupp");
  const bool unique = c.To.DefinitionSwitch("lIndexUniqueSupp");
  const bool clustered = c.To.DefinitionSwitch("lIndexClusterSupp");
  const bool itemDescending = c.To.DefinitionSwitch("lIndexItDescendSupp");
  for (TIndex* index : c.Model.Indexes) {
    index->Name = c.To.ConvertIndexName(index->Name);
    if (!descending) index->Descending = false;
    if (!caseSensitive) index->CaseSensitive = false;
    if (!unique) index->Unique = false;
    if (!clustered) index->Clustered = false;
  }
  // Item descending is cleared on every index item of the model, whatever the index-level switches
  // are.
  if (!itemDescending)
    for (TIndex_Item* item : c.Model.IndexItems) item->Descending = false;
}

void ConvertRelationships(TConversionContext& c) {
  const bool cardinality = c.To.DefinitionSwitch("lCardinalitySupp");
  const bool dri = c.To.DefinitionSwitch("lDRISupp");
  for (TRelace* r : c.Model.Relations) {
    // These ten choices are reset to 0 on every relationship whatever the switches say, unlike the
    // cardinality and integrity rules below.
    for (std::uint8_t* choice :
         {&r->DriParUpdRestrict, &r->DriParUpdCascade, &r->DriParUpdSetNull,
          &r->DriParUpdSetDefault, &r->DriParDelRestrict, &r->DriParDelCascade,
          &r->DriParDelSetNull, &r->DriParDelSetDefault, &r->DriChildInsRestrict,
          &r->DriChildUpdRestrict})
      *choice = 0;
    // -1 is written as the cardinality when To lacks lCardinalitySupp.
    if (!cardinality) r->CardinalityN = -1;
    if (!dri) {
      r->ParentUpdateIntegrity = irNone;
      r->ParentDeleteIntegrity = irNone;
      r->ParentInsertIntegrity = irNone;
      r->ChildDeleteIntegrity = irNone;
      r->ChildUpdateIntegrity = irNone;
      r->ChildInsertIntegrity = irNone;
    }
  }
}

void RemoveUnconvertibleIndexes(TConversionContext& c) {
  // Indexes survive only when both From and To have lIndexStandSupp. Otherwise the names converted
  // in step 6 are discarded together with the indexes.
  if (c.From.DefinitionSwitch("lIndexStandSupp") && c.To.DefinitionSwitch("lIndexStandSupp"))
    return;
  c.Model.IndexItems.Clear();
  c.Model.Indexes.Clear();
  c.Report.push_back(kReportNoIndexes);
}

void ConvertTextObjects(TConversionContext& c) {
  TList_TextObjects& objects = c.Model.TextObjects;
  // The walk goes backwards, because Delete(i) shifts the later objects and a forward walk would
  // skip one after each removal.
  for (int i = objects.Count() - 1; i >= 0; --i) {
    TTextObject* object = objects[i];
    const TTextObjectType* fromType = nullptr;
    // An object's type is found in From by type number, then in To by name (trimmed, ignoring
    // case). An object that fails either lookup is deleted.
    for (const TTextObjectType* t : c.From.TextObjectTypes)
      if (t->TextObjectType == object->Type) {
        fromType = t;
        break;
      }
    const TTextObjectType* toType = nullptr;
    if (fromType)
      for (const TTextObjectType* t : c.To.TextObjectTypes)
        if (SameText(t->Name, fromType->Name)) {
          toType = t;
          break;
        }
    if (toType)
      object->Type = toType->TextObjectType;
    else
      objects.Delete(i);
  }
}

void FinishConversion(TConversionContext& c) {
  // Both GUIDs get fresh values, and the completion line is added last.
  c.Model.ModelGuid = NewGuid();
  c.Model.SecondGuid = NewGuid();
  c.Report.push_back(kReportCompleted);
}

// FinishConversion runs last, so "Conversion completed" is always the final report line.
// RemoveUnconvertibleIndexes runs after ConvertIndexes, so it can remove the indexes that step
// just renamed.
void ConvertModel(TConversionContext& c) {
  ConvertDictTypeTypes(c);
  ConvertAttributeTypes(c);
  ConvertTableNames(c);
  ClearUnsupportedDictTypeParts(c);
  ConvertAttributes(c);
  ConvertIndexes(c);
  ConvertRelationships(c);
  RemoveUnconvertibleIndexes(c);
  ConvertTextObjects(c);
  FinishConversion(c);
}
