#pragma once
// A database user.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"

class TUser : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  std::string UserName;
  bool Generate = true;
  std::string Description;
  std::string Notes;

  const char* XmlTag() const override { return "USER"; }
  std::string GetInterfaceName() const override { return "IUser"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.UserName, s.Generate, s.Description, s.Notes);
  }
 protected: void DefineMembers() override;
};
