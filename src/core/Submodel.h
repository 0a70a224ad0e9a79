#pragma once
// A submodel: one view of a part of the model.

#include "core/Base.h"

class TSubmodel : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "SUBMODEL"; }
  std::string GetInterfaceName() const override { return "ISubModel"; }
};
