/*
 * Tests that a definition's Binding, used through IModelDefinition, answers from the definition
 * itself and, once SetUserDefinitions has been called and the list holds a user definition with
 * the same ID, lets that user definition decide first. The fixture builds definition 7 and a user
 * list that stays empty until AddUserDefinition is called. The binding looks the user definition
 * up on each query, so one added after SetUserDefinitions is seen at once. The last test covers
 * NewBoundModel, which registers, binds and fills a new model, or throws for an unknown ID.
 */
#include "dbdef/DefinitionBinding.h"

#include <gtest/gtest.h>

#include "core/ModelTemplates.h"
#include "core/UserEdit.h"
#include "core/model.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"

namespace {

// A definition with two types, a name limit and an editor, plus the user definitions.
class DefinitionBindingTest : public ::testing::Test {
 protected:
  // ID 7 is the ID AddUserDefinition gives its user definition, so the two match. DefaultTypeId 1
  // is the definition's fallback. MaxLengthTableName 5 and the space as the only invalid character
  // produce the ConvertName expectations.
  void SetUp() override {
    m_Def.ID = 7;
    m_Def.DataTypes.AddNew()->Name = "INTEGER";
    m_Def.DataTypes.AddNew()->Name = "VARCHAR";
    m_Def.DefaultTypeId = 1;
    m_Def.MaxLengthTableName = 5;
    m_Def.InvalidCharacters = " ";
    m_Def.UserEdits.AddNew()->Name = "FromDefinition";
  }
  // The ID is set after AddNew, so IdChanged reports the change to the list before any lookup by
  // database 7 takes place.
  TCustomModelDef* AddUserDefinition() {
    TCustomModelDef* user = m_Users.AddNew();
    user->ID = 7;
    m_Users.IdChanged(user, 1);
    return user;
  }

  // The binding is a member of the definition and is reached through m_Def.Binding. m_Users
  // reaches it only by pointer, in the tests that call SetUserDefinitions.
  TModelDef m_Def{nullptr};
  TCustomList_Sady m_Users;
};

}  // namespace

TEST_F(DefinitionBindingTest, DataTypesAndNamesComeFromTheDefinition) {
  IModelDefinition& binding = m_Def.Binding;
  EXPECT_EQ(7, binding.DefinitionId());
  EXPECT_EQ(2, binding.DataTypes().Count());
  EXPECT_EQ("VARCHAR", binding.DataTypes().FindById(2)->Name);
  // Table names are cut to 5 characters, so "Order Lines" becomes "Order" before the space is
  // reached. Column names keep their length in this setup, and the invalid space turns into an
  // underscore.
  EXPECT_EQ("Order", binding.ConvertName(TNameKind::Table, "Order Lines"));
  EXPECT_EQ("Order_Lines", binding.ConvertName(TNameKind::Column, "Order Lines"));
}

TEST_F(DefinitionBindingTest, UserDefinitionDecidesTheDefaultTypeAndAddsEditorsFirst) {
  m_Def.Binding.SetUserDefinitions(&m_Users);
  // The list is set but holds nothing for ID 7, so the definition's DefaultTypeId 1 is returned.
  EXPECT_EQ(1, m_Def.Binding.DefaultTypeId());  // no user definition yet
  TCustomModelDef* user = AddUserDefinition();
  user->UserEdits.AddNew()->Name = "FromUser";
  EXPECT_EQ(1, m_Def.Binding.DefaultTypeId());  // the user's 0 means: the definition's
  user->DefaultTypeId = 2;
  EXPECT_EQ(2, m_Def.Binding.DefaultTypeId());
  // The expected order puts the user definition's editors before the definition's own.
  auto editors = m_Def.Binding.UserEditors();
  ASSERT_EQ(2u, editors.size());
  EXPECT_EQ("FromUser", editors[0]->Name);
  EXPECT_EQ("FromDefinition", editors[1]->Name);
}

TEST_F(DefinitionBindingTest, ModelVariablesHideTheUserDefinitionWhichHidesTheDefinition) {
  m_Def.Binding.SetUserDefinitions(&m_Users);
  m_Def.Variables.SetString("lViewSupp", "-1");
  TModel model;
  // DatabaseSwitch checks the model's UserVariables first, then the user definition, then the
  // definition.
  model.BindDatabase(7, &m_Def.Binding);
  // Only the definition sets lViewSupp at this point, and its "-1" reads as on.
  EXPECT_TRUE(model.DatabaseSwitch("lViewSupp"));
  model.UserVariables.SetString("lViewSupp", "0");
  EXPECT_FALSE(model.DatabaseSwitch("lViewSupp"));
  // DefinitionSwitch skips the model and user levels, so it still sees the definition's "-1".
  EXPECT_TRUE(m_Def.Binding.DefinitionSwitch("lViewSupp"));  // the definition alone

  TCustomModelDef* user = AddUserDefinition();
  user->Variables.SetString("lSeqSupp", "1");
  m_Def.Variables.SetString("lSeqSupp", "0");
  EXPECT_TRUE(model.DatabaseSwitch("lSeqSupp"));
  // The definition's own "0" wins here, although the user definition's "1" decided for the model.
  EXPECT_FALSE(m_Def.Binding.DefinitionSwitch("lSeqSupp"));
  // A name that is set at no level reads as off.
  EXPECT_FALSE(model.DatabaseSwitch("lUnknown"));
}

TEST_F(DefinitionBindingTest, NameVariablesAndDelimiterForTheGenerator) {
  m_Def.Name = "PlainSQL";
  m_Def.Variables.SetString("WHO", "definition");
  IModelDefinition& binding = m_Def.Binding;
  EXPECT_EQ("PlainSQL", binding.Name());
  EXPECT_EQ("definition", binding.Variables().GetString("WHO"));
  // Null is returned both when no user list was given and when the list has no entry for ID 7.
  EXPECT_EQ(nullptr, binding.UserDefinitionVariables());  // no user definitions known
  m_Def.Binding.SetUserDefinitions(&m_Users);
  EXPECT_EQ(nullptr, binding.UserDefinitionVariables());  // none for this database
  AddUserDefinition()->Variables.SetString("WHO", "user");
  ASSERT_NE(nullptr, binding.UserDefinitionVariables());
  EXPECT_EQ("user", binding.UserDefinitionVariables()->GetString("WHO"));
  m_Def.DelimCharactersParser.clear();
  // An empty DelimCharactersParser gives no delimiter. Otherwise its first character is used, so
  // "\"'" gives the double quote.
  EXPECT_EQ(std::nullopt, binding.TemplateDelimiter());
  m_Def.DelimCharactersParser = "\"'";
  EXPECT_EQ('"', binding.TemplateDelimiter());
}

TEST_F(DefinitionBindingTest, TemplatesOfTheFourDefinitionLevels) {
  tlist_sady definitions;
  definitions.SystemTemplates.AddNew()->Name = "sys";
  m_Users.SystemTemplates.AddNew()->Name = "usersys";
  m_Def.Templates.AddNew()->Name = "db";
  IModelDefinition& binding = m_Def.Binding;
  // The system and user-system levels come from lists handed to the binding, so they stay null
  // until SetDefinitionList and SetUserDefinitions are called.
  EXPECT_EQ(nullptr, binding.Templates(tlSystem));  // no lists known yet
  EXPECT_EQ(nullptr, binding.Templates(tlUserSystem));
  EXPECT_EQ(nullptr, binding.Templates(tlUserDatabase));
  m_Def.Binding.SetDefinitionList(&definitions);
  m_Def.Binding.SetUserDefinitions(&m_Users);
  AddUserDefinition()->Templates.AddNew()->Name = "userdb";
  EXPECT_EQ("sys", (*binding.Templates(tlSystem))[0]->Name);
  EXPECT_EQ("usersys", (*binding.Templates(tlUserSystem))[0]->Name);
  EXPECT_EQ("db", (*binding.Templates(tlDatabase))[0]->Name);
  EXPECT_EQ("userdb", (*binding.Templates(tlUserDatabase))[0]->Name);
  // The model level is not served by the binding.
  EXPECT_EQ(nullptr, binding.Templates(tlModel));
}

TEST(DefinitionBindingModel, NewBoundModelTakesTheDefinitionAndItsDefaults) {
  tlist_sady definitions;
  TModelDef* def = definitions.AddNew();
  def->DefaultForeignKeyName = "fk_%relname%";
  def->Variables.SetString("lDriParDelCascade", "1");
  def->Variables.SetString("lDriParUpdRestrict", "0");
  def->Templates.AddNew()->Name = "createtable";
  TCustomList_Sady users;
  definitions.SystemTemplates.AddNew()->Name = "system";

  TModelDefaults defaults;
  defaults.Display.Zoom = 90;
  std::vector<TModel*> open;
  // NewBoundModel finds def->ID in definitions and appends the new model to open. It binds the
  // model to def->Binding and copies DefaultForeignKeyName and the lDriPar variables into the
  // model's fields.
  auto model = NewBoundModel(defaults, definitions, &users, def->ID, &open);
  ASSERT_EQ(1u, open.size());
  EXPECT_EQ(model.get(), open[0]);
  EXPECT_EQ(def->ID, model->DatabaseId);
  EXPECT_EQ(&def->Binding, model->Definition);
  EXPECT_EQ("fk_%relname%", model->DefaultPhRelName);
  EXPECT_TRUE(model->DriParDelCascade);
  EXPECT_FALSE(model->DriParUpdRestrict);
  // Submodel 0 is created and takes its display settings from the defaults.
  ASSERT_NE(nullptr, model->Submodels.FindById(0));
  EXPECT_EQ(90, model->Submodels.FindById(0)->Display.Zoom);
  // With tlError the search finds the definition's "createtable" even though the case differs.
  EXPECT_NE(nullptr, FindTemplate(*model, "CreateTable", tlError));
  EXPECT_NE(nullptr, FindTemplate(*model, "system", tlSystem));

  // The unknown ID 999 throws before anything is added to open.
  EXPECT_THROW(NewBoundModel(defaults, definitions, &users, 999, &open), EDefinitionError);
  EXPECT_EQ(1u, open.size());  // no model was made
}
