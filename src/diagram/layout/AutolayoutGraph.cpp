#include "diagram/layout/AutolayoutGraph.h"

#include <graphviz/gvc.h>

#include <algorithm>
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

// A placed box: top-left corner and size.
struct TBox {
  double X, Y;
  int Width, Height;
};

// Whether any two boxes overlap (sweep along x).
bool AnyOverlap(const std::vector<TBox>& boxes) {
  std::vector<const TBox*> order;
  order.reserve(boxes.size());
  for (const TBox& b : boxes) order.push_back(&b);
  std::sort(order.begin(), order.end(), [](const TBox* a, const TBox* b) { return a->X < b->X; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TBox& a = *order[i];
    for (std::size_t j = i + 1; j < order.size() && order[j]->X < a.X + a.Width; ++j) {
      const TBox& b = *order[j];
      if (b.Y < a.Y + a.Height && a.Y < b.Y + b.Height) return true;
    }
  }
  return false;
}

// The width and height the boxes cover with their centres scaled by s towards the origin.
std::pair<double, double> Extent(const std::vector<TBox>& boxes, double s) {
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const TBox& b : boxes) {
    const double x = s * (b.X + b.Width / 2.0) - b.Width / 2.0;
    const double y = s * (b.Y + b.Height / 2.0) - b.Height / 2.0;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + b.Width);
    bottom = std::max(bottom, y + b.Height);
  }
  return {right - left, bottom - top};
}

// Scales the box centres towards the origin until the boxes fit width x height, then puts
// the top-left corner at the origin. Leaves the boxes as they are and answers false when
// they cannot fit so or would overlap.
bool FitByScaling(std::vector<TBox>& boxes, int width, int height) {
  double s = 1;
  for (int step = 0; step < 30; ++step) {
    const auto [w, h] = Extent(boxes, s);
    if (w <= width && h <= height) break;
    s *= std::min(width / w, height / h) * 0.999;
  }
  const auto [w, h] = Extent(boxes, s);
  if (s <= 0 || w > width || h > height) return false;
  std::vector<TBox> scaled = boxes;
  double left = 1e300, top = 1e300;
  for (TBox& b : scaled) {
    b.X = std::floor(s * (b.X + b.Width / 2.0) - b.Width / 2.0);
    b.Y = std::floor(s * (b.Y + b.Height / 2.0) - b.Height / 2.0);
    left = std::min(left, b.X);
    top = std::min(top, b.Y);
  }
  for (TBox& b : scaled) {
    b.X -= left;
    b.Y -= top;
  }
  if (AnyOverlap(scaled)) return false;
  boxes = std::move(scaled);
  return true;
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
  std::vector<TBox> boxes;
  double minX = 1e300, minY = 1e300;
  for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
    const pointf c = ND_coord(nodes[i]);
    const int x = static_cast<int>(std::lround(c.x * kUnitsPerPoint)) - m_Nodes[i].Width / 2;
    const int y =
        static_cast<int>(std::lround((top - c.y) * kUnitsPerPoint)) - m_Nodes[i].Height / 2;
    boxes.push_back(
        {static_cast<double>(x), static_cast<double>(y), m_Nodes[i].Width, m_Nodes[i].Height});
    minX = std::min(minX, boxes.back().X);
    minY = std::min(minY, boxes.back().Y);
  }
  gvFreeLayout(gvc.get(), g);
  agclose(g);
  for (TBox& b : boxes) {
    b.X -= minX;
    b.Y -= minY;
  }
  const auto [width, height] = Extent(boxes, 1);
  if (width > m_Right - m_Left || height > m_Bottom - m_Top)
    FitByScaling(boxes, m_Right - m_Left, m_Bottom - m_Top);
  m_Results.reserve(m_Nodes.size());
  for (std::size_t i = 0; i < m_Nodes.size(); ++i)
    m_Results.emplace_back(m_Nodes[i].Name, m_Left + static_cast<int>(boxes[i].X),
                           m_Top + static_cast<int>(boxes[i].Y), m_Nodes[i].Width,
                           m_Nodes[i].Height);
}
