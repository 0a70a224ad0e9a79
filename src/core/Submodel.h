#pragma once
// A submodel: one view of a part of the model with its own display settings. The main
// submodel has ID 0 and the name "Main model"; new submodels take the model's display
// defaults (TModel::CopyDisplayDefaultsTo).

#include <cstdint>
#include <tuple>

#include "core/Base.h"
#include "core/FieldCopy.h"
#include "core/Font.h"

class TSubmodel : public TBase2 {
 public:
  using Inherited = TBase2;
  using TBase2::TBase2;

  std::uint8_t Zoom = 100;  // percent
  // 0 entities, 1 primary keys, 2 keys, 3 attributes.
  std::uint8_t DisplayLevel = 3;
  bool DisplayGrid = false;
  bool SnapToGrid = false;
  std::int32_t GridSizeX = 10;
  std::int32_t GridSizeY = 10;
  bool Shadow = false;
  bool FullRoleName = false;
  bool AlignInColumns = true;
  bool PhysicalView = false;
  bool DisplayIndexes = false;
  bool DisplayRelationNames = true;
  bool SyntaxHighlighting = true;
  bool DisplayUserType = true;
  bool StraightRelationships = true;
  std::uint32_t Color = 0xFFFFFF;
  bool DisplayPKIndicator = true;
  bool DisplayFKIndicator = true;
  TFont Font;

  const char* XmlTag() const override { return "SUBMODEL"; }
  std::string GetInterfaceName() const override { return "ISubModel"; }
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Zoom, s.DisplayLevel, s.DisplayGrid, s.SnapToGrid, s.GridSizeX, s.GridSizeY,
                    s.Shadow, s.FullRoleName, s.AlignInColumns, s.PhysicalView, s.DisplayIndexes,
                    s.DisplayRelationNames, s.SyntaxHighlighting, s.DisplayUserType,
                    s.StraightRelationships, s.Color, s.DisplayPKIndicator, s.DisplayFKIndicator,
                    s.Font);
  }
 protected: void DefineMembers() override;
};
