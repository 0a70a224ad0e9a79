#pragma once
// The shapes of the graph library: TGrBase, the base of every shape, and the abstract
// kinds the diagrams derive from (boxes with a resize handle, the entity box, the title
// stamp). Lines are TGrRelationAbs (GrRelationAbs.h). A shape belongs to one container,
// which owns it; its position and size are diagram units.

#include <cstdint>
#include <string>

#include "core/Point.h"
#include "diagram/GrGeometry.h"

class ICanvas;
class tgraphcontext;

// The kind codes that GetKind returns.
enum TGrKind : int {
  gkEntity = 0,
  gkTitle = 1,
  gkNote = 2,
  gkRelation = 3,
  gkProcess = 4,
  gkDataStore = 5,
  gkTerminator = 6,
  gkDataFlow = 7,
};

class TGrBase {
 public:
  explicit TGrBase(tgraphcontext& container) : m_Container(&container) {}
  virtual ~TGrBase() = default;
  TGrBase(const TGrBase&) = delete;
  TGrBase& operator=(const TGrBase&) = delete;

  tgraphcontext& Container() const { return *m_Container; }

  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  // Only visible shapes are painted.
  bool Visible = true;
  // Set at creation, cleared the first time the shape queues its area.
  bool Dirty = true;
  // The user has resized the shape; automatic sizing keeps the size.
  bool ManualSize = false;

  // Draws the shape in diagram units on the canvas.
  virtual void Paint(ICanvas& canvas) { (void)canvas; }
  void Show(ICanvas& canvas) { Paint(canvas); }
  // Keeps the shape inside the workspace (at least 1, at most workspace size - size).
  virtual void MoveTo(int x, int y);
  void MoveBy(int dx, int dy) { MoveByImpl(dx, dy); }
  // Inside the box, edges included.
  virtual bool HitBody(int x, int y) const;
  virtual bool HitResizeHandle(int x, int y) const;
  virtual bool HitConnector(int x, int y) const;
  virtual bool HitLabel(int x, int y) const;
  // The index of the break point near the point, or -1.
  virtual int BreakPointAt(int x, int y) const;
  // Shapes registering in the container's line list (lines, title stamps) say so.
  virtual bool RegistersInLineList() const { return false; }
  TPoint GetCenter() const { return {X + Width / 2, Y + Height / 2}; }
  // Recomputes what depends on the model and the view (text, size).
  virtual void Recalculate() {}
  // The hint text at a point.
  virtual std::string GetCaption(int x, int y) const;
  // (X, Y, X + Width, Y + Height), a negative width or height normalised first.
  virtual TGrRect GetBounds() const;
  // What painting may touch (bounds with shadow and labels), for partial repaints.
  virtual TGrRect GetPaintBounds() const;
  // Queues the shape's area for repainting.
  virtual void InvalidateArea();
  void InvalidateIfDirty() {
    if (Dirty) InvalidateArea();
  }
  // Back to the computed size.
  virtual void AutoSize();
  virtual void MoveLabel(int x, int y) {
    (void)x;
    (void)y;
  }
  // At least 10 x 10; marks the size manual.
  virtual void Resize(int w, int h);
  virtual int GetKind() const = 0;
  // Writes the geometry to the model object after X, Y or the break points were set
  // directly (the automatic layout).
  void StoreToModel() { SaveToModel(); }
  bool IsLine() const { return GetKind() == gkRelation || GetKind() == gkDataFlow; }
  // The name label of a line (diagram units); empty without one.
  virtual TGrRect GetLabelRect() const { return {}; }
  virtual void SetLabelPosition(int x, int y) { MoveLabel(x, y); }
  virtual TPoint GetLabelOffset() const { return {}; }

 protected:
  // Writes position, size or break points back to the model object (diagrams that show
  // a model override it); called whenever the geometry changes.
  virtual void SaveToModel() {}
  virtual void MoveByImpl(int dx, int dy) { MoveTo(X + dx, Y + dy); }
  // Geometry changed: the container relays out at the next full paint and is modified.
  void GeometryChanged();

 private:
  tgraphcontext* m_Container;
};

// A box with a 5 x 5 resize handle at its bottom-right corner.
class TGrShapeAbs : public TGrBase {
 public:
  using TGrBase::TGrBase;
  bool HitResizeHandle(int x, int y) const override;
};

// The base of the entity box.
class TGrEntityAbs : public TGrShapeAbs {
 public:
  using TGrShapeAbs::TGrShapeAbs;
};

// The base of the title stamp; it lives in the line list, below the boxes.
class tgraph_razitko_abs : public TGrBase {
 public:
  using TGrBase::TGrBase;
  bool RegistersInLineList() const override { return true; }
};
