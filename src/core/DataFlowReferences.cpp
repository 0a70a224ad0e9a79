#include "core/DataFlowReferences.h"

#include <algorithm>
#include <vector>

#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"

namespace {

// The left column of reference boxes, the least X of the right one, how far the right
// one keeps from the level's own boxes, and the rows' height.
constexpr int kLeftColumn = 10;
constexpr int kMinRightColumn = 400;
constexpr int kRightMargin = 150;
constexpr int kRowHeight = 80;
// Where a reference flow's free process end lies from its column.
constexpr TPoint kFreeEndFromLeft{160, 20};
constexpr TPoint kFreeEndFromRight{-100, 20};
// Chains of references are followed at most this far (a hostile file may loop).
constexpr int kMaxChain = 100;

// The object that is no reference at the end of an object's ParentId chain.
template <class List>
std::int32_t MasterId(const List& list, std::int32_t id) {
  for (int depth = 0; depth < kMaxChain; ++depth) {
    const auto* object = list.FindById(id);
    if (!object || object->ParentId == 0 || !list.FindById(object->ParentId)) return id;
    id = object->ParentId;
  }
  return id;
}

template <class List>
bool HasObjectOn(const List& list, std::int32_t level) {
  for (const auto* o : list)
    if (o->ProcessId == level) return true;
  return false;
}

// Whether the level shows a reference of the master flow.
bool ShowsFlow(const TModel& model, std::int32_t level, std::int32_t masterId) {
  for (const TDataFlow* f : model.DataFlows)
    if (f->ProcessId == level && f->ParentId == masterId) return true;
  return false;
}

// The top of the next free row of a column: below the reference boxes and free flow ends
// already there.
int NextRow(const TModel& model, std::int32_t level, int x) {
  int y = kLeftColumn;
  auto take = [&](std::int32_t processId, std::int32_t parentId, TPoint at) {
    if (processId == level && parentId != 0 && at.X == x) y = std::max(y, at.Y + kRowHeight);
  };
  for (const TProcess* p : model.Processes) take(p->ProcessId, p->ParentId, p->Position);
  for (const TTerminator* t : model.Terminators) take(t->ProcessId, t->ParentId, t->Position);
  for (const TDataStore* s : model.DataStores) take(s->ProcessId, s->ParentId, s->Position);
  for (const TDataFlow* f : model.DataFlows) {
    if (f->FromObjType == dfoNone) take(f->ProcessId, f->ParentId, f->FromPosition);
    if (f->ToObjType == dfoNone) take(f->ProcessId, f->ParentId, f->ToPosition);
  }
  return y;
}

// The right column: clear of the level's own boxes.
int RightColumn(const TModel& model, std::int32_t level) {
  int x = kMinRightColumn;
  auto take = [&](std::int32_t processId, std::int32_t parentId, TPoint at) {
    if (processId == level && parentId == 0) x = std::max(x, at.X + kRightMargin);
  };
  for (const TProcess* p : model.Processes) take(p->ProcessId, p->ParentId, p->Position);
  for (const TTerminator* t : model.Terminators) take(t->ProcessId, t->ParentId, t->Position);
  for (const TDataStore* s : model.DataStores) take(s->ProcessId, s->ParentId, s->Position);
  return x;
}

template <class List>
std::int32_t FindReferenceOn(const List& list, std::int32_t level, std::int32_t masterId) {
  for (const auto* o : list)
    if (o->ProcessId == level && o->ParentId == masterId) return o->ID;
  return 0;
}

template <class List>
std::int32_t AddReferenceTo(List& list, std::int32_t level, std::int32_t masterId, TPoint at) {
  auto* reference = list.AddNew();
  reference->ProcessId = level;
  reference->ParentId = masterId;
  reference->Position = at;
  return reference->ID;
}

// The reference box on the level standing for the object at a far end, created at the
// point when the level has none yet; a zero ID when the end names nothing.
std::int32_t ReferenceBox(TModel& model, std::int32_t level, TDfdEnd far, TPoint at) {
  switch (far.Kind) {
    case dfoProcess: {
      if (!model.Processes.FindById(far.Id)) return 0;
      const std::int32_t master = MasterId(model.Processes, far.Id);
      const std::int32_t found = FindReferenceOn(model.Processes, level, master);
      return found ? found : AddReferenceTo(model.Processes, level, master, at);
    }
    case dfoTerminator: {
      if (!model.Terminators.FindById(far.Id)) return 0;
      const std::int32_t master = MasterId(model.Terminators, far.Id);
      const std::int32_t found = FindReferenceOn(model.Terminators, level, master);
      return found ? found : AddReferenceTo(model.Terminators, level, master, at);
    }
    case dfoDataStore: {
      if (!model.DataStores.FindById(far.Id)) return 0;
      const std::int32_t master = MasterId(model.DataStores, far.Id);
      const std::int32_t found = FindReferenceOn(model.DataStores, level, master);
      return found ? found : AddReferenceTo(model.DataStores, level, master, at);
    }
    default:
      return 0;
  }
}

// Where a box stands; the fallback for an end that names nothing.
TPoint BoxPosition(const TModel& model, TDfdEnd end, TPoint fallback) {
  if (end.Kind == dfoProcess)
    if (const TProcess* p = model.Processes.FindById(end.Id)) return p->Position;
  if (end.Kind == dfoTerminator)
    if (const TTerminator* t = model.Terminators.FindById(end.Id)) return t->Position;
  if (end.Kind == dfoDataStore)
    if (const TDataStore* s = model.DataStores.FindById(end.Id)) return s->Position;
  return fallback;
}

TPoint Offset(TPoint p, TPoint by) {
  return {p.X + by.X, p.Y + by.Y};
}

// One reference flow on the process's lower level for the crossing flow (ID).
void AddReferenceFlow(TModel& model, std::int32_t flowId, std::int32_t processId) {
  const std::int32_t level = processId;
  const TDataFlow& crossing = *model.DataFlows.FindById(flowId);
  const bool in = crossing.ToObjType == dfoProcess && crossing.ToId == processId;
  const bool out = crossing.FromObjType == dfoProcess && crossing.FromId == processId;
  const TDfdEnd from{crossing.FromObjType, crossing.FromId};
  const TDfdEnd to{crossing.ToObjType, crossing.ToId};
  const std::int32_t master = MasterId(model.DataFlows, flowId);
  const std::int32_t type = crossing.Type;

  TDataFlow* reference = model.DataFlows.AddNew();
  reference->ProcessId = level;
  reference->ParentId = master;
  reference->Type = type;
  if (in && out) {
    // A flow from the process to itself: both ends free, one in each column.
    const int right = RightColumn(model, level);
    reference->FromPosition = {right, NextRow(model, level, right)};
    reference->ToPosition = {kLeftColumn, NextRow(model, level, kLeftColumn)};
    return;
  }
  const int x = in ? kLeftColumn : RightColumn(model, level);
  const TPoint corner{x, NextRow(model, level, x)};
  const TDfdEnd far = in ? from : to;
  const std::int32_t box = ReferenceBox(model, level, far, corner);
  const TDfdEnd farEnd = box ? TDfdEnd{far.Kind, box} : TDfdEnd{};
  // Next to the box, which may have been shown already elsewhere.
  const TPoint freeProcessEnd =
      Offset(BoxPosition(model, farEnd, corner), in ? kFreeEndFromLeft : kFreeEndFromRight);
  const TPoint farFree = Offset(corner, {0, kFreeEndFromLeft.Y});
  if (in) {
    reference->FromObjType = farEnd.Kind;
    reference->FromId = farEnd.Id;
    if (!box) reference->FromPosition = farFree;
    reference->ToPosition = freeProcessEnd;
  } else {
    reference->ToObjType = farEnd.Kind;
    reference->ToId = farEnd.Id;
    if (!box) reference->ToPosition = farFree;
    reference->FromPosition = freeProcessEnd;
  }
}

}  // namespace

bool HasLowerLevel(const TModel& model, std::int32_t processId) {
  if (processId == 0) return false;
  return HasObjectOn(model.Processes, processId) || HasObjectOn(model.Terminators, processId) ||
         HasObjectOn(model.DataStores, processId) || HasObjectOn(model.DataFlows, processId);
}

int CreateLevelReferences(TModel& model, std::int32_t processId) {
  const TProcess* process = model.Processes.FindById(processId);
  if (!process || process->ParentId != 0) return 0;
  const std::int32_t own = process->ProcessId;
  // Collected first: the references are added to the same list.
  std::vector<std::int32_t> crossing;
  for (const TDataFlow* f : model.DataFlows)
    if (f->ProcessId == own && f->ProcessId != processId &&
        FlowTouches(*f, {dfoProcess, processId}))
      crossing.push_back(f->ID);
  int created = 0;
  for (std::int32_t id : crossing) {
    const std::int32_t master = MasterId(model.DataFlows, id);
    if (ShowsFlow(model, processId, master)) continue;
    AddReferenceFlow(model, id, processId);
    ++created;
  }
  return created;
}

int CreateFlowReferences(TModel& model, const TDataFlow& flow) {
  const std::int32_t ends[] = {flow.FromObjType == dfoProcess ? flow.FromId : 0,
                               flow.ToObjType == dfoProcess ? flow.ToId : 0};
  int created = 0;
  for (std::int32_t id : ends)
    if (id && HasLowerLevel(model, id)) created += CreateLevelReferences(model, id);
  return created;
}
