/*
 * Copies and compares a package: base fields through TBase2, then its database, enabled flag and
 * texts, which Assign leaves untouched when the source is not a package.
 */
#include "dbdef/Package.h"

void TPackage::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TPackage*>(&source)) {
    DatabaseId = s->DatabaseId;
    Enabled = s->Enabled;
    Author = s->Author;
    Company = s->Company;
    Version = s->Version;
    FileName = s->FileName;
    Description = s->Description;
  }
}

bool TPackage::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TPackage*>(&other);
  return o && TBase2::SameAs(other) && DatabaseId == o->DatabaseId && Enabled == o->Enabled &&
         Author == o->Author && Company == o->Company && Version == o->Version &&
         FileName == o->FileName && Description == o->Description;
}
