#pragma once
// A free SQL text object of the model.

#include "core/Base.h"

class TTextObject : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "TEXTOBJECT"; }
  std::string GetInterfaceName() const override { return "ITextObject"; }
};
