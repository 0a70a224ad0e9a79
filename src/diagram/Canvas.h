#pragma once
// ICanvas: what the diagram draws on. Shapes draw in diagram units; the canvas maps them
// to its device through the mapping the container sets (page offset, then the scale of
// viewport extent over window extent). The Qt painter (diagram/qt) draws on screens,
// images, SVG and PDF; tests use a canvas that records the calls.
//
//   canvas.SetMapping({100, 100, 150, 150, 0, 0});   // zoom 150
//   canvas.SetPen({0x000000, TPenStyle::Solid});
//   canvas.SetBrush(0xFFFFFF);
//   canvas.Rectangle({10, 10, 110, 60});

#include <cstdint>
#include <string>
#include <vector>

#include "core/Font.h"
#include "core/Point.h"
#include "diagram/GrGeometry.h"

// Colours are 32-bit values with red in the low byte.
using TGrColor = std::uint32_t;
constexpr TGrColor clBlack = 0x000000;
constexpr TGrColor clWhite = 0xFFFFFF;

enum class TPenStyle { Solid, Dash, DashDot, Dot };

struct TPen {
  TGrColor Color = clBlack;
  TPenStyle Style = TPenStyle::Solid;
  bool operator==(const TPen&) const = default;
};

// Diagram units to device: ((v - Offset) * ViewportExt / WindowExt) on each axis.
struct TMapping {
  int WindowExtX = 100;
  int WindowExtY = 100;
  int ViewportExtX = 100;
  int ViewportExtY = 100;
  int OffsetX = 0;
  int OffsetY = 0;
  bool operator==(const TMapping&) const = default;
};

class ICanvas {
 public:
  virtual ~ICanvas() = default;

  virtual void SetMapping(const TMapping& mapping) = 0;
  virtual void SetPen(const TPen& pen) = 0;
  // Fills closed figures with a colour.
  virtual void SetBrush(TGrColor color) = 0;
  // Closed figures are outlined only.
  virtual void SetBrushNone() = 0;
  virtual void SetFont(const TFont& font) = 0;
  // Texts are drawn in this colour over a transparent background.
  virtual void SetTextColor(TGrColor color) = 0;

  virtual void Line(TPoint from, TPoint to) = 0;
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  // Outlined with the pen, filled with the brush; Right and Bottom are exclusive.
  virtual void Rectangle(const TGrRect& r) = 0;
  // Corners are quarter ellipses of the given size.
  virtual void RoundRect(const TGrRect& r, int ellipseWidth, int ellipseHeight) = 0;
  virtual void Ellipse(const TGrRect& r) = 0;
  // Fills without an outline.
  virtual void FillRect(const TGrRect& r, TGrColor color) = 0;
  // Text with its top-left corner at the point.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  // Text at the point, cut at the clip rectangle.
  virtual void TextRect(const TGrRect& clip, int x, int y, const std::string& text) = 0;
  virtual void SetPixel(int x, int y, TGrColor color) = 0;

  // The extent of a text in the current font, in diagram units.
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
};
