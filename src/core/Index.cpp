#include "core/Index.h"

void TIndex::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TIndex*>(&source);
  if (!s) return;
  EntityId = s->EntityId;
  Unique = s->Unique;
  Descending = s->Descending;
  Standard = s->Standard;
  Expression = s->Expression;
  Filter = s->Filter;
  CaseSensitive = s->CaseSensitive;
  Clustered = s->Clustered;
  Storage = s->Storage;
  Description = s->Description;
  Notes = s->Notes;
  Caption = s->Caption;
}

bool TIndex::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TIndex*>(&other);
  return o && TBase::SameAs(other) && EntityId == o->EntityId && Unique == o->Unique &&
         Descending == o->Descending && Standard == o->Standard &&
         Expression == o->Expression && Filter == o->Filter &&
         CaseSensitive == o->CaseSensitive && Clustered == o->Clustered &&
         Storage == o->Storage && Description == o->Description && Notes == o->Notes;
}
