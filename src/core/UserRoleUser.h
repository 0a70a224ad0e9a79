#pragma once
// A membership of a user in a role.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TUserRoleUser : public TDescribed<TUserRoleUser, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::int32_t RoleId = 0;
  std::int32_t UserId = 0;

  const char* XmlTag() const override { return "USERROLEUSER"; }
  std::string GetInterfaceName() const override { return "IUserRoleUser"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUserRoleUser>& Fields();

 protected:
  void DefineMembers() override;
};
