#pragma once
// Automatic layout of a diagram view: every box of the view (entities, notes, title
// stamps, and the data-flow boxes) becomes a named node of its size, every connecting line
// an edge; an engine places the nodes in the area (5, 5, workspace width, workspace
// height); the results are written back to the shapes and the model, the lines lose
// their break points, and the view is reloaded and marked modified. Used by the designer
// and by the command-line tool alike.
//
//   TErdContext view(&measure);
//   view.Load(model, 0);
//   AutoLayout(view, TLayoutEngine::Tree, global.Config().GridCellSize());
//
// Node names are a kind prefix and the object's ID: "Ent" entity, "Raz" stamp, "Ft" note,
// "Pr" process, "Ds" data store, "Ter" terminator; a data flow with no source end adds a
// node "NoneFrom" + the flow's ID, with no target end "NoneTo" + ID, each 80 x 100.
// Data-flow boxes are named by their kind and ID and placed like entities; data flows
// take part through ILayoutShape.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/layout/AutoLayoutTreeVersion.h"

class TErdContext;
class TGrBase;
class TGrRelationAbs;
class tgraphcontext;

enum class TLayoutEngine { Tree, Graph };

// "tree" or "graph" (any letter case); false for anything else.
bool ParseLayoutEngine(const std::string& text, TLayoutEngine& engine);

// Name prefixes of the layout nodes.
namespace layoutnames {
inline constexpr const char* kEntity = "Ent";
inline constexpr const char* kStamp = "Raz";
inline constexpr const char* kNote = "Ft";
inline constexpr const char* kProcess = "Pr";
inline constexpr const char* kDataStore = "Ds";
inline constexpr const char* kTerminator = "Ter";
inline constexpr const char* kNoneFrom = "NoneFrom";
inline constexpr const char* kNoneTo = "NoneTo";
// The size of a free data-flow end's node.
inline constexpr int kFreeEndWidth = 80;
inline constexpr int kFreeEndHeight = 100;
}  // namespace layoutnames

class ILayoutShape;

// The graph of a view as the engines see it.
struct TLayoutGraph {
  struct TNode {
    std::string Name;
    // The shape placed by the node's result; none for a free data-flow end.
    TGrBase* Shape = nullptr;
    int Width = 0;
    int Height = 0;
  };
  std::vector<TNode> Nodes;
  // Parent (or source) first.
  std::vector<std::pair<std::string, std::string>> Edges;
  // Lines whose break points the layout removes.
  std::vector<TGrRelationAbs*> Lines;
  // Shapes that apply their results themselves.
  std::vector<ILayoutShape*> OwnShapes;

  void AddNode(std::string name, TGrBase* shape, int width, int height) {
    Nodes.push_back({std::move(name), shape, width, height});
  }
};

// The results by node name.
using TLayoutResults = std::unordered_map<std::string, TALobject>;

// A shape that joins the layout on its own terms (the data-flow shapes): a box adds its
// node, a line its edge (and the nodes of free ends); after the run each one takes its
// result and writes it to its model object.
class ILayoutShape {
 public:
  virtual ~ILayoutShape() = default;
  virtual void AddToLayout(TLayoutGraph& graph) = 0;
  virtual void ApplyLayout(const TLayoutResults& results) = 0;
};

// The node name of an entity, note, stamp or data-flow box; "" for other shapes.
std::string LayoutNodeName(const TGrBase& shape);

// Every box and line of the view, in the view's order: boxes, then stamps, then lines.
TLayoutGraph CollectLayoutGraph(const tgraphcontext& view);

// Runs an engine over the graph in the area with the level gap.
TLayoutResults RunLayout(const TLayoutGraph& graph, TLayoutEngine engine, int left, int top,
                         int right, int bottom, int levelGap);

// Gives every shape with a result its position (without clamping), removes the break
// points of the lines and writes all of it to the model objects or placement records.
void ApplyLayoutResults(const TLayoutGraph& graph, const TLayoutResults& results);

// The whole command on the view (either view kind): collect, run in (5, 5, workspace
// width, workspace height), apply, reload and mark the model modified.
void AutoLayout(TErdContext& view, TLayoutEngine engine, int levelGap);
