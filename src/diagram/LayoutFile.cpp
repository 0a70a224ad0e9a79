/*
 * Moves the geometry of a view's shapes between live shapes, in-memory TLayoutItem records and a
 * strict line-per-shape text. CollectLayout reads boxes and relationship lines into records,
 * FormatLayout and WriteLayoutFile turn them into text, and ReadLayoutFile and ParseLayout turn
 * text back into records. ApplyLayout then matches each shape to a record by kind word, ID and
 * GUID and moves it. Identify and AllShapes are shared by collecting and applying, so both visit
 * the same shapes in the same order and use the same kind words.
 */
#include "diagram/LayoutFile.h"

#include <fstream>
#include <sstream>

#include "core/Freetext.h"
#include "core/RazitkoItem.h"
#include "core/Relace.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/GrTitle.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"

namespace {

// Must be the first line that is neither blank nor a comment, compared exactly once a trailing
// carriage return is removed.
constexpr const char* kHeader = "VeltrandLayout 1";

// The model object a shape shows: its kind word, ID and GUID; false for other shapes.
bool Identify(const TGrBase& shape, std::string& kind, const TBase*& object) {
  if (const auto* e = dynamic_cast<const TGREntity*>(&shape)) {
    kind = "entity";
    object = &e->Entity();
  } else if (const auto* n = dynamic_cast<const TGrNote*>(&shape)) {
    kind = "note";
    object = &n->Note();
  } else if (const auto* t = dynamic_cast<const TGrTitle*>(&shape)) {
    kind = "stamp";
    object = &t->Item();
  } else if (const auto* r = dynamic_cast<const TGrRelation*>(&shape)) {
    kind = "relation";
    object = &r->Relation();
  } else {
    // Shapes of any other class are skipped by both CollectLayout and ApplyLayout.
    return false;
  }
  return true;
}

// Boxes come before lines, so a collected layout lists boxes first; the pointers do not own the
// shapes and stay valid only while the view keeps them.
std::vector<TGrBase*> AllShapes(const TErdContext& view) {
  std::vector<TGrBase*> shapes;
  for (const auto* list : {&view.Shapes(), &view.Lines()})
    for (const auto& s : *list) shapes.push_back(s.get());
  return shapes;
}

}  // namespace

ELayoutDamaged::ELayoutDamaged(int line) : EVeltrandError(Format("line %d", line)), Line(line) {}

// A box line reads like "entity 5 <guid> 10 20 100 40 1". A relation line writes its break-point
// count before the pairs, so "relation 3 <guid> 2 50 60 70 80" holds two points.
std::string FormatLayout(const TLayout& layout) {
  std::ostringstream out;
  out << kHeader << '\n';
  for (const TLayoutItem& item : layout) {
    out << item.Kind << ' ' << item.Id << ' ' << item.Guid;
    if (item.Kind == "relation") {
      out << ' ' << item.BreakPoints.size();
      for (const TPoint& p : item.BreakPoints) out << ' ' << p.X << ' ' << p.Y;
    } else {
      out << ' ' << item.X << ' ' << item.Y << ' ' << item.Width << ' ' << item.Height << ' '
          << (item.ManualSize ? 1 : 0);
    }
    out << '\n';
  }
  return out.str();
}

TLayout ParseLayout(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  bool header = false;
  TLayout layout;
  while (std::getline(in, line)) {
    ++number;
    // Files saved with CRLF endings parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a '#' in the first column marks a comment; an indented '#' is parsed as data and fails.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    if (!header) {
      // Anything before the header, including a header of another version, fails at its own line
      // number.
      if (line != kHeader) throw ELayoutDamaged(number);
      header = true;
      continue;
    }
    std::istringstream fields(line);
    TLayoutItem item;
    // The GUID is read as one whitespace-delimited token, so it cannot contain spaces.
    if (!(fields >> item.Kind >> item.Id >> item.Guid)) throw ELayoutDamaged(number);
    if (item.Kind == "relation") {
      int count = -1;
      // The count must be read and lie in 0..10000; a missing count leaves -1, which fails the
      // same test.
      if (!(fields >> count) || count < 0 || count > 10000) throw ELayoutDamaged(number);
      for (int i = 0; i < count; ++i) {
        TPoint p;
        if (!(fields >> p.X >> p.Y)) throw ELayoutDamaged(number);
        item.BreakPoints.push_back(p);
      }
    } else if (item.Kind == "entity" || item.Kind == "note" || item.Kind == "stamp") {
      int manual = -1;
      // The manual-size flag accepts only the digits 0 and 1.
      if (!(fields >> item.X >> item.Y >> item.Width >> item.Height >> manual) ||
          (manual != 0 && manual != 1))
        throw ELayoutDamaged(number);
      item.ManualSize = manual == 1;
    } else {
      throw ELayoutDamaged(number);
    }
    std::string rest;
    // A line with any token after its expected fields is rejected rather than truncated.
    if (fields >> rest) throw ELayoutDamaged(number);
    layout.push_back(std::move(item));
  }
  if (!header) throw ELayoutDamaged(number + 1);
  return layout;
}

TLayout CollectLayout(const TErdContext& view) {
  TLayout layout;
  for (const TGrBase* shape : AllShapes(view)) {
    TLayoutItem item;
    const TBase* object = nullptr;
    if (!Identify(*shape, item.Kind, object)) continue;
    item.Id = object->ID;
    item.Guid = object->GuidText();
    // Relationship lines keep only their break points; every other shape keeps its box and
    // manual-size flag.
    if (const auto* line = dynamic_cast<const TGrRelationAbs*>(shape)) {
      item.BreakPoints = line->BreakPoints;
    } else {
      item.X = shape->X;
      item.Y = shape->Y;
      item.Width = shape->Width;
      item.Height = shape->Height;
      item.ManualSize = shape->ManualSize;
    }
    layout.push_back(std::move(item));
  }
  return layout;
}

int ApplyLayout(TErdContext& view, const TLayout& layout) {
  int placed = 0;
  for (TGrBase* shape : AllShapes(view)) {
    std::string kind;
    const TBase* object = nullptr;
    if (!Identify(*shape, kind, object)) continue;
    const std::string guid = object->GuidText();
    for (const TLayoutItem& item : layout) {
      // This is a linear search, and the first matching item wins, so duplicate items after it are
      // ignored.
      if (item.Kind != kind || item.Id != object->ID || item.Guid != guid) continue;
      if (auto* line = dynamic_cast<TGrRelationAbs*>(shape)) {
        line->BreakPoints = item.BreakPoints;
        // The new break points are written straight back to the model object.
        line->StoreToModel();
      } else {
        // The size is settled before the position: a manual size is applied, and an item saved as
        // auto-sized turns a manually sized shape back to auto size.
        if (item.ManualSize)
          shape->Resize(item.Width, item.Height);
        else if (shape->ManualSize)
          shape->AutoSize();
        shape->MoveTo(item.X, item.Y);
      }
      ++placed;
      break;
    }
  }
  // The view is marked only when something moved, so applying a layout that matches nothing leaves
  // it unchanged.
  if (placed > 0) {
    view.NeedsRelayout = true;
    view.Changed(true);
  }
  return placed;
}

void WriteLayoutFile(const std::filesystem::path& file, const TLayout& layout) {
  WriteFileAtomic(file, FormatLayout(layout));
}

TLayout ReadLayoutFile(const std::filesystem::path& file) {
  // The file is read in binary so the bytes reach the parser unchanged; the parser itself strips
  // carriage returns.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EVeltrandError(Format(kMsgUnreadableLayout, file.string()));
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ParseLayout(text.str());
  } catch (const ELayoutDamaged& e) {
    // The bare line error is rewrapped with the file name so the message can be shown as is.
    throw EVeltrandError(Format(kMsgDamagedLayout, file.string(), e.Line));
  }
}
