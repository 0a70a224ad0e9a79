#pragma once
// An entry of the model's dictionary of check constraints.

#include "core/Base.h"

class TCheckDict : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "CHECKDICT"; }
};
