/*
 * Sizes, places and paints the three kinds of data-flow diagram box, and works out where flows
 * attach to them. TGrShapeDFD holds what they share: the fill colour, connection points spaced
 * evenly along a side, and automatic sizing through each subclass's ComputeSize unless the size
 * was set by hand. PlaceFrom and StoreGeometry copy position and manual size between the model
 * object and the box, with a zero correction meaning automatic size. Every Paint calls
 * PaintSelectionMark once before and once after drawing its figure.
 */
#include "diagram/dfd/GrShapeDFD.h"

#include <algorithm>
#include <cmath>

#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/tools.h"
#include "diagram/GrEntity.h"
#include "diagram/dfd/DfdText.h"
#include "diagram/graph_lib.h"

namespace {

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

// Lines centred in a rectangle, the block centred vertically, cut at the rectangle.
void PaintCentred(ICanvas& canvas, const TGrRect& r, const std::vector<std::string>& lines) {
  const TTextExtent extent = MeasureLines(canvas, lines);
  // Centres the whole block vertically, so a 30-high block in a 60-high rectangle starts 15 below
  // the top; a taller block starts above it and TextRect cuts it.
  int y = r.Top + (r.Height() - extent.Height) / 2;
  for (const std::string& line : lines) {
    const int x = r.Left + (r.Width() - canvas.TextWidth(line)) / 2;
    canvas.TextRect(r, x, y, line);
    // An empty line is measured as a space, so blank lines still move the next line down by one
    // line height.
    y += canvas.TextHeight(line.empty() ? std::string(" ") : line);
  }
}

}  // namespace

// --- TGrShapeDFD ---

TGrColor TGrShapeDFD::FillColor() const {
  return Container().ColorOn() ? ModelColor() : clWhite;
}

TPoint TGrShapeDFD::ConnectionPoint(int side, int i, int m) const {
  const bool vertical = side == sdLeft || side == sdRight;
  const int length = vertical ? Height : Width;
  // The m points sit 10 apart and are centred on the side: length 70 with m = 3 gives offsets 25,
  // 35 and 45.
  const int offset = (length - 10 * (m - 1)) / 2 + 10 * i;
  switch (side) {
    case sdLeft:
      return {X, Y + offset};
    case sdTop:
      return {X + offset, Y};
    case sdRight:
      return {X + Width, Y + offset};
    default:
      return {X + offset, Y + Height};
  }
}

void TGrShapeDFD::Recalculate() {
  // A hand-set size is kept as it is, and without a canvas the size from PlaceFrom stays.
  if (ManualSize) return;
  ICanvas* canvas = Container().Canvas();
  if (!canvas) return;
  // The diagram font is set first so that ComputeSize measures with it.
  canvas->SetFont(Container().Font);
  const TPoint size = ComputeSize(*canvas);
  Width = size.X;
  Height = size.Y;
}

void TGrShapeDFD::PaintSelectionMark(ICanvas& canvas, bool before) const {
  const tgraphcontext& graph = Container();
  if (graph.Printing) return;
  // The square is cleared before the figure (a stale handle goes, the figure's own
  // corner stays whole) and filled after it.
  const bool sole = graph.IsSoleSelected(this);
  // A 5 by 5 square in the bottom-right corner of the box.
  const TGrRect handle{X + Width - 5, Y + Height - 5, X + Width, Y + Height};
  if (before && !sole) canvas.FillRect(handle, graph.BackgroundColor());
  if (!before && sole) canvas.FillRect(handle, clBlack);
}

void TGrShapeDFD::PlaceFrom(TPoint position, TPoint correction, TPoint defaultSize) {
  X = position.X;
  Y = position.Y;
  // Only a correction with both parts positive counts as manual; (0, 40) falls back to the default
  // size.
  ManualSize = correction.X > 0 && correction.Y > 0;
  Width = ManualSize ? correction.X : defaultSize.X;
  Height = ManualSize ? correction.Y : defaultSize.Y;
}

void TGrShapeDFD::StoreGeometry(TPoint& position, TPoint& correction) const {
  position = {X, Y};
  // Automatic size is stored as a zero correction, so the next PlaceFrom sizes the box
  // automatically again.
  correction = ManualSize ? TPoint{Width, Height} : TPoint{};
}

// --- TGrProcess ---

TGrProcess::TGrProcess(tgraphcontext& container, TProcess& process, const TProcess* master)
    : TGrDfdBox(container, process, master) {
  PlaceFrom(process.Position, process.Correction, {70, 70});
}

std::string TGrProcess::Text() const {
  if (IsReference()) return DisplayName();
  // A non-empty NumberText replaces the process number.
  const std::string number =
      m_Object->NumberText.empty() ? std::to_string(m_Object->ProcessNo) : m_Object->NumberText;
  return number + "\n" + DisplayName();
}

TGrRect TGrProcess::TextRect() const {
  // kInscribed is about √2; a rectangle with half-sides a/√2 and b/√2 fits inside an ellipse with
  // half-axes a and b. Width 80 gives round(40 / 1.414213) = 28.
  const int halfWidth = Round(Width / 2.0 / kInscribed);
  const int halfHeight = Round(Height / 2.0 / kInscribed);
  const TPoint c{X + Width / 2, Y + Height / 2};
  return {c.X - halfWidth, c.Y - halfHeight, c.X + halfWidth, c.Y + halfHeight};
}

TPoint TGrProcess::ComputeSize(ICanvas& canvas) {
  const std::string text = Text();
  // A reference is drawn as plain text, so its size is the text's size, at least 10 wide.
  if (IsReference()) return {std::max(canvas.TextWidth(text), 10), canvas.TextHeight(text)};
  // The text is wrapped at 100 first, then rewrapped at the side of a square of equal area (at
  // least 70) to get a rounder block. For example, 100×40 gives √4000 ≈ 63, raised to 70; a 70×60
  // result then gives 109×102.
  const TTextExtent first = MeasureLines(canvas, WrapText(canvas, text, 100));
  const int side = std::max(
      Round(std::sqrt(static_cast<double>(first.Width) * static_cast<double>(first.Height))), 70);
  const TTextExtent fitted = MeasureLines(canvas, WrapText(canvas, text, side));
  return {std::max(Round(fitted.Width * kInscribed * 1.1), 80),
          std::max(Round(fitted.Height * kInscribed * 1.2), 50)};
}

void TGrProcess::Paint(ICanvas& canvas) {
  PaintSelectionMark(canvas, true);
  const tgraphcontext& graph = Container();
  canvas.SetFont(graph.Font);
  canvas.SetTextColor(clBlack);
  if (IsReference()) {
    canvas.TextOut(X, Y, DisplayName());
  } else {
    canvas.SetPen({clBlack, TPenStyle::Solid});
    canvas.SetBrush(FillColor());
    canvas.Ellipse(GetBounds());
    const TGrRect r = TextRect();
    // The wrap width is kept at least 1 even when the inscribed rectangle shrinks to nothing.
    PaintCentred(canvas, r, WrapText(canvas, Text(), std::max(r.Width(), 1)));
  }
  PaintSelectionMark(canvas, false);
}

TPoint TGrProcess::ConnectionPoint(int side, int i, int m) const {
  // The point on the side moved onto the ellipse along the side's normal.
  const TPoint p = TGrShapeDFD::ConnectionPoint(side, i, m);
  const double a = Width / 2.0, b = Height / 2.0;
  // For a flat ellipse, or for a reference drawn as text, the point stays on the bounding
  // rectangle.
  if (a <= 0 || b <= 0 || IsReference()) return p;
  const double cx = X + a, cy = Y + b;
  if (side == sdLeft || side == sdRight) {
    // The clamp keeps the square root's argument non-negative when points spread past the ellipse.
    // With Width 80, Height 60 and a point 15 below the centre on the left side, t = 0.5 and dx =
    // 40·√0.75 ≈ 34.6.
    const double t = std::clamp((p.Y - cy) / b, -1.0, 1.0);
    const double dx = a * std::sqrt(1 - t * t);
    return {Round(side == sdLeft ? cx - dx : cx + dx), p.Y};
  }
  const double t = std::clamp((p.X - cx) / a, -1.0, 1.0);
  const double dy = b * std::sqrt(1 - t * t);
  return {p.X, Round(side == sdTop ? cy - dy : cy + dy)};
}

std::string TGrProcess::GetCaption(int, int) const {
  return JoinLines(m_Master->Description);
}

// --- TGrTerminator ---

TGrTerminator::TGrTerminator(tgraphcontext& container, TTerminator& terminator,
                             const TTerminator* master)
    : TGrDfdBox(container, terminator, master) {
  PlaceFrom(terminator.Position, terminator.Correction, {50, 50});
}

TPoint TGrTerminator::ComputeSize(ICanvas& canvas) {
  const std::string name = DisplayName();
  // The name plus 5 of padding, at least 60 in each direction.
  return {std::max(canvas.TextWidth(name) + 5, 60), std::max(canvas.TextHeight(name) + 5, 60)};
}

void TGrTerminator::Paint(ICanvas& canvas) {
  PaintSelectionMark(canvas, true);
  canvas.SetPen({clBlack, TPenStyle::Solid});
  canvas.SetBrush(FillColor());
  canvas.Rectangle(GetBounds());
  canvas.SetFont(Container().Font);
  canvas.SetTextColor(clBlack);
  PaintCentred(canvas, GetBounds(), {DisplayName()});
  PaintSelectionMark(canvas, false);
}

std::string TGrTerminator::GetCaption(int, int) const {
  return m_Master->Description;
}

// --- TGrDataStore ---

TGrDataStore::TGrDataStore(tgraphcontext& container, TDataStore& store, const TDataStore* master)
    : TGrDfdBox(container, store, master) {
  PlaceFrom(store.Position, store.Correction, {60, 30});
}

TPoint TGrDataStore::ComputeSize(ICanvas& canvas) {
  const std::string name = DisplayName();
  // The name plus 5 of width and 10 of height padding, at least 60×30.
  return {std::max(canvas.TextWidth(name) + 5, 60), std::max(canvas.TextHeight(name) + 10, 30)};
}

void TGrDataStore::Paint(ICanvas& canvas) {
  PaintSelectionMark(canvas, true);
  const TGrRect box = GetBounds();
  canvas.FillRect(box, FillColor());
  // The black bands are painted over the filled box along its top and bottom kBand rows.
  canvas.FillRect({box.Left, box.Top, box.Right, box.Top + kBand}, clBlack);
  canvas.FillRect({box.Left, box.Bottom - kBand, box.Right, box.Bottom}, clBlack);
  canvas.SetFont(Container().Font);
  canvas.SetTextColor(clBlack);
  // The name is centred in the strip between the two bands.
  PaintCentred(canvas, {box.Left, box.Top + kBand, box.Right, box.Bottom - kBand}, {DisplayName()});
  PaintSelectionMark(canvas, false);
}

std::string TGrDataStore::GetCaption(int, int) const {
  return m_Master->Description;
}
