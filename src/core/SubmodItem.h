#pragma once
// The placement of one object in a submodel.

#include <cstdint>

#include "core/Base.h"

// Kinds of placed object.
constexpr std::uint8_t otEntity = 0;
constexpr std::uint8_t otStamp = 1;
constexpr std::uint8_t otFreeText = 2;
constexpr std::uint8_t otRelationship = 3;

class Tsubmod_item : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t SubmodelId = 0;
  std::int32_t ObjectId = 0;
  std::uint8_t ObjectType = otEntity;
  // Fill colour (entity) or line colour (relationship).
  std::uint32_t Color = 0xFFFFFF;

  const char* XmlTag() const override { return "SUBMODELITEM"; }
};
