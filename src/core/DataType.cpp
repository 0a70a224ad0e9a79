/*
 * Checks a data type's validity and builds its field description once, on first call. Each field
 * is exposed to scripts only.
 */
#include "core/DataType.h"

#include "core/fields/FieldDescription.h"
#include "core/tools.h"

bool TDataType::IsValid() const {
  // A name made only of white space counts as empty, so the type is invalid.
  return !Trim(Name).empty();
}

const TFieldDescription<TDataType>& TDataType::Fields() {
  static const TFieldDescription<TDataType> fields = [] {
    TFieldDescription<TDataType> d;
    // Data types come with the database definition, not with the model files.
    d.Add("PhysicalName", &TDataType::PhysicalName).Script("DataTypeName");
    d.Add("TransformCode", &TDataType::TransformCode).Script();
    d.Add("TransformTo", &TDataType::TransformTo).Script();
    d.Add("IsLength", &TDataType::IsLength).Script();
    d.Add("IsDecimal", &TDataType::IsDecimal).Script();
    d.Add("MaxLength", &TDataType::MaxLength).Script();
    d.Add("MinLength", &TDataType::MinLength).Script();
    d.Add("DefaultLength", &TDataType::DefaultLength).Script();
    d.Add("MaxDecimal", &TDataType::MaxDecimal).Script();
    d.Add("MinDecimal", &TDataType::MinDecimal).Script();
    d.Add("DefaultDecimal", &TDataType::DefaultDecimal).Script();
    // The script name is spelled ExportToID, with a capital D, unlike the member.
    d.Add("ExportToId", &TDataType::ExportToId).Script("ExportToID");
    d.Add("ExportToLength", &TDataType::ExportToLength).Script();
    d.Add("ExportToDecimal", &TDataType::ExportToDecimal).Script();
    return d;
  }();
  return fields;
}
