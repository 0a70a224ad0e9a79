#pragma once
// Geometry of the diagram: rectangles in diagram units (1/100 inch), the conversions
// between device pixels and diagram units at a zoom, the grid step and snapping.

#include <algorithm>
#include <cstdint>

#include "core/Point.h"

// A rectangle; Right and Bottom lie one past the last unit, as the window system's.
struct TGrRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  TGrRect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
  TGrRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  // Points on the right and bottom edges count as inside.
  bool ContainsClosed(int x, int y) const {
    return x >= Left && x <= Right && y >= Top && y <= Bottom;
  }
  bool Intersects(const TGrRect& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  TGrRect United(const TGrRect& o) const;
  bool operator==(const TGrRect&) const = default;
};

// num / den rounded to the nearest integer, halves to the even neighbour; den > 0.
std::int64_t RoundDivEven(std::int64_t num, std::int64_t den);
// num / den rounded to the nearest integer, halves away from zero; den > 0.
std::int64_t RoundDivAway(std::int64_t num, std::int64_t den);

// A device coordinate in diagram units at a zoom in percent: round(v * 100 / zoom).
int DeviceToDiagram(int v, int zoom);
// A diagram coordinate in device pixels: round(v * zoom / 100).
int DiagramToDevice(int v, int zoom);

// The grid step in diagram units for a grid size in millimetres (at least 1).
int GridStep(int gridSizeMm);
// A coordinate snapped to a step: to the lower grid line up to and including the half
// step, else to the upper one.
int SnapValue(int v, int step);
