// The DDL previews of the entity and relationship dialogs over a model
//   ORDERS (ORD_ID pk, TOTAL; index IX_TOTAL)   LINES (LINE_NO pk)
// whose definition holds the preview templates.

#include "gen/DDLPreview.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/model.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Builds ORDERS and LINES with Integer columns and one index, and stores the preview templates at
// the database level of the definition.
class DDLPreviewTest : public ::testing::Test {
 protected:
  DDLPreviewTest() {
    Model.Definition = &Definition;
    Definition.AddType("Integer", "INTEGER");
    Orders = Entity("ORDERS");
    OrdId = Column(Orders, "ORD_ID", true);
    Column(Orders, "TOTAL", false);
    TIndex* ix = Model.Indexes.AddNew();
    ix->Name = "IX_TOTAL";
    ix->EntityId = Orders->ID;
    Lines = Entity("LINES");
    Column(Lines, "LINE_NO", true);

    // PreviewTable and PreviewRelation are the templates the two preview functions expand. The
    // other two are reached only through TEMPLATE calls.
    Template("PreviewTable", "@FORTABLE('', '', TEMPLATE(TableBody), '', '')");
    // The body holds runs of blank lines. The expected preview shows each run cut to a single
    // empty line, with "\r\n" line ends.
    Template("TableBody",
             "create table %TABLENAME%\n@FORCOL('', '', '%COLNAME% %TYPSQL%', ', ', '')\n\n\n\n"
             "@FORINDEX('', '', 'index %INDEXNAME%', ' ', '')\n\n\nend");
    // FORPARENT inside FORTABLE reaches the relation from its child table. Each braced flag line
    // in FKLINE keeps the line after it only when the flag is true, as the relation cases below
    // show.
    Template("PreviewRelation",
             "@FORTABLE('', '', FORPARENT('', '', TEMPLATE(FKLINE), '', ''), '', '')");
    Template("FKLINE",
             "alter table %CHILDTABLENAME% add foreign key (%CHILDKEYS%) references "
             "%PARENTTABLENAME% (%PARENTKEYS%)\n{LRELPARUPDRESTDEKL}\non update restrict\n"
             "{LRELUPDTRIG}\nupdate trigger");
  }

  TEntity* Entity(const std::string& name) {
    TEntity* e = Model.Entities.AddNew();
    e->Name = name;
    e->TableName = name;
    return e;
  }
  TAttribute* Column(TEntity* e, const std::string& name, bool pk) {
    TAttribute* a = Model.Attributes.AddNew();
    a->EntityId = e->ID;
    a->Name = name;
    a->ColName = name;
    a->DataTypeId = 1;
    a->SetPK(pk);
    return a;
  }
  // The text is split at "\n" into the template's lines; getline drops the newline from each line.
  void Template(const std::string& name, const std::string& text) {
    TTemplate* t = Definition.LevelTemplates[tlDatabase].AddNew();
    t->Name = name;
    t->Level = tlDatabase;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) t->Value.push_back(line);
  }
  // Builds a relation that is held in Edited and never added to Model.Relations. Its id is fixed
  // at 77, so a column can be linked to it by r->ID. It has a restrict update rule so FKLINE has a
  // rule line to show.
  TRelace* Relation(TEntity* parent, TEntity* child) {
    auto r = std::make_unique<TRelace>(&Model);
    r->ID = 77;
    r->Name = "R_NEW";
    r->ParentEntityId = parent->ID;
    r->ChildEntityId = child->ID;
    r->Type = rtNonIdentifying;
    r->ParentUpdateIntegrity = irRestrict;
    Edited = std::move(r);
    return Edited.get();
  }

  TScriptedUserInteraction Ui;
  TModel Model;
  TFakeModelDefinition Definition;
  TEntity* Orders = nullptr;
  TEntity* Lines = nullptr;
  TAttribute* OrdId = nullptr;
  std::unique_ptr<TRelace> Edited;  // a relationship as the dialog holds it, not in the model
};

// The added attribute lives only on the stack and in objects. The preview lists it after the
// model's columns, and the model's attribute count is unchanged afterwards.
TEST_F(DDLPreviewTest, EntityPreviewShowsTheDialogsObjectsWithBlankRunsCutToOne) {
  TEntityPreviewObjects objects = EntityPreviewObjectsOf(Model, *Orders);
  ASSERT_EQ(2u, objects.Attributes.size());
  ASSERT_EQ(1u, objects.Indexes.size());
  // An attribute added in the dialog and not yet in the model.
  TAttribute added(&Model);
  added.ID = 99;
  added.EntityId = Orders->ID;
  added.ColName = "NOTE";
  added.DataTypeId = 1;
  objects.Attributes.push_back(&added);
  const int attributes = Model.Attributes.Count();

  EXPECT_EQ(
      "create table ORDERS\r\nORD_ID INTEGER, TOTAL INTEGER, NOTE INTEGER\r\n\r\n"
      "index IX_TOTAL\r\n\r\nend\r\n\r\n",
      PreviewEntityDDL(Model, objects));
  EXPECT_EQ(attributes, Model.Attributes.Count());
}

TEST_F(DDLPreviewTest, TemplateErrorGivesItsMessage) {
  // Only the faulty PreviewTable is left. Its unknown name comes back as text containing
  // "Template: " and the template's name, and no exception reaches the test.
  Definition.LevelTemplates[tlDatabase].Clear();
  Template("PreviewTable", "%NOSUCHNAME%");
  const std::string text = PreviewEntityDDL(Model, EntityPreviewObjectsOf(Model, *Orders));
  EXPECT_NE(std::string::npos, text.find("Template: ")) << text;
  EXPECT_NE(std::string::npos, text.find("PreviewTable")) << text;
}

// The relationship's own choice decides; 0 leaves it to the model's default.
struct TPreviewCase {
  const char* Label;
  // 1 declares the rule, 2 uses a trigger, and 0 falls back to the model's choice, set by
  // ModelDeclares.
  std::uint8_t Choice;
  bool ModelDeclares;
  const char* RuleLine;
};

class RelationPreviewTest : public DDLPreviewTest,
                            public ::testing::WithParamInterface<TPreviewCase> {};

// The child's key column is named after the parent key it copies. Neither that column nor the
// relation is added to the model.
TEST_P(RelationPreviewTest, ChildGetsTheParentKeyAndTheRuleFollowsTheChoice) {
  const TPreviewCase& c = GetParam();
  TRelace* r = Relation(Orders, Lines);
  r->DriParUpdRestrict = c.Choice;
  Model.DriParUpdRestrict = c.ModelDeclares;
  const int attributes = Model.Attributes.Count();
  EXPECT_EQ(
      std::string("alter table LINES add foreign key (ORD_ID) references ORDERS (ORD_ID)\r\n") +
          c.RuleLine + "\r\n\r\n",
      PreviewRelationDDL(Model, *r));
  EXPECT_EQ(attributes, Model.Attributes.Count());
  EXPECT_EQ(0, Model.Relations.Count());
}

// With a choice of 1 or 2, the relation decides whatever the model says; with 0, the model's
// choice decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelationPreviewTest,
    ::testing::Values(TPreviewCase{"DeclaredByRelationship", 1, false, "on update restrict"},
                      TPreviewCase{"TriggerByRelationship", 2, true, "update trigger"},
                      TPreviewCase{"ModelDeclares", 0, true, "on update restrict"},
                      TPreviewCase{"ModelUsesTrigger", 0, false, "update trigger"}),
    [](const ::testing::TestParamInfo<TPreviewCase>& param) { return param.param.Label; });

// Parent and child are the same entity, so ORDERS is both the altered and the referenced table.
TEST_F(DDLPreviewTest, RecursiveRelationshipUsesOneEntity) {
  TRelace* r = Relation(Orders, Orders);
  r->DriParUpdRestrict = 1;
  EXPECT_EQ(
      "alter table ORDERS add foreign key (ORD_ID) references ORDERS (ORD_ID)\r\n"
      "on update restrict\r\n\r\n",
      PreviewRelationDDL(Model, *r));
}

// A synchronised recursive relationship already has its foreign key among the entity's
// columns: the preview shows it once, not beside a new column named like the key.
TEST_F(DDLPreviewTest, RecursiveRelationshipKeepsItsForeignKeyColumn) {
  TRelace* r = Relation(Orders, Orders);
  // PARENT_ID is linked to ORD_ID through r and to ORDERS, like a column already added for the
  // relation. The templates are replaced so the preview lists the columns and the key pair.
  TAttribute* parentId = Column(Orders, "PARENT_ID", false);
  parentId->AttrFkId = OrdId->ID;
  parentId->RelationFkId = r->ID;
  parentId->EntityFkId = Orders->ID;
  Definition.LevelTemplates[tlDatabase].Clear();
  Template("PreviewRelation",
           "@FORTABLE('', '', FORCOL('', '', '%COLNAME%', ' ', ''), '', '')\n"
           "@FORTABLE('', '', FORPARENT('', '', '%CHILDKEYS% -> %PARENTKEYS%', '', ''), '', '')");
  // PARENT_ID appears once in the column list and serves as the child key; no ORD_ID copy is added
  // beside it.
  EXPECT_EQ("ORD_ID TOTAL PARENT_ID\r\nPARENT_ID -> ORD_ID\r\n", PreviewRelationDDL(Model, *r));
}

TEST_F(DDLPreviewTest, AlternateKeyRelationshipCopiesTheKeyItems) {
  // Index 1 is TOTAL, the second attribute added in the fixture.
  TAttribute* total = Model.Attributes[1];
  TAlterKey* ak = Model.AlterKeys.AddNew();
  ak->EntityId = Orders->ID;
  TAlterKeyItem* item = Model.AlterKeyItems.AddNew();
  item->AlterKeyId = ak->ID;
  item->AttributeId = total->ID;
  TRelace* r = Relation(Orders, Lines);
  // With an alternate key, both key lists come from the alternate key's items instead of the
  // primary key. A rule of None leaves only the blank line after the statement.
  r->KeyType = ktAlternateKey;
  r->AttributeKeyId = ak->ID;
  r->ParentUpdateIntegrity = irNone;
  EXPECT_EQ("alter table LINES add foreign key (TOTAL) references ORDERS (TOTAL)\r\n\r\n",
            PreviewRelationDDL(Model, *r));
}

}  // namespace
