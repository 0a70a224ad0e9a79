// veltrand-cli report on the shipped examples: the data dictionary of the shop in RTF and
// in HTML, proved readable by converting the RTF to PDF with LibreOffice (its text read
// back with pdftotext) and by rendering the HTML in headless Chromium; the listing and
// the usage errors.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/config/ModelStorage.h"
#include "cli/CliFixture.h"
#include "core/Template.h"
#include "core/model.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// The example as shipped in the program folder; the fixture copies these files into the work
// folder, so the reports read and write beside copies.
fs::path ShippedExample(const std::string& name) {
  return fs::path(VELTRAND_PROGRAM_FOLDER) / "examples" / name;
}

// True when the shell finds the program on PATH; the tests that need an outside converter or
// browser skip instead of failing when it is missing.
bool HaveTool(const std::string& name) {
  return RunProcess("command -v " + ShellQuote(name) + " >/dev/null 2>&1").ExitCode == 0;
}

// The text with runs of white space made single blanks, so that words broken over table
// cells or lines still compare.
std::string Words(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
      blank = true;
      continue;
    }
    // A blank goes in only before the next visible character and never at the start, so leading
    // and trailing white space vanish and any run becomes one blank: "  a\n\tb " gives "a b".
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

class CliReportTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // Each of the three shipped shop examples, so every shipped definition is exercised by the
    // same report commands.
    for (const char* name : {"shop.qex", "shop-mariadb.qex", "shop-sqlite.qex"})
      fs::copy_file(ShippedExample(name), Work() / name);
  }
};

TEST_F(CliReportTest, ListsReportTemplatesVariantsAndStyles) {
  // --list prints tab-separated lines: the kind, the name, a title, then either a language or a
  // word about how the variant styles its pages.
  const auto r = CliIn("report shop.qex --list");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  for (const char* line :
       {"rtf\tDataDictionary\tData dictionary (RTF)\tenu\n",
        "html\tDataDictionary\tData dictionary (HTML)\tenu\n",
        "html-variant\tStyled\tData dictionary with a style sheet\tstyle sheets\n",
        "html-variant\tPlain\tData dictionary in plain HTML\tinline styles\n", "html-style\tSand\n",
        "html-style\tVeltrand\n"})
    EXPECT_TRUE(Contains(r.Out, line)) << line << "\n" << r.Out;
  // With --rtf only RTF templates are listed, so no line may carry an html kind.
  const auto rtfOnly = CliIn("report shop.qex --list --rtf");
  EXPECT_FALSE(Contains(rtfOnly.Out, "html")) << rtfOnly.Out;
}

TEST_F(CliReportTest, UsageAndFailures) {
  struct TCase {
    const char* Args;
    int Status;
    const char* Message;
  };
  // Exit 2 for mistakes seen in the arguments alone (both or neither form, no -o); exit 1 for
  // failures found after loading the model or looking at the disk (unknown template, variant or
  // style, missing output folder).
  const TCase cases[] = {
      {"report shop.qex --rtf --html -o x", 2, "choose one of --rtf and --html"},
      {"report shop.qex -o x.rtf", 2, "choose --rtf or --html"},
      {"report shop.qex --rtf", 2, "--output"},
      {"report shop.qex --rtf --template Nothing -o x.rtf", 1,
       "no RTF report template \"Nothing\""},
      {"report shop.qex --html --variant Fancy -o site/", 1, "no HTML report variant \"Fancy\""},
      {"report shop.qex --html --style Nope -o site/", 1, "no HTML style \"Nope\""},
      {"report shop.qex --rtf -o missing/dict.rtf", 1, "the output folder does not exist"},
  };
  for (const TCase& c : cases) {
    const auto r = CliIn(c.Args);
    EXPECT_EQ(c.Status, r.ExitCode) << c.Args << "\n" << r.Err;
    EXPECT_TRUE(Contains(r.Err, c.Message)) << c.Args << "\n" << r.Err;
  }
  // x.rtf would have come from the second case had the missing form let it through.
  EXPECT_FALSE(fs::exists(Work() / "x.rtf"));
}

TEST_F(CliReportTest, EveryShippedDefinitionWritesBothForms) {
  for (const char* model : {"shop.qex", "shop-mariadb.qex", "shop-sqlite.qex"}) {
    // E.g. "shop-mariadb" from "shop-mariadb.qex"; it names both the RTF file and the HTML folder.
    const std::string stem = fs::path(model).stem().string();
    auto r = CliIn(std::string("report ") + model + " --rtf -o " + stem + ".rtf");
    ASSERT_EQ(0, r.ExitCode) << model << "\n" << r.Err;
    EXPECT_EQ("RTF report written to " + stem + ".rtf\n", r.Out);
    const std::string rtf = Slurp(Work() / (stem + ".rtf"));
    // The RTF header must begin at offset 0 and the file must end in the closing brace followed by
    // CRLF.
    EXPECT_EQ(0u, rtf.find("{\\rtf1\\ansi\\ansicpg1252")) << model;
    EXPECT_EQ("}\r\n", rtf.substr(rtf.size() - 3)) << model;
    // The trailing slash makes -o a folder, which receives the whole set of HTML pages and images.
    r = CliIn(std::string("report ") + model + " --html --variant Plain -o " + stem + "/");
    ASSERT_EQ(0, r.ExitCode) << model << "\n" << r.Err;
    // The Plain variant is expected to write its report without any "left out" notice on stderr.
    EXPECT_FALSE(Contains(r.Err, "left out")) << r.Err;
    for (const char* file :
         {"index.htm", "modelB.htm", "entities.htm", "entitiesR.htm", "entitiesB.htm",
          "securityB.htm", "Img/logo.gif", "Img/bullet.gif", "diagram.png", "diagramB.htm"})
      EXPECT_TRUE(fs::exists(Work() / stem / file)) << model << " " << file;
    // The diagram's image map: an area per entity, inside the picture, linking to the entity.
    const std::string png = Slurp(Work() / stem / "diagram.png");
    // In a PNG the 8-byte signature is followed by the IHDR chunk's length and type, so width sits
    // at byte 16 and height at byte 20, both big-endian; 24 bytes are needed to read them.
    ASSERT_GT(png.size(), 24u);
    // Joins four bytes most significant first: bytes 00 00 02 80 give 640.
    const auto be32 = [&png](std::size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) |
             static_cast<unsigned char>(png[at + 3]);
    };
    const int width = static_cast<int>(be32(16)), height = static_cast<int>(be32(20));
    const std::string page = Slurp(Work() / stem / "diagramB.htm");
    EXPECT_TRUE(Contains(page, "usemap=\"#diagram\"")) << model;
    int areas = 0;
    // Visits every coords=" in the page; searching again from at + 1 moves past the current match.
    for (std::size_t at = page.find("coords=\""); at != std::string::npos;
         at = page.find("coords=\"", at + 1)) {
      int left = 0, top = 0, right = 0, bottom = 0;
      // All four numbers must parse, else the rectangle checks below would compare leftover zeros.
      ASSERT_EQ(4, std::sscanf(page.c_str() + at, "coords=\"%d,%d,%d,%d\"", &left, &top, &right,
                               &bottom));
      // Each rectangle must be non-empty and lie wholly inside the picture's width and height.
      EXPECT_TRUE(0 <= left && left < right && right <= width)
          << model << " " << left << ".." << right;
      EXPECT_TRUE(0 <= top && top < bottom && bottom <= height)
          << model << " " << top << ".." << bottom;
      ++areas;
    }
    // The shop has several entities, so fewer than four areas means the map is incomplete.
    EXPECT_GT(areas, 3) << model;
    EXPECT_TRUE(Contains(page, "href=\"entitiesB.htm#E")) << model;
  }
}

// The shop with report templates of its own that use the utility objects of the report
// runs and the diagram exporter.
class CliReportScriptTest : public CliReportTest {
 protected:
  // Builds two binary models from the copied shop: scripted.qel with the report templates below,
  // and broken.qel whose HtmlReport calls an unknown macro.
  void SetUp() override {
    CliReportTest::SetUp();
    TShippedDefinitions shipped;
    auto model = shipped.Load(Work() / "shop.qex");
    // Adds a main-script report template written in script language 1 for "enu"; the category
    // decides whether it is listed among the RTF or the HTML reports.
    const auto add = [&model](const char* name, int category, std::vector<std::string> text) {
      TTemplate* t = model->Templates.AddNew();
      t->Name = name;
      t->Category = static_cast<std::uint8_t>(category);
      t->Language = 1;
      t->MainScript = true;
      t->LanguageWin = "enu";
      t->Value = std::move(text);
    };
    // Draws the diagram beside the report and writes the report itself.
    add("Pictured", scRtfReports,
        {"function Main() {", "  ExportImage.ImageType = 2;",
         "  ExportImage.SaveToFile('pictured.' + ExportImage.Extension);", "  Rtf.New();",
         "  Rtf.Writeln('Default', SysUtils.UpperCase(Model.ModelName) + ' ' +",
         "    SysUtils.FileExists('pictured.png'));", "  Rtf.Close();",
         "  TextStream.Text = Rtf.Text;", "  TextStream.SaveToFile('pictured.rtf');", "}"});
    // An image map area of the first entity, from the coordinates of the picture.
    add("Mapped", scHtmlReports,
        {"function Main() {", "  HTML.New();", "  ExportImage.CalcCoordinates();",
         "  var e = Model.Entities(0);", "  var p = HTML.DefinePage('Diagram');",
         "  p.FileName = 'diagram';",
         "  p.Write('<area shape=\"rect\" coords=\"' + e.Left + ',' + e.Top + ',' + e.Right +",
         "    ',' + e.Bottom + '\">');", "}"});
    // A report in the template language: choosing it expands the template HtmlReport.
    TTemplate* listing = model->Templates.AddNew();
    listing->Name = "Listing";
    listing->Category = scHtmlReports;
    listing->MainScript = true;
    listing->LanguageWin = "enu";
    listing->Level = tlModel;
    TTemplate* body = model->Templates.AddNew();
    body->Name = "HtmlReport";
    body->Level = tlModel;
    // FORTABLE emits its middle argument once per table with no separator, so all items end up on
    // one line.
    body->Value = {"<ul>", "@FORTABLE('', '', '<li>%TABLENAME%</li>', '', '')", "</ul>"};
    // Built from the loaded model's entities in their order, with lines joined by CRLF: two tables
    // a and b give "<ul>\r\n<li>a</li><li>b</li>\r\n</ul>\r\n".
    ExpectedListing = "<ul>\r\n";
    for (const TEntity* e : model->Entities) ExpectedListing += "<li>" + e->TableName + "</li>";
    ExpectedListing += "\r\n</ul>\r\n";
    model->BackupFiles = false;
    ASSERT_TRUE(SaveModel(*model, (Work() / "scripted.qel").string(), shipped.Global()));
    // Only the body changes before the second save; scripted.qel, already written, keeps the
    // working body.
    body->Value = {"<ul>", "@NOSUCHMACRO()", "</ul>"};
    ASSERT_TRUE(SaveModel(*model, (Work() / "broken.qel").string(), shipped.Global()));
  }

  std::string ExpectedListing;
};

TEST_F(CliReportScriptTest, RtfReportWritesItselfAndDrawsTheDiagram) {
  const auto r = CliIn("report scripted.qel --rtf --template Pictured -o pictured.rtf");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("RTF report written to pictured.rtf\n", r.Out);
  // ImageType 2 gave a PNG: the file starts with byte 0x89 and "PNG", and its relative name
  // resolved to the work folder where the CLI runs.
  EXPECT_EQ("\x89PNG", Slurp(Work() / "pictured.png").substr(0, 4));
  // "SHOP true": the model name upper-cased, and FileExists saw the picture saved a line earlier
  // in the same script.
  EXPECT_NE(std::string::npos, Slurp(Work() / "pictured.rtf").find("SHOP true"));
}

TEST_F(CliReportScriptTest, HtmlReportScriptReadsTheEntityRectanglesOfThePicture) {
  const auto r = CliIn("report scripted.qel --html --template Mapped -o site/");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  const std::string page = Slurp(Work() / "site" / "diagramB.htm");
  const auto at = page.find("<area shape=\"rect\" coords=\"");
  ASSERT_NE(std::string::npos, at) << page;
  int left = 0, top = 0, right = 0, bottom = 0;
  // 27 is the length of <area shape="rect" coords=", so parsing starts at the first number.
  ASSERT_EQ(4, std::sscanf(page.c_str() + at + 27, "%d,%d,%d,%d", &left, &top, &right, &bottom))
      << page.substr(at, 60);
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_GT(right, left);
  EXPECT_GT(bottom, top);
}

TEST_F(CliReportTest, ShopDictionaryInRtfOpensInLibreOffice) {
  auto r = CliIn("report shop.qex --rtf -o dictionary.rtf");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // The report itself must succeed; only the outside check is skipped when a tool is missing.
  if (!HaveTool("soffice") || !HaveTool("pdftotext"))
    GTEST_SKIP() << "soffice or pdftotext is not installed";
  // LibreOffice gets its own profile and HOME in the test's folder, and timeout ends a hung
  // conversion after 300 seconds.
  const fs::path profile = Work().parent_path() / "soffice-profile";
  const auto convert = RunProcess("cd " + ShellQuote(Work().string()) +
                                  " && HOME=" + ShellQuote(Work().parent_path().string()) +
                                  " timeout 300 soffice -env:UserInstallation=file://" +
                                  profile.string() + " --headless --convert-to pdf dictionary.rtf");
  ASSERT_EQ(0, convert.ExitCode) << convert.Out << convert.Err;
  ASSERT_TRUE(fs::exists(Work() / "dictionary.pdf")) << convert.Out << convert.Err;
  // -layout keeps table columns side by side and "-" sends the text to stdout.
  const auto text =
      RunProcess("pdftotext -layout " + ShellQuote((Work() / "dictionary.pdf").string()) + " -");
  ASSERT_EQ(0, text.ExitCode) << text.Err;
  // Cells break phrases across spaces and lines, so the expected phrases below are compared after
  // collapsing white space.
  const std::string words = Words(text.Out);
  for (const char* expected : {"Shop",
                               "Data dictionary",
                               "Project: Veltrand examples",
                               "Contents",
                               "Entities",
                               "Table: customer",
                               "Primary key constraint: pk_customer",
                               "A person who buys in the shop.",
                               "customer_id SERIAL yes PK",
                               "ix_customer_name last_name, first_name",
                               "ak_customer_no",
                               "has: parent of Address (Identifying)",
                               "Relationships",
                               "Type Update Delete Description",
                               "Cascade",
                               "User-defined types",
                               "d_money NUMERIC(12,2)",
                               "Views",
                               "v_order_summary",
                               "Procedures",
                               "Triggers",
                               "trg_order_line_total",
                               "Users",
                               "Roles",
                               "Permissions",
                               "SELECT"})
    EXPECT_TRUE(Contains(words, expected)) << expected << "\n" << words.substr(0, 3000);
  // pdfinfo reading a page count shows the PDF is well formed.
  const auto pages = RunProcess("pdfinfo " + ShellQuote((Work() / "dictionary.pdf").string()));
  EXPECT_TRUE(Contains(pages.Out, "Pages:")) << pages.Out;
}

TEST_F(CliReportTest, ShopDictionaryInHtmlRendersInChromium) {
  auto r = CliIn("report shop.qex --html -o site/");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Without --variant the default set is written, with its style sheet Veltrand.css.
  EXPECT_EQ("HTML report written to site/index.htm\n", r.Out);
  const fs::path site = Work() / "site";
  for (const char* file :
       {"index.htm", "modelM.htm", "modelB.htm", "entities.htm", "entitiesM.htm", "entitiesR.htm",
        "entitiesB.htm", "relationsB.htm", "typesB.htm", "codeB.htm", "codeR.htm", "securityB.htm",
        "Veltrand.css", "Img/logo.gif"})
    EXPECT_TRUE(fs::exists(site / file)) << file;
  // The frame page must load modelB.htm, spaced exactly as the template writes it.
  EXPECT_TRUE(Contains(Slurp(site / "index.htm"), "src = \"modelB.htm\""));
  EXPECT_TRUE(
      Contains(Slurp(site / "entitiesR.htm"), "<a href=\"entitiesB.htm#E1\"target=\"body\">"));

  // Only a program named chromium on PATH is tried.
  const std::string chromium = HaveTool("chromium") ? "chromium" : "";
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  // A private profile folder keeps the dump and the screenshot from sharing state with any other
  // browser run.
  const std::string flags = " --headless --no-sandbox --disable-gpu --user-data-dir=" +
                            ShellQuote((Work().parent_path() / "chromium-profile").string());
  // --dump-dom prints the page's DOM after rendering; the browser's stderr chatter is dropped.
  const auto dom = RunProcess("HOME=" + ShellQuote(Work().parent_path().string()) +
                              " timeout 120 " + chromium + flags + " --dump-dom file://" +
                              (site / "entitiesB.htm").string() + " 2>/dev/null");
  ASSERT_EQ(0, dom.ExitCode);
  for (const char* expected : {"<h2>Customer</h2>", "customer_id", "td class=\"tabhead\"",
                               "ux_customer_email_lower", "lower(email)", "d_email"})
    EXPECT_TRUE(Contains(dom.Out, expected)) << expected;
  const fs::path shot = Work().parent_path() / "index.png";
  const auto screenshot = RunProcess(
      "HOME=" + ShellQuote(Work().parent_path().string()) + " timeout 120 " + chromium + flags +
      " --hide-scrollbars --window-size=1200,1600 --screenshot=" + ShellQuote(shot.string()) +
      " file://" + (site / "index.htm").string() + " 2>/dev/null");
  ASSERT_EQ(0, screenshot.ExitCode);
  ASSERT_TRUE(fs::exists(shot));
  // The 20000-byte floor tells a rendered page from an empty one.
  EXPECT_GT(fs::file_size(shot), 20000u);  // a page with content, not a blank one
}

TEST_F(CliReportScriptTest, HtmlReportInTheTemplateLanguageExpandsHtmlReport) {
  auto r = CliIn("report scripted.qel --html --template Listing -o listing.htm");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("HTML report written to listing.htm\n", r.Out);
  EXPECT_NE(std::string::npos, ExpectedListing.find("<li>"));  // the shop has tables
  EXPECT_EQ(ExpectedListing, Slurp(Work() / "listing.htm"));

  r = CliIn("report broken.qel --html --template Listing -o broken.htm");
  EXPECT_EQ(1, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "NOSUCHMACRO")) << r.Err;
  EXPECT_FALSE(fs::exists(Work() / "broken.htm"));
}

}  // namespace
