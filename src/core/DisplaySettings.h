#pragma once
// TDisplaySettings: how a diagram view shows the model: zoom, detail level, grid, which
// parts are drawn, background colour and font. A submodel has its own; the model, the
// model defaults and the configuration hold the ones new submodels start from. The
// files keep their own tags for each field; the initialisers are the factory values.

#include <cstdint>

#include "core/Font.h"

struct TDisplaySettings {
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
  // Physical names and data types instead of logical names.
  bool PhysicalView = false;
  bool DisplayIndexes = false;
  bool DisplayRelationNames = true;
  bool SyntaxHighlighting = true;
  bool DisplayUserType = true;
  bool StraightRelationLines = true;
  bool DisplayPKIndicator = true;
  bool DisplayFKIndicator = true;
  // Background colour.
  std::uint32_t Color = 0xFFFFFF;
  TFont Font;

  bool operator==(const TDisplaySettings&) const = default;
};
