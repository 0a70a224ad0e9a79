/*
 * Turns queued diagram-unit areas into device pixels only when the queue is flushed. Flushing
 * always empties the queue, even when there is no window to invalidate.
 */
#include "diagram/UpdateList.h"

#include "diagram/graph_lib.h"

void TUpdaterect::Invalidate(const tgraphcontext& container, IRepaintTarget& target) const {
  const TPoint a = container.ToDevice({Rect.Left, Rect.Top});
  const TPoint b = container.ToDevice({Rect.Right, Rect.Bottom});
  target.InvalidateRect({a.X, a.Y, b.X, b.Y});
}

void TUpdatergn::Invalidate(const tgraphcontext& container, IRepaintTarget& target) const {
  std::array<TPoint, 5> device;
  // Exactly five points are converted, matching the fixed-size array.
  for (std::size_t i = 0; i < Points.size(); ++i) device[i] = container.ToDevice(Points[i]);
  target.InvalidatePolygon(device);
}

void TUpdateList::Flush(const tgraphcontext& container, IRepaintTarget* target) {
  if (target) {
    for (const auto& item : m_Items) item->Invalidate(container, *target);
  }
  m_Items.clear();
}
