#pragma once
// An entry of the model's dictionary of default values.

#include "core/Base.h"

class TDefaultDict : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "DEFAULTDICT"; }
};
