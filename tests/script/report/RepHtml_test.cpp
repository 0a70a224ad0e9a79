// The HTML report object: members and their errors, frames and file names, images,
// tables, style sheets found and copied on Close, and a small report compared with golden
// files in both modes (style sheets and inline).
#include "script/report/RepHtml.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "script/report/ReportTestSupport.h"
#include "support/ScriptedUserInteraction.h"

using namespace report_test;
namespace fs = std::filesystem;

namespace {

// Turns the dispatch value that DefinePage returns back into the page object: the pointer is taken
// as TKVAO first, then cast down to THTMLDocument with dynamic_cast and dereferenced at once.
THTMLDocument& PageOf(const Variant& v) {
  return *dynamic_cast<THTMLDocument*>(static_cast<TKVAO*>(v.AsDispatch()));
}

// Each search resumes one character after the last hit, so overlapping matches count: "aaa" holds
// "aa" twice, at 0 and at 1.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A scratch folder removed at the end of the test.
class TScratch {
 public:
  // The folder name joins the process id and the current test's name, so concurrent runs and
  // different tests get separate folders; a leftover of the same name is removed so every test
  // starts with an empty folder.
  TScratch() {
    m_Dir = fs::temp_directory_path() /
            ("veltrand-html-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
  }
  ~TScratch() {
    // The error_code overload of remove_all reports failure through ignored instead of throwing,
    // so the destructor cannot throw while a failed test unwinds.
    std::error_code ignored;
    fs::remove_all(m_Dir, ignored);
  }
  const fs::path& Dir() const { return m_Dir; }
  // Parent folders are created first, and binary mode writes the text with no newline translation,
  // so "\r\n" reaches the file unchanged.
  void Put(const fs::path& relative, const std::string& text) const {
    fs::create_directories((m_Dir / relative).parent_path());
    std::ofstream(m_Dir / relative, std::ios::binary) << text;
  }

 private:
  fs::path m_Dir;
};

TEST(HtmlReport, MemberOrderAndDefaults) {
  TKVAO_HTML html;
  std::vector<std::string> order;
  // Consecutive records with the same spelling collapse into one entry, giving the order in which
  // the names are declared.
  for (const rMemberInfo& m : html.MemberRecords())
    if (order.empty() || order.back() != m.Spelling) order.push_back(m.Spelling);
  const std::vector<std::string> expected = {"AddImage",      "DefineReportTemplate",
                                             "DocumentType",  "CharacterSet",
                                             "FileName",      "Path",
                                             "FileExtension", "CSSName",
                                             "CSS",           "CurrentReportTemplate",
                                             "DefinePage",    "Pages",
                                             "CountPages",    "New",
                                             "Close",         "Title",
                                             "DefineStyle"};
  EXPECT_EQ(expected, order);
  EXPECT_EQ(1, Get(html, "DocumentType").AsInt());
  EXPECT_EQ(".htm", Get(html, "FileExtension").AsString());
  EXPECT_FALSE(Get(html, "CSS").AsBool());
  EXPECT_EQ(VT_NULL, Get(html, "CurrentReportTemplate").Type());
  // "Default" exists until the first New.
  Do(html, "DefinePage", {S("p")});
  // DefineHtmlPage hands back the page itself, so no dispatch value has to be cast.
  THTMLDocument& page = html.DefineHtmlPage("q");
  Do(page, "Writeln", {S("Default"), S("a")});
  EXPECT_EQ("a<br><br> <br><br> ", page.Lines()[0]);  // suffix and line end, both converted
  Do(html, "New");
  // Defining "p" again raises no duplicate-page error, so New has emptied the page list and
  // Page(0) is this new page; writing with Default on it fails.
  Do(html, "DefinePage", {S("p")});
  EXPECT_EQ("Undefined style Default !",
            ErrorOf(html.Page(0), "Write", DISPATCH_METHOD, {S("Default"), S("a")}));
}

// Each case gets its own report, started with New, and returns the error text of one failing call,
// which must match the message exactly.
TEST(HtmlReport, ErrorTexts) {
  TScriptedUserInteraction ui;
  struct TCase {
    const char* What;
    std::function<std::string(TKVAO_HTML&)> Failing;
    const char* Message;
  };
  const TCase cases[] = {
      {"report template twice",
       [](TKVAO_HTML& h) {
         Call(h, "DefineReportTemplate", {S("Full")});
         // Report template names are compared without regard to letter case: "Full" and then
         // "FULL" clash, and the message names the second spelling.
         return ErrorOf(h, "DefineReportTemplate", DISPATCH_METHOD, {S("FULL")});
       },
       "HTML report style template FULL is already defined!"},
      {"page twice",
       [](TKVAO_HTML& h) {
         Call(h, "DefinePage", {S("Tables")});
         return ErrorOf(h, "DefinePage", DISPATCH_METHOD, {S("Tables")});
       },
       "Page Tables is already defined !"},
      {"page outside",
       [](TKVAO_HTML& h) {
         Call(h, "DefinePage", {S("a")});
         // With one page defined the valid indexes are 0..0, so 1 is rejected.
         return ErrorOf(h, "Pages", DISPATCH_METHOD, {I(1)});
       },
       "Index 1 out of range 0..0"},
      {"frame before Close",
       [](TKVAO_HTML& h) {
         // Frames are built by Close, so before it the frame list is empty and its range prints as
         // 0..-1.
         return ErrorOf(PageOf(Call(h, "DefinePage", {S("a")})), "FrameName", DISPATCH_METHOD,
                        {I(0)});
       },
       "Index 0 out of range 0..-1"},
      {"frame beyond the frames",
       [](TKVAO_HTML& h) {
         THTMLDocument& p = PageOf(Call(h, "DefinePage", {S("a")}));
         Do(h, "Close");
         // With no Title, Close makes a single frame for the page, so index 1 lies outside 0..0.
         return ErrorOf(p, "FrameText", DISPATCH_METHOD, {I(1)});
       },
       "Index 1 out of range 0..0"},
      {"bookmark position",
       [](TKVAO_HTML& h) {
         THTMLDocument& p = PageOf(Call(h, "DefinePage", {S("a")}));
         // CallBookmark takes a position in the page's bookmark list, which is still empty here.
         return ErrorOf(p, "CallBookmark", DISPATCH_METHOD, {I(0)});
       },
       "Index 0 out of range 0..-1"},
      {"unknown bookmark",
       [](TKVAO_HTML& h) {
         THTMLDocument& p = PageOf(Call(h, "DefinePage", {S("a")}));
         // SetBookmark takes a bookmark name, and none is defined on this page.
         return ErrorOf(p, "SetBookmark", DISPATCH_METHOD, {S("x")});
       },
       "Undefined bookmark x !"},
  };
  for (const TCase& c : cases) {
    TKVAO_HTML html;
    Do(html, "New");
    EXPECT_EQ(c.Message, c.Failing(html)) << c.What;
  }
}

// Each Close recomputes a page's frames from the report's Title, the number of pages and the
// page's bookmarks; frame file names join Path, the page's FileName, a letter and the report's
// extension.
TEST(HtmlReport, FramesFollowTitlePagesAndBookmarks) {
  TKVAO_HTML html;
  Do(html, "New");
  // Assigning a full path splits it: "/out/dir/report.html" leaves "report" in FileName, puts
  // "/out/dir/" with its trailing slash in Path and ".html" in FileExtension.
  Put(html, "FileName", S("/out/dir/report.html"));
  EXPECT_EQ("report", Get(html, "FileName").AsString());
  EXPECT_EQ("/out/dir/", Get(html, "Path").AsString());
  EXPECT_EQ(".html", Get(html, "FileExtension").AsString());
  THTMLDocument& page = PageOf(Call(html, "DefinePage", {S("Tables")}));
  Put(page, "FileName", S("tab"));
  Do(html, "Close");
  EXPECT_EQ(1, Get(page, "CountFrames").AsInt());
  // "tab" plus the letter B plus ".html", under the report's folder, names the body frame.
  EXPECT_EQ("/out/dir/tabB.html", Call(page, "FrameName", {I(0)}).AsString());
  const std::string frameset = Get(page, "Text").AsString();
  EXPECT_EQ(1u, Occurrences(frameset, "<frame "));
  EXPECT_EQ(0u, Occurrences(frameset, "<frameset"));

  html.Title = "Shop";
  // With a Title set, Close puts an M frame in front of the body frame, giving two frames.
  Do(html, "Close");
  EXPECT_EQ(2, Get(page, "CountFrames").AsInt());
  EXPECT_EQ("/out/dir/tabM.html", Call(page, "FrameName", {I(0)}).AsString());
  EXPECT_EQ("/out/dir/tabB.html", Call(page, "FrameName", {I(1)}).AsString());

  html.Title.clear();
  Do(page, "DefineBookmark", {S("c"), S("Customer")});
  THTMLDocument& second = PageOf(Call(html, "DefinePage", {S("Views")}));
  Put(second, "FileName", S("views"));
  Do(html, "Close");
  EXPECT_EQ(3, page.CountFrames());  // the second page brings the menu
  EXPECT_EQ("/out/dir/tabR.html", page.FrameName(1));
  EXPECT_EQ(2, second.CountFrames());
  EXPECT_TRUE(Call(second, "ExistsFrame", {I(0)}).AsBool());
  // ExistsFrame is true for frame 0 and false for frame 1 of the second page, although CountFrames
  // gives 2 for it.
  EXPECT_FALSE(Call(second, "ExistsFrame", {I(1)}).AsBool());
  // The first page's frameset file carries the report's name, the others their own.
  EXPECT_EQ("report.html", page.FramesetFile());
  EXPECT_EQ("views.html", second.FramesetFile());
  // The link points at the body frame file, named without its folder, with the bookmark name as
  // anchor and target "body"; its text is the caption given to DefineBookmark.
  EXPECT_EQ("<a href=\"tabB.html#c\"target=\"body\">Customer</a>",
            Call(page, "CallBookmark", {I(0)}).AsString());
  EXPECT_EQ("<a name = \"c\"></a>", Call(page, "SetBookmark", {S("c")}).AsString());
  // MenuItem starts as the name given to DefinePage and can be replaced.
  EXPECT_EQ("Tables", Get(page, "MenuItem").AsString());
  Put(page, "MenuItem", S("All tables"));
  EXPECT_EQ("All tables", Get(page, "MenuItem").AsString());
}

// A FileName with no folder takes the folder of LastHtmlFile, and with no extension given
// FileExtension keeps its ".htm" default.
TEST(HtmlReport, FileNameWithoutFolderTakesTheLastReportsFolder) {
  TKVAO_HTML html;
  html.LastHtmlFile = "/home/u/HTML/last.htm";
  Put(html, "FileName", S("plain"));
  EXPECT_EQ("/home/u/HTML/", html.Path);
  EXPECT_EQ("plain", html.FileName);
  EXPECT_EQ(".htm", html.FileExtension);
}

// AddImage builds an img tag under the Img folder: a name without an extension gets ".gif", an alt
// attribute appears once a second argument is given, even an empty one, and a third argument is
// appended as written.
TEST(HtmlReport, Images) {
  TKVAO_HTML html;
  EXPECT_EQ("<img src=\"Img/logo.gif\">", Call(html, "AddImage", {S("logo")}).AsString());
  EXPECT_EQ("<img src=\"Img/a.png\" alt=\"x\">",
            Call(html, "AddImage", {S("a.png"), S("x")}).AsString());
  EXPECT_EQ("<img src=\"Img/d.gif\" alt=\"\" width=\"6\">",
            Call(html, "AddImage", {S("d"), S(""), S("width=\"6\"")}).AsString());
}

TEST(HtmlReport, TablesInBothModes) {
  for (const bool css : {false, true}) {
    TKVAO_HTML html;
    html.CSS = css;
    Do(html, "New");
    THTMLDocument& page = PageOf(Call(html, "DefinePage", {S("p")}));
    TKVAO& t = *static_cast<TKVAO*>(Call(page, "DefineTable", {B(true), B(false)}).AsDispatch());
    Do(t, "DefineColumn", {I(20)});
    Do(t, "DefineColumn", {I(80)});
    Put(t, "Border", I(1));
    Do(t, "DefineCell", {I(0), I(0), S("Name")});
    Do(t, "DefineCell", {I(0), I(1), S("Type")});
    // Row 1 gets no cells, so it is drawn as one empty cell spanning both columns, while the
    // missing cell at row 2, column 0 is drawn as an empty cell.
    Do(t, "DefineCell", {I(2), I(1), S("int")});
    Do(t, "Draw");
    std::vector<std::string> expected;
    // In style-sheet mode the first row uses the class tabhead and later rows tabdata, with
    // cellpadding 2; inline mode uses th cells with colours and font tags, with cellpadding 6.
    if (css) {
      expected = {
          "<table class=\"tabformat\" border=\"1\" cellpadding=\"2\" cellspacing=\"1\" "
          "width=\"100%\">",
          " ",
          "  <tr>",
          "    <td class=\"tabhead\"  width=\"20%\"> Name    </td>    <td class=\"tabhead\"  "
          "width=\"80%\"> Type    </td>  </tr>",
          "  <tr>",
          "    <td colspan=\"2\"></td>  </tr>",
          "  <tr>",
          "    <td class=\"tabdata\" >    </td>    <td class=\"tabdata\" > int   </td>  </tr>",
          "</table>",
          ""};
    } else {
      const std::string font =
          "    <font face=\"verdana, tahoma, arial\" color=\"#000000\" size=\"2\">";
      expected = {"<table border=\"1\" cellpadding=\"6\" cellspacing=\"1\" width=\"100%\">",
                  " ",
                  "  <tr>",
                  "    <th align=\"left\" valign=\"top\"  width=\"20%\" bgcolor=\"#FFFFCC\">" +
                      font +
                      " Name    </font></th>    <th align=\"left\" valign=\"top\"  width=\"80%\" "
                      "bgcolor=\"#FFFFCC\">" +
                      font + " Type    </font></th>  </tr>",
                  "  <tr>",
                  "    <td colspan=\"2\"></td>  </tr>",
                  "  <tr>",
                  "    <td valign=\"top\"  bgcolor=\"#F8F8F8\">" + font +
                      "    </font></td>    <td valign=\"top\"  bgcolor=\"#F8F8F8\">" + font +
                      " int    </font></td>  </tr>",
                  "</table>",
                  ""};
    }
    EXPECT_EQ(expected, page.Lines()) << (css ? "css" : "inline");
  }
}

// Style templates are found at any depth below a root folder; Close copies the chosen sheet, its
// print sheet and its images beside the report, and without style sheets it copies the images of
// the None folder.
TEST(HtmlReport, StyleSheetsFoundAndCopiedOnClose) {
  TScratch scratch;
  const fs::path root = scratch.Dir() / "styles";
  scratch.Put("styles/Blue/Blue.css", "blue");
  scratch.Put("styles/Blue/Blue_print.css", "print");
  scratch.Put("styles/Blue/logo.gif", "GIF89a");
  scratch.Put("styles/Deep/Inner/Green.css", "green");
  scratch.Put("styles/None/logo.gif", "GIF89a-none");
  scratch.Put("styles/None/bullet.gif", "GIF89a-bullet");
  scratch.Put("styles/top.css", "not in a subfolder");

  // Blue and Green are found, in that order, with their folders; the print sheet, the None folder
  // holding no sheet and top.css lying directly in the root add no template.
  const std::vector<THtmlStyleTemplate> found = FindHtmlStyleTemplates(root.string());
  ASSERT_EQ(2u, found.size());
  EXPECT_EQ("Blue", found[0].Name);
  EXPECT_EQ((root / "Blue").string(), found[0].Directory);
  EXPECT_EQ("Green", found[1].Name);
  EXPECT_EQ((root / "Deep" / "Inner").string(), found[1].Directory);

  TKVAO_HTML html;
  html.StyleRoot = root.string();
  Do(html, "New");
  html.CSS = true;
  html.CSSName = "blue";  // looked up without regard to letter case
  html.SetFileName((scratch.Dir() / "outcss" / "r.htm").string());
  fs::create_directories(scratch.Dir() / "outcss");
  Do(html, "Close");
  // The sheet is copied under the name given; only when that copy fails are images left out.
  EXPECT_FALSE(fs::exists(scratch.Dir() / "outcss" / "blue.css"));
  EXPECT_FALSE(fs::exists(scratch.Dir() / "outcss" / "Img"));
  html.CSSName = "Blue";
  Do(html, "Close");
  // With the exact name the sheet is copied and the style folder's images go into an Img folder
  // beside it.
  EXPECT_EQ("blue", ReadFile(scratch.Dir() / "outcss" / "Blue.css"));
  EXPECT_EQ("GIF89a", ReadFile(scratch.Dir() / "outcss" / "Img" / "logo.gif"));
  EXPECT_FALSE(fs::exists(scratch.Dir() / "outcss" / "Img" / "Blue_print.css"));
  // The print sheet the pages link goes beside the screen sheet.
  EXPECT_EQ("print", ReadFile(scratch.Dir() / "outcss" / "Blue_print.css"));

  // A style without a print sheet: its screen sheet alone is copied.
  html.CSSName = "Green";
  html.SetFileName((scratch.Dir() / "green" / "r.htm").string());
  fs::create_directories(scratch.Dir() / "green");
  // The print sheet of the earlier style does not follow into the new folder.
  Do(html, "Close");
  EXPECT_EQ("green", ReadFile(scratch.Dir() / "green" / "Green.css"));
  EXPECT_FALSE(fs::exists(scratch.Dir() / "green" / "Green_print.css"));
  EXPECT_FALSE(fs::exists(scratch.Dir() / "green" / "Blue_print.css"));

  html.CSS = false;
  html.SetFileName((scratch.Dir() / "plain" / "new" / "r.htm").string());
  // The folder plain/new does not exist yet; Close creates it, and the image comes from the None
  // folder, the one folder holding bullet.gif.
  Do(html, "Close");
  EXPECT_EQ("GIF89a-bullet", ReadFile(scratch.Dir() / "plain" / "new" / "Img" / "bullet.gif"));
  EXPECT_FALSE(fs::exists(scratch.Dir() / "plain" / "new" / "Blue.css"));
}

// Every file a report makes, as the run writes them: frameset pages and frames by name.
std::string AllFiles(TKVAO_HTML& html) {
  // Each page contributes its frameset file, named without its folder, and then each frame under
  // its full name; every file is headed by "==== " and its name on a line ending in "\r\n".
  std::string all;
  for (int p = 0; p < html.CountPages(); ++p) {
    auto& page = static_cast<THTMLDocument&>(html.Page(p));
    all += "==== " + page.FramesetFile() + "\r\n" + page.FramesetText();
    for (int f = 0; f < page.CountFrames(); ++f)
      all += "==== " + page.FrameName(f) + "\r\n" + page.FrameText(f);
  }
  return all;
}

// The same script runs once inline and once with the Classic style sheet, and each result is
// compared with its own golden file.
TEST(HtmlReport, SmallReportMatchesGoldenFiles) {
  TScriptedUserInteraction ui;
  const std::string script = R"js(
function Main() {
  HTML.New("golden");
  HTML.FileName = "out/shop.htm";
  HTML.CharacterSet = "utf-8";
  HTML.Title = "Shop";
  HTML.DefineStyle("h1", "<h1>", "</h1>");
  var p = HTML.DefinePage("Tables");
  p.FileName = "tables";
  p.MenuItem = "Tables";
  p.DefineBookmark("CUSTOMER", "Customer");
  p.Write("<body>");
  p.Write("h1", p.SetBookmark("CUSTOMER") + "Customer");
  p.Writeln("People who order.\r\nAnd pay.");
  var t = p.DefineTable(true, false);
  t.DefineColumn(30);
  t.DefineColumn(70);
  t.DefineHeadCell(0, 0, "Column");
  t.DefineHeadCell(0, 1, "Type");
  t.DefineCell(1, 0, "CUST_ID");
  t.DefineCell(1, 1, "INTEGER");
  t.Draw();
  p.Write(HTML.AddImage("diagram", "Diagram"));
  p.Write("</body>");
  var v = HTML.DefinePage("Views");
  v.FileName = "views";
  v.Write("<body><p>No views.</p></body>");
  HTML.Close();
}
)js";
  for (const bool css : {false, true}) {
    TKVAO_HTML html;
    html.CSS = css;
    html.CSSName = css ? "Classic" : "";
    // RunJScript must return an empty string for the run to count as passed.
    ASSERT_EQ("", RunJScript(script, {{"HTML", &html}}));
    ExpectGolden(css ? "small_css.html" : "small_inline.html", AllFiles(html));
  }
}

}  // namespace
