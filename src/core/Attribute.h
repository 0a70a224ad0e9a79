#pragma once
// An attribute: one column of an entity.

#include "core/Base.h"

class TAttribute : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "ATTRIBUTE"; }
  std::string GetInterfaceName() const override { return "IAttribute"; }
};
