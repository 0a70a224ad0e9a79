/*
 * Gives every shape its shared behaviour: a move that clamps to the workspace, box hit tests,
 * bounds and repaint areas, and sizing. Each geometry change ends in GeometryChanged, which writes
 * to the model, asks the container to relay out and marks it changed.
 */
#include "diagram/GrBase.h"

#include <algorithm>

#include "diagram/graph_lib.h"

void TGrBase::GeometryChanged() {
  SaveToModel();
  Container().NeedsRelayout = true;
  Container().Changed(true);
}

void TGrBase::MoveTo(int x, int y) {
  // The lower bound 1 applies first and the upper bound last: with a workspace width of 1000,
  // Width 200 and x 950, X becomes 800. A shape wider than the workspace ends up below 1.
  X = std::min(std::max(x, 1), Container().WorkspaceWidth - Width);
  Y = std::min(std::max(y, 1), Container().WorkspaceHeight - Height);
  GeometryChanged();
}

bool TGrBase::HitBody(int x, int y) const {
  return x >= X && x <= X + Width && y >= Y && y <= Y + Height;
}

bool TGrBase::HitResizeHandle(int, int) const {
  return false;
}
bool TGrBase::HitConnector(int, int) const {
  return false;
}
bool TGrBase::HitLabel(int, int) const {
  return false;
}
int TGrBase::BreakPointAt(int, int) const {
  return -1;
}
std::string TGrBase::GetCaption(int, int) const {
  return {};
}

TGrRect TGrBase::GetBounds() const {
  int x = X, w = Width, y = Y, h = Height;
  // X 100 with Width -30 normalises to left 70, right 100.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  return {x, y, x + w, y + h};
}

TGrRect TGrBase::GetPaintBounds() const {
  // The second rectangle covers the shadow, drawn 4 units down and right, with the same 1-unit
  // margin as the box.
  return GetBounds().Inflated(1, 1).United(GetBounds().Offset(4, 4).Inflated(1, 1));
}

void TGrBase::InvalidateArea() {
  // The 4 covers the shadow.
  Container().UpdateList().AddRect({X, Y, X + Width + 4, Y + Height + 4});
  Dirty = false;
}

void TGrBase::AutoSize() {
  ManualSize = false;
  Recalculate();
  GeometryChanged();
}

void TGrBase::Resize(int w, int h) {
  // Sizes below 10 become 10 in each direction.
  Width = std::max(w, 10);
  Height = std::max(h, 10);
  ManualSize = true;
  GeometryChanged();
}

bool TGrShapeAbs::HitResizeHandle(int x, int y) const {
  // Edges are inclusive, so the handle is the bottom-right square 5 units wide.
  return x >= X + Width - 5 && x <= X + Width && y >= Y + Height - 5 && y <= Y + Height;
}
