#pragma once
// One column of an alternate key.

#include "core/Base.h"

class TAlterKeyItem : public TBase {
 public:
  using TBase::TBase;
  const char* XmlTag() const override { return "ALTERKEYITEM"; }
  std::string GetInterfaceName() const override { return "IAlterKeyItem"; }
};
