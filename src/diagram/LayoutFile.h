#pragma once
// Layout files (.la2): the geometry of the shapes of one entity-relationship view, saved
// and put back onto a view of the same model.
//
// The file is text, one shape a line, fields separated by spaces:
//
//   VeltrandLayout 1
//   entity <id> <guid> <x> <y> <width> <height> <manual size 0|1>
//   note <id> <guid> <x> <y> <width> <height> <manual size 0|1>
//   stamp <id> <guid> <x> <y> <width> <height> <manual size 0|1>
//   relation <id> <guid> <break point count> <x1> <y1> <x2> <y2> ...
//
// Diagram units; the GUID in its registry text form ("{...}"); blank lines and lines
// starting with "#" are skipped. Loading applies an item to the shape of its kind with
// that ID and GUID; shapes without an item keep their place and unknown items are ignored.
//
//   WriteLayoutFile("shop.la2", CollectLayout(view));
//   ApplyLayout(view, ReadLayoutFile("shop.la2"));

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/Point.h"
#include "platform/VeltrandError.h"

class TErdContext;

struct TLayoutItem {
  // "entity", "note", "stamp" or "relation".
  std::string Kind;
  std::int32_t Id = 0;
  std::string Guid;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  bool ManualSize = false;
  std::vector<TPoint> BreakPoints;
  bool operator==(const TLayoutItem&) const = default;
};

using TLayout = std::vector<TLayoutItem>;

inline constexpr const char* kMsgDamagedLayout = "The layout file %s is damaged (line %d).";
inline constexpr const char* kMsgUnreadableLayout = "The layout file %s cannot be read.";

// A text that is not a layout of this version; Line counts from 1.
class ELayoutDamaged : public EVeltrandError {
 public:
  explicit ELayoutDamaged(int line);
  int Line;
};

std::string FormatLayout(const TLayout& layout);
// Raises ELayoutDamaged at the first line that is wrong.
TLayout ParseLayout(std::string_view text);

// The boxes and relationship lines of the view shown (nothing of a data-flow view).
TLayout CollectLayout(const TErdContext& view);
// Puts each item onto its shape; the number of shapes placed. The model objects take the
// new geometry and the view is marked changed when anything was placed.
int ApplyLayout(TErdContext& view, const TLayout& layout);

// Written atomically: the old file stays whole when writing fails.
void WriteLayoutFile(const std::filesystem::path& file, const TLayout& layout);
// Raises EVeltrandError with kMsgDamagedLayout for a damaged file, and for one that
// cannot be read.
TLayout ReadLayoutFile(const std::filesystem::path& file);
