#pragma once
// The rubber feedback of gestures: the outline of a move, resize, label drag or
// rubber-band selection, the line being drawn to a target, and the two segments through
// a dragged break point. They are drawn as an overlay above the diagram with a dotted
// black pen, so showing, moving and hiding them never repaints the diagram itself.

#include <vector>

#include "diagram/GrBase.h"

class TGrOutline : public TGrBase {
 public:
  enum class TMode { Move, Resize, Band, Label };
  using TGrBase::TGrBase;

  TMode Mode = TMode::Move;
  bool Shown = false;
  // The mouse position less the outline's top-left corner when the drag began.
  TPoint Grab;
  // The shape being moved, resized or whose label is dragged.
  TGrBase* Subject = nullptr;

  int GetKind() const override { return -1; }
  // Clamped into the workspace like a shape, without touching the container's state.
  void MoveTo(int x, int y) override;
  void Paint(ICanvas& canvas) override;
  // Strictly inside the band on all four sides.
  bool Contains(const TGrRect& r) const;
};

class tgraph_line : public TGrBase {
 public:
  using TGrBase::TGrBase;
  bool Shown = false;
  TPoint From;
  TPoint To;
  int GetKind() const override { return -1; }
  void Paint(ICanvas& canvas) override;
  TGrRect GetBounds() const override;
};

class TGraph_DoubleLine : public TGrBase {
 public:
  using TGrBase::TGrBase;
  bool Shown = false;
  TPoint Previous;
  TPoint Dragged;
  TPoint Next;
  int GetKind() const override { return -1; }
  void Paint(ICanvas& canvas) override;
  TGrRect GetBounds() const override;
};
