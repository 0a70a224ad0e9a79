/*
 * Turns a multi-page script report into HTML, where each page becomes a frameset page plus up to
 * three frame pages: a top menu, a left bookmark list and the body the script wrote. TKVAO_HTML
 * holds the settings that every THTMLDocument page and THTMLTable reads while producing text: CSS
 * mode, file name, extension, Path, character set and sheet name. New fills the style template
 * list from StyleRoot when that list is empty. Pages are then defined and written. Close copies
 * the sheets and images next to the report, then numbers each page's frames. Only after that do
 * FrameName and FrameText accept indexes.
 */
#include "script/report/RepHtml.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/tools.h"

namespace fs = std::filesystem;

namespace {

// PageHead puts this in front of every frame page; FramesetText uses the frameset doctype below
// instead.
const char* const kTransitionalDoctype =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"  "
    "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n";
const char* const kFramesetDoctype =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"  "
    "\"http://www.w3.org/TR/html4/frameset.dtd\">\r\n";

// SameText compares without regard to letter case, so "Blue.CSS" also counts; the size test keeps
// substr from being handed a position past the end.
bool EndsWithCss(const std::string& name) {
  return name.size() >= 4 && SameText(name.substr(name.size() - 4), ".css");
}

// Copies every file of a folder whose name does not end in ".css" into another.
void CopyImages(const fs::path& from, const fs::path& to) {
  // Errors go into error codes instead of throwing: a missing source folder leaves ec set, and the
  // loop body never runs; a failed create_directories makes each later copy fail quietly.
  std::error_code ec;
  fs::create_directories(to, ec);
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    // Only plain files directly in the folder are copied; subfolders and their contents are
    // skipped.
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (EndsWithCss(name)) continue;
    std::error_code ignored;
    // Images from an earlier run are replaced, and a failed copy does not stop the remaining
    // files.
    fs::copy_file(it->path(), to / name, fs::copy_options::overwrite_existing, ignored);
  }
}

}  // namespace

// For example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;; single quotes pass unchanged, and
// reserve is only a lower bound, since entities make the output longer.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::vector<THtmlStyleTemplate> FindHtmlStyleTemplates(const std::string& root) {
  std::vector<THtmlStyleTemplate> found;
  std::error_code ec;
  // An empty or missing root gives an empty list, so the report then has no style templates.
  if (root.empty() || !fs::is_directory(root, ec)) return found;
  // Folders first in name order, each with its style sheets in name order, then deeper.
  std::vector<fs::path> folders;
  // Collects only folders below root, at any depth; an error ends the walk but keeps the folders
  // found so far.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) folders.push_back(it->path());
  // Path order puts a parent before its children and siblings by name, e.g. Blue, Blue/Dark,
  // Green.
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::vector<std::string> sheets;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      // Print companions are left out here because CopyStyleFiles fetches them by name; "_print"
      // is matched with case, ".css" without.
      if (it->is_regular_file(ec) && EndsWithCss(name) && name.find("_print") == std::string::npos)
        sheets.push_back(name);
    }
    std::sort(sheets.begin(), sheets.end());
    for (const std::string& sheet : sheets)
      found.push_back({sheet.substr(0, sheet.size() - 4), folder.string()});
  }
  return found;
}

// ---- bookmarks ----------------------------------------------------------------------------

std::string THTMLBookMark::TargetMarkup(const rBookMark& mark) const {
  // The bookmark name goes into the anchor as it stands, without HtmlEscape.
  return "<a name = \"" + mark.Name + "\"></a>";
}

std::string THTMLBookMark::LinkMarkup(const rBookMark& mark) const {
  // The link names this page's body frame file plus "#name", and targets the frame that
  // FramesetText names "body". A click in the left frame therefore scrolls the body frame, e.g.
  // reportB.htm#intro.
  return "<a href=\"" + m_Page.FrameFile(THTMLDocument::kBodyFrame) + "#" + mark.Name + "\"" +
         "target=\"body\">" + mark.Text + "</a>";
}

// ---- table --------------------------------------------------------------------------------

THTMLTable::THTMLTable(TDocument& document, const TKVAO_HTML& report, bool headRow, bool headColumn)
    : TReportTable(document, headRow, headColumn), m_Report(report) {}

void THTMLTable::DefineMembers() {
  TReportTable::DefineMembers();
  // The script procedure takes no arguments and always passes 0.
  DeclareProcedure("DefineColumn", {}, [this] { DefineColumn(0); });
  DeclareProperty(
      "Border", KVST_INT, [this](Variant& r) { r = Variant::Int(Border); },
      [this](TKvaoCall& call) { Border = call.GetArgInt(1); });
  DeclareProperty(
      "Width", KVST_STRING, [this](Variant& r) { r = Variant::String(Width); },
      [this](TKvaoCall& call) { Width = call.GetArgString(1); });
  // Align is stored and read back but Render never writes it.
  DeclareProperty(
      "Align", KVST_STRING, [this](Variant& r) { r = Variant::String(Align); },
      [this](TKvaoCall& call) { Align = call.GetArgString(1); });
}

void THTMLTable::Render() {
  // The CSS flag is read from the report when rendering, not when the table is created, so a later
  // change still takes effect.
  const bool css = m_Report.CSS;
  const std::vector<std::uint8_t>& widths = Columns();
  const std::vector<rCells>& cells = Cells();
  const int n = static_cast<int>(widths.size());
  TDocument& doc = Document();

  if (css)
    doc.Write("<table class=\"tabformat\" border=\"" + std::to_string(Border) +
              "\" cellpadding=\"2\" cellspacing=\"1\" width=\"" + Width + "\">");
  else
    doc.Write("<table border=\"" + std::to_string(Border) +
              "\" cellpadding=\"6\" cellspacing=\"1\" width=\"" + Width + "\">");
  doc.Write(" ");

  // The row count comes from the last cell, so cells are expected ordered by row and then by
  // column.
  const int rows = cells.back().Row + 1;
  std::size_t next = 0;
  for (int i = 0; i < rows; ++i) {
    doc.Write("  <tr>");
    std::string r;
    // A row with no cells at all is written as one empty cell spanning all n columns.
    if (next < cells.size() && cells[next].Row == i) {
      bool rowEnded = false;
      for (int q = 0; q < n && !rowEnded; ++q) {
        // Skips cells of this row that start left of q, since the previous cell's span already
        // covered them.
        while (q > 0 && next < cells.size() && cells[next].Row == i && cells[next].Column < q)
          ++next;
        // When the row's cells run out, the remaining columns get no cell element.
        if (next == cells.size() || cells[next].Row != i) break;
        const rCells& cell = cells[next];
        // Past column 0, a column before the next cell's start emits nothing. At column 0 the code
        // goes on and writes a filler cell.
        if (cell.Column != q && q != 0) continue;
        const bool starts = cell.Column == q;
        const bool lastOfTable = starts && next + 1 == cells.size();
        // Filler case, e.g. n=3 and the row's first cell at column 2: starts is false, last=1,
        // span=2, so an empty cell with colspan="2" is written. The final cell of the whole table
        // always stretches to column n-1.
        const int last = !starts ? cell.Column - 1 : lastOfTable ? n - 1 : LastSpannedColumn(next);
        const int span = last - q + 1;
        const std::string colspan = span == 1 ? "" : " colspan=\"" + std::to_string(span) + "\"";
        const std::uint8_t w = widths[static_cast<std::size_t>(q)];
        // Column widths are written only on the first row and only for nonzero percentages, e.g.
        // 25 gives width="25%".
        const std::string width =
            (i == 0 && w != 0) ? " width=\"" + std::to_string(w) + "%\"" : std::string();
        const bool head = IsHeadCell(cell, i, q);
        if (css) {
          r += std::string(head ? "    <td class=\"tabhead\" " : "    <td class=\"tabdata\" ") +
               width + colspan + ">";
        } else {
          // Without CSS, head cells become th with a pale yellow fill, and data cells td with a
          // grey fill, each wrapped in a font element.
          r += head ? "    <th align=\"left\" valign=\"top\" " + width + colspan +
                          " bgcolor=\"#FFFFCC\">"
                    : "    <td valign=\"top\" " + width + colspan + " bgcolor=\"#F8F8F8\">";
          r += "    <font face=\"verdana, tahoma, arial\" color=\"#000000\" size=\"2\">";
        }
        // Only a cell that starts here supplies text and advances next; a filler cell leaves the
        // same cell for the following column.
        if (starts) {
          // Cell text is inserted unescaped, so markup written by the script passes through.
          r += " " + cell.Text;
          ++next;
        }
        if (css)
          r += lastOfTable ? "   </td>" : "    </td>";
        else
          r += head ? "    </font></th>" : "    </font></td>";
        // After the table's final cell nothing else is written for this row.
        if (lastOfTable) rowEnded = true;
        // The loop's ++q then moves to the first column after the span.
        q = last;
      }
      while (next < cells.size() && cells[next].Row == i) ++next;
    } else {
      // Single empty cell keeps an empty row as wide as the table.
      r += "    <td colspan=\"" + std::to_string(n) + "\"></td>";
    }
    doc.Write(r + "  </tr>");
  }
  doc.Write("</table>");
  doc.Write("");
}

// ---- page ---------------------------------------------------------------------------------

THTMLDocument::THTMLDocument(TKVAO_HTML& report, std::string name)
    : TDocument(report, std::move(name)), m_Html(report) {
  // The bookmark writer keeps a reference to this page so that LinkMarkup can name this page's
  // body frame file.
  SetBookmarks(std::make_unique<THTMLBookMark>(*this));
}

std::string THTMLDocument::Convert(const std::string& text) const {
  // "a\r\nb" becomes "a<br> b"; a lone LF or CR is left as it is.
  return ReplaceAllExact(text, "\r\n", "<br> ");
}

std::unique_ptr<TReportTable> THTMLDocument::CreateTable(bool headRow, bool headColumn) {
  // Tables share the report so Render can read its CSS flag.
  return std::make_unique<THTMLTable>(*this, m_Html, headRow, headColumn);
}

bool THTMLDocument::ExistsFrame(int kind) const {
  switch (kind) {
    case kTopFrame:
      // A top frame is needed for a title or for a menu of several pages. With one page, no title
      // and no bookmarks, only the body frame exists.
      return !m_Html.Title.empty() || m_Html.CountPages() > 1;
    case kLeftFrame:
      return Bookmarks().Count() > 0;
    case kBodyFrame:
      return true;
    default:
      return false;
  }
}

std::string THTMLDocument::FrameFile(int kind) const {
  // Expects a kind from 0 to 2, used to pick the letter: FileName "report" with ".htm" gives
  // reportM.htm, reportR.htm or reportB.htm.
  return FileName + std::string(1, "MRB"[kind]) + m_Html.FileExtension;
}

std::string THTMLDocument::FramesetFile() const {
  // The first page's frameset takes the report's file name, so report.htm opens the first page;
  // the other pages use their own FileName.
  const bool first = m_Html.CountPages() > 0 && &m_Html.Page(0) == this;
  return (first ? m_Html.FileName : FileName) + m_Html.FileExtension;
}

void THTMLDocument::NumberFrames() {
  // Existing kinds get consecutive numbers in kind order, others -1. Example: one page, no title,
  // bookmarks present gives top -1, left 0, body 1, count 2. The result depends on the page count,
  // hence numbering in Close.
  m_CountFrames = 0;
  for (int kind = kTopFrame; kind <= kBodyFrame; ++kind)
    m_FrameNumbers[kind] = ExistsFrame(kind) ? m_CountFrames++ : -1;
}

int THTMLDocument::FrameKind(int index) const {
  // Before Close has numbered the frames the count is 0, so every index throws.
  if (index < 0 || index >= m_CountFrames)
    throw KVAO_Exception("Index %d out of range %d..%d", index, 0, m_CountFrames - 1);
  for (int kind = kTopFrame; kind <= kBodyFrame; ++kind)
    if (m_FrameNumbers[kind] == index) return kind;
  throw KVAO_Exception("Index %d out of range %d..%d", index, 0, m_CountFrames - 1);
}

std::string THTMLDocument::FrameName(int index) const {
  // Path from SetFileName ends in '/' or is empty, so this is a plain join.
  return m_Html.Path + FrameFile(FrameKind(index));
}

std::string THTMLDocument::FrameText(int index) const {
  switch (FrameKind(index)) {
    case kTopFrame:
      return TopFrameText();
    case kLeftFrame:
      return LeftFrameText();
    default:
      // The body frame is the shared head, then the text the script wrote, then CR LF.
      return PageHead() + Text() + "\r\n";
  }
}

std::string THTMLDocument::PageHead() const {
  std::string h = kTransitionalDoctype;
  h += "<head>\r\n  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
       m_Html.CharacterSet + "\">\r\n";
  h += "  <meta name=\"keywords\" content=\"KV2REP\">\r\n";
  h += std::string("  <meta name=\"author\" content=\"") + "Morvane - " + kMakerAddress + "\">\r\n";
  h += "  <title>xxxVeltrand - HTML Report</title>\r\n";
  if (m_Html.CSS) {
    // Both sheets are named after CSSName and are expected beside the report, where CopyStyleFiles
    // puts them.
    h += "  <link rel=\"stylesheet\" type=\"text/css\" media=\"screen\" href=\"" + m_Html.CSSName +
         ".css\" title=\"report\">\r\n";
    h += "  <link rel=\"stylesheet\" type=\"text/css\" media=\"print\" href=\"" + m_Html.CSSName +
         "_print.css\" title=\"report\">\r\n";
  }
  h += "</head>\r\n\r\n";
  return h;
}

std::string THTMLDocument::LeftFrameText() const {
  const bool css = m_Html.CSS;
  std::string t = PageHead();
  if (css)
    t += "<body class=\"leftPage\">\r\n\r\n";
  else
    t += "<body bgcolor=\"#EBEBEB\" link=\"#333333\" vlink=\"#333333\" alink=\"#FFFF00\"\r\n"
         "topmargin=\"10\" leftmargin=\"0\" marginheight=\"10\" marginwidth=\"0\">\r\n\r\n";
  const TBookMarks& marks = Bookmarks();
  // A page without bookmarks gets an empty body; no left frame exists for it anyway.
  if (marks.Count() > 0) {
    if (css) {
      t += "<div class=\"bookmark\">\r\n";
      for (const rBookMark& m : marks.Items()) t += marks.LinkMarkup(m);
      t += "</div>\r\n\r\n";
    } else {
      t += "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"500\">\r\n"
           "  <tr>\r\n"
           "    <td>\r\n"
           "      <font face=\"verdana\" size=\"2\">\r\n"
           "      &nbsp;&nbsp;\r\n\r\n";
      bool first = true;
      for (const rBookMark& m : marks.Items()) {
        // The separator goes between links only, not before the first.
        if (!first) t += "      <br>&nbsp;&nbsp;\r\n\r\n";
        first = false;
        t += marks.LinkMarkup(m);
      }
      t += "    </td>\r\n"
           "  </tr>\r\n"
           "</table>\r\n\r\n";
    }
  }
  t += "</body>\r\n</html>";
  return t;
}

std::string THTMLDocument::TopFrameText() const {
  const bool css = m_Html.CSS;
  // The maker address serves as both the logo link and the image's alt text.
  const std::string maker = kMakerAddress;
  std::string t = PageHead();
  if (css) {
    t += "<body class=\"topPage\">\r\n"
         "<div class=\"title\">\r\n"
         "  <div class=\"title1\">" +
         m_Html.Title +
         "</div>\r\n"
         "  <div class=\"separator1\">&nbsp;</div>\r\n"
         "  <div class=\"title2\">" +
         Name() +
         "</div>\r\n"
         "  <div class=\"separator2\">&nbsp;</div>\r\n"
         "  <div class=\"titleimage\">\r\n"
         "  <a href=\"" +
         maker +
         "\" target=\"_blank\">\r\n"
         "  <img src=\"Img/logo.gif\" alt=\"Made with xxxVeltrand -  " +
         maker +
         "/\" border=\"0\">\r\n"
         "  </a>\r\n"
         "  </div>\r\n"
         "</div>\r\n";
  } else {
    const std::string pieces[] = {
        "<body bgcolor=\"#FFCC00\" marginheight=\"0\" marginwidth=\"0\" leftmargin=\"0\" "
        "topmargin=\"0\" link=\"#FFFFFF\" vlink=\"#FFFFFF\" alink=\"#FFFFFF\">",
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
        "bgcolor=\"#FFCC00\">",
        "  <tr width=\"100%\" height=\"50\">",
        "    <td bgcolor=\"#FFCC00\">",
        "       <font face=\"verdana, tahoma, arial\" size=\"2\">&nbsp;&nbsp;</font>",
        "       <font color=\"#000000\" size=\"+2\" face=\"verdana, tahoma, arial\">",
        "         <b>" + m_Html.Title + "&nbsp;-</b>",
        "         " + Name(),
        "       </font>",
        "    </td>",
        "    <td bgcolor=\"#FFCC00\" align=\"right\">",
        "      <a href=\"" + maker + "\" target=\"_blank\">",
        "        <img src=\"Img/logo.gif\" width=\"37\" height=\"38\"",
        "        alt=\"Made with xxxVeltrand - " + maker + "/\"",
        "        border=\"0\" align=\"absmiddle\" hspace=\"10\">",
        "      </a>",
        "    </td>",
        "  </tr>",
        "</table>"};
    // Pieces are joined with CR LF, and a blank line is added after pieces equal to "    </td>" or
    // "</table>"; the title and name pieces never match.
    for (const std::string& piece : pieces)
      t += piece + (piece == "    </td>" || piece == "</table>" ? "\r\n\r\n" : "\r\n");
  }
  const int pages = m_Html.CountPages();
  // The page menu appears only when there are several pages, matching ExistsFrame's top-frame
  // rule.
  if (pages > 1) {
    t += css ? "<table cellpadding=\"0\" cellspacing=\"0\" class=\"topMenu\" width=\"100%\">\r\n"
             : "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
               "bgcolor=\"#000000\">\r\n";
    t += "  <tr>\r\n";
    for (int p = 0; p < pages; ++p) {
      // Every page comes from CreatePage, which makes THTMLDocument objects, so this cast holds.
      const auto& page = static_cast<const THTMLDocument&>(m_Html.Page(p));
      if (css)
        t += "    <td>\r\n";
      else
        t += "    <td nowrap height=\"26\">\r\n"
             "      <font face=\"verdana, tahoma, arial\" size=\"2\">&nbsp;&nbsp;</font>\r\n\r\n"
             "      <font size=\"1\" face=\"verdana\">\r\n";
      // The current page is shown without a link; the others link to their frameset with target
      // _top, so the whole frameset is replaced.
      if (&page == this) {
        t += css ? "      <div class=\"selected\">" + page.ShownMenuItem() + "</div>\r\n"
                 : "      <font color=\"#FFFFFF\"> " + page.ShownMenuItem() + "</font>\r\n";
      } else {
        t += css ? "      <a href=\"" + page.FramesetFile() + "\" target=\"_top\">" +
                       page.ShownMenuItem() + "</a>\r\n"
                 : "      <a href=\"" + page.FramesetFile() + "\" target=\"_top\">\r\n" +
                       "      <b> " + page.ShownMenuItem() + "</b></a>\r\n";
      }
      // Without CSS, a bullet image goes between menu items but not after the last.
      if (!css && p + 1 < pages)
        t += "      <img src=\"Img/bullet.gif\" width=\"6\" height=\"6\" alt=\"\" "
             "border=\"0\">\r\n\r\n";
      t += "    </td>\r\n";
    }
    // The wide empty cell at the end pushes the menu items to the left.
    t += "    <td width=\"100%\"> </td>\r\n"
         "  </tr>\r\n"
         "</table>\r\n\r\n";
  }
  t += "</body>\r\n</html>\r\n";
  return t;
}

std::string THTMLDocument::FramesetText() const {
  // Used only as the top frame's frameborder value.
  const std::string border = m_Html.CSS ? "0" : "no";
  std::string t = kFramesetDoctype;
  t += "<html>\r\n<head>\r\n  <title>xxxVeltrand HTML report</title>\r\n</head>\r\n";
  const bool top = ExistsFrame(kTopFrame);
  if (top)
    t += "  <frameset rows=\"76,*\" border=\"0\">\r\n"
         "    <frame src = \"" +
         FrameFile(kTopFrame) + "\" name=\"menu\" scrolling=\"auto\" frameborder=\"" + border +
         "\" marginheight=\"0\" marginwidth=\"0\">\r\n\r\n";
  if (ExistsFrame(kLeftFrame))
    t += "    <frameset COLS=\"" + LeftFrameWidth +
         ",*\" border=\"0\">\r\n"
         "      <frame src = \"" +
         FrameFile(kLeftFrame) +
         "\" name=\"leftmenu\" scrolling=\"auto\" frameborder=\"0\" marginheight=\"0\" "
         "marginwidth=\"0\">\r\n"
         "      <frame src = \"" +
         FrameFile(kBodyFrame) +
         "\" name=\"body\" scrolling=\"yes\" frameborder=\"0\" marginheight=\"0\" "
         "marginwidth=\"0\">\r\n"
         "    </frameset>\r\n"
         "    <noframes>Frames not supported</noframes>\r\n\r\n";
  else
    t += "    <frame src = \"" + FrameFile(kBodyFrame) +
         "\" name=\"body\" scrolling=\"auto\" frameborder=\"0\" marginheight=\"0\" "
         "marginwidth=\"0\">\r\n\r\n";
  // Closes the outer frameset only when the top frame opened it.
  if (top) t += "  </frameset>\r\n";
  t += "</html>\r\n\r\n";
  return t;
}

void THTMLDocument::DefineMembers() {
  DeclareProperty(
      "FileName", KVST_STRING, [this](Variant& r) { r = Variant::String(FileName); },
      [this](TKvaoCall& call) { FileName = call.GetArgString(1); });
  DeclareProperty(
      "MenuItem", KVST_STRING, [this](Variant& r) { r = Variant::String(ShownMenuItem()); },
      [this](TKvaoCall& call) { MenuItem = call.GetArgString(1); });
  DeclareReadOnlyProperty("CountFrames", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(m_CountFrames); });
  DeclareProperty(
      "LeftFrameWidth", KVST_STRING, [this](Variant& r) { r = Variant::String(LeftFrameWidth); },
      [this](TKvaoCall& call) { LeftFrameWidth = call.GetArgString(1); });
  DeclareReadOnlyProperty("BodyContent", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(BodyContent()); });
  DeclareFunction("ExistsFrame", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Bool(ExistsFrame(call.GetArgInt(1)));
  });
  DeclareFunction("FrameName", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(FrameName(call.GetArgInt(1)));
  });
  DeclareFunction("FrameText", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(FrameText(call.GetArgInt(1)));
  });
  TDocument::DefineMembers();
}

// ---- report templates ---------------------------------------------------------------------

void THTMLReportTemplate::DefineMembers() {
  TKVAO2::DefineMembers();
  DeclareProperty(
      "CSS", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(CSS); },
      [this](TKvaoCall& call) { CSS = call.GetArgBool(1); });
  DeclareProperty(
      "Caption", KVST_STRING, [this](Variant& r) { r = Variant::String(Caption); },
      [this](TKvaoCall& call) { Caption = call.GetArgString(1); });
  // Name is read-only because FindReportTemplate and the duplicate check depend on it.
  DeclareReadOnlyProperty("Name", KVST_STRING, [this](Variant& r) { r = Variant::String(m_Name); });
  DeclareProperty(
      "PreviewId", KVST_STRING, [this](Variant& r) { r = Variant::String(PreviewId); },
      [this](TKvaoCall& call) { PreviewId = call.GetArgString(1); });
}

// ---- report -------------------------------------------------------------------------------

TKVAO_HTML::TKVAO_HTML() {
  Styles().Define("Default", "", "<br>\r\n");
}

TKVAO_HTML::~TKVAO_HTML() = default;

void TKVAO_HTML::LoadStyleTemplates() {
  // Replaces the list; an empty or missing StyleRoot leaves it empty.
  m_StyleTemplates = FindHtmlStyleTemplates(StyleRoot);
}

void TKVAO_HTML::New(const std::string& name) {
  TKVAO_MultiReport::New(name);
  // The list from the first New is kept for later reports on the same object; a root with no
  // sheets is scanned again on each New.
  if (m_StyleTemplates.empty()) LoadStyleTemplates();
}

std::unique_ptr<TDocument> TKVAO_HTML::CreatePage(const std::string& name) {
  return std::make_unique<THTMLDocument>(*this, name);
}

THTMLDocument& TKVAO_HTML::DefineHtmlPage(const std::string& name) {
  // DefinePage makes its pages through CreatePage, so the cast holds.
  return static_cast<THTMLDocument&>(DefinePage(name));
}

void TKVAO_HTML::SetFileName(const std::string& fullName) {
  const fs::path path(fullName);
  // "/tmp/out/report.htm" gives FileExtension ".htm", FileName "report" and Path "/tmp/out/".
  // Without an extension the earlier FileExtension stays, and "a.tar.gz" splits into "a.tar" and
  // ".gz".
  if (path.has_extension()) FileExtension = path.extension().string();
  FileName = path.stem().string();
  std::string folder = path.parent_path().string();
  // A name without a folder borrows the folder of LastHtmlFile; if both are empty, Path stays
  // empty and the files are relative to the working folder.
  if (folder.empty()) folder = fs::path(LastHtmlFile).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  Path = folder;
}

THTMLReportTemplate& TKVAO_HTML::DefineReportTemplate(const std::string& name) {
  // Duplicates are found without regard to letter case, e.g. "Plain" blocks "PLAIN".
  if (FindReportTemplate(name))
    throw KVAO_Exception("HTML report style template %s is already defined!", name);
  m_ReportTemplates.push_back(std::make_unique<THTMLReportTemplate>(name));
  // Each template has its own allocation, so the returned reference stays valid when the list
  // grows.
  return *m_ReportTemplates.back();
}

THTMLReportTemplate* TKVAO_HTML::FindReportTemplate(const std::string& name) const {
  for (const auto& t : m_ReportTemplates)
    if (SameText(t->Name(), name)) return t.get();
  return nullptr;
}

const THtmlStyleTemplate* TKVAO_HTML::FindStyleTemplate(const std::string& name) const {
  for (const THtmlStyleTemplate& s : m_StyleTemplates)
    if (SameText(s.Name, name)) return &s;
  return nullptr;
}

std::string TKVAO_HTML::AddImage(std::string name, const std::string* alt,
                                 const std::string* attributes) {
  // "logo" gives <img src="Img/logo.gif">; any name with a dot keeps its own extension.
  if (name.find('.') == std::string::npos) name += ".gif";
  std::string element = "<img src=\"Img/" + name + "\"";
  // The alt text and extra attributes go in unescaped.
  if (alt) element += " alt=\"" + *alt + "\"";
  if (attributes) element += " " + *attributes;
  return element + ">";
}

void TKVAO_HTML::CopyStyleFiles() const {
  const fs::path images = fs::path(Path) / "Img";
  if (CSS) {
    const THtmlStyleTemplate* style = FindStyleTemplate(CSSName);
    // A CSSName that matches no style template means nothing is copied, not even images.
    if (!style) return;
    std::error_code ec;
    // With an empty Path the targets are relative, e.g. "Blue.css" and "Img" in the working
    // folder.
    fs::copy_file(fs::path(style->Directory) / (CSSName + ".css"),
                  fs::path(Path) / (CSSName + ".css"), fs::copy_options::overwrite_existing, ec);
    // A failed copy is silent, and the images are then left out too.
    if (ec) return;
    // The pages also link the print sheet; a style without one leaves that link unresolved.
    const fs::path print = fs::path(style->Directory) / (CSSName + "_print.css");
    std::error_code ignored;
    if (fs::is_regular_file(print, ignored))
      fs::copy_file(print, fs::path(Path) / (CSSName + "_print.css"),
                    fs::copy_options::overwrite_existing, ignored);
    // Every non-sheet file of the style's folder goes into Img, where the top frame expects
    // logo.gif and bullet.gif.
    CopyImages(style->Directory, images);
  } else {
    if (StyleRoot.empty()) return;
    // Without CSS, the images come from the "None" folder under the style root.
    CopyImages(fs::path(StyleRoot) / "None", images);
  }
}

void TKVAO_HTML::Close() {
  // Files are copied first; numbering then uses the final page count, which decides whether the
  // top frame exists.
  CopyStyleFiles();
  // Each page comes from CreatePage, so the cast holds; FrameName and FrameText work only after
  // this.
  for (const auto& page : Documents()) static_cast<THTMLDocument&>(*page).NumberFrames();
  SetClosed();
}

void TKVAO_HTML::DefineMembers() {
  // The three overloads differ by argument count. AddImage is static, so these lambdas capture
  // nothing.
  DeclareFunction("AddImage", {KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    r = Variant::String(AddImage(call.GetArgString(1)));
  });
  DeclareFunction("AddImage", {KVST_STRING, KVST_STRING}, [](TKvaoCall& call, Variant& r) {
    // The strings are held in locals so the pointers stay valid for the call.
    const std::string alt = call.GetArgString(2);
    r = Variant::String(AddImage(call.GetArgString(1), &alt));
  });
  DeclareFunction("AddImage", {KVST_STRING, KVST_STRING, KVST_STRING},
                  [](TKvaoCall& call, Variant& r) {
                    const std::string alt = call.GetArgString(2);
                    const std::string attributes = call.GetArgString(3);
                    r = Variant::String(AddImage(call.GetArgString(1), &alt, &attributes));
                  });
  DeclareFunction("DefineReportTemplate", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::Dispatch(&DefineReportTemplate(call.GetArgString(1)));
  });
  DeclareProperty(
      "DocumentType", KVST_INT, [this](Variant& r) { r = Variant::Int(DocumentType); },
      [this](TKvaoCall& call) { DocumentType = call.GetArgInt(1); });
  DeclareProperty(
      "CharacterSet", KVST_STRING, [this](Variant& r) { r = Variant::String(CharacterSet); },
      [this](TKvaoCall& call) { CharacterSet = call.GetArgString(1); });
  DeclareProperty(
      "FileName", KVST_STRING, [this](Variant& r) { r = Variant::String(FileName); },
      [this](TKvaoCall& call) { SetFileName(call.GetArgString(1)); });
  DeclareProperty(
      "Path", KVST_STRING, [this](Variant& r) { r = Variant::String(Path); },
      [this](TKvaoCall& call) { Path = call.GetArgString(1); });
  DeclareProperty(
      "FileExtension", KVST_STRING, [this](Variant& r) { r = Variant::String(FileExtension); },
      [this](TKvaoCall& call) { FileExtension = call.GetArgString(1); });
  DeclareProperty(
      "CSSName", KVST_STRING, [this](Variant& r) { r = Variant::String(CSSName); },
      [this](TKvaoCall& call) { CSSName = call.GetArgString(1); });
  DeclareProperty(
      "CSS", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(CSS); },
      [this](TKvaoCall& call) { CSS = call.GetArgBool(1); });
  DeclareReadOnlyProperty("CurrentReportTemplate", KVST_DISP, [this](Variant& r) {
    // A report with no current template gives Null instead of a dispatch.
    r = CurrentReportTemplate ? Variant::Dispatch(CurrentReportTemplate) : Variant::Null();
  });
  TKVAO_MultiReport::DefineMembers();
}
