#pragma once
// A membership of a user in a role.

#include <cstdint>
#include <string>

#include "core/Base.h"

template <class T>
class TFieldDescription;

class TUserRoleUser : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t RoleId = 0;
  std::int32_t UserId = 0;

  const char* XmlTag() const override { return "USERROLEUSER"; }
  std::string GetInterfaceName() const override { return "IUserRoleUser"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUserRoleUser>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
