/*
 * Checks, one case per stored field of processes, data stores, terminators and data flows, that
 * SameAs notices a change to that field in both directions and that Assign copies it back. Each
 * TFieldChange pairs a label that becomes the case name, a factory for a fresh object of the kind
 * bound to a model, and a mutator that moves one field off its starting value. The Change template
 * wraps typed lambdas into this kind-neutral form. Two further tests show that objects of
 * different kinds never compare equal, and which colour each kind starts with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/model.h"

namespace {

// One stored field of a data-flow object, changed away from its default.
struct TFieldChange {
  // Used as the generated test name, so it must be unique in the suite and contain only letters,
  // digits or underscores.
  std::string Label;
  std::function<std::unique_ptr<TBase>(TModel&)> Make;  // a fresh object of the kind
  // Must change its field away from the value Make produced, or the SameAs check after it stays
  // true.
  std::function<void(TBase&)> Change;
};

template <class T>
TFieldChange Change(const std::string& label, std::function<void(T&)> change) {
  // The static_cast is sound only because Make of the same entry built a T; change is captured by
  // copy so the entry outlives this call.
  return {label, [](TModel& m) -> std::unique_ptr<TBase> { return std::make_unique<T>(&m); },
          [change](TBase& b) { change(static_cast<T&>(b)); }};
}

class DataFlowObjectFields : public testing::TestWithParam<TFieldChange> {};

TEST_P(DataFlowObjectFields, SameAsSeesTheFieldAndAssignCopiesIt) {
  TModel model;
  auto original = GetParam().Make(model);
  auto changed = GetParam().Make(model);
  // Giving both the same GUID makes them start out equal, which the next check requires.
  changed->GUID = original->GUID;
  EXPECT_TRUE(changed->SameAs(*original));
  GetParam().Change(*changed);
  EXPECT_FALSE(changed->SameAs(*original));
  // Checking both orders catches a comparison that only looks at one side's fields.
  EXPECT_FALSE(original->SameAs(*changed));
  // Assign must carry the changed field over, after which the pair compares equal again.
  original->Assign(*changed);
  EXPECT_TRUE(original->SameAs(*changed));
}

// The label of each entry becomes the test name, so a field that SameAs or Assign misses shows up
// by name.
INSTANTIATE_TEST_SUITE_P(
    AllFields, DataFlowObjectFields,
    testing::Values(
        Change<TProcess>("ProcessProcessId", [](TProcess& p) { p.ProcessId = 4; }),
        Change<TProcess>("ProcessParentId", [](TProcess& p) { p.ParentId = 4; }),
        Change<TProcess>("ProcessPosition",
                         [](TProcess& p) {
                           p.Position = {1, 2};
                         }),
        Change<TProcess>("ProcessCorrection",
                         [](TProcess& p) {
                           p.Correction = {80, 50};
                         }),
        Change<TProcess>("ProcessLowestLevel", [](TProcess& p) { p.LowestLevel = true; }),
        Change<TProcess>("ProcessDescription", [](TProcess& p) { p.Description = {"d"}; }),
        Change<TProcess>("ProcessNotes", [](TProcess& p) { p.Notes = {"n"}; }),
        Change<TProcess>("ProcessSpecification", [](TProcess& p) { p.Specification = {"s"}; }),
        Change<TProcess>("ProcessNo", [](TProcess& p) { p.ProcessNo = 3; }),
        Change<TProcess>("ProcessColor", [](TProcess& p) { p.Color = 0x00FF00; }),
        Change<TDataStore>("StoreProcessId", [](TDataStore& s) { s.ProcessId = 2; }),
        Change<TDataStore>("StoreParentId", [](TDataStore& s) { s.ParentId = 2; }),
        Change<TDataStore>("StoreEntityId", [](TDataStore& s) { s.EntityId = 2; }),
        Change<TDataStore>("StoreDescription", [](TDataStore& s) { s.Description = "d"; }),
        Change<TDataStore>("StoreNotes", [](TDataStore& s) { s.Notes = "n"; }),
        Change<TDataStore>("StorePosition",
                           [](TDataStore& s) {
                             s.Position = {3, 4};
                           }),
        Change<TDataStore>("StoreCorrection",
                           [](TDataStore& s) {
                             s.Correction = {3, 4};
                           }),
        Change<TDataStore>("StoreColor", [](TDataStore& s) { s.Color = 1; }),
        Change<TDataStore>("StoreDisplayFlag", [](TDataStore& s) { s.DisplayFlag = true; }),
        Change<TTerminator>("TerminatorProcessId", [](TTerminator& term) { term.ProcessId = 5; }),
        Change<TTerminator>("TerminatorParentId", [](TTerminator& term) { term.ParentId = 5; }),
        Change<TTerminator>("TerminatorDescription",
                            [](TTerminator& term) { term.Description = "d"; }),
        Change<TTerminator>("TerminatorNotes", [](TTerminator& term) { term.Notes = "n"; }),
        Change<TTerminator>("TerminatorPosition",
                            [](TTerminator& term) {
                              term.Position = {5, 6};
                            }),
        Change<TTerminator>("TerminatorCorrection",
                            [](TTerminator& term) {
                              term.Correction = {5, 6};
                            }),
        Change<TTerminator>("TerminatorColor", [](TTerminator& term) { term.Color = 2; }),
        Change<TDataFlow>("FlowProcessId", [](TDataFlow& f) { f.ProcessId = 1; }),
        Change<TDataFlow>("FlowParentId", [](TDataFlow& f) { f.ParentId = 1; }),
        Change<TDataFlow>("FlowFromId", [](TDataFlow& f) { f.FromId = 1; }),
        Change<TDataFlow>("FlowFromObjType", [](TDataFlow& f) { f.FromObjType = dfoProcess; }),
        Change<TDataFlow>("FlowToId", [](TDataFlow& f) { f.ToId = 1; }),
        Change<TDataFlow>("FlowToObjType", [](TDataFlow& f) { f.ToObjType = dfoDataStore; }),
        Change<TDataFlow>("FlowType", [](TDataFlow& f) { f.Type = 1; }),
        Change<TDataFlow>("FlowDescription", [](TDataFlow& f) { f.Description = "d"; }),
        Change<TDataFlow>("FlowNotes", [](TDataFlow& f) { f.Notes = "n"; }),
        Change<TDataFlow>("FlowFromPosition",
                          [](TDataFlow& f) {
                            f.FromPosition = {7, 8};
                          }),
        Change<TDataFlow>("FlowToPosition",
                          [](TDataFlow& f) {
                            f.ToPosition = {7, 8};
                          }),
        Change<TDataFlow>("FlowCorrection",
                          [](TDataFlow& f) {
                            f.Correction = {7, 8};
                          }),
        Change<TDataFlow>("FlowColor", [](TDataFlow& f) { f.Color = 0xFF; }),
        Change<TDataFlow>("FlowPoints",
                          [](TDataFlow& f) {
                            // A two-point list, so SameAs and Assign have to handle the whole
                            // point list, not only the end positions.
                            f.Points = {{1, 1}, {2, 2}};
                          })),
    [](const testing::TestParamInfo<TFieldChange>& p) { return p.param.Label; });

// Even with one GUID copied onto the other, a terminator and a data store compare unequal in both
// directions.
TEST(DataFlowObjects, KindsAreNeverTheSameAsEachOther) {
  TModel model;
  TTerminator terminator(&model);
  TDataStore store(&model);
  store.GUID = terminator.GUID;
  EXPECT_FALSE(terminator.SameAs(store));
  EXPECT_FALSE(store.SameAs(terminator));
}

TEST(DataFlowObjects, NewObjectsHaveTheirDefaults) {
  TModel model;
  model.DefaultProcessColor = 0x123456;
  // A process takes the model's DefaultProcessColor when it is added, while stores and terminators
  // start at 0xFFFFFF and flows at 0.
  EXPECT_EQ(0x123456u, model.Processes.AddNew()->Color);
  EXPECT_EQ(0xFFFFFFu, model.DataStores.AddNew()->Color);
  EXPECT_EQ(0xFFFFFFu, model.Terminators.AddNew()->Color);
  EXPECT_EQ(0u, model.DataFlows.AddNew()->Color);
}

}  // namespace
