/*
 * Draws and edits the line of one data flow. P holds five route points with the ends at P[0] and
 * P[4], set by SetRoute during routing, and the break points lie between them. The label text
 * comes from the master flow; Recalculate measures it, and GetLabelRect places it for painting,
 * repainting and bounds, so the label has no area until Recalculate has run with a canvas.
 * SaveToModel writes the break points and label offset back, and the layout hooks give free ends
 * their own nodes and store their resulting positions.
 */
#include "diagram/dfd/GrDataFlow.h"

#include <algorithm>
#include <cmath>

#include "core/DataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "diagram/graph_lib.h"

TGrDataFlow::TGrDataFlow(tgraphcontext& container, TDataFlow& flow, const TDataFlow* master,
                         TGrShapeDFD* from, TGrShapeDFD* to)
    : TGrRelationAbs(container),
      m_Flow(&flow),
      m_Master(master ? master : &flow),
      m_From(from),
      m_To(to) {
  BreakPoints = flow.Points;
  LabelOffset = flow.Correction;
  // All five points start at the source position until the first SetRoute.
  P.fill(flow.FromPosition);
}

std::string TGrDataFlow::Label() const {
  return m_Master->Name;
}

TPoint TGrDataFlow::FreeFrom() const {
  return m_Flow->FromPosition;
}

TPoint TGrDataFlow::FreeTo() const {
  return m_Flow->ToPosition;
}

TGrColor TGrDataFlow::Color() const {
  return Container().ColorOn() ? m_Flow->Color : clBlack;
}

bool TGrDataFlow::SetRoute(TPoint start, TPoint end) {
  // Straight: P1 and P3 sit on the ends, P2 in the middle; Route() passes through the
  // break points between them.
  const std::array<TPoint, 5> route{start, start,
                                    TPoint{(start.X + end.X) / 2, (start.Y + end.Y) / 2}, end, end};
  // An unchanged route returns false and queues no repaint.
  if (route == P) return false;
  // The old area is queued before the change and the new area after it, so both get repainted.
  InvalidateArea();
  P = route;
  InvalidateArea();
  return true;
}

void TGrDataFlow::Recalculate() {
  ICanvas* canvas = Container().Canvas();
  // Without a canvas the previous sizes remain; initially the width is 0, so there is no label
  // rect.
  if (!canvas) return;
  canvas->SetFont(Container().Font);
  const std::string label = Label();
  m_LabelWidth = canvas->TextWidth(label);
  m_LabelHeight = label.empty() ? 0 : canvas->TextHeight(label);
}

TGrRect TGrDataFlow::GetLabelRect() const {
  // A zero width gives an empty rect, so nothing is queued or painted for the label.
  if (m_LabelWidth <= 0) return {};
  // Beside the middle of the line, on the left of its direction: two flows running
  // opposite ways between the same boxes keep their labels apart.
  std::vector<TPoint> points{P[0]};
  points.insert(points.end(), BreakPoints.begin(), BreakPoints.end());
  points.push_back(P[4]);
  // The label sits on the middle segment of P[0], the break points and P[4]. With two break points
  // there are four points, half is 1 and the segment runs from points[1] to points[2]; with none,
  // half is 0.
  const std::size_t half = (points.size() - 1) / 2;
  const TPoint a = points[half], b = points[half + 1];
  const TPoint middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
  const int dx = P[4].X - P[0].X, dy = P[4].Y - P[0].Y;
  int x, y;
  // Mostly horizontal lines put the label above when running right and below when running left.
  // Mostly vertical lines put it to the right going down and to the left going up; ties count as
  // horizontal.
  if (std::abs(dx) >= std::abs(dy)) {
    x = middle.X - m_LabelWidth / 2;
    y = dx >= 0 ? middle.Y - m_LabelHeight - 2 : middle.Y + 2;
  } else {
    x = dy >= 0 ? middle.X + 4 : middle.X - m_LabelWidth - 4;
    y = middle.Y - m_LabelHeight / 2;
  }
  // The stored offset is added before clamping, so a label never lands at negative coordinates.
  x = std::max(x + LabelOffset.X, 0);
  y = std::max(y + LabelOffset.Y, 0);
  return {x, y, x + m_LabelWidth, y + m_LabelHeight};
}

int TGrDataFlow::BreakPointAt(int x, int y) const {
  // The base class's break points are checked first; attached ends never answer here.
  const int found = TGrRelationAbs::BreakPointAt(x, y);
  if (found >= 0) return found;
  const int n = static_cast<int>(BreakPoints.size());
  auto near = [&](TPoint p) {
    return std::abs(p.X - x) <= kBreakPointReach && std::abs(p.Y - y) <= kBreakPointReach;
  };
  // The source is tested first, so when both free ends are within reach the source wins.
  if (!m_From && near(P[0])) return n;
  if (!m_To && near(P[4])) return n + 1;
  return -1;
}

int TGrDataFlow::FreeEndOf(int index) const {
  const int n = static_cast<int>(BreakPoints.size());
  if (index == n && !m_From) return 1;
  if (index == n + 1 && !m_To) return 2;
  return 0;
}

void TGrDataFlow::InvalidateArea() {
  TGrRelationAbs::InvalidateArea();
  TUpdateList& queue = Container().UpdateList();
  const TGrRect label = GetLabelRect();
  if (!label.IsEmpty()) queue.AddRect(label.Inflated(1, 1));
  // A square around each end, large enough to cover the arrowhead drawn there.
  for (const TPoint& p : {P[0], P[4]})
    queue.AddRect(TGrRect{p.X, p.Y, p.X + 1, p.Y + 1}.Inflated(kArrowLength + 2, kArrowLength + 2));
}

TGrRect TGrDataFlow::GetPaintBounds() const {
  return TGrRelationAbs::GetPaintBounds().United(GetLabelRect());
}

void TGrDataFlow::PaintArrowhead(ICanvas& canvas, TPoint from, TPoint tip) const {
  const double dx = tip.X - from.X, dy = tip.Y - from.Y;
  const double length = std::hypot(dx, dy);
  // A tip less than one unit from the base point has no direction, so no arrowhead is drawn.
  if (length < 1) return;
  const double ux = dx / length, uy = dy / length;
  // The base point lies the arrow length back along the line, and the two wings are offset
  // perpendicular to it by the half width.
  const double bx = tip.X - ux * kArrowLength, by = tip.Y - uy * kArrowLength;
  auto at = [](double x, double y) {
    return TPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
  };
  canvas.Polyline({at(bx - uy * kArrowHalfWidth, by + ux * kArrowHalfWidth), tip,
                   at(bx + uy * kArrowHalfWidth, by - ux * kArrowHalfWidth)});
}

void TGrDataFlow::Paint(ICanvas& canvas) {
  const tgraphcontext& graph = Container();
  // Selection marks are never printed.
  const bool selected = graph.IsSelected(this) && !graph.Printing;
  const TGrColor color = Color();
  const std::vector<TPoint> route = Route();
  canvas.SetPen({color, m_Flow->Type == 1 ? TPenStyle::Dash : TPenStyle::Solid});
  canvas.Polyline(route);
  canvas.SetPen({color, TPenStyle::Solid});
  // The direction runs from the route point three from the end to the target end; when they
  // coincide, the arrowhead is skipped.
  PaintArrowhead(canvas, route[route.size() - 3], P[4]);

  canvas.SetPen({clBlack, TPenStyle::Solid});
  const TGrColor background = graph.Printing ? clWhite : graph.BackgroundColor();
  auto square = [&](TPoint p, int half) {
    canvas.Rectangle({p.X - half, p.Y - half, p.X + half, p.Y + half});
  };
  // The squares are filled black when selected and with the background otherwise, so they look
  // hollow.
  canvas.SetBrush(selected ? clBlack : background);
  for (const TPoint& p : BreakPoints) square(p, 3);
  if (!m_From) square(P[0], kFreeEndHalf);
  if (!m_To) square(P[4], kFreeEndHalf);
  // Attached ends get squares only while the flow is selected.
  if (selected) {
    if (m_From) square(P[0], 3);
    if (m_To) square(P[4], 3);
  }

  const std::string label = Label();
  if (!label.empty()) {
    canvas.SetFont(graph.Font);
    canvas.SetTextColor(color);
    const TGrRect r = GetLabelRect();
    canvas.TextOut(r.Left, r.Top, label);
  }
}

std::string TGrDataFlow::GetCaption(int, int) const {
  return m_Master->Description;
}

void TGrDataFlow::SaveToModel() {
  m_Flow->Points = BreakPoints;
  m_Flow->Correction = LabelOffset;
}

namespace {

// The node name joins the prefix with the flow ID, so flow 12 gives the prefix followed by "12";
// AddToLayout and ApplyLayout must use the same prefix for a free end to be found.
std::string FreeEndName(const char* prefix, const TDataFlow& flow) {
  return prefix + std::to_string(flow.ID);
}

}  // namespace

void TGrDataFlow::AddToLayout(TLayoutGraph& graph) {
  auto endNode = [&](const TGrShapeDFD* box, const char* freePrefix) {
    // An attached end reuses its box's node; only a free end adds a node of its own.
    if (box) return LayoutNodeName(*box);
    std::string name = FreeEndName(freePrefix, *m_Flow);
    graph.AddNode(name, nullptr, layoutnames::kFreeEndWidth, layoutnames::kFreeEndHeight);
    return name;
  };
  std::string from = endNode(m_From, layoutnames::kNoneFrom);
  std::string to = endNode(m_To, layoutnames::kNoneTo);
  graph.Edges.emplace_back(std::move(from), std::move(to));
}

void TGrDataFlow::ApplyLayout(const TLayoutResults& results) {
  auto place = [&](const TGrShapeDFD* box, const char* freePrefix, TPoint& position) {
    if (box) return;
    auto it = results.find(FreeEndName(freePrefix, *m_Flow));
    // If the results have no node for the free end, its stored position is left unchanged.
    if (it != results.end()) position = {it->second.GetX(), it->second.GetY()};
  };
  place(m_From, layoutnames::kNoneFrom, m_Flow->FromPosition);
  place(m_To, layoutnames::kNoneTo, m_Flow->ToPosition);
  // Layout discards the manual break points, and StoreToModel writes the cleared list back.
  BreakPoints.clear();
  StoreToModel();
}
