/*
 * Table-driven checks of the geometry helpers: conversions between device and diagram units at a
 * zoom percentage, snapping to a grid step, millimetre grid steps and rectangle union.
 */
#include "diagram/GrGeometry.h"

#include <gtest/gtest.h>

namespace {

// One conversion case: the value is converted at a zoom given in percent, and Expected is the
// rounded result.
struct TConversion {
  int Value;
  int Zoom;
  int Expected;
};

class DeviceToDiagramTest : public testing::TestWithParam<TConversion> {};

// DeviceToDiagram computes Value * 100 / Zoom, and a half rounds to the even neighbour: 150 at
// zoom 150 gives 100, 3 at zoom 200 gives 1.5, which becomes 2, and 5 at zoom 200 gives 2.5, which
// also becomes 2.
TEST_P(DeviceToDiagramTest, RoundsHalvesToEven) {
  EXPECT_EQ(GetParam().Expected, DeviceToDiagram(GetParam().Value, GetParam().Zoom));
}

INSTANTIATE_TEST_SUITE_P(Zooms, DeviceToDiagramTest,
                         testing::Values(TConversion{150, 100, 150}, TConversion{150, 150, 100},
                                         TConversion{1, 200, 0},    // 0.5 -> 0
                                         TConversion{3, 200, 2},    // 1.5 -> 2
                                         TConversion{5, 200, 2},    // 2.5 -> 2
                                         TConversion{7, 140, 5},    // 5.0
                                         TConversion{10, 30, 33},   // 33.3
                                         TConversion{-3, 200, -2},  // -1.5 -> -2
                                         TConversion{100, 50, 200}));

class DiagramToDeviceTest : public testing::TestWithParam<TConversion> {};

TEST_P(DiagramToDeviceTest, RoundsHalvesToEven) {
  EXPECT_EQ(GetParam().Expected, DiagramToDevice(GetParam().Value, GetParam().Zoom));
}

// The reverse direction computes Value * Zoom / 100: 3 at 50 gives 1.5 and becomes 2, 15 at 10
// gives 1.5 and becomes 2, and 333 at 30 gives 99.9 and becomes 100.
INSTANTIATE_TEST_SUITE_P(Zooms, DiagramToDeviceTest,
                         testing::Values(TConversion{100, 100, 100}, TConversion{1, 50, 0},
                                         TConversion{3, 50, 2}, TConversion{5, 10, 0},
                                         TConversion{15, 10, 2}, TConversion{333, 30, 100},
                                         TConversion{200, 140, 280}));

struct TSnap {
  int Value;
  int Step;
  int Expected;
};

class SnapTest : public testing::TestWithParam<TSnap> {};

// SnapValue moves a value to the nearest multiple of Step, and an exact half goes down: 10 with
// step 20 gives 0, 30 gives 20, and 11 or 31 go up.
TEST_P(SnapTest, ExactHalfRoundsDown) {
  EXPECT_EQ(GetParam().Expected, SnapValue(GetParam().Value, GetParam().Step));
}

INSTANTIATE_TEST_SUITE_P(Steps, SnapTest,
                         testing::Values(TSnap{10, 20, 0}, TSnap{11, 20, 20}, TSnap{30, 20, 20},
                                         TSnap{31, 20, 40}, TSnap{40, 20, 40}, TSnap{0, 20, 0},
                                         TSnap{19, 39, 0}, TSnap{20, 39, 39}, TSnap{7, 1, 7}));

// 10 mm is 0.3937 inch, so 39, and 5 mm gives 19.7, rounded to 20; zero still yields a step of 1.
TEST(GridStepTest, MillimetresBecomeHundredthsOfAnInch) {
  EXPECT_EQ(39, GridStep(10));
  EXPECT_EQ(394, GridStep(100));
  EXPECT_EQ(20, GridStep(5));
  EXPECT_EQ(1, GridStep(0));
}

TEST(GrRectTest, UnionIgnoresEmptyRectangles) {
  const TGrRect a{10, 10, 20, 20};
  EXPECT_EQ(a, a.United({}));
  EXPECT_EQ(a, TGrRect{}.United(a));
  // Fields are left, top, right, bottom, so {10,10,20,20} joined with {5,30,8,40} spans left 5 to
  // right 20 and top 10 to bottom 40.
  EXPECT_EQ((TGrRect{5, 10, 20, 40}), a.United({5, 30, 8, 40}));
}

}  // namespace
