#pragma once
// A named template text (generator template, script or report).

#include "core/Base.h"

class TTemplate : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "TEMPLATE"; }
  std::string GetInterfaceName() const override { return "ITemplate"; }
};
