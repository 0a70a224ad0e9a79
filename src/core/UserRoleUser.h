#pragma once
// A membership of a user in a role.

#include "core/Base.h"

class TUserRoleUser : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "USERROLEUSER"; }
  std::string GetInterfaceName() const override { return "IUserRoleUser"; }
};
