#include "diagram/layout/AutolayoutGraph.h"

#include <graphviz/gvc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>

#include "platform/VeltrandError.h"

namespace {

// Graphviz works in points (1/72 inch), the diagram in 1/100 inch.
constexpr double kUnitsPerPoint = 100.0 / 72.0;
// The horizontal distance between neighbouring boxes of a rank (diagram units).
constexpr int kNodeSeparation = 60;

struct TGvcDeleter {
  void operator()(GVC_t* gvc) const { gvFreeContext(gvc); }
};

// The layout library's setters take writable strings.
void Set(void* object, const char* name, const std::string& value) {
  std::string n = name, v = value, empty;
  agsafeset(object, n.data(), v.data(), empty.data());
}

std::string Inches(int units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", units / 100.0);
  return text;
}

}  // namespace

void TAutolayoutGraph::AddNode(const std::string& name, int width, int height) {
  if (m_ByName.count(name)) return;
  m_ByName.emplace(name, m_Nodes.size());
  m_Nodes.push_back({name, std::max(width, 1), std::max(height, 1)});
}

void TAutolayoutGraph::AddEdge(const std::string& from, const std::string& to) {
  auto a = m_ByName.find(from), b = m_ByName.find(to);
  if (a == m_ByName.end() || b == m_ByName.end()) return;
  m_Edges.emplace_back(a->second, b->second);
}

std::size_t TAutolayoutGraph::LargestComponent() const {
  std::vector<std::size_t> parent(m_Nodes.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  auto find = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const auto& [a, b] : m_Edges) parent[find(a)] = find(b);
  std::vector<std::size_t> size(m_Nodes.size());
  std::size_t largest = 0;
  for (std::size_t i = 0; i < parent.size(); ++i) largest = std::max(largest, ++size[find(i)]);
  return largest;
}

void TAutolayoutGraph::Execute() {
  m_Results.clear();
  if (m_Nodes.empty()) return;
  std::unique_ptr<GVC_t, TGvcDeleter> gvc(gvContext());
  if (!gvc) throw EVeltrandError("The graph layout library could not be started");
  std::string graphName = "layout";
  Agraph_t* g = agopen(graphName.data(), Agdirected, nullptr);
  const bool layered = LargestComponent() <= kLayeredLimit;
  Set(g, "splines", "false");
  if (layered) {
    Set(g, "rankdir", "TB");
    Set(g, "nodesep", Inches(kNodeSeparation));
    Set(g, "ranksep", Inches(2 * m_LevelGap));
    // Unconnected parts one by one, packed into a roughly square array.
    Set(g, "pack", "true");
    Set(g, "packmode", "graph");
  } else {
    // Overlaps removed keeping the picture's proportions, a margin around every box.
    Set(g, "overlap", "prism");
    Set(g, "sep", "+" + std::to_string(static_cast<int>(kNodeSeparation / kUnitsPerPoint / 2)));
    Set(g, "start", "1");
  }
  std::vector<Agnode_t*> nodes;
  nodes.reserve(m_Nodes.size());
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    // Our own names: the node names need not be unique in any other way.
    std::string id = "n" + std::to_string(i);
    Agnode_t* n = agnode(g, id.data(), 1);
    Set(n, "shape", "box");
    Set(n, "fixedsize", "true");
    Set(n, "label", "");
    Set(n, "width", Inches(m_Nodes[i].Width));
    Set(n, "height", Inches(m_Nodes[i].Height));
    nodes.push_back(n);
  }
  // One edge per pair of boxes is enough for the placement; loops place nothing.
  std::set<std::pair<std::size_t, std::size_t>> seen;
  for (const auto& [a, b] : m_Edges) {
    if (a == b || !seen.insert(std::minmax(a, b)).second) continue;
    agedge(g, nodes[a], nodes[b], nullptr, 1);
  }
  if (gvLayout(gvc.get(), g, layered ? "dot" : "sfdp") != 0) {
    agclose(g);
    throw EVeltrandError("The graph layout library could not lay out the diagram");
  }
  // Centres in points with y up; top-left corners in diagram units with y down.
  const double top = GD_bb(g).UR.y;
  std::vector<std::pair<int, int>> corners;
  int minX = INT_MAX, minY = INT_MAX;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    const pointf c = ND_coord(nodes[i]);
    const int x = static_cast<int>(std::lround(c.x * kUnitsPerPoint)) - m_Nodes[i].Width / 2;
    const int y =
        static_cast<int>(std::lround((top - c.y) * kUnitsPerPoint)) - m_Nodes[i].Height / 2;
    corners.emplace_back(x, y);
    minX = std::min(minX, x);
    minY = std::min(minY, y);
  }
  gvFreeLayout(gvc.get(), g);
  agclose(g);
  m_Results.reserve(m_Nodes.size());
  for (std::size_t i = 0; i < m_Nodes.size(); ++i)
    m_Results.emplace_back(m_Nodes[i].Name, m_Left + corners[i].first - minX,
                           m_Top + corners[i].second - minY, m_Nodes[i].Width, m_Nodes[i].Height);
}
