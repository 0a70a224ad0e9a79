#include "core/DataType.h"

#include "core/tools.h"

bool TDataType::IsValid() const { return !Trim(Name).empty(); }

void TDataType::Assign(const TBase& source) {
  TBase::Assign(source);
  if (auto s = dynamic_cast<const TDataType*>(&source)) {
    PhysicalName = s->PhysicalName;
    IsLength = s->IsLength;
    IsDecimal = s->IsDecimal;
    MaxLength = s->MaxLength;
    MinLength = s->MinLength;
    DefaultLength = s->DefaultLength;
    MaxDecimal = s->MaxDecimal;
    MinDecimal = s->MinDecimal;
    DefaultDecimal = s->DefaultDecimal;
    TransformCode = s->TransformCode;
    TransformTo = s->TransformTo;
    ExportToId = s->ExportToId;
    ExportToLength = s->ExportToLength;
    ExportToDecimal = s->ExportToDecimal;
  }
}

bool TDataType::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TDataType*>(&other);
  return o && TBase::SameAs(other) && PhysicalName == o->PhysicalName &&
         IsLength == o->IsLength && IsDecimal == o->IsDecimal && MaxLength == o->MaxLength &&
         MinLength == o->MinLength && DefaultLength == o->DefaultLength &&
         MaxDecimal == o->MaxDecimal && MinDecimal == o->MinDecimal &&
         DefaultDecimal == o->DefaultDecimal && TransformCode == o->TransformCode &&
         TransformTo == o->TransformTo && ExportToId == o->ExportToId &&
         ExportToLength == o->ExportToLength && ExportToDecimal == o->ExportToDecimal;
}
