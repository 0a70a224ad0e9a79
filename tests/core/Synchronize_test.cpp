/*
 * Checks how parent keys migrate into child entities as foreign keys and how SynchronizeEntity,
 * SynchronizeAll and SynchronizePartiality keep them in step with later edits. The fixture gives a
 * fake definition whose default type is Integer, an entity A with the key attribute a1, and an
 * empty entity B. A scripted user-interaction object records messages and pending-input polls.
 * Parameterised suites vary the synchronisation mode (0, 1, 2) and the partiality switch. The last
 * suite checks that one SynchronizeAll run gives the same model as synchronising entity by entity,
 * on randomly built models.
 */
#include "core/Synchronize.h"

#include <gtest/gtest.h>

#include "core/DataTypeRules.h"
#include "core/ModelKeys.h"
#include "support/FakeModelDefinition.h"
#include "support/ModelFixture.h"
#include "support/ScriptedUserInteraction.h"

namespace {

class SynchronizeTest : public ::testing::Test {
 protected:
  // Integer becomes the default type, which the migrated foreign keys are expected to carry. The
  // dependent-entity colour is a marker read back when a child becomes dependent.
  void SetUp() override {
    integer = def.AddType("Integer", "INTEGER");
    def.DefaultType = integer->ID;
    model.Definition = &def;
    model.DefaultDependentEntityColor = 0x00FFFF;
    a = MakeEntity(model, "A");
    a1 = MakeAttribute(model, *a, "a1", true);
    b = MakeEntity(model, "B");
  }

  TScriptedUserInteraction ui;
  TFakeModelDefinition def;
  TModel model;
  TDataType* integer = nullptr;
  TEntity* a = nullptr;
  TAttribute* a1 = nullptr;
  TEntity* b = nullptr;
};

// An identifying relationship copies a1 into B as a migrated, NOT NULL key member. Its first
// source is the triple (parent attribute, relationship, parent entity). B becomes dependent and
// takes the dependent colour, and no message is shown.
TEST_F(SynchronizeTest, IdentifyingRelationshipMigratesTheKeyAndMakesTheChildDependent) {
  a1->Default = "0";
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtIdentifying);

  auto fks = AttributesOf(model, b->ID);
  ASSERT_EQ(1u, fks.size());
  TAttribute* fk = fks[0];
  EXPECT_EQ("a1", fk->Name);
  EXPECT_EQ("a1", fk->ColName);
  EXPECT_TRUE(fk->PK);
  EXPECT_TRUE(fk->NotNull);
  EXPECT_TRUE(fk->Migrated);
  EXPECT_EQ((TFkSource{a1->ID, r->ID, a->ID}), fk->FirstSource());
  EXPECT_EQ(integer->ID, fk->DataTypeId);
  EXPECT_EQ("0", fk->Default);
  EXPECT_TRUE(b->Dependent);
  EXPECT_EQ(0x00FFFFu, b->Color);
  EXPECT_FALSE(a->Dependent);
  EXPECT_TRUE(ui.Messages.empty());
}

// A non-identifying foreign key stays outside the key, and B stays independent with colour
// 0xFFFFFF.
TEST_F(SynchronizeTest, NonIdentifyingForeignKeyIsNotAKeyMember) {
  CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  auto fks = AttributesOf(model, b->ID);
  ASSERT_EQ(1u, fks.size());
  EXPECT_FALSE(fks[0]->PK);
  EXPECT_FALSE(b->Dependent);
  EXPECT_EQ(0xFFFFFFu, b->Color);
}

// The chain is A→B→C, both identifying. Adding a2 to A and synchronising A must reach C. C's keys
// name B, the immediate parent, as EntityFkId, not A.
TEST_F(SynchronizeTest, NewKeyAttributeCascadesDownAnIdentifyingChain) {
  TEntity* c = MakeEntity(model, "C");
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  CreateRelationship(model, b->ID, c->ID, rtIdentifying);
  ASSERT_EQ((std::vector<std::string>{"a1"}), NamesOf(AttributesOf(model, c->ID)));

  MakeAttribute(model, *a, "a2", true);
  // The counter is reset so that only polls made during this synchronisation are counted.
  ui.PendingInputCalls = 0;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));

  EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), NamesOf(AttributesOf(model, b->ID)));
  auto cAttrs = AttributesOf(model, c->ID);
  EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), NamesOf(cAttrs));
  for (TAttribute* x : cAttrs) {
    EXPECT_TRUE(x->PK) << x->Name;
    EXPECT_EQ(b->ID, x->EntityFkId) << x->Name;
  }
  EXPECT_TRUE(c->Dependent);
  // The chain yields to pending input between its entities.
  EXPECT_GE(ui.PendingInputCalls, 2);
}

// Clearing the key mark on a2 must remove its migrated copies from both B and C, leaving only a1.
TEST_F(SynchronizeTest, RemovingAKeyMarkRemovesTheMigratedColumnsDownTheChain) {
  TEntity* c = MakeEntity(model, "C");
  TAttribute* a2 = MakeAttribute(model, *a, "a2", true);
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  CreateRelationship(model, b->ID, c->ID, rtIdentifying);
  a2->SetPK(false);
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ((std::vector<std::string>{"a1"}), NamesOf(AttributesOf(model, b->ID)));
  EXPECT_EQ((std::vector<std::string>{"a1"}), NamesOf(AttributesOf(model, c->ID)));
}

// Mode goes into model.Synchronization and ChildEdited says whether the foreign key's ColName and
// Default are edited before the parent is renamed. ColName and Default are the expected values
// after the first rename, and DefaultAtCreation is the default the foreign key gets when created.
struct TRenameCase {
  std::uint8_t Mode;
  bool ChildEdited;
  const char* ColName;
  const char* Default;
  const char* DefaultAtCreation;
};

class RenameParentKey : public SynchronizeTest,
                        public ::testing::WithParamInterface<TRenameCase> {};

TEST_P(RenameParentKey, RenamesTheForeignKeyAndKeepsEditedColumns) {
  const TRenameCase& c = GetParam();
  model.Synchronization = c.Mode;
  a1->Default = "0";
  // Called before the relationship exists so that snapshots are taken as they would be after
  // loading.
  RemoveOrphanedMigratedAttributes(model);  // snapshots as after loading
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  EXPECT_EQ(c.DefaultAtCreation, fk->Default);
  if (c.ChildEdited) {
    fk->ColName = "b_a1";
    fk->Default = "7";
  }

  // The rename is judged against the foreign key's snapshot. For example, in mode 0 with
  // ChildEdited the edited "b_a1" stays while Default is overwritten to "1". In mode 1 both edits
  // stay.
  a1->Name = "a1x";
  a1->ColName = "a1x";
  a1->Default = "1";
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ("a1x", fk->Name);
  EXPECT_EQ(c.ColName, fk->ColName);
  EXPECT_EQ(c.Default, fk->Default);

  // A second edit is judged against the values of the last synchronisation.
  a1->ColName = "a1y";
  a1->Default = "2";
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  // After the first run the unedited key's ColName "a1x" equals its snapshot, so it follows the
  // parent to "a1y". An edited "b_a1" still differs and is kept.
  EXPECT_EQ(c.ChildEdited ? "b_a1" : "a1y", fk->ColName);
  if (c.Mode == 1 && !c.ChildEdited) {
    EXPECT_EQ("2", fk->Default);
  }
}

// Reading a row: {1, true, "b_a1", "7", "0"} means mode 1 with an edited child keeps both "b_a1"
// and "7", and the key was created with Default "0". Mode 2 never copies Default, so its creation
// default is "".
INSTANTIATE_TEST_SUITE_P(Modes, RenameParentKey,
                         ::testing::Values(TRenameCase{0, false, "a1x", "1", "0"},
                                           TRenameCase{0, true, "b_a1", "1", "0"},
                                           TRenameCase{1, false, "a1x", "1", "0"},
                                           TRenameCase{1, true, "b_a1", "7", "0"},
                                           TRenameCase{2, false, "a1x", "", ""},
                                           TRenameCase{2, true, "b_a1", "7", ""}));

// The fields a new foreign key takes from its parent key in each synchronisation mode.
class CopiedFieldsByMode : public SynchronizeTest,
                           public ::testing::WithParamInterface<std::uint8_t> {};

// Text fields are copied unless the mode is 2, and identifier fields only in mode 1. Check and
// CheckConstraint are never copied, and Length always is.
TEST_P(CopiedFieldsByMode, NewForeignKeyTakesTheFieldsOfItsMode) {
  const std::uint8_t mode = GetParam();
  model.Synchronization = mode;
  a1->Default = "d";
  a1->UniqueConstraint = "uc";
  a1->DefaultConstraint = "dc";
  a1->Def = "1";
  a1->Def2 = "2";
  a1->Def3 = "3";
  a1->IdCheck = 4;
  a1->IdDefault = 5;
  a1->Check = "k";
  a1->CheckConstraint = "kc";
  a1->Length = 9;
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  const bool texts = mode != 2;
  const bool ids = mode == 1;
  EXPECT_EQ(texts ? "d" : "", fk->Default);
  EXPECT_EQ(texts ? "uc" : "", fk->UniqueConstraint);
  EXPECT_EQ(texts ? "dc" : "", fk->DefaultConstraint);
  EXPECT_EQ(texts ? "1" : "", fk->Def);
  EXPECT_EQ(texts ? "2" : "", fk->Def2);
  EXPECT_EQ(texts ? "3" : "", fk->Def3);
  EXPECT_EQ(ids ? 4 : 0, fk->IdCheck);
  EXPECT_EQ(ids ? 5 : 0, fk->IdDefault);
  EXPECT_EQ("", fk->Check);
  EXPECT_EQ("", fk->CheckConstraint);
  EXPECT_EQ(9, fk->Length);

  // Customised in the foreign key, then changed in the parent: only the partial mode
  // keeps every customised field.
  fk->UniqueConstraint = "own";
  fk->Def3 = "own";
  fk->IdDefault = 50;
  a1->UniqueConstraint = "uc2";
  a1->Def3 = "32";
  a1->IdDefault = 6;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  // Mode 0 overwrites customised text fields with the parent's new values, while modes 1 and 2
  // keep "own". IdDefault 50 survives in every mode.
  EXPECT_EQ(mode == 0 ? "uc2" : "own", fk->UniqueConstraint);
  EXPECT_EQ(mode == 0 ? "32" : "own", fk->Def3);
  EXPECT_EQ(50, fk->IdDefault);
  // Fields left alone follow the parent in the partial mode.
  a1->Def2 = "22";
  a1->IdCheck = 44;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  // Def2 follows the parent in modes 0 and 1, and mode 2 never copied it. IdCheck follows only in
  // mode 1.
  EXPECT_EQ(mode == 2 ? "" : "22", fk->Def2);
  EXPECT_EQ(mode == 1 ? 44 : 0, fk->IdCheck);
}

INSTANTIATE_TEST_SUITE_P(Modes, CopiedFieldsByMode, ::testing::Values(0, 1, 2));

// An informative relationship migrates nothing and leaves B independent. Switching it to
// non-identifying adds one foreign key, and switching back removes it.
TEST_F(SynchronizeTest, InformativeRelationshipAddsNothingAndDropsItsSources) {
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtInformative);
  EXPECT_TRUE(AttributesOf(model, b->ID).empty());
  EXPECT_FALSE(b->Dependent);

  // Turning a propagating relationship informative removes what it migrated.
  r->Type = rtNonIdentifying;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  ASSERT_EQ(1u, AttributesOf(model, b->ID).size());
  r->Type = rtInformative;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_TRUE(AttributesOf(model, b->ID).empty());
}

// A unique-attribute key migrates u1. Once u1 is no longer unique, the relationship falls back to
// the primary key with AttributeKeyId 0 and migrates a1 instead.
TEST_F(SynchronizeTest, UniqueKeyTypeFallsBackToThePrimaryKey) {
  TAttribute* u1 = MakeAttribute(model, *a, "u1");
  u1->Unique = true;
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  r->KeyType = ktUniqueAttribute;
  r->AttributeKeyId = u1->ID;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ((std::vector<std::string>{"u1"}), NamesOf(AttributesOf(model, b->ID)));

  u1->Unique = false;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ(ktPrimaryKey, r->KeyType);
  EXPECT_EQ(0, r->AttributeKeyId);
  auto fks = AttributesOf(model, b->ID);
  ASSERT_EQ((std::vector<std::string>{"a1"}), NamesOf(fks));
  EXPECT_EQ(a1->ID, fks[0]->AttrFkId);
}

// Foreign keys follow the order of the alternate key's items (y before x), not the order the
// attributes were made. Removing y and adding z gives x, z.
TEST_F(SynchronizeTest, AlternateKeyTypeFollowsTheKeyItems) {
  TAttribute* x = MakeAttribute(model, *a, "x");
  TAttribute* y = MakeAttribute(model, *a, "y");
  TAttribute* z = MakeAttribute(model, *a, "z");
  TAlterKey* ak = AddAlterKey(model, *a);
  auto addItem = [&](TAttribute* attr) {
    TAlterKeyItem* item = model.AlterKeyItems.AddNew();
    item->AlterKeyId = ak->ID;
    item->AttributeId = attr->ID;
  };
  addItem(y);
  addItem(x);
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  r->KeyType = ktAlternateKey;
  r->AttributeKeyId = ak->ID;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ((std::vector<std::string>{"y", "x"}), NamesOf(AttributesOf(model, b->ID)));

  RemoveAttributeFromKeys(model, y->ID);
  addItem(z);
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ((std::vector<std::string>{"x", "z"}), NamesOf(AttributesOf(model, b->ID)));

  // Deleting the alternate key leaves the child with no foreign keys, but unlike the unique case
  // the key type does not fall back.
  DeleteAlterKey(model, ak->ID);
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_TRUE(AttributesOf(model, b->ID).empty());
  EXPECT_EQ(ktAlternateKey, r->KeyType);
}

// Switch goes into model.SynchParciality, PartialityParent is set on the relationship, and
// InitialNotNull is the foreign key's NOT NULL before synchronising.
struct TPartialityCase {
  bool Switch;
  std::uint8_t PartialityParent;
  bool InitialNotNull;
  bool ExpectedNotNull;
};

class PartialityOfForeignKeys : public SynchronizeTest,
                                public ::testing::WithParamInterface<TPartialityCase> {};

// With the switch on, PartialityParent 1 clears NOT NULL and 0 sets it.
TEST_P(PartialityOfForeignKeys, NonKeyForeignKeysFollowThePartialityWhenSwitchedOn) {
  const TPartialityCase& c = GetParam();
  model.SynchParciality = c.Switch;
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  fk->NotNull = c.InitialNotNull;
  r->PartialityParent = c.PartialityParent;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ(c.ExpectedNotNull, fk->NotNull);
}

// With the switch off an existing non-identifying foreign key keeps its own NOT NULL.
INSTANTIATE_TEST_SUITE_P(Cases, PartialityOfForeignKeys,
                         ::testing::Values(TPartialityCase{true, 1, true, false},
                                           TPartialityCase{true, 0, false, true},
                                           TPartialityCase{false, 1, true, true},
                                           TPartialityCase{false, 0, false, false}));

// A foreign key that belongs to one of B's alternate keys keeps NOT NULL even under partiality 1.
// SynchronizePartiality then works the other way round, setting PartialityParent from the foreign
// key's nullability, but only while the switch is on.
TEST_F(SynchronizeTest, PartialityKeepsAlternateKeyMembersAndReadsNullableForeignKeys) {
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  TAlterKey* ak = AddAlterKey(model, *b);
  TAlterKeyItem* item = model.AlterKeyItems.AddNew();
  item->AlterKeyId = ak->ID;
  item->AttributeId = fk->ID;
  fk->NotNull = true;
  r->PartialityParent = 1;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_TRUE(fk->NotNull);

  fk->NotNull = false;
  r->PartialityParent = 0;
  SynchronizePartiality(model, b->ID);
  EXPECT_EQ(1, r->PartialityParent);
  fk->NotNull = true;
  SynchronizePartiality(model, b->ID);
  EXPECT_EQ(0, r->PartialityParent);

  model.SynchParciality = false;
  fk->NotNull = false;
  SynchronizePartiality(model, b->ID);
  EXPECT_EQ(0, r->PartialityParent);
}

// Serial exports to Integer and Code exports to Varchar with length 300. The foreign keys get the
// export types, while the parent's a1 keeps Serial.
TEST_F(SynchronizeTest, AutoIncrementTypeGivesItsForeignKeyTheExportType) {
  TDataType* serial = def.AddType("Serial", "SERIAL");
  serial->ExportToId = integer->ID;
  TDataType* code = def.AddType("Code", "CODE", true);
  TDataType* varchar = def.AddType("Varchar", "VARCHAR", true);
  code->ExportToId = varchar->ID;
  code->ExportToLength = 300;
  a1->DataTypeId = serial->ID;
  TAttribute* a2 = MakeAttribute(model, *a, "a2", true);
  a2->DataTypeId = code->ID;
  a2->Length = 8;

  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  auto fks = AttributesOf(model, b->ID);
  ASSERT_EQ(2u, fks.size());
  EXPECT_EQ(integer->ID, fks[0]->DataTypeId);
  EXPECT_EQ("INTEGER", SQLDataType(model, *fks[0]));
  EXPECT_EQ(varchar->ID, fks[1]->DataTypeId);
  EXPECT_EQ(255, fks[1]->Length);  // the export length, brought within VARCHAR's limits
  EXPECT_EQ(serial->ID, a1->DataTypeId);
}

// With a blank ColName the column name is built from the attribute name. The run of two spaces in
// "Customer  Id" becomes a single underscore, and the snapshot records the same value.
TEST_F(SynchronizeTest, ForeignKeyColumnNameComesFromTheRoleWhenBlank) {
  a1->Name = "Customer  Id";
  a1->ColName = "";
  CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  EXPECT_EQ("Customer_Id", fk->ColName);
  EXPECT_EQ("Customer_Id", fk->Snapshot.ColName);
}

// FindForeignKey takes (parent attribute, relationship, child entity) and returns the foreign
// key's identifier or -1. It matches any of an attribute's sources, not only the first, as the
// call with relationship 55 shows.
TEST_F(SynchronizeTest, FindForeignKeyLooksAtFirstAndFurtherSources) {
  TRelace* r = CreateRelationship(model, a->ID, b->ID, rtNonIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  EXPECT_EQ(fk->ID, FindForeignKey(model, a1->ID, r->ID, b->ID));
  EXPECT_EQ(-1, FindForeignKey(model, a1->ID, r->ID, a->ID));
  EXPECT_EQ(-1, FindForeignKey(model, a1->ID, r->ID + 1, b->ID));
  TAttribute* other = MakeAttribute(model, *b, "other");
  other->AddSource({99, 98, 97});
  other->AddSource({a1->ID, 55, a->ID});
  EXPECT_EQ(other->ID, FindForeignKey(model, a1->ID, 55, b->ID));
}

// Relationship 77 does not exist, so synchronising B fails with an error naming the attribute and
// the entity. Synchronising A succeeds, drops the source and shows no further message.
TEST_F(SynchronizeTest, AttributeWithAVanishedRelationshipIsAnInternalError) {
  TAttribute* broken = MakeAttribute(model, *b, "broken");
  broken->SetFirstSource({a1->ID, 77, a->ID});
  EXPECT_FALSE(SynchronizeEntity(model, b->ID, true, true));
  EXPECT_EQ(
      (std::vector<std::string>{"Internal error in Attribute check. (Attribute broken, Entity B)"}),
      ui.Texts());
  EXPECT_EQ(TMessageKind::Error, ui.Messages.at(0).Kind);
  // Synchronising the parent drops the source, as its relationship no longer exists.
  EXPECT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_FALSE(broken->IsForeignKey());
  EXPECT_EQ(1u, ui.Messages.size());
  EXPECT_TRUE(SynchronizeAll(model));
}

// The first source is dropped because its relationship is informative. The second is then
// promoted, and its relationship 999 is missing, which fails with a different message.
TEST_F(SynchronizeTest, PromotedSourceWithAVanishedRelationshipStopsTheCheck) {
  TRelace* info = CreateRelationship(model, a->ID, b->ID, rtInformative);
  TAttribute* x = MakeAttribute(model, *b, "x");
  x->SetFirstSource({a1->ID, info->ID, a->ID});
  x->AddSource({a1->ID, 999, a->ID});
  EXPECT_FALSE(SynchronizeEntity(model, b->ID, true, true));
  EXPECT_EQ((std::vector<std::string>{"Error on attribut verification."}), ui.Texts());
}

// Of the two sources, the informative one is removed. The one from the identifying relationship
// remains, so the attribute stays a key member.
TEST_F(SynchronizeTest, SourceFromAnInformativeRelationshipIsDroppedWhileOthersStay) {
  TRelace* info = CreateRelationship(model, a->ID, b->ID, rtInformative);
  TRelace* real = CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  TAttribute* fk = AttributesOf(model, b->ID).at(0);
  fk->AddSource({a1->ID, info->ID, a->ID});
  ASSERT_EQ(2, fk->CountFk());
  ASSERT_TRUE(SynchronizeAll(model));
  EXPECT_EQ(1, fk->CountFk());
  EXPECT_EQ(real->ID, fk->RelationFkId);
  EXPECT_TRUE(fk->PK);
}

// A self-referencing identifying relationship must end. A ends with exactly one attribute added
// beside a1.
TEST_F(SynchronizeTest, IdentifyingCycleInAFileDoesNotRecurseForEver) {
  TRelace* r = model.Relations.AddNew();
  r->ParentEntityId = a->ID;
  r->ChildEntityId = a->ID;
  r->Type = rtIdentifying;
  ASSERT_TRUE(SynchronizeEntity(model, a->ID, true, true));
  EXPECT_EQ(2u, AttributesOf(model, a->ID).size());
}

// A second SynchronizeAll must change nothing. C ends with b1 and a1 through B, plus a separate a1
// through the direct non-identifying link from A.
TEST_F(SynchronizeTest, SynchronizeAllLeavesASynchronisedModelUnchanged) {
  TEntity* c = MakeEntity(model, "C");
  MakeAttribute(model, *b, "b1", true);
  CreateRelationship(model, a->ID, b->ID, rtIdentifying);
  CreateRelationship(model, b->ID, c->ID, rtIdentifying);
  CreateRelationship(model, a->ID, c->ID, rtNonIdentifying);
  ASSERT_TRUE(SynchronizeAll(model));
  std::vector<std::string> before;
  for (TAttribute* x : model.Attributes)
    before.push_back(x->Name + "/" + std::to_string(x->EntityId));
  ASSERT_TRUE(SynchronizeAll(model));
  std::vector<std::string> after;
  for (TAttribute* x : model.Attributes)
    after.push_back(x->Name + "/" + std::to_string(x->EntityId));
  EXPECT_EQ(before, after);
  EXPECT_EQ((std::vector<std::string>{"b1", "a1", "a1"}), NamesOf(AttributesOf(model, c->ID)));
}

}  // namespace

namespace {

// A model of a few dozen entities with identifying chains, random non-identifying links,
// unique attributes, alternate keys and hand-made extra sources, built alike from a seed.
std::unique_ptr<TModel> BuildRandomModel(std::uint32_t seed) {
  // The same seed always gives the same model, because every random choice comes from the local
  // generator. Each of the 40 entities gets 4 attributes: attribute 0 is always a key member,
  // attribute 1 is one half the time, and attribute 3 is unique.
  auto model = std::make_unique<TModel>();
  // A linear congruential step. The seed is captured by reference, so each call advances it. The
  // low 8 bits are discarded, and the rest is reduced modulo n to a value from 0 to n-1.
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  std::vector<TEntity*> entities;
  for (int i = 0; i < 40; ++i) {
    TEntity* e = MakeEntity(*model, "E" + std::to_string(i));
    entities.push_back(e);
    for (int k = 0; k < 4; ++k) {
      TAttribute* a = MakeAttribute(*model, *e, e->Name + "_" + std::to_string(k), k < 1 + next(2));
      a->Unique = k == 3;
    }
    // About one entity in three gets at most one alternate key, with random non-key members.
    if (next(3) == 0) {
      TAlterKey* key = AddAlterKey(*model, *e);
      for (TAttribute* a : AttributesOf(*model, e->ID))
        if (!a->PK && next(2) == 0) {
          TAlterKeyItem* item = model->AlterKeyItems.AddNew();
          item->AlterKeyId = key->ID;
          item->AttributeId = a->ID;
        }
    }
  }
  auto relate = [&](int p, int c, std::uint8_t type) {
    TRelace* r = model->Relations.AddNew();
    r->ParentEntityId = entities[static_cast<std::size_t>(p)]->ID;
    r->ChildEntityId = entities[static_cast<std::size_t>(c)]->ID;
    r->Type = type;
    r->PartialityParent = static_cast<std::uint8_t>(next(2));
    return r;
  };
  // Chains break before every fifth entity, for example E4→E5 is skipped, so the identifying
  // chains are E0..E4, E5..E9 and so on.
  for (int i = 1; i < 40; ++i)
    if (i % 5 != 0) relate(i - 1, i, rtIdentifying);
  for (int n = 0; n < 50; ++n) {
    int p = next(40), c = next(40);
    // A self-link is avoided by moving the child one step on, so p = c = 39 becomes child 0. About
    // one in six of these relationships is informative.
    TRelace* r =
        relate(p, c == p ? (c + 1) % 40 : c, next(6) == 0 ? rtInformative : rtNonIdentifying);
    // Before any synchronisation the parent has only its own four attributes, so back() is the
    // last of them, the unique attribute 3.
    if (next(4) == 0) {
      r->KeyType = ktUniqueAttribute;
      r->AttributeKeyId = AttributesOf(*model, r->ParentEntityId).back()->ID;
    } else if (next(4) == 0) {
      for (TAlterKey* key : model->AlterKeys)
        if (key->EntityId == r->ParentEntityId) {
          r->KeyType = ktAlternateKey;
          r->AttributeKeyId = key->ID;
        }
    }
  }
  return model;
}

// Edits that make the next synchronisation remove, promote, move and create sources.
void Perturb(TModel& model, std::uint32_t seed) {
  // Uses the same generator, so both copies of a model get identical edits.
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  for (TAttribute* a : model.Attributes) {
    if (!a->IsForeignKey() && next(5) == 0) a->SetPK(!a->PK);
    if (!a->IsForeignKey() && next(9) == 0) a->Unique = !a->Unique;
  }
  for (TRelace* r : model.Relations)
    if (next(6) == 0) r->Type = static_cast<std::uint8_t>(next(3));
  std::vector<TAttribute*> fks;
  for (TAttribute* a : model.Attributes)
    if (a->IsForeignKey()) fks.push_back(a);
  // Copies one foreign key's first source onto another, up to 15 times. This gives attributes
  // extra, possibly mismatched sources for the next synchronisation to sort out.
  for (int n = 0; n < 15 && !fks.empty(); ++n) {
    TAttribute* from = fks[static_cast<std::size_t>(next(static_cast<int>(fks.size())))];
    TAttribute* to = fks[static_cast<std::size_t>(next(static_cast<int>(fks.size())))];
    to->AddSource(from->FirstSource());
  }
}

// Serialises each attribute's identity, flags, role and sources in order, each relationship's key
// settings and partiality, and each entity's dependent flag. Comparing dumps therefore checks
// attribute order as well as content.
std::string Dump(const TModel& model) {
  std::string out;
  for (const TAttribute* a : model.Attributes) {
    out += std::to_string(a->ID) + ":" + std::to_string(a->EntityId) + ":" + a->Name + ":" +
           a->ColName + ":" + (a->PK ? "P" : "-") + (a->NotNull ? "N" : "-") +
           (a->Migrated ? "M" : "-") + ":" + a->RoleName;
    for (const TFkSource& s : a->Sources())
      out += "(" + std::to_string(s.AttrId) + "," + std::to_string(s.RelationId) + "," +
             std::to_string(s.EntityId) + ")";
    out += "\n";
  }
  for (const TRelace* r : model.Relations)
    out += "R" + std::to_string(r->ID) + ":" + std::to_string(r->KeyType) + ":" +
           std::to_string(r->AttributeKeyId) + ":" + std::to_string(r->PartialityParent) + "\n";
  for (const TEntity* e : model.Entities) out += e->Dependent ? "D" : "-";
  return out;
}

class SynchronizeAllEquivalence : public ::testing::TestWithParam<std::uint32_t> {};

// One run over all entities keeps its lookups across entities; synchronising entity by
// entity starts afresh each time. Both must give the same model, attribute order included.
TEST_P(SynchronizeAllEquivalence, OneRunMatchesEntityByEntitySynchronisation) {
  TScriptedUserInteraction ui;
  auto whole = BuildRandomModel(GetParam());
  auto single = BuildRandomModel(GetParam());
  ASSERT_EQ(Dump(*whole), Dump(*single));
  for (int round = 0; round < 3; ++round) {
    bool wholeOk = SynchronizeAll(*whole);
    bool singleOk = true;
    // Stops at the first entity that fails, so singleOk is false if any entity fails.
    for (int i = 0; i < single->Entities.Count() && singleOk; ++i)
      singleOk = SynchronizeEntity(*single, single->Entities[i]->ID, true, true);
    ASSERT_EQ(singleOk, wholeOk) << "round " << round;
    ASSERT_EQ(Dump(*single), Dump(*whole)) << "round " << round;
    Perturb(*whole, GetParam() + static_cast<std::uint32_t>(round));
    Perturb(*single, GetParam() + static_cast<std::uint32_t>(round));
  }
  // 40 entities with 4 attributes each make 160, so a larger count shows that foreign keys were
  // actually migrated.
  EXPECT_GT(whole->Attributes.Count(), 160);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SynchronizeAllEquivalence,
                         ::testing::Values(1u, 7u, 42u, 1234u, 99991u));

}  // namespace
