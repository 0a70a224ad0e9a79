/*
 * Lays out a view in three steps that share one TLayoutGraph. CollectLayoutGraph turns the view's
 * boxes into named nodes and its relationship lines into edges. RunLayout feeds them to the tree
 * or graph engine and returns positions keyed by node name. ApplyLayoutResults writes those
 * positions back to the shapes and the model. Shapes implementing ILayoutShape add and apply
 * themselves, so the graph keeps them in a list of their own. AutoLayout runs the steps in that
 * order, then reloads the view and marks it changed.
 */
#include "diagram/layout/DiagramLayout.h"

#include <memory>

#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/RazitkoItem.h"
#include "core/tools.h"
#include "diagram/ErdContext.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/GrTitle.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "diagram/graph_lib.h"
#include "diagram/layout/AutolayoutGraph.h"

// Leaves engine untouched when it returns false.
bool ParseLayoutEngine(const std::string& text, TLayoutEngine& engine) {
  if (SameText(text, "tree")) {
    engine = TLayoutEngine::Tree;
    return true;
  }
  if (SameText(text, "graph")) {
    engine = TLayoutEngine::Graph;
    return true;
  }
  return false;
}

// An empty name marks a shape kind that takes no part, and callers test for it. The ID follows the
// prefix directly, e.g. entity 12 gives "Ent12".
std::string LayoutNodeName(const TGrBase& shape) {
  switch (shape.GetKind()) {
    case gkEntity:
      return layoutnames::kEntity +
             std::to_string(static_cast<const TGREntity&>(shape).Entity().ID);
    case gkNote:
      return layoutnames::kNote + std::to_string(static_cast<const TGrNote&>(shape).Note().ID);
    case gkTitle:
      return layoutnames::kStamp + std::to_string(static_cast<const TGrTitle&>(shape).Item().ID);
    case gkProcess:
    case gkTerminator:
    case gkDataStore: {
      const auto& box = static_cast<const TGrShapeDFD&>(shape);
      // Any box code other than process or terminator gets the data-store prefix.
      const char* prefix = box.BoxCode() == bcProcess      ? layoutnames::kProcess
                           : box.BoxCode() == bcTerminator ? layoutnames::kTerminator
                                                           : layoutnames::kDataStore;
      return prefix + std::to_string(box.ObjectId());
    }
    default:
      return {};
  }
}

TLayoutGraph CollectLayoutGraph(const tgraphcontext& view) {
  TLayoutGraph graph;
  // A self-placing shape adds its own nodes and is remembered for the apply step; any other shape
  // becomes a node only when it has a name.
  auto addBox = [&](TGrBase& shape) {
    if (auto* own = dynamic_cast<ILayoutShape*>(&shape)) {
      own->AddToLayout(graph);
      graph.OwnShapes.push_back(own);
      return;
    }
    std::string name = LayoutNodeName(shape);
    if (!name.empty()) graph.AddNode(std::move(name), &shape, shape.Width, shape.Height);
  };
  for (const auto& shape : view.Shapes()) addBox(*shape);
  // Items of the line list that are not lines are boxes and join in this first pass; the next pass
  // takes only real lines.
  for (const auto& line : view.Lines())
    if (!line->IsLine()) addBox(*line);
  for (const auto& line : view.Lines()) {
    if (!line->IsLine()) continue;
    if (auto* own = dynamic_cast<ILayoutShape*>(line.get())) {
      own->AddToLayout(graph);
      graph.OwnShapes.push_back(own);
      continue;
    }
    auto* relation = dynamic_cast<TGrRelation*>(line.get());
    if (!relation) continue;
    graph.Edges.emplace_back(LayoutNodeName(relation->Parent()), LayoutNodeName(relation->Child()));
    graph.Lines.push_back(relation);
  }
  return graph;
}

TLayoutResults RunLayout(const TLayoutGraph& graph, TLayoutEngine engine, int left, int top,
                         int right, int bottom, int levelGap) {
  std::unique_ptr<IAutolayout> layout;
  if (engine == TLayoutEngine::Graph)
    layout = std::make_unique<TAutolayoutGraph>();
  else
    layout = std::make_unique<TAutolayoutTreeVersion>();
  IAutolayout& e = layout->Engine();
  for (const TLayoutGraph::TNode& n : graph.Nodes) e.AddNode(n.Name, n.Width, n.Height);
  for (const auto& [from, to] : graph.Edges) e.AddEdge(from, to);
  e.SetArea(left, top, right, bottom);
  e.SetLevelGap(levelGap);
  e.Execute();
  TLayoutResults results;
  // Keyed by node name; with a duplicate name, emplace keeps the first result.
  for (TALobject& r : e.GetResults()) results.emplace(r.GetName(), r);
  return results;
}

void ApplyLayoutResults(const TLayoutGraph& graph, const TLayoutResults& results) {
  std::vector<TGrBase*> placed;
  for (const TLayoutGraph::TNode& n : graph.Nodes) {
    // Free data-flow ends have no shape, and self-placing shapes apply their own results below; a
    // node without a result keeps its position.
    if (!n.Shape || dynamic_cast<ILayoutShape*>(n.Shape)) continue;
    auto it = results.find(n.Name);
    if (it == results.end()) continue;
    n.Shape->X = it->second.GetX();
    n.Shape->Y = it->second.GetY();
    placed.push_back(n.Shape);
  }
  // Each relation loses its break points and is stored together with the moved boxes.
  for (TGrRelationAbs* line : graph.Lines) {
    line->BreakPoints.clear();
    placed.push_back(line);
  }
  for (TGrBase* shape : placed) shape->StoreToModel();
  // Self-placing shapes come last, after the plain shapes are stored.
  for (ILayoutShape* own : graph.OwnShapes) own->ApplyLayout(results);
}

void AutoLayout(TErdContext& view, TLayoutEngine engine, int levelGap) {
  const TLayoutGraph graph = CollectLayoutGraph(view);
  const TLayoutResults results =
      RunLayout(graph, engine, 5, 5, view.WorkspaceWidth, view.WorkspaceHeight, levelGap);
  ApplyLayoutResults(graph, results);
  view.Reload();
  view.Changed(true);
}
