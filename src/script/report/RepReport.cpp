/*
 * Implements the format-neutral report model: a report keeps its styles and a list of documents,
 * each document collects converted lines, bookmarks and tables, and a table collects cells until
 * Draw hands them to a writer's Render. Script calls arrive through the lambdas each DefineMembers
 * declares and go straight to the C++ methods. Writers must supply the bookmark list, the line
 * end, the conversion and the table factory, since this code calls and dereferences them without
 * checks. Documents and tables are owned through unique_ptr vectors, so references handed out keep
 * their address while the owner keeps the object.
 */
#include "script/report/RepReport.h"

#include <algorithm>

// Scans left to right and resumes after each replacement, so matches never overlap and inserted
// text is never rescanned: text "aaa", what "aa", with "b" gives "ba".
std::string ReplaceAllExact(std::string text, const std::string& what, const std::string& with) {
  // An empty pattern would match at every position, so the text comes back unchanged.
  if (what.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out += with;
    from = at + what.size();
  }
  // Copies the tail after the last match, or the whole text when nothing matched.
  out.append(text, from, std::string::npos);
  return out;
}

namespace {

// Shared bounds check for the index lookups; with count 0 every index raises, and the range is
// reported as 0..-1.
void CheckRange(int index, int count) {
  if (index < 0 || index >= count)
    throw KVAO_Exception("Index %d out of range %d..%d", index, 0, count - 1);
}

}  // namespace

// ---- styles and bookmarks -------------------------------------------------------------

void TStyle::Define(const std::string& name, const std::string& prefix, const std::string& suffix) {
  // Names are unique per report, so Find and Styled see at most one style of a name.
  if (Find(name)) throw KVAO_Exception("Style %s is already defined !", name);
  m_Styles.push_back({name, prefix, suffix});
}

// The pointer refers into the vector, so a later Define or Clear can invalidate it; callers use it
// at once.
const rStyle* TStyle::Find(const std::string& name) const {
  for (const rStyle& s : m_Styles)
    if (s.Name == name) return &s;
  return nullptr;
}

// Duplicates are rejected here, so Get finds at most one mark of each name.
void TBookMarks::Define(const std::string& name, const std::string& text) {
  for (const rBookMark& m : m_Marks)
    if (m.Name == name) throw KVAO_Exception("Bookmark %s is already defined !", name);
  m_Marks.push_back({name, text});
}

const rBookMark& TBookMarks::Get(const std::string& name) const {
  for (const rBookMark& m : m_Marks)
    if (m.Name == name) return m;
  throw KVAO_Exception("Undefined bookmark %s !", name);
}

// Positions follow definition order, starting at 0.
const rBookMark& TBookMarks::At(int index) const {
  CheckRange(index, Count());
  return m_Marks[static_cast<std::size_t>(index)];
}

// ---- tables -----------------------------------------------------------------------------

TReportTable::TReportTable(TDocument& document, bool headRow, bool headColumn)
    : m_Document(document), m_HeadRow(headRow), m_HeadColumn(headColumn) {}

// Empties the table for reuse; the head-row and head-column flags and the document's current table
// stay as they are.
void TReportTable::Close() {
  m_Cells.clear();
  m_Columns.clear();
}

// The width is a relative share kept in one byte, so values outside 0..255 are reduced modulo 256:
// 300 is kept as 44.
void TReportTable::DefineColumn(int width) {
  m_Columns.push_back(static_cast<std::uint8_t>(width));
}

// Rows and columns are capped at 65535 so the 16-bit casts below lose nothing; cells are appended
// in definition order and one position may be defined more than once.
void TReportTable::DefineCell(int row, int column, const std::string& text, bool head) {
  if (row < 0 || row > 0xFFFF || column < 0 || column > 0xFFFF)
    throw KVAO_Exception("Cell %d, %d lies outside the table", row, column);
  m_Cells.push_back(
      {static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column), text, head});
}

// Stable, so cells sharing a row and column keep their definition order; Draw's unique step
// depends on that to keep the first one defined.
void TReportTable::SortCells() {
  std::stable_sort(m_Cells.begin(), m_Cells.end(), [](const rCells& a, const rCells& b) {
    return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
  });
}

// Only columns are bounded; rows are not, since Render takes their count from the last sorted
// cell.
void TReportTable::CheckRenderable() const {
  if (m_Columns.empty()) throw KVAO_Exception("The table has cells but no columns");
  for (const rCells& c : m_Cells)
    if (c.Column >= m_Columns.size())
      throw KVAO_Exception("Cell %d, %d lies beyond the %d columns of the table", c.Row, c.Column,
                           static_cast<int>(m_Columns.size()));
}

// Returns before any check, so an empty table never raises, even without columns. Sorting must
// come first because unique only merges neighbours: cells (0,1) "a", (0,0) "b", (0,1) "c" sort to
// b, a, c and leave b, a.
void TReportTable::Draw() {
  if (m_Cells.empty()) return;
  SortCells();
  // Of several cells at one position the first one defined survives.
  m_Cells.erase(std::unique(m_Cells.begin(), m_Cells.end(),
                            [](const rCells& a, const rCells& b) {
                              return a.Row == b.Row && a.Column == b.Column;
                            }),
                m_Cells.end());
  // Runs before Render so Render may assume a non-empty, sorted cell list inside the defined
  // columns.
  CheckRenderable();
  Render();
}

// Draw without the unique step, so Render must cope with several cells on one position.
void TReportTable::DrawUnfiltered() {
  if (m_Cells.empty()) return;
  SortCells();
  CheckRenderable();
  Render();
}

// row and column are the position being drawn rather than the cell's own, so an empty filler drawn
// at column 0 before a row's first cell is a head cell when the head column is on or that
// following cell is a head cell.
bool TReportTable::IsHeadCell(const rCells& cell, int row, int column) const {
  return cell.Head || (m_HeadRow && row == 0) || (m_HeadColumn && column == 0);
}

// Expects the sorted cell list and at least one column; later cells on the same position are
// passed over by the strict comparison. With 4 columns and cells at columns 0 and 2 of a row, the
// first ends at column 1 and the second at column 3.
int TReportTable::LastSpannedColumn(std::size_t index) const {
  const rCells& cell = m_Cells[index];
  const int last = static_cast<int>(m_Columns.size()) - 1;
  for (std::size_t k = index + 1; k < m_Cells.size() && m_Cells[k].Row == cell.Row; ++k)
    if (m_Cells[k].Column > cell.Column) return m_Cells[k].Column - 1;
  return last;
}

// DefineHeadCell is DefineCell with the head flag set, and the script's Draw is the deduplicating
// one.
void TReportTable::DefineMembers() {
  DeclareProcedure("Close", {}, [this] { Close(); });
  DeclareProcedure("DefineColumn", {KVST_INT},
                   [this](TKvaoCall& call) { DefineColumn(call.GetArgInt(1)); });
  DeclareProcedure("DefineCell", {KVST_INT, KVST_INT, KVST_STRING}, [this](TKvaoCall& call) {
    DefineCell(call.GetArgInt(1), call.GetArgInt(2), call.GetArgString(3));
  });
  DeclareProcedure("DefineHeadCell", {KVST_INT, KVST_INT, KVST_STRING}, [this](TKvaoCall& call) {
    DefineCell(call.GetArgInt(1), call.GetArgInt(2), call.GetArgString(3), true);
  });
  DeclareProcedure("Draw", {}, [this] { Draw(); });
}

// ---- documents --------------------------------------------------------------------------

TDocument::TDocument(TKVAO_Report& report, std::string name)
    : m_Report(report), m_Name(std::move(name)) {}

TDocument::~TDocument() = default;

// The style is looked up in the owning report when the text is written, so styles must exist
// first; prefix and suffix then pass through Convert along with the text.
std::string TDocument::Styled(const std::string& style, const std::string& text) const {
  const rStyle* s = m_Report.Styles().Find(style);
  if (!s) throw KVAO_Exception("Undefined style %s !", style);
  return s->Prefix + text + s->Suffix;
}

// Every call adds one entry to the lines, whether or not it ends a line; Text later puts CR LF
// after each entry.
void TDocument::Write(const std::string& text) {
  m_Lines.push_back(Convert(text));
}

void TDocument::Write(const std::string& style, const std::string& text) {
  m_Lines.push_back(Convert(Styled(style, text)));
}

// The line end is added before Convert, so the writer's conversion sees it too.
void TDocument::Writeln(const std::string& text) {
  m_Lines.push_back(Convert(text + LineEnd()));
}

void TDocument::Writeln(const std::string& style, const std::string& text) {
  m_Lines.push_back(Convert(Styled(style, text) + LineEnd()));
}

// The document keeps ownership; the current-table pointer stays valid as the vector grows because
// only the unique_ptr moves.
TReportTable& TDocument::DefineTable(bool headRow, bool headColumn) {
  m_Tables.push_back(CreateTable(headRow, headColumn));
  m_CurrentTable = m_Tables.back().get();
  return *m_CurrentTable;
}

// Reserves the exact result size: lines "ab" and "c" need 2+2+1+2 = 7 characters.
std::string TDocument::Text() const {
  std::size_t size = 0;
  for (const std::string& line : m_Lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : m_Lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// The Write and Writeln overloads differ only in argument count, a string or a style and a string.
// CallBookmark takes either a name or a position from 0.
void TDocument::DefineMembers() {
  DeclareProcedure("Write", {KVST_STRING},
                   [this](TKvaoCall& call) { Write(call.GetArgString(1)); });
  DeclareProcedure("Write", {KVST_STRING, KVST_STRING},
                   [this](TKvaoCall& call) { Write(call.GetArgString(1), call.GetArgString(2)); });
  DeclareProcedure("Writeln", {KVST_STRING},
                   [this](TKvaoCall& call) { Writeln(call.GetArgString(1)); });
  DeclareProcedure("Writeln", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    Writeln(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareFunction("DefineTable", {KVST_BOOL, KVST_BOOL}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(&DefineTable(call.GetArgBool(1), call.GetArgBool(2)));
  });
  // Answers ScriptText, which a writer may override, while the C++ Text always joins the lines.
  DeclareReadOnlyProperty("Text", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(ScriptText()); });
  DeclareReadOnlyProperty("Title", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(m_Name); });
  DeclareProcedure("DefineBookmark", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    m_Bookmarks->Define(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareFunction("SetBookmark", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(m_Bookmarks->TargetMarkup(m_Bookmarks->Get(call.GetArgString(1))));
  });
  DeclareFunction("CallBookmark", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(m_Bookmarks->LinkMarkup(m_Bookmarks->Get(call.GetArgString(1))));
  });
  DeclareFunction("CallBookmark", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(m_Bookmarks->LinkMarkup(m_Bookmarks->At(call.GetArgInt(1))));
  });
  DeclareReadOnlyProperty("CountBookmarks", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(m_Bookmarks->Count()); });
}

// ---- reports ----------------------------------------------------------------------------

TKVAO_Report::TKVAO_Report() = default;
TKVAO_Report::~TKVAO_Report() = default;

// Title is kept across New; only the name, the closed flag, the styles and the documents are
// reset.
void TKVAO_Report::New(const std::string& name) {
  m_Name = name;
  m_Closed = false;
  m_Styles.Clear();
  // Documents are retired, not destroyed, so objects a script obtained earlier stay usable.
  FreeDocuments();
}

// Returns a reference to the owned object, whose address survives vector growth.
TDocument& TKVAO_Report::AddDocument(std::unique_ptr<TDocument> document) {
  m_Documents.push_back(std::move(document));
  return *m_Documents.back();
}

// Moved-from entries are null, so clear drops only empty pointers; the documents live on in
// m_Retired until the report is destroyed.
void TKVAO_Report::FreeDocuments() {
  for (auto& d : m_Documents) m_Retired.push_back(std::move(d));
  m_Documents.clear();
}

void TKVAO_Report::DefineMembers() {
  // New without an argument starts a report with an empty name.
  DeclareProcedure("New", {}, [this] { New(""); });
  DeclareProcedure("New", {KVST_STRING}, [this](TKvaoCall& call) { New(call.GetArgString(1)); });
  DeclareProcedure("Close", {}, [this] { Close(); });
  DeclareProperty(
      "Title", KVST_STRING, [this](Variant& r) { r = Variant::String(Title); },
      [this](TKvaoCall& call) { Title = call.GetArgString(1); });
  DeclareProcedure("DefineStyle", {KVST_STRING, KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    m_Styles.Define(call.GetArgString(1), call.GetArgString(2), call.GetArgString(3));
  });
}

// The base New runs first so the previous document is retired before the new one is added and
// recorded.
void TKVAO_SingleReport::New(const std::string& name) {
  TKVAO_Report::New(name);
  m_Document = &AddDocument(CreateDocument());
}

// Every forwarding member below goes through here, so a script call before New raises instead of
// dereferencing null.
TDocument& TKVAO_SingleReport::Document() const {
  if (!m_Document) throw KVAO_Exception("The report has no document before New");
  return *m_Document;
}

// Repeats the document's writing and bookmark members on the report, each forwarded to the one
// document, then adds the report's own members.
void TKVAO_SingleReport::DefineMembers() {
  DeclareProcedure("Write", {KVST_STRING},
                   [this](TKvaoCall& call) { Document().Write(call.GetArgString(1)); });
  DeclareProcedure("Write", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    Document().Write(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareProcedure("Writeln", {KVST_STRING},
                   [this](TKvaoCall& call) { Document().Writeln(call.GetArgString(1)); });
  DeclareProcedure("Writeln", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    Document().Writeln(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareReadOnlyProperty("Text", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(Document().Text()); });
  DeclareProcedure("DefineBookmark", {KVST_STRING, KVST_STRING}, [this](TKvaoCall& call) {
    Document().Bookmarks().Define(call.GetArgString(1), call.GetArgString(2));
  });
  DeclareFunction("SetBookmark", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    const TBookMarks& marks = Document().Bookmarks();
    r = Variant::String(marks.TargetMarkup(marks.Get(call.GetArgString(1))));
  });
  DeclareFunction("CallBookmark", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    const TBookMarks& marks = Document().Bookmarks();
    r = Variant::String(marks.LinkMarkup(marks.Get(call.GetArgString(1))));
  });
  TKVAO_Report::DefineMembers();
}

// Names are compared exactly against the current pages only; pages retired by New do not count.
TDocument& TKVAO_MultiReport::DefinePage(const std::string& name) {
  for (const auto& d : Documents())
    if (d->Name() == name) throw KVAO_Exception("Page %s is already defined !", name);
  return AddDocument(CreatePage(name));
}

// Positions follow definition order from 0.
TDocument& TKVAO_MultiReport::Page(int index) const {
  CheckRange(index, CountPages());
  return *Documents()[static_cast<std::size_t>(index)];
}

// Pages returns the page at a position and raises outside 0..CountPages-1.
void TKVAO_MultiReport::DefineMembers() {
  DeclareFunction("DefinePage", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(&DefinePage(call.GetArgString(1)));
  });
  DeclareFunction("Pages", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(&Page(call.GetArgInt(1)));
  });
  DeclareReadOnlyProperty("CountPages", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(CountPages()); });
  TKVAO_Report::DefineMembers();
}
