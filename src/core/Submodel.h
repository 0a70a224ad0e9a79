#pragma once
// A submodel: one view of a part of the model with its own display settings. The main
// submodel has ID 0 and the name "Main model"; new submodels take the model's display
// defaults (TModel::CopyDisplayDefaultsTo).

#include <cstdint>

#include "core/Base.h"
#include "core/Font.h"

template <class T>
class TFieldDescription;

class TSubmodel : public TBase2 {
 public:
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
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TSubmodel>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;
 protected: void DefineMembers() override;
};
