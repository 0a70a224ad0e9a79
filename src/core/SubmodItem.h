#pragma once
// The placement of one object in a submodel.

#include "core/Base.h"

class Tsubmod_item : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "SUBMODELITEM"; }
};
