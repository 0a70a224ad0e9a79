#pragma once
// The automatic layout engines and the tree layout. An engine knows only named rectangles
// and edges between names: the caller adds nodes and edges, sets the area and the level
// gap, executes, and reads one result per node back by name.
//
//   TAutolayoutTreeVersion engine;
//   engine.AddNode("Ent1", 120, 80);
//   engine.AddNode("Ent2", 120, 80);
//   engine.AddEdge("Ent1", "Ent2");
//   engine.SetArea(5, 5, 15000, 20000);
//   engine.SetLevelGap(50);
//   engine.Execute();
//   for (const TALobject& r : engine.GetResults()) place(r.GetName(), r.GetX(), r.GetY());
//
// The tree layout (TAutolayoutTreeVersion): a spanning forest of the graph (edges between
// busy nodes first), one tree per connected component rooted at its most central node,
// children placed left to right one level below their parent, the components packed in
// rows, and the whole fitted into the area. Ties in its sorts keep the order in which the
// nodes and edges were added.

#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One result: a node's name and its new top-left corner and size.
class TALobject {
 public:
  TALobject(std::string name, int x, int y, int width, int height)
      : m_Name(std::move(name)), m_X(x), m_Y(y), m_Width(width), m_Height(height) {}
  const std::string& GetName() const { return m_Name; }
  int GetX() const { return m_X; }
  int GetY() const { return m_Y; }
  int GetWidth() const { return m_Width; }
  int GetHeight() const { return m_Height; }

 private:
  std::string m_Name;
  int m_X, m_Y, m_Width, m_Height;
};

// What every layout engine offers.
class IAutolayout {
 public:
  virtual ~IAutolayout() = default;
  // A node; a second node of the same name is ignored.
  virtual void AddNode(const std::string& name, int width, int height) = 0;
  // An edge between two added nodes; an edge naming an unknown node is ignored.
  virtual void AddEdge(const std::string& from, const std::string& to) = 0;
  virtual IAutolayout& Engine() { return *this; }
  virtual void Execute() = 0;
  // The rectangle the layout is fitted into (diagram units).
  virtual void SetArea(int left, int top, int right, int bottom) = 0;
  // One result per node, in the order the nodes were added.
  virtual std::vector<TALobject> GetResults() const = 0;
  // The vertical distance unit between a parent and its children.
  virtual void SetLevelGap(int gap) = 0;
};

class TV;

// A node of the tree layout.
class TE {
 public:
  TE(std::string name, int width, int height)
      : Name(std::move(name)), Width(width), Height(height) {}
  std::string Name;
  int X = 0;
  int Y = 0;
  int Width;
  int Height;
  // Incident edges; after the spanning forest only the tree edges, in placement order.
  std::vector<TV*> Edges;
  // |longest - second longest| branch; INT_MAX for leaves and isolated nodes.
  int Balance = INT_MAX;
  // Depth from the component's root.
  int Ordering = 0;
  // Input position, for stable tie orders.
  int Index = 0;
  // The tree edge towards the parent (none at the root).
  TV* ParentEdge = nullptr;
};

// An edge between two nodes; creating it registers it with both nodes.
class TV {
 public:
  TV(TE& a, TE& b) : A(&a), B(&b) {
    a.Edges.push_back(this);
    b.Edges.push_back(this);
  }
  TE* A;
  TE* B;
  // The end that is not n.
  TE* Other(const TE* n) const { return n == A ? B : A; }
  int DegreeSum() const { return static_cast<int>(A->Edges.size() + B->Edges.size()); }
};

// An edge left out of the spanning forest because it closes a cycle.
struct TNAV {
  TE* A;
  TE* B;
};

// A graph: the nodes (not owned by components), the edges, the component graphs and the
// edges left out of the forest.
class TGraph {
 public:
  std::vector<TE*> Nodes;
  std::vector<TV*> Edges;
  std::vector<std::unique_ptr<TGraph>> Components;
  std::vector<TNAV> NonTreeEdges;
  // Bounding box of the nodes (with their sizes), set by the packing.
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  long long Area() const { return static_cast<long long>(Right - Left) * (Bottom - Top); }
};

class TAutolayoutTreeVersion : public IAutolayout {
 public:
  // The spacing of subtree widths and between packed components.
  static constexpr int kSpacing = 200;

  TAutolayoutTreeVersion();
  ~TAutolayoutTreeVersion() override;

  void AddNode(const std::string& name, int width, int height) override;
  void AddEdge(const std::string& from, const std::string& to) override;
  void Execute() override;
  void SetArea(int left, int top, int right, int bottom) override;
  std::vector<TALobject> GetResults() const override;
  void SetLevelGap(int gap) override { m_LevelGap = gap; }

  // The graph as executed (components and non-tree edges), for tests.
  const TGraph& Graph() const { return m_Graph; }

 private:
  void SortEdges();
  void BuildSpanningForest();
  void SplitComponents();
  TE* ChooseRoot(TGraph& component);
  void OrderEdges(TGraph& component, TE& root);
  void Place(TE& root);
  void Pack();
  void Fit();

  std::vector<std::unique_ptr<TE>> m_Nodes;
  std::vector<std::unique_ptr<TV>> m_Edges;
  std::unordered_map<std::string, TE*> m_ByName;
  TGraph m_Graph;
  int m_AreaLeft = 0, m_AreaTop = 0, m_AreaRight = 0, m_AreaBottom = 0;
  int m_LevelGap = 50;
};
