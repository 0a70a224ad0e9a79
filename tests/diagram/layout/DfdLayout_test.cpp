// The automatic layout of a data-flow level: boxes fed by kind and ID with their sizes,
// flows as edges with nodes of their own for free ends, and the results written to the
// level's objects and the free ends' positions.

#include <gtest/gtest.h>

#include <map>

#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/RecordingCanvas.h"
#include "diagram/dfd/DfdLevel.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "diagram/layout/DiagramLayout.h"

namespace {

// A top level: process -> terminator, process -> store with a free target end, and a
// flow into the process from a free source end with a break point.
class DfdLayout : public testing::Test {
 protected:
  // All model edits come first and the view loads last, so the shapes the tests look up are built
  // from the finished level 0. Each flow is connected to real objects before one of its ends is
  // freed.
  DfdLayout() : view(&canvas) {
    process = AddProcess(model, 0, {100, 100});
    terminator = AddTerminator(model, 0, {400, 100});
    terminator->Name = "Customer";
    store = AddDataStore(model, 0, {100, 300});
    store->Name = "Orders";
    toCustomer =
        ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoTerminator, terminator->ID});
    toStore = ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoDataStore, store->ID});
    // Freeing the target at (600, 600) makes the collector feed this end as a node of its own,
    // NoneTo followed by the flow's ID.
    DisconnectFlowTarget(*toStore, {600, 600});
    fromOutside =
        ConnectDfdObjects(model, 0, {dfoTerminator, terminator->ID}, {dfoProcess, process->ID});
    // Only the source is freed, so the fed edge runs from a NoneFrom node into the process.
    DisconnectFlowSource(*fromOutside, {700, 50});
    // Every flow gets break points, so the layout test can see that all of them are removed.
    fromOutside->Points = {{650, 80}};
    toCustomer->Points = {{300, 50}, {350, 60}};
    view.Load(model, 0);
    view.ShowDfdLevel(0);
  }
  // The node name is a kind prefix followed by the object's ID: prefix Pr with ID 7 gives Pr7.
  static std::string Name(const char* prefix, std::int32_t id) {
    return prefix + std::to_string(id);
  }
  // This throws instead of returning null, so a missing box ends the test with an error and not a
  // null dereference.
  TGrShapeDFD& Box(int code, std::int32_t id) {
    TGrShapeDFD* box = FindDfdBox(view, {code, id});
    if (!box) throw std::logic_error("no box");
    return *box;
  }
  TGrDataFlow& Line(const TDataFlow* flow) {
    for (TGrDataFlow* f : DataFlowLines(view))
      if (&f->Flow() == flow) return *f;
    throw std::logic_error("no flow");
  }

  TModel model;
  TRecordingCanvas canvas;
  TErdContext view;
  TProcess* process;
  TTerminator* terminator;
  TDataStore* store;
  TDataFlow* toCustomer;
  TDataFlow* toStore;
  TDataFlow* fromOutside;
};

TEST_F(DfdLayout, FeedsBoxesByKindAndIdAndFlowsAsEdgesWithFreeEndNodes) {
  const TLayoutGraph graph = CollectLayoutGraph(view);
  struct TFed {
    TGrBase* Shape;
    int Width, Height;
    bool operator==(const TFed&) const = default;
  };
  std::map<std::string, TFed> fed;
  // A false second member from emplace means the name was fed twice.
  for (const auto& n : graph.Nodes)
    EXPECT_TRUE(fed.emplace(n.Name, TFed{n.Shape, n.Width, n.Height}).second) << n.Name;
  const std::string pr = Name("Pr", process->ID), ter = Name("Ter", terminator->ID),
                    ds = Name("Ds", store->ID), noneTo = Name("NoneTo", toStore->ID),
                    noneFrom = Name("NoneFrom", fromOutside->ID);
  auto boxOf = [&](int code, std::int32_t id) {
    TGrShapeDFD& b = Box(code, id);
    return TFed{&b, b.Width, b.Height};
  };
  // Boxes are fed with their shape and their measured size; free ends have no shape and a fixed 80
  // x 100.
  const std::map<std::string, TFed> expected{{pr, boxOf(bcProcess, process->ID)},
                                             {ter, boxOf(bcTerminator, terminator->ID)},
                                             {ds, boxOf(bcDataStore, store->ID)},
                                             {noneTo, {nullptr, 80, 100}},
                                             {noneFrom, {nullptr, 80, 100}}};
  EXPECT_EQ(expected, fed);
  // The measured sizes, not the defaults: the names set them.
  EXPECT_EQ(Box(bcTerminator, terminator->ID).Width, fed.at(ter).Width);
  EXPECT_GT(fed.at(ter).Width, 0);

  using TEdge = std::pair<std::string, std::string>;
  // Edges come in the order the flows were created, with a free end in place of the object it
  // left.
  const std::vector<TEdge> edges{{pr, ter}, {pr, noneTo}, {noneFrom, pr}};
  EXPECT_EQ(edges, graph.Edges);
  EXPECT_EQ(3u, graph.OwnShapes.size());
}

TEST_F(DfdLayout, PositionsGoToTheObjectsAndFreeEndsAndBreakPointsAreRemoved) {
  // The second engine runs on the positions the first one wrote, and its expected results come
  // from the view in that state.
  for (TLayoutEngine engine : {TLayoutEngine::Tree, TLayoutEngine::Graph}) {
    SCOPED_TRACE(engine == TLayoutEngine::Tree ? "tree" : "graph");
    // The flag is cleared on each pass, so the final check shows that this pass's layout set it.
    model.SetModified(false);
    // This uses the same graph, engine, origin (5, 5), workspace size and level gap of 50 as
    // AutoLayout, so the positions must match. The five nodes are the three boxes and the two free
    // ends.
    const TLayoutResults expected = RunLayout(CollectLayoutGraph(view), engine, 5, 5,
                                              view.WorkspaceWidth, view.WorkspaceHeight, 50);
    ASSERT_EQ(5u, expected.size());
    auto at = [&](const std::string& name) {
      const TALobject& r = expected.at(name);
      return TPoint{r.GetX(), r.GetY()};
    };
    AutoLayout(view, engine, 50);

    EXPECT_EQ(at(Name("Pr", process->ID)), process->Position);
    EXPECT_EQ(at(Name("Ter", terminator->ID)), terminator->Position);
    EXPECT_EQ(at(Name("Ds", store->ID)), store->Position);
    // The box is looked up again after the layout, so the check covers the reloaded view and not
    // only the model.
    const TGrShapeDFD& shown = Box(bcDataStore, store->ID);  // reloaded
    EXPECT_EQ(store->Position, (TPoint{shown.X, shown.Y}));

    EXPECT_EQ(at(Name("NoneTo", toStore->ID)), toStore->ToPosition);
    EXPECT_EQ(at(Name("NoneFrom", fromOutside->ID)), fromOutside->FromPosition);
    // The drawn line's P[4] must follow the free target end, and P[0] the free source end.
    EXPECT_EQ(toStore->ToPosition, Line(toStore).P[4]);
    EXPECT_EQ(fromOutside->FromPosition, Line(fromOutside).P[0]);
    // Ends keep what they are attached to.
    EXPECT_EQ(dfoNone, toStore->ToObjType);
    EXPECT_EQ(dfoTerminator, toCustomer->ToObjType);

    // Break points must be gone from both the model flow and its drawn line.
    for (const TDataFlow* f : {toCustomer, toStore, fromOutside}) {
      EXPECT_TRUE(f->Points.empty());
      EXPECT_TRUE(Line(f).BreakPoints.empty());
    }
    EXPECT_TRUE(model.Modified);
  }
}

}  // namespace
