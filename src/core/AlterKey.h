#pragma once
// An alternate key of an entity.

#include "core/Base.h"

class TAlterKey : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "ALTERKEY"; }
  std::string GetInterfaceName() const override { return "IAlterKey"; }
};
