#include "core/Submodel.h"

void TSubmodel::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (const auto* s = dynamic_cast<const TSubmodel*>(&source)) Display = s->Display;
}

bool TSubmodel::SameAs(const TBase& other) const {
  const auto* o = dynamic_cast<const TSubmodel*>(&other);
  return o && TBase2::SameAs(other) && Display == o->Display;
}
