#pragma once
// A database user.

#include <cstdint>
#include <string>

#include "core/Base.h"

template <class T>
class TFieldDescription;

class TUser : public TBase2 {
 public:
  using TBase2::TBase2;

  std::string UserName;
  bool Generate = true;
  std::string Description;
  std::string Notes;

  const char* XmlTag() const override { return "USER"; }
  std::string GetInterfaceName() const override { return "IUser"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUser>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
