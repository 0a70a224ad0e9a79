/*
 * Geometry and hit-testing for a line routed through P0..P4 and optional break points. Route
 * yields the drawn polyline, which HitBody, GetPaintBounds and InvalidateArea all walk; SegmentAt
 * maps a hit segment to the index InsertBreakPoint inserts at. Break point edits finish with
 * GeometryChanged, and InvalidateArea queues narrow bands per segment rather than the whole
 * bounding box.
 */
#include "diagram/GrRelationAbs.h"

#include <cstdlib>

#include "diagram/graph_lib.h"

namespace {

TGrRect SpanOf(TPoint a, TPoint b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

}  // namespace

std::vector<TPoint> TGrRelationAbs::Route() const {
  std::vector<TPoint> route{P[0], P[1]};
  // With break points in use they replace P2; an empty list falls back to P2.
  if (UsesBreakPoints() && !BreakPoints.empty())
    route.insert(route.end(), BreakPoints.begin(), BreakPoints.end());
  else
    route.push_back(P[2]);
  route.push_back(P[3]);
  route.push_back(P[4]);
  return route;
}

bool TGrRelationAbs::HitSegment(TPoint a, TPoint b, int x, int y, int tolerance) {
  // Horizontal and vertical segments accept points between the ends up to the tolerance away,
  // inclusive.
  if (a.X == b.X) {
    return y >= std::min(a.Y, b.Y) && y <= std::max(a.Y, b.Y) && std::abs(x - a.X) <= tolerance;
  }
  if (a.Y == b.Y) {
    return x >= std::min(a.X, b.X) && x <= std::max(a.X, b.X) && std::abs(y - a.Y) <= tolerance;
  }
  // Sloped segments first require the point inside the segment's box, with no tolerance.
  if (x < std::min(a.X, b.X) || x > std::max(a.X, b.X) || y < std::min(a.Y, b.Y) ||
      y > std::max(a.Y, b.Y))
    return false;
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double lineY = a.Y + (x - a.X) * dy / dx;
  const double lineX = a.X + (y - a.Y) * dx / dy;
  // Either the vertical or the horizontal distance to the line must be under the tolerance: a
  // (0,0), b (10,20), point (5,12) gives lineY 10, off by 2, a hit.
  return std::abs(lineY - y) < tolerance || std::abs(lineX - x) < tolerance;
}

int TGrRelationAbs::SegmentAt(int x, int y) const {
  // Segments in order: P0-P1, P1-first break point (or P1-P2-P3), between break points,
  // last break point-P3, P3-P4; a new point goes between the ends of the hit segment.
  const int n = static_cast<int>(BreakPoints.size());
  // A hit before the first break point returns 0, between points i and i+1 returns i+1, after the
  // last returns n; with no break points every segment returns 0.
  if (HitSegment(P[0], P[1], x, y)) return 0;
  if (!UsesBreakPoints() || n == 0) {
    if (HitSegment(P[1], P[2], x, y) || HitSegment(P[2], P[3], x, y)) return 0;
  } else {
    if (HitSegment(P[1], BreakPoints[0], x, y)) return 0;
    for (int i = 0; i + 1 < n; ++i)
      if (HitSegment(BreakPoints[static_cast<std::size_t>(i)],
                     BreakPoints[static_cast<std::size_t>(i + 1)], x, y))
        return i + 1;
    if (HitSegment(BreakPoints[static_cast<std::size_t>(n - 1)], P[3], x, y)) return n;
  }
  if (HitSegment(P[3], P[4], x, y)) return n;
  return -1;
}

int TGrRelationAbs::InsertBreakPoint(int x, int y) {
  if (BreakPointsLocked() || !UsesBreakPoints()) return -1;
  int index = SegmentAt(x, y);
  if (index < 0) return -1;
  // Keeps the index within the list so the insert position is valid.
  if (index > static_cast<int>(BreakPoints.size())) index = static_cast<int>(BreakPoints.size());
  BreakPoints.insert(BreakPoints.begin() + index, TPoint{x, y});
  GeometryChanged();
  return index;
}

void TGrRelationAbs::DeleteBreakPoint(int index) {
  if (index < 0 || index >= static_cast<int>(BreakPoints.size())) return;
  // Queued before erasing so the removed point's square is repainted.
  InvalidateArea();
  BreakPoints.erase(BreakPoints.begin() + index);
  GeometryChanged();
}

void TGrRelationAbs::MoveBreakPoint(int index, TPoint p) {
  if (index < 0 || index >= static_cast<int>(BreakPoints.size())) return;
  // Coordinates are kept at 5 or more.
  BreakPoints[static_cast<std::size_t>(index)] = {std::max(p.X, 5), std::max(p.Y, 5)};
  GeometryChanged();
}

int TGrRelationAbs::BreakPointAt(int x, int y) const {
  if (!UsesBreakPoints()) return -1;
  for (std::size_t i = 0; i < BreakPoints.size(); ++i) {
    // The first point within 5 units on both axes wins.
    if (std::abs(BreakPoints[i].X - x) <= kBreakPointReach &&
        std::abs(BreakPoints[i].Y - y) <= kBreakPointReach)
      return static_cast<int>(i);
  }
  return -1;
}

TGrRect TGrRelationAbs::GetBounds() const {
  // P1..P3 are not included; GetPaintBounds adds them through the route.
  TGrRect r = SpanOf(P[0], P[4]);
  for (const TPoint& p : BreakPoints) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TGrRect TGrRelationAbs::GetPaintBounds() const {
  TGrRect r = GetBounds();
  // If P0 and P4 share a row or column GetBounds is empty and United replaces it with the first
  // point's unit square; the other route points then rebuild the extent. The 12-unit margin covers
  // end marks and handles.
  for (const TPoint& p : Route()) r = r.United(TGrRect{p.X, p.Y, p.X + 1, p.Y + 1});
  return r.Inflated(12, 12);
}

bool TGrRelationAbs::HitBody(int x, int y) const {
  const std::vector<TPoint> route = Route();
  for (std::size_t i = 0; i + 1 < route.size(); ++i)
    if (HitSegment(route[i], route[i + 1], x, y)) return true;
  // Break point squares count as body only when the route uses them.
  return UsesBreakPoints() && BreakPointAt(x, y) >= 0;
}

void TGrRelationAbs::MoveByImpl(int dx, int dy) {
  for (TPoint& p : BreakPoints) {
    // The route follows the end shapes, so only the user's break points move, never below 5.
    p.X = std::max(p.X + dx, 5);
    p.Y = std::max(p.Y + dy, 5);
  }
  GeometryChanged();
}

void TGrRelationAbs::QueueSegment(TPoint a, TPoint b) {
  TUpdateList& queue = Container().UpdateList();
  if (a.X == b.X || a.Y == b.Y) {
    TGrRect r = SpanOf(a, b);
    // Example: (10,0) to (10,40) spans zero width, grows to x 5..15, then by 1 to {4,-1,16,41}.
    if (r.Width() == 0) r = r.Inflated(5, 0);
    if (r.Height() == 0) r = r.Inflated(0, 5);
    queue.AddRect(r.Inflated(1, 1));
    return;
  }
  // Ordered left to right so the slope and the polygon corners below need only one form.
  if (b.X < a.X) std::swap(a, b);
  const double slope = static_cast<double>(b.Y - a.Y) / (b.X - a.X);
  // Shallow lines get a band 5 above and below; steep ones a band 5 left and right.
  if (slope >= -1 && slope < 1) {
    queue.AddPolygon({TPoint{a.X - 1, a.Y - 5}, TPoint{b.X + 1, b.Y - 5}, TPoint{b.X + 1, b.Y + 5},
                      TPoint{a.X - 1, a.Y + 5}, TPoint{a.X - 1, a.Y - 5}});
  } else {
    // Steep: one unit past each end along y.
    const int ay = a.Y < b.Y ? a.Y - 1 : a.Y + 1;
    const int by = a.Y < b.Y ? b.Y + 1 : b.Y - 1;
    queue.AddPolygon({TPoint{a.X - 5, ay}, TPoint{a.X + 5, ay}, TPoint{b.X + 5, by},
                      TPoint{b.X - 5, by}, TPoint{a.X - 5, ay}});
  }
}

void TGrRelationAbs::QueueRoute(const std::vector<TPoint>& route) {
  for (std::size_t i = 0; i + 1 < route.size(); ++i) QueueSegment(route[i], route[i + 1]);
}

void TGrRelationAbs::InvalidateArea() {
  QueueRoute(Route());
  if (UsesBreakPoints()) {
    // Squares of half-side 7 for a single break point, 8 for more, each grown by 1.
    const int half = BreakPoints.size() == 1 ? 7 : 8;
    for (const TPoint& p : BreakPoints)
      Container().UpdateList().AddRect(
          TGrRect{p.X - half, p.Y - half, p.X + half, p.Y + half}.Inflated(1, 1));
  }
  // Dirty is cleared because the whole area has just been queued.
  Dirty = false;
}

bool TGrRelationAbs::HitLabel(int x, int y) const {
  const TGrRect r = GetLabelRect();
  // Strictly inside: points on the label's border miss.
  return x > r.Left && x < r.Right && y > r.Top && y < r.Bottom;
}

void TGrRelationAbs::MoveLabel(int x, int y) {
  const TGrRect r = GetLabelRect();
  InvalidateArea();
  // r.Left - LabelOffset.X is the label's place without offset, so subtracting it from x puts the
  // top-left at the point: place 100, offset 20, x 150 gives offset 50.
  LabelOffset = {x - (r.Left - LabelOffset.X), y - (r.Top - LabelOffset.Y)};
  SaveToModel();
  // Queued before and after so both the old and the new label areas repaint; SaveToModel stores
  // the offset at once.
  InvalidateArea();
  Container().Changed(true);
}
