#include "core/IndexItem.h"

void TIndex_Item::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TIndex_Item*>(&source);
  if (!s) return;
  IndexId = s->IndexId;
  AttributeId = s->AttributeId;
  Ordinal = s->Ordinal;
  Descending = s->Descending;
}

bool TIndex_Item::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TIndex_Item*>(&other);
  return o && TBase::SameAs(other) && IndexId == o->IndexId &&
         AttributeId == o->AttributeId && Ordinal == o->Ordinal && Descending == o->Descending;
}
