/*
 * Tests the text layout format: formatting and parsing round trips, parse errors that carry the
 * first wrong line, and saving a diagram's view to a file and applying it back. The ERD fixture
 * supplies the model and the designer, and the tests move shapes, resize them or edit relationship
 * break points through it before collecting or applying a layout. Each test gets its own scratch
 * folder under the temporary directory, and that folder is removed after the test.
 */
#include "diagram/LayoutFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ErdFixture.h"
#include "core/Freetext.h"
#include "core/Submodels.h"
#include "diagram/GrTitle.h"

namespace {

class LayoutFileTest : public ErdFixture {
 protected:
  // Removes the whole scratch folder, along with every file the test wrote into it.
  void TearDown() override { std::filesystem::remove_all(Scratch()); }
  // The folder name joins the process id and the test name, so parallel runs and different tests
  // never share files. Each call recreates the folder if it is missing, which is why TearDown can
  // remove it safely.
  std::filesystem::path Scratch() {
    auto dir = std::filesystem::temp_directory_path() /
               ("veltrand-layout-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
  }
  // Reads the whole file in binary mode so that line ends are compared byte for byte.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(LayoutFileTest, FormatAndParseRoundTrip) {
  const TLayout layout = {
      {"entity", 3, "{A-B}", 100, 120, 150, 80, true, {}},
      {"note", 1, "{C}", 5, 6, 70, 20, false, {}},
      {"stamp", 2, "{D}", 900, 10, 100, 100, false, {}},
      {"relation", 7, "{E}", 0, 0, 0, 0, false, {{300, 200}, {310, 260}}},
      {"relation", 8, "{F}", 0, 0, 0, 0, false, {}},
  };
  // Item lines list kind, id, GUID, x, y, width, height and the manual flag as 0 or 1. A relation
  // line instead gives a point count followed by that many x y pairs, so relation 7 writes "2 300
  // 200 310 260".
  const std::string text = FormatLayout(layout);
  EXPECT_EQ(0u, text.find("VeltrandLayout 1\nentity 3 {A-B} 100 120 150 80 1\n"));
  EXPECT_NE(std::string::npos, text.find("\nrelation 7 {E} 2 300 200 310 260\n"));
  EXPECT_EQ(layout, ParseLayout(text));
  // Comments, blank lines and Windows line ends are read too.
  EXPECT_EQ(layout, ParseLayout("# saved by hand\r\n\r\n" + text));
  // A header with no items parses to an empty layout rather than an error.
  EXPECT_TRUE(ParseLayout("VeltrandLayout 1\n").empty());
}

TEST_F(LayoutFileTest, DamagedTextsNameTheirFirstWrongLine) {
  const struct {
    const char* Text;
    int Line;
  } cases[] = {
      {"", 1},
      {"entity 1 {A} 1 2 3 4 0\n", 1},
      {"VeltrandLayout 2\n", 1},
      {"VeltrandLayout 1\nentity 1 {A} 1 2 3 4 0\nentity 2 {B} 1 2 3\n", 3},
      {"VeltrandLayout 1\nentity x {A} 1 2 3 4 0\n", 2},
      {"VeltrandLayout 1\nentity 1 {A} 1 2 3 4 2\n", 2},
      {"VeltrandLayout 1\nentity 1 {A} 1 2 3 4 0 extra\n", 2},
      {"VeltrandLayout 1\nprocess 1 {A} 1 2 3 4 0\n", 2},
      {"VeltrandLayout 1\nrelation 1 {A} 2 10 20 30\n", 2},
      {"VeltrandLayout 1\nrelation 1 {A} -1\n", 2},
  };
  for (const auto& c : cases) {
    try {
      ParseLayout(c.Text);
      ADD_FAILURE() << "accepted: " << c.Text;
    } catch (const ELayoutDamaged& e) {
      EXPECT_EQ(c.Line, e.Line) << c.Text;
    }
  }
}

TEST_F(LayoutFileTest, SavedViewComesBackOntoTheShapesAndTheModel) {
  TFreetext* text = AddFreeText(model);
  text->Pos = {800, 100};
  LoadMain();
  Line(contains).BreakPoints = {{520, 300}};
  Line(contains).StoreToModel();
  Shape(order).Resize(200, 90);
  const std::filesystem::path file = Scratch() / "view.la2";
  // The collected layout must survive the file round trip unchanged; the 8 items come from the
  // fixture's diagram.
  WriteLayoutFile(file, CollectLayout(erd));
  const TLayout saved = ReadLayoutFile(file);
  EXPECT_EQ(CollectLayout(erd), saved);
  // 4 entities, the note and 3 relationships.
  EXPECT_EQ(8u, saved.size());

  // Every saved property is disturbed here: positions, the manual size, break points, and the
  // model's break points through StoreToModel.
  Shape(customer).MoveTo(1000, 1000);
  Shape(order).AutoSize();
  Shape(order).MoveTo(40, 40);
  Line(contains).BreakPoints.clear();
  Line(contains).StoreToModel();
  erd.Changed(false);

  // ApplyLayout returns the number of items it applied. The asserts expect it to restore the
  // shapes, write back to the model objects (Position, Correction) and mark the diagram for
  // relayout.
  EXPECT_EQ(8, ApplyLayout(erd, saved));
  EXPECT_EQ((TPoint{100, 100}), (TPoint{Shape(customer).X, Shape(customer).Y}));
  EXPECT_EQ((TPoint{100, 100}), customer->Position);
  EXPECT_TRUE(Shape(order).ManualSize);
  EXPECT_EQ(200, Shape(order).Width);
  EXPECT_EQ((TPoint{200, 90}), order->Correction);
  EXPECT_EQ(500, order->Position.X);
  EXPECT_EQ((std::vector<TPoint>{{520, 300}}), Line(contains).BreakPoints);
  EXPECT_TRUE(erd.NeedsRelayout);
}

// Items match a diagram object only when kind, id and GUID all agree. The first three entries each
// differ in one of these, so only the product entry counts and every other object keeps its
// position.
TEST_F(LayoutFileTest, ItemsOfOtherObjectsAreIgnoredAndTheRestKeepsItsPlace) {
  LoadMain();
  const TLayout layout = {
      // Same ID, other GUID (another model's entity).
      {"entity", customer->ID, "{00000000-0000-0000-0000-000000000000}", 700, 700, 0, 0, false, {}},
      {"entity", 9999, "{X}", 700, 700, 0, 0, false, {}},
      {"note", order->ID, order->GuidText(), 700, 700, 0, 0, false, {}},
      {"entity", product->ID, product->GuidText(), 300, 900, 0, 0, false, {}},
  };
  EXPECT_EQ(1, ApplyLayout(erd, layout));
  EXPECT_EQ((TPoint{300, 900}), product->Position);
  EXPECT_EQ((TPoint{100, 100}), customer->Position);
  EXPECT_EQ((TPoint{500, 100}), order->Position);
  // An empty layout applies nothing and returns 0.
  EXPECT_EQ(0, ApplyLayout(erd, {}));
}

// ReadLayoutFile wraps the parser's line number into an EVeltrandError whose message names the
// file. A file that cannot be opened also raises EVeltrandError.
TEST_F(LayoutFileTest, ADamagedOrMissingFileIsReportedWithItsName) {
  const std::filesystem::path file = Scratch() / "bad.la2";
  std::ofstream(file) << "VeltrandLayout 1\nentity 1 {A} 1 2\n";
  try {
    ReadLayoutFile(file);
    ADD_FAILURE();
  } catch (const EVeltrandError& e) {
    EXPECT_EQ("The layout file " + file.string() + " is damaged (line 2).", e.what());
  }
  EXPECT_THROW(ReadLayoutFile(Scratch() / "missing.la2"), EVeltrandError);
}

TEST_F(LayoutFileTest, WritingIntoAMissingFolderFailsAndAnExistingFileIsReplaced) {
  LoadMain();
  const std::filesystem::path file = Scratch() / "keep.la2";
  std::ofstream(file) << "old";
  // A missing parent folder is not created, so the write throws, and the existing file "old" is
  // then overwritten completely with the formatted layout.
  EXPECT_ANY_THROW(WriteLayoutFile(Scratch() / "no-such-folder" / "x.la2", CollectLayout(erd)));
  WriteLayoutFile(file, CollectLayout(erd));
  EXPECT_EQ(FormatLayout(CollectLayout(erd)), Read(file));
}

}  // namespace
