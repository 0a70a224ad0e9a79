#include "core/Entity.h"

void TEntity::Assign(const TBase& source) {
  TBase::Assign(source);
  const auto* s = dynamic_cast<const TEntity*>(&source);
  if (!s) return;
  TableName = s->TableName;
  Position = s->Position;
  Generate = s->Generate;
  Description = s->Description;
  Notes = s->Notes;
  UserTrigger = s->UserTrigger;
  Storage = s->Storage;
  Dependent = s->Dependent;
  Color = s->Color;
  Correction = s->Correction;
  PKConstraint = s->PKConstraint;
}

bool TEntity::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TEntity*>(&other);
  return o && TBase::SameAs(other) && TableName == o->TableName && Position == o->Position &&
         Generate == o->Generate && Description == o->Description && Notes == o->Notes &&
         UserTrigger == o->UserTrigger && Storage == o->Storage && Dependent == o->Dependent &&
         Color == o->Color && Correction == o->Correction && PKConstraint == o->PKConstraint;
}

void TEntity::ClearCaches() {
  CacheAttributes.clear();
  CacheReferencingFks.clear();
  CacheOutgoing.clear();
  CacheIncoming.clear();
}
