/*
 * Shows the designer container's diagram in a scroll area and turns input into container calls. A
 * viewport point plus the scroll position gives device coordinates, and the container's ToDiagram
 * and ToDevice handle the zoom. Mouse, wheel and key events become container calls, or signals to
 * the window for the context menu, double click, zoom and hover text. Each paint lends the
 * container a canvas on the viewport painter, limited to the dirty area. The panel registers
 * itself as the container's repaint target and unregisters in its destructor.
 */
#include "app/designer/DiagramPanel.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/designer/DesignerContext.h"
#include "diagram/GrEntity.h"
#include "diagram/qt/QtCanvas.h"

namespace {

// Pixels a Ctrl+arrow key scrolls; the band inside an edge that scrolls while dragging.
constexpr int kKeyScroll = 15;
constexpr int kAutoScrollBand = 15;

}  // namespace

TDiagramPanel::TDiagramPanel(TDesignerContext& view, QWidget* parent)
    : QAbstractScrollArea(parent), m_View(view) {
  // Tracking delivers moves with no button held, which the hover text needs.
  viewport()->setMouseTracking(true);
  // The viewport is marked opaque because paintEvent fills every dirty rectangle itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  // The container's invalidations come back through InvalidateRect, InvalidatePolygon and
  // InvalidateAll.
  m_View.SetRepaintTarget(this);
  UpdateScrollRanges();
}

TDiagramPanel::~TDiagramPanel() {
  // Clears only its own registration, so a panel registered later keeps its own.
  if (m_View.RepaintTarget() == this) m_View.SetRepaintTarget(nullptr);
}

void TDiagramPanel::UpdateScrollRanges() {
  // The workspace size in device pixels; the range is whatever does not fit. A 2000 px workspace
  // in an 800 px viewport scrolls 0..1200, and a smaller workspace gets 0..0.
  const TPoint size = m_View.ToDevice({m_View.WorkspaceWidth, m_View.WorkspaceHeight});
  const QSize page = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, size.X - page.width()));
  verticalScrollBar()->setRange(0, std::max(0, size.Y - page.height()));
  horizontalScrollBar()->setPageStep(page.width());
  verticalScrollBar()->setPageStep(page.height());
}

QPoint TDiagramPanel::ScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void TDiagramPanel::SetScrollPosition(QPoint position) {
  // Negative values become 0; the scroll bar clamps the upper end to its range.
  horizontalScrollBar()->setValue(std::max(0, position.x()));
  verticalScrollBar()->setValue(std::max(0, position.y()));
}

QPoint TDiagramPanel::ToDiagram(QPoint viewportPoint) const {
  // Viewport plus scroll gives device coordinates, and the container undoes the zoom.
  const QPoint device = viewportPoint + ScrollPosition();
  const TPoint p = m_View.ToDiagram({device.x(), device.y()});
  return {p.X, p.Y};
}

QPoint TDiagramPanel::FromDiagram(QPoint diagramPoint) const {
  const TPoint p = m_View.ToDevice({diagramPoint.x(), diagramPoint.y()});
  return QPoint(p.X, p.Y) - ScrollPosition();
}

void TDiagramPanel::InvalidateRect(const TGrRect& r) {
  const QPoint s = ScrollPosition();
  // The rectangle is in device coordinates; subtracting the scroll gives viewport coordinates.
  viewport()->update(QRect(r.Left - s.x(), r.Top - s.y(), r.Width(), r.Height()));
}

void TDiagramPanel::InvalidatePolygon(const std::array<TPoint, 5>& points) {
  // The polygon's bounds: one rectangle repaints faster than a region of thin slices.
  int left = points[0].X, top = points[0].Y, right = left, bottom = top;
  for (const TPoint& p : points) {
    left = std::min(left, p.X);
    top = std::min(top, p.Y);
    right = std::max(right, p.X);
    bottom = std::max(bottom, p.Y);
  }
  // The far edges get one more pixel so the polygon's last column and row are repainted too.
  InvalidateRect({left, top, right + 1, bottom + 1});
}

void TDiagramPanel::InvalidateAll() {
  viewport()->update();
}

void TDiagramPanel::paintEvent(QPaintEvent* event) {
  QElapsedTimer timer;
  timer.start();
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  // The fill happens before the translation, so it uses the viewport coordinates of the dirty
  // rectangle.
  painter.fillRect(dirty, TQtCanvas::ToQColor(m_View.BackgroundColor()));
  const QPoint s = ScrollPosition();
  // After this the container draws in device coordinates, and the clip is moved to match.
  painter.translate(-s.x(), -s.y());
  painter.setClipRect(dirty.translated(s));
  TQtCanvas canvas(painter);
  // The container's own canvas is restored afterwards because this painter ends with the event.
  ICanvas* own = m_View.Canvas();
  m_View.SetCanvas(&canvas);
  // The visible part of the workspace, in device coordinates.
  m_View.VisibleClient = {s.x(), s.y(), s.x() + viewport()->width(), s.y() + viewport()->height()};
  const QRect device = dirty.translated(s);
  const TPoint a = m_View.ToDiagram({device.left(), device.top()});
  const TPoint b = m_View.ToDiagram({device.right() + 1, device.bottom() + 1});
  // The dirty area in diagram coordinates, widened by a margin so shapes at its edge are included
  // after the zoom conversion.
  const TGrRect clip{a.X - 1, a.Y - 1, b.X + 2, b.Y + 2};
  m_View.PaintAll(false, &clip);
  m_View.PaintOverlay(canvas);
  m_View.SetCanvas(own);
  // The paint time in milliseconds, measured from before the painter is created.
  m_LastPaintMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  ++m_PaintCount;
}

unsigned TDiagramPanel::ShiftState(Qt::MouseButtons buttons,
                                   Qt::KeyboardModifiers modifiers) const {
  unsigned shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  return shift;
}

void TDiagramPanel::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const QPoint p = ToDiagram(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    // Each handler that returns true consumes the press, in this order: a flow started from a box,
    // a click on empty space, an entity click, and only then the generic MouseDown.
    if (m_View.PressWithFlowFromBox(p.x(), p.y())) return;
    TGrBase* under = m_View.ShapeAt(p.x(), p.y());
    if (!under && m_View.ClickEmpty(p.x(), p.y())) return;
    if (auto* entity = dynamic_cast<TGREntity*>(under)) {
      if (m_View.ClickEntity(*entity)) return;
    }
    m_View.MouseDown(p.x(), p.y(), ShiftState(event->buttons(), event->modifiers()));
  } else if (event->button() == Qt::RightButton && m_View.Tool() == tmPointer) {
    // The shape under the mouse becomes the current one for its menu.
    TGrBase* under = m_View.ShapeAt(p.x(), p.y());
    // Right-clicking an unselected shape makes it the only selection. A shape already selected
    // keeps the whole selection, so the menu acts on all of it.
    if (under && !m_View.IsSelected(under)) {
      m_View.ClearSelection();
      m_View.Selection().Focused = under;
      m_View.CurrentShape = under;
      under->InvalidateArea();
      m_View.FlushUpdates();
    } else if (!under) {
      m_View.ClearSelection();
      m_View.CurrentShape = nullptr;
      m_View.FlushUpdates();
    }
  }
}

void TDiagramPanel::AutoScroll(QPoint viewportPoint) {
  // The step is at least 1 even when ScrollStep is 0 or negative.
  const int step = std::max(1, m_View.ScrollStep);
  QPoint s = ScrollPosition();
  const QSize size = viewport()->size();
  if (viewportPoint.x() < kAutoScrollBand) s.rx() -= step;
  if (viewportPoint.y() < kAutoScrollBand) s.ry() -= step;
  // With an 800 px wide viewport, x = 790 is past 785 and scrolls right by one step.
  if (viewportPoint.x() > size.width() - kAutoScrollBand) s.rx() += step;
  if (viewportPoint.y() > size.height() - kAutoScrollBand) s.ry() += step;
  if (s != ScrollPosition()) SetScrollPosition(s);
}

void TDiagramPanel::mouseMoveEvent(QMouseEvent* event) {
  const unsigned shift = ShiftState(event->buttons(), event->modifiers());
  // Auto-scroll runs before the conversion, so the diagram point uses the new scroll position.
  if (shift & ssLeft) AutoScroll(event->position().toPoint());
  const QPoint p = ToDiagram(event->position().toPoint());
  m_View.MouseMove(shift, p.x(), p.y());
  FollowDragCursor(shift & ssShift);
  // Hover text is emitted only when the left button is up: the trimmed caption, or an empty string
  // when nothing is hovered.
  if (!(shift & ssLeft)) {
    TGrBase* hover = m_View.HoverShape;
    emit HoverText(hover ? QString::fromStdString(hover->GetCaption(p.x(), p.y())).trimmed()
                         : QString());
  }
}

void TDiagramPanel::mouseReleaseEvent(QMouseEvent* event) {
  // Release passes device coordinates to MouseUp, unlike the diagram points that press and move
  // pass.
  const QPoint device = event->position().toPoint() + ScrollPosition();
  if (event->button() == Qt::LeftButton) {
    // A flow from a box goes on waiting for the press on its target.
    if (m_View.FlowFromBoxPending()) return;
    // The Shift key at release decides whether a dragged attribute is copied.
    m_View.LastShift = ShiftState(Qt::NoButton, event->modifiers());
    m_View.MouseUp(device.x(), device.y());
    FollowDragCursor(false);
    m_View.ButtonReleased(false);
  } else if (event->button() == Qt::RightButton) {
    // With the pointer tool the right release opens the menu; with other tools it ends the tool's
    // action.
    if (m_View.Tool() == tmPointer)
      emit ContextMenuAt(event->position().toPoint());
    else
      m_View.ButtonReleased(true);
  }
}

void TDiagramPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click that is not a pointer-tool left click is handled as another press.
  if (event->button() != Qt::LeftButton || m_View.Tool() != tmPointer) {
    mousePressEvent(event);
    return;
  }
  const QPoint p = ToDiagram(event->position().toPoint());
  // Stored for the window, which checks Ctrl when handling DoubleClicked.
  m_DoubleClickModifiers = event->modifiers();
  emit DoubleClicked(m_View.ShapeAt(p.x(), p.y()));
}

void TDiagramPanel::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (event->modifiers() & Qt::ControlModifier) {
    const int zoom = m_View.Zoom();
    // Steps of 10 within 10..140, the same range SetZoom clamps to; the signal goes out only when
    // the zoom changes.
    const int next = delta > 0 ? std::min(140, zoom + 10) : std::max(10, zoom - 10);
    if (next != zoom) emit ZoomRequested(next);
  } else if (event->modifiers() & Qt::ShiftModifier) {
    // The wheel delta, in eighths of a degree and typically 120 per notch, is used directly as
    // pixels.
    SetScrollPosition(ScrollPosition() - QPoint(delta, 0));
  } else {
    SetScrollPosition(ScrollPosition() - QPoint(0, delta));
  }
  event->accept();
}

void TDiagramPanel::FollowDragCursor(bool shift) {
  // m_DragCursor records that the panel set a drag cursor, so the arrow is restored once when the
  // drag ends and not on every move.
  const bool dragging = m_View.DragState == TDragState::Attribute;
  // The cursor shows what a release now does: Shift held moves, otherwise the attribute is copied.
  if (dragging)
    viewport()->setCursor(shift ? Qt::DragMoveCursor : Qt::DragCopyCursor);
  else if (m_DragCursor)
    viewport()->setCursor(Qt::ArrowCursor);
  m_DragCursor = dragging;
}

void TDiagramPanel::keyReleaseEvent(QKeyEvent* event) {
  // Releasing Shift updates the drag cursor.
  FollowDragCursor(event->modifiers() & Qt::ShiftModifier);
  QAbstractScrollArea::keyReleaseEvent(event);
}

void TDiagramPanel::keyPressEvent(QKeyEvent* event) {
  // Pressing Shift switches an attribute drag to the move cursor.
  if (event->key() == Qt::Key_Shift) FollowDragCursor(true);
  if (event->key() == Qt::Key_Escape) {
    // Escape cancels the drag and is not passed on to the base class.
    m_View.CancelDrag();
    FollowDragCursor(false);
    return;
  }
  if (event->modifiers() & Qt::ControlModifier) {
    QPoint s = ScrollPosition();
    switch (event->key()) {
      case Qt::Key_Left:
        s.rx() -= kKeyScroll;
        break;
      case Qt::Key_Right:
        s.rx() += kKeyScroll;
        break;
      case Qt::Key_Up:
        s.ry() -= kKeyScroll;
        break;
      case Qt::Key_Down:
        s.ry() += kKeyScroll;
        break;
      default:
        // Other Ctrl keys go to the scroll area's default handling.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    SetScrollPosition(s);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TDiagramPanel::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The page size changed, so the scroll ranges are recomputed.
  UpdateScrollRanges();
}

void TDiagramPanel::scrollContentsBy(int dx, int dy) {
  // Scrolls the existing viewport pixels; Qt then repaints only the exposed strip.
  viewport()->scroll(dx, dy);
}
