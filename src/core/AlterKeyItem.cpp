#include "core/AlterKeyItem.h"

void TAlterKeyItem::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TAlterKeyItem*>(&source);
  if (!s) return;
  AlterKeyId = s->AlterKeyId;
  AttributeId = s->AttributeId;
  Ordinal = s->Ordinal;
  Descending = s->Descending;
}

bool TAlterKeyItem::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TAlterKeyItem*>(&other);
  return o && TBase::SameAs(other) && AlterKeyId == o->AlterKeyId &&
         AttributeId == o->AttributeId && Ordinal == o->Ordinal && Descending == o->Descending;
}
