/*
 * Builds a model and checks its lists and starting values. Checks that a model stays in a shared
 * list of open models for its lifetime, and that listeners are told before it is removed. Also
 * checks which parts Assign copies and that the notes list takes no objects.
 */
#include "core/model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/RecordingModelListener.h"

TEST(Model, CreatesItsListsInOrderAndTheRootProcess) {
  TModel model;
  auto lists = model.AllLists();
  // The 28 lists come in a fixed order; the first two, the sixteenth and the last are checked by
  // class name.
  ASSERT_EQ(28u, lists.size());
  std::vector<std::string> names;
  for (auto* l : lists) names.push_back(l->ListClassName());
  EXPECT_EQ("TList_dict", names.front());
  EXPECT_EQ("TList_entity", names[1]);
  EXPECT_EQ("TList_poznamky", names[15]);
  EXPECT_EQ("TList_ToDo", names.back());
  // Every list points back to the model that created it.
  for (auto* l : lists) EXPECT_EQ(&model, l->Model) << l->ListClassName();
  EXPECT_EQ("Main process", model.RootProcess.Name);
  EXPECT_EQ(0, model.RootProcess.ID);
  EXPECT_TRUE(model.ScriptReadOnly);
  EXPECT_EQ("%relname%", model.RuleRelName);
  // The two GUIDs are already distinct right after construction.
  EXPECT_FALSE(model.ModelGuid == model.SecondGuid);
}

TEST(Model, OpenModelsListTracksLifetime) {
  std::vector<TModel*> open;
  std::vector<std::string> log;
  TRecordingModelListener listener("a", log);
  bool listedWhenTold = false;
  {
    TModel a(&open);
    TModel b(&open);
    EXPECT_EQ((std::vector<TModel*>{&a, &b}), open);
    listener.Listen(a);
    // The listeners are told first, while the model is still whole and listed.
    listener.OnEvent = [&](const std::string&, TModel& m) {
      listedWhenTold = std::count(open.begin(), open.end(), &m) == 1;
    };
  }
  EXPECT_TRUE(open.empty());
  EXPECT_EQ((std::vector<std::string>{"a:Destroying"}), log);
  EXPECT_TRUE(listedWhenTold);
}

TEST(Model, AssignCopiesObjectsButNotModelTemplatesOrDictionaries) {
  TModel source;
  source.Entities.AddNew()->Name = "Customer";
  source.Attributes.AddNew();
  source.Templates.AddNew();
  source.CheckDict.AddNew();
  source.Stamp.Author = "Ann";
  source.ScriptBefore = {"-- before"};
  source.UserVariables.SetString("Owner", "dba");
  source.Display.Font.Name = "Courier";
  TModel copy;
  copy.Assign(source);
  EXPECT_EQ(1, copy.Entities.Count());
  EXPECT_EQ("Customer", copy.Entities[0]->Name);
  EXPECT_EQ(1, copy.Attributes.Count());
  EXPECT_EQ(0, copy.Templates.Count());
  EXPECT_EQ(0, copy.CheckDict.Count());
  EXPECT_EQ("Ann", copy.Stamp.Author);
  EXPECT_EQ(source.ScriptBefore, copy.ScriptBefore);
  // The variable is set as "Owner" and read as "owner", so the lookup ignores case.
  EXPECT_EQ("dba", copy.UserVariables.GetString("owner"));
  EXPECT_EQ("Courier", copy.Display.Font.Name);
}

TEST(Model, NotesListHoldsNothing) {
  TModel model;
  // AddNew throws, and the count stays at zero afterwards.
  EXPECT_THROW(model.Poznamky.AddNew(), std::logic_error);
  EXPECT_EQ(0, model.Poznamky.Count());
}
