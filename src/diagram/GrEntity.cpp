/*
 * Builds and draws an entity box. Geometry comes from the submodel placement when there is one,
 * else from the entity, and SaveToModel writes back to the same source. BuildContent turns the
 * attributes into lines according to the display level and settings. Recalculate measures them on
 * the container's canvas to set the column offsets, line height and size. Paint, LineAt and
 * GetCaption reuse that row layout, with row i at Y + (i + 1) * LineHeight + 4.
 */
#include "diagram/GrEntity.h"

#include <algorithm>

#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/SubmodItem.h"
#include "core/tools.h"
#include "diagram/Canvas.h"
#include "diagram/ErdContext.h"

TGREntity::TGREntity(TErdContext& container, TEntity& entity, Tsubmod_item* placement)
    : TGrEntityAbs(container), m_Entity(&entity), m_Placement(placement) {
  const TPoint at = placement ? placement->Position : entity.Position;
  X = at.X;
  Y = at.Y;
  const TPoint size = placement ? placement->Correction : entity.Correction;
  // A zero correction on either axis means automatic size; SaveToModel stores {} when not sized by
  // hand, so this round-trips.
  if (size.X != 0 && size.Y != 0) {
    Width = size.X;
    Height = size.Y;
    ManualSize = true;
  }
}

TErdContext& TGREntity::Erd() const {
  return static_cast<TErdContext&>(Container());
}

void TGREntity::BuildContent() {
  const TErdContext& erd = Erd();
  const TDisplaySettings& view = erd.View();
  Caption = view.PhysicalView ? m_Entity->TableName : m_Entity->Name;
  Lines.clear();
  for (const TAttribute* a : erd.AttributesOf(m_Entity->ID)) {
    const bool fk = a->IsForeignKey();
    // Level 3 or more admits every attribute, level 2 keys and foreign keys, level 1 primary keys
    // only, and level 0 none.
    const bool admitted = view.DisplayLevel >= 3 || (view.DisplayLevel == 2 && (a->PK || fk)) ||
                          (view.DisplayLevel == 1 && a->PK);
    if (!admitted) continue;
    TGrAttribute line;
    line.Attribute = a;
    line.Name = a->Name;
    line.RoleName = a->RoleName;
    line.ColumnName = a->ColName;
    line.DisplayName = Trim(a->RoleName).empty() ? a->Name : a->RoleName;
    line.TypeText = erd.TypeTextOf(*a);
    line.IsPrimaryKey = a->PK;
    line.IsForeignKey = fk;
    line.HasMarker = a->NotNull || a->Unique;
    // Unique and NotNull together give "UNN".
    line.Marker = std::string(a->Unique ? "U" : "") + (a->NotNull ? "NN" : "");
    // Primary and foreign key wins, then primary key, then foreign key, then NotNull as mandatory;
    // everything else is optional.
    line.Kind = a->PK && fk  ? lkPrimaryForeignKey
                : a->PK      ? lkPrimaryKey
                : fk         ? lkForeignKey
                : a->NotNull ? lkMandatory
                             : lkOptional;
    if (a->PK) {
      if (view.DisplayPKIndicator) line.KeyMarker = fk ? "(PFK)" : "(PK)";
    } else if (fk && view.DisplayFKIndicator) {
      line.KeyMarker = "(FK)";
    }
    // With FullRoleName and a non-blank role the name reads "Role.Name".
    const std::string namePart = view.FullRoleName && !Trim(a->RoleName).empty()
                                     ? a->RoleName + "." + a->Name
                                     : line.DisplayName;
    if (view.PhysicalView) {
      line.FirstColumn = a->ColName;
      line.Text = a->ColName + " " + line.TypeText;
      if (!line.Marker.empty()) line.Text += " " + line.Marker;
    } else {
      line.FirstColumn = namePart;
      line.Text = namePart;
    }
    if (!line.KeyMarker.empty()) line.Text += " " + line.KeyMarker;
    Lines.push_back(std::move(line));
  }
  IndexNames.clear();
  for (const TIndex* index : erd.IndexesOf(m_Entity->ID)) IndexNames.push_back(index->Name);
}

void TGREntity::Recalculate() {
  BuildContent();
  ICanvas* canvas = Container().Canvas();
  // Without a canvas the content is rebuilt but the size stays as it was.
  if (!canvas) return;
  canvas->SetFont(Container().Font);
  const TDisplaySettings& view = Erd().View();
  const int t = canvas->TextHeight(Caption);
  // The caption reserves at least 40 units of width.
  int w = std::max(canvas->TextWidth(Caption), 40);
  int h = t;
  TypeColumn = MarkerColumn = KeyColumn = 0;
  if (view.AlignInColumns) {
    int n = 0, d = 0;
    bool anyKey = false, anyMarker = false;
    for (const TGrAttribute& line : Lines) {
      n = std::max(n, canvas->TextWidth(line.FirstColumn));
      d = std::max(d, canvas->TextWidth(line.TypeText));
      anyKey = anyKey || (line.IsPrimaryKey && view.DisplayPKIndicator) ||
               (line.IsForeignKey && view.DisplayFKIndicator);
      anyMarker = anyMarker || line.HasMarker;
      h = std::max(h, canvas->TextHeight(line.Text));
    }
    // The widths of "UNN" and "PFK" reserve room for the longest marker and key text.
    const int u = canvas->TextWidth("UNN");
    const int k = canvas->TextWidth("PFK");
    if (view.PhysicalView) {
      // With name width n 60, type width d 40 and u 20: type column 63, marker column 106, key
      // column 60 + 43 + 23 + 3 = 129.
      TypeColumn = n + 3;
      if (anyMarker) MarkerColumn = n + d + 6;
      KeyColumn = n + (d + 3) + (u + 3) + 3;
      w = std::max(w, n + (u + 3) + (d + 3) + (anyKey ? k + 6 : 3));
    } else {
      KeyColumn = n + 3;
      w = std::max(w, n + (anyKey ? k + 6 : 3));
    }
  } else {
    for (const TGrAttribute& line : Lines) {
      w = std::max(w, canvas->TextWidth(line.Text));
      h = std::max(h, canvas->TextHeight(line.Text));
    }
  }
  const bool showIndexes = view.DisplayIndexes && !IndexNames.empty();
  if (view.DisplayIndexes) {
    for (const std::string& name : IndexNames) {
      w = std::max(w, canvas->TextWidth(name));
      h = std::max(h, canvas->TextHeight(name));
    }
  }
  TitleHeight = t;
  LineHeight = h;
  ContentWidth = w;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    Lines[i].Position = {5, t + h * static_cast<int>(i) + 4};
    Lines[i].LineHeight = h;
  }
  const int indexCount = static_cast<int>(IndexNames.size());
  // Shown indexes add one row for the separator gap plus one row per index.
  const int c = static_cast<int>(Lines.size()) + (showIndexes ? indexCount + 1 : 0);
  const int f = t + h * c + 8;
  int height;
  // Lines exist only above level 0, so level 0 with indexes sizes for the indexes alone and skips
  // the 30 minimum.
  if (view.DisplayLevel > 0)
    height = std::max(f, 50);
  else if (showIndexes)
    height = t + h * (indexCount + 1) + 8;
  else
    height = std::max(f, 30);
  if (!ManualSize) {
    int width = w + 15;
    // Each attached line needs 10 units on its side plus 20: three lines on the top side make the
    // width at least 50.
    width = std::max(width, 10 * static_cast<int>(Sides[sdTop].size()) + 20);
    width = std::max(width, 10 * static_cast<int>(Sides[sdBottom].size()) + 20);
    height = std::max(height, 10 * static_cast<int>(Sides[sdLeft].size()) + 20);
    height = std::max(height, 10 * static_cast<int>(Sides[sdRight].size()) + 20);
    Width = width;
    Height = height;
  }
}

TGrColor TGREntity::FillColor() const {
  // With colour off, boxes fill white whatever colour the model holds.
  if (!Container().ColorOn()) return clWhite;
  return m_Placement ? m_Placement->Color : m_Entity->Color;
}

TGrColor TGREntity::LineColor(const TGrAttribute& line) const {
  // Without syntax highlighting or colour every line is black.
  if (!Erd().View().SyntaxHighlighting || !Container().ColorOn()) return clBlack;
  const TDiagramColors& colors = Erd().Colors;
  switch (line.Kind) {
    case lkPrimaryKey:
      return colors.PrimaryKey;
    case lkForeignKey:
      return colors.ForeignKey;
    case lkPrimaryForeignKey:
      return colors.PrimaryForeignKey;
    case lkOptional:
      return colors.OptionalAttr;
    default:
      return colors.MandatoryAttr;
  }
}

void TGREntity::Paint(ICanvas& canvas) {
  const TDisplaySettings& view = Erd().View();
  const tgraphcontext& graph = Container();
  const TGrRect box = GetBounds();
  const bool dependent = m_Entity->Dependent;
  auto figure = [&](const TGrRect& r) {
    if (dependent)
      canvas.RoundRect(r, 15, 15);
    else
      canvas.Rectangle(r);
  };
  if (dependent && !(graph.IsSoleSelected(this) && !graph.Printing))
    // Erases a stale resize handle outside the rounded corner. Done before the figure,
    // so that the corner's arc, which passes through the square, stays whole.
    canvas.FillRect({X + Width - 5, Y + Height - 5, X + Width, Y + Height},
                    graph.BackgroundColor());
  if (view.Shadow) {
    canvas.SetPen({clBlack, TPenStyle::Solid});
    canvas.SetBrush(clBlack);
    figure(box.Offset(4, 4));
  }
  canvas.SetPen({clBlack, TPenStyle::Solid});
  canvas.SetBrush(FillColor());
  figure(box);
  const int h = LineHeight;
  // The title separator is placed by LineHeight, not TitleHeight.
  if (view.DisplayLevel > 0) canvas.Line({X, Y + h + 3}, {X + Width, Y + h + 3});

  canvas.SetFont(graph.Font);
  // The caption is kept off the right 5 units, where the resize handle sits.
  const TGrRect clip{X, Y, X + Width - 5, Y + Height - 2};
  const bool selected = graph.IsSelected(this) && !graph.Printing;
  if (selected) {
    // The black highlight spans only the caption's text width, clipped to the box.
    canvas.FillRect({X + 5, Y + 2, std::min(X + 5 + canvas.TextWidth(Caption), clip.Right),
                     std::min(Y + 2 + TitleHeight, clip.Bottom)},
                    clBlack);
    canvas.SetTextColor(clWhite);
  } else {
    canvas.SetTextColor(clBlack);
  }
  canvas.TextRect(clip, X + 5, Y + 2, Caption);

  const TGrRect inside = box;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const TGrAttribute& line = Lines[i];
    const int y = Y + (static_cast<int>(i) + 1) * h + 4;
    canvas.SetTextColor(LineColor(line));
    if (view.AlignInColumns) {
      canvas.TextRect(inside, X + 5, y, line.FirstColumn);
      if (view.PhysicalView) {
        canvas.TextRect(inside, X + TypeColumn + 5, y, line.TypeText);
        if (line.HasMarker) canvas.TextRect(inside, X + MarkerColumn + 5, y, line.Marker);
      }
      if (!line.KeyMarker.empty()) canvas.TextRect(inside, X + KeyColumn + 5, y, line.KeyMarker);
    } else {
      canvas.TextRect(inside, X + 5, y, line.Text);
    }
  }

  if (view.DisplayIndexes && !IndexNames.empty()) {
    // At level 0 there are no lines, so the index separator moves up to row 2.
    const int k = view.DisplayLevel > 0 ? static_cast<int>(Lines.size()) : 0;
    const int separator = Y + (k + 2) * h + 4;
    // A box sized by hand may be too short; then the index part is skipped entirely.
    if (separator < Y + Height) {
      canvas.SetPen({clBlack, TPenStyle::Solid});
      canvas.Line({X + 1, separator}, {X + Width - 1, separator});
      canvas.SetTextColor(clBlack);
      for (std::size_t j = 0; j < IndexNames.size(); ++j)
        canvas.TextRect(inside, X + 5, Y + (static_cast<int>(j) + k + 2) * h + 5, IndexNames[j]);
    }
  }

  // The handle is drawn last so no text covers it.
  if (graph.IsSoleSelected(this) && !graph.Printing)
    canvas.FillRect({X + Width - 5, Y + Height - 5, X + Width, Y + Height}, clBlack);
}

int TGREntity::LineAt(int x, int y) const {
  // LineHeight is 0 until Recalculate has measured, so no row matches before then.
  if (!HitBody(x, y) || LineHeight <= 0) return -1;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const int top = Y + (static_cast<int>(i) + 1) * LineHeight + 4;
    if (y >= top && y < top + LineHeight) return static_cast<int>(i);
  }
  return -1;
}

std::string TGREntity::GetCaption(int x, int y) const {
  if (Erd().View().DisplayLevel > 0) {
    const int i = LineAt(x, y);
    if (i >= 0) return Lines[static_cast<std::size_t>(i)].Attribute->Description;
  }
  return JoinLines(m_Entity->Description);
}

void TGREntity::SaveToModel() {
  // When not sized by hand, {0,0} is stored, which the constructor reads back as automatic size.
  const TPoint size = ManualSize ? TPoint{Width, Height} : TPoint{};
  if (m_Placement) {
    m_Placement->Position = {X, Y};
    m_Placement->Correction = size;
  } else {
    m_Entity->Position = {X, Y};
    m_Entity->Correction = size;
  }
}
