#pragma once
// One level of the data-flow diagram in a container: the shapes of the processes, data
// stores, terminators and flows whose level is the given process (0 the top level), and
// the routing of the flows over the sides of their boxes.
//
//   BuildDfdLevel(graph, model, model.IdProcess);
//   RouteDataFlows(graph);

#include <cstdint>
#include <vector>

#include "core/DataFlowRules.h"

class tgraphcontext;
class TModel;
class TGrShapeDFD;
class TGrDataFlow;

// Creates the shapes of the level's objects in the container (which should be empty).
// References show their master's name; a flow end whose box is not on the level is free.
void BuildDfdLevel(tgraphcontext& graph, TModel& model, std::int32_t level);
// Chooses each attached end's side (towards the other end), orders the flows along each
// side by their slope keys, spaces them 10 units apart and puts the routes.
void RouteDataFlows(tgraphcontext& graph);
// The box shown for an object, or none.
TGrShapeDFD* FindDfdBox(const tgraphcontext& graph, TDfdEnd end);
std::vector<TGrShapeDFD*> DfdBoxes(const tgraphcontext& graph);
std::vector<TGrDataFlow*> DataFlowLines(const tgraphcontext& graph);
