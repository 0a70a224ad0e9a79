/*
 * Tests indexes, alternate keys and their items. The fixture helpers link an item to its owner by
 * id only. The tests then check the lookups, counts and deletes that filter the model's flat
 * IndexItems and AlterKeyItems lists by that id. Index captions are derived state that the tests
 * refresh by calling RebuildIndexCaptions after each change.
 */
#include "core/ModelKeys.h"

#include <gtest/gtest.h>

#include "script/kvao/KVAO.h"
#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"

namespace {

class ModelKeysTest : public ::testing::Test {
 protected:
  // x and y get column names unlike their attribute names, so AlterKeyColumns can be seen to join
  // ColName values.
  void SetUp() override {
    e = MakeEntity(model, "E");
    other = MakeEntity(model, "Other");
    x = MakeAttribute(model, *e, "x");
    y = MakeAttribute(model, *e, "y");
    x->ColName = "col_x";
    y->ColName = "col_y";
  }

  // Copies the attribute's name onto the item, because index captions are built from item names.
  TIndex_Item* AddIndexItem(TIndex* index, TAttribute* a) {
    TIndex_Item* item = model.IndexItems.AddNew();
    item->IndexId = index->ID;
    item->AttributeId = a->ID;
    item->Name = a->Name;
    return item;
  }
  TAlterKeyItem* AddKeyItem(TAlterKey* key, TAttribute* a) {
    TAlterKeyItem* item = model.AlterKeyItems.AddNew();
    item->AlterKeyId = key->ID;
    item->AttributeId = a->ID;
    return item;
  }

  TModel model;
  TEntity* e = nullptr;
  TEntity* other = nullptr;
  TAttribute* x = nullptr;
  TAttribute* y = nullptr;
};

// A new index starts standard and unnamed, and the first alter key is named Alter Key1; counts are
// kept per entity, so other's key and e's second index land on different totals.
TEST_F(ModelKeysTest, NewIndexesAndKeysBelongToTheirEntity) {
  TIndex* index = AddIndex(model, *e);
  EXPECT_EQ(e->ID, index->EntityId);
  EXPECT_TRUE(index->Standard);
  EXPECT_EQ("", index->Name);
  TAlterKey* key = AddAlterKey(model, *e);
  EXPECT_EQ(e->ID, key->EntityId);
  EXPECT_EQ("Alter Key1", key->Name);
  AddAlterKey(model, *other);
  AddIndex(model, *e);
  EXPECT_EQ(2, CountIndexes(model, e->ID));
  EXPECT_EQ(0, CountIndexes(model, other->ID));
  EXPECT_EQ(1, CountAlterKeys(model, e->ID));
  EXPECT_EQ(1, CountAlterKeys(model, other->ID));
}

// i1, an item of another index and i2 are interleaved, so IndexItemsOf must filter by index id
// while keeping list order.
TEST_F(ModelKeysTest, ItemsComeInListOrderAndScriptsGetTheirOwnOutOfRangeMessages) {
  TIndex* index = AddIndex(model, *e);
  TIndex* second = AddIndex(model, *e);
  TIndex_Item* i1 = AddIndexItem(index, y);
  AddIndexItem(second, x);
  TIndex_Item* i2 = AddIndexItem(index, x);
  EXPECT_EQ((std::vector<TIndex_Item*>{i1, i2}), IndexItemsOf(model, index->ID));
  EXPECT_EQ(2, CountIndexItems(model, index->ID));
  // Script access is zero-based over the filtered items: position 1 gives i2, 2 is past the end
  // and -1 is below it.
  EXPECT_EQ(i2, IndexItemForScript(model, index->ID, 1));
  try {
    IndexItemForScript(model, index->ID, 2);
    FAIL() << "no exception";
  } catch (const KVAO_Exception& ex) {
    // The index and alter key lookups throw with different texts, each checked verbatim.
    EXPECT_STREQ("spatny index 2", ex.what());
  }
  EXPECT_THROW(IndexItemForScript(model, index->ID, -1), KVAO_Exception);

  TAlterKey* key = AddAlterKey(model, *e);
  TAlterKeyItem* k1 = AddKeyItem(key, x);
  EXPECT_EQ(k1, AlterKeyItemForScript(model, key->ID, 0));
  try {
    AlterKeyItemForScript(model, key->ID, 1);
    FAIL() << "no exception";
  } catch (const KVAO_Exception& ex) {
    EXPECT_STREQ("Invalid index 1", ex.what());
  }
}

// Two indexes and two keys share attributes, so the delete must match items by owner id, not by
// attribute.
TEST_F(ModelKeysTest, DeletingAnIndexOrKeyDeletesOnlyItsOwnItems) {
  TIndex* index = AddIndex(model, *e);
  TIndex* kept = AddIndex(model, *e);
  AddIndexItem(index, x);
  TIndex_Item* keptItem = AddIndexItem(kept, x);
  const std::int32_t indexId = index->ID;
  DeleteIndex(model, indexId);
  EXPECT_EQ(nullptr, model.Indexes.FindById(indexId));
  ASSERT_EQ(1, model.IndexItems.Count());
  EXPECT_EQ(keptItem, model.IndexItems[0]);

  TAlterKey* key = AddAlterKey(model, *e);
  TAlterKey* keptKey = AddAlterKey(model, *e);
  AddKeyItem(key, x);
  TAlterKeyItem* keptKeyItem = AddKeyItem(keptKey, y);
  const std::int32_t keyId = key->ID;
  DeleteAlterKey(model, keyId);
  EXPECT_EQ(nullptr, model.AlterKeys.FindById(keyId));
  ASSERT_EQ(1, model.AlterKeyItems.Count());
  EXPECT_EQ(keptKeyItem, model.AlterKeyItems[0]);
}

// Removing an attribute deletes its items but never the index or key holding them, which may end
// up empty.
TEST_F(ModelKeysTest, RemovingAnAttributeFromKeysCanLeaveThemEmpty) {
  TIndex* index = AddIndex(model, *e);
  AddIndexItem(index, x);
  AddIndexItem(index, y);
  TAlterKey* key = AddAlterKey(model, *e);
  AddKeyItem(key, x);
  RebuildIndexCaptions(model);
  EXPECT_EQ("x,y", index->Caption);
  EXPECT_TRUE(IsAlternateKeyMember(model, x->ID));
  EXPECT_FALSE(IsAlternateKeyMember(model, y->ID));

  RemoveAttributeFromKeys(model, x->ID);
  RebuildIndexCaptions(model);
  EXPECT_EQ("y", index->Caption);
  EXPECT_EQ(0, model.AlterKeyItems.Count());
  EXPECT_NE(nullptr, model.AlterKeys.FindById(key->ID));
  EXPECT_FALSE(IsAlternateKeyMember(model, x->ID));
  RemoveAttributeFromKeys(model, y->ID);
  RebuildIndexCaptions(model);
  EXPECT_EQ("", index->Caption);
}

TEST_F(ModelKeysTest, AlterKeyColumnsJoinsColumnNamesInItemOrder) {
  TAlterKey* key = AddAlterKey(model, *e);
  EXPECT_EQ("", AlterKeyColumns(model, key->ID));
  AddKeyItem(key, y);
  AddKeyItem(key, x);
  EXPECT_EQ("col_y,col_x", AlterKeyColumns(model, key->ID));
}

// Without a Definition the name comes back unchanged; the fake definition rewrites it to AK_ONE.
TEST_F(ModelKeysTest, DefaultAlterKeyNameIsMadeValidByTheDefinition) {
  EXPECT_EQ("ak one", DefaultAlterKeyName(model, "ak one"));
  TFakeModelDefinition def;
  model.Definition = &def;
  EXPECT_EQ("AK_ONE", DefaultAlterKeyName(model, "ak one"));
}

}  // namespace
