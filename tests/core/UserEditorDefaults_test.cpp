/*
 * Checks how user editor defaults become user variables. ApplyEditorDefaults writes one editor's
 * Default into a variable list: as a boolean for boolean editors and as text for text editors,
 * while keeping any variable that already exists and adding nothing for the other editor type
 * tested. ApplyAllEditorDefaults gives each model object the defaults of the editors whose Level
 * matches its kind, taking editors from both the model and its definition. A level that is no
 * object kind goes to the model, and every list the pass visits is parsed afterwards.
 */
#include "core/UserEditorDefaults.h"

#include <gtest/gtest.h>

#include "core/UserEdit.h"
#include "core/model.h"
#include "support/FakeModelDefinition.h"

namespace {

// Fills in only the four fields the defaults depend on; the editor itself comes from the list's
// AddNew.
TUserEdit* AddEditor(TListOf<TUserEdit>& list, const std::string& name, std::uint8_t type,
                     std::uint8_t level, const std::string& def) {
  TUserEdit* e = list.AddNew();
  e->Name = name;
  e->Type = type;
  e->Level = level;
  e->Default = def;
  return e;
}

}  // namespace

TEST(UserEditorDefaults, BooleanEditorDefaults) {
  TModel model;
  struct Case {
    std::string def;
    bool expected;
  };
  // Blank and zero texts give false, and " 0 " shows the text is trimmed before it is read; any
  // other text, such as Y or -1, gives true.
  for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"  ", false}, Case{"Y", true},
                        Case{"-1", true}, Case{" 0 ", false}}) {
    TUserEdit editor(&model);
    editor.Name = "Audit";
    editor.Type = ueBoolean;
    editor.Default = c.def;
    TListVars vars;
    ApplyEditorDefaults(editor, vars);
    // The variable is looked up in lower case, so names match without regard to case.
    ASSERT_TRUE(vars.Exists("audit")) << "'" << c.def << "'";
    EXPECT_EQ(vtBoolean, vars.Find("Audit")->VarType);
    EXPECT_EQ(c.expected, vars.GetBoolean("Audit")) << "'" << c.def << "'";
  }
}

TEST(UserEditorDefaults, TextKindsOtherKindsAndExistingVariables) {
  TModel model;
  TUserEdit text(&model), other(&model);
  text.Name = "Owner";
  text.Type = ueText2;
  text.Default = "dba";
  other.Name = "Picture";
  other.Type = 5;
  TListVars vars;
  vars.Lines = {"owner sys"};
  ApplyEditorDefaults(text, vars);
  ApplyEditorDefaults(other, vars);
  EXPECT_EQ("sys", vars.GetString("Owner"));  // an existing variable is kept
  EXPECT_FALSE(vars.Exists("Picture"));
  TListVars empty;
  ApplyEditorDefaults(text, empty);
  EXPECT_EQ("dba", empty.GetString("Owner"));
}

TEST(UserEditorDefaults, EveryKindOfObjectAndTheModel) {
  TModel model;
  TFakeModelDefinition definition;
  model.Definition = &definition;
  AddEditor(model.UserEdits, "Tablespace", ueText, ueEntity, "users");
  definition.AddEditor("Indexed", ueAttribute, ueBoolean, "1");
  AddEditor(model.UserEdits, "Project", ueText, 42, "demo");  // any other kind: the model
  TEntity* e = model.Entities.AddNew();
  TAttribute* a = model.Attributes.AddNew();
  // This attribute already holds Indexed 0, so the definition's default "1" must not replace it; b
  // has no such line and gets true.
  a->UserVariables.Lines = {"Indexed 0"};
  TAttribute* b = model.Attributes.AddNew();
  TRelace* r = model.Relations.AddNew();
  ApplyAllEditorDefaults(model);
  EXPECT_EQ("users", e->UserVariables.GetString("tablespace"));
  EXPECT_FALSE(a->UserVariables.GetBoolean("Indexed"));
  EXPECT_TRUE(b->UserVariables.GetBoolean("Indexed"));
  // A relation matches neither the entity-level nor the attribute-level editor, so it gets no
  // Tablespace, yet its list is still parsed by the pass.
  EXPECT_FALSE(r->UserVariables.Exists("Tablespace"));
  EXPECT_EQ("demo", model.UserVariables.GetString("Project"));
  EXPECT_TRUE(r->UserVariables.Parsed());
  EXPECT_TRUE(model.UserVariables.Parsed());
}
