/*
 * Tests TransferAttribute, which moves or copies one attribute into another entity, and
 * AttributeTransferMessage, which words its refusals. The fixture builds a small model on a fake
 * definition: parents A and B, each the identifying parent of one child, so their key attributes
 * already sit in AC and BC as foreign keys. It then clears model.Modified, so only the transfer
 * can set it again. Each test calls TransferAttribute and checks the returned status and
 * attribute, every entity's attribute list, foreign-key links, index and alternate-key items and
 * the Modified flag. Every refusal must leave the model exactly as it was.
 */
#include "core/AttributeTransfer.h"

#include <gtest/gtest.h>

#include "core/ModelKeys.h"
#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// A (key a1, plain note) is the identifying parent of AC; B (key b1) the identifying
// parent of BC.
class AttributeTransferTest : public ::testing::Test {
 protected:
  // The integer type is made the definition's default type before any attribute exists.
  // MakeAttribute's true flag makes a1 and b1 keys, so once the two identifying relationships
  // exist, AC already holds a foreign key a1 and BC one named b1.
  void SetUp() override {
    integer = def.AddType("Integer", "INTEGER");
    def.DefaultType = integer->ID;
    model.Definition = &def;
    a = MakeEntity(model, "A");
    a1 = MakeAttribute(model, *a, "a1", true);
    note = MakeAttribute(model, *a, "note");
    note->Length = 40;
    note->Description = "free text";
    b = MakeEntity(model, "B");
    MakeAttribute(model, *b, "b1", true);
    ac = MakeEntity(model, "AC");
    bc = MakeEntity(model, "BC");
    CreateRelationship(model, a->ID, ac->ID, rtIdentifying);
    CreateRelationship(model, b->ID, bc->ID, rtIdentifying);
    // Setup itself marks the model changed, so the flag is cleared here; a test that finds it set
    // knows the transfer did it.
    model.Modified = false;
  }

  // Names come in the order AttributesOf returns them, so comparing vectors also checks that a
  // transferred attribute lands last.
  std::vector<std::string> Names(const TEntity* e) const {
    return NamesOf(AttributesOf(model, e->ID));
  }

  // Its Messages are expected to stay empty after a plain move, so a move must not prompt the
  // user.
  TScriptedUserInteraction ui;
  TFakeModelDefinition def;
  TModel model;
  TDataType* integer = nullptr;
  TEntity *a = nullptr, *b = nullptr, *ac = nullptr, *bc = nullptr;
  TAttribute *a1 = nullptr, *note = nullptr;
};

// A move reuses the same object: the pointer, ID and GUID stay and only EntityId changes, so
// anything holding the attribute's ID still finds it, now after b1 in B.
TEST_F(AttributeTransferTest, MovedAttributeKeepsItsIdentityAndGoesLastInTheTarget) {
  const TGuid guid = note->GUID;
  TAttributeTransferResult r = TransferAttribute(model, note->ID, b->ID, false);
  EXPECT_EQ(TAttributeTransferStatus::Moved, r.Status);
  ASSERT_EQ(note, r.Attribute);
  EXPECT_EQ(b->ID, note->EntityId);
  EXPECT_EQ(guid, note->GUID);
  EXPECT_EQ((std::vector<std::string>{"a1"}), Names(a));
  EXPECT_EQ((std::vector<std::string>{"b1", "note"}), Names(b));
  // The entity caches follow.
  ASSERT_EQ(2u, b->CacheAttributes.size());
  EXPECT_EQ(note, b->CacheAttributes.back());
  EXPECT_EQ(1u, a->CacheAttributes.size());
  EXPECT_TRUE(model.Modified);
  EXPECT_TRUE(ui.Messages.empty());
}

// A copy adds exactly one attribute with a fresh ID and GUID, carries over ColName, Length and
// Description, and leaves the original in A.
TEST_F(AttributeTransferTest, CopyIsANewAttributeWithTheSameProperties) {
  const int before = model.Attributes.Count();
  TAttributeTransferResult r = TransferAttribute(model, note->ID, b->ID, true);
  EXPECT_EQ(TAttributeTransferStatus::Copied, r.Status);
  ASSERT_NE(nullptr, r.Attribute);
  TAttribute* copy = r.Attribute;
  EXPECT_EQ(before + 1, model.Attributes.Count());
  EXPECT_NE(note->ID, copy->ID);
  EXPECT_NE(note->GUID, copy->GUID);
  EXPECT_EQ(b->ID, copy->EntityId);
  EXPECT_EQ("note", copy->ColName);
  EXPECT_EQ(40, copy->Length);
  EXPECT_EQ("free text", copy->Description);
  EXPECT_EQ((std::vector<std::string>{"a1", "note"}), Names(a));
  EXPECT_EQ((std::vector<std::string>{"b1", "note"}), Names(b));
  // The copy must be registered in the model's collection, not only returned.
  EXPECT_EQ(model.Attributes.FindById(copy->ID), copy);
  EXPECT_TRUE(model.Modified);
}

// Moving key a1 from A to B makes A lose its key, so AC loses its foreign key. BC, the identifying
// child of B, gains a1 after b1; that new foreign key points at a1 with B as its source entity and
// stays part of BC's key.
TEST_F(AttributeTransferTest, MovingAKeyMovesItsForeignKeysToTheNewParentsChildren) {
  TransferAttribute(model, a1->ID, b->ID, false);
  EXPECT_TRUE(a1->PK);
  EXPECT_EQ((std::vector<std::string>{"note"}), Names(a));
  EXPECT_EQ((std::vector<std::string>{}), Names(ac));
  EXPECT_EQ((std::vector<std::string>{"b1", "a1"}), Names(bc));
  TAttribute* fk = AttributesOf(model, bc->ID).back();
  EXPECT_EQ(a1->ID, fk->AttrFkId);
  EXPECT_EQ(b->ID, fk->EntityFkId);
  EXPECT_TRUE(fk->PK);
}

// Copying a key changes nothing for A, so AC keeps its foreign key to the original a1, while BC
// gets a new foreign key whose AttrFkId is the copy's ID.
TEST_F(AttributeTransferTest, CopyingAKeyFeedsTheTargetsChildrenAndKeepsTheOldForeignKeys) {
  TAttributeTransferResult r = TransferAttribute(model, a1->ID, b->ID, true);
  ASSERT_NE(nullptr, r.Attribute);
  EXPECT_TRUE(r.Attribute->PK);
  EXPECT_EQ((std::vector<std::string>{"a1"}), Names(ac));
  EXPECT_EQ(a1->ID, AttributesOf(model, ac->ID).at(0)->AttrFkId);
  EXPECT_EQ((std::vector<std::string>{"b1", "a1"}), Names(bc));
  EXPECT_EQ(r.Attribute->ID, AttributesOf(model, bc->ID).back()->AttrFkId);
}

// Note is made a member of one index and one alternate key of A; both items belong to A's own
// structures.
TEST_F(AttributeTransferTest, MovedAttributeLeavesTheIndexesAndAlternateKeysOfItsEntity) {
  TIndex* index = AddIndex(model, *a);
  TIndex_Item* indexItem = model.IndexItems.AddNew();
  indexItem->IndexId = index->ID;
  indexItem->AttributeId = note->ID;
  TAlterKey* key = AddAlterKey(model, *a);
  TAlterKeyItem* keyItem = model.AlterKeyItems.AddNew();
  keyItem->AlterKeyId = key->ID;
  keyItem->AttributeId = note->ID;

  // The copy runs first: the original is still in A, so its memberships must stay.
  TransferAttribute(model, note->ID, b->ID, true);
  EXPECT_EQ(1, model.IndexItems.Count()) << "a copy leaves the original's items alone";
  EXPECT_EQ(1, model.AlterKeyItems.Count());

  // Moving the original to BC takes it out of A, so both items referring to it are deleted rather
  // than left pointing into another entity.
  TransferAttribute(model, note->ID, bc->ID, false);
  EXPECT_EQ(0, model.IndexItems.Count());
  EXPECT_EQ(0, model.AlterKeyItems.Count());
}

// A non-identifying relationship from A to C is keyed on the unique attribute note, and
// SynchronizeEntity propagates note into C. Once note leaves A, the relationship falls back to A's
// primary key: KeyType becomes ktPrimaryKey, AttributeKeyId 0, and C now holds a1 instead. The
// moved attribute itself keeps its Unique flag.
TEST_F(AttributeTransferTest, MovedUniqueKeyOfARelationshipFallsBackToThePrimaryKey) {
  TEntity* c = MakeEntity(model, "C");
  note->Unique = true;
  TRelace* r = CreateRelationship(model, a->ID, c->ID, rtNonIdentifying);
  r->KeyType = ktUniqueAttribute;
  r->AttributeKeyId = note->ID;
  SynchronizeEntity(model, a->ID, true, false);
  ASSERT_EQ((std::vector<std::string>{"note"}), Names(c));

  TransferAttribute(model, note->ID, b->ID, false);
  EXPECT_EQ(ktPrimaryKey, r->KeyType);
  EXPECT_EQ(0, r->AttributeKeyId);
  EXPECT_EQ((std::vector<std::string>{"a1"}), Names(c));
  EXPECT_TRUE(note->Unique);
}

// Copying the foreign key a1 of AC, with role name owner, makes a plain attribute in B: its Name
// is the role, its RoleName is cleared, and it is neither a foreign key, nor migrated, nor a key.
TEST_F(AttributeTransferTest, CopiedForeignKeyIsAPlainAttributeNamedByItsRole) {
  TAttribute* fk = AttributesOf(model, ac->ID).at(0);
  fk->RoleName = "owner";
  TAttributeTransferResult r = TransferAttribute(model, fk->ID, b->ID, true);
  ASSERT_EQ(TAttributeTransferStatus::Copied, r.Status);
  TAttribute* copy = r.Attribute;
  EXPECT_EQ("owner", copy->Name);
  EXPECT_EQ("", copy->RoleName);
  EXPECT_FALSE(copy->IsForeignKey());
  EXPECT_FALSE(copy->Migrated);
  EXPECT_FALSE(copy->PK);
  // Not a key in B, so BC gets nothing; the original stays a foreign key.
  EXPECT_EQ((std::vector<std::string>{"b1"}), Names(bc));
  EXPECT_TRUE(fk->IsForeignKey());
}

// One refusal case; Label becomes the test's name through the naming lambda in the instantiation.
struct TRefusalCase {
  const char* Label;
  bool Copy;
  // 0 note of A to B, 1 note of A to A, 2 the foreign key of AC to B.
  int Subject;
  // A name given to an attribute of B first (a clash when it matches).
  const char* ExistingName;
  // The status TransferAttribute must return, and the exact text AttributeTransferMessage must
  // give for it; SameEntity expects an empty text.
  TAttributeTransferStatus Status;
  const char* Message;
};

class AttributeTransferRefusal : public AttributeTransferTest,
                                 public ::testing::WithParamInterface<TRefusalCase> {};

// When ExistingName is set, B's only attribute is renamed first; the row with " NOTE " shows that
// a clash is found regardless of case and surrounding spaces.
TEST_P(AttributeTransferRefusal, ChangesNothing) {
  const TRefusalCase& c = GetParam();
  if (c.ExistingName) AttributesOf(model, b->ID).at(0)->Name = c.ExistingName;
  TAttribute* subject = c.Subject == 2 ? AttributesOf(model, ac->ID).at(0) : note;
  const std::int32_t target = c.Subject == 1 ? a->ID : b->ID;
  const int attributes = model.Attributes.Count();

  TAttributeTransferResult r = TransferAttribute(model, subject->ID, target, c.Copy);
  EXPECT_EQ(c.Status, r.Status);
  EXPECT_EQ(nullptr, r.Attribute);
  // A refusal must add no attribute and leave A, B and AC with their setup attributes, and
  // Modified stays false.
  EXPECT_EQ(attributes, model.Attributes.Count());
  EXPECT_EQ((std::vector<std::string>{"a1", "note"}), Names(a));
  EXPECT_EQ(1u, Names(b).size());
  EXPECT_EQ((std::vector<std::string>{"a1"}), Names(ac));
  EXPECT_FALSE(model.Modified);
  // The message is built afterwards from the same IDs and the returned status, so it rests only on
  // the model as the refusal left it.
  EXPECT_EQ(c.Message, AttributeTransferMessage(model, subject->ID, target, r.Status));
}

// Moving a foreign key is refused outright, but copying one is allowed, so the copy row is refused
// only because B already has an attribute named a1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeTransferRefusal,
    ::testing::Values(
        TRefusalCase{"MoveOntoAClash", false, 0, " NOTE ", TAttributeTransferStatus::NameClash,
                     "Attribute \"note\" already exists in entity \"B\"."},
        TRefusalCase{"CopyOntoAClash", true, 0, "Note", TAttributeTransferStatus::NameClash,
                     "Attribute \"note\" already exists in entity \"B\"."},
        TRefusalCase{"OwnEntity", false, 1, nullptr, TAttributeTransferStatus::SameEntity, ""},
        TRefusalCase{"ForeignKeyMove", false, 2, nullptr, TAttributeTransferStatus::ForeignKey,
                     "Attribute \"a1\" is a foreign key and cannot be moved to another entity."},
        TRefusalCase{"ForeignKeyCopyOntoAClash", true, 2, "a1", TAttributeTransferStatus::NameClash,
                     "Attribute \"a1\" already exists in entity \"B\"."}),
    [](const ::testing::TestParamInfo<TRefusalCase>& p) { return std::string(p.param.Label); });

// 9999 is neither an attribute nor an entity in the fixture; an unknown ID on either side gives
// NotFound and leaves the model unmodified.
TEST_F(AttributeTransferTest, UnknownAttributeOrEntityIsNotFound) {
  EXPECT_EQ(TAttributeTransferStatus::NotFound,
            TransferAttribute(model, 9999, b->ID, false).Status);
  EXPECT_EQ(TAttributeTransferStatus::NotFound,
            TransferAttribute(model, note->ID, 9999, true).Status);
  EXPECT_FALSE(model.Modified);
}

}  // namespace
