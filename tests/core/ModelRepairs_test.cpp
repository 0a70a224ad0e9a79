/*
 * Tests the repairs applied to a model just read from a file. FileVersionNumber turns the file's
 * version text into one integer. RepairAfterRead compares that number with thresholds to choose
 * which repairs run. Files at 2.08 get the colour reset, to-do renumbering and key flag repairs,
 * files at 2.14 only the colour reset, and files at 4.0 none of these. A 4.0 file still gets the
 * bend-point cleanup, placement checks and user-variable parsing.
 */
#include "core/ModelRepairs.h"

#include <gtest/gtest.h>

#include "core/Submodels.h"
#include "core/model.h"
#include "support/ModelFixture.h"

// Each part takes three decimal digits: 1.2.3 is 1*1000000 + 2*1000 + 3 = 1002003, and 2.09 is
// 2*1000000 + 9*1000 = 2009000. Empty text, a non-number or a fourth part give 0, and surrounding
// spaces are ignored.
TEST(ModelRepairs, FileVersionNumbers) {
  const struct {
    const char* Text;
    int Expected;
  } cases[] = {{"2.09", 2009000}, {"2.15", 2015000}, {"4", 4000000}, {"1.2.3", 1002003},
               {"", 0},           {"x.1", 0},        {"1.2.3.4", 0}, {" 3.1 ", 3001000}};
  for (const auto& c : cases) EXPECT_EQ(c.Expected, FileVersionNumber(c.Text)) << c.Text;
}

namespace {

// A model as read from a file: Customer -> Order, a recursive relationship on Order, a
// second submodel holding both entities and placements with bend points.
class RepairAfterReadTest : public ::testing::Test {
 protected:
  // Entity placements in the side submodel are made while IdSubmod points at it, which is then
  // reset to the main one. The relationship placements are added by hand with a colour and a bend
  // point that the repairs may reset or clear.
  void SetUp() override {
    EnsureMainSubmodel(model);
    customer = MakeEntity(model, "Customer");
    order = MakeEntity(model, "Order");
    pk = MakeAttribute(model, *customer, "Id", true);
    plain = MakeAttribute(model, *order, "No", true);
    relation = CreateRelationship(model, customer->ID, order->ID, rtNonIdentifying);
    recursive = CreateRelationship(model, order->ID, order->ID, rtNonIdentifying);
    recursive->Points = {{1, 1}, {2, 2}};
    relation->Points = {{5, 5}};
    side = AddSubmodel(model);
    model.IdSubmod = side->ID;
    PlaceObject(model, *customer);
    PlaceObject(model, *order);
    model.IdSubmod = 0;
    for (TRelace* r : {relation, recursive}) {
      Tsubmod_item* p = model.SubmodItems.AddNew();
      p->SubmodelId = side->ID;
      p->ObjectType = otRelationship;
      p->ObjectId = r->ID;
      p->Color = 0xABCDEF;
      p->Points = {{9, 9}};
    }
    for (int i = 0; i < 3; ++i) model.ToDoItems.AddNew();
    model.UserVariables.Lines = {"Owner ann"};
  }
  // Finds a relationship's placement in the side submodel, or returns null if it has none.
  const Tsubmod_item* SidePlacementOf(const TRelace& r) const {
    for (const Tsubmod_item* s : model.SubmodItems)
      if (s->SubmodelId == side->ID && s->ObjectType == otRelationship && s->ObjectId == r.ID)
        return s;
    return nullptr;
  }

  TModel model;
  TEntity* customer = nullptr;
  TEntity* order = nullptr;
  TAttribute* pk = nullptr;
  TAttribute* plain = nullptr;
  TRelace* relation = nullptr;
  TRelace* recursive = nullptr;
  TSubmodel* side = nullptr;
};

}  // namespace

TEST_F(RepairAfterReadTest, ACurrentFileKeepsColoursAndIdentifiers) {
  model.FileVersion = "4.0";
  RepairAfterRead(model);
  EXPECT_EQ(0xABCDEFu, SidePlacementOf(*relation)->Color);
  EXPECT_EQ(1, model.ToDoItems[0]->ID);
  EXPECT_FALSE(plain->ForcedPK);
  // Bend points go for the recursive relationship only, in the model and the submodel.
  EXPECT_TRUE(recursive->Points.empty());
  EXPECT_TRUE(SidePlacementOf(*recursive)->Points.empty());
  EXPECT_EQ(1u, relation->Points.size());
  EXPECT_EQ(1u, SidePlacementOf(*relation)->Points.size());
  // Every placement has its Object resolved to the placed object.
  for (const Tsubmod_item* s : model.SubmodItems) EXPECT_NE(nullptr, s->Object);
}

TEST_F(RepairAfterReadTest, OlderFilesGetTheVersionRepairs) {
  model.FileVersion = "2.08";
  RepairAfterRead(model);
  EXPECT_EQ(0u, SidePlacementOf(*relation)->Color);
  EXPECT_EQ(0, model.ToDoItems[0]->ID);
  EXPECT_EQ(2, model.ToDoItems[2]->ID);
  // Renumbered items are still found by their new ids, so the repair keeps the id lookup in step.
  EXPECT_EQ(model.ToDoItems[1], model.ToDoItems.FindById(1));
  EXPECT_EQ(2, model.ToDoItems.LastId);
  EXPECT_TRUE(plain->ForcedPK);  // a key that is no foreign key
  for (TAttribute* a : model.Attributes)
    if (a->IsForeignKey()) {
      EXPECT_TRUE(a->Migrated);
    }

  model.FileVersion = "2.14";
  SidePlacementOf(*relation);
  // The helper returns a const pointer, so const_cast is needed to set the colour.
  const_cast<Tsubmod_item*>(SidePlacementOf(*relation))->Color = 7;
  // IdChanged keeps the list's id lookup in step with the hand-set id.
  model.ToDoItems[0]->ID = 40;
  model.ToDoItems.IdChanged(model.ToDoItems[0], 0);
  RepairAfterRead(model);
  EXPECT_EQ(0u, SidePlacementOf(*relation)->Color);  // below 2.15 only the colours
  EXPECT_EQ(40, model.ToDoItems[0]->ID);
}

TEST_F(RepairAfterReadTest, SubmodelsAreCheckedAndUserVariablesParsed) {
  model.FileVersion = "4.0";
  // The relationship's placement in the side submodel is missing in the file.
  for (int i = model.SubmodItems.Count() - 1; i >= 0; --i)
    if (model.SubmodItems[i]->ObjectType == otRelationship &&
        model.SubmodItems[i]->ObjectId == relation->ID)
      model.SubmodItems.Delete(i);
  // With LastId reset, any placement the repair adds must still get an id not already in use.
  model.SubmodItems.LastId = 0;  // as read: not yet brought up to date
  RepairAfterRead(model);
  ASSERT_NE(nullptr, SidePlacementOf(*relation));
  EXPECT_TRUE(model.SubmodItems.HasUniqueIds());
  EXPECT_TRUE(model.UserVariables.Parsed());
}
