#pragma once
// A point in diagram units (1/100 inch).

struct TPoint {
  int X = 0;
  int Y = 0;

  bool operator==(const TPoint&) const = default;
};
