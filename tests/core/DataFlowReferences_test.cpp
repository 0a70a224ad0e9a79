#include "core/DataFlowReferences.h"

#include <gtest/gtest.h>

#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// The top level: a customer terminator sends orders to the process, which saves them in a
// data store and passes them on to a second process; the second process answers the
// customer (a flow the first process does not touch).
class DataFlowReferences : public testing::Test {
 protected:
  void SetUp() override {
    process = AddProcess(model, 0, {200, 100});
    other = AddProcess(model, 0, {500, 100});
    customer = AddTerminator(model, 0, {10, 100});
    store = AddDataStore(model, 0, {200, 300});
    order = ConnectDfdObjects(model, 0, T(customer), P(process));
    save = ConnectDfdObjects(model, 0, P(process), S(store));
    pass = ConnectDfdObjects(model, 0, P(process), P(other));
    answer = ConnectDfdObjects(model, 0, P(other), T(customer));
    pass->Type = 1;
  }
  static TDfdEnd P(const TProcess* p) { return {dfoProcess, p->ID}; }
  static TDfdEnd T(const TTerminator* x) { return {dfoTerminator, x->ID}; }
  static TDfdEnd S(const TDataStore* x) { return {dfoDataStore, x->ID}; }
  static TDfdEnd From(const TDataFlow* f) { return {f->FromObjType, f->FromId}; }
  static TDfdEnd To(const TDataFlow* f) { return {f->ToObjType, f->ToId}; }

  // The reference flow of a master on a level, or none.
  TDataFlow* ReferenceOf(std::int32_t masterId, std::int32_t level) const {
    for (TDataFlow* f : model.DataFlows)
      if (f->ProcessId == level && f->ParentId == masterId) return f;
    return nullptr;
  }
  TDataFlow* ReferenceOf(const TDataFlow* master, std::int32_t level) const {
    return ReferenceOf(master->ID, level);
  }
  int CountOn(std::int32_t level) const {
    int n = 0;
    for (const TProcess* p : model.Processes) n += p->ProcessId == level;
    for (const TTerminator* t : model.Terminators) n += t->ProcessId == level;
    for (const TDataStore* s : model.DataStores) n += s->ProcessId == level;
    for (const TDataFlow* f : model.DataFlows) n += f->ProcessId == level;
    return n;
  }

  TModel model;
  TProcess* process = nullptr;
  TProcess* other = nullptr;
  TTerminator* customer = nullptr;
  TDataStore* store = nullptr;
  TDataFlow* order = nullptr;
  TDataFlow* save = nullptr;
  TDataFlow* pass = nullptr;
  TDataFlow* answer = nullptr;
};

TEST_F(DataFlowReferences, OpeningALevelShowsEachCrossingFlowWithItsFarEnd) {
  EXPECT_FALSE(HasLowerLevel(model, process->ID));
  EXPECT_EQ(3, CreateLevelReferences(model, process->ID));
  EXPECT_TRUE(HasLowerLevel(model, process->ID));
  EXPECT_EQ(nullptr, ReferenceOf(answer, process->ID));

  // Coming in: the terminator's reference at the left edge, the process end free to its right.
  TDataFlow* in = ReferenceOf(order, process->ID);
  ASSERT_NE(nullptr, in);
  ASSERT_EQ(dfoTerminator, in->FromObjType);
  const TTerminator* customerRef = model.Terminators.FindById(in->FromId);
  ASSERT_NE(nullptr, customerRef);
  EXPECT_EQ(customer->ID, customerRef->ParentId);
  EXPECT_EQ(process->ID, customerRef->ProcessId);
  EXPECT_EQ((TPoint{10, 10}), customerRef->Position);
  EXPECT_EQ(dfoNone, in->ToObjType);
  EXPECT_GT(in->ToPosition.X, customerRef->Position.X);

  // Going out: the store's and the other process's references at the right edge, one
  // row each, the process end free to their left; the line type is the master's.
  TDataFlow* toStore = ReferenceOf(save, process->ID);
  TDataFlow* toOther = ReferenceOf(pass, process->ID);
  ASSERT_NE(nullptr, toStore);
  ASSERT_NE(nullptr, toOther);
  ASSERT_EQ(dfoDataStore, toStore->ToObjType);
  ASSERT_EQ(dfoProcess, toOther->ToObjType);
  const TDataStore* storeRef = model.DataStores.FindById(toStore->ToId);
  const TProcess* otherRef = model.Processes.FindById(toOther->ToId);
  ASSERT_NE(nullptr, storeRef);
  ASSERT_NE(nullptr, otherRef);
  EXPECT_EQ(store->ID, storeRef->ParentId);
  EXPECT_EQ(other->ID, otherRef->ParentId);
  EXPECT_EQ(0, otherRef->ProcessNo);
  EXPECT_GE(storeRef->Position.X, 400);
  EXPECT_EQ(storeRef->Position.X, otherRef->Position.X);
  EXPECT_NE(storeRef->Position.Y, otherRef->Position.Y);
  EXPECT_EQ(dfoNone, toStore->FromObjType);
  EXPECT_LT(toStore->FromPosition.X, storeRef->Position.X);
  EXPECT_EQ(1, toOther->Type);
  EXPECT_EQ(0, toStore->Type);

  // The master level is untouched, and nothing is reported as broken.
  EXPECT_EQ(8, CountOn(0));
  TScriptedUserInteraction ui;
  EXPECT_EQ(0, CheckDataFlowConsistency(model));
}

TEST_F(DataFlowReferences, OpeningAgainCreatesNothing) {
  ASSERT_EQ(3, CreateLevelReferences(model, process->ID));
  const int before = CountOn(process->ID);
  EXPECT_EQ(0, CreateLevelReferences(model, process->ID));
  EXPECT_EQ(before, CountOn(process->ID));
  // A new crossing flow adds only itself, and a terminator shown already is used again.
  TDataFlow* complaint = ConnectDfdObjects(model, 0, T(customer), P(process));
  ASSERT_NE(nullptr, complaint);
  EXPECT_EQ(before + 1, CountOn(process->ID));
  const TDataFlow* again = ReferenceOf(complaint, process->ID);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(From(ReferenceOf(order, process->ID)), From(again));
  // Its free end lies next to that terminator, as the first one's does.
  EXPECT_EQ(ReferenceOf(order, process->ID)->ToPosition, again->ToPosition);
  EXPECT_EQ(2, model.Terminators.Count());
}

TEST_F(DataFlowReferences, NothingForReferencesUnknownIdsAndProcessesWithoutFlows) {
  EXPECT_EQ(0, CreateLevelReferences(model, 999));
  TProcess* lonely = AddProcess(model, 0, {0, 0});
  EXPECT_EQ(0, CreateLevelReferences(model, lonely->ID));
  EXPECT_FALSE(HasLowerLevel(model, lonely->ID));
  ASSERT_EQ(3, CreateLevelReferences(model, process->ID));
  const TProcess* otherRef = model.Processes.FindById(ReferenceOf(pass, process->ID)->ToId);
  EXPECT_EQ(0, CreateLevelReferences(model, otherRef->ID));
}

TEST_F(DataFlowReferences, AttachingToAProcessWithALowerLevelAddsTheReference) {
  // The other process has no lower level yet: attaching creates nothing below it.
  EXPECT_FALSE(HasLowerLevel(model, other->ID));
  TProcess* inner = AddProcess(model, other->ID, {600, 200});
  ASSERT_TRUE(HasLowerLevel(model, other->ID));
  // Drawn now, a flow into the other process shows there at once.
  TDataFlow* restock = ConnectDfdObjects(model, 0, S(store), P(other));
  ASSERT_NE(nullptr, ReferenceOf(restock, other->ID));
  // An end moved onto it does too; the earlier flows were added by the same pass.
  EXPECT_NE(nullptr, ReferenceOf(pass, other->ID));
  EXPECT_NE(nullptr, ReferenceOf(answer, other->ID));
  DisconnectFlowTarget(*save, {300, 300});
  EXPECT_EQ(nullptr, ReferenceOf(save, other->ID));
  ASSERT_TRUE(AttachFlowEnd(model, *save, false, P(other)));
  EXPECT_NE(nullptr, ReferenceOf(save, other->ID));
  // The right column keeps clear of the level's own boxes.
  const TDataFlow* out = ReferenceOf(answer, other->ID);
  EXPECT_EQ(inner->Position.X + 150, model.Terminators.FindById(out->ToId)->Position.X);
}

TEST_F(DataFlowReferences, DeeperLevelsReferToTheMastersNotToReferences) {
  ASSERT_EQ(3, CreateLevelReferences(model, process->ID));
  TProcess* child = AddProcess(model, process->ID, {200, 200});
  TDataFlow* in = ReferenceOf(order, process->ID);
  ASSERT_TRUE(AttachFlowEnd(model, *in, false, P(child)));
  EXPECT_EQ(1, CreateLevelReferences(model, child->ID));
  const TDataFlow* deeper = ReferenceOf(order, child->ID);
  ASSERT_NE(nullptr, deeper);
  ASSERT_EQ(dfoTerminator, deeper->FromObjType);
  EXPECT_EQ(customer->ID, model.Terminators.FindById(deeper->FromId)->ParentId);
  // Deleting the master takes the references of every level.
  const std::int32_t orderId = order->ID;
  DeleteDataFlow(model, orderId);
  EXPECT_EQ(nullptr, ReferenceOf(orderId, process->ID));
  EXPECT_EQ(nullptr, ReferenceOf(orderId, child->ID));
}

TEST_F(DataFlowReferences, DeletingMastersLeavesNoReferenceBehind) {
  ASSERT_EQ(3, CreateLevelReferences(model, process->ID));
  TDataFlow* complaint = ConnectDfdObjects(model, 0, T(customer), P(process));
  const std::int32_t customerRef = ReferenceOf(order, process->ID)->FromId;
  const std::int32_t storeRef = ReferenceOf(save, process->ID)->ToId;
  const std::int32_t otherRef = ReferenceOf(pass, process->ID)->ToId;

  // The terminator's reference still shows the complaint; the store's shows nothing more.
  DeleteDataFlow(model, order->ID);
  EXPECT_NE(nullptr, model.Terminators.FindById(customerRef));
  DeleteDataFlow(model, save->ID);
  EXPECT_EQ(nullptr, model.DataStores.FindById(storeRef));
  DeleteDataFlow(model, complaint->ID);
  EXPECT_EQ(nullptr, model.Terminators.FindById(customerRef));

  // The other process goes with its reference and the reference flow.
  const std::int32_t passId = pass->ID;
  DeleteProcess(model, other->ID);
  EXPECT_EQ(nullptr, model.Processes.FindById(otherRef));
  EXPECT_EQ(0, CountOn(process->ID));
  EXPECT_EQ(nullptr, model.DataFlows.FindById(passId));
  TScriptedUserInteraction ui;
  EXPECT_EQ(0, CheckDataFlowConsistency(model));
  EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(DataFlowReferences, DeletingATerminatorOrTheProcessTakesTheLevelsReferences) {
  ASSERT_EQ(3, CreateLevelReferences(model, process->ID));
  // The flows and the process are gone after their deletion: only their IDs are used then.
  const std::int32_t orderId = order->ID;
  const std::int32_t level = process->ID;
  ASSERT_TRUE(DeleteTerminator(model, customer->ID, true));
  EXPECT_EQ(0, model.Terminators.Count());
  EXPECT_EQ(nullptr, ReferenceOf(orderId, level));
  EXPECT_EQ(4, CountOn(level));  // two reference flows and their two boxes
  DeleteProcess(model, level);
  EXPECT_EQ(0, CountOn(level));
  EXPECT_EQ(1, model.Processes.Count());
}

TEST_F(DataFlowReferences, FreeFarEndsAndFlowsToItselfStayFree) {
  DisconnectFlowSource(*order, {50, 50});
  TDataFlow* loop = ConnectDfdObjects(model, 0, P(process), P(process));
  ASSERT_NE(nullptr, loop);
  EXPECT_EQ(4, CreateLevelReferences(model, process->ID));
  const TDataFlow* in = ReferenceOf(order, process->ID);
  ASSERT_NE(nullptr, in);
  EXPECT_EQ(dfoNone, in->FromObjType);
  EXPECT_EQ(dfoNone, in->ToObjType);
  EXPECT_EQ(10, in->FromPosition.X);
  const TDataFlow* self = ReferenceOf(loop, process->ID);
  ASSERT_NE(nullptr, self);
  EXPECT_EQ(dfoNone, self->FromObjType);
  EXPECT_EQ(dfoNone, self->ToObjType);
  EXPECT_GT(self->FromPosition.X, self->ToPosition.X);
  // The free ends take rows of their own in the left column.
  EXPECT_NE(in->FromPosition.Y, self->ToPosition.Y);
  EXPECT_EQ(1, model.Terminators.Count());
}

}  // namespace
