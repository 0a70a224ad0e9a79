#include "core/UserEdit.h"

void TUserEdit::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TUserEdit*>(&source)) {
    Caption = s->Caption;
    PackageGUID = s->PackageGUID;
    Type = s->Type;
    Level = s->Level;
    Default = s->Default;
    Ord = s->Ord;
    Length = s->Length;
    Enabled = s->Enabled;
    Items = s->Items;
  }
}

bool TUserEdit::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TUserEdit*>(&other);
  return o && TBase2::SameAs(other) && Caption == o->Caption &&
         PackageGUID == o->PackageGUID && Type == o->Type && Level == o->Level &&
         Default == o->Default && Ord == o->Ord && Length == o->Length &&
         Enabled == o->Enabled && Items == o->Items;
}
