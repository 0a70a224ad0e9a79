/*
 * Rectangle union, integer rounding division, zoom conversion between device pixels and diagram
 * units, and grid snapping. Both zoom conversions divide through RoundDivEven, so an exact half
 * goes to the even neighbour: 3 pixels at zoom 200 is 1.5 units and becomes 2.
 */
#include "diagram/GrGeometry.h"

#include <cmath>

TGrRect TGrRect::United(const TGrRect& o) const {
  if (o.IsEmpty()) return *this;
  if (IsEmpty()) return o;
  return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
          std::max(Bottom, o.Bottom)};
}

// Floors first, then rounds: 5/2 gives q=2, r=1, an exact half with q even, so 2; -5/2 floors to
// q=-3, r=1, and odd q moves to -2.
std::int64_t RoundDivEven(std::int64_t num, std::int64_t den) {
  std::int64_t q = num / den;
  std::int64_t r = num % den;
  if (r < 0) {  // floor division
    q -= 1;
    r += den;
  }
  // num/den = q + r/den with 0 <= r < den.
  if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
  return q;
}

std::int64_t RoundDivAway(std::int64_t num, std::int64_t den) {
  if (num >= 0) return (2 * num + den) / (2 * den);
  return -((-2 * num + den) / (2 * den));
}

int DeviceToDiagram(int v, int zoom) {
  if (zoom <= 0) zoom = 100;
  return static_cast<int>(RoundDivEven(static_cast<std::int64_t>(v) * 100, zoom));
}

int DiagramToDevice(int v, int zoom) {
  return static_cast<int>(RoundDivEven(static_cast<std::int64_t>(v) * zoom, 100));
}

int GridStep(int gridSizeMm) {
  // Millimetres to hundredths of an inch with the factor the stored grids were made with.
  const int step = static_cast<int>(std::lround(gridSizeMm * 10 / 2.53974359));
  return std::max(step, 1);
}

// r is brought into 0..step-1 so negatives snap the same way: step 10, v=-3 gives r=7, above 5, so
// 0.
int SnapValue(int v, int step) {
  if (step <= 1) return v;
  int r = v % step;
  if (r < 0) r += step;
  return r > step / 2 ? v + step - r : v - r;
}
