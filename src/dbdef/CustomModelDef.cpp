/*
 * Copies and compares the user-definition fields on top of the base definition's. Assign copies
 * the base part from any source, but copies the extra fields only from another TCustomModelDef.
 * SameAs is false whenever the other object is not a TCustomModelDef.
 */
#include "dbdef/CustomModelDef.h"

void TCustomModelDef::Assign(const TBase& source) {
  TModelDefAbs::Assign(source);
  if (auto s = dynamic_cast<const TCustomModelDef*>(&source)) {
    EnabledState = s->EnabledState;
    DefaultTrigger = s->DefaultTrigger;
    DefaultProcedure = s->DefaultProcedure;
    DefaultView = s->DefaultView;
    DefaultTypeId = s->DefaultTypeId;
  }
}

bool TCustomModelDef::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TCustomModelDef*>(&other);
  return o && TModelDefAbs::SameAs(other) && EnabledState == o->EnabledState &&
         DefaultTrigger == o->DefaultTrigger && DefaultProcedure == o->DefaultProcedure &&
         DefaultView == o->DefaultView && DefaultTypeId == o->DefaultTypeId;
}
