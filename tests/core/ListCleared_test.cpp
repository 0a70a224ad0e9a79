/*
 * Exercises the rules shared by the model's object lists. Ids count up per list and are never
 * reused; read objects keep their ids and new ones continue above the highest; default names are
 * built from the new id. Further tests cover lookups by id, name and index, duplicate and stale
 * ids, and copying between models. The rest cover sorting with a required callback, order
 * renumbering, edit states, applying change records, the work item used while reading, and the
 * script accessor's range error.
 */
#include "core/ListCleared.h"

#include <gtest/gtest.h>

#include "core/model.h"
#include "support/ScriptedUserInteraction.h"

TEST(IdentifierRule, NewObjectsCountUpAndAreNeverReused) {
  TModel model;
  TEntity* first = model.Entities.AddNew();
  EXPECT_EQ(1, first->ID);
  EXPECT_EQ("Entity1", first->Name);
  EXPECT_EQ("Entity1", first->TableName);
  model.Entities.RemoveById(1);
  // Removing id 1 does not free it, so the next entity gets 2.
  TEntity* second = model.Entities.AddNew();
  EXPECT_EQ(2, second->ID);
  EXPECT_EQ("Entity2", second->Name);
}

TEST(IdentifierRule, ListsIssueIdentifiersIndependently) {
  TModel model;
  model.Entities.AddNew();
  model.Entities.AddNew();
  // Attributes count from 1 on their own while entities go on to 3.
  EXPECT_EQ(1, model.Attributes.AddNew()->ID);
  EXPECT_EQ(3, model.Entities.AddNew()->ID);
}

TEST(IdentifierRule, ReadObjectsKeepTheirIdsAndNewOnesContinueAbove) {
  TModel model;
  for (int id : {3, 9, 4}) {
    auto a = model.Attributes.CreateItem(&model);
    a->ID = id;
    // Items appended directly with ids 3, 9 and 4 leave LastId alone. RecomputeLastIds raises it
    // to the highest, 9, so AddNew gives 10.
    model.Attributes.Append(std::unique_ptr<TAttribute>(static_cast<TAttribute*>(a.release())));
  }
  model.RecomputeLastIds();
  EXPECT_EQ(9, model.Attributes.LastId);
  EXPECT_EQ(10, model.Attributes.AddNew()->ID);
  EXPECT_EQ(0, model.Entities.LastId);  // an empty list
}

TEST(IdentifierRule, DefaultNamesUseTheNewId) {
  TModel model;
  struct Case {
    TListCleared* list;
    std::string expected;
  };
  // Attributes and indexes get no default name.
  for (const Case& c : std::vector<Case>{{&model.Submodels, "Submodel1"},
                                         {&model.Relations, "Relationship1"},
                                         {&model.Templates, "Template1"},
                                         {&model.DataStores, "Data Store1"},
                                         {&model.Terminators, "Terminator1"},
                                         {&model.Processes, "Process1"},
                                         {&model.DataFlows, "Flow1"},
                                         {&model.AlterKeys, "Alter Key1"},
                                         {&model.Attributes, ""},
                                         {&model.Indexes, ""}}) {
    EXPECT_EQ(c.expected, c.list->AddNew()->Name) << c.list->ListClassName();
  }
}

TEST(IdentifierRule, EntityPatternFromTheModelAndItsFallback) {
  TModel model;
  model.EntityNamePattern = "Table";  // a pattern without a number gets one
  EXPECT_EQ("Table1", model.Entities.AddNew()->Name);
  model.EntityNamePattern = "T_%d";
  // The %d takes the new id, 2.
  EXPECT_EQ("T_2", model.Entities.AddNew()->Name);
  model.EntityNamePattern = "Bad %s";  // formatting fails
  EXPECT_EQ("Entity3", model.Entities.AddNew()->Name);
}

TEST(ListCleared, DuplicateIdsFindTheFirst) {
  TModel model;
  TEntity* a = model.Entities.AddNew();
  TEntity* b = model.Entities.AddNew();
  TEntity* c = model.Entities.AddNew();
  EXPECT_TRUE(model.Entities.HasUniqueIds());
  c->ID = a->ID;
  // IdChanged tells the list that c moved from id 3, so lookups now see two items with id 1.
  model.Entities.IdChanged(c, 3);
  EXPECT_FALSE(model.Entities.HasUniqueIds());
  EXPECT_EQ(0, model.Entities.IndexOfId(1));
  EXPECT_EQ(a, model.Entities.FindById(1));
  model.Entities.Delete(0);  // the second item of ID 1 becomes the first
  EXPECT_EQ(c, model.Entities.FindById(1));
  // After the delete the list is b then c, so c sits at index 1.
  EXPECT_EQ(1, model.Entities.IndexOfId(1));
  EXPECT_EQ(b, model.Entities.FindById(2));
  EXPECT_TRUE(model.Entities.HasUniqueIds());
}

TEST(ListCleared, StaleIdIsFoundAfterSilentChange) {
  TModel model;
  TEntity* a = model.Entities.AddNew();
  model.Entities.AddNew();
  a->ID = 2;                                       // changed without telling the list
  EXPECT_EQ(nullptr, model.Entities.FindById(1));  // the stale entry is noticed
  EXPECT_EQ(a, model.Entities.FindById(2));        // and the first item of ID 2 wins
}

TEST(ListCleared, LookupsThatFindNothing) {
  TModel model;
  model.Entities.AddNew()->Name = "Customer";
  EXPECT_EQ(nullptr, model.Entities.FindById(0));
  EXPECT_EQ(-1, model.Entities.IndexOfId(42));
  EXPECT_EQ(nullptr, model.Entities.ItemAt(-1));
  EXPECT_EQ(nullptr, model.Entities.FindByName("customer"));  // exact, case-sensitive
  EXPECT_NE(nullptr, model.Entities.FindByName("Customer"));
  // Removing an absent id leaves the list unchanged.
  model.Entities.RemoveById(42);
  EXPECT_EQ(1, model.Entities.Count());
}

TEST(ListCleared, AppendCopiesOfKeepsIdentifiersAndFields) {
  TModel source, target;
  TEntity* e = source.Entities.AddNew();
  e->Order = 5;
  e->UserVariables.SetString("Owner", "dba");
  source.Entities.AddNew();
  // The copies keep id, order, GUID and user variables, and they belong to the target model. The
  // variable is read back with a lower-case key, so its lookup ignores case.
  target.Entities.AppendCopiesOf(source.Entities);
  ASSERT_EQ(2, target.Entities.Count());
  EXPECT_EQ(1, target.Entities[0]->ID);
  EXPECT_EQ(5, target.Entities[0]->Order);
  EXPECT_EQ(e->GUID, target.Entities[0]->GUID);
  EXPECT_EQ("dba", target.Entities[0]->UserVariables.GetString("owner"));
  EXPECT_EQ(&target, target.Entities[0]->Model);
  EXPECT_TRUE(target.Entities[0]->SameAs(*e));
}

TEST(ListCleared, CompareNeedsACallback) {
  TModel model;
  TEntity* a = model.Entities.AddNew();
  try {
    // Without OnCompare, Compare throws with this text.
    model.Entities.Compare(*a, *a);
    FAIL();
  } catch (const std::exception& ex) {
    EXPECT_STREQ("Sorting procedure is not defined", ex.what());
  }
  model.Entities.AddNew()->Name = "A";
  a->Name = "B";
  model.Entities.OnCompare = [](const TBase& x, const TBase& y) { return x.Name.compare(y.Name); };
  model.Entities.Sort();
  EXPECT_EQ("A", model.Entities[0]->Name);
  // The id lookup still finds a after sorting has moved it to index 1.
  EXPECT_EQ(a, model.Entities.FindById(1));
}

TEST(ListCleared, OrderRenumberAndStableSort) {
  TModel model;
  // Orders 2, 1, 2, 0 go to ids 1 to 4. Sorting by order gives 4, 2, 1, 3, keeping id 1 ahead of
  // id 3 for the tied order 2. Renumbering then sets each order to its position, so index 3 gets
  // 3.
  for (int order : {2, 1, 2, 0}) model.Attributes.AddNew()->Order = order;
  model.Attributes.SortByOrder();
  std::vector<int> ids;
  for (TAttribute* a : model.Attributes) ids.push_back(a->ID);
  EXPECT_EQ((std::vector<int>{4, 2, 1, 3}), ids);
  model.Attributes.RenumberOrder();
  EXPECT_EQ(3, model.Attributes[3]->Order);
}

TEST(ListCleared, LiveCountSkipsRemovedItems) {
  TModel model;
  // Removed and removed-added items are left out of the live count, while added and modified items
  // count.
  model.Indexes.AddNew()->EditState = esRemoved;
  model.Indexes.AddNew()->EditState = esRemovedAdded;
  model.Indexes.AddNew()->MarkAdded();
  model.Indexes.AddNew()->MarkModified();
  EXPECT_EQ(2, model.Indexes.LiveCount());
  TIndex* added = model.Indexes[2];
  // Marking an added item modified keeps it added.
  added->MarkModified();
  EXPECT_EQ(esAdded, added->EditState);
}

TEST(ListCleared, ApplyChangeRecords) {
  TModel model;
  model.Entities.AddNew()->Name = "Old";
  model.Entities.AddNew();
  TEntity added(&model);
  added.ID = 7;
  added.Name = "Added";
  added.EditState = esAdded;
  // Each record's edit state picks the action: esAdded inserts id 7, esModified changes id 1's
  // name, and esRemoved deletes id 2.
  model.Entities.ApplyChange(added);
  TEntity modified(&model);
  modified.ID = 1;
  modified.Name = "New";
  modified.EditState = esModified;
  model.Entities.ApplyChange(modified);
  TEntity removed(&model);
  removed.ID = 2;
  removed.EditState = esRemoved;
  model.Entities.ApplyChange(removed);
  ASSERT_EQ(2, model.Entities.Count());
  EXPECT_EQ("New", model.Entities.FindById(1)->Name);
  EXPECT_EQ("Added", model.Entities.FindById(7)->Name);
  EXPECT_EQ(nullptr, model.Entities.FindById(2));
}

TEST(ListCleared, BinaryReadingWorkItem) {
  TScriptedUserInteraction ui;
  TModel model;
  model.Entities.BeginReadItem();
  model.Entities.WorkItem->ID = 5;
  // A second BeginReadItem while one is pending reports an error naming the list and drops the
  // item with id 5.
  model.Entities.BeginReadItem();  // the pending item is abandoned
  EXPECT_EQ((std::vector<std::string>{"Error, SSTwrk is already filled TList_entity"}), ui.Texts());
  model.Entities.WorkItem->ID = 6;
  // EndReadItem appends the work item to the list and clears it.
  model.Entities.EndReadItem();
  EXPECT_EQ(nullptr, model.Entities.WorkItem.get());
  ASSERT_EQ(1, model.Entities.Count());
  EXPECT_EQ(6, model.Entities[0]->ID);
}

TEST(ListCleared, GetForScriptRaisesForUnknownId) {
  TModel model;
  model.Entities.AddNew();
  // An id not in the list makes GetForScript throw KVAO_Exception with the id in its message.
  EXPECT_NE(nullptr, GetForScript(model.Entities, 1));
  try {
    GetForScript(model.Entities, 12);
    FAIL();
  } catch (const KVAO_Exception& e) {
    EXPECT_STREQ("Id 12 out of range.", e.what());
  }
}
