/*
 * Places and paints the title stamp and notes, each from its model record or, on a submodel, from
 * its placement record. Both read the position from the placement only when a submodel is shown,
 * treat a non-zero placement Correction as a manual size, and write back on SaveToModel through
 * the same helpers. Recalculate measures text with the context's canvas to size the shape unless
 * the user sized it; the stamp's Paint then lays rows out from the heights Recalculate cached.
 */
#include "diagram/GrTitle.h"

#include <algorithm>

#include "core/Dates.h"
#include "core/Freetext.h"
#include "core/RazitkoItem.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/model.h"
#include "diagram/Canvas.h"
#include "diagram/ErdContext.h"

namespace {

void ApplyManualSize(TGrBase& shape, const Tsubmod_item* placement) {
  // A manual size needs both components non-zero; otherwise the default size stays and Recalculate
  // may change it.
  if (placement && placement->Correction.X != 0 && placement->Correction.Y != 0) {
    shape.Width = placement->Correction.X;
    shape.Height = placement->Correction.Y;
    shape.ManualSize = true;
  }
}

void StorePlacement(const TGrBase& shape, Tsubmod_item* placement) {
  if (!placement) return;
  placement->Position = {shape.X, shape.Y};
  // A zero Correction marks the size as automatic for ApplyManualSize.
  placement->Correction = shape.ManualSize ? TPoint{shape.Width, shape.Height} : TPoint{};
}

}  // namespace

// --- Title stamp ---

TGrTitle::TGrTitle(TErdContext& container, TRazitko_item& item, Tsubmod_item* placement)
    : tgraph_razitko_abs(container), m_Item(&item), m_Placement(placement) {
  // On the main diagram the record's own position is used even if a placement exists.
  const TPoint at = placement && container.SubmodelId() != 0 ? placement->Position : item.Pos;
  X = at.X;
  Y = at.Y;
  Width = Height = 100;
  ApplyManualSize(*this, placement);
}

TErdContext& TGrTitle::Erd() const {
  return static_cast<TErdContext&>(Container());
}

std::vector<std::string> TGrTitle::Rows() const {
  const TModel* model = Erd().Model();
  // Eight empty rows keep the count that Paint indexes by.
  if (!model) return std::vector<std::string>(8);
  const TRazitko& stamp = model->Stamp;
  const TSubmodel* submodel = Erd().Submodel();
  return {"PROJECT: " + stamp.ProjectName,
          "MODEL: " + stamp.ModelName,
          "SUBMODEL: " + (submodel ? submodel->Name : std::string()),
          "AUTHOR: " + stamp.Author,
          "COMPANY: " + stamp.Company,
          "VERSION: " + stamp.Version,
          "CREATED: " + ShortDateText(stamp.Created),
          "UPDATED: " + ShortDateText(stamp.Modified)};
}

void TGrTitle::Recalculate() {
  ICanvas* canvas = Container().Canvas();
  // Without a canvas the row heights and size stay as they were.
  if (!canvas) return;
  canvas->SetFont(Container().Font);
  int widest = 0;
  m_RowHeights.clear();
  for (const std::string& row : Rows()) {
    widest = std::max(widest, canvas->TextWidth(row));
    m_RowHeights.push_back(canvas->TextHeight(row));
  }
  if (!ManualSize) {
    // Example: widest row 140 and row height 13 give 150 by 131; a narrow stamp is still 110 wide.
    Width = std::max(100, widest) + 10;
    Height = 8 * m_RowHeights[0] + 27;
  }
}

bool TGrTitle::HitResizeHandle(int x, int y) const {
  // The 5-unit square at the bottom-right corner, edges included, where Paint draws the resize
  // square.
  return x >= X + Width - 5 && x <= X + Width && y >= Y + Height - 5 && y <= Y + Height;
}

void TGrTitle::Paint(ICanvas& canvas) {
  const tgraphcontext& graph = Container();
  const std::vector<std::string> rows = Rows();
  // Heights are zero-filled when Recalculate has not run, so the indexing below stays in range.
  if (m_RowHeights.size() != rows.size()) m_RowHeights.assign(rows.size(), 0);
  const TGrRect box = GetBounds();
  if (Erd().View().Shadow) {
    canvas.SetPen({clBlack, TPenStyle::Solid});
    canvas.SetBrush(clBlack);
    canvas.RoundRect(box.Offset(4, 4), 15, 15);
  }
  canvas.SetPen({clBlack, TPenStyle::Solid});
  canvas.SetBrush(clWhite);
  canvas.RoundRect(box, 15, 15);
  canvas.SetFont(graph.Font);
  const int h1 = m_RowHeights[0];
  const int h2 = m_RowHeights[1];
  if (graph.IsSelected(this) && !graph.Printing) {
    // The selected stamp shows its first row white on a black bar.
    canvas.FillRect({X + 5, Y + 2, X + 5 + canvas.TextWidth(rows[0]), Y + 2 + h1}, clBlack);
    canvas.SetTextColor(clWhite);
  } else {
    canvas.SetTextColor(clBlack);
  }
  canvas.TextRect(box, X + 5, Y + 2, rows[0]);
  canvas.SetTextColor(clBlack);
  canvas.Line({X, Y + h1 + 3}, {X + Width, Y + h1 + 3});
  canvas.TextRect(box, X + 5, Y + h1 + 5, rows[1]);
  // c tracks the y offset of the next separator: with every row 13 high the separators fall at
  // Y+16, Y+32, Y+48 and so on.
  int c = h1 + h2 + 6;
  canvas.Line({X, Y + c}, {X + Width, Y + c});
  for (std::size_t i = 2; i < rows.size(); ++i) {
    canvas.TextRect(box, X + 5, Y + c + 2, rows[i]);
    c += m_RowHeights[i] + 3;
    if (i + 1 < rows.size()) canvas.Line({X + 2, Y + c}, {X + Width, Y + c});
  }
  // The resize square appears only when the stamp is the one selected shape.
  if (graph.IsSoleSelected(this) && !graph.Printing)
    canvas.FillRect({X + Width - 5, Y + Height - 5, X + Width, Y + Height}, clBlack);
}

void TGrTitle::SaveToModel() {
  // The stamp's own position changes only on the main diagram; a placement, when present, is
  // updated on every save.
  if (Erd().SubmodelId() == 0) m_Item->Pos = {X, Y};
  StorePlacement(*this, m_Placement);
}

// --- Note ---

TGrNote::TGrNote(TErdContext& container, TFreetext& note, Tsubmod_item* placement)
    : TGrShapeAbs(container), m_Note(&note), m_Placement(placement) {
  const TPoint at = placement && container.SubmodelId() != 0 ? placement->Position : note.Pos;
  X = at.X;
  Y = at.Y;
  Width = Height = 50;
  ApplyManualSize(*this, placement);
}

TErdContext& TGrNote::Erd() const {
  return static_cast<TErdContext&>(Container());
}

void TGrNote::Recalculate() {
  ICanvas* canvas = Container().Canvas();
  if (!canvas || ManualSize) return;
  canvas->SetFont(Container().Font);
  int widest = 0;
  for (const std::string& line : m_Note->Text) widest = std::max(widest, canvas->TextWidth(line));
  Width = std::max(50, widest) + 13;
  Height = std::max(50, canvas->TextHeight("AA") * static_cast<int>(m_Note->Text.size()) + 2) + 16;
}

void TGrNote::Paint(ICanvas& canvas) {
  const tgraphcontext& graph = Container();
  // White unless colour is on and a placement supplies a colour.
  const TGrColor fill = !graph.ColorOn() ? clWhite : m_Placement ? m_Placement->Color : clWhite;
  const TGrRect box = GetBounds();
  // The frame follows DisplayFlag2 when printing and DisplayFlag1 on screen; without it the box is
  // only filled.
  const bool frame = graph.Printing ? m_Note->DisplayFlag2 : m_Note->DisplayFlag1;
  const int right = box.Right, top = box.Top;
  if (frame) {
    canvas.SetPen({clBlack, TPenStyle::Solid});
    canvas.SetBrush(fill);
    canvas.Rectangle(box);
    // The folded corner.
    const int inset = graph.Printing ? 10 : 11;
    const int tip = graph.Printing ? 0 : 1;
    canvas.Polyline({{right - inset, top},
                     {right - tip, top + 10},
                     {right - inset, top + 10},
                     {right - inset, top}});
  } else {
    canvas.FillRect(box, fill);
  }
  canvas.SetFont(graph.Font);
  canvas.SetTextColor(clBlack);
  const int lineHeight = canvas.TextHeight("AAA");
  // Text is clipped inside the box, 5 in from the sides and bottom and below the fold.
  const TGrRect clip{box.Left + 5, box.Top + 11, box.Right - 5, box.Bottom - 5};
  for (std::size_t i = 0; i < m_Note->Text.size(); ++i)
    canvas.TextRect(clip, X + 7, Y + 12 + static_cast<int>(i) * lineHeight, m_Note->Text[i]);
  // Unlike the stamp, the resize square shows for any selection.
  if (graph.IsSelected(this) && !graph.Printing)
    canvas.FillRect({X + Width - 5, Y + Height - 5, X + Width, Y + Height}, clBlack);
}

std::string TGrNote::GetCaption(int, int) const {
  return JoinLines(m_Note->Text);
}

void TGrNote::SaveToModel() {
  if (Erd().SubmodelId() == 0) m_Note->Pos = {X, Y};
  StorePlacement(*this, m_Placement);
}
