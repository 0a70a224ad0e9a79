/*
 * Implements the drawing interface on a QPainter. The setters only store pen, brush, font and text
 * colour in members, and each drawing call pushes what it needs to the shared painter. Outlines,
 * filled shapes and text each need a different pen and brush. The mapping becomes a world
 * transform composed on top of the painter's transform at construction, so callers draw in diagram
 * units. Font metrics are cached with the font and used both to place text and to measure it.
 */
#include "diagram/qt/QtCanvas.h"

#include <QPolygonF>
#include <QTransform>
#include <cmath>

namespace {

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRectF ToRectF(const TGrRect& r) {
  return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

}  // namespace

// Red comes from the low byte, green from the next and blue from the third; e.g. 0x0000FF gives
// pure red.
QColor TQtCanvas::ToQColor(TGrColor color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QFont TQtCanvas::ToQFont(const TFont& font) {
  QFont f(QString::fromStdString(font.Name));
  // Points on a 96-dpi screen, where one pixel is one diagram unit at zoom 100.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
  f.setBold(font.Has(fsBold));
  f.setItalic(font.Has(fsItalic));
  f.setUnderline(font.Has(fsUnderline));
  f.setStrikeOut(font.Has(fsStrikeOut));
  // Metrics must not follow the device or the zoom.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  return f;
}

// Captures the painter's transform before any mapping and starts from the default font, so text
// can be measured before SetFont is called. The cosmetic pen stays one device pixel wide at any
// scale.
TQtCanvas::TQtCanvas(QPainter& painter, bool smooth)
    : m_Painter(painter),
      m_Base(painter.worldTransform()),
      m_Font(ToQFont(TFont{})),
      m_Metrics(m_Font) {
  m_Painter.setRenderHint(QPainter::Antialiasing, smooth);
  m_Painter.setRenderHint(QPainter::TextAntialiasing, true);
  m_Pen = QPen(Qt::black);
  m_Pen.setCosmetic(true);
  m_Pen.setWidth(1);
}

void TQtCanvas::SetMapping(const TMapping& m) {
  // Zero window extents count as 1 to avoid a division by zero. The offset applies first, then the
  // scale, then the base transform: with viewport 200, window 100 and offset 50, x = 60 maps to
  // (60 - 50) * 2 = 20 before the base.
  const double sx = static_cast<double>(m.ViewportExtX) / std::max(m.WindowExtX, 1);
  const double sy = static_cast<double>(m.ViewportExtY) / std::max(m.WindowExtY, 1);
  QTransform t;
  t.scale(sx, sy);
  t.translate(-m.OffsetX, -m.OffsetY);
  m_Painter.setWorldTransform(t * m_Base);
}

void TQtCanvas::SetPen(const TPen& pen) {
  m_Pen.setColor(ToQColor(pen.Color));
  // Only colour and style are taken; the width stays as set in the constructor.
  switch (pen.Style) {
    case TPenStyle::Solid:
      m_Pen.setStyle(Qt::SolidLine);
      break;
    case TPenStyle::Dash:
      m_Pen.setStyle(Qt::DashLine);
      break;
    case TPenStyle::DashDot:
      m_Pen.setStyle(Qt::DashDotLine);
      break;
    case TPenStyle::Dot:
      m_Pen.setStyle(Qt::DotLine);
      break;
  }
}

void TQtCanvas::SetBrush(TGrColor color) {
  m_Brush = ToQColor(color);
}
void TQtCanvas::SetBrushNone() {
  // With no brush, shapes drawn afterwards are outlined only.
  m_Brush.reset();
}

void TQtCanvas::SetFont(const TFont& font) {
  // Setting the same font again skips rebuilding the QFont and its metrics.
  if (m_HasFont && font == m_FontSet) return;
  m_FontSet = font;
  m_HasFont = true;
  m_Font = ToQFont(font);
  m_Metrics = QFontMetricsF(m_Font);
}

void TQtCanvas::SetTextColor(TGrColor color) {
  m_TextColor = ToQColor(color);
}

// Lines never fill, so the brush is cleared even if one is stored.
void TQtCanvas::UsePen() {
  m_Painter.setPen(m_Pen);
  m_Painter.setBrush(Qt::NoBrush);
}

void TQtCanvas::UseBrush() {
  m_Painter.setPen(m_Pen);
  if (m_Brush)
    m_Painter.setBrush(*m_Brush);
  else
    m_Painter.setBrush(Qt::NoBrush);
}

void TQtCanvas::Line(TPoint a, TPoint b) {
  UsePen();
  m_Painter.drawLine(QPointF(a.X, a.Y), QPointF(b.X, b.Y));
}

void TQtCanvas::Polyline(const std::vector<TPoint>& points) {
  UsePen();
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& p : points) polygon << QPointF(p.X, p.Y);
  m_Painter.drawPolyline(polygon);
}

void TQtCanvas::Rectangle(const TGrRect& r) {
  UseBrush();
  m_Painter.drawRect(ToRectF(r));
}

void TQtCanvas::RoundRect(const TGrRect& r, int ellipseWidth, int ellipseHeight) {
  UseBrush();
  m_Painter.drawRoundedRect(ToRectF(r), ellipseWidth / 2.0, ellipseHeight / 2.0);
}

void TQtCanvas::Ellipse(const TGrRect& r) {
  UseBrush();
  m_Painter.drawEllipse(ToRectF(r));
}

void TQtCanvas::FillRect(const TGrRect& r, TGrColor color) {
  m_Painter.fillRect(ToRectF(r), ToQColor(color));
}

void TQtCanvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  m_Painter.setFont(m_Font);
  // Text draws with a pen of the text colour; the next shape call sets the shape pen again.
  m_Painter.setPen(m_TextColor);
  // The given y is the top of the text and QPainter draws at the baseline, so the ascent is added.
  m_Painter.drawText(QPointF(x, y + m_Metrics.ascent()), ToQString(text));
}

void TQtCanvas::TextRect(const TGrRect& clip, int x, int y, const std::string& text) {
  if (text.empty()) return;
  const QString q = ToQString(text);
  m_Painter.setFont(m_Font);
  m_Painter.setPen(m_TextColor);
  // Clipping is costly: only texts that reach past the rectangle are clipped.
  const bool inside = x >= clip.Left && y >= clip.Top &&
                      x + m_Metrics.horizontalAdvance(q) <= clip.Right &&
                      y + m_Metrics.height() <= clip.Bottom;
  // Text wholly inside the rectangle is drawn without touching the clip.
  if (inside) {
    m_Painter.drawText(QPointF(x, y + m_Metrics.ascent()), q);
    return;
  }
  // An empty rectangle shows nothing, so the text is dropped. Otherwise the clip is intersected
  // with any existing one and undone by restore.
  if (clip.IsEmpty()) return;
  m_Painter.save();
  m_Painter.setClipRect(ToRectF(clip), Qt::IntersectClip);
  m_Painter.drawText(QPointF(x, y + m_Metrics.ascent()), q);
  m_Painter.restore();
}

void TQtCanvas::SetPixel(int x, int y, TGrColor color) {
  // A one-off cosmetic pen leaves m_Pen untouched; the next drawing call sets its own pen.
  QPen pen(ToQColor(color));
  pen.setCosmetic(true);
  m_Painter.setPen(pen);
  m_Painter.drawPoint(QPointF(x, y));
}

int TQtCanvas::TextWidth(const std::string& text) {
  // Rounded up, so a measured width never falls short of the drawn text.
  return static_cast<int>(std::ceil(m_Metrics.horizontalAdvance(ToQString(text))));
}

int TQtCanvas::TextHeight(const std::string&) {
  // Every text in the font has the same height; the text itself is not consulted.
  return static_cast<int>(std::ceil(m_Metrics.height()));
}
