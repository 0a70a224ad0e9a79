/*
 * Checks how objects are placed into submodels: creating the main submodel, placing objects in the
 * current submodel, deriving relationship placements from entity placements, deleting and
 * repairing placements, and replacing colours. The fixture builds two entities joined by a
 * non-identifying relationship and adds a second submodel. Tests point model.IdSubmod at that
 * submodel to work in it, then read the flat model.SubmodItems list through a counting helper.
 */
#include "core/Submodels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/model.h"
#include "support/ModelFixture.h"

namespace {

// Counts matching placements rather than finding one, so a test can catch a duplicate as well as
// an absence. It returns 0 when nothing matches.
int CountPlacements(const TModel& model, std::int32_t submodelId, std::uint8_t type,
                    std::int32_t objectId) {
  int n = 0;
  for (const Tsubmod_item* s : model.SubmodItems)
    if (s->SubmodelId == submodelId && s->ObjectType == type && s->ObjectId == objectId) ++n;
  return n;
}

// Customer -> Order in the main submodel; a second submodel, current, is empty.
class SubmodelsTest : public ::testing::Test {
 protected:
  // The main submodel is created first so that the entities made afterwards have submodel 0 to be
  // placed in, which later tests count on. The relationship colour is a marker that the
  // relationship-placement and colour tests read back.
  void SetUp() override {
    EnsureMainSubmodel(model);
    customer = MakeEntity(model, "Customer");
    order = MakeEntity(model, "Order");
    relation = CreateRelationship(model, customer->ID, order->ID, rtNonIdentifying);
    relation->Color = 0x00AA00;
    side = AddSubmodel(model);
  }
  // Switches IdSubmod to the side submodel only for this one placement and then back to 0, so the
  // fixture's later calls act on the main submodel again.
  void PlaceInSide(TEntity& e) {
    model.IdSubmod = side->ID;
    PlaceObject(model, e);
    model.IdSubmod = 0;
  }

  TModel model;
  TEntity* customer = nullptr;
  TEntity* order = nullptr;
  TRelace* relation = nullptr;
  TSubmodel* side = nullptr;
};

}  // namespace

// Display settings in TModelDefaults are expected to be copied into the main submodel. The
// identifier trace is: AddNew issues 1, the main submodel is issued 2 and then set to 0, so the
// next AddNew issues 3 and there are 2 submodels in total.
TEST(SubmodelsMain, EnsureMainSubmodelAddsItOnceWithTheDisplayDefaults) {
  TModelDefaults d;
  d.Display.Zoom = 75;
  d.Display.DisplayLevel = 1;
  d.Display.GridSizeX = 20;
  d.Display.SnapToGrid = true;
  d.Display.StraightRelationLines = false;
  d.Display.DisplayFKIndicator = false;
  d.Display.Color = 0xABCDEF;
  d.Display.Font.Name = "Courier";
  TModel model(d);
  model.Submodels.AddNew();  // "Submodel1", ID 1: not the main one
  TSubmodel* main = EnsureMainSubmodel(model);
  ASSERT_NE(nullptr, main);
  EXPECT_EQ(0, main->ID);
  EXPECT_EQ("Main model", main->Name);
  EXPECT_EQ(main, model.Submodels.FindById(0));
  EXPECT_EQ(75, main->Display.Zoom);
  EXPECT_EQ(1, main->Display.DisplayLevel);
  EXPECT_EQ(20, main->Display.GridSizeX);
  EXPECT_TRUE(main->Display.SnapToGrid);
  EXPECT_FALSE(main->Display.StraightRelationLines);
  EXPECT_FALSE(main->Display.DisplayFKIndicator);
  // DisplayPKIndicator is left at its default in d and is still expected to come through as true.
  EXPECT_TRUE(main->Display.DisplayPKIndicator);
  EXPECT_EQ(0xABCDEFu, main->Display.Color);
  EXPECT_EQ("Courier", main->Display.Font.Name);
  EXPECT_EQ(main, CurrentSubmodel(model));

  main->Name = "Renamed";
  EXPECT_EQ(main, EnsureMainSubmodel(model));  // already there: unchanged
  EXPECT_EQ(2, model.Submodels.Count());
  EXPECT_EQ("Renamed", main->Name);
  // The identifier issued before it became 0 is not reused.
  EXPECT_EQ(3, model.Submodels.AddNew()->ID);
}

// CurrentSubmodel gives null whenever IdSubmod matches no submodel, both before the main one
// exists and for an unknown identifier such as 42.
TEST(SubmodelsMain, CurrentSubmodelFollowsIdSubmod) {
  TModel model;
  EXPECT_EQ(nullptr, CurrentSubmodel(model));
  EnsureMainSubmodel(model);
  TSubmodel* s = AddSubmodel(model);
  model.IdSubmod = s->ID;
  EXPECT_EQ(s, CurrentSubmodel(model));
  model.IdSubmod = 42;
  EXPECT_EQ(nullptr, CurrentSubmodel(model));
}

// The entity placement takes the model's default independent-entity colour. AddStamp and
// AddFreeText place their new object in the current submodel (side) and set Modified.
TEST_F(SubmodelsTest, PlaceObjectUsesTheCurrentSubmodelAndTheKindsType) {
  model.IdSubmod = side->ID;
  model.DefaultIndependentEntityColor = 0x112233;
  const Tsubmod_item* p = PlaceObject(model, *customer);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(side->ID, p->SubmodelId);
  EXPECT_EQ(otEntity, p->ObjectType);
  EXPECT_EQ(customer->ID, p->ObjectId);
  EXPECT_EQ(0x112233u, p->Color);
  EXPECT_EQ(nullptr, PlaceObject(model, *relation));  // relationships follow their entities

  model.Modified = false;
  TRazitko_item* stamp = AddStamp(model);
  TFreetext* note = AddFreeText(model);
  EXPECT_TRUE(model.Modified);
  EXPECT_EQ(1, CountPlacements(model, side->ID, otStamp, stamp->ID));
  EXPECT_EQ(1, CountPlacements(model, side->ID, otFreeText, note->ID));
}

// The stamp and note are first placed in the main submodel, since IdSubmod is 0 when they are
// added, and then in side. Each one therefore owns two placements, so each delete takes away
// exactly 2.
TEST_F(SubmodelsTest, DeletingStampsAndNotesTakesTheirPlacementsOnly) {
  TRazitko_item* stamp = AddStamp(model);
  TFreetext* note = AddFreeText(model);
  model.IdSubmod = side->ID;
  PlaceObject(model, *stamp);
  PlaceObject(model, *note);
  // An entity placement with the same object identifier as the note stays.
  ASSERT_EQ(note->ID, customer->ID);
  const int before = model.SubmodItems.Count();

  model.Modified = false;
  DeleteStamp(model, stamp->ID);
  EXPECT_TRUE(model.Modified);
  EXPECT_EQ(0, model.Stamps.Count());
  EXPECT_EQ(before - 2, model.SubmodItems.Count());
  DeleteFreeText(model, note->ID);
  EXPECT_EQ(0, model.FreeTexts.Count());
  EXPECT_EQ(before - 4, model.SubmodItems.Count());
  EXPECT_EQ(1, CountPlacements(model, 0, otEntity, customer->ID));
}

// One end of the relationship in side is not enough for a relationship placement; both ends are
// needed. Removing either entity takes the derived relationship placement with it.
TEST_F(SubmodelsTest, CheckSubmodelAddsAndRemovesTheRelationshipPlacement) {
  PlaceInSide(*customer);
  CheckSubmodel(model, *side);
  EXPECT_EQ(0, CountPlacements(model, side->ID, otRelationship, relation->ID));

  PlaceInSide(*order);
  CheckSubmodel(model, *side);
  const Tsubmod_item* p = PlacementOf(model, side->ID, otRelationship, relation->ID);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0x00AA00u, p->Color);
  CheckSubmodel(model, *side);  // a second run adds nothing
  EXPECT_EQ(1, CountPlacements(model, side->ID, otRelationship, relation->ID));

  RemoveFromSubmodel(model, side->ID, order->ID);
  EXPECT_EQ(0, CountPlacements(model, side->ID, otEntity, order->ID));
  EXPECT_EQ(0, CountPlacements(model, side->ID, otRelationship, relation->ID));
  EXPECT_EQ(1, CountPlacements(model, side->ID, otEntity, customer->ID));
  // The main submodel keeps both entities.
  EXPECT_EQ(1, CountPlacements(model, 0, otEntity, order->ID));
}

// The relationship placement is stale because only Customer sits in side. Relationship 99 does not
// exist at all. CheckSubmodel is expected to drop both.
TEST_F(SubmodelsTest, CheckSubmodelDropsPlacementsWhoseEntityOrRelationshipIsGone) {
  PlaceInSide(*customer);
  Tsubmod_item* stale = model.SubmodItems.AddNew();  // read from a file, say
  stale->SubmodelId = side->ID;
  stale->ObjectType = otRelationship;
  stale->ObjectId = relation->ID;
  Tsubmod_item* missing = model.SubmodItems.AddNew();
  missing->SubmodelId = side->ID;
  missing->ObjectType = otRelationship;
  missing->ObjectId = 99;
  CheckSubmodel(model, *side);
  EXPECT_EQ(0, CountPlacements(model, side->ID, otRelationship, relation->ID));
  EXPECT_EQ(0, CountPlacements(model, side->ID, otRelationship, 99));
}

// Removal is scoped to one relationship placement in one submodel. The entities, the main
// submodel's placement and the relationship itself all remain.
TEST_F(SubmodelsTest, RemovingARelationshipFromASubmodelKeepsItsEntitiesAndOtherPlacements) {
  PlaceInSide(*customer);
  PlaceInSide(*order);
  CheckSubmodel(model, *side);
  ASSERT_EQ(1, CountPlacements(model, side->ID, otRelationship, relation->ID));
  const int mainBefore = CountPlacements(model, 0, otRelationship, relation->ID);
  model.Modified = false;
  RemoveRelationshipFromSubmodel(model, side->ID, relation->ID);
  EXPECT_TRUE(model.Modified);
  EXPECT_EQ(0, CountPlacements(model, side->ID, otRelationship, relation->ID));
  EXPECT_EQ(1, CountPlacements(model, side->ID, otEntity, customer->ID));
  EXPECT_EQ(1, CountPlacements(model, side->ID, otEntity, order->ID));
  EXPECT_EQ(mainBefore, CountPlacements(model, 0, otRelationship, relation->ID));
  EXPECT_NE(nullptr, model.Relations.FindById(relation->ID));
}

TEST_F(SubmodelsTest, RemoveFromSubmodelMarksModified) {
  PlaceInSide(*customer);
  model.Modified = false;
  RemoveFromSubmodel(model, side->ID, customer->ID);
  EXPECT_TRUE(model.Modified);
  EXPECT_EQ(0, CountPlacements(model, side->ID, otEntity, customer->ID));
}

// lostNote and lostStamp bypass AddFreeText/AddStamp, so they get no placement and
// RepairPlacements is expected to delete them. The two appended duplicates must get fresh
// identifiers above highest, which is why the next AddNew yields highest + 3.
TEST_F(SubmodelsTest, RepairPlacementsRenumbersDuplicatesAndDropsOrphans) {
  TFreetext* placedNote = AddFreeText(model);
  const std::int32_t lostNote = model.FreeTexts.AddNew()->ID;  // no placement
  const std::int32_t lostStamp = model.Stamps.AddNew()->ID;
  // Two more placements that repeat an identifier already in use, as a file may hold them.
  const std::int32_t firstId = model.SubmodItems[0]->ID;
  for (int i = 0; i < 2; ++i) {
    auto item = std::make_unique<Tsubmod_item>(&model);
    item->ID = firstId;
    item->SubmodelId = 0;
    item->ObjectType = otEntity;
    item->ObjectId = order->ID;
    model.SubmodItems.Append(std::move(item));
  }
  // SubmodelId 77 names no submodel, so repair must drop this placement.
  Tsubmod_item* gone = model.SubmodItems.AddNew();  // its submodel does not exist
  gone->SubmodelId = 77;
  ASSERT_FALSE(model.SubmodItems.HasUniqueIds());
  const std::int32_t highest = model.SubmodItems.LastId;

  RepairPlacements(model);
  EXPECT_TRUE(model.SubmodItems.HasUniqueIds());
  EXPECT_EQ(firstId, model.SubmodItems[0]->ID);  // the first keeps its identifier
  std::set<std::int32_t> fresh;
  for (const Tsubmod_item* s : model.SubmodItems)
    if (s->ID > highest) fresh.insert(s->ID);
  EXPECT_EQ(2u, fresh.size());
  for (const Tsubmod_item* s : model.SubmodItems) {
    EXPECT_NE(77, s->SubmodelId);
    EXPECT_EQ(s, model.SubmodItems.FindById(s->ID));
  }
  EXPECT_EQ(placedNote, model.FreeTexts.FindById(placedNote->ID));
  EXPECT_EQ(nullptr, model.FreeTexts.FindById(lostNote));
  EXPECT_EQ(nullptr, model.Stamps.FindById(lostStamp));
  EXPECT_EQ(highest + 3, model.SubmodItems.AddNew()->ID);
}

// Only placements whose colour equals the old value change. Side's 0x222222 and Order's untouched
// 0xFFFFFF stay. The relationship helper also rewrites relation->Color.
TEST_F(SubmodelsTest, ColourHelpersReplaceOnlyTheOldColour) {
  PlaceInSide(*customer);
  PlaceInSide(*order);
  CheckSubmodel(model, *side);
  Tsubmod_item* mainPlacement =
      const_cast<Tsubmod_item*>(PlacementOf(model, 0, otEntity, customer->ID));
  Tsubmod_item* sidePlacement =
      const_cast<Tsubmod_item*>(PlacementOf(model, side->ID, otEntity, customer->ID));
  mainPlacement->Color = 0x111111;
  sidePlacement->Color = 0x222222;
  ReplaceEntityPlacementColor(model, customer->ID, 0x111111, 0x333333);
  EXPECT_EQ(0x333333u, mainPlacement->Color);
  EXPECT_EQ(0x222222u, sidePlacement->Color);
  EXPECT_EQ(0xFFFFFFu, PlacementOf(model, 0, otEntity, order->ID)->Color);

  ReplaceRelationshipPlacementColor(model, relation->ID, 0x00AA00, 0x0000BB);
  EXPECT_EQ(0x0000BBu, relation->Color);
  EXPECT_EQ(0x0000BBu, PlacementOf(model, side->ID, otRelationship, relation->ID)->Color);
  // The relationship now holds 0x0000BB, so an old value of 0x00AA00 matches nothing and no colour
  // changes.
  ReplaceRelationshipPlacementColor(model, relation->ID, 0x00AA00, 0x123456);  // old no longer
  EXPECT_EQ(0x0000BBu, relation->Color);
}
