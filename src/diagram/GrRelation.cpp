/*
 * Builds and paints one relationship line. The constructor copies break points and label offset
 * from the submodel placement when there is one, else from the relationship, and SaveToModel
 * writes them back to the same record. SetRoute turns the two connection points into P0..P4 for
 * the loop, straight or orthogonal case, and queues a repaint only when the route changed.
 * Recalculate must run with a canvas before the label and cardinality rectangles have a size, and
 * those rectangles feed InvalidateArea, GetPaintBounds and Paint.
 */
#include "diagram/GrRelation.h"

#include <algorithm>

#include "core/Relace.h"
#include "core/SubmodItem.h"
#include "diagram/Canvas.h"
#include "diagram/ErdContext.h"
#include "diagram/GrEntity.h"

namespace {

// The unit vector pointing out of a side.
TPoint Outward(int side) {
  // Any value other than sdLeft, sdTop or sdRight counts as the bottom side.
  switch (side) {
    case sdLeft:
      return {-1, 0};
    case sdTop:
      return {0, -1};
    case sdRight:
      return {1, 0};
    default:
      return {0, 1};
  }
}

// For direction (1,0) from (100,50), distance 10 and across -4 give (110,46); across turns with
// the direction, so it runs perpendicular to the line.
TPoint Along(TPoint from, TPoint direction, int distance, int across = 0) {
  // "across" runs perpendicular to the direction.
  return {from.X + direction.X * distance - direction.Y * across,
          from.Y + direction.Y * distance + direction.X * across};
}

}  // namespace

TGrRelation::TGrRelation(TErdContext& container, TRelace& relation, TGREntity& parent,
                         TGREntity& child, Tsubmod_item* placement)
    : TGrRelationAbs(container),
      m_Relation(&relation),
      m_Parent(&parent),
      m_Child(&child),
      m_Placement(placement) {
  BreakPoints = placement ? placement->Points : relation.Points;
  LabelOffset = placement ? placement->LabelPosition : relation.Correction;
}

TErdContext& TGrRelation::Erd() const {
  return static_cast<TErdContext&>(Container());
}

// Break points are used only for straight lines; a recursive relationship keeps its fixed loop.
bool TGrRelation::UsesBreakPoints() const {
  return Erd().View().StraightRelationLines && !IsRecursive();
}

TGrColor TGrRelation::Color() const {
  // With colour off every relationship draws black, whatever colour its record holds.
  if (!Container().ColorOn()) return clBlack;
  return m_Placement ? m_Placement->Color : m_Relation->Color;
}

std::string TGrRelation::CardinalityText() const {
  return m_Relation->CardinalityN == -1 ? std::string() : std::to_string(m_Relation->CardinalityN);
}

void TGrRelation::Recalculate() {
  ICanvas* canvas = Container().Canvas();
  if (!canvas) return;
  canvas->SetFont(Container().Font);
  m_LabelWidth = canvas->TextWidth(m_Relation->Name);
  m_LabelHeight = canvas->TextHeight(m_Relation->Name);
  // "N" stands for many in the repaint area.
  const std::string cardinality = m_Relation->CardinalityN == -1 ? "N" : CardinalityText();
  m_CardinalityWidth = canvas->TextWidth(cardinality);
  m_CardinalityHeight = canvas->TextHeight(cardinality);
}

bool TGrRelation::SetRoute(TPoint start, TPoint end) {
  std::array<TPoint, 5> route{};
  route[0] = start;
  route[4] = end;
  // Loop example: start (200,100), end (150,150) gives bends (250,100), (250,200), (150,200), out
  // to the right and below both points.
  if (IsRecursive()) {
    route[1] = {start.X + 50, start.Y};
    route[2] = {start.X + 50, end.Y + 50};
    route[3] = {end.X, end.Y + 50};
  } else if (Erd().View().StraightRelationLines) {
    // P2 and P3 coincide here, so Paint can skip P2 and go from the break points to P3 and P4.
    const TPoint out = Outward(ParentSide);
    // Out of the parent's bottom side by 10, not 20.
    const int parentReach = ParentSide == sdBottom ? 10 : 20;
    route[1] = Along(start, out, parentReach);
    route[2] = route[3] = Along(end, Outward(ChildSide), 20);
  } else if (ParentSide == sdLeft || ParentSide == sdRight) {
    const int m = start.X + (end.X - start.X) / 2;
    route[1] = {m, start.Y};
    route[2] = route[3] = {m, end.Y};
  } else {
    const int m = start.Y + (end.Y - start.Y) / 2;
    route[1] = {start.X, m};
    route[2] = route[3] = {end.X, m};
  }
  // An unchanged route queues nothing and reports false.
  if (route == P) return false;
  // Queuing before and after the assignment repaints both where the line was and where it now is.
  InvalidateArea();
  P = route;
  InvalidateArea();
  return true;
}

TGrRect TGrRelation::GetLabelRect() const {
  // An empty rectangle here also makes HitLabel, GetPaintBounds and InvalidateArea ignore the
  // label.
  if (!Erd().View().DisplayRelationNames) return {};
  // Centred on the midpoint of P1 and P2, shifted by the user's offset and kept at non-negative
  // coordinates.
  const int x = std::max((P[1].X + P[2].X) / 2 + LabelOffset.X - m_LabelWidth / 2, 0);
  const int y = std::max((P[1].Y + P[2].Y) / 2 + LabelOffset.Y, 0);
  return {x, y, x + m_LabelWidth, y + m_LabelHeight};
}

bool TGrRelation::HitLabel(int x, int y) const {
  return Erd().View().DisplayRelationNames && TGrRelationAbs::HitLabel(x, y);
}

TGrRect TGrRelation::CardinalityRect() const {
  const bool straight = Erd().View().StraightRelationLines && !IsRecursive();
  // The straight case anchors at P3, 20 units out from the child; the others at P4 on the child's
  // edge.
  TPoint at = straight ? P[3] : P[4];
  static constexpr TPoint kStraight[] = {{-5, 5}, {10, 5}, {-15, 5}, {10, -20}};
  static constexpr TPoint kOrthogonal[] = {{-15, 10}, {10, -15}, {10, 10}, {10, 10}};
  // A side outside sdLeft..sdBottom falls back to the first table entry.
  const std::size_t side =
      ChildSide >= sdLeft && ChildSide <= sdBottom ? static_cast<std::size_t>(ChildSide) : 0;
  const TPoint offset = (straight ? kStraight : kOrthogonal)[side];
  at = {at.X + offset.X, at.Y + offset.Y};
  return {at.X, at.Y, at.X + m_CardinalityWidth, at.Y + m_CardinalityHeight};
}

void TGrRelation::InvalidateArea() {
  TGrRelationAbs::InvalidateArea();
  TUpdateList& queue = Container().UpdateList();
  const TGrRect label = GetLabelRect();
  if (!label.IsEmpty()) queue.AddRect(label.Inflated(1, 1));
  // The cardinality is drawn only for propagating relationships, so only then is its rectangle
  // queued.
  if (m_Relation->Propagates()) queue.AddRect(CardinalityRect().Inflated(1, 1));
}

TGrRect TGrRelation::GetPaintBounds() const {
  TGrRect r = TGrRelationAbs::GetPaintBounds();
  // United skips an empty label rectangle, so hidden names add nothing to the bounds.
  r = r.United(GetLabelRect()).United(CardinalityRect());
  return r;
}

void TGrRelation::PaintEndMark(ICanvas& canvas, TPoint edge, int side, bool optional) {
  const TPoint d = Outward(side);
  // For side right at edge (100,50) the circle spans (110,46) to (120,54), filled with the
  // background so the line does not show through it.
  if (optional) {
    const TPoint a = Along(edge, d, 10, -4);
    const TPoint b = Along(edge, d, 20, 4);
    canvas.SetBrush(Container().BackgroundColor());
    canvas.Ellipse(
        {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
  } else {
    // The mandatory mark is a bar 8 units long across the line, 10 out from the edge.
    canvas.Line(Along(edge, d, 10, -4), Along(edge, d, 10, 4));
  }
}

void TGrRelation::PaintCrowsFoot(ICanvas& canvas, TPoint edge, int side) {
  const TPoint d = Outward(side);
  const TPoint from = Along(edge, d, 10);
  // Two strokes from 10 out back to points 4 either side of the edge point form the fork.
  canvas.Line(from, Along(edge, d, 0, -4));
  canvas.Line(from, Along(edge, d, 0, 4));
}

void TGrRelation::Paint(ICanvas& canvas) {
  const tgraphcontext& graph = Container();
  const bool selected = graph.IsSelected(this);
  const TGrColor color = Color();
  const TGrColor background = graph.BackgroundColor();
  // Bend handles at P1..P3 appear only on screen, filled black when selected.
  if (!graph.Printing) {
    canvas.SetPen({clBlack, TPenStyle::Solid});
    canvas.SetBrush(selected ? clBlack : background);
    for (int i = 1; i <= 3; ++i)
      canvas.Rectangle({P[static_cast<std::size_t>(i)].X - 3, P[static_cast<std::size_t>(i)].Y - 3,
                        P[static_cast<std::size_t>(i)].X + 3,
                        P[static_cast<std::size_t>(i)].Y + 3});
  }
  // Identifying draws solid, non-identifying dashed, any other type dash-dot.
  const TPenStyle style = m_Relation->Type == rtIdentifying      ? TPenStyle::Solid
                          : m_Relation->Type == rtNonIdentifying ? TPenStyle::Dash
                                                                 : TPenStyle::DashDot;
  canvas.SetPen({color, style});
  std::vector<TPoint> route{P[0], P[1]};
  if (UsesBreakPoints()) route.insert(route.end(), BreakPoints.begin(), BreakPoints.end());
  // P2 is drawn only for the loop; the other routes set it equal to P3.
  if (IsRecursive()) route.push_back(P[2]);
  route.push_back(P[3]);
  route.push_back(P[4]);
  canvas.Polyline(route);
  if (UsesBreakPoints() && !BreakPoints.empty()) {
    canvas.SetPen({clBlack, TPenStyle::Solid});
    // Printing fills the squares white; on screen a selection fills them black, otherwise the
    // background.
    canvas.SetBrush(selected && !graph.Printing ? clBlack : graph.Printing ? clWhite : background);
    for (const TPoint& p : BreakPoints) canvas.Rectangle({p.X - 3, p.Y - 3, p.X + 3, p.Y + 3});
  }
  if (m_Relation->Propagates()) {
    canvas.SetPen({color, TPenStyle::Solid});
    PaintEndMark(canvas, P[0], ParentSide, m_Relation->PartialityParent != 0);
    PaintEndMark(canvas, P[4], ChildSide, m_Relation->PartialityChild != 0);
    // Any cardinality other than one, many included, gets a crow's foot at the child end.
    if (m_Relation->CardinalityN != 1) PaintCrowsFoot(canvas, P[4], ChildSide);
    const std::string cardinality = CardinalityText();
    // Many yields an empty text, so only a fixed number is written.
    if (!cardinality.empty()) {
      canvas.SetFont(graph.Font);
      canvas.SetTextColor(color);
      const TGrRect r = CardinalityRect();
      canvas.TextOut(r.Left, r.Top, cardinality);
    }
  }
  if (Erd().View().DisplayRelationNames && !m_Relation->Name.empty()) {
    canvas.SetFont(graph.Font);
    canvas.SetTextColor(color);
    const TGrRect r = GetLabelRect();
    canvas.TextOut(r.Left, r.Top, m_Relation->Name);
  }
}

std::string TGrRelation::GetCaption(int, int) const {
  return m_Relation->Description;
}

void TGrRelation::SaveToModel() {
  // Writes back to the record the constructor read from.
  if (m_Placement) {
    m_Placement->Points = BreakPoints;
    m_Placement->LabelPosition = LabelOffset;
  } else {
    m_Relation->Points = BreakPoints;
    m_Relation->Correction = LabelOffset;
  }
}
