#pragma once
// An index of an entity.

#include "core/Base.h"

class TIndex : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "INDEX"; }
  std::string GetInterfaceName() const override { return "IIndex"; }
};
