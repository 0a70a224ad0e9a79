#pragma once
// A database user.

#include "core/Base.h"

class TUser : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "USER"; }
  std::string GetInterfaceName() const override { return "IUser"; }
};
