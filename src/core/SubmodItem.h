#pragma once
// The placement of one object in a submodel.

#include <cstdint>
#include <vector>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"

// Kinds of placed object.
constexpr std::uint8_t otEntity = 0;
constexpr std::uint8_t otStamp = 1;
constexpr std::uint8_t otFreeText = 2;
constexpr std::uint8_t otRelationship = 3;

class Tsubmod_item : public TDescribed<Tsubmod_item, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::int32_t SubmodelId = 0;
  std::int32_t ObjectId = 0;
  std::uint8_t ObjectType = otEntity;
  // The placed object, resolved after reading; not stored, not copied, not compared.
  TBase* Object = nullptr;
  // Top-left corner.
  TPoint Position;
  // Fill colour (entity) or line colour (relationship).
  std::uint32_t Color = 0xFFFFFF;
  // Position of a relationship's name label.
  TPoint LabelPosition;
  // Manual size correction of the shape.
  TPoint Correction;
  // Bend points of a relationship line.
  std::vector<TPoint> Points;
  // A flag of the relationship line's shape, kept for the designer.
  bool LineFlag = true;

  const char* XmlTag() const override { return "SUBMODELITEM"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<Tsubmod_item>& Fields();

 protected:
  void DefineMembers() override;
};
