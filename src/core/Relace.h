#pragma once
// A relationship between a parent and a child entity.

#include "core/Base.h"

class TRelace : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "RELATION"; }
  std::string GetInterfaceName() const override { return "IRelation"; }
};
