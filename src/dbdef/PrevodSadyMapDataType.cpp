/*
 * Copies and compares map rows, and searches and extends a map's row list.
 */
#include "dbdef/PrevodSadyMapDataType.h"

void TPrevodSadyMapDataType::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TPrevodSadyMapDataType*>(&source)) {
    IdFromDataType = s->IdFromDataType;
    IdToDataType = s->IdToDataType;
    Length = s->Length;
    Decimal = s->Decimal;
    Changed = s->Changed;
    // Assign also copies the unstored Changed flag and the type pointers, which point into
    // definitions and are not owned by the row.
    FromType = s->FromType;
    ToType = s->ToType;
  }
}

bool TPrevodSadyMapDataType::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TPrevodSadyMapDataType*>(&other);
  // Changed and the type pointers are ignored here; only the stored values are compared.
  return o && TBase2::SameAs(other) && IdFromDataType == o->IdFromDataType &&
         IdToDataType == o->IdToDataType && Length == o->Length && Decimal == o->Decimal;
}

TPrevodSadyMapDataType* TListPrevodSadyDataType::FindBySourceType(std::int32_t sourceTypeId) const {
  // Linear scan; when several rows share a source type, the first one wins, the same row Apply
  // gets through FindRow.
  for (TPrevodSadyMapDataType* row : *this)
    if (row->IdFromDataType == sourceTypeId) return row;
  return nullptr;
}

TPrevodSadyMapDataType* TListPrevodSadyDataType::AddRow(std::int32_t sourceTypeId,
                                                        std::int32_t targetTypeId,
                                                        std::int32_t length, std::int32_t decimal) {
  // AddNew supplies the row and its ID; length and scale may be kKeep (-1).
  TPrevodSadyMapDataType* row = AddNew();
  row->IdFromDataType = sourceTypeId;
  row->IdToDataType = targetTypeId;
  row->Length = length;
  row->Decimal = decimal;
  return row;
}
