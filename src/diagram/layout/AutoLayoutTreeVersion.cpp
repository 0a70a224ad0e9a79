/*
 * Lays out a graph of named rectangles as a forest of trees, and Execute fixes the order of the
 * steps. First it sorts edges by degree sum. It then builds a spanning forest, dropping cycle
 * edges into NonTreeEdges, and splits the forest into components. For each component it chooses a
 * root, orders the children and places them. Finally it packs the components and fits them into
 * the area. The steps share each node's Edges list, which the forest step and the edge ordering
 * rewrite in place, and ParentEdge, which every BreadthFirst call resets for the root it starts
 * from. Later steps therefore depend on the most recent traversal.
 */
#include "diagram/layout/AutoLayoutTreeVersion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>
#include <utility>

namespace {

// Disjoint sets over node indexes, for the cycle test of the spanning forest: an edge
// closes a cycle exactly when its two ends are already connected.
class TDisjointSets {
 public:
  // Every node starts as its own set.
  explicit TDisjointSets(std::size_t n) : m_Parent(n) {
    std::iota(m_Parent.begin(), m_Parent.end(), std::size_t{0});
  }
  std::size_t Find(std::size_t i) {
    while (m_Parent[i] != i) i = m_Parent[i] = m_Parent[m_Parent[i]];
    return i;
  }
  // Links the root of a's set under the root of b's set.
  void Join(std::size_t a, std::size_t b) { m_Parent[Find(a)] = Find(b); }

 private:
  std::vector<std::size_t> m_Parent;
};

// Removes only the first occurrence, so a self-loop, listed twice with its node, needs two calls
// on the same list.
void Erase(std::vector<TV*>& list, const TV* edge) {
  auto it = std::find(list.begin(), list.end(), edge);
  if (it != list.end()) list.erase(it);
}

// The nodes of a tree in breadth-first order from the root, each with its parent edge
// set; children follow their parent's edge order.
std::vector<TE*> BreadthFirst(TE& root) {
  // Each node is reached once only because, after the forest step, the Edges lists form a tree;
  // clearing the root's ParentEdge makes all its edges count as children.
  std::vector<TE*> order{&root};
  root.ParentEdge = nullptr;
  for (std::size_t i = 0; i < order.size(); ++i) {
    TE* n = order[i];
    for (TV* e : n->Edges) {
      if (e == n->ParentEdge) continue;
      TE* c = e->Other(n);
      c->ParentEdge = e;
      order.push_back(c);
    }
  }
  return order;
}

// Null for the root.
TE* ParentOf(const TE* n) {
  return n->ParentEdge ? n->ParentEdge->Other(n) : nullptr;
}

void MoveToFront(std::vector<TV*>& list, TV* edge) {
  auto it = std::find(list.begin(), list.end(), edge);
  // Rotating [begin, it, it+1) puts the edge first and keeps the others in order: [a,b,c] with c
  // gives [c,a,b].
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

void MoveToEnd(std::vector<TV*>& list, TV* edge) {
  auto it = std::find(list.begin(), list.end(), edge);
  // Rotating [it, it+1, end) sends the edge last: [a,b,c] with a gives [b,c,a].
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

}  // namespace

TAutolayoutTreeVersion::TAutolayoutTreeVersion() = default;
TAutolayoutTreeVersion::~TAutolayoutTreeVersion() = default;

// Index is the position in m_Nodes; the disjoint sets and the component arrays are indexed by it.
void TAutolayoutTreeVersion::AddNode(const std::string& name, int width, int height) {
  if (m_ByName.count(name)) return;
  auto node = std::make_unique<TE>(name, width, height);
  node->Index = static_cast<int>(m_Nodes.size());
  m_ByName.emplace(name, node.get());
  m_Graph.Nodes.push_back(node.get());
  m_Nodes.push_back(std::move(node));
}

void TAutolayoutTreeVersion::AddEdge(const std::string& from, const std::string& to) {
  auto a = m_ByName.find(from), b = m_ByName.find(to);
  if (a == m_ByName.end() || b == m_ByName.end()) return;
  // The TV constructor registers the edge with both ends; a self-loop lands twice in one node's
  // list.
  m_Edges.push_back(std::make_unique<TV>(*a->second, *b->second));
  m_Graph.Edges.push_back(m_Edges.back().get());
}

void TAutolayoutTreeVersion::SetArea(int left, int top, int right, int bottom) {
  m_AreaLeft = left;
  m_AreaTop = top;
  m_AreaRight = right;
  m_AreaBottom = bottom;
}

// The order matters: components follow tree edges only, the roots decide the depths that
// OrderEdges and Place use, and Pack reads the placed positions.
void TAutolayoutTreeVersion::Execute() {
  SortEdges();
  BuildSpanningForest();
  SplitComponents();
  for (auto& component : m_Graph.Components) {
    TE* root = ChooseRoot(*component);
    OrderEdges(*component, *root);
    Place(*root);
  }
  Pack();
  Fit();
}

void TAutolayoutTreeVersion::SortEdges() {
  // Edges between busy nodes first, by the degrees of the whole graph (sorting does not
  // change them); ties keep the order of addition.
  std::vector<std::pair<int, TV*>> keyed;
  auto sortList = [&](std::vector<TV*>& list) {
    keyed.clear();
    // Keys are taken before sorting, so the comparison uses fixed values: an edge between nodes of
    // degree 3 and 2 has key 5 and goes ahead of one with key 4.
    for (TV* e : list) keyed.emplace_back(e->DegreeSum(), e);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
  };
  sortList(m_Graph.Edges);
  for (TE* n : m_Graph.Nodes) sortList(n->Edges);
}

void TAutolayoutTreeVersion::BuildSpanningForest() {
  TDisjointSets sets(m_Nodes.size());
  std::set<std::pair<int, int>> recorded;
  std::vector<TV*> tree;
  tree.reserve(m_Graph.Edges.size());
  // Edges are taken in sorted order, so edges between busy nodes enter the forest first.
  for (TV* e : m_Graph.Edges) {
    const auto a = static_cast<std::size_t>(e->A->Index), b = static_cast<std::size_t>(e->B->Index);
    if (sets.Find(a) != sets.Find(b)) {
      sets.Join(a, b);
      tree.push_back(e);
      continue;
    }
    // The edge closes a cycle (a self-loop does too): out of the forest again.
    // A self-loop is registered twice with its node.
    Erase(e->A->Edges, e);
    Erase(e->B->Edges, e);
    // The ordered pair makes A–B and B–A the same, so parallel cycle edges are recorded once.
    const std::pair<int, int> pair = std::minmax(e->A->Index, e->B->Index);
    if (recorded.insert(pair).second) m_Graph.NonTreeEdges.push_back({e->A, e->B});
  }
  // From here on, the graph's edge list holds only tree edges.
  m_Graph.Edges = std::move(tree);
}

void TAutolayoutTreeVersion::SplitComponents() {
  // -1 marks a node not yet reached.
  std::vector<int> componentOf(m_Nodes.size(), -1);
  int count = 0;
  std::vector<TE*> stack;
  for (TE* start : m_Graph.Nodes) {
    if (componentOf[static_cast<std::size_t>(start->Index)] >= 0) continue;
    // Iterative depth-first walk over tree edges; a node is marked when pushed, so it is never
    // pushed twice.
    stack.assign(1, start);
    componentOf[static_cast<std::size_t>(start->Index)] = count;
    while (!stack.empty()) {
      TE* n = stack.back();
      stack.pop_back();
      for (TV* e : n->Edges) {
        TE* o = e->Other(n);
        int& c = componentOf[static_cast<std::size_t>(o->Index)];
        if (c < 0) {
          c = count;
          stack.push_back(o);
        }
      }
    }
    ++count;
  }
  m_Graph.Components.clear();
  for (int i = 0; i < count; ++i) m_Graph.Components.push_back(std::make_unique<TGraph>());
  // Each component lists its nodes and edges in the order of the whole graph.
  for (TE* n : m_Graph.Nodes)
    m_Graph.Components[static_cast<std::size_t>(componentOf[static_cast<std::size_t>(n->Index)])]
        ->Nodes.push_back(n);
  // Both ends of a tree edge share a component, so the first end decides it; the same holds for a
  // cycle edge, whose ends are joined by a tree path.
  for (TV* e : m_Graph.Edges)
    m_Graph
        .Components[static_cast<std::size_t>(componentOf[static_cast<std::size_t>(e->A->Index)])]
        ->Edges.push_back(e);
  for (const TNAV& e : m_Graph.NonTreeEdges)
    m_Graph.Components[static_cast<std::size_t>(componentOf[static_cast<std::size_t>(e.A->Index)])]
        ->NonTreeEdges.push_back(e);
}

TE* TAutolayoutTreeVersion::ChooseRoot(TGraph& component) {
  // The longest path through each tree edge, from the heights below a temporary root
  // (down) and the longest path leaving each node through its parent (up).
  const std::vector<TE*> order = BreadthFirst(*component.Nodes.front());
  std::unordered_map<const TE*, int> down, up;
  down.reserve(order.size());
  up.reserve(order.size());
  // Reverse breadth-first order handles children before their parent, so each child's height is
  // ready. Missing entries read as 0.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    int h = 0;
    for (TV* e : (*it)->Edges)
      if (e != (*it)->ParentEdge) h = std::max(h, 1 + down[e->Other(*it)]);
    down[*it] = h;
  }
  // Breadth-first order computes up[p] before p's children need it.
  for (TE* p : order) {
    // The two longest branches of p that lead down, for the siblings of each child.
    int best = -1, second = -1;
    const TE* bestChild = nullptr;
    for (TV* e : p->Edges) {
      if (e == p->ParentEdge) continue;
      const int len = 1 + down[e->Other(p)];
      if (len > best) {
        second = best;
        best = len;
        bestChild = e->Other(p);
      } else if (len > second) {
        second = len;
      }
    }
    const int viaParent = p->ParentEdge ? up[p] : 0;
    for (TV* e : p->Edges) {
      if (e == p->ParentEdge) continue;
      const TE* c = e->Other(p);
      // The longest downward branch of p other than c itself. With branches of 3 through c1 and 2
      // through c2, c1 gets 2 and every other child gets 3.
      const int sibling = c == bestChild ? second : best;
      // Adding 0 to the choices covers a parent with no other branch: the path then ends at p.
      up[c] = 1 + std::max({viaParent, sibling, 0});
    }
  }
  TE* root = nullptr;
  std::vector<int> branches;
  for (TE* n : component.Nodes) {
    // Leaves and isolated nodes get INT_MAX, so any node with two or more branches is preferred. A
    // component without such a node keeps its first node as root.
    if (n->Edges.size() <= 1) {
      n->Balance = INT_MAX;
    } else {
      branches.clear();
      // Branch lengths: 3, 2 and 1 give a balance of |3 − 2| = 1.
      for (TV* e : n->Edges) branches.push_back(e == n->ParentEdge ? up[n] : 1 + down[e->Other(n)]);
      // Only the two largest are needed; the else branch guarantees at least two.
      std::partial_sort(branches.begin(), branches.begin() + 2, branches.end(), std::greater<>());
      n->Balance = std::abs(branches[0] - branches[1]);
    }
    // The first of the smallest balance: a stable sort's first element.
    if (!root || n->Balance < root->Balance) root = n;
  }
  return root;
}

void TAutolayoutTreeVersion::OrderEdges(TGraph& component, TE& root) {
  // Depths from the chosen root; the same call resets ParentEdge, so ParentOf below follows this
  // root.
  for (TE* n : BreadthFirst(root)) n->Ordering = n->ParentEdge ? ParentOf(n)->Ordering + 1 : 0;
  // Pairs whose ends differ most in depth go first, so at a shared node the moves made by later
  // pairs end up outermost.
  std::stable_sort(component.NonTreeEdges.begin(), component.NonTreeEdges.end(),
                   [](const TNAV& a, const TNAV& b) {
                     return std::abs(a.A->Ordering - a.B->Ordering) >
                            std::abs(b.A->Ordering - b.B->Ordering);
                   });
  for (const TNAV& nav : component.NonTreeEdges) {
    if (nav.A == nav.B) continue;
    // Climb from both ends to the shallowest node of the tree path, remembering the node
    // just below it on each side.
    TE* a = nav.A;
    TE* b = nav.B;
    TE* belowA = nullptr;
    TE* belowB = nullptr;
    while (a->Ordering > b->Ordering) belowA = std::exchange(a, ParentOf(a));
    while (b->Ordering > a->Ordering) belowB = std::exchange(b, ParentOf(b));
    while (a != b) {
      belowA = std::exchange(a, ParentOf(a));
      belowB = std::exchange(b, ParentOf(b));
    }
    // The branch towards the first end goes last, the one towards the second end first.
    if (belowA) MoveToEnd(a->Edges, belowA->ParentEdge);
    if (belowB) MoveToFront(a->Edges, belowB->ParentEdge);
  }
}

void TAutolayoutTreeVersion::Place(TE& root) {
  const std::vector<TE*> order = BreadthFirst(root);
  // Subtree widths, leaves first.
  std::unordered_map<const TE*, long long> w;
  w.reserve(order.size());
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TE* n = *it;
    // A single-edge node is a leaf here and reserves three times its width. An isolated node has
    // no edges and takes the branch below: 0 against 2·kSpacing + Width.
    if (n->Edges.size() == 1) {
      w[n] = 3LL * n->Width;
      continue;
    }
    long long sum = 0;
    for (TV* e : n->Edges)
      if (e != n->ParentEdge) sum += w[e->Other(n)];
    // An inner node reserves at least 2·kSpacing + Width: 520 for a width of 120.
    w[n] = std::max(sum, 2LL * kSpacing + n->Width);
  }
  root.X = 0;
  root.Y = 0;
  // Breadth-first order places each parent before its children.
  for (TE* n : order) {
    long long total = 0;
    for (TV* e : n->Edges)
      if (e != n->ParentEdge) total += w[e->Other(n)];
    long long before = 0;
    for (TV* e : n->Edges) {
      if (e == n->ParentEdge) continue;
      TE* c = e->Other(n);
      // Children are centred under the parent's centre, each within its own slot of width w. For a
      // parent at X 0, width 120, with two leaves of width 100 (w 300, total 600), the children
      // land at 60 + 0 + 150 − 300 − 50 = −140 and 60 + 300 + 150 − 300 − 50 = 160.
      c->X = static_cast<int>(n->X + n->Width / 2 + before + w[c] / 2 - total / 2 - c->Width / 2);
      // Two level gaps below the parent's bottom edge.
      c->Y = n->Y + n->Height + 2 * m_LevelGap;
      before += w[c];
    }
  }
}

void TAutolayoutTreeVersion::Pack() {
  std::vector<TGraph*> components;
  long long areas = 0;
  for (auto& c : m_Graph.Components) {
    // The extreme start values let the first node set the bounds; every component has at least one
    // node.
    c->Left = c->Top = INT_MAX;
    c->Right = c->Bottom = INT_MIN;
    for (const TE* n : c->Nodes) {
      c->Left = std::min(c->Left, n->X);
      c->Top = std::min(c->Top, n->Y);
      c->Right = std::max(c->Right, n->X + n->Width);
      c->Bottom = std::max(c->Bottom, n->Y + n->Height);
    }
    areas += c->Area();
    components.push_back(c.get());
  }
  std::stable_sort(components.begin(), components.end(),
                   [](const TGraph* a, const TGraph* b) { return a->Area() > b->Area(); });
  // Row length is the square root of the total area, aiming at a roughly square result: a total of
  // 250000 gives rows of about 500.
  const long long rowLength = std::llround(std::sqrt(static_cast<double>(areas)));
  int x = 0, y = 0, tallest = 0;
  long long rowWidths = 0;
  for (TGraph* c : components) {
    // Shifts the component so its top-left sits at the cursor.
    const int dx = x - c->Left, dy = y - c->Top;
    for (TE* n : c->Nodes) {
      n->X += dx;
      n->Y += dy;
    }
    const int width = c->Right - c->Left, height = c->Bottom - c->Top;
    c->Left += dx;
    c->Right += dx;
    c->Top += dy;
    c->Bottom += dy;
    x += width + kSpacing;
    rowWidths += width;
    tallest = std::max(tallest, height);
    // The component that pushes the summed widths past the length stays in the row; the kSpacing
    // gaps are not counted.
    if (rowWidths > rowLength) {
      x = 0;
      y += tallest + kSpacing;
      rowWidths = 0;
      tallest = 0;
    }
  }
}

void TAutolayoutTreeVersion::Fit() {
  if (m_Nodes.empty()) return;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const auto& n : m_Nodes) {
    left = std::min(left, n->X);
    top = std::min(top, n->Y);
    right = std::max(right, n->X + n->Width);
    bottom = std::max(bottom, n->Y + n->Height);
  }
  // Differences are taken in long long so extreme int coordinates cannot overflow.
  const long long width = static_cast<long long>(right) - left;
  const long long height = static_cast<long long>(bottom) - top;
  const long long areaWidth = static_cast<long long>(m_AreaRight) - m_AreaLeft;
  const long long areaHeight = static_cast<long long>(m_AreaBottom) - m_AreaTop;
  // A layout smaller than the area moves only when its top-left lies before the area's corner, and
  // is then moved to that corner.
  if (width < areaWidth && height < areaHeight) {
    if (left >= m_AreaLeft && top >= m_AreaTop) return;
    for (const auto& n : m_Nodes) {
      n->X += m_AreaLeft - left;
      n->Y += m_AreaTop - top;
    }
    return;
  }
  // The larger of the two ratios decides the scale, so the more crowded direction just fits. A
  // width of 30000 in an area 15000 wide gives a scale of 0.5. Only positions scale, not sizes. A
  // zero-sized area side counts as ratio 0.
  const double ratio = std::max(
      areaWidth != 0 ? static_cast<double>(width) / static_cast<double>(areaWidth) : 0.0,
      areaHeight != 0 ? static_cast<double>(height) / static_cast<double>(areaHeight) : 0.0);
  const double scale = ratio > 0 ? 1 / ratio : 1;
  for (const auto& n : m_Nodes) {
    n->X = m_AreaLeft + static_cast<int>(std::lround((n->X - left) * scale));
    n->Y = m_AreaTop + static_cast<int>(std::lround((n->Y - top) * scale));
  }
}

std::vector<TALobject> TAutolayoutTreeVersion::GetResults() const {
  std::vector<TALobject> results;
  results.reserve(m_Nodes.size());
  // One result per node in the order of addition, with the sizes unchanged.
  for (const auto& n : m_Nodes) results.emplace_back(n->Name, n->X, n->Y, n->Width, n->Height);
  return results;
}
