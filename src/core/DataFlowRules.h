#pragma once
// The rules of the levelled data-flow diagram: creating processes, data stores,
// terminators and flows on a level, attaching and detaching flow ends, deleting with the
// lower levels and attached flows, removing references from a level, and the consistency
// pass run when the process tree is rebuilt. Questions and warnings go through the user
// interaction.
//
//   TProcess* p = AddProcess(model, 0, {100, 100});        // number 1, text "1"
//   TTerminator* t = AddTerminator(model, 0, {300, 100});
//   TDataFlow* f = ConnectDfdObjects(model, 0, {dfoProcess, p->ID}, {dfoTerminator, t->ID});

#include <cstdint>
#include <string>
#include <vector>

#include "core/DataFlow.h"
#include "core/Point.h"

class TModel;
class TProcess;
class TDataStore;
class TTerminator;

// One end of a flow: the kind code (dfoProcess, dfoTerminator, dfoDataStore) and the ID.
struct TDfdEnd {
  std::int32_t Kind = dfoNone;
  std::int32_t Id = 0;
  bool operator==(const TDfdEnd&) const = default;
};

inline constexpr const char* kMsgFirstRemoveTerminatorFlows =
    "First, remove all data flows\r\npointing to or out of terminator";
inline constexpr const char* kMsgFirstRemoveDataStoreFlows =
    "First, remove all data flows\r\npointing to or out of data store";
inline constexpr const char* kMsgFlowProcessMissing = "dfd name %s id %d parentid %d";
inline constexpr const char* kMsgMasterFlowMissing = "Master data flow is missing";

// The smallest process number not yet taken on the level (from 1).
std::int32_t NextProcessNo(const TModel& model, std::int32_t level);
// The number text of a process numbered `number` on the level: the level process's text,
// a dot and the number; the number alone on the top level.
std::string ProcessNumberText(const TModel& model, std::int32_t level, std::int32_t number);

// New objects on the level at the position (their top-left corner).
TProcess* AddProcess(TModel& model, std::int32_t level, TPoint position);
TDataStore* AddDataStore(TModel& model, std::int32_t level, TPoint position);
TTerminator* AddTerminator(TModel& model, std::int32_t level, TPoint position);

// Whether the end names an object of the model.
bool DfdEndExists(const TModel& model, TDfdEnd end);
// Whether the end is a process that refers to a process of another level.
bool IsReferenceProcess(const TModel& model, TDfdEnd end);
// Whether a flow may join the two ends: both exist, neither is a reference process and at
// least one is a process.
bool CanConnect(const TModel& model, TDfdEnd from, TDfdEnd to);
// A new flow on the level between the ends, or none when CanConnect refuses. A process end
// whose lower level exists gets the flow's reference there.
TDataFlow* ConnectDfdObjects(TModel& model, std::int32_t level, TDfdEnd from, TDfdEnd to);

// Detaches an end: its kind and ID become 0 and the free-end position is stored.
void DisconnectFlowSource(TDataFlow& flow, TPoint freePosition);
void DisconnectFlowTarget(TDataFlow& flow, TPoint freePosition);
// Attaches the source (or target) end to an object; false (and nothing changes) when the
// object does not exist, is a reference process, or the flow would join no process. A
// process whose lower level exists gets the flow's reference there.
bool AttachFlowEnd(TModel& model, TDataFlow& flow, bool source, TDfdEnd end);

// Whether a flow starts or ends at the object.
bool FlowTouches(const TDataFlow& flow, TDfdEnd end);
// The number of flows (on any level) that start or end at the object.
int FlowsAt(const TModel& model, TDfdEnd end);

// Deletes a process with its whole lower level (recursively), its references, the flows
// attached to it, then the process. Nothing for an unknown ID.
void DeleteProcess(TModel& model, std::int32_t processId);
// Deletes a terminator (or data store) with its references. Unless forGood, refuses while
// any flow starts or ends there: shows the information text (one Cancel button) and
// returns false. For good, the attached flows go with it.
bool DeleteTerminator(TModel& model, std::int32_t terminatorId, bool forGood);
bool DeleteDataStore(TModel& model, std::int32_t dataStoreId, bool forGood);
// Deletes a flow and the flows that refer to it.
void DeleteDataFlow(TModel& model, std::int32_t flowId);
// Removes a reference terminator or data store from its level, with the flows of that
// level attached to it. False when the object is not a reference.
bool RemoveReferenceFromLevel(TModel& model, TDfdEnd reference);

// The consistency pass: a flow whose process end names a process that no longer exists
// is reported ("dfd name %s id %d parentid %d") and deleted; a reference flow whose master
// is missing is reported ("Master data flow is missing"). Returns the number of reports.
int CheckDataFlowConsistency(TModel& model);

// The processes directly inside a level, in list order.
std::vector<TProcess*> ProcessesOnLevel(const TModel& model, std::int32_t level);
