/*
 * Builds the shapes of one data-flow level in a container and routes its flows across the sides of
 * their boxes. BuildDfdLevel adds every box before any flow, because each flow finds its end boxes
 * in the container through FindDfdBox. RouteDataFlows picks each attached end's side, rebuilds the
 * per-side lists held on the boxes, orders and spaces the flows along each side and then sets the
 * routes.
 */
#include "diagram/dfd/DfdLevel.h"

#include <cmath>
#include <unordered_map>

#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "diagram/graph_lib.h"

namespace {

// Only objects whose ProcessId equals the level are added; a reference looks up its master in the
// same list and may get none.
template <class Shape, class List>
void AddBoxes(tgraphcontext& graph, List& list, std::int32_t level) {
  for (auto* object : list) {
    if (object->ProcessId != level) continue;
    const auto* master = object->ParentId ? list.FindById(object->ParentId) : nullptr;
    graph.Adopt(std::make_unique<Shape>(graph, *object, master));
  }
}

// The side of a box that faces a point.
int SideTowards(const TGrBase& box, TPoint other) {
  // Horizontal sides win only when |dy| < |dx|, so ties go vertical. With the centre at (100,100),
  // a point at (150,150) gives the bottom side, and the centre itself also gives the bottom.
  const TPoint c = box.GetCenter();
  const int dx = other.X - c.X, dy = other.Y - c.Y;
  if (std::abs(dy) < std::abs(dx)) return dx < 0 ? sdLeft : sdRight;
  return dy >= 0 ? sdBottom : sdTop;
}

}  // namespace

void BuildDfdLevel(tgraphcontext& graph, TModel& model, std::int32_t level) {
  AddBoxes<TGrProcess>(graph, model.Processes, level);
  AddBoxes<TGrDataStore>(graph, model.DataStores, level);
  AddBoxes<TGrTerminator>(graph, model.Terminators, level);
  for (TDataFlow* flow : model.DataFlows) {
    if (flow->ProcessId != level) continue;
    const TDataFlow* master = flow->ParentId ? model.DataFlows.FindById(flow->ParentId) : nullptr;
    // An end of kind dfoNone, or one whose box is not on this level, yields null and the end stays
    // free.
    TGrShapeDFD* from = FindDfdBox(graph, {flow->FromObjType, flow->FromId});
    TGrShapeDFD* to = FindDfdBox(graph, {flow->ToObjType, flow->ToId});
    graph.Adopt(std::make_unique<TGrDataFlow>(graph, *flow, master, from, to));
  }
}

TGrShapeDFD* FindDfdBox(const tgraphcontext& graph, TDfdEnd end) {
  if (end.Kind == dfoNone) return nullptr;
  for (const auto& shape : graph.Shapes())
    if (auto* box = dynamic_cast<TGrShapeDFD*>(shape.get()); box && box->End() == end) return box;
  return nullptr;
}

std::vector<TGrShapeDFD*> DfdBoxes(const tgraphcontext& graph) {
  std::vector<TGrShapeDFD*> all;
  for (const auto& shape : graph.Shapes())
    if (auto* box = dynamic_cast<TGrShapeDFD*>(shape.get())) all.push_back(box);
  return all;
}

std::vector<TGrDataFlow*> DataFlowLines(const tgraphcontext& graph) {
  std::vector<TGrDataFlow*> all;
  for (const auto& line : graph.Lines())
    if (line->GetKind() == gkDataFlow) all.push_back(static_cast<TGrDataFlow*>(line.get()));
  return all;
}

void RouteDataFlows(tgraphcontext& graph) {
  const std::vector<TGrDataFlow*> flows = DataFlowLines(graph);
  // The point each end heads for: the first (or last) break point, else the other end.
  auto fromAim = [](const TGrDataFlow* f) {
    if (!f->BreakPoints.empty()) return f->BreakPoints.front();
    // With no break points, an end aims at the other end's box centre, or at its stored free
    // position.
    return f->To() ? f->To()->GetCenter() : f->FreeTo();
  };
  auto toAim = [](const TGrDataFlow* f) {
    if (!f->BreakPoints.empty()) return f->BreakPoints.back();
    return f->From() ? f->From()->GetCenter() : f->FreeFrom();
  };
  for (TGrDataFlow* f : flows) {
    if (f->From()) f->FromSide = SideTowards(*f->From(), fromAim(f));
    if (f->To()) f->ToSide = SideTowards(*f->To(), toAim(f));
  }
  const std::vector<TGrShapeDFD*> boxes = DfdBoxes(graph);
  // The side lists persist on the boxes, so they are cleared first; otherwise each routing pass
  // would add the flows again.
  for (TGrShapeDFD* box : boxes)
    for (auto& side : box->Sides) side.clear();
  for (TGrDataFlow* f : flows) {
    if (f->From()) f->From()->Sides[static_cast<std::size_t>(f->FromSide)].push_back(f);
    if (f->To()) f->To()->Sides[static_cast<std::size_t>(f->ToSide)].push_back(f);
  }

  struct TEnds {
    TPoint Start, End;
  };
  std::unordered_map<TGrDataFlow*, TEnds> ends;
  // Free ends keep their stored positions; attached ends are overwritten below.
  for (TGrDataFlow* f : flows) ends[f] = {f->FreeFrom(), f->FreeTo()};
  for (TGrShapeDFD* box : boxes) {
    const TPoint centre = box->GetCenter();
    for (int side = sdLeft; side <= sdBottom; ++side) {
      auto& list = box->Sides[static_cast<std::size_t>(side)];
      // A flow from a box to itself has both ends here; the source end is taken first.
      auto isSource = [&](const TGrDataFlow* f) { return f->From() == box && f->FromSide == side; };
      // One flow on a side needs no ordering; it simply takes the only slot.
      if (list.size() >= 2) {
        std::vector<std::pair<double, TGrDataFlow*>> keyed;
        for (TGrDataFlow* f : list) {
          const bool source = isSource(f);
          const TPoint other = source ? fromAim(f) : toAim(f);
          const double dx = other.X - centre.X, dy = other.Y - centre.Y;
          double key;
          if (side == sdLeft || side == sdRight)
            key = dx == 0 ? 1.0 : dy / dx + 1;
          else
            key = dy == 0 ? 1.0 : dx / dy + 1;
          (source ? f->FromSortKey : f->ToSortKey) = key;
          keyed.emplace_back(key, f);
        }
        // Left and top sides sort descending. The stable sort keeps list order for equal keys.
        const bool descending = side == sdLeft || side == sdTop;
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
          return descending ? a.first > b.first : a.first < b.first;
        });
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
      }
      const int m = static_cast<int>(list.size());
      for (int i = 0; i < m; ++i) {
        TGrDataFlow* f = list[static_cast<std::size_t>(i)];
        // The i-th of m evenly spaced connection slots on this side.
        const TPoint p = box->ConnectionPoint(side, i, m);
        if (isSource(f))
          ends[f].Start = p;
        else
          ends[f].End = p;
      }
    }
  }
  // SetRoute queues a repaint only for flows whose route actually changed.
  for (TGrDataFlow* f : flows) f->SetRoute(ends[f].Start, ends[f].End);
}
