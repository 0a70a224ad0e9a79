#include "dbdef/DefinitionBinding.h"

#include <gtest/gtest.h>

#include "core/UserEdit.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ModelDef.h"

namespace {

// A definition with two types, a name limit and an editor, plus the user definitions.
class DefinitionBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Def.ID = 7;
    m_Def.DataTypes.AddNew()->Name = "INTEGER";
    m_Def.DataTypes.AddNew()->Name = "VARCHAR";
    m_Def.DefaultTypeId = 1;
    m_Def.MaxLengthTableName = 5;
    m_Def.InvalidCharacters = " ";
    m_Def.UserEdits.AddNew()->Name = "FromDefinition";
  }
  TCustomModelDef* AddUserDefinition() {
    TCustomModelDef* user = m_Users.AddNew();
    user->ID = 7;
    m_Users.IdChanged(user, 1);
    return user;
  }

  TModelDef m_Def{nullptr};
  TCustomList_Sady m_Users;
};

}  // namespace

TEST_F(DefinitionBindingTest, DataTypesAndNamesComeFromTheDefinition) {
  IModelDefinition& binding = m_Def.Binding;
  EXPECT_EQ(7, binding.DefinitionId());
  EXPECT_EQ(2, binding.DataTypes().Count());
  EXPECT_EQ("VARCHAR", binding.DataTypes().FindById(2)->Name);
  EXPECT_EQ("Order", binding.ConvertName(TNameKind::Table, "Order Lines"));
  EXPECT_EQ("Order_Lines", binding.ConvertName(TNameKind::Column, "Order Lines"));
}

TEST_F(DefinitionBindingTest, UserDefinitionDecidesTheDefaultTypeAndAddsEditorsFirst) {
  m_Def.Binding.SetUserDefinitions(&m_Users);
  EXPECT_EQ(1, m_Def.Binding.DefaultTypeId());  // no user definition yet
  TCustomModelDef* user = AddUserDefinition();
  user->UserEdits.AddNew()->Name = "FromUser";
  EXPECT_EQ(1, m_Def.Binding.DefaultTypeId());  // the user's 0 means: the definition's
  user->DefaultTypeId = 2;
  EXPECT_EQ(2, m_Def.Binding.DefaultTypeId());
  auto editors = m_Def.Binding.UserEditors();
  ASSERT_EQ(2u, editors.size());
  EXPECT_EQ("FromUser", editors[0]->Name);
  EXPECT_EQ("FromDefinition", editors[1]->Name);
}
