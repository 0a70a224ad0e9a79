#pragma once
// The placement of one object in a submodel.

#include <cstdint>
#include <tuple>
#include <vector>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/Point.h"

// Kinds of placed object.
constexpr std::uint8_t otEntity = 0;
constexpr std::uint8_t otStamp = 1;
constexpr std::uint8_t otFreeText = 2;
constexpr std::uint8_t otRelationship = 3;

class Tsubmod_item : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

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
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.SubmodelId, s.ObjectId, s.ObjectType, s.Position, s.Color, s.LabelPosition,
                    s.Correction, s.Points, s.LineFlag);
  }
 protected: void DefineMembers() override;
};
