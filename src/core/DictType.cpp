#include "core/DictType.h"

#include "core/tools.h"

bool TDictType::IsValid() const { return !Trim(Name).empty(); }

void TDictType::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TDictType*>(&source);
  if (!s) return;
  DictName = s->DictName;
  DataTypeId = s->DataTypeId;
  Length = s->Length;
  Decimal = s->Decimal;
  Default = s->Default;
  Check = s->Check;
  IdCheck = s->IdCheck;
  IdDefault = s->IdDefault;
  Def = s->Def;
  Def2 = s->Def2;
  Def3 = s->Def3;
  UserDataType = s->UserDataType;
  Description = s->Description;
  Notes = s->Notes;
}

bool TDictType::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TDictType*>(&other);
  return o && TBase::SameAs(other) && DictName == o->DictName && DataTypeId == o->DataTypeId &&
         Length == o->Length && Decimal == o->Decimal && Default == o->Default &&
         Check == o->Check && IdCheck == o->IdCheck && IdDefault == o->IdDefault &&
         Def == o->Def && Def2 == o->Def2 && Def3 == o->Def3 &&
         UserDataType == o->UserDataType && Description == o->Description && Notes == o->Notes;
}
