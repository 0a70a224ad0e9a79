#pragma once
// tgraphcontext: the container under every diagram. It owns the shapes (boxes) and
// lines, paints them on a canvas through the zoom mapping, keeps the selection, queues
// the areas to repaint, and turns plain mouse events into the gestures of a diagram
// editor: select, rubber-band select, move, resize, draw a connecting line, drag a break
// point, drag a line's name label. It knows nothing of entities; the diagrams derive
// their shapes from GrBase.h and give the virtual hooks their meaning.
//
//   tgraphcontext graph(measuringCanvas);
//   graph.SetRepaintTarget(&window);
//   graph.MouseDown(x, y, ssLeft);            // diagram units
//   graph.MouseMove(ssLeft, x + 40, y);       // drags the outline
//   graph.MouseUp(DiagramToDevice(x + 40, zoom), ...);   // device pixels
//
// Coordinates are diagram units (1/100 inch; at zoom 100 one unit is one pixel), the
// origin the top-left corner of the workspace, y growing downwards.

#include <functional>
#include <memory>
#include <vector>

#include "core/Font.h"
#include "diagram/Canvas.h"
#include "diagram/GrBase.h"
#include "diagram/GrRelationAbs.h"
#include "diagram/RubberShapes.h"
#include "diagram/UpdateList.h"

// Keys and buttons held during a mouse event.
enum TShiftState : unsigned {
  ssShift = 1u << 0,
  ssCtrl = 1u << 1,
  ssLeft = 1u << 2,
  ssRight = 1u << 3,
};

// The selection: a list of shapes plus the focused shape.
class tlistselected {
 public:
  std::vector<TGrBase*> List;
  TGrBase* Focused = nullptr;
  // Cleared while the selection is being emptied; no shape counts as selected then.
  bool Active = true;
  // The selection's top-left corner when a drag began.
  TPoint Origin;

  bool InList(const TGrBase* s) const;
  void Remove(const TGrBase* s);
};

// Drag states.
enum class TDragState { Idle = 0, Outline = 1, RubberLine = 2, BreakPoint = 3, Attribute = 4 };

class tgraphcontext {
 public:
  // The canvas measures texts while nothing is painted (and is painted on by PaintAll).
  explicit tgraphcontext(ICanvas* canvas = nullptr);
  virtual ~tgraphcontext();
  tgraphcontext(const tgraphcontext&) = delete;
  tgraphcontext& operator=(const tgraphcontext&) = delete;

  // --- Shapes ---
  // Takes a new shape into the shape list, or the line list for lines and stamps.
  template <class T>
  T& Adopt(std::unique_ptr<T> shape) {
    T& ref = *shape;
    Register(std::move(shape));
    return ref;
  }
  const std::vector<std::unique_ptr<TGrBase>>& Shapes() const { return m_Shapes; }
  const std::vector<std::unique_ptr<TGrBase>>& Lines() const { return m_Lines; }
  // Frees one shape or line, forgetting every reference to it.
  void Remove(TGrBase* shape);
  // Empties the selection and frees every shape and line.
  void ClearAll();
  // The topmost shape under the point: shapes first, then lines, each from the last.
  TGrBase* ShapeAt(int x, int y) const;
  // Moves a box to the end of the shape list (painted last, on top).
  void BringToFront(TGrBase* shape);

  // --- Selection ---
  tlistselected& Selection() { return m_Selection; }
  bool IsSelected(const TGrBase* s) const;
  // Selected while the list holds at most one shape.
  bool IsSoleSelected(const TGrBase* s) const;
  // Empties the selection; each formerly selected shape is queued for repainting.
  void ClearSelection();
  // The focused shape and the listed ones.
  std::vector<TGrBase*> SelectedShapes() const;
  TGrRect SelectedBounds() const;
  virtual void MoveSelectionBy(int dx, int dy);
  void AlignLefts();
  void AlignRights();
  void AlignTops();
  void AlignBottoms();
  void AlignToGrid();

  // --- Painting ---
  ICanvas* Canvas() const { return m_Canvas; }
  void SetCanvas(ICanvas* canvas) { m_Canvas = canvas; }
  TMapping Mapping() const;
  // Zoom in percent: viewport extent over window extent.
  int Zoom() const { return ViewportExtX * 100 / std::max(WindowExtX, 1); }
  void SetZoom(int zoom);
  // Diagram units to device pixels and back at the current mapping.
  TPoint ToDevice(TPoint p) const;
  TPoint ToDiagram(TPoint device) const;
  // Applies the mapping, recalculates every line and shape, flushes the repaint queue.
  void Prepare();
  // Page boundaries, grid and page numbers (by the switches), a pending relayout, the
  // lines, then the shapes. With a clip, only what may touch it is painted.
  void PaintAll(bool reload, const TGrRect* clip = nullptr);
  // Paints on another canvas (an image or printer page) and restores the own one.
  void PaintOn(ICanvas& canvas, bool reload);
  // Paints the rubber feedback that is shown.
  void PaintOverlay(ICanvas& canvas);
  // The background of the view; white when printing without colour.
  TGrColor BackgroundColor() const;
  // Whether colours are drawn (not printing, or printing with colour).
  bool ColorOn() const { return !Printing || ColorPrinting; }

  // --- Repaint queue ---
  TUpdateList& UpdateList() { return m_Updates; }
  void SetRepaintTarget(IRepaintTarget* target) { m_Target = target; }
  IRepaintTarget* RepaintTarget() const { return m_Target; }
  // Sends the queued areas to the window and empties the queue.
  void FlushUpdates() { m_Updates.Flush(*this, m_Target); }

  // --- Mouse (diagram units, but MouseUp takes device pixels) ---
  void MouseDown(int x, int y, unsigned shift);
  void MouseMove(unsigned shift, int x, int y);
  void MouseUp(int deviceX, int deviceY);
  // Cancels an outline drag, a rubber line or an attribute drag.
  void CancelDrag();
  // Called on mouse moves: the container, the shape under the mouse (none while a
  // button is held), the device and the diagram position.
  std::function<void(tgraphcontext&, TGrBase*, TPoint, TPoint)> OnMouseEvent;

  // --- Hooks the diagrams give meaning to ---
  // The diagram changed; the designer marks its model modified.
  virtual void Changed(bool flag) { (void)flag; }
  virtual void ConnectShapes(TGrBase* from, TGrBase* to) {
    (void)from;
    (void)to;
  }
  // Begins a rubber line from the shape at the point (drag state 2).
  virtual void StartLineFrom(TGrBase* shape, int x, int y);
  // Begins dragging a line's break point (drag state 3).
  virtual void StartBreakPointDrag(TGrRelationAbs* line, int index);
  // Puts the dragged break point where the double line's middle is.
  virtual void CommitBreakPointDrag();
  virtual void DropAttribute(int x, int y, bool copy) {
    (void)x;
    (void)y;
    (void)copy;
  }
  // Enters drag state 4 when an attribute line is under the point.
  virtual void StartAttributeDrag(TGrBase* entity, int x, int y) {
    (void)entity;
    (void)x;
    (void)y;
  }
  virtual void DoubleClick() {}
  // Recomputes the connections of the lines.
  virtual void Relayout() {}
  // Stores each box's rectangle on the current target in its model object.
  virtual void CalcCoordinates() {}

  // --- State ---
  TGrBase* CurrentShape = nullptr;
  TGrBase* HoverShape = nullptr;
  TGrBase* LineStartShape = nullptr;
  TGrBase* AttributeDragShape = nullptr;
  // Printer page size in diagram units.
  int PageWidth = 750;
  int PageHeight = 1000;
  // The page painted on a printer or image, from 1.
  int PageColumn = 1;
  int PageRow = 1;
  int WorkspaceWidth = 20 * 750;
  int WorkspaceHeight = 20 * 1000;
  int WindowExtX = 100;
  int WindowExtY = 100;
  int ViewportExtX = 100;
  int ViewportExtY = 100;
  TDragState DragState = TDragState::Idle;
  // 0 the pointer; other tools belong to the designer.
  int ToolMode = 0;
  bool NeedsRelayout = false;
  bool MouseDownFlag = false;
  TPoint LastPos;
  unsigned LastShift = 0;
  // Painting on a printer or export target: no selection marks, colours only with
  // ColorPrinting.
  bool Printing = false;
  // The global colour-printing switch.
  bool ColorPrinting = false;
  // The global page-visibility switch: page boundaries on screen, page numbers always.
  bool PageVisible = false;
  TFont Font;
  TGrColor Background = clWhite;
  // The visible part of the window in device pixels (grid dots are drawn only there).
  TGrRect VisibleClient;
  int GridStepX = GridStep(100);
  int GridStepY = GridStep(100);
  int GridSizeX = 100;
  int GridSizeY = 100;
  bool SnapToGrid = false;
  bool ShowGrid = false;
  bool Shadow = false;

  TGrOutline& Outline() { return *m_Outline; }
  tgraph_line& RubberLine() { return *m_Line; }
  TGraph_DoubleLine& DoubleLine() { return *m_DoubleLine; }
  // The line whose break point is being dragged, and the point's index.
  TGrRelationAbs* DraggedLine = nullptr;
  int DraggedIndex = -1;

 protected:
  // Page boundaries and page numbers, grid dots.
  void PaintPages(ICanvas& canvas, bool boundaries);
  void PaintGrid(ICanvas& canvas);
  // Invalidates the overlay area of a rubber shape (before and after a change).
  void OverlayChanged(const TGrRect& before, const TGrRect& after);

 private:
  void Register(std::unique_ptr<TGrBase> shape);
  void BeginOutline(TGrOutline::TMode mode, TGrBase* subject, const TGrRect& r, TPoint grab);
  void EndOutline();
  void QueueSelection();

  std::vector<std::unique_ptr<TGrBase>> m_Shapes;
  std::vector<std::unique_ptr<TGrBase>> m_Lines;
  tlistselected m_Selection;
  ICanvas* m_Canvas = nullptr;
  IRepaintTarget* m_Target = nullptr;
  TUpdateList m_Updates;
  std::unique_ptr<TGrOutline> m_Outline;
  std::unique_ptr<tgraph_line> m_Line;
  std::unique_ptr<TGraph_DoubleLine> m_DoubleLine;
};
