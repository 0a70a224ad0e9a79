#include "core/AlterKey.h"

void TAlterKey::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TAlterKey*>(&source);
  if (!s) return;
  EntityId = s->EntityId;
  AlterKeyName = s->AlterKeyName;
  Ordinal = s->Ordinal;
  Description = s->Description;
  Notes = s->Notes;
}

bool TAlterKey::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TAlterKey*>(&other);
  return o && TBase::SameAs(other) && EntityId == o->EntityId &&
         AlterKeyName == o->AlterKeyName && Ordinal == o->Ordinal &&
         Description == o->Description && Notes == o->Notes;
}
