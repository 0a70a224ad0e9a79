#pragma once
// A permission of a user or role on a model object.

#include <cstdint>

#include "core/Base.h"

class TUserPermiss : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t ObjectId = 0;
  // 0 for an entity.
  std::uint8_t ObjectType = 0;

  const char* XmlTag() const override { return "USERPERMISS"; }
  std::string GetInterfaceName() const override { return "IUserPermiss"; }
};
