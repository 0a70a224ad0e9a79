#pragma once
// References of flows that cross into a lower level. Every flow on a process's own level
// that starts or ends at the process is shown on the process's lower level as a reference
// flow (ParentId = the master flow). Its far end is a reference box (terminator, data
// store or process, ParentId = the master object), placed in a column at the left edge
// for flows coming in and at the right edge for flows going out; its process end is left
// free for the user to attach to a process of the lower level. Masters are always the
// objects that are no reference themselves, so deleting a master takes every reference.
//
//   CreateLevelReferences(model, process->ID);   // when the level is opened
//   CreateFlowReferences(model, *flow);          // after an end was attached

#include <cstdint>

class TModel;
class TDataFlow;

// Whether anything (box or flow) is drawn inside the process.
bool HasLowerLevel(const TModel& model, std::int32_t processId);
// Creates the references missing on the process's lower level; nothing for a reference
// process or an unknown ID. Running it again creates nothing new. Returns the number of
// reference flows created.
int CreateLevelReferences(TModel& model, std::int32_t processId);
// Creates the missing references on the lower levels (those that already exist) of the
// processes at the flow's ends. Returns the number of reference flows created.
int CreateFlowReferences(TModel& model, const TDataFlow& flow);
