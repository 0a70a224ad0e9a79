// The graph engine against a small area: a layout taller than the area is drawn together
// towards its corner while the boxes stay apart, and one that cannot be drawn together
// without overlaps keeps its own spacing.

#include "diagram/layout/AutolayoutGraph.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using TPlaced = std::map<std::string, TALobject>;

// Parent P above child C, both 100 x 100, ranks 2 x 50 apart, in (5, 5, right, bottom).
TPlaced ParentAndChild(int right, int bottom) {
  TAutolayoutGraph engine;
  engine.AddNode("P", 100, 100);
  engine.AddNode("C", 100, 100);
  engine.AddEdge("P", "C");
  engine.SetArea(5, 5, right, bottom);
  engine.SetLevelGap(50);
  engine.Execute();
  TPlaced placed;
  for (const TALobject& r : engine.GetResults()) placed.emplace(r.GetName(), r);
  return placed;
}

bool Overlap(const TALobject& a, const TALobject& b) {
  return a.GetX() < b.GetX() + b.GetWidth() && b.GetX() < a.GetX() + a.GetWidth() &&
         a.GetY() < b.GetY() + b.GetHeight() && b.GetY() < a.GetY() + a.GetHeight();
}

TEST(GraphLayoutArea, ATallLayoutIsDrawnTogetherToFitWhileTheBoxesStayApart) {
  const TPlaced roomy = ParentAndChild(1000, 1000);
  const int gap = roomy.at("C").GetY() - roomy.at("P").GetY() - 100;
  ASSERT_GE(gap, 90);  // the rank distance, give or take the library's rounding
  const int bottom = 5 + 200 + gap / 2;
  const TPlaced fitted = ParentAndChild(1000, bottom);
  const TALobject& p = fitted.at("P");
  const TALobject& c = fitted.at("C");
  EXPECT_EQ(5, p.GetY());
  EXPECT_LE(c.GetY() + c.GetHeight(), bottom);
  EXPECT_GT(c.GetY(), p.GetY() + p.GetHeight());  // still below, apart
  EXPECT_EQ(100, c.GetHeight());                  // sizes are kept
  EXPECT_LT(c.GetY(), roomy.at("C").GetY());
}

TEST(GraphLayoutArea, ALayoutThatCannotFitApartKeepsItsSpacing) {
  // 150 high cannot hold two 100-high boxes one above the other.
  const TPlaced roomy = ParentAndChild(1000, 1000);
  const TPlaced cramped = ParentAndChild(1000, 150);
  EXPECT_FALSE(Overlap(cramped.at("P"), cramped.at("C")));
  for (const char* name : {"P", "C"}) {
    EXPECT_EQ(roomy.at(name).GetX(), cramped.at(name).GetX()) << name;
    EXPECT_EQ(roomy.at(name).GetY(), cramped.at(name).GetY()) << name;
  }
}

}  // namespace
