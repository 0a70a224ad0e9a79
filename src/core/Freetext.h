#pragma once
// A note placed in the diagram.

#include "core/Base.h"

class TFreetext : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "FREETEXT"; }
};
