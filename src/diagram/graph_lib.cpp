/*
 * Owns a diagram's shapes and lines, and drives selection, alignment, painting and mouse gestures
 * over them. Items live in two owning lists. Painting walks lines and then shapes. Hit testing
 * walks shapes and then lines, each list from the back, so within a list the last added or raised
 * item wins. Remove and ClearAll must clear every raw pointer the context keeps before the owner
 * is destroyed. Gestures form a state machine in DragState: MouseDown picks the shape and
 * selection, MouseMove starts and updates an outline, rubber line or break-point drag on the
 * overlay, MouseUp commits it and returns to Idle, and OverlayChanged reports overlay areas to
 * m_Target in device coordinates.
 */
#include "diagram/graph_lib.h"

#include <algorithm>
#include <string>

bool tlistselected::InList(const TGrBase* s) const {
  return std::find(List.begin(), List.end(), s) != List.end();
}

void tlistselected::Remove(const TGrBase* s) {
  // Erase-remove drops every occurrence of the item.
  List.erase(std::remove(List.begin(), List.end(), s), List.end());
  // The focused item can sit outside List, so it is cleared separately.
  if (Focused == s) Focused = nullptr;
}

tgraphcontext::tgraphcontext(ICanvas* canvas)
    : m_Canvas(canvas),
      m_Outline(std::make_unique<TGrOutline>(*this)),
      m_Line(std::make_unique<tgraph_line>(*this)),
      m_DoubleLine(std::make_unique<TGraph_DoubleLine>(*this)) {}

tgraphcontext::~tgraphcontext() = default;

// --- Shapes ---

void tgraphcontext::Register(std::unique_ptr<TGrBase> shape) {
  // The chosen list decides paint order and hit priority.
  if (shape->RegistersInLineList())
    m_Lines.push_back(std::move(shape));
  else
    m_Shapes.push_back(std::move(shape));
}

void tgraphcontext::Remove(TGrBase* shape) {
  // Every stored pointer to the shape is cleared before the owning pointer destroys it; a pointer
  // left behind would dangle.
  m_Selection.Remove(shape);
  for (TGrBase** ref : {&CurrentShape, &HoverShape, &LineStartShape, &AttributeDragShape})
    if (*ref == shape) *ref = nullptr;
  if (m_Outline->Subject == shape) m_Outline->Subject = nullptr;
  if (DraggedLine == shape) DraggedLine = nullptr;
  // Erasing destroys the shape, so it must not be used after this loop; only the first match is
  // removed.
  for (auto* list : {&m_Shapes, &m_Lines}) {
    auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == shape; });
    if (it != list->end()) {
      list->erase(it);
      return;
    }
  }
}

void tgraphcontext::ClearAll() {
  m_Selection.List.clear();
  m_Selection.Focused = nullptr;
  CurrentShape = HoverShape = LineStartShape = AttributeDragShape = nullptr;
  m_Outline->Subject = nullptr;
  DraggedLine = nullptr;
  m_Shapes.clear();
  m_Lines.clear();
}

TGrBase* tgraphcontext::ShapeAt(int x, int y) const {
  for (const auto* list : {&m_Shapes, &m_Lines}) {
    // Walks from the back so the topmost item is tested first. Shapes are tested before lines, so
    // a box wins over a line crossing it.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      const TGrBase& s = **it;
      if (s.HitBody(x, y) || s.HitLabel(x, y) || s.HitResizeHandle(x, y) || s.HitConnector(x, y))
        return it->get();
    }
  }
  return nullptr;
}

void tgraphcontext::BringToFront(TGrBase* shape) {
  auto it = std::find_if(m_Shapes.begin(), m_Shapes.end(),
                         [&](const auto& p) { return p.get() == shape; });
  if (it == m_Shapes.end()) return;
  // Rotating moves the shape to the end and keeps the others in order: raising A in [A, B, C]
  // gives [B, C, A], which is painted last and hit first.
  std::rotate(it, it + 1, m_Shapes.end());
}

// --- Selection ---

bool tgraphcontext::IsSelected(const TGrBase* s) const {
  // While Active is off, every item reports as not selected.
  return m_Selection.Active && s && (m_Selection.Focused == s || m_Selection.InList(s));
}

bool tgraphcontext::IsSoleSelected(const TGrBase* s) const {
  // Sole when at most one item is listed, which includes a focused item with an empty list.
  return IsSelected(s) && m_Selection.List.size() <= 1;
}

void tgraphcontext::ClearSelection() {
  // The selected items are copied before clearing so their areas can be invalidated, and Active is
  // turned off so they repaint as unselected.
  std::vector<TGrBase*> former = SelectedShapes();
  m_Selection.Active = false;
  m_Selection.List.clear();
  m_Selection.Focused = nullptr;
  for (TGrBase* s : former) s->InvalidateArea();
  m_Selection.Active = true;
}

std::vector<TGrBase*> tgraphcontext::SelectedShapes() const {
  std::vector<TGrBase*> all;
  // The focused item comes first, and List entries equal to it are skipped so nothing appears
  // twice.
  if (m_Selection.Focused) all.push_back(m_Selection.Focused);
  for (TGrBase* s : m_Selection.List)
    if (s != m_Selection.Focused) all.push_back(s);
  return all;
}

TGrRect tgraphcontext::SelectedBounds() const {
  TGrRect r;
  for (const TGrBase* s : SelectedShapes()) r = r.United(s->GetBounds());
  return r;
}

void tgraphcontext::MoveSelectionBy(int dx, int dy) {
  // With an empty list only the focused item moves; otherwise only the listed items move.
  if (m_Selection.List.empty()) {
    if (m_Selection.Focused) m_Selection.Focused->MoveBy(dx, dy);
    return;
  }
  for (TGrBase* s : m_Selection.List) s->MoveBy(dx, dy);
}

void tgraphcontext::QueueSelection() {
  for (TGrBase* s : SelectedShapes()) s->InvalidateArea();
}

namespace {

template <class Place>
void AlignEach(const std::vector<TGrBase*>& shapes, Place place) {
  for (TGrBase* s : shapes) {
    // Invalidating both before and after the move repaints both the old and the new area.
    s->InvalidateArea();
    place(*s);
    s->InvalidateArea();
  }
}

}  // namespace

void tgraphcontext::AlignLefts() {
  if (m_Selection.List.empty()) return;
  // Seeded with the first item and then minimised: X values 40, 25 and 60 give 25.
  int left = m_Selection.List.front()->X;
  for (const TGrBase* s : m_Selection.List) left = std::min(left, s->X);
  AlignEach(m_Selection.List, [&](TGrBase& s) { s.MoveTo(left, s.Y); });
}

void tgraphcontext::AlignRights() {
  if (m_Selection.List.empty()) return;
  int right = m_Selection.List.front()->X + m_Selection.List.front()->Width;
  for (const TGrBase* s : m_Selection.List) right = std::max(right, s->X + s->Width);
  // Right edges are aligned by placing each item at the rightmost edge minus its own width.
  AlignEach(m_Selection.List, [&](TGrBase& s) { s.MoveTo(right - s.Width, s.Y); });
}

void tgraphcontext::AlignTops() {
  if (m_Selection.List.empty()) return;
  int top = m_Selection.List.front()->Y;
  for (const TGrBase* s : m_Selection.List) top = std::min(top, s->Y);
  AlignEach(m_Selection.List, [&](TGrBase& s) { s.MoveTo(s.X, top); });
}

void tgraphcontext::AlignBottoms() {
  if (m_Selection.List.empty()) return;
  int bottom = m_Selection.List.front()->Y + m_Selection.List.front()->Height;
  for (const TGrBase* s : m_Selection.List) bottom = std::max(bottom, s->Y + s->Height);
  AlignEach(m_Selection.List, [&](TGrBase& s) { s.MoveTo(s.X, bottom - s.Height); });
}

void tgraphcontext::AlignToGrid() {
  AlignEach(SelectedShapes(),
            [&](TGrBase& s) { s.MoveTo(SnapValue(s.X, GridStepX), SnapValue(s.Y, GridStepY)); });
}

// --- Painting ---

TMapping tgraphcontext::Mapping() const {
  // Shifts the origin to the top-left of the 1-based page: PageColumn 2 with PageWidth 800 gives
  // an X offset of 800.
  return {WindowExtX,
          WindowExtY,
          ViewportExtX,
          ViewportExtY,
          (PageColumn - 1) * PageWidth,
          (PageRow - 1) * PageHeight};
}

void tgraphcontext::SetZoom(int zoom) {
  // The zoom works as a percentage: with a window extent of 100 and zoom 150, diagram 100 maps to
  // device 150. A zoom below 1 is raised to 1 so the extent is never zero.
  WindowExtX = WindowExtY = 100;
  ViewportExtX = ViewportExtY = std::max(zoom, 1);
}

TPoint tgraphcontext::ToDevice(TPoint p) const {
  // The product is formed in 64 bits so large coordinates times the extent cannot overflow int,
  // and the divisor is kept at least 1.
  return {static_cast<int>(
              RoundDivEven(static_cast<std::int64_t>(p.X) * ViewportExtX, std::max(WindowExtX, 1))),
          static_cast<int>(RoundDivEven(static_cast<std::int64_t>(p.Y) * ViewportExtY,
                                        std::max(WindowExtY, 1)))};
}

TPoint tgraphcontext::ToDiagram(TPoint device) const {
  // The inverse of ToDevice, with the window and viewport extents swapped.
  return {static_cast<int>(RoundDivEven(static_cast<std::int64_t>(device.X) * WindowExtX,
                                        std::max(ViewportExtX, 1))),
          static_cast<int>(RoundDivEven(static_cast<std::int64_t>(device.Y) * WindowExtY,
                                        std::max(ViewportExtY, 1)))};
}

TGrColor tgraphcontext::BackgroundColor() const {
  return ColorOn() ? Background : clWhite;
}

void tgraphcontext::Prepare() {
  if (m_Canvas) {
    m_Canvas->SetMapping(Mapping());
    m_Canvas->SetFont(Font);
  }
  // Items are recalculated even without a canvas; each Recalculate handles a missing canvas
  // itself.
  for (const auto& line : m_Lines) line->Recalculate();
  for (const auto& shape : m_Shapes) shape->Recalculate();
  FlushUpdates();
}

namespace {

// "[column,row]". Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about
// the chain of concatenations.
std::string PageNumberText(int column, int row) {
  std::string text = "[";
  text += std::to_string(column);
  text += ',';
  text += std::to_string(row);
  text += ']';
  return text;
}

}  // namespace

void tgraphcontext::PaintPages(ICanvas& canvas, bool boundaries) {
  // The loops below step by the page size and divide by it, so a page size of zero or less would
  // never end or would divide by zero.
  if (PageWidth <= 0 || PageHeight <= 0) return;
  if (boundaries) {
    canvas.SetPen({clBlack, TPenStyle::Dot});
    // Boundaries are drawn at every whole multiple of the page size inside the workspace, not at
    // zero.
    for (int x = PageWidth; x < WorkspaceWidth; x += PageWidth)
      canvas.Line({x, 0}, {x, WorkspaceHeight});
    for (int y = PageHeight; y < WorkspaceHeight; y += PageHeight)
      canvas.Line({0, y}, {WorkspaceWidth, y});
  }
  if (PageVisible) {
    canvas.SetFont(Font);
    canvas.SetTextColor(clBlack);
    // Two columns and rows are added beyond the whole pages: a 2000-wide workspace with 800-wide
    // pages numbers 4 columns.
    const int columns = WorkspaceWidth / PageWidth + 2;
    const int rows = WorkspaceHeight / PageHeight + 2;
    for (int column = 1; column <= columns; ++column)
      for (int row = 1; row <= rows; ++row)
        canvas.TextOut((column - 1) * PageWidth + 5, (row - 1) * PageHeight + 5,
                       PageNumberText(column, row));
  }
}

void tgraphcontext::PaintGrid(ICanvas& canvas) {
  // No grid when it is switched off, at a Zoom() of 50 or less, or when nothing is visible.
  if (!ShowGrid || Zoom() <= 50 || VisibleClient.IsEmpty()) return;
  const TPoint a = ToDiagram({VisibleClient.Left, VisibleClient.Top});
  const TPoint b = ToDiagram({VisibleClient.Right, VisibleClient.Bottom});
  const int sx = std::max(GridStepX, 1), sy = std::max(GridStepY, 1);
  // Rounds up to the first grid multiple at or after the visible edge, never below 0: with a.X =
  // 23 and a step of 10 it gives 30.
  const int x0 = (std::max(a.X, 0) + sx - 1) / sx * sx;
  const int y0 = (std::max(a.Y, 0) + sy - 1) / sy * sy;
  for (int y = y0; y <= b.Y; y += sy)
    for (int x = x0; x <= b.X; x += sx) canvas.SetPixel(x, y, clBlack);
}

void tgraphcontext::PaintAll(bool reload, const TGrRect* clip) {
  if (!m_Canvas) return;
  ICanvas& canvas = *m_Canvas;
  canvas.SetMapping(Mapping());
  if (reload) {
    // The grid steps are recomputed from the grid sizes only when reload is set.
    GridStepX = GridStep(GridSizeX);
    GridStepY = GridStep(GridSizeY);
  }
  // Boundaries and grid dots belong to the screen; page numbers follow the switch.
  if (!Printing) {
    PaintPages(canvas, PageVisible);
    PaintGrid(canvas);
  } else if (PageVisible) {
    PaintPages(canvas, false);
  }
  // Relayout runs before drawing so lines are painted on their current routes.
  if (NeedsRelayout) {
    Relayout();
    NeedsRelayout = false;
  }
  canvas.SetFont(Font);
  // Lines are painted first so the boxes cover their ends.
  for (const auto* list : {&m_Lines, &m_Shapes}) {
    for (const auto& item : *list) {
      if (!item->Visible) continue;
      // With a clip rectangle given, items whose paint bounds miss it are skipped.
      if (clip && !item->GetPaintBounds().Intersects(*clip)) continue;
      item->Show(canvas);
    }
  }
}

void tgraphcontext::PaintOn(ICanvas& canvas, bool reload) {
  ICanvas* own = m_Canvas;
  m_Canvas = &canvas;
  // The guard's destructor puts the context's own canvas back, even if painting throws.
  struct TRestore {
    tgraphcontext& graph;
    ICanvas* own;
    ~TRestore() { graph.m_Canvas = own; }
  } restore{*this, own};
  // Prepare sets up the mapping and sizes first, then coordinates are calculated, and only then is
  // everything painted.
  Prepare();
  CalcCoordinates();
  PaintAll(reload);
}

void tgraphcontext::PaintOverlay(ICanvas& canvas) {
  canvas.SetMapping(Mapping());
  // The drag overlays are painted on top in this order: outline, rubber line, break-point lines.
  if (m_Outline->Shown) m_Outline->Paint(canvas);
  if (m_Line->Shown) m_Line->Paint(canvas);
  if (m_DoubleLine->Shown) m_DoubleLine->Paint(canvas);
}

void tgraphcontext::OverlayChanged(const TGrRect& before, const TGrRect& after) {
  if (!m_Target) return;
  for (const TGrRect& r : {before, after}) {
    // Each rectangle is grown by 2 and the device rectangle is widened by 1 on the right and
    // bottom. Both the old and the new area are sent, so the old overlay is erased and the new one
    // drawn.
    const TGrRect grown = r.Inflated(2, 2);
    const TPoint a = ToDevice({grown.Left, grown.Top});
    const TPoint b = ToDevice({grown.Right, grown.Bottom});
    m_Target->InvalidateOverlay({a.X, a.Y, b.X + 1, b.Y + 1});
  }
}

// --- Gestures ---

void tgraphcontext::StartLineFrom(TGrBase* shape, int x, int y) {
  LineStartShape = shape;
  DragState = TDragState::RubberLine;
  // The rubber line starts with zero length at the press point.
  m_Line->From = m_Line->To = {x, y};
  m_Line->Shown = true;
  OverlayChanged(m_Line->GetBounds(), m_Line->GetBounds());
}

void tgraphcontext::StartBreakPointDrag(TGrRelationAbs* line, int index) {
  if (!line || index < 0 || index >= static_cast<int>(line->BreakPoints.size())) return;
  DraggedLine = line;
  DraggedIndex = index;
  DragState = TDragState::BreakPoint;
  const auto i = static_cast<std::size_t>(index);
  const std::vector<TPoint>& points = line->BreakPoints;
  // The first break point's neighbour before it is P[1] and the last one's neighbour after it is
  // P[3]. With 2 break points and index 0, the neighbours are P[1] and points[1].
  m_DoubleLine->Previous = i == 0 ? line->P[1] : points[i - 1];
  m_DoubleLine->Next = i + 1 == points.size() ? line->P[3] : points[i + 1];
  m_DoubleLine->Dragged = points[i];
  m_DoubleLine->Shown = true;
  OverlayChanged(m_DoubleLine->GetBounds(), m_DoubleLine->GetBounds());
}

void tgraphcontext::CommitBreakPointDrag() {
  // Checked again because the line's break points may have changed since the drag started.
  if (!DraggedLine || DraggedIndex < 0 ||
      DraggedIndex >= static_cast<int>(DraggedLine->BreakPoints.size()))
    return;
  DraggedLine->InvalidateArea();
  DraggedLine->MoveBreakPoint(DraggedIndex, m_DoubleLine->Dragged);
  DraggedLine->InvalidateArea();
  DraggedLine = nullptr;
  DraggedIndex = -1;
}

void tgraphcontext::BeginOutline(TGrOutline::TMode mode, TGrBase* subject, const TGrRect& r,
                                 TPoint grab) {
  m_Outline->Mode = mode;
  m_Outline->Subject = subject;
  m_Outline->X = r.Left;
  m_Outline->Y = r.Top;
  m_Outline->Width = r.Width();
  m_Outline->Height = r.Height();
  m_Outline->Grab = grab;
  m_Outline->Shown = true;
  DragState = TDragState::Outline;
  OverlayChanged(m_Outline->GetBounds(), m_Outline->GetBounds());
}

void tgraphcontext::EndOutline() {
  m_Outline->Shown = false;
  // The bounds are unchanged, so the same rectangle is invalidated to erase the hidden outline.
  m_Outline->Subject = nullptr;
  OverlayChanged(m_Outline->GetBounds(), m_Outline->GetBounds());
}

void tgraphcontext::MouseDown(int x, int y, unsigned shift) {
  MouseDownFlag = true;
  LastPos = {x, y};
  LastShift = shift;
  TGrBase* previous = CurrentShape;
  CurrentShape = ShapeAt(x, y);
  TGrBase* s = CurrentShape;
  if (!s) {
    // A click on empty space with ToolMode 0 clears the selection.
    if (ToolMode == 0) ClearSelection();
    FlushUpdates();
    return;
  }
  if (ToolMode == 0) {
    if (!s->IsLine()) BringToFront(s);
    TGrBase* last = m_Selection.List.empty() ? m_Selection.Focused : m_Selection.List.back();
    // True only for the left button with no Shift, Ctrl or right button.
    const bool onlyLeft = (shift & (ssShift | ssCtrl | ssLeft | ssRight)) == ssLeft;
    auto* line = s->IsLine() ? dynamic_cast<TGrRelationAbs*>(s) : nullptr;
    // Shift adds a box to a multi-selection, but not when the last selected item is a line. The
    // focused item is listed first so it stays in the group.
    if ((shift & ssShift) && !s->IsLine() && !(last && last->IsLine())) {
      if (m_Selection.Focused && !m_Selection.InList(m_Selection.Focused))
        m_Selection.List.push_back(m_Selection.Focused);
      if (!m_Selection.InList(s)) m_Selection.List.push_back(s);
    } else if (line && onlyLeft && line->BreakPointAt(x, y) >= 0) {
      StartBreakPointDrag(line, line->BreakPointAt(x, y));
      return;
    } else {
      // Clicking an item outside the list starts a new selection; clicking a listed one keeps the
      // group so it can be dragged as a whole.
      if (!m_Selection.InList(s)) ClearSelection();
      m_Selection.Focused = s;
      // Ctrl on a line deletes the break point under the cursor, or else inserts one and starts
      // dragging it at once.
      if ((shift & ssCtrl) && line) {
        const int existing = line->BreakPointAt(x, y);
        if (existing >= 0) {
          line->DeleteBreakPoint(existing);
        } else {
          const int inserted = line->InsertBreakPoint(x, y);
          if (inserted >= 0) StartBreakPointDrag(line, inserted);
        }
      }
    }
    if (previous && previous != s) previous->InvalidateArea();
    s->InvalidateArea();
    FlushUpdates();
    return;
  }
  // ToolModes 2 to 5 start a line only from gkEntity items; 15 and 16 start one from any non-line,
  // non-title item.
  const bool box = !s->IsLine() && s->GetKind() != gkTitle;
  if ((ToolMode >= 2 && ToolMode <= 5 && s->GetKind() == gkEntity) ||
      ((ToolMode == 15 || ToolMode == 16) && box))
    StartLineFrom(s, x, y);
}

void tgraphcontext::MouseMove(unsigned shift, int x, int y) {
  LastShift = shift;
  // Releasing the button clears the pressed state even if MouseUp was missed.
  if (!(shift & ssLeft)) MouseDownFlag = false;
  if (!MouseDownFlag && ToolMode == 0) {
    HoverShape = ShapeAt(x, y);
    if (OnMouseEvent) OnMouseEvent(*this, HoverShape, ToDevice({x, y}), {x, y});
    return;
  }
  if (MouseDownFlag && OnMouseEvent) OnMouseEvent(*this, nullptr, ToDevice({x, y}), {x, y});

  // The drag starts on the first move with the left button held, and uses the press point LastPos,
  // not the current point.
  if ((shift & ssLeft) && ToolMode == 0 && DragState == TDragState::Idle && MouseDownFlag) {
    TGrBase* s = CurrentShape;
    const TPoint p = LastPos;
    if (s) {
      // The checks are tried in this order: resize handle, connector, label, Ctrl on an entity,
      // move. A press on empty space starts a 5×5 band.
      if (s->HitResizeHandle(p.X, p.Y)) {
        BeginOutline(TGrOutline::TMode::Resize, s, s->GetBounds(), {});
      } else if (s->HitConnector(p.X, p.Y)) {
        StartLineFrom(s, p.X, p.Y);
      } else if (s->HitLabel(p.X, p.Y)) {
        const TGrRect r = s->GetLabelRect();
        BeginOutline(TGrOutline::TMode::Label, s, r, {p.X - r.Left, p.Y - r.Top});
      } else if (s->GetKind() == gkEntity && (shift & ssCtrl)) {
        StartAttributeDrag(s, p.X, p.Y);
      } else if (!s->IsLine()) {
        const TGrRect r = SelectedBounds().IsEmpty() ? s->GetBounds() : SelectedBounds();
        // The group's top-left corner is recorded so MouseUp can work out how far it moved.
        m_Selection.Origin = {r.Left, r.Top};
        BeginOutline(TGrOutline::TMode::Move, s, r, {p.X - r.Left, p.Y - r.Top});
      }
    } else {
      BeginOutline(TGrOutline::TMode::Band, nullptr, {p.X, p.Y, p.X + 5, p.Y + 5}, {});
    }
  }

  switch (DragState) {
    case TDragState::Outline: {
      const TGrRect before = m_Outline->GetBounds();
      if (m_Outline->Mode == TGrOutline::TMode::Move ||
          m_Outline->Mode == TGrOutline::TMode::Label) {
        // The grab offset keeps the cursor at the same place inside the outline: a grab at (10, 5)
        // with the cursor at (110, 205) puts the outline at (100, 200).
        int nx = x - m_Outline->Grab.X, ny = y - m_Outline->Grab.Y;
        if (SnapToGrid) {
          nx = SnapValue(nx, GridStepX);
          ny = SnapValue(ny, GridStepY);
        }
        m_Outline->MoveTo(nx, ny);
      } else {
        // Width and height are held at -X and -Y or more, so dragging left or up stops the
        // outline's far edge at 0.
        m_Outline->Width = std::max(x - m_Outline->X, -m_Outline->X);
        m_Outline->Height = std::max(y - m_Outline->Y, -m_Outline->Y);
      }
      OverlayChanged(before, m_Outline->GetBounds());
      break;
    }
    case TDragState::RubberLine: {
      const TGrRect before = m_Line->GetBounds();
      m_Line->To = {x, y};
      OverlayChanged(before, m_Line->GetBounds());
      break;
    }
    case TDragState::BreakPoint: {
      const TGrRect before = m_DoubleLine->GetBounds();
      m_DoubleLine->Dragged = {x, y};
      OverlayChanged(before, m_DoubleLine->GetBounds());
      break;
    }
    default:
      break;
  }
}

void tgraphcontext::MouseUp(int deviceX, int deviceY) {
  // MouseUp takes device coordinates, unlike MouseDown and MouseMove, which take diagram
  // coordinates.
  const TPoint p = ToDiagram({deviceX, deviceY});
  MouseDownFlag = false;
  switch (DragState) {
    case TDragState::Attribute:
      DragState = TDragState::Idle;
      // The last argument is true unless Shift was held at the last mouse event.
      DropAttribute(p.X, p.Y, !(LastShift & ssShift));
      break;
    case TDragState::Outline: {
      // The selection's areas are queued both before and after the change, so both the old and the
      // new places repaint.
      QueueSelection();
      TGrBase* subject = m_Outline->Subject;
      switch (m_Outline->Mode) {
        case TGrOutline::TMode::Band:
          for (const auto& shape : m_Shapes) {
            // Only boxes lying wholly inside the band are added; lines are not tested.
            if (!m_Outline->Contains(shape->GetBounds())) continue;
            if (m_Selection.Focused && !m_Selection.InList(m_Selection.Focused))
              m_Selection.List.push_back(m_Selection.Focused);
            if (!m_Selection.InList(shape.get())) m_Selection.List.push_back(shape.get());
          }
          break;
        case TGrOutline::TMode::Label:
          if (subject) subject->MoveLabel(m_Outline->X, m_Outline->Y);
          break;
        case TGrOutline::TMode::Move: {
          const int dx = m_Outline->X - m_Selection.Origin.X;
          const int dy = m_Outline->Y - m_Selection.Origin.Y;
          // The move is applied only when the outline moved from its recorded origin.
          if (dx != 0 || dy != 0) MoveSelectionBy(dx, dy);
          break;
        }
        case TGrOutline::TMode::Resize:
          // A resize is applied only when at most one item is selected.
          if (subject && SelectedShapes().size() <= 1)
            subject->Resize(m_Outline->Width, m_Outline->Height);
          break;
      }
      // The lines attached to what moved queue their old and new routes in the same
      // flush, so one repaint covers the whole change.
      if (NeedsRelayout) {
        Relayout();
        NeedsRelayout = false;
      }
      QueueSelection();
      FlushUpdates();
      EndOutline();
      DragState = TDragState::Idle;
      break;
    }
    case TDragState::RubberLine: {
      TGrBase* target = ShapeAt(p.X, p.Y);
      TGrBase* start = LineStartShape;
      m_Line->Shown = false;
      OverlayChanged(m_Line->GetBounds(), m_Line->GetBounds());
      DragState = TDragState::Idle;
      LineStartShape = nullptr;
      // A line is made only when the release lands on a different item from the one it started at.
      if (target && start && target != start) ConnectShapes(start, target);
      // Relayout and a full repaint are requested whether or not a line was made.
      NeedsRelayout = true;
      if (m_Target) m_Target->InvalidateAll();
      break;
    }
    case TDragState::BreakPoint:
      m_DoubleLine->Shown = false;
      OverlayChanged(m_DoubleLine->GetBounds(), m_DoubleLine->GetBounds());
      CommitBreakPointDrag();
      QueueSelection();
      FlushUpdates();
      DragState = TDragState::Idle;
      NeedsRelayout = true;
      if (m_Target) m_Target->InvalidateAll();
      break;
    case TDragState::Idle:
      break;
  }
}

void tgraphcontext::CancelDrag() {
  // The outline, rubber line and attribute drag are dropped; any other state returns without
  // changes.
  if (DragState == TDragState::Outline) {
    EndOutline();
  } else if (DragState == TDragState::RubberLine) {
    m_Line->Shown = false;
    OverlayChanged(m_Line->GetBounds(), m_Line->GetBounds());
    LineStartShape = nullptr;
  } else if (DragState == TDragState::Attribute) {
    AttributeDragShape = nullptr;
  } else {
    return;
  }
  DragState = TDragState::Idle;
}
