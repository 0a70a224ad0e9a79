/*
 * Scores a graph at its shapes' current positions. Each node with a shape becomes an axis-aligned
 * box, and pairs of boxes whose insides meet are counted as overlaps. Each edge between two
 * distinct boxes becomes a segment between their centres; the segment lengths are summed and the
 * proper crossings counted. The overlap pass and the crossing pass both sort by left x. Both stop
 * the inner loop at the first item that starts past the current one's right end, so only pairs
 * whose x ranges meet are tested.
 */
#include "diagram/layout/LayoutMetrics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "diagram/GrBase.h"

namespace {

struct TBox {
  // Points into the graph's node, so a box must not outlive the graph it came from.
  const std::string* Name;
  int Left, Top, Right, Bottom;
};

std::vector<TBox> Boxes(const TLayoutGraph& graph) {
  std::vector<TBox> boxes;
  for (const TLayoutGraph::TNode& n : graph.Nodes)
    if (n.Shape)
      boxes.push_back({&n.Name, n.Shape->X, n.Shape->Y, n.Shape->X + n.Shape->Width,
                       n.Shape->Y + n.Shape->Height});
  return boxes;
}

// Calls found(a, b) for every pair of boxes whose insides meet: a sweep over the boxes
// sorted by their left edge.
template <class Found>
void ForEachOverlap(std::vector<TBox> boxes, Found found) {
  // The comparisons are strict, so boxes that only share an edge never count: a box spanning
  // 0..100 and one starting at 100 are not reported. The inner loop may stop early because every
  // later box starts even further right.
  std::sort(boxes.begin(), boxes.end(),
            [](const TBox& a, const TBox& b) { return a.Left < b.Left; });
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size() && boxes[j].Left < boxes[i].Right; ++j)
      if (boxes[j].Top < boxes[i].Bottom && boxes[i].Top < boxes[j].Bottom)
        found(boxes[i], boxes[j]);
}

struct TSegment {
  double X1, Y1, X2, Y2;
  int A, B;  // the boxes it joins
};

double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

// True only when each segment's ends lie strictly on opposite sides of the other's line. Touching
// ends and collinear segments give a zero cross product and do not count.
bool ProperlyCross(const TSegment& s, const TSegment& t) {
  const double d1 = Cross(s.X2 - s.X1, s.Y2 - s.Y1, t.X1 - s.X1, t.Y1 - s.Y1);
  const double d2 = Cross(s.X2 - s.X1, s.Y2 - s.Y1, t.X2 - s.X1, t.Y2 - s.Y1);
  const double d3 = Cross(t.X2 - t.X1, t.Y2 - t.Y1, s.X1 - t.X1, s.Y1 - t.Y1);
  const double d4 = Cross(t.X2 - t.X1, t.Y2 - t.Y1, s.X2 - t.X1, s.Y2 - t.Y1);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

TLayoutMetrics MeasureLayout(const TLayoutGraph& graph) {
  TLayoutMetrics m;
  const std::vector<TBox> boxes = Boxes(graph);
  m.Boxes = static_cast<int>(boxes.size());
  ForEachOverlap(boxes, [&](const TBox&, const TBox&) { ++m.Overlaps; });
  if (!boxes.empty()) {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const TBox& b : boxes) {
      left = std::min(left, b.Left);
      top = std::min(top, b.Top);
      right = std::max(right, b.Right);
      bottom = std::max(bottom, b.Bottom);
    }
    m.Width = right - left;
    m.Height = bottom - top;
  }
  std::unordered_map<std::string, int> index;
  // Maps names to box indices; with a duplicate name, emplace keeps the first box.
  for (std::size_t i = 0; i < boxes.size(); ++i) index.emplace(*boxes[i].Name, static_cast<int>(i));
  std::vector<TSegment> segments;
  for (const auto& [from, to] : graph.Edges) {
    auto a = index.find(from), b = index.find(to);
    // Edges naming a node without a shape, or joining a box to itself, are not measured.
    if (a == index.end() || b == index.end() || a->second == b->second) continue;
    const TBox& p = boxes[static_cast<std::size_t>(a->second)];
    const TBox& c = boxes[static_cast<std::size_t>(b->second)];
    TSegment s{(p.Left + p.Right) / 2.0,
               (p.Top + p.Bottom) / 2.0,
               (c.Left + c.Right) / 2.0,
               (c.Top + c.Bottom) / 2.0,
               a->second,
               b->second};
    m.TotalLength += std::hypot(s.X2 - s.X1, s.Y2 - s.Y1);
    segments.push_back(s);
  }
  m.Connections = static_cast<int>(segments.size());
  // Segments sorted by their left end: only those whose x ranges meet are compared.
  for (TSegment& s : segments)
    if (s.X1 > s.X2) {
      // X1 becomes the left end, which the sort and the early stop rely on; the length is already
      // summed, so swapping does not change it.
      std::swap(s.X1, s.X2);
      std::swap(s.Y1, s.Y2);
    }
  std::sort(segments.begin(), segments.end(),
            [](const TSegment& a, const TSegment& b) { return a.X1 < b.X1; });
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const TSegment& s = segments[i];
    // Uses <= so that a segment starting exactly at s's right end is still tested.
    for (std::size_t j = i + 1; j < segments.size() && segments[j].X1 <= s.X2; ++j) {
      const TSegment& t = segments[j];
      // Segments sharing a box meet at its centre, so they are skipped rather than counted.
      if (s.A == t.A || s.A == t.B || s.B == t.A || s.B == t.B) continue;
      if (ProperlyCross(s, t)) ++m.Crossings;
    }
  }
  return m;
}

std::vector<std::pair<std::string, std::string>> OverlappingBoxes(const TLayoutGraph& graph) {
  std::vector<std::pair<std::string, std::string>> pairs;
  ForEachOverlap(Boxes(graph),
                 [&](const TBox& a, const TBox& b) { pairs.emplace_back(*a.Name, *b.Name); });
  return pairs;
}
