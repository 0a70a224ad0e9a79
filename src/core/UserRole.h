#pragma once
// A database role.

#include <cstdint>
#include <string>

#include "core/Base.h"

template <class T>
class TFieldDescription;

class TUserRole : public TBase2 {
 public:
  using TBase2::TBase2;

  std::string UserRoleName;
  bool Generate = true;
  std::string Description;
  std::string Notes;

  const char* XmlTag() const override { return "USERROLE"; }
  std::string GetInterfaceName() const override { return "IUserRole"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUserRole>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
