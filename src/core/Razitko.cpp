#include "core/Razitko.h"

void TRazitko::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TRazitko*>(&source)) {
    ProjectName = s->ProjectName;
    ModelName = s->ModelName;
    Author = s->Author;
    Company = s->Company;
    Version = s->Version;
    Created = s->Created;
    Modified = s->Modified;
    Description = s->Description;
    Storage = s->Storage;
  }
}

bool TRazitko::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TRazitko*>(&other);
  return o && TBase2::SameAs(other) && ProjectName == o->ProjectName && ModelName == o->ModelName &&
         Author == o->Author && Company == o->Company && Version == o->Version &&
         Created == o->Created && Modified == o->Modified && Description == o->Description && Storage == o->Storage;
}
