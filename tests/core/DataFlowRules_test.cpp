/*
 * Tests the editing rules of data-flow diagrams: objects live on a level given by ProcessId (0 for
 * the top, otherwise the ID of the process they sit inside), and a box or flow whose ParentId
 * names another object is a reference to that master. The fixture builds both levels for each
 * test. The tests then cover process numbering, which kinds ConnectDfdObjects will join, freeing
 * and reattaching flow ends, cascading deletes, removing references and the consistency pass.
 * TScriptedUserInteraction collects the messages the code would show, so their text, kind and
 * buttons can be checked.
 */
#include "core/DataFlowRules.h"

#include <gtest/gtest.h>

#include "core/DataStore.h"
#include "core/Process.h"
#include "core/ProcessNumbers.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// A top level with two processes, a terminator and a data store, and a lower level
// inside the first process with a process and a reference to the terminator.
class DataFlowRules : public testing::Test {
 protected:
  // p1, p2, t and s sit on the top level; inner and tRef sit inside p1, and setting tRef's
  // ParentId to t's ID turns tRef into t's reference.
  void SetUp() override {
    p1 = AddProcess(model, 0, {10, 10});
    p2 = AddProcess(model, 0, {200, 10});
    t = AddTerminator(model, 0, {10, 200});
    s = AddDataStore(model, 0, {200, 200});
    inner = AddProcess(model, p1->ID, {10, 10});
    tRef = AddTerminator(model, p1->ID, {100, 100});
    tRef->ParentId = t->ID;
  }
  TDfdEnd P(const TProcess* p) const { return {dfoProcess, p->ID}; }
  TDfdEnd T(const TTerminator* x) const { return {dfoTerminator, x->ID}; }
  TDfdEnd S(const TDataStore* x) const { return {dfoDataStore, x->ID}; }

  TModel model;
  TProcess* p1 = nullptr;
  TProcess* p2 = nullptr;
  TTerminator* t = nullptr;
  TDataStore* s = nullptr;
  TProcess* inner = nullptr;
  TTerminator* tRef = nullptr;
};

// New processes are numbered per level from 1, and NumberText prefixes the number with the
// containing process's number, as in 1.1 for the first process inside process 1.
TEST_F(DataFlowRules, NewObjectsTakeTheLevelPositionAndNextFreeNumber) {
  EXPECT_EQ(0, p1->ProcessId);
  EXPECT_EQ((TPoint{200, 10}), p2->Position);
  EXPECT_EQ(1, p1->ProcessNo);
  EXPECT_EQ(2, p2->ProcessNo);
  EXPECT_EQ("2", p2->NumberText);
  EXPECT_EQ(p1->ID, inner->ProcessId);
  EXPECT_EQ(1, inner->ProcessNo);
  EXPECT_EQ("1.1", inner->NumberText);
  EXPECT_EQ(0, t->ProcessId);
  EXPECT_EQ((TPoint{200, 200}), s->Position);
  EXPECT_EQ("Process1", p1->Name);

  // A gap left by a deleted process is taken first.
  DeleteProcess(model, p1->ID);
  // p1 held number 1, so the next process gets 1 back, and the one after it skips 2, still held by
  // p2, to take 3.
  TProcess* again = AddProcess(model, 0, {0, 0});
  EXPECT_EQ(1, again->ProcessNo);
  TProcess* third = AddProcess(model, 0, {0, 0});
  EXPECT_EQ(3, third->ProcessNo);
}

TEST_F(DataFlowRules, NumberTextsAgreeWithTheLevelWalk) {
  TProcess* deeper = AddProcess(model, inner->ID, {0, 0});
  EXPECT_EQ("1.1.1", deeper->NumberText);
  // A full recompute must give the same text that AddProcess produced when the process was added.
  ComputeProcessNumbers(model);
  EXPECT_EQ("1.1.1", deeper->NumberText);
}

struct TConnectCase {
  const char* Label;
  int From;  // 0 p1, 1 p2, 2 terminator, 3 data store, 4 reference process, 5 missing
  int To;
  bool Creates;
};

class DataFlowConnect : public DataFlowRules, public testing::WithParamInterface<TConnectCase> {
 protected:
  // Case 4 adds a top-level process whose ParentId is p2's ID, so it counts as a reference; any
  // value past 4 gives process 999, which no object has.
  TDfdEnd End(int which) {
    switch (which) {
      case 0:
        return P(p1);
      case 1:
        return P(p2);
      case 2:
        return T(t);
      case 3:
        return S(s);
      case 4: {
        TProcess* ref = AddProcess(model, 0, {0, 0});
        ref->ParentId = p2->ID;
        return P(ref);
      }
      default:
        return {dfoProcess, 999};
    }
  }
};

TEST_P(DataFlowConnect, CreatesAFlowOnlyWhereTheRulesAllow) {
  const TDfdEnd from = End(GetParam().From);
  const TDfdEnd to = End(GetParam().To);
  // Level 7 holds none of these objects, yet an allowed flow is still created and simply records 7
  // as its ProcessId.
  TDataFlow* flow = ConnectDfdObjects(model, 7, from, to);
  if (!GetParam().Creates) {
    EXPECT_EQ(nullptr, flow);
    EXPECT_EQ(0, model.DataFlows.Count());
    return;
  }
  ASSERT_NE(nullptr, flow);
  EXPECT_EQ(7, flow->ProcessId);
  EXPECT_EQ(from, (TDfdEnd{flow->FromObjType, flow->FromId}));
  EXPECT_EQ(to, (TDfdEnd{flow->ToObjType, flow->ToId}));
}

// Allowed: process with terminator in both directions, process to process, data store to process.
// Refused: terminator with data store either way, a reference process at either end, and an end
// naming no object.
INSTANTIATE_TEST_SUITE_P(Cases, DataFlowConnect,
                         testing::Values(TConnectCase{"ProcessToTerminator", 0, 2, true},
                                         TConnectCase{"TerminatorToProcess", 2, 0, true},
                                         TConnectCase{"ProcessToProcess", 0, 1, true},
                                         TConnectCase{"DataStoreToProcess", 3, 1, true},
                                         TConnectCase{"TerminatorToDataStore", 2, 3, false},
                                         TConnectCase{"DataStoreToTerminator", 3, 2, false},
                                         TConnectCase{"ReferenceProcessAsSource", 4, 2, false},
                                         TConnectCase{"ReferenceProcessAsTarget", 0, 4, false},
                                         TConnectCase{"MissingProcess", 5, 2, false}),
                         [](const testing::TestParamInfo<TConnectCase>& param) {
                           return param.param.Label;
                         });

TEST_F(DataFlowRules, ProcessToTerminatorStoresKindsOneAndTwo) {
  TDataFlow* flow = ConnectDfdObjects(model, 0, P(p1), T(t));
  ASSERT_NE(nullptr, flow);
  // Process ends are stored as kind 1 and terminator ends as kind 2, and the first flow is named
  // Flow1.
  EXPECT_EQ(1, flow->FromObjType);
  EXPECT_EQ(2, flow->ToObjType);
  EXPECT_EQ("Flow1", flow->Name);
}

TEST_F(DataFlowRules, DisconnectAndAttachEnds) {
  TDataFlow* flow = ConnectDfdObjects(model, 0, P(p1), S(s));
  // Freeing an end clears its kind and ID to 0 and keeps the given point as that end's position.
  DisconnectFlowTarget(*flow, {40, 50});
  EXPECT_EQ(0, flow->ToObjType);
  EXPECT_EQ(0, flow->ToId);
  EXPECT_EQ((TPoint{40, 50}), flow->ToPosition);
  DisconnectFlowSource(*flow, {1, 2});
  EXPECT_EQ(0, flow->FromObjType);
  EXPECT_EQ((TPoint{1, 2}), flow->FromPosition);

  EXPECT_TRUE(AttachFlowEnd(model, *flow, false, T(t)));
  EXPECT_EQ((TDfdEnd{dfoTerminator, t->ID}), (TDfdEnd{flow->ToObjType, flow->ToId}));
  // A data store at the other end of a terminator joins no process.
  EXPECT_FALSE(AttachFlowEnd(model, *flow, true, S(s)));
  EXPECT_EQ(0, flow->FromObjType);
  // An end naming no object is refused as well, while a process on the flow's own level is
  // accepted.
  EXPECT_FALSE(AttachFlowEnd(model, *flow, true, {dfoProcess, 999}));
  EXPECT_TRUE(AttachFlowEnd(model, *flow, true, P(p2)));
  EXPECT_EQ((TDfdEnd{dfoProcess, p2->ID}), (TDfdEnd{flow->FromObjType, flow->FromId}));
}

TEST_F(DataFlowRules, DeletingAProcessTakesItsLowerLevelAndFlows) {
  TDataFlow* toIt = ConnectDfdObjects(model, 0, P(p2), P(p1));
  TDataFlow* fromIt = ConnectDfdObjects(model, 0, P(p1), T(t));
  TDataFlow* other = ConnectDfdObjects(model, 0, P(p2), S(s));
  TDataFlow* inside = ConnectDfdObjects(model, p1->ID, P(inner), T(tRef));
  TProcess* deeper = AddProcess(model, inner->ID, {0, 0});
  TDataStore* deepStore = AddDataStore(model, deeper->ID, {0, 0});
  // The IDs are taken beforehand because DeleteProcess frees these objects, so the pointers cannot
  // be read afterwards.
  const std::int32_t ids[] = {toIt->ID, fromIt->ID, inside->ID};
  const std::int32_t deepStoreId = deepStore->ID;
  const std::int32_t p1Id = p1->ID, innerId = inner->ID, deeperId = deeper->ID;
  const std::int32_t tRefId = tRef->ID;

  // Deleting p1 removes the flows at either end of it on its level, everything inside it, and
  // likewise everything inside the processes it contains, here deeper and its data store; flows
  // and objects not touching p1 stay.
  DeleteProcess(model, p1Id);

  for (std::int32_t id : {p1Id, innerId, deeperId})
    EXPECT_EQ(nullptr, model.Processes.FindById(id)) << id;
  for (std::int32_t id : ids) EXPECT_EQ(nullptr, model.DataFlows.FindById(id)) << id;
  EXPECT_EQ(nullptr, model.Terminators.FindById(tRefId));
  EXPECT_EQ(nullptr, model.DataStores.FindById(deepStoreId));
  EXPECT_EQ(other, model.DataFlows.FindById(other->ID));
  EXPECT_EQ(p2, model.Processes.FindById(p2->ID));
  EXPECT_EQ(t, model.Terminators.FindById(t->ID));
}

// Two processes each sit inside the other: deleting one must stop instead of looping, removes
// both, and leaves only p1.
TEST_F(DataFlowRules, DeletingProcessesThatContainEachOtherEnds) {
  p2->ProcessId = inner->ID;
  inner->ProcessId = p2->ID;
  const int innerId = inner->ID;
  DeleteProcess(model, p2->ID);
  EXPECT_EQ(nullptr, model.Processes.FindById(innerId));
  EXPECT_EQ(1, model.Processes.Count());
}

struct TBoxDeleteCase {
  const char* Label;
  bool Store;
  bool WithFlow;
  // When set, the box is deleted even with flows attached, and those flows go with it.
  bool ForGood;
  bool Deleted;
  const char* Message;  // "" for none
};

class DataFlowBoxDelete : public DataFlowRules,
                          public testing::WithParamInterface<TBoxDeleteCase> {};

// Each case draws at most one flow from p2 to the box. Without ForGood an attached flow blocks the
// deletion, and one information message with only a Cancel button explains why; with ForGood, or
// without flows, the box is deleted.
TEST_P(DataFlowBoxDelete, RefusesWhileFlowsAttachUnlessForGood) {
  TScriptedUserInteraction ui;
  const TBoxDeleteCase& c = GetParam();
  const TDfdEnd box = c.Store ? S(s) : T(t);
  TDataFlow* flow = c.WithFlow ? ConnectDfdObjects(model, 0, P(p2), box) : nullptr;
  const std::int32_t flowId = flow ? flow->ID : 0;
  const std::int32_t tRefId = tRef->ID;
  const bool deleted = c.Store ? DeleteDataStore(model, box.Id, c.ForGood)
                               : DeleteTerminator(model, box.Id, c.ForGood);
  EXPECT_EQ(c.Deleted, deleted);
  EXPECT_EQ(c.Deleted, !DfdEndExists(model, box));
  if (std::string(c.Message).empty()) {
    EXPECT_TRUE(ui.Messages.empty());
  } else {
    ASSERT_EQ(1u, ui.Messages.size());
    EXPECT_EQ(c.Message, ui.Messages[0].Text);
    EXPECT_EQ(TMessageKind::Information, ui.Messages[0].Kind);
    EXPECT_EQ(static_cast<TMsgButtons>(mbCancel), ui.Messages[0].Buttons);
  }
  if (flowId) {
    EXPECT_EQ(c.Deleted, model.DataFlows.FindById(flowId) == nullptr);
  }
  // The terminator's reference on the lower level goes with the master.
  if (!c.Store) {
    EXPECT_EQ(c.Deleted, model.Terminators.FindById(tRefId) == nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFlowBoxDelete,
    testing::Values(
        TBoxDeleteCase{"TerminatorWithoutFlows", false, false, false, true, ""},
        TBoxDeleteCase{"TerminatorWithFlow", false, true, false, false,
                       "First, remove all data flows\r\npointing to or out of terminator"},
        TBoxDeleteCase{"TerminatorForGood", false, true, true, true, ""},
        TBoxDeleteCase{"DataStoreWithFlow", true, true, false, false,
                       "First, remove all data flows\r\npointing to or out of data store"},
        TBoxDeleteCase{"DataStoreForGood", true, true, true, true, ""}),
    [](const testing::TestParamInfo<TBoxDeleteCase>& param) { return param.param.Label; });

// The flow on p1's level becomes master's reference through its ParentId, so deleting the master
// takes both and leaves keep as the only flow.
TEST_F(DataFlowRules, DeletingAFlowTakesItsReferences) {
  TDataFlow* master = ConnectDfdObjects(model, 0, P(p1), T(t));
  TDataFlow* ref = ConnectDfdObjects(model, p1->ID, P(inner), T(tRef));
  ref->ParentId = master->ID;
  TDataFlow* keep = ConnectDfdObjects(model, 0, P(p2), T(t));
  DeleteDataFlow(model, master->ID);
  EXPECT_EQ(1, model.DataFlows.Count());
  EXPECT_EQ(keep, model.DataFlows.Items(0));
}

TEST_F(DataFlowRules, RemovingAReferenceTouchesOnlyItsLevel) {
  TDataFlow* inside = ConnectDfdObjects(model, p1->ID, P(inner), T(tRef));
  TDataFlow* top = ConnectDfdObjects(model, 0, P(p1), T(t));
  EXPECT_FALSE(RemoveReferenceFromLevel(model, T(t)));  // the master is no reference
  EXPECT_FALSE(RemoveReferenceFromLevel(model, P(inner)));
  const std::int32_t insideId = inside->ID;
  // Removing a reference also removes the flows attached to it on its level; the master and its
  // top-level flow stay.
  EXPECT_TRUE(RemoveReferenceFromLevel(model, T(tRef)));
  EXPECT_EQ(nullptr, model.DataFlows.FindById(insideId));
  EXPECT_EQ(top, model.DataFlows.FindById(top->ID));
  EXPECT_EQ(t, model.Terminators.FindById(t->ID));
  EXPECT_EQ(1, model.Terminators.Count());

  TDataStore* sRef = AddDataStore(model, p1->ID, {0, 0});
  sRef->ParentId = s->ID;
  EXPECT_TRUE(RemoveReferenceFromLevel(model, S(sRef)));
  EXPECT_EQ(1, model.DataStores.Count());
}

// The broken flow points at a master, but its source process no longer exists; the orphan's
// ParentId names no flow at all; fine has neither problem.
TEST_F(DataFlowRules, ConsistencyPassReportsAndDropsBrokenFlows) {
  TScriptedUserInteraction ui;
  TDataFlow* master = ConnectDfdObjects(model, 0, P(p1), T(t));
  master->Name = "Orders";
  TDataFlow* broken = ConnectDfdObjects(model, 0, P(p2), T(t));
  broken->ParentId = master->ID;
  broken->FromId = 999;  // its process is gone
  TDataFlow* orphan = ConnectDfdObjects(model, 0, P(p2), S(s));
  orphan->ParentId = 555;  // its master is gone
  TDataFlow* fine = ConnectDfdObjects(model, 0, S(s), P(p1));
  const std::int32_t brokenId = broken->ID;

  // Each problem is counted and reported once, in the flows' order; the broken flow's message
  // carries the master's name, the flow's ID and the master's ID, while the orphan's message is
  // generic.
  EXPECT_EQ(2, CheckDataFlowConsistency(model));
  ASSERT_EQ(2u, ui.Messages.size());
  EXPECT_EQ(
      "dfd name Orders id " + std::to_string(brokenId) + " parentid " + std::to_string(master->ID),
      ui.Messages[0].Text);
  EXPECT_EQ("Master data flow is missing", ui.Messages[1].Text);
  for (const auto& m : ui.Messages) {
    EXPECT_EQ(TMessageKind::Warning, m.Kind);
    EXPECT_EQ(static_cast<TMsgButtons>(mbOK), m.Buttons);
  }
  // Only the broken flow is deleted; the orphan is reported but kept.
  EXPECT_EQ(nullptr, model.DataFlows.FindById(brokenId));
  EXPECT_EQ(orphan, model.DataFlows.FindById(orphan->ID));
  EXPECT_EQ(fine, model.DataFlows.FindById(fine->ID));

  ui.Messages.clear();
  EXPECT_EQ(1, CheckDataFlowConsistency(model));  // the orphan stays and is told again
}

TEST_F(DataFlowRules, ProcessesOnLevelListsOnlyThatLevel) {
  // Processes come back in the order they were added, and FlowsAt counts the flows at an end in
  // either direction.
  EXPECT_EQ((std::vector<TProcess*>{p1, p2}), ProcessesOnLevel(model, 0));
  EXPECT_EQ((std::vector<TProcess*>{inner}), ProcessesOnLevel(model, p1->ID));
  EXPECT_EQ(0, FlowsAt(model, P(p1)));
  ConnectDfdObjects(model, 0, P(p1), T(t));
  ConnectDfdObjects(model, 0, P(p2), P(p1));
  EXPECT_EQ(2, FlowsAt(model, P(p1)));
}

}  // namespace
