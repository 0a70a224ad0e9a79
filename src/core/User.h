#pragma once
// A database user.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TUser : public TDescribed<TUser, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::string UserName;
  bool Generate = true;
  std::string Description;
  std::string Notes;

  const char* XmlTag() const override { return "USER"; }
  std::string GetInterfaceName() const override { return "IUser"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUser>& Fields();

 protected:
  void DefineMembers() override;
};
