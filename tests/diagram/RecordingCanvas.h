/*
 * Lets diagram tests assert on painting and repaint requests as plain data. Setter calls only
 * update the pen, brush, font and text colour state, and each drawing call appends one string that
 * records the state in force at that moment. A test can therefore see which colours and styles
 * applied to each shape, and can query the log with Starting, CountContaining or Has. The repaint
 * target keeps rectangles, polygons and overlays in the order queued, and counts full-area
 * invalidations.
 */
#pragma once
// A canvas that records every drawing call as a line of text, and a repaint target that
// records the areas it is asked to repaint. Texts measure 6 units a character and 13
// units high, so sizes computed from texts are known in advance.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "diagram/Canvas.h"
#include "diagram/UpdateList.h"

class TRecordingCanvas : public ICanvas {
 public:
  static constexpr int kCharWidth = 6;
  static constexpr int kTextHeight = 13;

  // Log of drawing calls in the order made; tests may clear it between paints.
  std::vector<std::string> Calls;
  TMapping Current;
  TPen Pen;
  // Starts as a filled white brush, so shapes drawn without a brush call record " brush #FFFFFF".
  TGrColor Brush = clWhite;
  // SetBrush turns the fill back on, and SetBrushNone makes later filled shapes record " hollow".
  bool BrushOn = true;
  TGrColor TextColor = clBlack;
  TFont FontSet;

  void SetMapping(const TMapping& m) override { Current = m; }
  void SetPen(const TPen& pen) override { Pen = pen; }
  void SetBrush(TGrColor color) override {
    Brush = color;
    BrushOn = true;
  }
  void SetBrushNone() override { BrushOn = false; }
  void SetFont(const TFont& font) override { FontSet = font; }
  void SetTextColor(TGrColor color) override { TextColor = color; }

  void Line(TPoint a, TPoint b) override { Add("Line " + P(a) + " " + P(b) + PenText()); }
  void Polyline(const std::vector<TPoint>& points) override {
    std::string s = "Polyline";
    for (const TPoint& p : points) s += " " + P(p);
    Add(s + PenText());
  }
  void Rectangle(const TGrRect& r) override { Add("Rectangle " + R(r) + PenText() + BrushText()); }
  void RoundRect(const TGrRect& r, int w, int h) override {
    Add("RoundRect " + R(r) + " " + std::to_string(w) + "x" + std::to_string(h) + PenText() +
        BrushText());
  }
  void Ellipse(const TGrRect& r) override { Add("Ellipse " + R(r) + PenText() + BrushText()); }
  void FillRect(const TGrRect& r, TGrColor color) override {
    Add("FillRect " + R(r) + " " + Hex(color));
  }
  void TextOut(int x, int y, const std::string& text) override {
    Add("Text " + P({x, y}) + " \"" + text + "\" " + Hex(TextColor));
  }
  void TextRect(const TGrRect& clip, int x, int y, const std::string& text) override {
    Add("Text " + P({x, y}) + " \"" + text + "\" " + Hex(TextColor) + " clip " + R(clip));
  }
  void SetPixel(int x, int y, TGrColor color) override {
    Add("Pixel " + P({x, y}) + " " + Hex(color));
  }
  // Width counts bytes of the string, so a multi-byte character counts more than once.
  int TextWidth(const std::string& text) override {
    return kCharWidth * static_cast<int>(text.size());
  }
  int TextHeight(const std::string&) override { return kTextHeight; }

  // The calls that start with a prefix.
  std::vector<std::string> Starting(const std::string& prefix) const {
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    std::vector<std::string> found;
    for (const std::string& c : Calls)
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
  }
  // The number of calls that contain a text.
  int CountContaining(const std::string& part) const {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const std::string& c) {
      return c.find(part) != std::string::npos;
    }));
  }
  bool Has(const std::string& call) const {
    return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
  }

  // Only the low 24 bits are printed as six upper-case hex digits, so any bits above them do not
  // show in the log.
  static std::string Hex(TGrColor c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
  }
  static std::string P(TPoint p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }
  static std::string R(const TGrRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
  }

 private:
  void Add(std::string s) { Calls.push_back(std::move(s)); }
  // Any style other than solid, dash and dot is written as "dashdot".
  std::string PenText() const {
    const char* style = Pen.Style == TPenStyle::Solid  ? "solid"
                        : Pen.Style == TPenStyle::Dash ? "dash"
                        : Pen.Style == TPenStyle::Dot  ? "dot"
                                                       : "dashdot";
    return std::string(" pen ") + Hex(Pen.Color) + " " + style;
  }
  std::string BrushText() const { return BrushOn ? " brush " + Hex(Brush) : " hollow"; }
};

class TRecordingTarget : public IRepaintTarget {
 public:
  std::vector<TGrRect> Rects;
  std::vector<std::array<TPoint, 5>> Polygons;
  std::vector<TGrRect> Overlays;
  // Counts InvalidateAll calls rather than storing anything, because they carry no area.
  int All = 0;

  void InvalidateRect(const TGrRect& r) override { Rects.push_back(r); }
  void InvalidatePolygon(const std::array<TPoint, 5>& points) override {
    Polygons.push_back(points);
  }
  void InvalidateAll() override { ++All; }
  void InvalidateOverlay(const TGrRect& r) override { Overlays.push_back(r); }
  // Resets every list and the counter, so a test can ignore repaints queued while it set up the
  // diagram.
  void Clear() {
    Rects.clear();
    Polygons.clear();
    Overlays.clear();
    All = 0;
  }
};
