/*
 * Turns a diagram into picture files. Grid and Extent derive the page layout from the union of all
 * shape and line bounds, and CalculateSize turns that into the output size in pixels. Render
 * switches the graph context into printing mode, maps the diagram extent (window) onto the output
 * size (viewport), and lets the writer call back once per requested page to paint it. A guard puts
 * the context back afterwards, including when the writer throws. The public save methods differ
 * only in the page numbers and type they pass to Render, and DefineMembers exposes fields and
 * procedures to scripts.
 */
#include "diagram/ExportGraph.h"

#include <cmath>
#include <cstdio>

#include "diagram/graph_lib.h"
#include "platform/VeltrandError.h"

// Integer division maps coordinates to 1-based page indices: with used {250,120,900,450} and 400 x
// 300 pages, columns run 1..3 and rows 1..2, so Count() is (2-1)*3+(3-1)+1 = 6.
TPageGrid TPageGrid::Of(const TGrRect& used, int pageWidth, int pageHeight) {
  // A page size below 1 becomes 1, so the divisions below never divide by zero.
  pageWidth = std::max(pageWidth, 1);
  pageHeight = std::max(pageHeight, 1);
  TPageGrid grid;
  grid.FirstColumn = used.Left / pageWidth + 1;
  grid.FirstRow = used.Top / pageHeight + 1;
  // The last index is never below the first, so Columns() is at least 1.
  grid.LastColumn = std::max(used.Right / pageWidth + 1, grid.FirstColumn);
  grid.LastRow = std::max(used.Bottom / pageHeight + 1, grid.FirstRow);
  return grid;
}

// Numbers run row by row and n is not range-checked here: with 3 columns, n = 5 gives column
// FirstColumn + 1 and row FirstRow + 1.
TPoint TPageGrid::Page(int n) const {
  const int c = Columns();
  return {FirstColumn + (n - 1) % c, FirstRow + (n - 1) / c};
}

TGrRect UsedArea(const tgraphcontext& graph) {
  TGrRect used;
  bool any = false;
  // Lines count as well as shapes, so a line reaching past every box still widens the area.
  for (const auto* list : {&graph.Shapes(), &graph.Lines()}) {
    for (const auto& item : *list) {
      const TGrRect b = item->GetBounds();
      // The first bounds seed the rectangle; each later one only widens it.
      if (!any) {
        used = b;
        any = true;
      } else {
        used = {std::min(used.Left, b.Left), std::min(used.Top, b.Top),
                std::max(used.Right, b.Right), std::max(used.Bottom, b.Bottom)};
      }
    }
  }
  // With no shapes and no lines the result is a default-constructed rectangle.
  return any ? used : TGrRect{};
}

TExportGraph::TExportGraph(tgraphcontext& graph, IPictureWriter& writer)
    : m_Graph(graph), m_Writer(writer) {}

// Any value outside the four listed types falls back to "bmp".
std::string TExportGraph::Extension() const {
  switch (ImageType) {
    case itJpeg:
      return "jpg";
    case itPng:
      return "png";
    case itSvg:
      return "svg";
    case itPdf:
      return "pdf";
    default:
      return "bmp";
  }
}

TPageGrid TExportGraph::Grid() const {
  return TPageGrid::Of(UsedArea(m_Graph), m_Graph.PageWidth, m_Graph.PageHeight);
}

TPoint TExportGraph::Extent() const {
  if (Pages) return {m_Graph.PageWidth, m_Graph.PageHeight};
  // The extent starts at the origin, not at the used area's top-left: right 900 and bottom 450
  // give 990 x 495.
  const TGrRect used = UsedArea(m_Graph);
  return {static_cast<int>(std::lround(used.Right * 1.1)),
          static_cast<int>(std::lround(used.Bottom * 1.1))};
}

// ScaleInPercentage overwrites Width and Height themselves, e.g. right 900 at Scale 50 gives Width
// 450. Proportional overwrites only Width, e.g. extent 990 x 495 with Height 300 gives 600.
// Otherwise both stay as set.
void TExportGraph::CalculateSize() {
  const TPoint extent = Extent();
  if (ScaleInPercentage) {
    const TGrRect used = UsedArea(m_Graph);
    Width = static_cast<int>(std::lround(used.Right * Scale / 100.0));
    Height = static_cast<int>(std::lround(used.Bottom * Scale / 100.0));
  } else if (Proportional) {
    // A zero extent height yields width 1 instead of dividing by zero.
    Width = extent.Y == 0
                ? 1
                : static_cast<int>(std::lround(static_cast<double>(extent.X) / extent.Y * Height));
  }
  // A picture is at least 1 x 1.
  m_OutputWidth = std::max(Width, 1);
  m_OutputHeight = std::max(Height, 1);
}

void TExportGraph::Render(const std::filesystem::path& file, const std::vector<int>& pages,
                          int type) {
  tgraphcontext& g = m_Graph;
  // Everything the rendering changes is put back, also when writing fails.
  struct TRestore {
    tgraphcontext& g;
    bool printing = g.Printing, color = g.ColorPrinting;
    int wx = g.WindowExtX, wy = g.WindowExtY, vx = g.ViewportExtX, vy = g.ViewportExtY;
    ~TRestore() {
      g.Printing = printing;
      g.ColorPrinting = color;
      g.WindowExtX = wx;
      g.WindowExtY = wy;
      g.ViewportExtX = vx;
      g.ViewportExtY = vy;
      // The page position is not captured; it always goes back to column 1, row 1.
      g.PageColumn = g.PageRow = 1;
      g.Prepare();
    }
  } restore{g};

  // Grid and extent are taken before the extents are switched.
  const TPageGrid grid = Grid();
  const TPoint extent = Extent();
  CalculateSize();
  g.ColorPrinting = Color;
  g.Printing = true;
  // At least 1, so a zero extent never reaches the window extent.
  g.WindowExtX = std::max(extent.X, 1);
  g.WindowExtY = std::max(extent.Y, 1);
  g.ViewportExtX = m_OutputWidth;
  g.ViewportExtY = m_OutputHeight;

  TPictureFormat format;
  format.Type = type;
  format.PixelFormat = m_PixelFormat;
  format.Quality = std::clamp(Quality, 1, 100);
  format.Greyscale = Greyscale;
  format.Background = g.BackgroundColor();
  // The writer receives one page per entry of pages, and its callback index is 0-based into that
  // vector of 1-based page numbers.
  m_Writer.Write(file, format, m_OutputWidth, m_OutputHeight, static_cast<int>(pages.size()),
                 [&](ICanvas& canvas, int index) {
                   // Without Pages every callback paints at column 1, row 1.
                   const TPoint page =
                       Pages ? grid.Page(pages[static_cast<std::size_t>(index)]) : TPoint{1, 1};
                   g.PageColumn = page.X;
                   g.PageRow = page.Y;
                   g.PaintOn(canvas, true);
                 });
}

void TExportGraph::SaveToFile(const std::filesystem::path& file) {
  Render(file, {1}, ImageType);
}

void TExportGraph::SavePageToFile(const std::filesystem::path& file, int page) {
  // Checked against PageCount(), so Page() below never gets a number outside the grid.
  if (page < 1 || page > PageCount())
    throw EVeltrandError("Page " + std::to_string(page) + " is not a page of the diagram (1 to " +
                         std::to_string(PageCount()) + ")");
  Render(file, {page}, ImageType);
}

void TExportGraph::SaveDocument(const std::filesystem::path& file) {
  std::vector<int> pages;
  // Without Pages the document holds the single picture.
  const int count = Pages ? PageCount() : 1;
  for (int n = 1; n <= count; ++n) pages.push_back(n);
  Render(file, pages, ImageType);
}

std::filesystem::path TExportGraph::PageFileName(const std::filesystem::path& folder,
                                                 int page) const {
  // The name carries the grid column and row, not the page number: page 5 of a 3-column grid
  // starting at 1,1 becomes "pict_2_2". Names longer than 63 characters are truncated by snprintf.
  const TPoint p = Grid().Page(page);
  char name[64];
  std::snprintf(name, sizeof name, "pict_%d_%d.%s", p.X, p.Y, Extension().c_str());
  return folder / name;
}

void TExportGraph::CalcCoordinates() {
  CalcCoordinates(std::filesystem::temp_directory_path());
}

void TExportGraph::CalcCoordinates(const std::filesystem::path& tempFolder) {
  // SVG and PDF render as BMP here; the other types keep ImageType.
  Render(tempFolder / "image.tmp", {1},
         ImageType == itSvg || ImageType == itPdf ? itBmp : ImageType);
}

namespace {

// Failures of the drawing and the files reach the script as automation errors.
template <class Work>
void AsAutomationError(Work work) {
  // KVAO_Exception passes through unchanged, any other std::exception becomes one carrying its
  // message, and exceptions of other types propagate as they are.
  try {
    work();
  } catch (const KVAO_Exception&) {
    throw;
  } catch (const std::exception& e) {
    throw KVAO_Exception(e.what());
  }
}

}  // namespace

void TExportGraph::DefineMembers() {
  // No InterfaceName or Members: the base's declarations are left out.
  auto text = [this](const char* name, std::string TExportGraph::*field) {
    DeclareProperty(
        name, KVST_STRING, [this, field](Variant& r) { r = Variant::String(this->*field); },
        [this, field](TKvaoCall& call) { this->*field = call.GetArgString(1); });
  };
  auto number = [this](const char* name, int TExportGraph::*field) {
    DeclareProperty(
        name, KVST_INT, [this, field](Variant& r) { r = Variant::Int(this->*field); },
        [this, field](TKvaoCall& call) { this->*field = call.GetArgInt(1); });
  };
  auto flag = [this](const char* name, bool TExportGraph::*field) {
    DeclareProperty(
        name, KVST_BOOL, [this, field](Variant& r) { r = Variant::Bool(this->*field); },
        [this, field](TKvaoCall& call) { this->*field = call.GetArgBool(1); });
  };
  text("FileName", &TExportGraph::FileName);
  text("Directory", &TExportGraph::Directory);
  // Declared KVST_INT but read back as a signed byte; PixelFormat below reads back as an unsigned
  // byte.
  DeclareProperty(
      "ImageType", KVST_INT,
      [this](Variant& r) { r = Variant::SByte(static_cast<std::int8_t>(ImageType)); },
      [this](TKvaoCall& call) { ImageType = call.GetArgInt(1); });
  DeclareProperty(
      "PixelFormat", KVST_INT,
      [this](Variant& r) { r = Variant::Byte(static_cast<std::uint8_t>(m_PixelFormat)); },
      [this](TKvaoCall& call) { SetPixelFormat(call.GetArgInt(1)); });
  number("CompressionQuality", &TExportGraph::Quality);
  number("Width", &TExportGraph::Width);
  number("Height", &TExportGraph::Height);
  number("ScalePercentage", &TExportGraph::Scale);
  flag("GrayScaleJpeg", &TExportGraph::Greyscale);
  flag("Color", &TExportGraph::Color);
  flag("Pages", &TExportGraph::Pages);
  flag("Proportional", &TExportGraph::Proportional);
  flag("ScaleInPercentage", &TExportGraph::ScaleInPercentage);
  DeclareReadOnlyProperty("CountPages", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(PageCount()); });
  DeclareReadOnlyProperty("Extension", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(Extension()); });
  // This procedure is not wrapped in AsAutomationError.
  DeclareProcedure("CalculateSize", {}, [this] { CalculateSize(); });
  DeclareProcedure("CalcCoordinates", {},
                   [this] { AsAutomationError([this] { CalcCoordinates(); }); });
  DeclareProcedure("SaveToFile", {KVST_STRING}, [this](TKvaoCall& call) {
    AsAutomationError([&] { SaveToFile(call.GetArgString(1)); });
  });
  DeclareProcedure("SavePageToFile", {KVST_STRING, KVST_INT}, [this](TKvaoCall& call) {
    AsAutomationError([&] { SavePageToFile(call.GetArgString(1), call.GetArgInt(2)); });
  });
}
