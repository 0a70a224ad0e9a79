#pragma once
// A database role.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TUserRole : public TDescribed<TUserRole, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string UserRoleName;
  bool Generate = true;
  std::string Description;
  std::string Notes;

  const char* XmlTag() const override { return "USERROLE"; }
  std::string GetInterfaceName() const override { return "IUserRole"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUserRole>& Fields();

 protected:
  void DefineMembers() override;
};
