#pragma once
// A process of the data-flow diagram.

#include "core/Base.h"

class TProcess : public TBase2 {
 public:
  using TBase2::TBase2;

  std::uint32_t Color = 0;
  const char* XmlTag() const override { return "PROCESS"; }
};
