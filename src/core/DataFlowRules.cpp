/*
 * Implements the diagram rules on a TModel whose processes, terminators, data stores and flows sit
 * in separate lists, linked by ProcessId (the level that holds an object) and ParentId (the master
 * of a reference). The Add functions place a box on a level. Connecting or attaching a flow end
 * first checks the ends with DfdEndExists and IsReferenceProcess, then calls CreateFlowReferences
 * so that lower levels that already exist gain the reference flow. Each deletion collects IDs
 * before removing anything and removes flows before boxes, through DeleteDataFlow, so that
 * reference flows and unused reference boxes go too. CheckDataFlowConsistency reports through the
 * user interaction and drops flows whose process end is gone.
 */
#include "core/DataFlowRules.h"

#include <algorithm>
#include <set>

#include "core/DataFlowReferences.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Removes one ID at a time; callers gather the IDs first so that no list changes while it is being
// iterated.
template <class List>
void RemoveIds(List& list, const std::vector<std::int32_t>& ids) {
  for (std::int32_t id : ids) list.RemoveById(id);
}

// The flows that start or end at any of the objects of one kind.
std::vector<std::int32_t> FlowsTouching(const TModel& model, std::int32_t kind,
                                        const std::set<std::int32_t>& ids) {
  // Each flow is listed at most once, even when both of its ends are in the set.
  std::vector<std::int32_t> found;
  for (const TDataFlow* f : model.DataFlows)
    if ((f->FromObjType == kind && ids.count(f->FromId)) ||
        (f->ToObjType == kind && ids.count(f->ToId)))
      found.push_back(f->ID);
  return found;
}

// The FindById check skips IDs that are already gone: deleting a master also removes its
// references, which may come later in the vector, and DeleteProcess can list the same flow twice.
void DeleteFlows(TModel& model, const std::vector<std::int32_t>& ids) {
  for (std::int32_t id : ids)
    if (model.DataFlows.FindById(id)) DeleteDataFlow(model, id);
}

// Whether the end is a box that refers to an object of another level.
bool IsReferenceBox(const TModel& model, TDfdEnd end) {
  // A missing object counts as no reference, so RemoveBox is never reached for it.
  switch (end.Kind) {
    case dfoProcess:
      return IsReferenceProcess(model, end);
    case dfoTerminator: {
      const TTerminator* t = model.Terminators.FindById(end.Id);
      return t && t->ParentId != 0;
    }
    case dfoDataStore: {
      const TDataStore* s = model.DataStores.FindById(end.Id);
      return s && s->ParentId != 0;
    }
    default:
      return false;
  }
}

// A free end (dfoNone) or any other kind removes nothing.
void RemoveBox(TModel& model, TDfdEnd end) {
  if (end.Kind == dfoProcess)
    model.Processes.RemoveById(end.Id);
  else if (end.Kind == dfoTerminator)
    model.Terminators.RemoveById(end.Id);
  else if (end.Kind == dfoDataStore)
    model.DataStores.RemoveById(end.Id);
}

// Returns the object so that the Add functions can place it and use it in one expression.
template <class T>
T* PlaceNew(T* object, std::int32_t level, TPoint position) {
  object->ProcessId = level;
  object->Position = position;
  return object;
}

// A terminator or data store with its references; the kind decides the list and the text.
template <class List>
bool DeleteBox(TModel& model, List& list, std::int32_t kind, std::int32_t id, bool forGood,
               const char* refusal) {
  // An unknown ID returns false without showing any message.
  if (!list.FindById(id)) return false;
  // The box plus the objects whose ParentId is this ID; when the ID is itself a reference, its
  // master is not included.
  std::set<std::int32_t> ids{id};
  for (const auto* object : list)
    if (object->ParentId == id) ids.insert(object->ID);
  const std::vector<std::int32_t> flows = FlowsTouching(model, kind, ids);
  // The refusal also counts flows at the references, so a flow on a lower level blocks the
  // deletion of the master.
  if (!forGood && !flows.empty()) {
    UserInteraction().ShowMessage(TMessageKind::Information, refusal, mbCancel);
    return false;
  }
  DeleteFlows(model, flows);
  RemoveIds(list, std::vector<std::int32_t>(ids.begin(), ids.end()));
  return true;
}

}  // namespace

// For example, with 1, 2 and 4 taken on the level the result is 3; on an empty level it is 1.
// Reference processes on the level count as taken too.
std::int32_t NextProcessNo(const TModel& model, std::int32_t level) {
  std::set<std::int32_t> taken;
  for (const TProcess* p : model.Processes)
    if (p->ProcessId == level) taken.insert(p->ProcessNo);
  std::int32_t number = 1;
  while (taken.count(number)) ++number;
  return number;
}

std::string ProcessNumberText(const TModel& model, std::int32_t level, std::int32_t number) {
  // Level 0, or a level ID that names no process, gives the bare number.
  const TProcess* owner = level ? model.Processes.FindById(level) : nullptr;
  if (!owner) return std::to_string(number);
  // Owner text "2.1" and number 3 give "2.1.3"; an owner with empty text and ProcessNo 4 gives
  // "4.3".
  const std::string prefix =
      owner->NumberText.empty() ? std::to_string(owner->ProcessNo) : owner->NumberText;
  return prefix + "." + std::to_string(number);
}

TProcess* AddProcess(TModel& model, std::int32_t level, TPoint position) {
  // The number is taken before AddNew, so the new process's unset number cannot count as taken.
  const std::int32_t number = NextProcessNo(model, level);
  TProcess* p = PlaceNew(model.Processes.AddNew(), level, position);
  p->ProcessNo = number;
  p->NumberText = ProcessNumberText(model, level, number);
  return p;
}

TDataStore* AddDataStore(TModel& model, std::int32_t level, TPoint position) {
  return PlaceNew(model.DataStores.AddNew(), level, position);
}

TTerminator* AddTerminator(TModel& model, std::int32_t level, TPoint position) {
  return PlaceNew(model.Terminators.AddNew(), level, position);
}

// A free end or an unknown kind is false, so a free end never passes CanConnect or AttachFlowEnd.
bool DfdEndExists(const TModel& model, TDfdEnd end) {
  switch (end.Kind) {
    case dfoProcess:
      return model.Processes.FindById(end.Id) != nullptr;
    case dfoTerminator:
      return model.Terminators.FindById(end.Id) != nullptr;
    case dfoDataStore:
      return model.DataStores.FindById(end.Id) != nullptr;
    default:
      return false;
  }
}

bool IsReferenceProcess(const TModel& model, TDfdEnd end) {
  if (end.Kind != dfoProcess) return false;
  const TProcess* p = model.Processes.FindById(end.Id);
  return p && p->ParentId != 0;
}

// Only reference processes are refused; reference terminators and data stores may be joined. A
// terminator joined to a data store is refused because neither end is a process.
bool CanConnect(const TModel& model, TDfdEnd from, TDfdEnd to) {
  if (!DfdEndExists(model, from) || !DfdEndExists(model, to)) return false;
  if (IsReferenceProcess(model, from) || IsReferenceProcess(model, to)) return false;
  return from.Kind == dfoProcess || to.Kind == dfoProcess;
}

// The flow gets no type, positions or break points here.
TDataFlow* ConnectDfdObjects(TModel& model, std::int32_t level, TDfdEnd from, TDfdEnd to) {
  if (!CanConnect(model, from, to)) return nullptr;
  TDataFlow* flow = model.DataFlows.AddNew();
  flow->ProcessId = level;
  flow->FromObjType = from.Kind;
  flow->FromId = from.Id;
  flow->ToObjType = to.Kind;
  flow->ToId = to.Id;
  // Called only after both ends are set, because it reads them.
  CreateFlowReferences(model, *flow);
  return flow;
}

// Only the flow's own fields change; references on lower levels stay as they are.
void DisconnectFlowSource(TDataFlow& flow, TPoint freePosition) {
  flow.FromObjType = dfoNone;
  flow.FromId = 0;
  flow.FromPosition = freePosition;
}

void DisconnectFlowTarget(TDataFlow& flow, TPoint freePosition) {
  flow.ToObjType = dfoNone;
  flow.ToId = 0;
  flow.ToPosition = freePosition;
}

// If the other end is a terminator and the new end a data store, the call is refused. If the other
// end is free, a terminator is accepted, so for a while a flow can join no process.
bool AttachFlowEnd(TModel& model, TDataFlow& flow, bool source, TDfdEnd end) {
  if (!DfdEndExists(model, end) || IsReferenceProcess(model, end)) return false;
  const TDfdEnd other =
      source ? TDfdEnd{flow.ToObjType, flow.ToId} : TDfdEnd{flow.FromObjType, flow.FromId};
  // A free other end may still become a process; an attached one must be one of the two.
  if (other.Kind != dfoNone && other.Kind != dfoProcess && end.Kind != dfoProcess) return false;
  (source ? flow.FromObjType : flow.ToObjType) = end.Kind;
  (source ? flow.FromId : flow.ToId) = end.Id;
  // References are added only for process ends whose lower level already holds something.
  CreateFlowReferences(model, flow);
  return true;
}

// Kind and ID are compared together, because an end is identified by both.
bool FlowTouches(const TDataFlow& flow, TDfdEnd end) {
  return (flow.FromObjType == end.Kind && flow.FromId == end.Id) ||
         (flow.ToObjType == end.Kind && flow.ToId == end.Id);
}

// Counts flows on every level, reference flows included.
int FlowsAt(const TModel& model, TDfdEnd end) {
  int count = 0;
  for (const TDataFlow* f : model.DataFlows)
    if (FlowTouches(*f, end)) ++count;
  return count;
}

void DeleteProcess(TModel& model, std::int32_t processId) {
  if (!model.Processes.FindById(processId)) return;
  // The process, its references, and every process below them, each once (the walk also
  // ends on levels that contain each other).
  std::set<std::int32_t> processes{processId};
  // Direct references of the process are added first, so the levels inside them are also walked.
  for (const TProcess* p : model.Processes)
    if (p->ParentId == processId) processes.insert(p->ID);
  // Each pass adds every process lying on a level already in the set. insert().second is true only
  // for a new ID, so the loop ends on the first pass that adds nothing, even when levels contain
  // each other.
  for (bool grew = true; grew;) {
    grew = false;
    for (const TProcess* p : model.Processes)
      if (processes.count(p->ProcessId) && processes.insert(p->ID).second) grew = true;
  }
  // The flows at any collected process plus every flow lying on their levels; duplicates are
  // skipped in DeleteFlows.
  std::vector<std::int32_t> flows = FlowsTouching(model, dfoProcess, processes);
  for (const TDataFlow* f : model.DataFlows)
    if (processes.count(f->ProcessId)) flows.push_back(f->ID);
  DeleteFlows(model, flows);
  // The stores and terminators that lie inside the collected levels.
  std::vector<std::int32_t> stores, terminators;
  for (const TDataStore* s : model.DataStores)
    if (processes.count(s->ProcessId)) stores.push_back(s->ID);
  for (const TTerminator* t : model.Terminators)
    if (processes.count(t->ProcessId)) terminators.push_back(t->ID);
  RemoveIds(model.DataStores, stores);
  RemoveIds(model.Terminators, terminators);
  RemoveIds(model.Processes, std::vector<std::int32_t>(processes.begin(), processes.end()));
}

bool DeleteTerminator(TModel& model, std::int32_t terminatorId, bool forGood) {
  return DeleteBox(model, model.Terminators, dfoTerminator, terminatorId, forGood,
                   kMsgFirstRemoveTerminatorFlows);
}

bool DeleteDataStore(TModel& model, std::int32_t dataStoreId, bool forGood) {
  return DeleteBox(model, model.DataStores, dfoDataStore, dataStoreId, forGood,
                   kMsgFirstRemoveDataStoreFlows);
}

void DeleteDataFlow(TModel& model, std::int32_t flowId) {
  std::vector<std::int32_t> ids{flowId};
  // The reference boxes at the references' ends, with their levels.
  std::vector<std::pair<TDfdEnd, std::int32_t>> ends;
  for (const TDataFlow* f : model.DataFlows)
    if (f->ParentId == flowId && f->ID != flowId) {
      ids.push_back(f->ID);
      // Both ends are recorded with the reference's level; free ends are recorded too, but
      // IsReferenceBox rejects them.
      ends.push_back({{f->FromObjType, f->FromId}, f->ProcessId});
      ends.push_back({{f->ToObjType, f->ToId}, f->ProcessId});
    }
  // The flows are removed before the usage check so that they do not keep their own boxes alive.
  RemoveIds(model.DataFlows, ids);
  // A reference box that showed only these flows goes with them.
  for (const auto& [end, level] : ends) {
    bool used = false;
    for (const TDataFlow* f : model.DataFlows)
      if (f->ProcessId == level && FlowTouches(*f, end)) used = true;
    // A box stays while any remaining flow on that level touches it, and only reference boxes are
    // removed.
    if (!used && IsReferenceBox(model, end)) RemoveBox(model, end);
  }
}

bool RemoveReferenceFromLevel(TModel& model, TDfdEnd reference) {
  std::int32_t level = 0;
  // Reference processes are not handled here and give false.
  if (reference.Kind == dfoTerminator) {
    const TTerminator* t = model.Terminators.FindById(reference.Id);
    if (!t || t->ParentId == 0) return false;
    level = t->ProcessId;
  } else if (reference.Kind == dfoDataStore) {
    const TDataStore* s = model.DataStores.FindById(reference.Id);
    if (!s || s->ParentId == 0) return false;
    level = s->ProcessId;
  } else {
    return false;
  }
  std::vector<std::int32_t> flows;
  // Only flows on the box's own level are deleted; each of them also takes its own references.
  for (const TDataFlow* f : model.DataFlows)
    if (f->ProcessId == level && FlowTouches(*f, reference)) flows.push_back(f->ID);
  DeleteFlows(model, flows);
  if (reference.Kind == dfoTerminator)
    model.Terminators.RemoveById(reference.Id);
  else
    model.DataStores.RemoveById(reference.Id);
  return true;
}

int CheckDataFlowConsistency(TModel& model) {
  // Only process ends are checked; a missing terminator or data store at an end is not reported.
  auto missingProcess = [&](std::int32_t kind, std::int32_t id) {
    return kind == dfoProcess && !model.Processes.FindById(id);
  };
  int reports = 0;
  std::vector<std::int32_t> broken;
  for (const TDataFlow* f : model.DataFlows) {
    if (missingProcess(f->FromObjType, f->FromId) || missingProcess(f->ToObjType, f->ToId)) {
      // The message names the master flow when it exists, otherwise the flow itself.
      const TDataFlow* master = f->ParentId ? model.DataFlows.FindById(f->ParentId) : f;
      const std::string name = master ? master->Name : f->Name;
      UserInteraction().ShowMessage(TMessageKind::Warning,
                                    Format(kMsgFlowProcessMissing, name, f->ID, f->ParentId), mbOK);
      // Collected and removed after the loop, straight from the list, so the reference flows and
      // boxes of a removed flow are left.
      broken.push_back(f->ID);
      ++reports;
    } else if (f->ParentId != 0 && !model.DataFlows.FindById(f->ParentId)) {
      UserInteraction().ShowMessage(TMessageKind::Warning, kMsgMasterFlowMissing, mbOK);
      ++reports;
    }
  }
  RemoveIds(model.DataFlows, broken);
  return reports;
}

std::vector<TProcess*> ProcessesOnLevel(const TModel& model, std::int32_t level) {
  std::vector<TProcess*> found;
  for (TProcess* p : model.Processes)
    if (p->ProcessId == level) found.push_back(p);
  return found;
}
