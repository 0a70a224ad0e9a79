// The export-image command run as a real process on the shop example: every format, the
// vector formats opened by other programs (rsvg-convert, pdftoppm, pdftotext), pages, sizes
// and wrong usage. The tool needs no display.

#include <cstdint>

#include "cli/CliFixture.h"

namespace {

namespace fs = std::filesystem;

// The shop example, reached through the test data folder and quoted once so that every command
// line can reuse it.
const std::string kShop =
    ShellQuote(std::string(VELTRAND_TEST_DATA_DIR) + "/../../data/examples/shop.qex");

struct TPngSize {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};

// Width and height from a PNG file's header; 0 x 0 when it is no PNG.
TPngSize PngSize(const fs::path& file) {
  const std::string b = ReadWholeFile(file);
  // A file under 24 bytes or without the PNG signature gives 0 x 0, which fails the size checks
  // rather than reading past the end.
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  // Reads four bytes at i as a big-endian number; each byte goes through unsigned char first so
  // values above 0x7f are not sign-extended.
  auto be32 = [&](std::size_t i) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + 3]));
  };
  // Width and height are the first two fields of the IHDR chunk, after the 8-byte signature and
  // the chunk's 4-byte length and 4-byte type.
  return {be32(16), be32(20)};
}

class ExportImageTest : public CliTest {
 protected:
  TProcessResult Export(const std::string& args) {
    // No display and a platform that would need one: the tool chooses offscreen itself.
    return CliIn("export-image " + kShop + " " + args);
  }
};

TEST_F(ExportImageTest, EveryFormatWithoutADisplay) {
  const std::pair<const char*, std::string> formats[] = {{"shop.png", "\x89PNG"},
                                                         {"shop.jpg", "\xFF\xD8\xFF"},
                                                         {"shop.bmp", "BM"},
                                                         {"shop.pdf", "%PDF"}};
  for (const auto& [name, magic] : formats) {
    SCOPED_TRACE(name);
    // Run directly rather than through Export so DISPLAY can be unset and QT_QPA_PLATFORM forced
    // to xcb, which needs a display; the command must still succeed.
    const TProcessResult r =
        RunProcess("cd " + ShellQuote(Work().string()) + " && env -u DISPLAY QT_QPA_PLATFORM=xcb " +
                   ShellQuote(VELTRAND_CLI_PATH) + " export-image " + kShop + " -o " + name +
                   " --config-home " + ConfigHome());
    ASSERT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ("Picture written to " + std::string(name) + "\n", r.Out);
    EXPECT_EQ("", r.Err);
    // rfind with position 0 returns 0 only when the file starts with the format's magic bytes.
    EXPECT_EQ(0u, Slurp(Work() / name).rfind(magic, 0));
  }
  // The whole diagram at 100 %: about the size of the shop's drawing.
  const TPngSize size = PngSize(Work() / "shop.png");
  EXPECT_GT(size.Width, 1000u);
  EXPECT_GT(size.Height, 900u);
  // Sizes above 1000 x 900 and over 20000 bytes rule out an empty or blank picture.
  EXPECT_GT(fs::file_size(Work() / "shop.png"), 20000u);  // not a blank picture
}

TEST_F(ExportImageTest, SvgOpensInASecondProgram) {
  // The --height given to the tool is what rsvg-convert later draws at: 600 pixels high.
  ASSERT_EQ(0, Export("-o shop.svg --height 600").ExitCode);
  const std::string svg = Slurp(Work() / "shop.svg");
  EXPECT_TRUE(Contains(svg, "<svg"));
  EXPECT_TRUE(Contains(svg, "Customer"));
  const TProcessResult r =
      RunProcess("rsvg-convert -o " + InWork("svg.png") + " " + InWork("shop.svg"));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  const TPngSize size = PngSize(Work() / "svg.png");
  EXPECT_EQ(600u, size.Height);
  EXPECT_GT(size.Width, 500u);
  EXPECT_GT(fs::file_size(Work() / "svg.png"), 20000u);
}

TEST_F(ExportImageTest, PdfOpensInASecondProgramOnePagePerPrinterPage) {
  ASSERT_EQ(0, Export("-o pages.pdf --pages").ExitCode);
  const TProcessResult text = RunProcess("pdftotext " + InWork("pages.pdf") + " -");
  ASSERT_EQ(0, text.ExitCode) << text.Err;
  EXPECT_TRUE(Contains(text.Out, "Customer"));
  EXPECT_TRUE(Contains(text.Out, "Shipment"));
  const TProcessResult r =
      RunProcess("pdftoppm -png -r 50 " + InWork("pages.pdf") + " " + InWork("page"));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // The shop spans 2 x 2 printer pages of 7.5 x 10 inches.
  for (const char* page : {"page-1.png", "page-2.png", "page-3.png", "page-4.png"}) {
    SCOPED_TRACE(page);
    const TPngSize size = PngSize(Work() / page);
    EXPECT_NEAR(375, static_cast<int>(size.Width), 1);
    EXPECT_NEAR(500, static_cast<int>(size.Height), 1);
  }
  EXPECT_FALSE(fs::exists(Work() / "page-5.png"));
}

TEST_F(ExportImageTest, PagesAreNamedByColumnAndRowInPageOrder) {
  const TProcessResult r = Export("-o out.png --pages --no-color");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Pages are named pict_column_row and written row by row, so 2_1 comes before 1_2; they go into
  // the current folder, and the -o name itself is not written.
  EXPECT_EQ(
      "Picture written to ./pict_1_1.png\nPicture written to ./pict_2_1.png\n"
      "Picture written to ./pict_1_2.png\nPicture written to ./pict_2_2.png\n",
      r.Out);
  EXPECT_FALSE(fs::exists(Work() / "out.png"));
  // A page is one printer page (750 x 1000 units) at 100 %.
  const TPngSize size = PngSize(Work() / "pict_2_2.png");
  // At 100 % one unit is one pixel, so a page of 750 x 1000 units gives 750 x 1000 pixels.
  EXPECT_EQ(750u, size.Width);
  EXPECT_EQ(1000u, size.Height);
}

TEST_F(ExportImageTest, SizesAndSubmodels) {
  ASSERT_EQ(0, Export("-o h.png --height 300").ExitCode);
  EXPECT_EQ(300u, PngSize(Work() / "h.png").Height);
  ASSERT_EQ(0, Export("-o wh.png --width 640 --height 200").ExitCode);
  EXPECT_EQ(640u, PngSize(Work() / "wh.png").Width);
  EXPECT_EQ(200u, PngSize(Work() / "wh.png").Height);
  ASSERT_EQ(0, Export("-o half.png --scale 50").ExitCode);
  ASSERT_EQ(0, Export("-o full.png").ExitCode);
  // --scale 50 halves the full width, within one pixel for rounding.
  EXPECT_NEAR(PngSize(Work() / "full.png").Width / 2.0, PngSize(Work() / "half.png").Width, 1);
  // The submodel name contains a space, so it is quoted for the shell.
  ASSERT_EQ(0, Export("-o main.png --submodel 'main MODEL'").ExitCode);
  ASSERT_EQ(0, Export("-o grey.jpg --greyscale --quality 40").ExitCode);
}

TEST_F(ExportImageTest, WrongUsage) {
  struct TCase {
    const char* Args;
    int Exit;
    const char* Message;
  };
  // Option mistakes exit 2; an unknown submodel or a missing output folder exits 1 with a message
  // naming the problem.
  const TCase cases[] = {
      {"-o x.gif", 2, "must end in .png, .jpg, .jpeg, .bmp, .svg or .pdf"},
      {"-o x.png --width 100", 2, "--width needs --height"},
      {"-o x.png --scale 50 --height 10", 2, "--scale cannot be combined"},
      {"-o x.png --quality 50", 2, "JPEG pictures only"},
      {"-o x.jpg --quality 0", 2, "--quality takes a whole number from 1 to 100"},
      {"-o x.png --submodel Nothing", 1, "no submodel \"Nothing\" (it has \"Main model\""},
      {"-o missing/x.png", 1, "missing"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args);
    const TProcessResult r = Export(c.Args);
    EXPECT_EQ(c.Exit, r.ExitCode);
    EXPECT_TRUE(Contains(r.Err, c.Message)) << r.Err;
  }
  // None of the failing cases may leave x.png behind.
  EXPECT_FALSE(fs::exists(Work() / "x.png"));
}

}  // namespace
