/*
 * Tests how relationships are created, deleted and mapped, and how cycles of identifying
 * relationships are found. The fixture sets a fake definition and builds Customer with one key
 * attribute a_id and Order with none, so that creating a relationship migrates a_id into Order.
 * Mapping tests call RelationshipMapRows, set a chosen child column on the rows, check them with
 * CheckRelationshipMap, whose refusals show up in the scripted interaction's messages, and then
 * apply them with ApplyRelationshipMap, in that order. The cycle tests build chains straight into
 * model.Relations and probe HasIdentifyingCycle and WouldCreateCycle, including chains around the
 * 1000-entity bound.
 */
#include "core/Relationships.h"

#include <gtest/gtest.h>

#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

class RelationshipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The definition is set directly instead of through BindDatabase.
    model.Definition = &def;
    a = MakeEntity(model, "Customer");
    // The true argument makes a_id part of Customer's key, so it migrates to children.
    a1 = MakeAttribute(model, *a, "a_id", true);
    b = MakeEntity(model, "Order");
  }

  TScriptedUserInteraction ui;
  TFakeModelDefinition def;
  TModel model;
  TEntity* a = nullptr;
  TAttribute* a1 = nullptr;
  TEntity* b = nullptr;
};

struct TNamingCase {
  const char* Rule;
  const char* Expected;
};

class RelationshipNaming : public RelationshipsTest,
                           public ::testing::WithParamInterface<TNamingCase> {};

TEST_P(RelationshipNaming, FollowsTheModelRule) {
  model.RuleRelName = GetParam().Rule;
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  // For the first relationship %relname% expands to "Relationship1", and entity names are inserted
  // as written.
  EXPECT_EQ(GetParam().Expected, r->Name);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RelationshipNaming,
    ::testing::Values(TNamingCase{"%relname%", "Relationship1"},
                      TNamingCase{"%ParentEntityName%_%CHILDENTITYNAME%", "Customer_Order"},
                      TNamingCase{"fk %childentityname% %relname%", "fk Order Relationship1"}));

TEST_F(RelationshipsTest, LongEntityNamesAreCutInTheRelationshipName) {
  a->Name = std::string(300, 'x');
  model.RuleRelName = "%parententityname%";
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtInformative);
  // The 300-character parent name is cut to 255 bytes, which is the whole relationship name here.
  EXPECT_EQ(255u, r->Name.size());
}

struct TColourCase {
  std::uint8_t Type;
  std::uint32_t LineColor;
  std::uint32_t ChildColor;
};

class RelationshipColours : public RelationshipsTest,
                            public ::testing::WithParamInterface<TColourCase> {};

TEST_P(RelationshipColours, LineAndDependentChildTakeTheModelDefaults) {
  model.DefaultIdentifyingRelationColor = 0x11;
  model.DefaultNonIdentifyingRelationColor = 0x22;
  model.DefaultIndependentEntityColor = 0xAA;
  model.DefaultDependentEntityColor = 0xBB;
  TEntity* child = MakeEntity(model, "Child");
  // A new entity starts with the independent colour.
  ASSERT_EQ(0xAAu, child->Color);
  TRelace* r = CreateRelationship(model, a->ID, child->ID, GetParam().Type);
  // An informative line gets 0 rather than either default line colour.
  EXPECT_EQ(GetParam().LineColor, r->Color);
  // Only an identifying relationship makes the child dependent and gives it the dependent colour;
  // the other types leave it independent.
  EXPECT_EQ(GetParam().ChildColor, child->Color);
  // Any placements of the child take the same colour as the entity.
  for (Tsubmod_item* s : model.SubmodItems)
    if (s->ObjectType == otEntity && s->ObjectId == child->ID) {
      EXPECT_EQ(GetParam().ChildColor, s->Color);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RelationshipColours,
                         ::testing::Values(TColourCase{rtIdentifying, 0x11, 0xBB},
                                           TColourCase{rtNonIdentifying, 0x22, 0xAA},
                                           TColourCase{rtInformative, 0, 0xAA}));

TEST_F(RelationshipsTest, CustomChildColourIsKeptWhenItBecomesDependent) {
  model.DefaultDependentEntityColor = 0xBB;
  b->Color = 0x123456;
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  // A colour other than the independent default is kept when the child becomes dependent.
  EXPECT_EQ(0x123456u, b->Color);
  // A second identifying parent does not change the dependent state again.
  TEntity* c = MakeEntity(model, "C");
  MakeAttribute(model, *c, "c_id", true);
  // The colour is reset to the independent default before the second identifying relationship is
  // added to Order.
  b->Color = model.DefaultIndependentEntityColor;
  CreateRelationship(model, c->ID, b->ID, rtIdentifying);
  // Order is already dependent, so the dependent colour is not applied again.
  EXPECT_EQ(model.DefaultIndependentEntityColor, b->Color);
}

TEST_F(RelationshipsTest, NewRelationshipTakesDefaultRulesConstraintNameAndEditorDefaults) {
  model.DefaultParentUpdateRule = irCascade;
  model.DefaultParentDeleteRule = irSetNull;
  model.DefaultChildUpdateRule = irRestrict;
  model.DefaultChildInsertRule = irRestrict;
  model.DefaultPhRelName = "fk_%relname%";
  TUserEdit* own = model.UserEdits.AddNew();
  own->Name = "Audited";
  own->Level = ueRelationship;
  own->Type = ueBoolean;
  own->Default = "Y";
  def.AddEditor("Owner", ueRelationship, ueText, "dba");
  def.AddEditor("Off", ueRelationship, ueBoolean, " 0 ");
  def.AddEditor("Blank", ueRelationship, ueBoolean, "");
  def.AddEditor("Audited", ueRelationship, ueBoolean, "0");  // the model's editor came first
  def.AddEditor("ForEntities", ueEntity, ueText, "x");
  // Editor type 5 has no default handling, so no variable is made for it.
  def.AddEditor("NoDefault", ueRelationship, 5, "x");

  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  EXPECT_EQ(irCascade, r->ParentUpdateIntegrity);
  EXPECT_EQ(irSetNull, r->ParentDeleteIntegrity);
  EXPECT_EQ(irRestrict, r->ChildUpdateIntegrity);
  EXPECT_EQ(irRestrict, r->ChildInsertIntegrity);
  // Parent insert has no model default here and stays irNone.
  EXPECT_EQ(irNone, r->ParentInsertIntegrity);
  // The constraint name is stored with its placeholder still in it.
  EXPECT_EQ("fk_%relname%", r->FKConstraint);
  EXPECT_EQ(-1, r->CardinalityN);
  EXPECT_TRUE(r->Generate);
  TListVars& vars = r->UserVariables;
  // The model's "Audited" editor gives "Y", read as true, and wins over the definition's "0".
  EXPECT_TRUE(vars.GetBoolean("Audited"));
  EXPECT_EQ("dba", vars.GetString("Owner"));
  // " 0 " reads as false, so the default is trimmed before it is read.
  EXPECT_FALSE(vars.GetBoolean("Off"));
  ASSERT_TRUE(vars.Exists("Blank"));
  // A blank default still creates the variable, and it reads as false.
  EXPECT_FALSE(vars.GetBoolean("Blank"));
  // Editors for other levels, here entities, are not copied to a relationship.
  EXPECT_FALSE(vars.Exists("ForEntities"));
  EXPECT_FALSE(vars.Exists("NoDefault"));
  EXPECT_TRUE(model.Modified);
}

TEST_F(RelationshipsTest, SubmodelsHoldingBothEntitiesGetAPlacementOfTheLine) {
  model.DefaultNonIdentifyingRelationColor = 0x44;
  TSubmodel* main = model.Submodels.AddNew();
  // Id 0 is the main diagram.
  main->ID = 0;
  TSubmodel* both = model.Submodels.AddNew();
  TSubmodel* one = model.Submodels.AddNew();
  auto place = [&](TSubmodel* s, TEntity* e) {
    Tsubmod_item* item = model.SubmodItems.AddNew();
    item->SubmodelId = s->ID;
    item->ObjectId = e->ID;
  };
  place(both, a);
  place(both, b);
  place(one, a);
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  std::vector<std::int32_t> submodelsWithLine;
  for (Tsubmod_item* s : model.SubmodItems)
    if (s->ObjectType == otRelationship && s->ObjectId == r->ID) {
      submodelsWithLine.push_back(s->SubmodelId);
      EXPECT_EQ(0x44u, s->Color);
    }
  // Only the submodel holding both ends gets the line; "one" holds just the parent.
  EXPECT_EQ((std::vector<std::int32_t>{both->ID}), submodelsWithLine);

  const std::int32_t relationId = r->ID;
  DeleteRelationship(model, relationId);
  // Deleting the relationship also removes all its placements.
  for (Tsubmod_item* s : model.SubmodItems) EXPECT_NE(otRelationship, s->ObjectType);
  EXPECT_EQ(nullptr, model.Relations.FindById(relationId));
}

TEST_F(RelationshipsTest, DeletingARelationshipKeepsAUserMappedColumnWithoutKeyMarks) {
  TAttribute* ref = MakeAttribute(model, *b, "customer_ref");
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  // The migrated a_id sits beside the existing customer_ref.
  ASSERT_EQ(2u, AttributesOf(model, b->ID).size());

  auto rows = RelationshipMapRows(model, *r);
  // One map row per parent key attribute, and Customer has one.
  ASSERT_EQ(1u, rows.size());
  rows[0].ChosenChildAttributeId = ref->ID;
  ASSERT_TRUE(CheckRelationshipMap(model, *r, rows));
  ApplyRelationshipMap(model, *r, rows);

  // The migrated column gave way to the mapped one.
  ASSERT_EQ((std::vector<TAttribute*>{ref}), AttributesOf(model, b->ID));
  // The mapped column takes the parent attribute's name and keeps its old name as role and column
  // name.
  EXPECT_EQ("a_id", ref->Name);
  EXPECT_EQ("customer_ref", ref->RoleName);
  EXPECT_EQ("customer_ref", ref->ColName);
  // The identifying relationship makes the mapped column part of the key.
  EXPECT_TRUE(ref->PK);
  // The source is parent attribute, relationship and parent entity, in that order.
  EXPECT_EQ((TFkSource{a1->ID, r->ID, a->ID}), ref->FirstSource());

  DeleteRelationship(model, r->ID);
  ASSERT_EQ((std::vector<TAttribute*>{ref}), AttributesOf(model, b->ID));
  // The column a user mapped survives the delete but loses its foreign-key source, key mark and
  // role name.
  EXPECT_FALSE(ref->IsForeignKey());
  EXPECT_FALSE(ref->PK);
  EXPECT_EQ("", ref->RoleName);
  // Order had no other identifying parent, so it is independent again.
  EXPECT_FALSE(b->Dependent);
}

TEST_F(RelationshipsTest, DeletingARelationshipDeletesItsMigratedColumns) {
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  ASSERT_EQ(1u, AttributesOf(model, b->ID).size());
  ASSERT_TRUE(b->Dependent);
  DeleteRelationship(model, r->ID);
  // A column created only by migration goes away with the relationship.
  EXPECT_TRUE(AttributesOf(model, b->ID).empty());
  EXPECT_FALSE(b->Dependent);
}

TEST_F(RelationshipsTest, TwoRolesFromOneParentMappedOntoOneColumn) {
  // Two relationships from one parent each migrate their own copy of a_id.
  TRelace* buyer = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  TRelace* seller = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  auto fks = AttributesOf(model, b->ID);
  ASSERT_EQ(2u, fks.size());
  fks[0]->RoleName = "Buyer";
  fks[1]->RoleName = "Seller";
  // Role names set by hand set the two migrated columns apart.
  ASSERT_TRUE(SynchronizeAll(model));
  EXPECT_EQ("Buyer.a_id", fks[0]->RoleQualifiedName());
  EXPECT_EQ("Seller.a_id", fks[1]->RoleQualifiedName());
  EXPECT_EQ(buyer->ID, fks[0]->RelationFkId);
  EXPECT_EQ(seller->ID, fks[1]->RelationFkId);

  auto rows = RelationshipMapRows(model, *seller);
  ASSERT_EQ(1u, rows.size());
  // The seller row points at the seller's current column before it is remapped.
  EXPECT_EQ(fks[1]->ID, rows[0].CurrentChildAttributeId);
  rows[0].ChosenChildAttributeId = fks[0]->ID;
  ASSERT_TRUE(CheckRelationshipMap(model, *seller, rows));
  TAttribute* shared = fks[0];
  ApplyRelationshipMap(model, *seller, rows);

  ASSERT_EQ((std::vector<TAttribute*>{shared}), AttributesOf(model, b->ID));
  // The shared column now carries both sources, buyer and seller.
  EXPECT_EQ(2, shared->CountFk());
  EXPECT_TRUE(shared->HasSource({a1->ID, buyer->ID, a->ID}));
  EXPECT_TRUE(shared->HasSource({a1->ID, seller->ID, a->ID}));
  // The shared column keeps the buyer's role name.
  EXPECT_EQ("Buyer", shared->RoleName);

  // Stable under further synchronisation: no new column for the seller's key.
  ASSERT_TRUE(SynchronizeAll(model));
  EXPECT_EQ((std::vector<TAttribute*>{shared}), AttributesOf(model, b->ID));
  EXPECT_EQ(2, shared->CountFk());
}

TEST_F(RelationshipsTest, MapCheckRefusesTwoKeysOnOneColumn) {
  TAttribute* a2 = MakeAttribute(model, *a, "a_no", true);
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  TAttribute* target = MakeAttribute(model, *b, "target");
  auto rows = RelationshipMapRows(model, *r);
  ASSERT_EQ(2u, rows.size());
  // Rows follow the parent's key attributes in order, so a_no comes second.
  EXPECT_EQ(a2->ID, rows[1].ParentAttributeId);
  for (auto& row : rows) row.ChosenChildAttributeId = target->ID;
  // Both keys pointing at one column is refused with a warning.
  EXPECT_FALSE(CheckRelationshipMap(model, *r, rows));
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ("More than one primary key attribute\rpoints to one foreign key attribute.",
            ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Warning, ui.Messages[0].Kind);
}

TEST_F(RelationshipsTest, MapCheckRefusesARecursiveAttributeMappedOntoItself) {
  TRelace* r = CreateRelationship(model, a->ID, a->ID, rtNonIdentifying);
  auto rows = RelationshipMapRows(model, *r);
  ASSERT_EQ(1u, rows.size());
  rows[0].ChosenChildAttributeId = a1->ID;
  // In a relationship from Customer to itself, mapping a_id onto a_id is refused as an error.
  EXPECT_FALSE(CheckRelationshipMap(model, *r, rows));
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ("Recursive relationship, attribute \"a_id\"", ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Error, ui.Messages[0].Kind);
}

// Builds a chain of identifying relationships through n entities (without synchronising).
std::vector<TEntity*> MakeChain(TModel& model, int n) {
  std::vector<TEntity*> chain;
  for (int i = 0; i < n; ++i) {
    chain.push_back(model.Entities.AddNew());
    if (i > 0) {
      TRelace* r = model.Relations.AddNew();
      r->ParentEntityId = chain[static_cast<std::size_t>(i - 1)]->ID;
      r->ChildEntityId = chain.back()->ID;
      r->Type = rtIdentifying;
    }
  }
  return chain;
}

TEST(IdentifyingCycles, FollowOnlyIdentifyingRelationshipsAndIgnoreTheEditedOne) {
  TScriptedUserInteraction ui;
  TModel model;
  auto chain = MakeChain(model, 3);  // A -> B -> C
  const auto A = chain[0]->ID, B = chain[1]->ID, C = chain[2]->ID;
  EXPECT_FALSE(HasIdentifyingCycle(model));
  // A new identifying C -> A would close the chain: from A the search reaches C.
  EXPECT_TRUE(WouldCreateCycle(model, A, C, 0));
  // With the arguments swapped the search starts at C, which has no path to A.
  EXPECT_FALSE(WouldCreateCycle(model, C, A, 0));
  // Leaving out the B-to-C relationship, Relations[1], breaks the path from A to C.
  EXPECT_FALSE(WouldCreateCycle(model, A, C, model.Relations[1]->ID));
  // A relationship from an entity to itself is always a cycle.
  EXPECT_TRUE(WouldCreateCycle(model, B, B, 0));
  // The search polls for pending user input, which the scripted interaction counts.
  EXPECT_GT(ui.PendingInputCalls, 0);

  TRelace* back = model.Relations.AddNew();
  back->ParentEntityId = C;
  back->ChildEntityId = A;
  back->Type = rtNonIdentifying;
  // A non-identifying link back does not count.
  EXPECT_FALSE(HasIdentifyingCycle(model));
  back->Type = rtIdentifying;
  EXPECT_TRUE(HasIdentifyingCycle(model));
  back->ChildEntityId = C;
  // Pointing the link back at C turns it into an identifying relationship of C with itself.
  EXPECT_TRUE(HasIdentifyingCycle(model));  // identifying self-relationship
}

struct TChainCase {
  int Entities;
  bool AnswersCycle;
};

class IdentifyingChainBound : public ::testing::TestWithParam<TChainCase> {};

TEST_P(IdentifyingChainBound, ChainsLongerThanTheBoundCountAsCycles) {
  TModel model;
  auto chain = MakeChain(model, GetParam().Entities);
  // The extra entity has no relationships, so any true result comes from the chain's length alone.
  TEntity* outside = model.Entities.AddNew();
  EXPECT_EQ(GetParam().AnswersCycle, HasIdentifyingCycle(model));
  EXPECT_EQ(GetParam().AnswersCycle, WouldCreateCycle(model, chain[0]->ID, outside->ID, 0));
}

// Chains of up to 1000 entities pass; from 1001 on they count as cycles.
INSTANTIATE_TEST_SUITE_P(Lengths, IdentifyingChainBound,
                         ::testing::Values(TChainCase{999, false}, TChainCase{1000, false},
                                           TChainCase{1001, true}, TChainCase{1500, true}));

TEST(IdentifyingCycles, ALongPathThroughAnAlreadySearchedEntityStillCounts) {
  // Two routes into the same tail: a short one searched first and a long one later. The
  // long route with the tail exceeds the bound although each part alone does not.
  TModel model;
  // The tail has 600 entities and the head 500.
  auto tail = MakeChain(model, 600);
  auto head = MakeChain(model, 500);
  TEntity* root = model.Entities.AddNew();
  auto link = [&](TEntity* p, TEntity* c) {
    TRelace* r = model.Relations.AddNew();
    r->ParentEntityId = p->ID;
    r->ChildEntityId = c->ID;
    r->Type = rtIdentifying;
  };
  // The short route reaches the tail from root, 601 entities in all.
  link(root, tail[0]);  // short route: root -> tail
  link(root, head[0]);  // long route: root -> head ... -> tail
  // The long route runs root, then the 500-entity head, then the 600-entity tail, 1101 entities,
  // which is over the 1000 bound.
  link(head.back(), tail[0]);
  // No entity has id -5, so the search can only answer true because of the path length.
  EXPECT_TRUE(WouldCreateCycle(model, root->ID, -5, 0));
  EXPECT_TRUE(HasIdentifyingCycle(model));
}

}  // namespace
