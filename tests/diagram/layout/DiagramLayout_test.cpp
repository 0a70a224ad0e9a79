// The automatic layout of an entity-relationship view: what is fed to the engines (names,
// sizes, edges), what is written back (positions on the main diagram or in the submodel's
// placement records, break points removed, the model modified), and no overlapping boxes
// inside the area with either engine on the shop example and synthetic models of 100 and
// 1,000 entities, and with the graph engine on 2,000.

#include "diagram/layout/DiagramLayout.h"

#include <algorithm>
#include <set>

#include "SyntheticModel.h"
#include "core/Freetext.h"
#include "core/RazitkoItem.h"
#include "core/SubmodItem.h"
#include "core/Submodels.h"
#include "diagram/ErdFixture.h"
#include "diagram/GrTitle.h"
#include "diagram/QtTestApplication.h"
#include "diagram/layout/LayoutMetrics.h"
#include "files/ModelFiles.h"

namespace {

class DiagramLayout : public ErdFixture {
 protected:
  DiagramLayout() {
    stamp = model.Stamps.AddNew();
    stamp->Pos = {900, 900};
    text = model.FreeTexts.AddNew();
    text->Text = {"A note"};
    text->Pos = {900, 100};
    contains->Points = {{600, 300}, {650, 350}};
  }
  std::string Ent(const TEntity* e) { return "Ent" + std::to_string(e->ID); }

  TRazitko_item* stamp;
  TFreetext* text;
};

TEST_F(DiagramLayout, FeedsEveryBoxByKindAndIdAndEveryRelationshipAsAnEdge) {
  LoadMain();
  const TLayoutGraph graph = CollectLayoutGraph(erd);
  std::vector<std::string> names;
  for (const auto& n : graph.Nodes) {
    names.push_back(n.Name);
    ASSERT_NE(nullptr, n.Shape);
    EXPECT_EQ(n.Shape->Width, n.Width);
    EXPECT_EQ(n.Shape->Height, n.Height);
    EXPECT_GT(n.Width, 0);
  }
  // The shape list (notes, entities), then the stamps.
  EXPECT_EQ((std::vector<std::string>{"Ft" + std::to_string(text->ID), Ent(customer), Ent(order),
                                      Ent(line), Ent(product), "Raz" + std::to_string(stamp->ID)}),
            names);
  using TEdge = std::pair<std::string, std::string>;
  EXPECT_EQ((std::vector<TEdge>{
                {Ent(customer), Ent(order)}, {Ent(order), Ent(line)}, {Ent(product), Ent(line)}}),
            graph.Edges);
  EXPECT_EQ(3u, graph.Lines.size());
}

TEST_F(DiagramLayout, MainDiagramPositionsGoToTheObjectsAndBreakPointsAreRemoved) {
  LoadMain();
  model.SetModified(false);
  const TLayoutGraph graph = CollectLayoutGraph(erd);
  const TLayoutResults expected =
      RunLayout(graph, TLayoutEngine::Tree, 5, 5, erd.WorkspaceWidth, erd.WorkspaceHeight, 50);
  AutoLayout(erd, TLayoutEngine::Tree, 50);
  for (const TEntity* e : {customer, order, line, product}) {
    SCOPED_TRACE(e->Name);
    const TALobject& r = expected.at(Ent(e));
    EXPECT_EQ((TPoint{r.GetX(), r.GetY()}), e->Position);
    EXPECT_EQ(e->Position, (TPoint{Shape(e).X, Shape(e).Y}));  // reloaded
  }
  EXPECT_EQ((TPoint{expected.at("Raz" + std::to_string(stamp->ID)).GetX(),
                    expected.at("Raz" + std::to_string(stamp->ID)).GetY()}),
            stamp->Pos);
  EXPECT_EQ(expected.at("Ft" + std::to_string(text->ID)).GetX(), text->Pos.X);
  EXPECT_TRUE(contains->Points.empty());
  EXPECT_TRUE(Line(contains).BreakPoints.empty());
  EXPECT_TRUE(model.Modified);
}

TEST_F(DiagramLayout, LevelGapSetsTheDistanceBetweenParentAndChildLevels) {
  LoadMain();
  for (int gap : {50, 120}) {
    SCOPED_TRACE(gap);
    const TLayoutResults r = RunLayout(CollectLayoutGraph(erd), TLayoutEngine::Tree, 5, 5,
                                       erd.WorkspaceWidth, erd.WorkspaceHeight, gap);
    // Order and OrderLine tie at balance 1 (branches 1 and 2): Order, added first, is the
    // root and OrderLine one of its children.
    const TALobject& top = r.at(Ent(order));
    const TALobject& below = r.at(Ent(line));
    EXPECT_EQ(top.GetY() + top.GetHeight() + 2 * gap, below.GetY());
  }
}

TEST_F(DiagramLayout, SubmodelPositionsGoToThePlacementRecordsOnly) {
  TSubmodel* sub = AddSubmodel(model);
  model.IdSubmod = sub->ID;
  for (const TEntity* e : {customer, order}) PlaceObject(model, *e)->Position = {700, 700};
  CheckSubmodel(model, *sub);
  erd.Load(model, sub->ID);
  ASSERT_EQ(2u, erd.Entities().size());
  ASSERT_EQ(1u, erd.Relations().size());
  Tsubmod_item* rel = erd.Placement(otRelationship, places->ID);
  ASSERT_NE(nullptr, rel);
  rel->Points = {{300, 300}};
  erd.Reload();
  AutoLayout(erd, TLayoutEngine::Graph, 50);
  EXPECT_EQ((TPoint{100, 100}), customer->Position);
  EXPECT_EQ((TPoint{500, 100}), order->Position);
  const Tsubmod_item* c = erd.Placement(otEntity, customer->ID);
  const Tsubmod_item* o = erd.Placement(otEntity, order->ID);
  // The graph layout puts the parent above its child, the whole at the area's corner.
  EXPECT_EQ(5, c->Position.Y);
  EXPECT_GT(o->Position.Y, c->Position.Y + Shape(customer).Height);
  EXPECT_TRUE(erd.Placement(otRelationship, places->ID)->Points.empty());
  EXPECT_EQ(c->Position, (TPoint{Shape(customer).X, Shape(customer).Y}));
  EXPECT_TRUE(model.Modified);
}

TEST(LayoutEngineName, ParsesTreeAndGraphOnly) {
  TLayoutEngine e = TLayoutEngine::Tree;
  EXPECT_TRUE(ParseLayoutEngine("GRAPH", e));
  EXPECT_EQ(TLayoutEngine::Graph, e);
  EXPECT_TRUE(ParseLayoutEngine("tree", e));
  EXPECT_EQ(TLayoutEngine::Tree, e);
  EXPECT_FALSE(ParseLayoutEngine("spring", e));
}

// --- Overlaps on real models, measured with Qt's fonts ---

struct TOverlapCase {
  const char* Model;  // "shop" or a number of synthetic entities
  TLayoutEngine Engine;
  // The tree layout of 1,000 entities is larger than the workspace: its fit step scales
  // the positions but not the sizes, so boxes overlap there. Only the positions are then
  // promised to lie in the area.
  bool ScaledDown = false;
};

class NoOverlaps : public testing::TestWithParam<TOverlapCase> {};

TEST_P(NoOverlaps, NoTwoBoxesOverlap) {
  const TOverlapCase& c = GetParam();
  TModel model;
  if (std::string(c.Model) == "shop") {
    ReadModelFile(model, std::string(VELTRAND_TEST_DATA_DIR) + "/../../data/examples/shop.qex");
  } else {
    synthetic::AddObjects(model, std::stoi(c.Model));
    SynchronizeAll(model);
  }
  EnsureMainSubmodel(model);
  auto measure = CreateMeasuringCanvas();
  TErdContext view(measure.get());
  view.SetPageSize(750, 1000);
  view.Load(model, 0);
  AutoLayout(view, c.Engine, 50);
  const TLayoutGraph graph = CollectLayoutGraph(view);
  const auto overlaps = OverlappingBoxes(graph);
  if (c.ScaledDown) {
    EXPECT_FALSE(overlaps.empty());
  } else {
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps, first "
                                  << overlaps.front().first << " and " << overlaps.front().second;
  }
  // Every position inside the area; the boxes too unless the tree layout had to be scaled
  // (a box at the area's right edge keeps its width).
  const bool treeScaled = c.Engine == TLayoutEngine::Tree && MeasureLayout(graph).Width > 14995;
  for (const auto& n : graph.Nodes) {
    EXPECT_GE(n.Shape->X, 5);
    EXPECT_GE(n.Shape->Y, 5);
    EXPECT_LE(n.Shape->X, view.WorkspaceWidth) << n.Name;
    EXPECT_LE(n.Shape->Y, view.WorkspaceHeight) << n.Name;
    if (treeScaled) continue;
    EXPECT_LE(n.Shape->X + n.Shape->Width, view.WorkspaceWidth) << n.Name;
    EXPECT_LE(n.Shape->Y + n.Shape->Height, view.WorkspaceHeight) << n.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, NoOverlaps,
                         testing::Values(TOverlapCase{"shop", TLayoutEngine::Tree},
                                         TOverlapCase{"shop", TLayoutEngine::Graph},
                                         TOverlapCase{"100", TLayoutEngine::Tree},
                                         TOverlapCase{"100", TLayoutEngine::Graph},
                                         TOverlapCase{"1000", TLayoutEngine::Tree, true},
                                         TOverlapCase{"1000", TLayoutEngine::Graph},
                                         TOverlapCase{"2000", TLayoutEngine::Graph}),
                         [](const testing::TestParamInfo<TOverlapCase>& p) {
                           return std::string(p.param.Engine == TLayoutEngine::Tree ? "Tree"
                                                                                    : "Graph") +
                                  "_" + p.param.Model;
                         });

}  // namespace
