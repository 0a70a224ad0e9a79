#pragma once
// A permission of a user or role on a model object.

#include "core/Base.h"

class TUserPermiss : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "USERPERMISS"; }
  std::string GetInterfaceName() const override { return "IUserPermiss"; }
};
