#pragma once
// A placement of the title stamp in the diagram.

#include "core/Base.h"

class TRazitko_item : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "STAMP"; }
};
