#pragma once
// A kind of free SQL text object offered by a database definition.

#include "core/Base.h"

class TTextObjectType : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "TEXTOBJECTTYPE"; }
};
