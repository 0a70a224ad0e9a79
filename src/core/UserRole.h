#pragma once
// A database role.

#include "core/Base.h"

class TUserRole : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "USERROLE"; }
  std::string GetInterfaceName() const override { return "IUserRole"; }
};
