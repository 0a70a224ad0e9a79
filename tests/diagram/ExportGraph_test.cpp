/*
 * Tests how TExportGraph turns the loaded diagram into pictures: it finds the used area and the
 * grid of pages that area touches, sets the size and mapping of each picture, and hands the writer
 * one paint callback per page. Most tests use TRecordingWriter, which paints each page onto its
 * own recording canvas and notes the container's printing flags and page position at that moment.
 * The tests can then check both what the exporter changed while writing and that it put the
 * container back afterwards. QtExportTest swaps in the Qt writer and reads the written files back.
 */
#include "diagram/ExportGraph.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <fstream>

#include "diagram/ErdFixture.h"
#include "diagram/QtTestApplication.h"
#include "diagram/qt/QtPictureWriter.h"
#include "support/AutomationCall.h"

namespace {

namespace fs = std::filesystem;

// Records what would be written and paints each page on a recording canvas.
class TRecordingWriter : public IPictureWriter {
 public:
  // One Write call: the file, format and size asked for, and for each page the recorded calls and
  // the container's page column and row while that page was painted.
  struct TPicture {
    fs::path File;
    TPictureFormat Format;
    int Width = 0;
    int Height = 0;
    std::vector<TRecordingCanvas> Pages;
    std::vector<TPoint> PagePositions;
    bool Printing = false;
    bool ColorPrinting = false;
  };
  explicit TRecordingWriter(tgraphcontext& graph) : m_Graph(graph) {}
  std::vector<TPicture> Pictures;
  bool Fail = false;

  void Write(const fs::path& file, const TPictureFormat& format, int width, int height,
             int pageCount, const std::function<void(ICanvas&, int)>& paint) override {
    // The flags are read when Write is entered, so they show the values the exporter set for the
    // export rather than the container's own.
    TPicture picture{file, format, width, height, {}, {}, m_Graph.Printing, m_Graph.ColorPrinting};
    for (int page = 0; page < pageCount; ++page) {
      picture.Pages.emplace_back();
      paint(picture.Pages.back(), page);
      // Read after paint returns, so it records the page the exporter selected for that page
      // index.
      picture.PagePositions.push_back({m_Graph.PageColumn, m_Graph.PageRow});
    }
    Pictures.push_back(std::move(picture));
    // The picture is recorded before the throw, so a test can still see what was asked for.
    if (Fail) throw EVeltrandError("disk full");
  }

 private:
  tgraphcontext& m_Graph;
};

class ExportGraphTest : public ErdFixture {
 protected:
  ExportGraphTest() : writer(erd), exporter(erd, writer) {}
  void SetUp() override {
    LoadMain();
    erd.SetPageSize(750, 1000);
  }
  // Places the four entities so that the diagram spans the given corners.
  void Span(TPoint topLeft, TPoint bottomRight) {
    customer->Position = topLeft;
    // The right and bottom entities sit 100 and 60 units inside the corner, leaving room for their
    // boxes.
    order->Position = {bottomRight.X - 100, topLeft.Y};
    product->Position = {topLeft.X, bottomRight.Y - 60};
    line->Position = {bottomRight.X - 100, bottomRight.Y - 60};
    // Moving entities changes only the model, so the diagram is reloaded and the page size set
    // again.
    LoadMain();
    erd.SetPageSize(750, 1000);
  }

  TRecordingWriter writer;
  TExportGraph exporter;
};

TEST(PageGridTest, PagesRunRowByRow) {
  // Pages are counted from the origin, not from the used area: with pages of 750 by 1000, a span
  // from 100 to 1400 across and 100 to 1900 down touches columns 1 and 2 and rows 1 and 2,
  // numbered row by row.
  const TPageGrid grid = TPageGrid::Of({100, 100, 1400, 1900}, 750, 1000);
  EXPECT_EQ(4, grid.Count());
  EXPECT_EQ((TPoint{1, 1}), grid.Page(1));
  EXPECT_EQ((TPoint{2, 1}), grid.Page(2));
  EXPECT_EQ((TPoint{1, 2}), grid.Page(3));
  EXPECT_EQ((TPoint{2, 2}), grid.Page(4));
  // This area starts at 800, past the first page width of 750, so the grid begins at column 2 and
  // ends at column 3 for the right edge of 2000.
  const TPageGrid wide = TPageGrid::Of({800, 10, 2000, 900}, 750, 1000);
  EXPECT_EQ(2, wide.Count());
  EXPECT_EQ((TPoint{2, 1}), wide.Page(1));
  EXPECT_EQ((TPoint{3, 1}), wide.Page(2));
  // An empty area still counts as one page.
  EXPECT_EQ(1, TPageGrid::Of({}, 750, 1000).Count());
}

TEST_F(ExportGraphTest, UsedAreaCoversShapesAndLines) {
  const TGrRect used = UsedArea(erd);
  EXPECT_EQ(100, used.Left);
  EXPECT_EQ(100, used.Top);
  EXPECT_EQ(erd.EntityShape(order->ID)->X + erd.EntityShape(order->ID)->Width, used.Right);
  tgraphcontext empty;
  EXPECT_EQ((TGrRect{}), UsedArea(empty));
}

TEST_F(ExportGraphTest, TwoByTwoPagesAreNamedAndOrdered) {
  Span({100, 100}, {1400, 1900});
  exporter.Pages = true;
  exporter.ImageType = itPng;
  ASSERT_EQ(4, exporter.PageCount());
  std::vector<std::string> names;
  for (int page = 1; page <= exporter.PageCount(); ++page) {
    // A file name holds the column first and then the row, so page 2 becomes pict_2_1.
    names.push_back(exporter.PageFileName("out", page).filename().string());
    exporter.SavePageToFile(exporter.PageFileName("out", page), page);
  }
  EXPECT_EQ(
      (std::vector<std::string>{"pict_1_1.png", "pict_2_1.png", "pict_1_2.png", "pict_2_2.png"}),
      names);
  ASSERT_EQ(4u, writer.Pictures.size());
  EXPECT_EQ((TPoint{2, 2}), writer.Pictures[3].PagePositions[0]);
  // One page is the picture's extent, shifted by the page offset.
  const TMapping& m = writer.Pictures[3].Pages[0].Current;
  EXPECT_EQ((TMapping{750, 1000, 500, 500, 750, 1000}), m);
  // Only 4 pages exist, so page 5 is refused with the exporter's own error type.
  EXPECT_THROW(exporter.SavePageToFile("out/x.png", 5), EVeltrandError);
}

TEST_F(ExportGraphTest, AllPagesIntoOneDocument) {
  Span({100, 100}, {1400, 1900});
  exporter.Pages = true;
  exporter.ImageType = itPdf;
  // For a PDF with Pages set, all four pages go into one Write call in grid order.
  exporter.SaveDocument("all.pdf");
  ASSERT_EQ(1u, writer.Pictures.size());
  EXPECT_EQ((std::vector<TPoint>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}),
            writer.Pictures[0].PagePositions);
}

TEST_F(ExportGraphTest, TheWholeDiagramHasATenPercentMargin) {
  const TGrRect used = UsedArea(erd);
  exporter.SaveToFile("whole.bmp");
  const TMapping& m = writer.Pictures[0].Pages[0].Current;
  // The window extent runs from the origin to the right and bottom edges plus a tenth, not from
  // the used area's left or top, and the offset stays 0.
  EXPECT_EQ(static_cast<int>(std::lround(used.Right * 1.1)), m.WindowExtX);
  EXPECT_EQ(static_cast<int>(std::lround(used.Bottom * 1.1)), m.WindowExtY);
  EXPECT_EQ(0, m.OffsetX);
}

TEST_F(ExportGraphTest, SizesByPercentageProportionOrAsSet) {
  const TGrRect used = UsedArea(erd);
  exporter.ScaleInPercentage = true;
  exporter.Scale = 50;
  exporter.CalculateSize();
  // At 50 percent the output is half of the used area's right and bottom edges, rounded to the
  // nearest unit.
  EXPECT_EQ(static_cast<int>(std::lround(used.Right * 0.5)), exporter.OutputWidth());
  EXPECT_EQ(static_cast<int>(std::lround(used.Bottom * 0.5)), exporter.OutputHeight());
  exporter.ScaleInPercentage = false;
  exporter.Proportional = true;
  exporter.Height = 300;
  exporter.CalculateSize();
  const TPoint extent = exporter.Extent();
  // With Proportional set and a height of 300, the width follows the extent's ratio: an extent of
  // 600 by 400 would give 450.
  EXPECT_EQ(static_cast<int>(std::lround(300.0 * extent.X / extent.Y)), exporter.OutputWidth());
  EXPECT_EQ(300, exporter.OutputHeight());
  exporter.Proportional = false;
  exporter.Width = 640;
  // With neither option set, the width is taken exactly as given.
  exporter.CalculateSize();
  EXPECT_EQ(640, exporter.OutputWidth());
}

TEST(ExportGraphEmptyTest, AnEmptyDiagramIsOnePixelWhenScaled) {
  tgraphcontext empty;
  TRecordingWriter writer(empty);
  TExportGraph exporter(empty, writer);
  exporter.ScaleInPercentage = true;
  // With nothing to draw, the scaled picture is still one by one rather than zero.
  exporter.SaveToFile("empty.png");
  ASSERT_EQ(1u, writer.Pictures.size());
  EXPECT_EQ(1, writer.Pictures[0].Width);
  EXPECT_EQ(1, writer.Pictures[0].Height);
  EXPECT_EQ(1, exporter.PageCount());
}

TEST_F(ExportGraphTest, ColourOffDrawsBlackOnWhite) {
  customer->Color = 0x00FFFF;
  places->Color = 0x0000FF;
  erd.ColorPrinting = true;  // the picture's own setting wins
  exporter.Color = false;
  LoadMain();
  exporter.SaveToFile("bw.png");
  const TRecordingCanvas& page = writer.Pictures[0].Pages[0];
  EXPECT_TRUE(writer.Pictures[0].Printing);
  EXPECT_FALSE(writer.Pictures[0].ColorPrinting);
  EXPECT_EQ(0, page.CountContaining("#00FFFF"));
  EXPECT_EQ(0, page.CountContaining("#0000FF"));
  // #808080 is what the entity tests expect for an optional attribute, so colour off removes that
  // highlighting too.
  EXPECT_EQ(0, page.CountContaining("#808080"));
  // More than three white fills means that each of the four entity boxes is at least filled white.
  EXPECT_GT(page.CountContaining("brush #FFFFFF"), 3);
  EXPECT_EQ(clWhite, writer.Pictures[0].Format.Background);
  // Colour on: the view's colours.
  exporter.Color = true;
  exporter.SaveToFile("colour.png");
  EXPECT_EQ(1, writer.Pictures[1].Pages[0].CountContaining("brush #00FFFF"));
  // After each save the container's printing flags are back to what they were before the export.
  EXPECT_TRUE(erd.ColorPrinting);  // restored
  EXPECT_FALSE(erd.Printing);
}

TEST_F(ExportGraphTest, PageNumbersButNeverBoundariesOrGrid) {
  erd.PageVisible = true;
  erd.ShowGrid = true;
  erd.VisibleClient = {0, 0, 800, 800};
  exporter.Pages = true;
  exporter.SavePageToFile("p.png", 1);
  const TRecordingCanvas& page = writer.Pictures[0].Pages[0];
  // The page label is written as [column,row] at 5,5 in black.
  EXPECT_TRUE(page.Has("Text 5,5 \"[1,1]\" #000000"));
  // Page boundaries and the grid switched on for the screen leave no dotted lines or pixels in the
  // file.
  EXPECT_EQ(0, page.CountContaining(" dot"));
  EXPECT_TRUE(page.Starting("Pixel").empty());
}

TEST_F(ExportGraphTest, AFailedWriteRestoresTheContainer) {
  writer.Fail = true;
  exporter.Pages = true;
  // The writer throws only after painting, so this checks that the exporter undoes its changes to
  // the container when the write fails.
  EXPECT_THROW(exporter.SavePageToFile("p.png", 1), EVeltrandError);
  EXPECT_FALSE(erd.Printing);
  // The extents and the page column are the values the container had before the export.
  EXPECT_EQ(100, erd.WindowExtX);
  EXPECT_EQ(100, erd.ViewportExtX);
  EXPECT_EQ(1, erd.PageColumn);
}

TEST_F(ExportGraphTest, PropertiesAndExtensions) {
  EXPECT_EQ(kPixelFormat32, exporter.PixelFormat());
  exporter.SetPixelFormat(7);
  // A format above the supported range comes back as 5; 7 here and 9 in the script test both do.
  EXPECT_EQ(5, exporter.PixelFormat());
  exporter.SetPixelFormat(2);
  EXPECT_EQ(2, exporter.PixelFormat());
  const std::pair<int, const char*> types[] = {
      {itBmp, "bmp"}, {itJpeg, "jpg"}, {itPng, "png"}, {itSvg, "svg"}, {itPdf, "pdf"}};
  for (const auto& [type, extension] : types) {
    exporter.ImageType = type;
    EXPECT_EQ(extension, exporter.Extension());
  }
}

TEST_F(ExportGraphTest, ScriptsSeeTheExportImageMembers) {
  auto get = [&](const char* name) { return CallMember(exporter, name, DISPATCH_PROPERTYGET, {}); };
  auto put = [&](const char* name, Variant v) {
    return CallMember(exporter, name, DISPATCH_PROPERTYPUT, {v}, false).Hr;
  };
  // InterfaceName and Members cannot be looked up on the exporter, so both give -1.
  EXPECT_EQ(-1, MemberId(exporter, "InterfaceName"));
  EXPECT_EQ(-1, MemberId(exporter, "Members"));
  // Scripts see ImageType as a one-byte signed value and PixelFormat as a one-byte unsigned value.
  EXPECT_EQ(VT_I1, get("ImageType").Value.Type());
  EXPECT_EQ(S_OK, put("PixelFormat", Variant::Int(9)));
  EXPECT_EQ(VT_UI1, get("PixelFormat").Value.Type());
  // A put from a script goes through the same limit as SetPixelFormat, so 9 is stored as 5.
  EXPECT_EQ(5, exporter.PixelFormat());
  EXPECT_EQ(S_OK, put("ImageType", Variant::Int(itPng)));
  EXPECT_EQ("png", get("Extension").Value.AsString());
  EXPECT_EQ(1, get("CountPages").Value.AsInt());
  // Height with proportions: CalculateSize gives the width.
  EXPECT_EQ(S_OK, put("Height", Variant::Int(300)));
  EXPECT_EQ(S_OK, put("Proportional", Variant::Bool(true)));
  EXPECT_EQ(S_OK, CallMember(exporter, "CalculateSize", DISPATCH_METHOD, {}, false).Hr);
  const TPoint extent = exporter.Extent();
  EXPECT_EQ(static_cast<int>(std::lround(300.0 * extent.X / extent.Y)), get("Width").Value.AsInt());
  // The script names GrayScaleJpeg and CompressionQuality set the Greyscale and Quality fields.
  EXPECT_EQ(S_OK, put("GrayScaleJpeg", Variant::Bool(true)));
  EXPECT_TRUE(exporter.Greyscale);
  EXPECT_EQ(S_OK, put("CompressionQuality", Variant::Int(40)));
  EXPECT_EQ(40, exporter.Quality);
  EXPECT_EQ(S_OK, CallMember(exporter, "SaveToFile", DISPATCH_METHOD,
                             {Variant::String("by-script.png")}, false)
                      .Hr);
  ASSERT_EQ(1u, writer.Pictures.size());
  EXPECT_EQ("by-script.png", writer.Pictures[0].File.string());
  EXPECT_EQ(itPng, writer.Pictures[0].Format.Type);
  // A page that does not exist is an automation error.
  const TCallResult bad = CallMember(exporter, "SavePageToFile", DISPATCH_METHOD,
                                     {Variant::String("p.png"), Variant::Int(7)}, false);
  EXPECT_EQ(DISP_E_EXCEPTION, bad.Hr);
  // The message names the page asked for and the valid range, from 1 to the page count.
  EXPECT_EQ("Page 7 is not a page of the diagram (1 to 1)", bad.Excep.Description);
}

// --- Files written by Qt ---

class QtExportTest : public ExportGraphTest {
 protected:
  void SetUp() override {
    // The measuring canvas is set before the base SetUp loads the diagram, so the shapes are sized
    // by it and not by the recording canvas.
    measure = CreateMeasuringCanvas();
    erd.SetCanvas(measure.get());
    ExportGraphTest::SetUp();
    // The process id keeps parallel test runs from sharing one folder; TearDown removes it along
    // with everything written inside.
    folder = fs::temp_directory_path() / ("veltrand-export-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::unique_ptr<ICanvas> measure;
  TQtPictureWriter qt;
  fs::path folder;
};

// Bits per pixel as the file stores them: BMP from its header, PNG from its IHDR chunk
// (bit depth times channels), JPEG from its frame header (8 bits per component).
int StoredBits(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b.at(i)); };
  // BMP: the two bytes at offset 28 hold the bits per pixel, low byte first.
  if (b.rfind("BM", 0) == 0) return byte(28) | (byte(29) << 8);
  if (b.rfind("\x89PNG", 0) == 0) {
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    // Byte 24 is the bit depth and byte 25 the colour type, which indexes the channel table.
    return byte(24) * channels[byte(25)];
  }
  // Looks for a baseline or progressive frame marker; the component count sits nine bytes after
  // the marker's first byte.
  for (std::size_t i = 2; i + 9 < b.size(); ++i)
    if (byte(i) == 0xFF && (byte(i + 1) == 0xC0 || byte(i + 1) == 0xC2)) return 8 * byte(i + 9);
  // Gives -1 when no known header is found; a file too short for an offset read above makes at()
  // throw instead.
  return -1;
}

TEST_F(QtExportTest, RasterFormatsKeepTheirSettings) {
  TExportGraph e(erd, qt);
  e.Proportional = true;
  e.Height = 200;
  struct TCase {
    int Type;
    int PixelFormat;
    bool Greyscale;
    const char* File;
    int Bits;
  };
  // BMP stores pixel format 5 with 24 bits; a greyscale JPEG has one component and a colour JPEG
  // three, whatever the pixel format.
  const TCase cases[] = {{itBmp, 0, false, "mono.bmp", 1},    {itBmp, 2, false, "eight.bmp", 8},
                         {itBmp, 4, false, "rgb.bmp", 24},    {itBmp, 5, false, "full.bmp", 24},
                         {itPng, 0, false, "mono.png", 1},    {itPng, 2, false, "eight.png", 8},
                         {itPng, 4, false, "rgb.png", 24},    {itJpeg, 5, true, "grey.jpg", 8},
                         {itJpeg, 2, false, "colour.jpg", 24}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    e.ImageType = c.Type;
    e.SetPixelFormat(c.PixelFormat);
    e.Greyscale = c.Greyscale;
    e.SaveToFile(folder / c.File);
    QImage image(QString::fromStdString((folder / c.File).string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(200, image.height());
    // The file's width must equal the width the exporter computed for a height of 200.
    EXPECT_EQ(e.OutputWidth(), image.width());
    EXPECT_EQ(c.Bits, StoredBits(folder / c.File));
  }
}

TEST_F(QtExportTest, JpegQualityChangesTheFile) {
  TExportGraph e(erd, qt);
  e.ImageType = itJpeg;
  e.Quality = 100;
  e.SaveToFile(folder / "best.jpg");
  e.Quality = 5;
  e.SaveToFile(folder / "worst.jpg");
  // Only the relative size is checked, since the exact bytes depend on the encoder.
  EXPECT_LT(fs::file_size(folder / "worst.jpg"), fs::file_size(folder / "best.jpg"));
}

TEST_F(QtExportTest, VectorFormats) {
  Span({100, 100}, {1400, 1900});
  TExportGraph e(erd, qt);
  e.ImageType = itSvg;
  e.SaveToFile(folder / "d.svg");
  std::ifstream svg(folder / "d.svg");
  const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, text.find("<svg"));
  // The entity name must appear in the SVG text.
  EXPECT_NE(std::string::npos, text.find("Customer"));
  e.ImageType = itPdf;
  e.Pages = true;
  e.SaveDocument(folder / "d.pdf");
  std::ifstream pdf(folder / "d.pdf", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(pdf)), std::istreambuf_iterator<char>());
  EXPECT_EQ(0u, bytes.rfind("%PDF", 0));
  // The 2 by 2 grid from Span gives a PDF with four pages.
  EXPECT_NE(std::string::npos, bytes.find("/Count 4"));
}

TEST_F(QtExportTest, AnUnwritableFileIsReported) {
  TExportGraph e(erd, qt);
  e.ImageType = itPng;
  EXPECT_THROW(e.SaveToFile(folder / "missing" / "x.png"), EVeltrandError);
}

TEST_F(QtExportTest, CalcCoordinatesLeavesPictureRectangles) {
  TExportGraph e(erd, qt);
  e.ScaleInPercentage = true;
  e.CalcCoordinates(folder);
  EXPECT_TRUE(fs::exists(folder / "image.tmp"));
  const TGREntity& c = *erd.EntityShape(customer->ID);
  const double f = static_cast<double>(e.OutputWidth()) / e.Extent().X;
  // Each box is the entity's diagram position scaled by output width over extent width and rounded
  // with lrint: a factor of 0.5 puts X 100 at 50.
  EXPECT_EQ(static_cast<int>(std::lrint(f * c.X)), customer->Box.Left);
  EXPECT_EQ(static_cast<int>(std::lrint(f * (c.X + c.Width))), customer->Box.Right);
}

}  // namespace

namespace {

TEST(OffscreenImageTest, DrawsScrolledAndOnlyInsideTheClip) {
  TOffscreenImage image(200, 100);
  image.SetScroll(100, 50);
  ICanvas& canvas = image.Canvas();
  canvas.SetMapping({100, 100, 200, 200, 0, 0});  // zoom 200
  canvas.FillRect({60, 30, 80, 40}, 0x0000FF);    // device 120,60 - 160,80; scrolled 20,10
  // With zoom 200 and the scroll subtracted, the rectangle covers pixels 20 to 59 across and 10 to
  // 29 down; its right and bottom edges stay unfilled.
  EXPECT_EQ(0x0000FFu, image.Pixel(20, 10));
  EXPECT_EQ(0x0000FFu, image.Pixel(59, 29));
  EXPECT_EQ(clWhite, image.Pixel(60, 30));
  image.SetClip({0, 0, 30, 100});
  // With the clip narrowed to 30 pixels wide, only the part left of x 30 takes the new colour.
  canvas.FillRect({60, 30, 80, 40}, 0x00FF00);
  EXPECT_EQ(0x00FF00u, image.Pixel(29, 10));
  EXPECT_EQ(0x0000FFu, image.Pixel(30, 10));
  image.ClearClip();
  // Once the clip is cleared, Fill reaches the last pixel, 199,99.
  image.Fill(clBlack);
  EXPECT_EQ(clBlack, image.Pixel(199, 99));
}

}  // namespace
