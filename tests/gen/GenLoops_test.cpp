// The loop macros over a small model:
//   CUSTOMER (CUST_ID pk, CUST_NAME, CUST_CODE unique; alternate key AK_CUST)
//   ORDERS   (ORD_ID pk, ORD_CUST pk fk, NOTE of type D_NOTE; index IX_ORD)
//   ITEMS    (ITEM_NO pk, ITEM_ORD_ID fk, ITEM_ORD_CUST fk, ITEM_CCODE fk, ITEM_CNAME fk, QTY)
// Relationships: R1 CUSTOMER-ORDERS identifying, R2 ORDERS-ITEMS non-identifying,
// R3 CUSTOMER-ITEMS informative, R4 CUSTOMER-ITEMS not generated, R5 CUSTOMER-ITEMS on the
// unique CUST_CODE, R6 CUSTOMER-ITEMS on AK_CUST.

#include <gtest/gtest.h>

#include "gen/GenTestSupport.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Builds the model described at the top of the file. It then selects every entity and copies the
// model lists the column loops work on.
class TLoopModel : public TGenTestBed {
 public:
  TLoopModel() {
    Customer = Entity("CUSTOMER");
    Orders = Entity("ORDERS");
    Items = Entity("ITEMS");

    TAttribute* custId = Column(Customer, "CUST_ID", true);
    TAttribute* custName = Column(Customer, "CUST_NAME", false);
    TAttribute* custCode = Column(Customer, "CUST_CODE", false);
    // CUST_CODE must be unique for R5 to use it as its key.
    custCode->Unique = true;

    // D_NOTE carries a default and a check. EVALCHECK2 replaces %value% in the check with its
    // argument.
    Note = Model.DictTypes.AddNew();
    Note->DictName = "D_NOTE";
    Note->Default = "'n/a'";
    Note->Check = "%value% <> ''";

    TAttribute* ordId = Column(Orders, "ORD_ID", true);
    // R1 is created before ORD_CUST so that Feed can tie the column to it.
    R1 = Relation("R1", Customer, Orders, rtIdentifying);
    TAttribute* ordCust = Column(Orders, "ORD_CUST", true);
    Feed(ordCust, custId, R1);
    TAttribute* note = Column(Orders, "NOTE", false);
    note->DictTypeId = Note->ID;

    R2 = Relation("R2", Orders, Items, rtNonIdentifying);
    Relation("R3", Customer, Items, rtInformative);
    // R4 is left out of generation, and FORPARENT is expected to skip it.
    Relation("R4", Customer, Items, rtNonIdentifying)->Generate = false;
    R5 = Relation("R5", Customer, Items, rtNonIdentifying);
    // For a unique-attribute key, AttributeKeyId holds an attribute ID; for R6 below the same
    // field holds an alternate key's ID.
    R5->KeyType = ktUniqueAttribute;
    R5->AttributeKeyId = custCode->ID;
    R6 = Relation("R6", Customer, Items, rtNonIdentifying);
    TAlterKey* ak = Model.AlterKeys.AddNew();
    ak->EntityId = Customer->ID;
    ak->AlterKeyName = "AK_CUST";
    for (TAttribute* a : {custName, custCode}) {
      TAlterKeyItem* item = Model.AlterKeyItems.AddNew();
      item->AlterKeyId = ak->ID;
      item->AttributeId = a->ID;
    }
    R6->KeyType = ktAlternateKey;
    R6->AttributeKeyId = ak->ID;

    Column(Items, "ITEM_NO", true);
    Feed(Column(Items, "ITEM_ORD_ID", false), ordId, R2);
    Feed(Column(Items, "ITEM_ORD_CUST", false), ordCust, R2);
    TAttribute* itemCode = Column(Items, "ITEM_CCODE", false);
    // ITEM_CCODE is first fed by R5. The three vectors add R6 as a further source, which FORRELPK
    // must find for R6's CUST_CODE pair.
    Feed(itemCode, custCode, R5);
    // A column serving two relationships keeps the second in its further sources.
    itemCode->AttrFkIds.push_back(custCode->ID);
    itemCode->RelationFkIds.push_back(R6->ID);
    itemCode->EntityFkIds.push_back(Customer->ID);
    Feed(Column(Items, "ITEM_CNAME", false), custName, R6);
    Column(Items, "QTY", false);

    TIndex* index = Model.Indexes.AddNew();
    index->Name = "IX_ORD";
    index->EntityId = Orders->ID;
    // The index lists ORD_CUST before ORD_ID. FORINDEXCOL is expected to follow this order, not
    // the columns' order.
    for (TAttribute* a : {ordCust, ordId}) {
      TIndex_Item* item = Model.IndexItems.AddNew();
      item->IndexId = index->ID;
      item->AttributeId = a->ID;
    }

    // Selection comes before CopyModelLists, which column loops need (see
    // WithoutCopiesColumnLoopsVisitNothing).
    Gen.SelectAllEntities();
    Gen.CopyModelLists();
  }

  TEntity* Entity(const std::string& name) {
    TEntity* e = Model.Entities.AddNew();
    e->Name = name;
    // The table name equals the entity name, so TABLENAME prints the names used above.
    e->TableName = name;
    return e;
  }
  TAttribute* Column(TEntity* e, const std::string& name, bool pk) {
    TAttribute* a = Model.Attributes.AddNew();
    a->EntityId = e->ID;
    a->Name = name;
    a->ColName = name;
    a->PK = pk;
    return a;
  }
  // Returns the relationship so the caller can change its key type or Generate flag.
  TRelace* Relation(const std::string& name, TEntity* parent, TEntity* child, std::uint8_t type) {
    TRelace* r = Model.Relations.AddNew();
    r->Name = name;
    r->ParentEntityId = parent->ID;
    r->ChildEntityId = child->ID;
    r->Type = type;
    return r;
  }
  // Sets the column's single foreign-key source; the owning entity is taken from the
  // relationship's parent.
  static void Feed(TAttribute* child, const TAttribute* parent, const TRelace* r) {
    child->AttrFkId = parent->ID;
    child->RelationFkId = r->ID;
    child->EntityFkId = r->ParentEntityId;
  }

  // Sets the current table only for this expansion and clears it afterwards, so later expansions
  // start without a table.
  std::string InTable(TEntity* table, const std::string& text) {
    Gen.Context().Table = table;
    std::string out = Gen.Expand(text);
    Gen.Context().Table = nullptr;
    return out;
  }

  // These point into the model's lists and are kept for the tests to use.
  TEntity* Customer = nullptr;
  TEntity* Orders = nullptr;
  TEntity* Items = nullptr;
  TDictType* Note = nullptr;
  TRelace* R1 = nullptr;
  TRelace* R2 = nullptr;
  TRelace* R5 = nullptr;
  TRelace* R6 = nullptr;
};

// --- First, Next, Body, Between, Last

TEST(LoopShapeTest, FirstNextBodyBetweenLast) {
  TLoopModel m;
  // The arguments are First, Next, Body, Between and Last. The output shows that Between comes
  // before Next: "[" CUSTOMER "," "<" ORDERS "," "<" ITEMS "]".
  EXPECT_EQ("[CUSTOMER,<ORDERS,<ITEMS]", m.Gen.Expand("FORTABLE('[', '<', TABLENAME, ',', ']')"));
  m.Gen.SelectedObjects = {m.Orders};
  EXPECT_EQ("[ORDERS]", m.Gen.Expand("FORTABLE('[', '<', TABLENAME, ',', ']')"));
  // Tables are visited in the order of the selection, not in model order.
  m.Gen.SelectedObjects = {m.Items, m.Customer};
  EXPECT_EQ("[ITEMS,<CUSTOMER]", m.Gen.Expand("FORTABLE('[', '<', TABLENAME, ',', ']')"));
  // With nothing selected, no argument is evaluated, so the unknown name NOSUCH raises no error.
  m.Gen.SelectedObjects.clear();
  // Nothing visited: not even First or Last is expanded.
  EXPECT_EQ("", m.Gen.Expand("FORTABLE(NOSUCH, NOSUCH, NOSUCH, NOSUCH, NOSUCH)"));
}

TEST(LoopShapeTest, NestedLoopsOverTheWholeModel) {
  TLoopModel m;
  EXPECT_EQ(
      "CUSTOMER(CUST_ID,CUST_NAME,CUST_CODE);"
      "ORDERS(ORD_ID,ORD_CUST,NOTE);"
      "ITEMS(ITEM_NO,ITEM_ORD_ID,ITEM_ORD_CUST,ITEM_CCODE,ITEM_CNAME,QTY)",
      m.Gen.Expand("FORTABLE('', '', TABLENAME + '(' + FORCOL('', '', COLNAME, ',', '') + ')', "
                   "';', '')"));
}

TEST(LoopShapeTest, ContinuationIndentOfALoopInTextMode) {
  TLoopModel m;
  // The loop stands after four blanks. Each column after the first starts a new line through CR
  // and gets the same four-blank indent.
  m.AddTemplate(tlModel, "T", "    @FORCOL('', '', '%COLNAME%', ',' + CR, '')\n)");
  m.Gen.Context().Table = m.Orders;
  EXPECT_EQ("    ORD_ID,\r    ORD_CUST,\r    NOTE\r)\r", m.Gen.Expand("TEMPLATE(T)"));
}

// --- Each loop over the small model

struct TLoopCase {
  const char* Label;
  // An empty value leaves no current table.
  const char* Table;  // current table, or empty
  const char* Text;
  const char* Expected;
};

class ModelLoopTest : public ::testing::TestWithParam<TLoopCase> {};

TEST_P(ModelLoopTest, Visits) {
  TLoopModel m;
  const std::string table = GetParam().Table;
  // Looks up the current table by name; an empty name means none.
  TEntity* current = table.empty() ? nullptr : m.Model.Entities.FindByName(table);
  EXPECT_EQ(GetParam().Expected, m.InTable(current, GetParam().Text));
}

// ForPfkCol lists primary and foreign key columns, so QTY is left out. ForParent leaves out R3
// (informative) and R4 (not generated). R6's pairs come from AK_CUST's items in order. EVALCHECK2
// takes its text from the type of the current column.
INSTANTIATE_TEST_SUITE_P(
    Loops, ModelLoopTest,
    ::testing::Values(
        TLoopCase{"ForColNeedsATable", "", "'[' + FORCOL('', '', COLNAME, ',', '') + ']'", "[]"},
        TLoopCase{"ForPkCol", "ORDERS", "FORPKCOL('', '', COLNAME, ',', '')", "ORD_ID,ORD_CUST"},
        TLoopCase{"ForPfkCol", "ITEMS", "FORPFKCOL('', '', COLNAME, ',', '')",
                  "ITEM_NO,ITEM_ORD_ID,ITEM_ORD_CUST,ITEM_CCODE,ITEM_CNAME"},
        TLoopCase{"ForColSetsTheColumnsType", "ORDERS",
                  "FORCOL('', '', COLNAME + ':' + DICTNAME, ',', '')",
                  "ORD_ID:,ORD_CUST:,NOTE:D_NOTE"},
        TLoopCase{"ForIndexAndItsColumns", "ORDERS",
                  "FORINDEX('', '', INDEXNAME + '(' + FORINDEXCOL('', '', COLNAME, ',', '') + ')', "
                  "'', '')",
                  "IX_ORD(ORD_CUST,ORD_ID)"},
        TLoopCase{"ForIndexOfATableWithoutIndexes", "ITEMS",
                  "'<' + FORINDEX('a', 'a', 'a', 'a', 'a') + '>'", "<>"},
        TLoopCase{
            "ForAlterKeyAndItsColumns", "CUSTOMER",
            "FORALTERKEY('', '', ALTERKEYNAME + '(' + FORALTERKEYCOL('', '', COLNAME, ',', '') "
            "+ ')', '', '')",
            "AK_CUST(CUST_NAME,CUST_CODE)"},
        TLoopCase{"ForParentSkipsInformativeAndNotGenerated", "ITEMS",
                  "FORPARENT('', '', RELNAME + ':' + PARENTTABLENAME + '>' + CHILDTABLENAME + "
                  "YESNO(ISPARENT) + YESNO(ISCHILD), ';', '')",
                  "R2:ORDERS>ITEMSYESNO;R5:CUSTOMER>ITEMSYESNO;R6:CUSTOMER>ITEMSYESNO"},
        TLoopCase{
            "ForChild", "CUSTOMER",
            "FORCHILD('', '', RELNAME + ':' + CHILDTABLENAME + YESNO(ISPARENT) + YESNO(ISCHILD), "
            "';', '')",
            "R1:ORDERSNOYES;R5:ITEMSNOYES;R6:ITEMSNOYES"},
        TLoopCase{"ForRelPkOverTheThreeKeyTypes", "ITEMS",
                  "FORPARENT('', '', RELNAME + '(' + FORRELPK('', '', PKPARENTNAME + '=' + "
                  "PKCHILDNAME, ',', '') + ')', ';', '')",
                  "R2(ORD_ID=ITEM_ORD_ID,ORD_CUST=ITEM_ORD_CUST);R5(CUST_CODE=ITEM_CCODE);"
                  "R6(CUST_NAME=ITEM_CNAME,CUST_CODE=ITEM_CCODE)"},
        TLoopCase{"ForRelPkOutsideARelationship", "ITEMS",
                  "'<' + FORRELPK('a', 'a', 'a', 'a', 'a') + '>'", "<>"},
        TLoopCase{"ForDict", "", "FORDICT('', '', DICTNAME, ',', '')", "D_NOTE"},
        TLoopCase{"EvalCheck2InAUserDefinedTypesLoop", "",
                  "FORDICT('', '', EVALCHECK2('VALUE'), ',', '')", "VALUE <> ''"},
        TLoopCase{"EvalCheck2FromTheColumnsType", "ORDERS",
                  "FORCOL('', '', IFF(COLNAME = 'NOTE', EVALCHECK2('N' + 'OTE'), ''), '', '')",
                  "NOTE <> ''"}),
    [](const auto& p) { return std::string(p.param.Label); });

TEST(ModelLoopTest2, EvalCheck2PrefersTheColumnsOverride) {
  TLoopModel m;
  // NOTE's own check replaces its type's check only while OverrideCheck is set.
  TAttribute* note = m.Model.Attributes.FindByName("NOTE");
  note->Check = "%ColName% IN (1, 2) AND %VALUE% > 0";
  note->OverrideCheck = true;
  m.Gen.Context().Column = note;
  // %ColName% and %VALUE% are both replaced by the argument 'x'.
  EXPECT_EQ("x IN (1, 2) AND x > 0", m.Gen.Expand("EVALCHECK2('x')"));
  m.Gen.Context().Column = nullptr;
  // Without a current column there is no check to fill in.
  EXPECT_EQ("", m.Gen.Expand("EVALCHECK2('x')"));
}

TEST(ModelLoopTest2, ForRelPkDefaultComesFromTheType) {
  TLoopModel m;
  TAttribute* ordId = m.Model.Attributes.FindByName("ORD_ID");
  ordId->Default = "0";
  TAttribute* ordCust = m.Model.Attributes.FindByName("ORD_CUST");
  // ORD_CUST's own default "1" is set, yet the expected value is its type's 'n/a'. ORD_ID has no
  // type and keeps its own "0".
  ordCust->Default = "1";
  ordCust->DictTypeId = m.Note->ID;
  // FORRELPK takes its pairs from the current relationship, here R2.
  m.Gen.Context().Relation = m.R2;
  EXPECT_EQ("ORD_ID:0,ORD_CUST:'n/a'",
            m.Gen.Expand("FORRELPK('', '', PKPARENTNAME + ':' + PKCHILDDEFAULTVALUE, ',', '')"));
}

// --- What each loop leaves set afterwards

struct TAfterCase {
  const char* Label;
  const char* Text;
  const char* Expected;
};

class LoopContextTest : public ::testing::TestWithParam<TAfterCase> {};

TEST_P(LoopContextTest, AfterTheLoop) {
  TLoopModel m;
  EXPECT_EQ(GetParam().Expected, m.Gen.Expand(GetParam().Text));
}

// FORTABLE clears the current table, but FORTABLER leaves the last one visited (CUSTOMER). In
// ForChildKeepsParentAndChildTables, RELNAME comes out empty while the parent and child tables
// remain. For ITEMS, which has no children, the values left by ORDERS carry over. In
// ForRelPkLeavesTheLastPair, CUSTOMER's children R1, R5 and R6 leave CUST_ID, CUST_CODE and
// CUST_CODE. The current column then matches the parent column.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopContextTest,
    ::testing::Values(
        TAfterCase{"ForTableClearsTheTable", "FORTABLE('', '', '', '', '') + '[' + TABLENAME + ']'",
                   "[]"},
        TAfterCase{"ForTableRLeavesTheLastVisited",
                   "FORTABLER('', '', TABLENAME, ',', '') + '[' + TABLENAME + ']'",
                   "ITEMS,ORDERS,CUSTOMER[CUSTOMER]"},
        TAfterCase{
            "ForColClearsTheColumn",
            "FORTABLER('', '', '', '', '') + FORCOL('', '', '', '', '') + '[' + COLNAME + ']'",
            "[]"},
        TAfterCase{
            "ForParentClearsParentAndChild",
            "FORTABLE('', '', FORPARENT('', '', '', '', '') + PARENTTABLENAME + CHILDTABLENAME, "
            "'', '')",
            ""},
        TAfterCase{
            "ForChildKeepsParentAndChildTables",
            "FORTABLE('', '', FORCHILD('', '', '', '', '') + '(' + RELNAME + PARENTTABLENAME + '>' "
            "+ CHILDTABLENAME + ')', '', '')",
            "(CUSTOMER>ITEMS)(ORDERS>ITEMS)(ORDERS>ITEMS)"},
        TAfterCase{
            "ForRelPkLeavesTheLastPair",
            "FORTABLER('', '', '', '', '') + FORCHILD('', '', FORRELPK('', '', '', '', '') + "
            "PKPARENTNAME + '/' + COLNAME + ' ', '', '')",
            "CUST_ID/CUST_ID CUST_CODE/CUST_CODE CUST_CODE/CUST_CODE "}),
    [](const auto& p) { return std::string(p.param.Label); });

// The HTML report run does not copy the model's lists: column loops visit nothing while
// the table loop works.
TEST(LoopWorkingListsTest, WithoutCopiesColumnLoopsVisitNothing) {
  TLoopModel m;
  // A second generator over the same model, built without CopyModelLists. Its hook supplies
  // TABLENAME.
  TGenerator gen(m.Model);
  gen.OnVariable = [&](const std::string& name, TZasobnik& stack) {
    if (name != "TABLENAME") return false;
    stack.PushConvertibleString(gen.Context().Table ? gen.Context().Table->TableName : "");
    return true;
  };
  gen.SelectAllEntities();
  // Before the copy the table loop still works, but FORCOL visits nothing.
  EXPECT_EQ("CUSTOMER();ORDERS();ITEMS()",
            gen.Expand(
                "FORTABLE('', '', TABLENAME + '(' + FORCOL('', '', 'c', ',', '') + ')', ';', '')"));
  gen.CopyModelLists();
  EXPECT_EQ("CUSTOMER(c,c,c);ORDERS(c,c,c);ITEMS(c,c,c,c,c,c)",
            gen.Expand(
                "FORTABLE('', '', TABLENAME + '(' + FORCOL('', '', 'c', ',', '') + ')', ';', '')"));
}

// --- Integrity flags of the current table

TEST(IntegrityFlagsTest, RuleByTriggerFollowsTheRelationshipThenTheModel) {
  TLoopModel m;
  m.R1->ParentDeleteIntegrity = irCascade;
  m.R1->ChildInsertIntegrity = irRestrict;
  m.Gen.SelectedObjects = {m.Customer, m.Orders};
  const std::string text =
      "FORTABLE('', '', TABLENAME + ':' + YESNO(LENTPARDELCASC) + YESNO(LENTPARDELTRIG) + "
      "YESNO(LENTCHILDINSREST), ' ', '')";
  // With cascades not declared, a cascading rule on R1 is reported as done by trigger.
  m.Gen.IntegrityDeclared.ParDelCasc = false;  // the model implements cascades by trigger
  // ORDERS is the child of R1, whose child-insert rule is restrict.
  EXPECT_EQ("CUSTOMER:YESYESNO ORDERS:NONOYES", m.Gen.Expand(text));
  m.Gen.IntegrityDeclared.ParDelCasc = true;
  EXPECT_EQ("CUSTOMER:YESNONO ORDERS:NONOYES", m.Gen.Expand(text));
  // A value of 2 in the relationship asks for a trigger even while cascades are declared.
  m.R1->DriParDelCascade = 2;  // the relationship asks for a trigger itself
  EXPECT_EQ("CUSTOMER:YESYESNO ORDERS:NONOYES", m.Gen.Expand(text));
  // Once R1 is not generated, neither table reports any rule.
  m.R1->Generate = false;  // relationships left out of generation do not count
  EXPECT_EQ("CUSTOMER:NONONO ORDERS:NONONO", m.Gen.Expand(text));
}

// --- Roles and users

TEST(RoleUserLoopTest, VisitsInModelOrderAndRemembersTheLast) {
  TLoopModel m;
  for (const char* name : {"admin", "reader"}) m.Model.UserRoles.AddNew()->Name = name;
  m.Model.Users.AddNew()->Name = "joe";
  // After the loop ROLENAME is empty, while USERORROLENAME still holds the last role visited.
  EXPECT_EQ("admin,reader[][reader]",
            m.Gen.Expand("FORROLE('', '', ROLENAME, ',', '') + '[' + ROLENAME + ']' + '[' + "
                         "USERORROLENAME + ']'"));
  EXPECT_EQ("joe[joe]",
            m.Gen.Expand("FORUSER('', '', USERNAME, ',', '') + '[' + USERORROLENAME + ']'"));
}

TEST(RoleUserLoopTest, PermissionsOfTheCurrentRoleOrUser) {
  TLoopModel m;
  TUserRole* admin = m.Model.UserRoles.AddNew();
  admin->Name = "admin";
  TUser* joe = m.Model.Users.AddNew();
  joe->Name = "joe";
  // Both are the first of their lists, so their IDs match. OwnerType 1 marks a role grant and 0 a
  // user grant.
  ASSERT_EQ(admin->ID, joe->ID);  // owners are told apart by their kind, not their ID
  TUserPermiss* roleGrant = m.Model.UserPermissions.AddNew();
  roleGrant->OwnerId = admin->ID;
  roleGrant->OwnerType = 1;
  roleGrant->ObjectId = m.Customer->ID;
  roleGrant->Select = true;
  TUserPermiss* userGrant = m.Model.UserPermissions.AddNew();
  userGrant->OwnerId = joe->ID;
  userGrant->OwnerType = 0;
  userGrant->ObjectId = m.Orders->ID;
  // PERMISSTABLEROLE expands only for tables where the current role holds a grant. The user grant
  // sets no Select, hence NO.
  EXPECT_EQ("admin:CUSTOMER=YES ",
            m.Gen.Expand("FORROLE('', '', FORTABLE('', '', PERMISSTABLEROLE(ROLENAME + ':' + "
                         "TABLENAME + '=' + YESNO(LPERMISSSELECT) + ' '), '', ''), '', '')"));
  EXPECT_EQ("joe:ORDERS=NO ",
            m.Gen.Expand("FORUSER('', '', FORTABLE('', '', PERMISSTABLEUSER(USERNAME + ':' + "
                         "TABLENAME + '=' + YESNO(LPERMISSSELECT) + ' '), '', ''), '', '')"));
  // Without a current role nothing is found and nothing is expanded.
  EXPECT_EQ("", m.Gen.Expand("FORTABLE('', '', PERMISSTABLEROLE(NOSUCH), '', '')"));
}

TEST(RoleUserLoopTest, UserRoleUserMembership) {
  TLoopModel m;
  TUserRole* admin = m.Model.UserRoles.AddNew();
  admin->Name = "admin";
  m.Model.UserRoles.AddNew()->Name = "reader";
  TUser* joe = m.Model.Users.AddNew();
  joe->Name = "joe";
  m.Model.Users.AddNew()->Name = "ann";
  TUserRoleUser* member = m.Model.UserRoleUsers.AddNew();
  member->RoleId = admin->ID;
  member->UserId = joe->ID;
  // USERROLEUSER expands only when the current user belongs to the current role. Of the four
  // pairs, only admin and joe match.
  EXPECT_EQ("admin>joe;",
            m.Gen.Expand("FORROLE('', '', FORUSER('', '', USERROLEUSER(ROLENAME + '>' + USERNAME + "
                         "';'), '', ''), '', '')"));
  // The last call (reader, ann) found no membership.
  EXPECT_EQ("NO", m.Gen.Expand("YESNO(LUSERROLEUSER)"));
}

TEST(TextObjectLoopTest, FiltersByTypeAndEnabled) {
  TLoopModel m;
  const auto add = [&](const char* name, int type, bool enabled) {
    TTextObject* t = m.Model.TextObjects.AddNew();
    t->Name = name;
    t->Type = type;
    t->Enabled = enabled;
  };
  add("seq1", 2, true);
  add("syn1", 3, true);
  add("seq2", 2, true);
  add("seq3", 2, false);
  // The type argument is evaluated: 1 + 1 selects type 2, and the disabled seq3 is skipped. '0'
  // converts to the number 0 and admits every enabled object. Type 7 matches none.
  EXPECT_EQ("[seq1,seq2]", m.Gen.Expand("FORTEXTOBJECT(1 + 1, '[', '', TEXTOBJECTNAME, ',', ']')"));
  EXPECT_EQ("[seq1,syn1,seq2]",
            m.Gen.Expand("FORTEXTOBJECT('0', '[', '', TEXTOBJECTNAME, ',', ']')"));
  EXPECT_EQ("", m.Gen.Expand("FORTEXTOBJECT(7, '[', '', TEXTOBJECTNAME, ',', ']')"));
  // After the loop the current text object is cleared.
  EXPECT_EQ("[]",
            m.Gen.Expand("FORTEXTOBJECT(3, '', '', '', '', '') + '[' + TEXTOBJECTNAME + ']'"));
  // A type that does not convert to a number raises an error.
  try {
    m.Gen.Expand("FORTEXTOBJECT('x', '', '', '', '', '')");
    ADD_FAILURE() << "no error";
  } catch (const ECalcError& e) {
    EXPECT_EQ("Text object type must be of numerical type.", e.Message());
  }
}

}  // namespace

// --- Triggers, views and procedures

namespace {

// A model with triggers of two tables, model-level triggers, views and procedures, some
// disabled; the hook reads the names and the trigger text from the context.
class TTextLoopModel {
 public:
  // Gen is built from Model, which is declared before it, so Model is constructed first.
  TTextLoopModel() : Gen(Model) {
    Orders = Model.Entities.AddNew();
    Orders->TableName = "ORDERS";
    Add("trg_global", ttTrigger, 0, true, {"-- global"});
    Add("trg_off", ttTrigger, 0, false, {"-- off"});
    Add("trg_orders", ttTrigger, Orders->ID, true, {"UPDATE %TableName% SET x = 1"});
    Add("trg_orders_off", ttTrigger, Orders->ID, false, {"-- %tablename% off"});
    // Entity 99 is no table of this model, so trg_other belongs to neither the model nor ORDERS.
    Add("trg_other", ttTrigger, 99, true, {"-- other table"});
    Add("v_first", ttView, 0, true, {});
    Add("v_off", ttView, 0, false, {});
    Add("v_second", ttView, 0, true, {});
    Add("p_first", ttProcedure, 0, true, {});
    Add("p_second", ttProcedure, 0, true, {});
    Add("trg_last", ttTrigger, 0, true, {"-- last"});
    // The hook reads names and trigger text from the generator's context. Other names return
    // false.
    Gen.OnVariable = [this](const std::string& name, TZasobnik& stack) {
      const TGenContext& c = Gen.Context();
      std::string value;
      if (name == "TRIGGERNAME")
        value = c.Trigger ? c.Trigger->Name : "";
      else if (name == "TRIGGERTEXT")
        value = c.TriggerText;
      else if (name == "VIEWNAME")
        value = c.View ? c.View->Name : "";
      else if (name == "PROCNAME")
        value = c.Procedure ? c.Procedure->Name : "";
      else
        return false;
      stack.PushConvertibleString(value);
      return true;
    };
  }

  // Records one trigger, view or procedure, told apart by Type. The entity is 0 for model-level
  // objects.
  void Add(const std::string& name, std::uint8_t type, std::int32_t entity, bool enabled,
           TStrings source) {
    TTrigger* t = Model.Triggers.AddNew();
    t->Name = name;
    t->Type = type;
    t->EntityId = entity;
    t->Enabled = enabled;
    t->Source = std::move(source);
  }

  TModel Model;
  TEntity* Orders = nullptr;
  TGenerator Gen;
};

}  // namespace

TEST(TriggerLoopTest, ModelTriggersViewsAndProceduresInBothOrders) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Only enabled model-level triggers appear, so trg_off, both table triggers and trg_other are
  // absent. The R variants visit the same objects in reverse. After each loop the current object
  // is cleared.
  const Case cases[] = {
      {"FORTRIGGER('', '', TRIGGERNAME, ',', '')", "trg_global,trg_last"},
      {"FORTRIGGERR('', '', TRIGGERNAME, ',', '')", "trg_last,trg_global"},
      {"FORVIEW('', '', VIEWNAME, ',', '')", "v_first,v_second"},
      {"FORVIEWR('', '', VIEWNAME, ',', '')", "v_second,v_first"},
      {"FORPROCEDURE('', '', PROCNAME, ',', '')", "p_first,p_second"},
      {"FORPROCEDURER('', '', PROCNAME, ',', '')", "p_second,p_first"},
      {"FORTRIGGER('', '', '', '', '') + '[' + TRIGGERNAME + ']'", "[]"},
      {"FORVIEWR('', '', '', '', '') + '[' + VIEWNAME + ']'", "[]"},
  };
  for (const Case& c : cases) {
    // A fresh model for each case, so no context is left over from the previous expansion.
    TTextLoopModel m;
    EXPECT_EQ(c.expected, m.Gen.Expand(c.text)) << c.text;
  }
}

TEST(TriggerLoopTest, TableTriggersNeedATableAndGetItsName) {
  TTextLoopModel m;
  // Without a current table, no argument is expanded.
  EXPECT_EQ("<>", m.Gen.Expand("'<' + FORTABLETRIGGER('a', 'a', 'a', 'a', 'a') + '>'"));
  m.Gen.Context().Table = m.Orders;
  // Table triggers include the disabled trg_orders_off, so this loop does not filter on Enabled.
  EXPECT_EQ("trg_orders,trg_orders_off",
            m.Gen.Expand("FORTABLETRIGGER('', '', TRIGGERNAME, ',', '')"));
  // TRIGGERTEXT fills in %TableName% in any letter case, and each source line ends with "\r\n".
  EXPECT_EQ("UPDATE ORDERS SET x = 1\r\n|-- ORDERS off\r\n",
            m.Gen.Expand("FORTABLETRIGGER('', '', TRIGGERTEXT, '|', '')"));
}
