#pragma once
// TDiagramPanel: the scrolling drawing panel of a designer window. It paints the part of
// the diagram that the window system asks for (only the shapes that may touch it), turns
// mouse, wheel and key events into the container's gestures, and takes the container's
// repaint requests (device pixels of the whole workspace) as updates of its viewport.

#include <QAbstractScrollArea>

#include "diagram/UpdateList.h"

class TDesignerContext;
class TGrBase;

class TDiagramPanel : public QAbstractScrollArea, public IRepaintTarget {
  Q_OBJECT

 public:
  TDiagramPanel(TDesignerContext& view, QWidget* parent = nullptr);
  ~TDiagramPanel() override;

  // The workspace changed size (zoom): the scroll ranges follow.
  void UpdateScrollRanges();
  // The top-left corner of the visible part in device pixels.
  QPoint ScrollPosition() const;
  void SetScrollPosition(QPoint position);
  // A point of the viewport in diagram units.
  QPoint ToDiagram(QPoint viewportPoint) const;
  // A point in diagram units on the viewport.
  QPoint FromDiagram(QPoint diagramPoint) const;

  void InvalidateRect(const TGrRect& r) override;
  void InvalidatePolygon(const std::array<TPoint, 5>& points) override;
  void InvalidateAll() override;

  // The time the last paint took, in milliseconds (the status of a smooth designer).
  double LastPaintMs() const { return m_LastPaintMs; }
  // The number of paints so far.
  int PaintCount() const { return m_PaintCount; }
  // The keys held at the last double click.
  Qt::KeyboardModifiers DoubleClickModifiers() const { return m_DoubleClickModifiers; }

 signals:
  // The right button was released with the pointer tool at a viewport point.
  void ContextMenuAt(QPoint viewportPoint);
  void DoubleClicked(TGrBase* shape);
  // Ctrl + wheel asks for another zoom.
  void ZoomRequested(int zoom);
  // The mouse moved over a shape (or none): the hint text.
  void HoverText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  unsigned ShiftState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
  void AutoScroll(QPoint viewportPoint);
  // The copy or move cursor while an attribute is dragged; the pointer's after.
  void FollowDragCursor(bool shift);

  TDesignerContext& m_View;
  double m_LastPaintMs = 0;
  int m_PaintCount = 0;
  Qt::KeyboardModifiers m_DoubleClickModifiers;
  bool m_DragCursor = false;
};
