#pragma once
// One grant of a user or role on a model object (object type 0: an entity; other types are kept as
// they are).

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TUserPermiss : public TDescribed<TUserPermiss, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::int32_t ObjectId = 0;
  std::int32_t OwnerId = 0;
  std::uint8_t ObjectType = 0;
  std::uint8_t OwnerType = 0;
  bool Select = false;
  bool Insert = false;
  bool Update = false;
  bool Delete = false;
  bool Execute = false;
  bool DRI = false;

  const char* XmlTag() const override { return "USERPERMISS"; }
  std::string GetInterfaceName() const override { return "IUserPermiss"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TUserPermiss>& Fields();

 protected:
  void DefineMembers() override;
};
