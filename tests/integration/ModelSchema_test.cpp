// The comparison the database tests rely on: a model's expected schema matches itself and
// every kind of difference is reported.
#include "integration/ModelSchema.h"

#include <gtest/gtest.h>

#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "support/ShippedDefinitions.h"

namespace {

// Builds two tables, CUSTOMER and ORDERS, joined by a non-identifying relationship whose update
// rule is RESTRICT by trigger and whose delete rule is CASCADE; the model is built fresh for each
// test.
class ModelSchemaTest : public ::testing::Test {
 protected:
  ModelSchemaTest() {
    Model = Shipped.New(TShippedDefinitions::kPostgres);
    TEntity* customer = Entity("CUSTOMER");
    Column(*customer, "CUST_ID", 1, true);
    Column(*customer, "NAME", 9, false)->Length = 80;
    TEntity* orders = Entity("ORDERS");
    Column(*orders, "ORD_ID", 1, true);
    TRelace* r = CreateRelationship(*Model, customer->ID, orders->ID, rtNonIdentifying);
    r->FKConstraint = "FK_%childtablename%_%parenttablename%";
    r->ParentDeleteIntegrity = irCascade;
    r->ParentUpdateIntegrity = irRestrict;
    r->DriParUpdRestrict = 2;  // by trigger
  }

  TEntity* Entity(const std::string& name) {
    TEntity* e = AddEntity(*Model);
    e->Name = e->TableName = name;
    return e;
  }
  TAttribute* Column(TEntity& e, const std::string& name, std::int32_t type, bool pk) {
    TAttribute* a = AddAttributeFor(*Model, e);
    a->Name = a->ColName = name;
    a->DataTypeId = type;
    a->SetPK(pk);
    a->NotNull = pk;
    return a;
  }
  // Declares CASCADE on delete and RESTRICT on update at model level. The relationship's choice of
  // 2 still leaves the update rule undeclared, which TheModelSaysWhatItHolds checks.
  TSchema Expected() {
    TIntegrityChoices all;
    all.ParDelCasc = all.ParUpdRest = true;
    return ExpectedSchema(*Model, all);
  }

  TShippedDefinitions Shipped;
  std::unique_ptr<TModel> Model;
};

TEST_F(ModelSchemaTest, TheModelSaysWhatItHolds) {
  const TSchema s = Expected();
  ASSERT_EQ(2u, s.Tables.size());
  const TTableSchema* orders = s.Table("orders");
  ASSERT_NE(nullptr, orders);
  ASSERT_EQ(1u, orders->ForeignKeys.size());
  const TForeignKeySchema& fk = orders->ForeignKeys[0];
  // The name comes from the pattern set in the constructor, with the child table filled in before
  // the parent.
  EXPECT_EQ("FK_ORDERS_CUSTOMER", fk.Name);  // the name pattern filled in
  EXPECT_EQ("CUSTOMER", fk.ParentTable);
  EXPECT_EQ(std::vector<std::string>{"CUST_ID"}, fk.ParentColumns);
  EXPECT_EQ(1u, fk.Columns.size());
  EXPECT_EQ("CASCADE", fk.DeleteRule);
  EXPECT_TRUE(fk.DeleteDeclared);
  EXPECT_EQ("RESTRICT", fk.UpdateRule);
  EXPECT_FALSE(fk.UpdateDeclared);
  EXPECT_EQ("VARCHAR(80)", s.Table("CUSTOMER")->Column("NAME")->Type);
  EXPECT_EQ(std::vector<std::string>{"CUST_ID"}, s.Table("CUSTOMER")->PrimaryKey);
  // A schema compared with itself under the default comparison must report nothing.
  EXPECT_EQ("", SchemaDifferences(s, s, {}));
}

TEST_F(ModelSchemaTest, DifferencesAreReported) {
  const TSchema expected = Expected();
  struct TCase {
    const char* Name;
    std::function<void(TSchema&)> Change;
    const char* Reported;
  };
  // Tables[0] is CUSTOMER and Tables[1] is ORDERS because ExpectedSchema keeps the entities'
  // order. Each Reported text is searched for as a substring of the report. Changing a rule
  // changes the whole foreign-key text, so that case shows up as missing on one side and
  // unexpected on the other.
  const std::vector<TCase> cases = {
      {"table", [](TSchema& s) { s.Tables.pop_back(); }, "tables: missing ORDERS"},
      {"type", [](TSchema& s) { s.Tables[0].Columns[1].Type = "TEXT"; },
       "CUSTOMER.NAME: type VARCHAR(80) expected, TEXT found"},
      {"null", [](TSchema& s) { s.Tables[0].Columns[0].NotNull = false; },
       "CUSTOMER.CUST_ID: NOT NULL expected"},
      {"default", [](TSchema& s) { s.Tables[0].Columns[1].Default = "'x'"; },
       "CUSTOMER.NAME: default [] expected, ['x'] found"},
      {"primary key", [](TSchema& s) { s.Tables[0].PrimaryKey.clear(); },
       "CUSTOMER: primary key (CUST_ID) expected, () found"},
      {"rule", [](TSchema& s) { s.Tables[1].ForeignKeys[0].DeleteRule = "SET NULL"; },
       "ORDERS foreign keys: missing"},
      {"view", [](TSchema& s) { s.Views.push_back("V_ORDERS"); }, "views: unexpected V_ORDERS"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh copy of the expected schema.
    TSchema actual = expected;
    c.Change(actual);
    EXPECT_NE(std::string::npos, SchemaDifferences(expected, actual, {}).find(c.Reported))
        << SchemaDifferences(expected, actual, {});
  }
  // A rule by trigger reaches the catalog as no action: a declared RESTRICT there differs.
  TSchema actual = expected;
  // Declaring the by-trigger update rule turns its text from ON UPDATE NONE into ON UPDATE
  // RESTRICT.
  actual.Tables[1].ForeignKeys[0].UpdateDeclared = true;
  EXPECT_NE("", SchemaDifferences(expected, actual, {}));
  // Normalisation applies to both sides.
  TSchemaComparison how;
  // Keeping only the first four characters maps VARCHAR(80) and VARCHAR(81) to the same text,
  // which proves both sides pass through the normaliser.
  how.Type = [](const std::string& t) { return t.substr(0, 4); };
  actual = expected;
  actual.Tables[0].Columns[1].Type = "VARCHAR(81)";
  EXPECT_EQ("", SchemaDifferences(expected, actual, how));
}

}  // namespace
