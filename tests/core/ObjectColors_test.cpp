/*
 * Tests SetObjectColor and ObjectColor, which read and write an object's colour either on the main
 * diagram, submodel id 0, or inside a given submodel. For entities and relationships a
 * main-diagram change goes on the object and is copied to those placements that still had the
 * object's old colour; a submodel change touches only that submodel's placement. Notes take their
 * colour from a main-diagram placement, which is created on the first colour change. Process,
 * terminator, data store and data flow colours live on the object alone and read the same from
 * every submodel. A missing object or placement gives nullopt or false.
 */
#include "core/ObjectColors.h"

#include <gtest/gtest.h>

#include "core/DataFlow.h"
#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Freetext.h"
#include "core/Process.h"
#include "core/SubmodItem.h"
#include "core/Submodels.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "support/ModelFixture.h"

namespace {

// Customer -> Order on the main diagram; both entities and the relationship also placed
// in a second submodel "side"; a note on the main diagram without a placement.
class ObjectColorsTest : public ::testing::Test {
 protected:
  // Entities are placed while IdSubmod names the side submodel; CheckSubmodel then also gives it a
  // placement of the relationship, which the tests assert before using it.
  void SetUp() override {
    EnsureMainSubmodel(model);
    customer = MakeEntity(model, "Customer");
    order = MakeEntity(model, "Order");
    relation = CreateRelationship(model, customer->ID, order->ID, rtNonIdentifying);
    side = AddSubmodel(model);
    model.IdSubmod = side->ID;
    PlaceObject(model, *customer);
    PlaceObject(model, *order);
    CheckSubmodel(model, *side);
    // IdSubmod goes back to the main diagram, and Modified is cleared so the tests see only their
    // own changes.
    model.IdSubmod = 0;
    note = model.FreeTexts.AddNew();
    note->Pos = {30, 40};
    model.Modified = false;
  }
  // PlacementOf returns a const pointer; the cast lets tests write a placement's colour. The
  // result is null when the object is not placed in the side submodel.
  Tsubmod_item* SidePlacement(std::uint8_t type, std::int32_t id) {
    return const_cast<Tsubmod_item*>(PlacementOf(model, side->ID, type, id));
  }

  TModel model;
  TEntity* customer = nullptr;
  TEntity* order = nullptr;
  TRelace* relation = nullptr;
  TSubmodel* side = nullptr;
  TFreetext* note = nullptr;
};

}  // namespace

TEST_F(ObjectColorsTest, MainDiagramColoursTheObjectAndThePlacementsThatHadItsColour) {
  // An entity: the side placement kept the old colour and follows; one coloured on its
  // own keeps its colour.
  ASSERT_NE(nullptr, SidePlacement(otEntity, customer->ID));
  // The side placement is given the customer's current colour, so it should follow the change.
  SidePlacement(otEntity, customer->ID)->Color = customer->Color;
  // Order's side placement has a colour of its own, so it should keep it.
  SidePlacement(otEntity, order->ID)->Color = 0x123456;
  EXPECT_TRUE(SetObjectColor(model, 0, {TColoredKind::Entity, customer->ID}, 0x00FFFF));
  EXPECT_TRUE(SetObjectColor(model, 0, {TColoredKind::Entity, order->ID}, 0x0000FF));
  EXPECT_EQ(0x00FFFFu, customer->Color);
  EXPECT_EQ(0x00FFFFu, SidePlacement(otEntity, customer->ID)->Color);
  EXPECT_EQ(0x0000FFu, order->Color);
  EXPECT_EQ(0x123456u, SidePlacement(otEntity, order->ID)->Color);
  // On the main diagram the colour read back is the entity's own.
  EXPECT_EQ(0x00FFFFu, ObjectColor(model, 0, {TColoredKind::Entity, customer->ID}));
  EXPECT_TRUE(model.Modified);

  // A relationship likewise.
  ASSERT_NE(nullptr, SidePlacement(otRelationship, relation->ID));
  // As with entities, the side placement starts with the line's current colour so that it follows.
  SidePlacement(otRelationship, relation->ID)->Color = relation->Color;
  EXPECT_TRUE(SetObjectColor(model, 0, {TColoredKind::Relationship, relation->ID}, 0xFF0000));
  EXPECT_EQ(0xFF0000u, relation->Color);
  EXPECT_EQ(0xFF0000u, SidePlacement(otRelationship, relation->ID)->Color);
}

TEST_F(ObjectColorsTest, SubmodelColoursOnlyItsPlacement) {
  // The object colours are saved to show that a submodel change leaves them alone.
  const std::uint32_t entityColor = customer->Color;
  const std::uint32_t relationColor = relation->Color;
  EXPECT_TRUE(SetObjectColor(model, side->ID, {TColoredKind::Entity, customer->ID}, 0x00FF00));
  EXPECT_TRUE(
      SetObjectColor(model, side->ID, {TColoredKind::Relationship, relation->ID}, 0x0000FF));
  EXPECT_EQ(0x00FF00u, SidePlacement(otEntity, customer->ID)->Color);
  EXPECT_EQ(0x0000FFu, SidePlacement(otRelationship, relation->ID)->Color);
  EXPECT_EQ(entityColor, customer->Color);
  EXPECT_EQ(relationColor, relation->Color);
  EXPECT_EQ(0x00FF00u, ObjectColor(model, side->ID, {TColoredKind::Entity, customer->ID}));
  // The main diagram still reads the entity's unchanged colour.
  EXPECT_EQ(entityColor, ObjectColor(model, 0, {TColoredKind::Entity, customer->ID}));
  EXPECT_TRUE(model.Modified);
}

TEST_F(ObjectColorsTest, NoteGetsAPlacementOnTheMainDiagramOnlyWhenItHasNone) {
  // A note with no placement reads as white.
  EXPECT_EQ(0xFFFFFFu, ObjectColor(model, 0, {TColoredKind::Note, note->ID}));
  EXPECT_TRUE(SetObjectColor(model, 0, {TColoredKind::Note, note->ID}, 0x80FFFF));
  const Tsubmod_item* placed = PlacementOf(model, 0, otFreeText, note->ID);
  ASSERT_NE(nullptr, placed);
  EXPECT_EQ(0x80FFFFu, placed->Color);
  // The new placement is put at the note's own position.
  EXPECT_EQ(note->Pos, placed->Position);
  EXPECT_EQ(0x80FFFFu, ObjectColor(model, 0, {TColoredKind::Note, note->ID}));
  // Again: the same placement, none added.
  const int count = model.SubmodItems.Count();
  EXPECT_TRUE(SetObjectColor(model, 0, {TColoredKind::Note, note->ID}, 0x008000));
  EXPECT_EQ(count, model.SubmodItems.Count());
  EXPECT_EQ(0x008000u, placed->Color);
  // The note is not in the side submodel and is not put there.
  EXPECT_EQ(std::nullopt, ObjectColor(model, side->ID, {TColoredKind::Note, note->ID}));
  EXPECT_FALSE(SetObjectColor(model, side->ID, {TColoredKind::Note, note->ID}, 0x0000FF));
  EXPECT_EQ(nullptr, PlacementOf(model, side->ID, otFreeText, note->ID));
}

TEST_F(ObjectColorsTest, DataFlowObjectsHaveOneColourInEveryView) {
  TProcess* process = AddProcess(model, 0, {10, 10});
  TTerminator* terminator = AddTerminator(model, 0, {200, 10});
  TDataStore* store = AddDataStore(model, 0, {10, 200});
  TDataFlow* flow = model.DataFlows.AddNew();
  struct TCase {
    TColoredObject Object;
    std::uint32_t* Field;
  };
  const TCase cases[] = {{{TColoredKind::Process, process->ID}, &process->Color},
                         {{TColoredKind::Terminator, terminator->ID}, &terminator->Color},
                         {{TColoredKind::DataStore, store->ID}, &store->Color},
                         {{TColoredKind::DataFlow, flow->ID}, &flow->Color}};
  // The colour grows by 0x010101 per case, giving 0x111111, 0x121212 and so on, so that each
  // object gets a different value.
  std::uint32_t color = 0x101010;
  for (const TCase& c : cases) {
    model.Modified = false;
    color += 0x010101;
    EXPECT_TRUE(SetObjectColor(model, 0, c.Object, color));
    EXPECT_EQ(color, *c.Field);
    // Read through the side submodel, where nothing of these was placed, the colour is still the
    // object's own.
    EXPECT_EQ(color, ObjectColor(model, side->ID, c.Object));
    EXPECT_TRUE(model.Modified);
  }
}

TEST_F(ObjectColorsTest, MissingObjectsAndPlacementsAreLeftAlone) {
  // Id 999 belongs to no object of any kind in the fixture.
  const TColoredObject missing[] = {
      {TColoredKind::Entity, 999},     {TColoredKind::Relationship, 999},
      {TColoredKind::Note, 999},       {TColoredKind::Process, 999},
      {TColoredKind::Terminator, 999}, {TColoredKind::DataStore, 999},
      {TColoredKind::DataFlow, 999}};
  for (const TColoredObject& o : missing) {
    EXPECT_EQ(std::nullopt, ObjectColor(model, 0, o));
    EXPECT_FALSE(SetObjectColor(model, 0, o, 0x0000FF));
  }
  // An entity not placed in the submodel has no colour there.
  TEntity* loose = MakeEntity(model, "Loose");
  // Modified is cleared after the entity is made, so the check below sees only the colour calls.
  model.Modified = false;
  const int count = model.SubmodItems.Count();
  EXPECT_EQ(std::nullopt, ObjectColor(model, side->ID, {TColoredKind::Entity, loose->ID}));
  EXPECT_FALSE(SetObjectColor(model, side->ID, {TColoredKind::Entity, loose->ID}, 0x0000FF));
  // The failed call adds no placement and leaves the model unmodified.
  EXPECT_EQ(count, model.SubmodItems.Count());
  EXPECT_FALSE(model.Modified);
}
