// Capability switches: model variables, then the user definition, then the definition.

#include "dbdef/Switches.h"

#include <gtest/gtest.h>

#include "core/model.h"
#include "dbdef/ModelDefs.h"

namespace {

// Each field is the variable's text in one list. The model list is searched first, then the user
// definition, then the definition.
struct TSwitchCase {
  const char* Model;  // nullptr: the list has no such variable
  const char* User;
  const char* Definition;
  bool Expected;
};

class SwitchLookup : public ::testing::TestWithParam<TSwitchCase> {};

TEST_P(SwitchLookup, FirstListWithTheNameDecides) {
  const TSwitchCase& c = GetParam();
  TListVars model;
  TCustomModelDef user(nullptr);
  TModelDef def(nullptr);
  if (c.Model) model.SetString("lIndexDescendSupp", c.Model);
  if (c.User) user.Variables.SetString("lIndexDescendSupp", c.User);
  if (c.Definition) def.Variables.SetString("lIndexDescendSupp", c.Definition);
  // The name is given in upper case with blanks, so a match with "lIndexDescendSupp" shows that
  // lookup trims the name and ignores case.
  EXPECT_EQ(c.Expected, LookupSwitch(" LINDEXDESCENDSUPP ", &model, &user, &def));
}

// The first list that has the variable decides, even when its value is not an integer or is empty,
// which reads as false. Only a non-zero integer reads as true, and a name in no list is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchLookup,
    ::testing::Values(TSwitchCase{"0", nullptr, "-1", false},  // the model hides the definition
                      TSwitchCase{"-1", "0", "0", true},
                      TSwitchCase{nullptr, "1", "0", true},  // the user definition next
                      TSwitchCase{nullptr, "0", "-1", false},
                      TSwitchCase{nullptr, nullptr, "-1", true},
                      TSwitchCase{nullptr, nullptr, "7", true},  // any non-zero integer
                      TSwitchCase{nullptr, nullptr, nullptr, false},
                      TSwitchCase{"yes", nullptr, "-1", false},  // no integer: false, and decides
                      TSwitchCase{"", nullptr, "-1", false}));

// ModelSwitch reads the model's UserVariables and then the user definition and definition found by
// model.DatabaseId. DefinitionSwitch reads the definition alone, so it still says yes after the
// model or user definition says no.
TEST(ModelSwitches, ReadTheModelsOwnVariablesAndItsDatabase) {
  tlist_sady defs;
  TCustomList_Sady users;
  auto def = std::make_unique<TModelDef>(nullptr);
  def->ID = 5;
  def->Variables.SetString("lTriggerSupp", "-1");
  def->Variables.SetString("lViewsSupp", "-1");
  def->DefaultTypeId = 3;
  defs.Append(std::move(def));
  users.AddMissing(defs);

  TModel model;
  model.DatabaseId = 5;
  model.UserVariables.SetString("lViewsSupp", "0");
  EXPECT_TRUE(ModelSwitch(model, defs, users, "lTriggerSupp"));
  EXPECT_FALSE(ModelSwitch(model, defs, users, "lViewsSupp"));
  // The definition alone still says yes.
  EXPECT_TRUE(defs.ById(5)->DefinitionSwitch("lViewsSupp"));

  users.FindById(5)->Variables.SetString("lTriggerSupp", "0");
  EXPECT_FALSE(ModelSwitch(model, defs, users, "lTriggerSupp"));
  EXPECT_TRUE(defs.ById(5)->DefinitionSwitch("lTriggerSupp"));

  // A database without a definition contributes nothing.
  model.DatabaseId = 99;
  EXPECT_FALSE(ModelSwitch(model, defs, users, "lTriggerSupp"));

  // Until the user definition's DefaultTypeId is set, the definition's 3 is given. Setting it to 8
  // overrides the definition, and with no user definition the definition's value is used.
  EXPECT_EQ(3, DefaultTypeIdOf(users.FindById(5), *defs.ById(5)));
  users.FindById(5)->DefaultTypeId = 8;
  EXPECT_EQ(8, DefaultTypeIdOf(users.FindById(5), *defs.ById(5)));
  EXPECT_EQ(3, DefaultTypeIdOf(nullptr, *defs.ById(5)));
}

}  // namespace
