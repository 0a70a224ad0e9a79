// Renders the small order model offscreen in each display level and view setting and
// compares the pictures with the reviewed ones in tests/data/diagram/golden, with a
// tolerance for font rendering. VELTRAND_UPDATE_GOLDEN=1 rewrites the reviewed pictures;
// a picture that differs is kept beside the test program for a look.

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/DictType.h"
#include "core/Freetext.h"
#include "core/Index.h"
#include "core/RazitkoItem.h"
#include "diagram/ErdFixture.h"
#include "diagram/ExportGraph.h"
#include "diagram/QtTestApplication.h"

namespace {

namespace fs = std::filesystem;

// VELTRAND_TEST_DATA_DIR is set at compile time; the reviewed pictures are read from this folder,
// and written to it when updating.
const fs::path kGoldenDir = fs::path(VELTRAND_TEST_DATA_DIR) / "diagram" / "golden";

struct TGoldenCase {
  const char* Name;
  std::function<void(TDisplaySettings&)> Change;
  // Only colour_off sets this to false, which turns off the exporter's Color.
  bool Color = true;
};

// Test names show the case's name (the struct holds a function).
void PrintTo(const TGoldenCase& c, std::ostream* os) {
  *os << c.Name;
}

// The share of pixels that may differ by more than a third of the range.
constexpr double kTolerance = 0.004;

class GoldenImageTest : public ErdFixture, public testing::WithParamInterface<TGoldenCase> {
 protected:
  void SetUp() override {
    // The measuring canvas is set before any LoadMain so the shapes are sized by it.
    measure = CreateMeasuringCanvas();
    erd.SetCanvas(measure.get());
    // More of what the view settings change: a role name, a user type, an index, an
    // optional parent, a cardinality, a stamp and a note.
    places->Name = "places";
    contains->Name = "contains";
    listedIn->Name = "lists";
    places->PartialityParent = 1;
    contains->CardinalityN = 1;
    for (TAttribute* a : model.Attributes)
      if (a->EntityId == order->ID && a->IsForeignKey()) a->RoleName = "Buyer";
    TDictType* text = model.DictTypes.AddNew();
    text->Name = "LongText";
    text->DataTypeId = varchar->ID;
    text->Length = 200;
    note->DictTypeId = text->ID;
    name->Unique = true;
    TIndex* index = model.Indexes.AddNew();
    index->Name = "ix_customer_name";
    index->EntityId = customer->ID;
    model.Stamp.ProjectName = "Shop";
    model.Stamp.ModelName = "Orders";
    model.Stamp.Author = "Ann";
    model.Stamp.Version = "1.0";
    model.Stamp.Created = 46000;
    model.Stamp.Modified = 46001;
    TRazitko_item* stamp = model.Stamps.AddNew();
    stamp->Pos = {900, 500};
    TFreetext* memo = model.FreeTexts.AddNew();
    memo->Pos = {900, 100};
    memo->Text = {"Orders are kept", "for ten years."};
    customer->Color = 0xE0FFFF;
  }

  std::unique_ptr<ICanvas> measure;
};

// Counts the pixels whose largest channel difference is above 85, a third of 255, and divides by
// the number of pixels; both images must have the same size and a 32-bit RGB format, which the
// test arranges first.
double DifferingShare(const QImage& a, const QImage& b) {
  long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int d =
          std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
      if (d > 85) ++differing;
    }
  }
  // For example, 4 differing pixels out of 1000 give 0.004, exactly the tolerance.
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

TEST_P(GoldenImageTest, MatchesTheReviewedPicture) {
  LoadMain(GetParam().Change);
  TQtPictureWriter writer;
  TExportGraph exporter(erd, writer);
  exporter.ImageType = itPng;
  exporter.Color = GetParam().Color;
  exporter.Proportional = true;
  exporter.Height = 640;
  const std::string file = std::string(GetParam().Name) + ".png";
  // Written to the working directory under an actual_ name so that a differing picture can be
  // found there.
  const fs::path actualPath = fs::current_path() / ("actual_" + file);
  exporter.SaveToFile(actualPath);
  const fs::path goldenPath = kGoldenDir / file;
  // When the variable is set, the new picture replaces the reviewed one before the comparison, so
  // the case compares the picture with itself.
  if (std::getenv("VELTRAND_UPDATE_GOLDEN")) {
    fs::create_directories(kGoldenDir);
    fs::copy_file(actualPath, goldenPath, fs::copy_options::overwrite_existing);
  }
  QImage golden(QString::fromStdString(goldenPath.string()));
  // A missing reviewed picture stops the case and reports the path it expected.
  ASSERT_FALSE(golden.isNull()) << "no reviewed picture " << goldenPath;
  QImage actual(QString::fromStdString(actualPath.string()));
  // Both images are converted so that DifferingShare can read every scan line as QRgb values.
  golden = golden.convertToFormat(QImage::Format_RGB32);
  actual = actual.convertToFormat(QImage::Format_RGB32);
  // Other font versions may change the width a little; the picture is compared at the
  // reviewed size.
  ASSERT_NEAR(golden.width(), actual.width(), golden.width() / 20);
  // The exporter fixes the height at 640, so the heights must match exactly.
  ASSERT_EQ(golden.height(), actual.height());
  if (actual.size() != golden.size())
    actual = actual.scaled(golden.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const double share = DifferingShare(golden, actual);
  EXPECT_LE(share, kTolerance) << "see " << actualPath;
  // Only a passing picture is removed; a differing one stays for inspection.
  if (share <= kTolerance) fs::remove(actualPath);
}

INSTANTIATE_TEST_SUITE_P(
    Views, GoldenImageTest,
    testing::Values(TGoldenCase{"level3_logical", [](TDisplaySettings&) {}},
                    TGoldenCase{"level2_keys", [](TDisplaySettings& v) { v.DisplayLevel = 2; }},
                    TGoldenCase{"level1_primary", [](TDisplaySettings& v) { v.DisplayLevel = 1; }},
                    TGoldenCase{"level0_entities",
                                [](TDisplaySettings& v) {
                                  v.DisplayLevel = 0;
                                  v.DisplayIndexes = true;
                                }},
                    TGoldenCase{"physical", [](TDisplaySettings& v) { v.PhysicalView = true; }},
                    TGoldenCase{"physical_not_aligned",
                                [](TDisplaySettings& v) {
                                  v.PhysicalView = true;
                                  v.AlignInColumns = false;
                                  v.DisplayUserType = false;
                                }},
                    TGoldenCase{"role_names_indexes",
                                [](TDisplaySettings& v) {
                                  v.FullRoleName = true;
                                  v.DisplayIndexes = true;
                                }},
                    TGoldenCase{"no_highlighting_no_indicators",
                                [](TDisplaySettings& v) {
                                  v.SyntaxHighlighting = false;
                                  v.DisplayPKIndicator = false;
                                  v.DisplayFKIndicator = false;
                                }},
                    TGoldenCase{"shadow_orthogonal_no_names",
                                [](TDisplaySettings& v) {
                                  v.Shadow = true;
                                  v.StraightRelationLines = false;
                                  v.DisplayRelationNames = false;
                                }},
                    TGoldenCase{"colour_off", [](TDisplaySettings&) {}, false}),
    [](const testing::TestParamInfo<TGoldenCase>& param) { return std::string(param.param.Name); });

}  // namespace
