#pragma once
// TGrRelationAbs: a line between two shapes along a five-point route P0 .. P4 (P0 on the
// start shape's edge, P4 on the end shape's edge, P1 .. P3 the computed bends), passing
// through the user's break points between P1 and P3 where the line kind uses them.

#include <array>
#include <vector>

#include "diagram/GrBase.h"

class TGrRelationAbs : public TGrBase {
 public:
  using TGrBase::TGrBase;

  // Hit tolerance of a segment in diagram units.
  static constexpr int kSegmentTolerance = 4;
  // Distance within which a break point is under the mouse.
  static constexpr int kBreakPointReach = 5;

  std::array<TPoint, 5> P{};
  std::vector<TPoint> BreakPoints;
  // The name label's offset from its computed place.
  TPoint LabelOffset;

  bool RegistersInLineList() const override { return true; }
  // The insertion index of a new break point at the point, or -1 when locked or no
  // segment is there.
  int InsertBreakPoint(int x, int y);
  // The break point index a new point on the segment under the point takes, or -1.
  virtual int SegmentAt(int x, int y) const;
  void DeleteBreakPoint(int index);
  // Puts a break point elsewhere (each coordinate at least 5).
  void MoveBreakPoint(int index, TPoint p);
  virtual bool BreakPointsLocked() const { return false; }
  // Whether the route passes through the break points (else they are kept, not used).
  virtual bool UsesBreakPoints() const { return true; }

  int BreakPointAt(int x, int y) const override;
  // The rectangle spanned by P0 and P4, grown to every break point.
  TGrRect GetBounds() const override;
  TGrRect GetPaintBounds() const override;
  bool HitBody(int x, int y) const override;
  // Queues each segment's band and a square around each break point.
  void InvalidateArea() override;
  // Inside the label's rectangle.
  bool HitLabel(int x, int y) const override;
  // Moves the label so that its rectangle's top-left lands on the point, and stores it.
  void MoveLabel(int x, int y) override;
  TPoint GetLabelOffset() const override { return LabelOffset; }

  // The route as drawn: P0, P1, the break points (or P2 without them), P3, P4.
  std::vector<TPoint> Route() const;
  // Whether the point lies on the segment within the tolerance.
  static bool HitSegment(TPoint a, TPoint b, int x, int y, int tolerance = kSegmentTolerance);
  // Queues the thin band around one segment.
  void QueueSegment(TPoint a, TPoint b);
  // Queues a route given as points (the old route before a change, say).
  void QueueRoute(const std::vector<TPoint>& route);

 protected:
  // Moves only the break points; the route follows the end shapes.
  void MoveByImpl(int dx, int dy) override;
};
