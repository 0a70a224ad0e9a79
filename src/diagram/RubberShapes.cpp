/*
 * Paints the rubber-feedback shapes, each with a dotted black pen and no fill, and gives the line
 * shapes bounds spanning their points. The outline also clamps its own moves into the workspace.
 */
#include "diagram/RubberShapes.h"

#include <algorithm>

#include "diagram/Canvas.h"
#include "diagram/graph_lib.h"

namespace {

// The list must not be empty, since its first point seeds the rectangle.
TGrRect Span(std::initializer_list<TPoint> points) {
  TGrRect r{points.begin()->X, points.begin()->Y, points.begin()->X, points.begin()->Y};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

void UseFeedbackPen(ICanvas& canvas) {
  canvas.SetPen({clBlack, TPenStyle::Dot});
  canvas.SetBrushNone();
}

}  // namespace

void TGrOutline::MoveTo(int x, int y) {
  // Each coordinate is clamped to 1..workspace minus size; with width 100 in an 800 workspace, x
  // 750 becomes 700. The min is taken last, so when the outline is wider than the workspace the
  // upper limit wins.
  X = std::min(std::max(x, 1), Container().WorkspaceWidth - Width);
  Y = std::min(std::max(y, 1), Container().WorkspaceHeight - Height);
}

void TGrOutline::Paint(ICanvas& canvas) {
  UseFeedbackPen(canvas);
  const TGrRect r = GetBounds();
  canvas.Polyline({{r.Left, r.Top},
                   {r.Right, r.Top},
                   {r.Right, r.Bottom},
                   {r.Left, r.Bottom},
                   {r.Left, r.Top}});
}

bool TGrOutline::Contains(const TGrRect& r) const {
  const TGrRect band = GetBounds();
  // The comparison is strict, so a rectangle touching the band's edge is not selected.
  return r.Left > band.Left && r.Right < band.Right && r.Top > band.Top && r.Bottom < band.Bottom;
}

void tgraph_line::Paint(ICanvas& canvas) {
  UseFeedbackPen(canvas);
  canvas.Line(From, To);
}

TGrRect tgraph_line::GetBounds() const {
  return Span({From, To});
}

void TGraph_DoubleLine::Paint(ICanvas& canvas) {
  UseFeedbackPen(canvas);
  canvas.Polyline({Previous, Dragged, Next});
}

TGrRect TGraph_DoubleLine::GetBounds() const {
  return Span({Previous, Dragged, Next});
}
