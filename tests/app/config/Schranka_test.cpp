// The clipboard store: what a copy takes out of a model, and what a paste puts in: names,
// shifts, references re-pointed to the pasted objects, types converted between databases,
// placement at a point and in the current submodel.

#include "app/config/Schranka.h"

#include <gtest/gtest.h>

#include "core/ModelKeys.h"
#include "core/Submodels.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ListSady.h"
#include "support/ModelFixture.h"

namespace {

// One row for AddTypes. TransformCode is the code used to match types between databases when no
// row of the user's map applies.
struct TTypeSpec {
  std::int32_t Id;
  const char* Name;
  const char* Code;
  bool IsLength;
  bool IsDecimal;
  std::int32_t MaxLength;
  std::int32_t DefaultLength;
};

// Every type gets a minimum length of 1 and decimals from 0 to 6. Default decimals are 2 only for
// decimal types. After the explicit IDs are appended, the list's last ID is recomputed.
void AddTypes(TModelDef& def, std::initializer_list<TTypeSpec> specs) {
  for (const TTypeSpec& s : specs) {
    auto t = std::make_unique<TDataType>(nullptr);
    t->ID = s.Id;
    t->Name = s.Name;
    t->PhysicalName = s.Name;
    t->TransformCode = s.Code;
    t->IsLength = s.IsLength;
    t->IsDecimal = s.IsDecimal;
    t->MinLength = 1;
    t->MaxLength = s.MaxLength;
    t->DefaultLength = s.DefaultLength;
    t->MinDecimal = 0;
    t->MaxDecimal = 6;
    t->DefaultDecimal = s.IsDecimal ? 2 : 0;
    def.DataTypes.Append(std::move(t));
  }
  def.DataTypes.RecomputeLastId();
}

// Alpha (1) and Beta (2). Alpha's money maps to Beta's Numeric(12,3) in the user's map;
// Alpha's blob has no type of its code in Beta, whose default type is Text.
class Schranka : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two definitions with fixed IDs are built, so the map and the types can name them directly.
    for (auto [id, name] : {std::pair{1, "Alpha"}, std::pair{2, "Beta"}}) {
      auto def = std::make_unique<TModelDef>(nullptr);
      def->ID = id;
      def->Name = name;
      Defs.Append(std::move(def));
    }
    Defs.RecomputeLastId();
    TModelDef* alpha = Defs.FindById(1);
    TModelDef* beta = Defs.FindById(2);
    AddTypes(*alpha, {{1, "varchar", "VARCHAR", true, false, 4000, 30},
                      {2, "int", "INTEGER", false, false, 0, 0},
                      {3, "money", "MONEY", true, true, 40, 10},
                      {4, "blob", "BLOB", false, false, 0, 0}});
    AddTypes(*beta, {{20, "VarChar", "VARCHAR", true, false, 100, 50},
                     {21, "Numeric", "NUMERIC", true, true, 38, 18},
                     {22, "Int", "INTEGER", false, false, 0, 4},
                     {23, "Text", "TEXT", false, false, 0, 1}});
    alpha->DefaultTypeId = 1;
    beta->DefaultTypeId = 23;
    // AddMissing gives each definition a user definition, which holds the conversion maps.
    Users.AddMissing(Defs);
    // One row from database 1 to database 2: type 3 (money) becomes type 21 (Numeric) with length
    // 12 and 3 decimals.
    Users.ConversionMaps.List.AddMap(1, 2)->DataTypes.AddRow(3, 21, 12, 3);

    BindModelToDefinition(A, Defs, &Users, 1);
    BindModelToDefinition(B, Defs, &Users, 2);

    // Model A: Customer has id (int) and name (varchar of length 40, with a role name that should
    // not survive). Order has no (int). The identifying relationship adds a foreign key to Order
    // with the role buyer. An alternate key and an index both cover name.
    Customer = MakeEntity(A, "Customer");
    Customer->Position = {100, 80};
    Id = MakeAttribute(A, *Customer, "id", true);
    Id->DataTypeId = 2;
    Name = MakeAttribute(A, *Customer, "name");
    Name->DataTypeId = 1;
    Name->Length = 40;
    Name->RoleName = "stale";
    Order = MakeEntity(A, "Order");
    Order->Position = {300, 80};
    TAttribute* no = MakeAttribute(A, *Order, "no", true);
    no->DataTypeId = 2;
    Places = CreateRelationship(A, Customer->ID, Order->ID, rtIdentifying);
    Places->Name = "places";
    // at(0) throws if CreateRelationship made no foreign key, so every later use of Fk is valid.
    Fk = ForeignKeysFrom(A, Order->ID, Places->ID).at(0);
    Fk->RoleName = "buyer";

    Key = AddAlterKey(A, *Customer);
    TAlterKeyItem* keyItem = A.AlterKeyItems.AddNew();
    keyItem->AlterKeyId = Key->ID;
    keyItem->AttributeId = Name->ID;
    Index = AddIndex(A, *Customer);
    Index->Name = "ix_name";
    TIndex_Item* indexItem = A.IndexItems.AddNew();
    indexItem->IndexId = Index->ID;
    indexItem->AttributeId = Name->ID;
    RebuildCaches(A);
  }

  // The definitions and the user's conversion maps are passed for pastes between databases.
  void PasteInto(TModel& m, bool rename = true, std::optional<TPoint> at = std::nullopt) {
    Store.Paste(m, rename, at, &Defs, &Users.ConversionMaps);
  }
  // Only the objects of the last paste are searched, by name.
  TEntity* Pasted(const std::string& name) const {
    for (TEntity* e : Store.PastedEntities)
      if (e->Name == name) return e;
    return nullptr;
  }
  TAttribute* PastedAttribute(const TEntity& e, const std::string& name) const {
    for (TAttribute* a : Store.PastedAttributes)
      if (a->EntityId == e.ID && a->Name == name) return a;
    return nullptr;
  }

  tlist_sady Defs;
  TCustomList_Sady Users;
  TModel A, B;
  TEntity *Customer = nullptr, *Order = nullptr;
  TAttribute *Id = nullptr, *Name = nullptr, *Fk = nullptr;
  TRelace* Places = nullptr;
  TAlterKey* Key = nullptr;
  TIndex* Index = nullptr;
  TSchranka Store;
};

TEST_F(Schranka, CopyTakesEntitiesWithTheirObjectsAndTheRelationshipsAmongThem) {
  // The store takes 4 attributes (id, name, no and Order's foreign key) plus the key and index of
  // Customer and their items.
  Store.Copy(A, {Customer, Order, Places});
  EXPECT_EQ(&A, Store.SourceModel);
  EXPECT_EQ(1, Store.SourceDatabaseId);
  EXPECT_EQ(2, Store.Entities.Count());
  EXPECT_EQ(4, Store.Attributes.Count());
  EXPECT_EQ(1, Store.Relations.Count());
  EXPECT_EQ(1, Store.AlterKeys.Count());
  EXPECT_EQ(1, Store.AlterKeyItems.Count());
  EXPECT_EQ(1, Store.Indexes.Count());
  EXPECT_EQ(1, Store.IndexItems.Count());
  // Copies keep their identifiers but not their GUIDs.
  EXPECT_EQ(Customer->ID, Store.Entities[0]->ID);
  EXPECT_NE(Customer->GUID, Store.Entities[0]->GUID);
  // Order is dependent, because the relationship is identifying.
  EXPECT_TRUE(Store.Entities[1]->Dependent);
  EXPECT_FALSE(Store.Empty());
}

TEST_F(Schranka, IdentifyingPairPastedIntoItsOwnModelIsRenamedShiftedAndReconnected) {
  Store.Copy(A, {Customer, Order});
  // Pasting into its own model adds the counter to the names, 2 on the first paste. Positions
  // shift as the counter grows: (100,80) becomes (110,90) now and (115,95) on the next paste.
  PasteInto(A);
  ASSERT_EQ(4, A.Entities.Count());
  EXPECT_EQ(2, Store.PasteCounter);
  TEntity* customer2 = Pasted("Customer2");
  TEntity* order2 = Pasted("Order2");
  ASSERT_TRUE(customer2 && order2);
  EXPECT_EQ("Customer2", customer2->TableName);
  EXPECT_EQ((TPoint{110, 90}), customer2->Position);
  EXPECT_EQ((TPoint{310, 90}), order2->Position);
  ASSERT_EQ(1, Store.PastedRelations.Count());
  const TRelace* r = Store.PastedRelations[0];
  EXPECT_EQ("places2", r->Name);
  EXPECT_EQ(customer2->ID, r->ParentEntityId);
  EXPECT_EQ(order2->ID, r->ChildEntityId);
  EXPECT_NE(Places->ID, r->ID);

  // The foreign key points at the new parent's key, through the new relationship.
  TAttribute* fk = PastedAttribute(*order2, Fk->Name);
  TAttribute* id2 = PastedAttribute(*customer2, "id");
  ASSERT_TRUE(fk && id2);
  EXPECT_EQ((TFkSource{id2->ID, r->ID, customer2->ID}), fk->FirstSource());
  EXPECT_EQ("buyer", fk->RoleName);
  // A role name of an attribute that is no foreign key goes.
  EXPECT_EQ("", PastedAttribute(*customer2, "name")->RoleName);

  // Key and index items point at the pasted attribute and key.
  TAttribute* name2 = PastedAttribute(*customer2, "name");
  ASSERT_EQ(1, Store.PastedAlterKeyItems.Count());
  EXPECT_EQ(name2->ID, Store.PastedAlterKeyItems[0]->AttributeId);
  EXPECT_EQ(Store.PastedAlterKeys[0]->ID, Store.PastedAlterKeyItems[0]->AlterKeyId);
  EXPECT_EQ(customer2->ID, Store.PastedAlterKeys[0]->EntityId);
  EXPECT_EQ(name2->ID, Store.PastedIndexItems[0]->AttributeId);
  EXPECT_EQ(Store.PastedIndexes[0]->ID, Store.PastedIndexItems[0]->IndexId);
  // Without lIndexNameUnique the index keeps its name.
  EXPECT_EQ("ix_name", Store.PastedIndexes[0]->Name);

  // The model holds the pasted objects; the originals are untouched.
  EXPECT_EQ(customer2->ID, A.Entities.FindByName("Customer2")->ID);
  EXPECT_EQ(Customer, A.Entities.FindByName("Customer"));
  EXPECT_EQ((TFkSource{Id->ID, Places->ID, Customer->ID}), Fk->FirstSource());
  EXPECT_EQ(2, A.Relations.Count());
  EXPECT_TRUE(A.Modified);

  // The same store pastes again, with the counter at 3.
  PasteInto(A);
  EXPECT_EQ(6, A.Entities.Count());
  ASSERT_NE(nullptr, Pasted("Customer3"));
  EXPECT_EQ((TPoint{115, 95}), Pasted("Customer3")->Position);
  EXPECT_EQ("places3", Store.PastedRelations[0]->Name);
  // The lists' last identifiers follow the pasted objects.
  EXPECT_EQ(A.Entities.LastId, Pasted("Order3")->ID);
}

TEST_F(Schranka, ChildCopiedAloneKeepsItsForeignKeyAsAPlainColumn) {
  // Without its parent, the relationship is not copied. The foreign key becomes a plain column
  // that is not migrated, and Order is no longer dependent.
  Store.Copy(A, {Order});
  EXPECT_EQ(0, Store.Relations.Count());
  const TAttribute* copied = Store.Attributes.FindById(Fk->ID);
  ASSERT_NE(nullptr, copied);
  EXPECT_FALSE(copied->IsForeignKey());
  EXPECT_FALSE(copied->Migrated);
  EXPECT_FALSE(Store.Entities[0]->Dependent);

  PasteInto(A);
  TEntity* order2 = Pasted("Order2");
  ASSERT_NE(nullptr, order2);
  TAttribute* column = PastedAttribute(*order2, Fk->Name);
  ASSERT_NE(nullptr, column);
  EXPECT_FALSE(column->IsForeignKey());
  EXPECT_EQ("", column->RoleName);
  // The column stays part of the primary key that the identifying relationship had given it.
  EXPECT_TRUE(column->PK);
  // The original foreign key is still one.
  EXPECT_TRUE(Fk->IsForeignKey());
}

TEST_F(Schranka, PasteIntoAnotherDatabaseConvertsTypes) {
  // price is money(15,4), photo is blob, and note is varchar(300).
  TAttribute* price = MakeAttribute(A, *Customer, "price");
  price->DataTypeId = 3;
  price->Length = 15;
  price->Decimal = 4;
  TAttribute* photo = MakeAttribute(A, *Customer, "photo");
  photo->DataTypeId = 4;
  TAttribute* note = MakeAttribute(A, *Customer, "note");
  note->DataTypeId = 1;
  note->Length = 300;
  Store.Copy(A, {Customer});
  PasteInto(B);

  struct TCase {
    const char* Attribute;
    std::int32_t Type, Length, Decimal;
  };
  TEntity* customer = Pasted("Customer");
  ASSERT_NE(nullptr, customer);
  // price takes the map row (21, 12, 3). id takes Int's default length 4. name keeps 40 within
  // VarChar's maximum of 100. note is cut to 100. photo falls back to Beta's default type Text,
  // with its default length 1.
  for (const TCase& c : {TCase{"price", 21, 12, 3},  // the user's map row
                         TCase{"id", 22, 4, 0},      // same code, no length: defaults
                         TCase{"name", 20, 40, 0},   // same code, length kept
                         TCase{"note", 20, 100, 0},  // same code, length clamped
                         TCase{"photo", 23, 1, 0}})  // no row, no code: default type
  {
    SCOPED_TRACE(c.Attribute);
    const TAttribute* a = PastedAttribute(*customer, c.Attribute);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(c.Type, a->DataTypeId);
    EXPECT_EQ(c.Length, a->Length);
    EXPECT_EQ(c.Decimal, a->Decimal);
  }
  EXPECT_EQ(2, Store.TargetDatabaseId);
  // A paste into an empty model with renaming renames nothing.
  EXPECT_EQ("Customer", customer->TableName);
}

TEST_F(Schranka, UserDefinedTypeStaysInItsOwnModelAndIsResolvedElsewhere) {
  // A user-defined type of varchar(12) with default 'X'. The copy writes its length and default
  // into the copied attribute.
  TDictType* code = A.DictTypes.AddNew();
  code->Name = "code";
  code->DataTypeId = 1;
  code->Length = 12;
  code->Default = "'X'";
  Name->DictTypeId = code->ID;
  Store.Copy(A, {Customer});
  const TAttribute* copied = Store.Attributes.FindById(Name->ID);
  EXPECT_EQ(12, copied->Length);
  EXPECT_EQ("'X'", copied->Default);

  // In A the pasted attribute keeps the user-defined type and has no data type of its own.
  PasteInto(A);
  const TAttribute* same = PastedAttribute(*Pasted("Customer2"), "name");
  EXPECT_EQ(code->ID, same->DictTypeId);
  EXPECT_EQ(0, same->DataTypeId);

  // B has no such type, so the paste keeps length and default and converts the base varchar to
  // VarChar (20).
  PasteInto(B);
  const TAttribute* other = PastedAttribute(*Pasted("Customer"), "name");
  EXPECT_EQ(0, other->DictTypeId);
  EXPECT_EQ(20, other->DataTypeId);
  EXPECT_EQ(12, other->Length);
  EXPECT_EQ("'X'", other->Default);
}

TEST_F(Schranka, PasteAtAPointMovesTheTopLeftCornerThereAndRenamesNothing) {
  // The copied objects' top-left corner is (min(100,40), min(80,200)) = (40,80). Pasting at
  // (300,300) moves everything by (260,220): Customer goes to (360,300) and the note to (300,420).
  TFreetext* note = AddFreeText(A);
  note->Pos = {40, 200};
  Store.Copy(A, {Customer, note});
  PasteInto(A, false, TPoint{300, 300});
  TEntity* customer = Store.PastedEntities[0];
  EXPECT_EQ("Customer", customer->Name);
  EXPECT_EQ((TPoint{360, 300}), customer->Position);
  ASSERT_EQ(1, Store.PastedNotes.Count());
  EXPECT_EQ((TPoint{300, 420}), Store.PastedNotes[0]->Pos);
  EXPECT_EQ(2, A.FreeTexts.Count());
  EXPECT_EQ(3, A.Entities.Count());
}

TEST_F(Schranka, IndexNamesTakeTheCounterOnlyWhereTheDatabaseWantsUniqueNames) {
  // Each run copies anew, which restarts the counter, so the unique name is ix_name2 both times
  // the counter is used.
  for (bool unique : {false, true}) {
    SCOPED_TRACE(unique);
    A.UserVariables = TListVars();
    A.UserVariables.Lines = {unique ? "lIndexNameUnique 1" : "lIndexNameUnique 0"};
    Store.Copy(A, {Customer});
    PasteInto(A);
    EXPECT_EQ(unique ? "ix_name2" : "ix_name", Store.PastedIndexes[0]->Name);
  }
}

TEST_F(Schranka, PastedObjectsArePlacedInTheCurrentSubmodel) {
  // The new submodel becomes the current one through IdSubmod.
  EnsureMainSubmodel(A);
  TSubmodel* part = AddSubmodel(A);
  A.IdSubmod = part->ID;
  Store.Copy(A, {Customer, Order});
  PasteInto(A);
  int entities = 0, relations = 0;
  for (const Tsubmod_item* s : A.SubmodItems) {
    if (s->SubmodelId != part->ID) continue;
    if (s->ObjectType == otEntity) {
      ++entities;
      // Each entity placement in the submodel carries the pasted entity's position.
      EXPECT_EQ(A.Entities.FindById(s->ObjectId)->Position, s->Position);
    }
    if (s->ObjectType == otRelationship) ++relations;
  }
  EXPECT_EQ(2, entities);
  EXPECT_EQ(1, relations);
}

TEST_F(Schranka, EmptyStorePastesNothing) {
  // A relationship without its entities leaves the store empty.
  Store.Copy(A, {Places});
  EXPECT_TRUE(Store.Empty());
  A.SetModified(false);
  // An empty paste adds nothing, does not raise the counter from 1, and does not set Modified.
  PasteInto(A);
  EXPECT_EQ(2, A.Entities.Count());
  EXPECT_EQ(1, Store.PasteCounter);
  EXPECT_FALSE(A.Modified);
}

TEST_F(Schranka, AssignCopiesTheContentAndForgettingAModelClearsItsPointers) {
  Store.Copy(A, {Customer, Order});
  PasteInto(B);
  TSchranka copy;
  // Assign copies the content and the source database, but not what the last paste created.
  copy.Assign(Store);
  EXPECT_EQ(2, copy.Entities.Count());
  EXPECT_EQ(1, copy.Relations.Count());
  EXPECT_EQ(0, copy.PastedEntities.Count());
  EXPECT_EQ(1, copy.SourceDatabaseId);
  // ModelClosing clears whichever of the source and target pointers names the model being closed.
  Store.ModelClosing(&A);
  Store.ModelClosing(&B);
  EXPECT_EQ(nullptr, Store.SourceModel);
  EXPECT_EQ(nullptr, Store.TargetModel);
}

}  // namespace
