#pragma once
// A user editor: a typed custom property offered for one kind of object.

#include "core/Base.h"

class TUserEdit : public TBase2 {
 public:
  using TBase2::TBase2;
  const char* XmlTag() const override { return "USEREDIT"; }
  std::string GetInterfaceName() const override { return "IUserEditor"; }
};
