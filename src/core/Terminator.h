#pragma once
// A terminator of the data-flow diagram.

#include "core/Base.h"

class TTerminator : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "TERMINATOR"; }
};
