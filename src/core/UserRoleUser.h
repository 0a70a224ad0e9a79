#pragma once
// A membership of a user in a role.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"

class TUserRoleUser : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  std::int32_t RoleId = 0;
  std::int32_t UserId = 0;

  const char* XmlTag() const override { return "USERROLEUSER"; }
  std::string GetInterfaceName() const override { return "IUserRoleUser"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.RoleId, s.UserId);
  }
 protected: void DefineMembers() override;
};
