/*
 * Tests the entity and attribute operations: adding, cache rebuilding, cascading deletion, removal
 * of orphaned migrated columns and naming of foreign key columns. Each fixture test builds a small
 * model with shared helpers such as MakeEntity and CreateRelationship. It often runs
 * SynchronizeAll or RebuildCaches to bring the derived state up to date. It then calls one
 * operation and checks both the model's flat lists and the per-entity caches. The fake definition
 * supplies the data types the model falls back on.
 */
#include "core/ModelEntities.h"

#include <gtest/gtest.h>

#include "core/ModelKeys.h"
#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

class ModelEntitiesTest : public ::testing::Test {
 protected:
  // Registers two types and makes Integer the definition's default, so AddAttributeFor has a
  // non-zero type id to copy; the model only keeps a pointer to def.
  void SetUp() override {
    TDataType* integer = def.AddType("Integer", "INTEGER");
    def.AddType("Text", "TEXT");
    def.DefaultType = integer->ID;
    model.Definition = &def;
  }

  TScriptedUserInteraction ui;
  // def is declared before model, so it is destroyed after it; model.Definition points at def and
  // must not outlive it.
  TFakeModelDefinition def;
  TModel model;
};

// AddEntity is expected to give the first entity the name Entity1 for both Name and TableName and
// colour it with the model's independent-entity colour. It places the entity in the submodel given
// by IdSubmod and copies that colour onto the placement.
TEST_F(ModelEntitiesTest, AddEntityPlacesItInTheCurrentSubmodel) {
  model.IdSubmod = 3;
  model.DefaultIndependentEntityColor = 0xABCDEF;
  TEntity* e = AddEntity(model);
  EXPECT_EQ("Entity1", e->Name);
  EXPECT_EQ("Entity1", e->TableName);
  EXPECT_EQ(0xABCDEFu, e->Color);
  ASSERT_EQ(1, model.SubmodItems.Count());
  const Tsubmod_item* placement = model.SubmodItems[0];
  EXPECT_EQ(3, placement->SubmodelId);
  EXPECT_EQ(e->ID, placement->ObjectId);
  EXPECT_EQ(otEntity, placement->ObjectType);
  EXPECT_EQ(0xABCDEFu, placement->Color);
}

TEST_F(ModelEntitiesTest, AddAttributeTakesTheDefinitionsDefaultType) {
  TEntity* e = AddEntity(model);
  TAttribute* a = AddAttributeFor(model, *e);
  EXPECT_EQ(e->ID, a->EntityId);
  EXPECT_EQ(def.DefaultType, a->DataTypeId);
  EXPECT_EQ("", a->Name);
  EXPECT_EQ((std::vector<TAttribute*>{a}), e->CacheAttributes);
  // A model without a Definition has no default type, so the new attribute gets DataTypeId 0.
  TModel unbound;
  EXPECT_EQ(0, AddAttributeFor(unbound, *AddEntity(unbound))->DataTypeId);
}

TEST_F(ModelEntitiesTest, RebuildCachesRefillsTheFourCachesAndTheIndexCaptions) {
  TEntity* a = MakeEntity(model, "A");
  TEntity* b = MakeEntity(model, "B");
  TAttribute* a1 = MakeAttribute(model, *a, "a1", true);
  TAttribute* b1 = MakeAttribute(model, *b, "b1");
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  // The relationship adds a migrated copy of a's key to b as b's last attribute; its name, a1, is
  // what the index caption shows later.
  TAttribute* fk = AttributesOf(model, b->ID).back();
  fk->AddSource({12345, r->ID, a->ID});  // a parent attribute that does not exist
  TIndex* index = AddIndex(model, *b);
  for (TAttribute* x : {b1, fk}) {
    TIndex_Item* item = model.IndexItems.AddNew();
    item->IndexId = index->ID;
    item->AttributeId = x->ID;
    item->Name = x->Name;
  }
  // Caches are emptied by hand so that every cache checked below can only have come from
  // RebuildCaches.
  for (TEntity* e : model.Entities) e->ClearCaches();

  RebuildCaches(model);
  EXPECT_EQ((std::vector<TAttribute*>{a1}), a->CacheAttributes);
  EXPECT_EQ((std::vector<TAttribute*>{b1, fk}), b->CacheAttributes);
  EXPECT_EQ((std::vector<TAttribute*>{fk}), a->CacheReferencingFks);
  EXPECT_TRUE(b->CacheReferencingFks.empty());
  EXPECT_EQ((std::vector<TRelace*>{r}), a->CacheOutgoing);
  EXPECT_EQ((std::vector<TRelace*>{r}), b->CacheIncoming);
  EXPECT_EQ(a, r->Parent);
  EXPECT_EQ(b, r->Child);
  // Expected to stay 1 despite the added source, which names attribute 12345 that exists nowhere
  // in the model.
  EXPECT_EQ(1, fk->CountFk());
  // The caption joins item names with commas in item order: b1, then fk, whose name is a1.
  EXPECT_EQ("b1,a1", index->Caption);
}

TEST_F(ModelEntitiesTest, DeletingAParentOfTwoChildrenLeavesNoSourceNamingIt) {
  TEntity* a = MakeEntity(model, "A");
  TEntity* b = MakeEntity(model, "B");
  TEntity* c = MakeEntity(model, "C");
  TAttribute* a1 = MakeAttribute(model, *a, "a1", true);
  TAttribute* b1 = MakeAttribute(model, *b, "b1", true);
  TAttribute* own = MakeAttribute(model, *c, "own");
  // a is a parent three times: identifying to b, non-identifying to c and informative to itself,
  // so deletion must clear every kind of relationship.
  TRelace* ab = CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  TRelace* ac = CreateRelationship(model, a->ID, c->ID, rtNonIdentifying);
  TRelace* self = CreateRelationship(model, a->ID, a->ID, rtInformative);
  own->AddSource({a1->ID, ac->ID, a->ID});  // a user column carrying the key as well
  // Synchronization carries a's key along the relationships; b must come out dependent so the
  // delete can be seen to reset that flag.
  ASSERT_TRUE(SynchronizeAll(model));
  ASSERT_TRUE(b->Dependent);

  TIndex* index = AddIndex(model, *a);
  TIndex_Item* indexItem = model.IndexItems.AddNew();
  indexItem->IndexId = index->ID;
  indexItem->AttributeId = a1->ID;
  TAlterKey* key = AddAlterKey(model, *a);
  TAlterKeyItem* keyItem = model.AlterKeyItems.AddNew();
  keyItem->AlterKeyId = key->ID;
  keyItem->AttributeId = a1->ID;
  // Each object tied to a by id sits beside a look-alike that must survive: a trigger with no
  // entity, a model-level template with the same IdParent and a grant of a different ObjectType.
  TTrigger* trigger = model.Triggers.AddNew();
  trigger->EntityId = a->ID;
  TTrigger* view = model.Triggers.AddNew();
  TTemplate* entityTemplate = model.Templates.AddNew();
  entityTemplate->Level = tlEntity;
  entityTemplate->IdParent = a->ID;
  TTemplate* modelTemplate = model.Templates.AddNew();
  modelTemplate->Level = tlModel;
  modelTemplate->IdParent = a->ID;
  TUserPermiss* grant = model.UserPermissions.AddNew();
  grant->ObjectId = a->ID;
  TUserPermiss* otherGrant = model.UserPermissions.AddNew();
  otherGrant->ObjectId = a->ID;
  otherGrant->ObjectType = 3;

  // Ids are copied first so that the checks after the delete never read through a or the
  // relationship pointers.
  const std::int32_t aId = a->ID;
  const std::vector<std::int32_t> relationIds{ab->ID, ac->ID, self->ID};
  DeleteEntity(model, aId);

  EXPECT_EQ(nullptr, model.Entities.FindById(aId));
  for (TAttribute* x : model.Attributes) {
    EXPECT_NE(aId, x->EntityId);
    for (const TFkSource& s : x->Sources()) EXPECT_NE(aId, s.EntityId) << x->Name;
  }
  EXPECT_EQ((std::vector<TAttribute*>{b1}), AttributesOf(model, b->ID));
  EXPECT_EQ((std::vector<TAttribute*>{own}), AttributesOf(model, c->ID));
  // own loses only the source naming a; it stays in c and is not a key.
  EXPECT_FALSE(own->PK);
  EXPECT_FALSE(b->Dependent);
  for (auto id : relationIds) EXPECT_EQ(nullptr, model.Relations.FindById(id));
  EXPECT_EQ(0, model.Indexes.Count());
  EXPECT_EQ(0, model.IndexItems.Count());
  EXPECT_EQ(0, model.AlterKeys.Count());
  EXPECT_EQ(0, model.AlterKeyItems.Count());
  ASSERT_EQ(1, model.Triggers.Count());
  EXPECT_EQ(view, model.Triggers[0]);
  ASSERT_EQ(1, model.Templates.Count());
  EXPECT_EQ(modelTemplate, model.Templates[0]);
  ASSERT_EQ(1, model.UserPermissions.Count());
  EXPECT_EQ(otherGrant, model.UserPermissions[0]);
  for (Tsubmod_item* s : model.SubmodItems)
    EXPECT_FALSE(s->ObjectType == otEntity && s->ObjectId == aId);
  EXPECT_TRUE(model.Modified);
  EXPECT_TRUE(b->CacheIncoming.empty());
  // The whole cascade must finish without a message to the user.
  EXPECT_TRUE(ui.Messages.empty());
}

// Deleting the parent's key attribute also removes its migrated copy in b and the index item
// naming it. The index itself stays, with an emptied caption.
TEST_F(ModelEntitiesTest, DeleteAttributeRemovesItsKeyItemsAndItsForeignKeys) {
  TEntity* a = MakeEntity(model, "A");
  TEntity* b = MakeEntity(model, "B");
  TAttribute* a1 = MakeAttribute(model, *a, "a1", true);
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  TIndex* index = AddIndex(model, *a);
  TIndex_Item* item = model.IndexItems.AddNew();
  item->IndexId = index->ID;
  item->AttributeId = a1->ID;
  item->Name = "a1";
  // The caption is built first so the test can see that DeleteAttribute empties it.
  RebuildCaches(model);
  ASSERT_EQ("a1", index->Caption);

  const std::int32_t a1Id = a1->ID;
  DeleteAttribute(model, a1Id);
  EXPECT_EQ(nullptr, model.Attributes.FindById(a1Id));
  EXPECT_TRUE(AttributesOf(model, b->ID).empty());
  EXPECT_EQ(0, CountIndexItems(model, index->ID));
  EXPECT_NE(nullptr, model.Indexes.FindById(index->ID));
  EXPECT_EQ("", index->Caption);
  // Deleting does not recompute the dependent state.
  EXPECT_TRUE(b->Dependent);
}

// Three attributes separate the cases: migrated with no source (removed), migrated with a source
// (kept) and a user attribute (kept). The alter key item on the orphan must go with it.
TEST_F(ModelEntitiesTest, OrphanedMigratedAttributesGoAndEveryAttributeIsSnapshot) {
  TEntity* e = MakeEntity(model, "E");
  TAttribute* orphan = MakeAttribute(model, *e, "orphan");
  orphan->Migrated = true;
  TAttribute* user = MakeAttribute(model, *e, "user");
  user->Default = "5";
  TAttribute* carried = MakeAttribute(model, *e, "carried");
  carried->Migrated = true;
  carried->SetFirstSource({1, 1, 1});
  TAlterKey* key = AddAlterKey(model, *e);
  TAlterKeyItem* item = model.AlterKeyItems.AddNew();
  item->AlterKeyId = key->ID;
  item->AttributeId = orphan->ID;
  RebuildCaches(model);

  RemoveOrphanedMigratedAttributes(model);
  EXPECT_EQ((std::vector<std::string>{"user", "carried"}), NamesOf(AttributesOf(model, e->ID)));
  EXPECT_EQ((std::vector<TAttribute*>{user, carried}), e->CacheAttributes);
  EXPECT_EQ(0, model.AlterKeyItems.Count());
  // Every remaining attribute gets a Snapshot of its current values, seen here in user's Default
  // and column name.
  EXPECT_EQ("5", user->Snapshot.Default);
  EXPECT_EQ("user", user->Snapshot.ColName);
}

// One input and the column name expected for it.
struct TColumnCase {
  const char* RoleOrName;
  const char* Column;
};

class ForeignKeyColumnNames : public ::testing::TestWithParam<TColumnCase> {};

TEST_P(ForeignKeyColumnNames, RunsOfSpacesBecomeOneUnderscore) {
  EXPECT_EQ(GetParam().Column, ForeignKeyColumnName(GetParam().RoleOrName));
}

// Leading and trailing spaces are dropped, inner runs become one underscore, and a name made only
// of spaces gives an empty column.
INSTANTIATE_TEST_SUITE_P(Names, ForeignKeyColumnNames,
                         ::testing::Values(TColumnCase{"Buyer", "Buyer"},
                                           TColumnCase{"Customer Id", "Customer_Id"},
                                           TColumnCase{"  Customer    Id  ", "Customer_Id"},
                                           TColumnCase{"a b c", "a_b_c"}, TColumnCase{"   ", ""}));

}  // namespace
