// The tree layout on small graphs whose positions were worked out by hand: the root as
// the most central node, children one level below and side by side, the edge order
// changed by a non-tree edge, components packed in rows, and the fit into the area.

#include "diagram/layout/AutoLayoutTreeVersion.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

struct TBox {
  const char* Name;
  int Width;
  int Height;
};

struct TPlaced {
  int X, Y, Width, Height;
  bool operator==(const TPlaced&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPlaced& p) {
  return out << "(" << p.X << ", " << p.Y << ") " << p.Width << " x " << p.Height;
}

class TreeLayout : public testing::Test {
 protected:
  void Nodes(std::initializer_list<TBox> boxes) {
    for (const TBox& b : boxes) engine.AddNode(b.Name, b.Width, b.Height);
  }
  void Edges(std::initializer_list<std::pair<const char*, const char*>> edges) {
    for (const auto& [a, b] : edges) engine.AddEdge(a, b);
  }
  // Executes with a level gap of 50 in a large area at (5, 5) unless set otherwise.
  std::map<std::string, TPlaced> Run() {
    engine.SetLevelGap(50);
    if (!areaSet) engine.SetArea(5, 5, 15000, 20000);
    engine.Execute();
    std::map<std::string, TPlaced> placed;
    for (const TALobject& r : engine.GetResults())
      placed[r.GetName()] = {r.GetX(), r.GetY(), r.GetWidth(), r.GetHeight()};
    return placed;
  }
  void Area(int l, int t, int r, int b) {
    engine.SetArea(l, t, r, b);
    areaSet = true;
  }

  TAutolayoutTreeVersion engine;
  bool areaSet = false;
};

// B has two branches of length 1 and becomes the root; A and C share the level below it.
// Subtree widths 3 x 101 and 3 x 51, halves truncated: A at 37 + 151 - 228 - 50 = -90,
// C at 37 + 303 + 76 - 228 - 25 = 163, both at 40 + 2 x 50; then shifted by (90, 0) to the
// packing origin and by (5, 5) into the area.
TEST_F(TreeLayout, ChainHasItsMiddleAsRootAndTheEndsSideBySideBelow) {
  Nodes({{"A", 101, 50}, {"B", 75, 40}, {"C", 51, 30}});
  Edges({{"A", "B"}, {"B", "C"}});
  auto p = Run();
  EXPECT_EQ((TPlaced{95, 5, 75, 40}), p["B"]);
  EXPECT_EQ((TPlaced{5, 145, 101, 50}), p["A"]);
  EXPECT_EQ((TPlaced{258, 145, 51, 30}), p["C"]);
  EXPECT_TRUE(engine.Graph().NonTreeEdges.empty());
}

TEST_F(TreeLayout, CycleLeavesOneNonTreeEdgeAndLaysOutTheOtherTwo) {
  Nodes({{"A", 101, 50}, {"B", 75, 40}, {"C", 51, 30}});
  Edges({{"A", "B"}, {"B", "C"}, {"C", "A"}});
  auto p = Run();
  // All degree sums tie: C-A comes last and closes the cycle; the tree is the chain above.
  ASSERT_EQ(1u, engine.Graph().NonTreeEdges.size());
  EXPECT_EQ("C", engine.Graph().NonTreeEdges[0].A->Name);
  EXPECT_EQ("A", engine.Graph().NonTreeEdges[0].B->Name);
  EXPECT_EQ(2u, engine.Graph().Edges.size());
  EXPECT_EQ((TPlaced{95, 5, 75, 40}), p["B"]);
  EXPECT_EQ((TPlaced{5, 145, 101, 50}), p["A"]);
  EXPECT_EQ((TPlaced{258, 145, 51, 30}), p["C"]);
}

// Degree sums R-X 5, R-Y 4, R-Z 5, X-Z 4: the edges are taken R-X, R-Z, R-Y (tree) and X-Z
// (non-tree); R's children would come X, Z, Y. The non-tree edge X-Z moves R-X to the end
// and R-Z to the front: Z, Y, X, each in a subtree 300 wide.
TEST_F(TreeLayout, NonTreeEdgeReordersTheBranchesAtTheirMeetingNode) {
  Nodes({{"R", 100, 50}, {"X", 100, 50}, {"Y", 100, 50}, {"Z", 100, 50}});
  Edges({{"R", "X"}, {"R", "Y"}, {"R", "Z"}, {"X", "Z"}});
  auto p = Run();
  EXPECT_EQ((TPlaced{305, 5, 100, 50}), p["R"]);
  EXPECT_EQ((TPlaced{5, 155, 100, 50}), p["Z"]);
  EXPECT_EQ((TPlaced{305, 155, 100, 50}), p["Y"]);
  EXPECT_EQ((TPlaced{605, 155, 100, 50}), p["X"]);
}

TEST_F(TreeLayout, RootIsTheBestBalancedNodeOfALongerChain) {
  Nodes({{"A", 100, 50}, {"B", 100, 50}, {"C", 100, 50}, {"D", 100, 50}, {"E", 100, 50}});
  Edges({{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "E"}});
  auto p = Run();
  // C: branches 2 and 2; B and D: 1 and 3.
  EXPECT_EQ(5, p["C"].Y);
  EXPECT_EQ(155, p["B"].Y);
  EXPECT_EQ(155, p["D"].Y);
  EXPECT_EQ(305, p["A"].Y);
  EXPECT_EQ(305, p["E"].Y);
  EXPECT_LT(p["B"].X, p["C"].X);
  EXPECT_GT(p["D"].X, p["C"].X);
}

// Areas B 20000, D 15000, A 5000, C 2500; row length round(sqrt(42500)) = 206. B alone is
// 200 wide, B and D 350 > 206: the second row starts 100 + 200 below.
TEST_F(TreeLayout, UnconnectedBoxesArePackedInRowsLargestFirst200Apart) {
  Nodes({{"A", 100, 50}, {"B", 200, 100}, {"C", 50, 50}, {"D", 150, 100}});
  auto p = Run();
  EXPECT_EQ((TPlaced{5, 5, 200, 100}), p["B"]);
  EXPECT_EQ((TPlaced{405, 5, 150, 100}), p["D"]);
  EXPECT_EQ((TPlaced{5, 305, 100, 50}), p["A"]);
  EXPECT_EQ((TPlaced{305, 305, 50, 50}), p["C"]);
  EXPECT_EQ(4u, engine.Graph().Components.size());
  // Results come in the order the nodes were added.
  const auto results = engine.GetResults();
  ASSERT_EQ(4u, results.size());
  EXPECT_EQ("A", results[0].GetName());
  EXPECT_EQ("D", results[3].GetName());
}

// The packed layout is 550 x 350; an area 275 wide halves it (ratio max(2, 1)).
TEST_F(TreeLayout, LargerLayoutIsScaledTowardsTheCornerKeepingSizes) {
  Nodes({{"A", 100, 50}, {"B", 200, 100}, {"C", 50, 50}, {"D", 150, 100}});
  Area(5, 5, 280, 355);
  auto p = Run();
  EXPECT_EQ((TPlaced{5, 5, 200, 100}), p["B"]);
  EXPECT_EQ((TPlaced{205, 5, 150, 100}), p["D"]);
  EXPECT_EQ((TPlaced{5, 155, 100, 50}), p["A"]);
  EXPECT_EQ((TPlaced{155, 155, 50, 50}), p["C"]);
}

TEST_F(TreeLayout, FitMovesOnlyALayoutThatStartedBeforeTheCorner) {
  struct TCase {
    int Left, Top, Right, Bottom;
    TPlaced B;
  };
  const TCase cases[] = {
      {5, 5, 15000, 20000, {5, 5, 200, 100}},        // moved to the corner
      {-100, -100, 15000, 20000, {0, 0, 200, 100}},  // inside already: stays
      {0, 0, 0, 0, {0, 0, 200, 100}},                // zero area: moved, not scaled
      {5, 5, 555, 20000, {5, 5, 200, 100}},          // as wide as the area: scale 1
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Left << "," << c.Top << "," << c.Right);
    TAutolayoutTreeVersion e;
    e.AddNode("A", 100, 50);
    e.AddNode("B", 200, 100);
    e.AddNode("C", 50, 50);
    e.AddNode("D", 150, 100);
    e.SetArea(c.Left, c.Top, c.Right, c.Bottom);
    e.Execute();
    const std::vector<TALobject> results = e.GetResults();
    const TALobject& b = results[1];
    EXPECT_EQ(c.B, (TPlaced{b.GetX(), b.GetY(), b.GetWidth(), b.GetHeight()}));
    const TALobject& d = results[3];
    EXPECT_EQ(b.GetX() + 400, d.GetX());
  }
}

TEST_F(TreeLayout, RepeatedEdgesAndSelfLoopsAreRecordedOncePerPair) {
  Nodes({{"A", 100, 50}, {"B", 100, 50}});
  Edges({{"A", "B"}, {"B", "A"}, {"A", "B"}, {"A", "A"}, {"A", "Nowhere"}});
  engine.AddNode("A", 999, 999);  // ignored: the name is taken
  auto p = Run();
  EXPECT_EQ(2u, engine.Graph().NonTreeEdges.size());
  EXPECT_EQ(1u, engine.Graph().Edges.size());
  EXPECT_EQ(2u, p.size());
  EXPECT_EQ(100, p["A"].Width);
  // Two nodes of degree 1: the first is the root, the other one level below.
  EXPECT_EQ(5, p["A"].Y);
  EXPECT_EQ(155, p["B"].Y);
}

TEST_F(TreeLayout, EmptyGraphGivesNoResults) {
  EXPECT_TRUE(Run().empty());
}

}  // namespace
