#pragma once
// The repaint queue. Outside a full paint shapes never draw themselves: they queue the
// areas that must be repainted, and the container flushes the queue to the window,
// which repaints the union of the areas. An area is a rectangle or a closed polygon of
// five points (the thin band around a slanted line), both in diagram units until the
// flush converts them to device pixels.

#include <array>
#include <memory>
#include <vector>

#include "core/Point.h"
#include "diagram/GrGeometry.h"

class tgraphcontext;

// The window that repaints the areas; device pixels.
class IRepaintTarget {
 public:
  virtual ~IRepaintTarget() = default;
  virtual void InvalidateRect(const TGrRect& r) = 0;
  // A closed polygon, filled by the winding rule.
  virtual void InvalidatePolygon(const std::array<TPoint, 5>& points) = 0;
  // Everything, for a full paint.
  virtual void InvalidateAll() = 0;
  // Only the overlay of rubber feedback changed there; the diagram below is unchanged.
  virtual void InvalidateOverlay(const TGrRect& r) { InvalidateRect(r); }
};

// A queued area.
class TUpdate {
 public:
  virtual ~TUpdate() = default;
  // Invalidates the area on the container's window.
  virtual void Invalidate(const tgraphcontext& container, IRepaintTarget& target) const = 0;
};

class TUpdaterect : public TUpdate {
 public:
  explicit TUpdaterect(const TGrRect& r) : Rect(r) {}
  void Invalidate(const tgraphcontext& container, IRepaintTarget& target) const override;
  TGrRect Rect;
};

class TUpdatergn : public TUpdate {
 public:
  explicit TUpdatergn(const std::array<TPoint, 5>& points) : Points(points) {}
  void Invalidate(const tgraphcontext& container, IRepaintTarget& target) const override;
  std::array<TPoint, 5> Points;
};

class TUpdateList {
 public:
  void AddRect(const TGrRect& r) { m_Items.push_back(std::make_unique<TUpdaterect>(r)); }
  void AddPolygon(const std::array<TPoint, 5>& points) {
    m_Items.push_back(std::make_unique<TUpdatergn>(points));
  }
  // Invalidates every area on the target (none: the areas are dropped) and empties the
  // queue.
  void Flush(const tgraphcontext& container, IRepaintTarget* target);
  void Clear() { m_Items.clear(); }
  int Count() const { return static_cast<int>(m_Items.size()); }
  const TUpdate& Item(int i) const { return *m_Items[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<TUpdate>> m_Items;
};
