#pragma once
// TAutolayoutGraph: the second layout engine, on the Graphviz layout library. Nodes are
// boxes of their own size (1/100 inch) that never overlap. While every connected part has
// at most kLayeredLimit boxes, the layered layout ("dot") places parents above their
// children, orders each rank to keep crossings few and edges short, and packs the
// unconnected parts side by side. Larger parts defeat the layered layout's time (over a
// minute for 1,000 boxes with random connections), so they get the multilevel force
// layout ("sfdp"): connected boxes near each other, short edges, and overlaps removed
// afterwards keeping the proportions. Positions come back as top-left corners in diagram
// units, the layout's top-left corner at the area's corner. A layout larger than the area
// is drawn together towards that corner (the centres scaled, the sizes kept) when the
// boxes stay apart that way; otherwise it stays as laid out.
//
//   TAutolayoutGraph engine;                 // used like TAutolayoutTreeVersion
//   engine.AddNode("Ent1", 120, 80);
//   engine.AddEdge("Ent1", "Ent2");          // parent, child
//   engine.SetArea(5, 5, 15000, 20000);
//   engine.Execute();

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/layout/AutoLayoutTreeVersion.h"

class TAutolayoutGraph : public IAutolayout {
 public:
  void AddNode(const std::string& name, int width, int height) override;
  void AddEdge(const std::string& from, const std::string& to) override;
  // Raises EVeltrandError when the layout library fails.
  void Execute() override;
  void SetArea(int left, int top, int right, int bottom) override {
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
  }
  std::vector<TALobject> GetResults() const override { return m_Results; }
  // The distance between ranks is twice the gap, as between the tree layout's levels.
  void SetLevelGap(int gap) override { m_LevelGap = gap; }

  // The largest connected part laid out in layers.
  static constexpr std::size_t kLayeredLimit = 150;

 private:
  std::size_t LargestComponent() const;
  struct TNode {
    std::string Name;
    int Width, Height;
  };
  std::vector<TNode> m_Nodes;
  std::unordered_map<std::string, std::size_t> m_ByName;
  std::vector<std::pair<std::size_t, std::size_t>> m_Edges;
  std::vector<TALobject> m_Results;
  int m_Left = 0;
  int m_Top = 0;
  int m_Right = 0;
  int m_Bottom = 0;
  int m_LevelGap = 50;
};
