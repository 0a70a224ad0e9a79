// The entity order: the automatic grouping (free, parents only, both, children only, each
// group keeping the current order) and the order numbers written with the list re-sorted.

#include "diagram/layout/EntityOrder.h"

#include <gtest/gtest.h>

#include "core/Relationships.h"
#include "core/model.h"
#include "support/ModelFixture.h"

namespace {

std::vector<std::string> Names(const std::vector<TEntity*>& list) {
  std::vector<std::string> names;
  for (const TEntity* e : list) names.push_back(e->Name);
  return names;
}

class EntityOrder : public testing::Test {
 protected:
  EntityOrder() {
    for (const char* name : {"Line", "Free", "Order", "Customer", "Tree", "Note"})
      entities.push_back(MakeEntity(model, name));
    auto relate = [&](int parent, int child) {
      TRelace* r = model.Relations.AddNew();
      r->ParentEntityId = entities[static_cast<std::size_t>(parent)]->ID;
      r->ChildEntityId = entities[static_cast<std::size_t>(child)]->ID;
    };
    relate(3, 2);  // Customer -> Order
    relate(2, 0);  // Order -> Line
    relate(4, 4);  // Tree -> Tree (self)
  }
  TModel model;
  std::vector<TEntity*> entities;
};

TEST_F(EntityOrder, AutoPutsFreeThenParentsThenBothThenChildrenKeepingTheOrder) {
  EXPECT_EQ((std::vector<std::string>{"Free", "Note", "Customer", "Order", "Tree", "Line"}),
            Names(AutoEntityOrder(model, entities)));
  // Within a group the given order stays: Note before Free when given so.
  std::vector<TEntity*> swapped = entities;
  std::swap(swapped[1], swapped[5]);
  EXPECT_EQ((std::vector<std::string>{"Note", "Free", "Customer", "Order", "Tree", "Line"}),
            Names(AutoEntityOrder(model, swapped)));
}

TEST_F(EntityOrder, ApplyNumbersFromOneAndSortsTheModelsList) {
  model.SetModified(false);
  const std::vector<TEntity*> order = {entities[3], entities[2], entities[0],
                                       entities[1], entities[4], entities[5]};
  ApplyEntityOrder(model, order);
  std::vector<TEntity*> now;
  for (TEntity* e : model.Entities) now.push_back(e);
  EXPECT_EQ(Names(order), Names(now));
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(static_cast<int>(i + 1), order[i]->Order);
  EXPECT_TRUE(model.Modified);
}

}  // namespace
