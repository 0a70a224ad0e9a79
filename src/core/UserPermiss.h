#pragma once
// One grant of a user or role on a model object (object type 0: an entity; other types are kept as they are).

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"

class TUserPermiss : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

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
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.ObjectId, s.OwnerId, s.ObjectType, s.OwnerType, s.Select, s.Insert, s.Update, s.Delete, s.Execute, s.DRI);
  }
 protected: void DefineMembers() override;
};
