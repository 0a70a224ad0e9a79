#pragma once
// A data flow of the data-flow diagram.

#include "core/Base.h"

class TDataFlow : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "DATAFLOW"; }
};
