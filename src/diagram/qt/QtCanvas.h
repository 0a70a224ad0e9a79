#pragma once
// TQtCanvas: the canvas on a QPainter (screen, image, SVG or PDF). The painter's world
// transform carries the mapping, so shapes draw in diagram units; fonts are sized in
// diagram units (a point is 96/72 units, as on a 96-dpi screen at zoom 100) and texts are
// measured in diagram units whatever the device.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <optional>

#include "diagram/Canvas.h"

class TQtCanvas : public ICanvas {
 public:
  // smooth: antialiased lines and shapes (images scaled from the diagram).
  explicit TQtCanvas(QPainter& painter, bool smooth = false);

  void SetMapping(const TMapping& mapping) override;
  void SetPen(const TPen& pen) override;
  void SetBrush(TGrColor color) override;
  void SetBrushNone() override;
  void SetFont(const TFont& font) override;
  void SetTextColor(TGrColor color) override;

  void Line(TPoint from, TPoint to) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void Rectangle(const TGrRect& r) override;
  void RoundRect(const TGrRect& r, int ellipseWidth, int ellipseHeight) override;
  void Ellipse(const TGrRect& r) override;
  void FillRect(const TGrRect& r, TGrColor color) override;
  void TextOut(int x, int y, const std::string& text) override;
  void TextRect(const TGrRect& clip, int x, int y, const std::string& text) override;
  void SetPixel(int x, int y, TGrColor color) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

  // A window-system colour (red in the low byte) as a QColor.
  static QColor ToQColor(TGrColor color);
  // The QFont of a stored font, sized in diagram units.
  static QFont ToQFont(const TFont& font);

 private:
  void UsePen();
  void UseBrush();

  QPainter& m_Painter;
  // The painter's transform when the canvas was made (a window's scroll position); the
  // mapping applies on top of it.
  QTransform m_Base;
  QPen m_Pen;
  QColor m_TextColor;
  std::optional<QColor> m_Brush;
  QFont m_Font;
  QFontMetricsF m_Metrics;
  TFont m_FontSet;
  bool m_HasFont = false;
};
