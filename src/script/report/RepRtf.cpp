/*
 * Turns the report model into RTF text. Written text passes through the document's Convert, which
 * turns CR LF into paragraph marks and writes each non-ASCII character as a 16-bit Unicode number;
 * bookmarks become bookmark groups and REF fields. A table's Render walks the sorted cells row by
 * row and writes, for each row, one line of row and cell definitions and one line of cell
 * contents. Close wraps each document's lines in a header built from the report's page and font
 * settings and a closing brace, so it must follow all writing.
 */
#include "script/report/RepRtf.h"

#include <cstdint>

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. An invalid byte stands for itself.
std::uint32_t NextCodePoint(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte sets the number of continuation bytes: from 0xC0 one, from 0xE0 two, from 0xF0
  // three; ASCII and stray continuation bytes get none.
  const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // A sequence that would run past the end is not decoded; only the lead byte is returned and
  // consumed.
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return lead;
  }
  // Keeps the payload bits of the lead byte. For bytes C3 A9: 0xC3 & 0x1F = 3, then (3 << 6) |
  // (0xA9 & 0x3F) = 0xE9, i.e. 233.
  std::uint32_t cp = extra == 3 ? lead & 0x07u : extra == 2 ? lead & 0x0Fu : lead & 0x1Fu;
  for (std::size_t k = 1; k <= extra; ++k) {
    // A byte that is not a continuation stops decoding; only the lead byte is consumed, so that
    // byte is read again on its own.
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return lead;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  i += extra + 1;
  return cp;
}

void AppendUnicode(std::string& out, std::uint32_t unit) {
  // RTF takes a signed 16-bit number; one "?" stands in for readers without Unicode (\uc1).
  out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit))) + "?";
}

// ASCII bytes, backslashes and braces included, are copied unchanged; everything else is decoded
// and written as 16-bit units.
std::string EscapeBeyondAscii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i++];
      continue;
    }
    const std::uint32_t cp = NextCodePoint(text, i);
    // Beyond 16 bits a code point is split into a surrogate pair: U+1F600 gives v = 0xF600 and the
    // units 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      const std::uint32_t v = cp - 0x10000;
      AppendUnicode(out, 0xD800 + (v >> 10));
      AppendUnicode(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnicode(out, cp);
    }
  }
  return out;
}

}  // namespace

// Prefixes each backslash and brace with a backslash so they read as literal characters; other
// bytes, non-ASCII ones included, pass unchanged.
std::string RtfEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

// ---- bookmarks ----------------------------------------------------------------------------

std::string TRtfBookmarks::TargetMarkup(const rBookMark& mark) const {
  // Wraps the text between a bookmark start and end that both carry the name; name and text go in
  // as given.
  return "{\\*\\bkmkstart " + mark.Name + "}" + mark.Text + "{\\*\\bkmkend " + mark.Name + "}";
}

// A REF field to the bookmark whose field result holds the bookmark text, which a reader shows
// until fields are updated.
std::string TRtfBookmarks::LinkMarkup(const rBookMark& mark) const {
  return "{\\field {\\*\\fldinst REF " + mark.Name + "\\\\h\\\\*MERGEFORMAT }" + "{\\fldrslt " +
         mark.Text + "}}";
}

// ---- document -----------------------------------------------------------------------------

TRtfDocument::TRtfDocument(TKVAO_Rtf& report, std::string name)
    : TDocument(report, std::move(name)), m_Rtf(report) {
  // The base document dereferences its bookmark list without checks, so it is set here, before any
  // script call.
  SetBookmarks(std::make_unique<TRtfBookmarks>());
}

// CR LF becomes a paragraph mark before escaping; the mark is ASCII and passes the escape
// untouched. Backslashes and braces are left alone because style prefixes and the rows Render
// writes pass through here as RTF control words.
std::string TRtfDocument::Convert(const std::string& text) const {
  return EscapeBeyondAscii(ReplaceAllExact(text, "\r\n", "\\par "));
}

// The table gets the report so it reads page size and margins when it renders.
std::unique_ptr<TReportTable> TRtfDocument::CreateTable(bool headRow, bool headColumn) {
  return std::make_unique<TRtfTable>(*this, m_Rtf, headRow, headColumn);
}

// ---- table --------------------------------------------------------------------------------

TRtfTable::TRtfTable(TDocument& document, const TKVAO_Rtf& report, bool headRow, bool headColumn)
    : TReportTable(document, headRow, headColumn),
      m_Report(report),
      m_Shading(report.Shading),
      m_Borders(report.Borders) {}

void TRtfTable::DefineMembers() {
  TReportTable::DefineMembers();
  DeclareProperty(
      "CellKeepNext", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(CellKeepNext); },
      [this](TKvaoCall& call) { CellKeepNext = call.GetArgBool(1); });
}

// Returns no markup when borders are off. The top edge is double only on row 0, the bottom only on
// the last row, and the right edge only when the cell reaches the table's last column; other edges
// are thin.
std::string TRtfTable::Borders(int row, int rows, int column, int last) const {
  if (!m_Borders) return {};
  const int lastColumn = static_cast<int>(Columns().size()) - 1;
  std::string b;
  if (row == 0) b += "\\clbrdrt\\brdrdb";
  b += "\\clbrdrl\\brdr";
  if (column == 0) b += "\\clbrdrl\\brdrdb";
  b += std::string("\\clbrdrb\\brdr") + (row == rows - 1 ? "db" : "th");
  b += std::string("\\clbrdrr\\brdr") + (last == lastColumn ? "db" : "th");
  return b;
}

void TRtfTable::Render() {
  const std::vector<std::uint8_t>& widths = Columns();
  const std::vector<rCells>& cells = Cells();
  const int n = static_cast<int>(widths.size());
  int total = 0;
  for (std::uint8_t w : widths) total += w;
  // A zero total would divide by zero in the unit below.
  if (total == 0) throw KVAO_Exception("The columns of the table have no width");

  // Edges in 16 bits, as the page sizes are kept.
  const auto unit = static_cast<std::uint16_t>(
      (m_Report.Width - m_Report.LeftMargin - m_Report.RightMargin - 72) / total);
  // Each column's right edge is the running width sum times the unit, the printable width less 72
  // divided by the total: width 11906, margins 1134 each and widths 1 and 3 give unit 9566 / 4 =
  // 2391 and edges 2391 and 9564.
  std::vector<std::uint16_t> edge(static_cast<std::size_t>(n));
  int sum = 0;
  for (int k = 0; k < n; ++k) {
    sum += widths[static_cast<std::size_t>(k)];
    edge[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(unit * sum);
  }
  const auto e = [&edge](int k) { return std::to_string(edge[static_cast<std::size_t>(k)]); };

  // The cells are sorted and non-empty, so the last holds the highest row; rows without cells in
  // between are still drawn.
  const int rows = cells.back().Row + 1;
  std::size_t next = 0;
  for (int i = 0; i < rows; ++i) {
    std::string d =
        "\\pard\\fs20\\trowd\\trql\\trgaph108\\trrh20\\trleft" + std::to_string(LeftIndent);
    std::string c;
    // Every row keeps with the next except the last, unless CellKeepNext asks for that too.
    const std::string keep = (i == rows - 1 && !CellKeepNext) ? "" : "\\keepn";
    // d collects the row and cell definitions, c the cell contents; cells of the row left undrawn
    // are skipped afterwards so next starts at the following row.
    if (next < cells.size() && cells[next].Row == i) {
      bool rowEnded = false;
      // q is the column the walk has reached; after each drawn cell it jumps to that cell's last
      // column, so the increment lands on the next cell's column. With 3 columns and row 0 holding
      // one cell at column 1, q = 0 draws an empty filler ending at column 0 and q = 1 draws the
      // cell through column 2.
      for (int q = 0; q < n && !rowEnded && next < cells.size() && cells[next].Row == i; ++q) {
        // A second cell on a position already drawn (only without the filter) is dropped.
        while (q > 0 && next < cells.size() && cells[next].Row == i && cells[next].Column < q)
          ++next;
        if (next == cells.size() || cells[next].Row != i) break;
        const rCells& cell = cells[next];
        // A cell further right than q is reached by advancing q without drawing.
        if (cell.Column != q && q != 0) continue;
        d += "\\clvertalc";
        if (IsHeadCell(cell, i, q)) {
          if (m_Shading) d += "\\clshdng1000";
          c += "\\b";
        } else {
          if (m_Shading) d += "\\clshdng0";
          c += "\\b0";
        }
        int last;
        if (cell.Column == q) {
          c += " " + cell.Text + "\\pard" + keep + "\\intbl\\cell";
          // The table's final cell stretches to the last column and ends the walk for its row.
          if (next + 1 == cells.size()) {
            d += Borders(i, rows, q, n - 1) + "\\cellx" + e(n - 1);
            ++next;
            rowEnded = true;
            continue;
          }
          last = LastSpannedColumn(next);
          ++next;
        } else {
          // The row's first cell starts later: an empty cell fills the columns before it.
          c += "\\pard" + keep + "\\intbl\\cell";
          last = cell.Column - 1;
        }
        d += Borders(i, rows, q, last) + "\\cellx" + e(last);
        q = last;
      }
      while (next < cells.size() && cells[next].Row == i) ++next;
    } else {
      // A row without cells is one empty cell spanning the full width.
      d += "\\clvertalc" + Borders(i, rows, 0, n - 1) + "\\cellx" + e(n - 1);
      c += "\\pard" + keep + "\\intbl\\cell";
    }
    // Both writes pass through Convert, so non-ASCII cell text is escaped here.
    Document().Write(d);
    Document().Write(c + "\\row");
  }
}

// ---- report -------------------------------------------------------------------------------

void TKVAO_Rtf::New(const std::string& name) {
  // The base New clears the styles, so Default is defined after it; a script defining Default
  // again raises.
  TKVAO_SingleReport::New(name);
  Styles().Define("Default", "\\pard\\fs24 ", "\\par");
}

std::unique_ptr<TDocument> TKVAO_Rtf::CreateDocument() {
  return std::make_unique<TRtfDocument>(*this, "");
}

// Built on each call from the current property values, so page and font settings must be set
// before Close.
std::string TKVAO_Rtf::Header() const {
  std::string h = "{\\rtf1\\ansi\\ansicpg" + CodePage + "\\uc1" + "\\deff0" + "\\deflang" +
                  LanguageId + "\\deflangfe1024";
  h += "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset" + CharacterSet + " Arial;}" +
       "{\\f1\\froman\\fprq2\\fcharset" + CharacterSet + " Times New Roman;}" +
       "{\\f2\\fmodern\\fprq2\\fcharset" + CharacterSet + " Courier New;}}";
  // The leading semicolon leaves colour entry 0 empty, so the listed colours are numbered from 1.
  h += "{\\colortbl;";
  static const char* const kColours[] = {
      "\\red0\\green0\\blue0;",      "\\red0\\green0\\blue255;",     "\\red0\\green255\\blue255;",
      "\\red0\\green255\\blue0;",    "\\red255\\green0\\blue255;",   "\\red255\\green0\\blue0;",
      "\\red255\\green255\\blue0;",  "\\red255\\green255\\blue255;", "\\red0\\green0\\blue128;",
      "\\red0\\green128\\blue128;",  "\\red0\\green128\\blue0;",     "\\red128\\green0\\blue128;",
      "\\red128\\green0\\blue0;",    "\\red128\\green128\\blue0;",   "\\red128\\green128\\blue128;",
      "\\red192\\green192\\blue192;"};
  for (const char* colour : kColours) h += colour;
  h += "}";
  h += "\\paperw" + std::to_string(Width) + "\\paperh" + std::to_string(Height) + "\\margl" +
       std::to_string(LeftMargin) + "\\margr" + std::to_string(RightMargin) + "\\margt" +
       std::to_string(TopMargin) + "\\margb" + std::to_string(BottomMargin);
  h += "\\deftab708\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\formshade\\viewkind1\\viewscale117"
       "\\viewzk2\\pgbrdrhead\\pgbrdrfoot\\fet0\\sectd\\linex0\\headery709\\footery709\\colsx709"
       "\\endnhere\\sectdefaultcl";
  // Width and Height are written as set; clearing Portrait only adds the landscape flag.
  if (!Portrait) h += "\\landscape";
  return h;
}

// Header and closing brace go straight into each document's lines, bypassing Convert; text written
// after Close would land after the brace.
void TKVAO_Rtf::Close() {
  for (const auto& document : Documents()) {
    std::vector<std::string>& lines = document->Lines();
    lines.insert(lines.begin(), Header());
    lines.push_back("}");
  }
  SetClosed();
}

// The cast holds because this report's document comes from CreateDocument as a TRtfDocument, whose
// CreateTable makes only TRtfTable.
TRtfTable& TKVAO_Rtf::CurrentTable() const {
  TReportTable* table = Document().CurrentTable();
  if (!table) throw KVAO_Exception("No table is defined; call DefineTable first");
  return static_cast<TRtfTable&>(*table);
}

void TKVAO_Rtf::DefineMembers() {
  // Getter and setter capture the member by reference, so scripts read and change this report's
  // fields directly.
  const auto stringProperty = [this](const char* name, std::string& field) {
    DeclareProperty(
        name, KVST_STRING, [&field](Variant& r) { r = Variant::String(field); },
        [&field](TKvaoCall& call) { field = call.GetArgString(1); });
  };
  const auto intProperty = [this](const char* name, int& field) {
    DeclareProperty(
        name, KVST_INT, [&field](Variant& r) { r = Variant::Int(field); },
        [&field](TKvaoCall& call) { field = call.GetArgInt(1); });
  };
  stringProperty("LanguageId", LanguageId);
  stringProperty("CodePage", CodePage);
  stringProperty("CharacterSet", CharacterSet);
  intProperty("Width", Width);
  intProperty("Height", Height);
  intProperty("RightMargin", RightMargin);
  intProperty("LeftMargin", LeftMargin);
  intProperty("TopMargin", TopMargin);
  intProperty("BottomMargin", BottomMargin);
  // The new table becomes current, so the forwarding table members below act on it.
  DeclareFunction("DefineTable", {KVST_BOOL, KVST_BOOL}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(&Document().DefineTable(call.GetArgBool(1), call.GetArgBool(2)));
  });
  DeclareProcedure("DefineColumn", {KVST_INT},
                   [this](TKvaoCall& call) { CurrentTable().DefineColumn(call.GetArgInt(1)); });
  DeclareProcedure("DefineCell", {KVST_INT, KVST_INT, KVST_STRING}, [this](TKvaoCall& call) {
    CurrentTable().DefineCell(call.GetArgInt(1), call.GetArgInt(2), call.GetArgString(3));
  });
  DeclareProperty(
      "CellKeepNext", KVST_BOOL,
      [this](Variant& r) { r = Variant::Bool(CurrentTable().CellKeepNext); },
      [this](TKvaoCall& call) { CurrentTable().CellKeepNext = call.GetArgBool(1); });
  // Unlike the table's own Draw, DrawTable hands duplicate positions on to Render.
  DeclareProcedure("DrawTable", {}, [this] { CurrentTable().DrawUnfiltered(); });
  TKVAO_SingleReport::DefineMembers();
}
