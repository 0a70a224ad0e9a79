#pragma once
// Measures of a laid-out diagram, for comparing the layout engines: overlapping boxes,
// crossings and total length of the connections (straight lines between box centres,
// the measure of the graph, independent of how lines are routed), and the area used.
//
//   const TLayoutMetrics m = MeasureLayout(CollectLayoutGraph(view));

#include <string>
#include <utility>
#include <vector>

#include "diagram/layout/DiagramLayout.h"

struct TLayoutMetrics {
  int Boxes = 0;
  int Connections = 0;
  // Pairs of boxes whose insides meet (touching edges do not count).
  long long Overlaps = 0;
  // Pairs of connections that cross (pairs sharing a box are not counted).
  long long Crossings = 0;
  double TotalLength = 0;
  // The bounding box of all boxes.
  int Width = 0;
  int Height = 0;
};

// Measures the graph at its shapes' current positions (nodes without a shape are skipped).
TLayoutMetrics MeasureLayout(const TLayoutGraph& graph);

// The pairs of overlapping boxes by node name, for a test's message.
std::vector<std::pair<std::string, std::string>> OverlappingBoxes(const TLayoutGraph& graph);
