// The PostgreSQL scripts run on a real PostgreSQL 15 server: every option on, stop on the
// first error, the catalog read back and compared with the model, a second run on top of
// the first, and rows that the model's constraints must reject or accept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DataTypeRules.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relationships.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "gen/DDLPreview.h"
#include "integration/PostgresSupport.h"
#include "support/RunProcess.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// Finds a data type of the model's definition by its display name. A name that isn't found records
// a test failure and returns 0, so the caller goes on.
std::int32_t TypeId(TModel& model, const std::string& name) {
  for (const TDataType* t : model.Definition->DataTypes())
    if (t->Name == name) return t->ID;
  ADD_FAILURE() << "no data type " << name;
  return 0;
}

// A model of what the example lacks and of what must be rejected: tables and columns
// named with key words and in mixed case, a domain, named checks and unique constraints,
// every kind of relationship rule (declared and by trigger), descending, expression and
// partial indexes, a view, a procedure, a user trigger, roles, users and permissions.
struct TFixtureModel {
  std::unique_ptr<TModel> Model;
  // The table with one column of every data type; the type round trip looks it up by ID in
  // converted models.
  TEntity* AllTypes = nullptr;
};

TAttribute* Column(TModel& m, TEntity& e, const std::string& name, std::int32_t type,
                   std::int32_t length = 0, std::int32_t scale = 0) {
  TAttribute* a = AddAttributeFor(m, e);
  a->Name = a->ColName = name;
  a->DataTypeId = type;
  a->Length = length;
  a->Decimal = scale;
  return a;
}

TEntity* Table(TModel& m, const std::string& name, const std::string& description = {}) {
  TEntity* e = AddEntity(m);
  e->Name = e->TableName = name;
  // A description becomes a one-line text; an empty one leaves the entity's description as it was
  // created.
  if (!description.empty()) e->Description = {description};
  return e;
}

// Items get ordinals 1, 2, ... in the order given, each with its descending flag. An empty list
// makes an index without items, which the expression index below uses.
TIndex* Index(TModel& m, TEntity& e, const std::string& name,
              const std::vector<std::pair<TAttribute*, bool>>& items) {
  TIndex* i = AddIndex(m, e);
  i->Name = name;
  int n = 0;
  for (const auto& [a, descending] : items) {
    TIndex_Item* item = m.IndexItems.AddNew();
    item->IndexId = i->ID;
    item->AttributeId = a->ID;
    item->Ordinal = ++n;
    item->Descending = descending;
  }
  return i;
}

TFixtureModel BuildFixture(TShippedDefinitions& shipped) {
  // Builds every object the PostgreSQL tests check. The tests find tables and columns again by
  // name in their SQL, so renaming anything here means changing those statements too.
  TFixtureModel f;
  f.Model = shipped.New(TShippedDefinitions::kPostgres);
  TModel& m = *f.Model;
  m.Stamp.ModelName = "fixture";
  // Type IDs are looked up by display name, because the definition is the only source of them.
  const std::int32_t serial = TypeId(m, "Serial");
  const std::int32_t integer = TypeId(m, "Integer");
  const std::int32_t varchar = TypeId(m, "Character varying");
  const std::int32_t text = TypeId(m, "Text");
  const std::int32_t numeric = TypeId(m, "Numeric");
  const std::int32_t timestamptz = TypeId(m, "Timestamp with time zone");

  // A user-defined type over numeric(12,2) with a default and a check. It becomes the domain
  // money_amount, which ConstraintNamesAreTheModels reads back as numeric(12,2), default 0 and
  // CHECK (VALUE >= 0).
  TDictType* money = m.DictTypes.AddNew();
  money->Name = "Money";
  money->DictName = "money_amount";
  money->DataTypeId = numeric;
  money->Length = 12;
  money->Decimal = 2;
  money->Default = "0";
  money->Check = "VALUE >= 0";
  money->Description = "Amounts in euro";

  TEntity* customer = Table(m, "customer", "People who buy");
  TAttribute* customerId = Column(m, *customer, "customer_id", serial);
  customerId->SetPK(true);
  customerId->NotNull = true;
  TAttribute* email = Column(m, *customer, "email", varchar, 80);
  email->NotNull = true;
  email->Unique = true;
  email->UniqueConstraint = "uq_customer_email";
  email->Description = "Where we write to";
  TAttribute* name = Column(m, *customer, "name", varchar, 50);
  name->NotNull = true;
  // %colname% stands for the column's name in the check text. The named check shows up as
  // ck_customer_name when an empty name is rejected.
  name->Check = "length(%colname%) > 0";
  name->CheckConstraint = "ck_customer_name";
  TAttribute* created = Column(m, *customer, "created", timestamptz);
  created->Default = "now()";

  // A key word and mixed case, for the table and for columns.
  TEntity* order = Table(m, "Order", "Orders, a key word as table name");
  order->PKConstraint = "pk_%tablename%";  // the others leave the name to the server
  // pk_%tablename% on Order gives pk_Order, while customer's key keeps the server's own name
  // customer_pkey; ConstraintNamesAreTheModels looks for both.
  TAttribute* orderId = Column(m, *order, "OrderId", serial);
  orderId->SetPK(true);
  orderId->NotNull = true;
  TAttribute* select = Column(m, *order, "Select", varchar, 10);
  select->NotNull = true;
  select->Default = "'new'";
  TAttribute* total = Column(m, *order, "Total", numeric, 12, 2);
  // Total uses the money type, so its column takes the domain and its default 0, which the view
  // test reads back as 0.00.
  total->DictTypeId = money->ID;
  total->NotNull = true;
  TAttribute* reference = Column(m, *order, "Reference", varchar, 20);
  reference->NotNull = true;
  // A one-column alternate key on Reference; a second order with Reference R-1 must fail with
  // ak_order_reference.
  TAlterKey* ak = AddAlterKey(m, *order);
  ak->Name = "ak_order_reference";
  ak->AlterKeyName = "ak_order_reference";
  TAlterKeyItem* akItem = m.AlterKeyItems.AddNew();
  akItem->AlterKeyId = ak->ID;
  akItem->AttributeId = reference->ID;
  akItem->Ordinal = 1;

  TEntity* line = Table(m, "order_line");
  TAttribute* lineNo = Column(m, *line, "line_no", integer);
  lineNo->SetPK(true);
  lineNo->NotNull = true;
  TAttribute* quantity = Column(m, *line, "quantity", integer);
  quantity->NotNull = true;
  quantity->Default = "1";
  quantity->Check = "%colname% > 0";

  TEntity* note = Table(m, "note");
  // The entity's own text runs after the table is created; attstorage 'e' on body shows that it
  // ran.
  note->UserTrigger = {"ALTER TABLE %tablename% ALTER COLUMN body SET STORAGE EXTERNAL;"};
  TAttribute* noteId = Column(m, *note, "note_id", serial);
  noteId->SetPK(true);
  noteId->NotNull = true;
  Column(m, *note, "body", text);

  TEntity* audit = Table(m, "audit_entry");
  TAttribute* auditId = Column(m, *audit, "audit_id", serial);
  auditId->SetPK(true);
  auditId->NotNull = true;

  // Lower-case key words are quoted as well, and so are names with a blank or a leading digit.
  TEntity* group = Table(m, "group", "A key word in lower case");
  TAttribute* groupOrder = Column(m, *group, "order", integer);
  groupOrder->SetPK(true);
  groupOrder->NotNull = true;
  Column(m, *group, "desc", text)->Description = "a key word column";
  Column(m, *group, "unit price", numeric, 8, 2);
  Column(m, *group, "1st_choice", text);
  // An index named with the key word desc, built over the key-word column order, descending.
  Index(m, *group, "desc", {{groupOrder, true}});

  // The user editors: an unlogged table with a fill factor and a hash index.
  TEntity* scratch = Table(m, "scratch_pad");
  // The user variables are set and then stored. The server then reports scratch_pad as unlogged
  // with fillfactor=70, and the index below uses the hash method.
  scratch->UserVariables.SetBoolean("UNLOGGED", true);
  scratch->UserVariables.SetString("FILLFACTOR", "70");
  scratch->UserVariables.Store();
  TAttribute* scratchKey = Column(m, *scratch, "pad_key", varchar, 30);
  scratchKey->SetPK(true);
  scratchKey->NotNull = true;
  TIndex* hashed = Index(m, *scratch, "ix_scratch_pad_key", {{scratchKey, false}});
  hashed->UserVariables.SetString("INDEXMETHOD", "hash");
  hashed->UserVariables.Store();

  TEntity* card = Table(m, "loyalty_card");
  TAttribute* cardId = Column(m, *card, "card_id", serial);
  cardId->SetPK(true);
  cardId->NotNull = true;
  TEntity* wish = Table(m, "wish");
  TAttribute* wishId = Column(m, *wish, "wish_id", serial);
  wishId->SetPK(true);
  wishId->NotNull = true;

  f.AllTypes = Table(m, "all_types", "One column of every data type");
  TAttribute* allId = Column(m, *f.AllTypes, "id", integer);
  allId->SetPK(true);
  allId->NotNull = true;
  for (const TDataType* t : m.Definition->DataTypes()) {
    // Types that take a length get 20, types that also take a scale get (14,3), others get
    // nothing. EveryDataTypeWithItsLengthAndScale expects the same numbers, so both places change
    // together; column names are c followed by the type ID.
    const std::int32_t length = t->IsLength ? (t->IsDecimal ? 14 : 20) : 0;
    const std::int32_t scale = t->IsDecimal ? 3 : 0;
    Column(m, *f.AllTypes, "c" + std::to_string(t->ID), t->ID, length, scale);
  }

  // Customer places orders: update cascades, delete is refused (both declared).
  TRelace* places = CreateRelationship(m, customer->ID, order->ID, rtNonIdentifying);
  places->Name = "places";
  // Unlike audits and the relationships below, no choice marks these rules as done by trigger.
  // Deleting customer 1 therefore expects the server's own foreign-key message.
  places->ParentUpdateIntegrity = irCascade;
  places->ParentDeleteIntegrity = irRestrict;
  // An order's lines go with it.
  TRelace* holds = CreateRelationship(m, order->ID, line->ID, rtIdentifying);
  holds->Name = "holds";
  holds->ParentDeleteIntegrity = irCascade;
  // A note outlives its customer.
  TRelace* about = CreateRelationship(m, customer->ID, note->ID, rtNonIdentifying);
  about->Name = "about";
  about->ParentDeleteIntegrity = irSetNull;
  // Audit rows: delete restrict and child insert restrict by trigger.
  TRelace* audits = CreateRelationship(m, customer->ID, audit->ID, rtNonIdentifying);
  audits->Name = "audits";
  audits->ParentDeleteIntegrity = irRestrict;
  // A choice of 2 marks the rule as done by trigger. Declared reads it as undeclared, so the
  // catalog shows no action and the trigger's own message is expected on delete.
  audits->DriParDelRestrict = 2;
  audits->ChildInsertIntegrity = irRestrict;
  audits->DriChildInsRestrict = 2;
  // Rules implemented by triggers although the database could declare them: a card
  // follows its customer's key and goes with the customer; a wish keeps the customer's
  // key from changing and loses its customer when the customer goes.
  TRelace* holdsCard = CreateRelationship(m, customer->ID, card->ID, rtNonIdentifying);
  holdsCard->Name = "holds_card";
  holdsCard->ParentUpdateIntegrity = irCascade;
  holdsCard->DriParUpdCascade = 2;
  holdsCard->ParentDeleteIntegrity = irCascade;
  holdsCard->DriParDelCascade = 2;
  TRelace* wishes = CreateRelationship(m, customer->ID, wish->ID, rtNonIdentifying);
  wishes->Name = "wishes";
  wishes->ParentUpdateIntegrity = irRestrict;
  wishes->DriParUpdRestrict = 2;
  wishes->ParentDeleteIntegrity = irSetNull;
  wishes->DriParDelSetNull = 2;
  // Synchronisation propagates the parent keys into the children. The loop below looks for those
  // propagated columns, so it has to run afterwards.
  SynchronizeAll(m);
  // The note's customer may be unknown (SET NULL needs a nullable column).
  for (TAttribute* a : m.Attributes)
    if ((a->EntityId == note->ID || a->EntityId == wish->ID) && a->IsForeignKey())
      a->NotNull = false;

  // name ascending and created descending; IndexDefinition reads it back as (name, created DESC).
  Index(m, *customer, "ix_customer_name_created", {{name, false}, {created, true}});
  // No items and Standard off, so ExpectedSchema records only the expression. The unique index
  // refuses a second email that differs only in case.
  TIndex* lowerEmail = Index(m, *customer, "ix_customer_lower_email", {});
  lowerEmail->Standard = false;
  lowerEmail->Expression = "lower(email)";
  lowerEmail->Unique = true;
  lowerEmail->Description = "Logins ignore case";
  TIndex* open = Index(m, *order, "IX_Order_Open", {{select, false}});
  // The filter quotes the mixed-case column. The server rewrites it with casts, and
  // IndexesAreDescendingExpressionAndPartial expects that rewritten form.
  open->Filter = "\"Select\" <> 'done'";

  // Views, procedures and entity triggers share the trigger list and are told apart by Type; only
  // the view reaches ExpectedSchema's Views.
  TTrigger* view = m.Triggers.AddNew();
  view->Name = "customer_orders";
  view->Type = ttView;
  view->Source = {"CREATE VIEW customer_orders AS",
                  "  SELECT c.email, o.\"Total\" FROM customer c JOIN \"Order\" o ON o.customer_id "
                  "= c.customer_id;"};
  TTrigger* proc = m.Triggers.AddNew();
  proc->Name = "close_order";
  proc->Type = ttProcedure;
  proc->Source = {"CREATE OR REPLACE PROCEDURE close_order(p_id integer) LANGUAGE plpgsql AS $$",
                  "BEGIN", "  UPDATE \"Order\" SET \"Select\" = 'done' WHERE \"OrderId\" = p_id;",
                  "END $$;"};
  // Bound to Order through EntityId. Its source holds both the function and the CREATE TRIGGER
  // statement.
  TTrigger* touch = m.Triggers.AddNew();
  touch->Name = "order_touch";
  touch->EntityId = order->ID;
  touch->Source = {
      "CREATE OR REPLACE FUNCTION order_touch() RETURNS trigger LANGUAGE plpgsql AS $$",
      "BEGIN",
      "  NEW.\"Select\" := lower(NEW.\"Select\");",
      "  RETURN NEW;",
      "END $$;",
      "CREATE TRIGGER order_touch BEFORE INSERT OR UPDATE ON \"Order\"",
      "  FOR EACH ROW EXECUTE FUNCTION order_touch();"};

  // A role and a user who is a member of it. RolesUsersMembershipAndGrants checks that the role
  // cannot log in while the user can, and reads the three permissions below back through
  // has_table_privilege and has_function_privilege.
  TUserRole* reader = m.UserRoles.AddNew();
  reader->Name = reader->UserRoleName = "fixture_reader";
  TUser* clerk = m.Users.AddNew();
  clerk->Name = clerk->UserName = "Fixture Clerk";
  TUserRoleUser* member = m.UserRoleUsers.AddNew();
  member->RoleId = reader->ID;
  member->UserId = clerk->ID;
  TUserPermiss* read = m.UserPermissions.AddNew();
  read->OwnerId = reader->ID;
  read->OwnerType = 1;
  read->ObjectId = customer->ID;
  read->ObjectType = 0;
  read->Select = true;
  TUserPermiss* write = m.UserPermissions.AddNew();
  write->OwnerId = clerk->ID;
  write->OwnerType = 0;
  write->ObjectId = order->ID;
  write->ObjectType = 0;
  write->Insert = write->Update = true;
  TUserPermiss* run = m.UserPermissions.AddNew();
  run->OwnerId = clerk->ID;
  run->OwnerType = 0;
  run->ObjectId = proc->ID;
  run->ObjectType = 2;
  run->Execute = true;

  // A text object holding a sequence that starts at 1000; the first nextval in the tests returns
  // 1000.
  TTextObject* sequence = m.TextObjects.AddNew();
  sequence->Name = "invoice_no";
  sequence->Type = 3;
  sequence->Source = {"CREATE SEQUENCE IF NOT EXISTS invoice_no START 1000;"};

  // The after text needs the before text's schema.
  m.ScriptBefore = {"CREATE SCHEMA IF NOT EXISTS extra;"};
  m.ScriptAfter = {"CREATE TABLE IF NOT EXISTS extra.marker (id integer);",
                   "INSERT INTO extra.marker VALUES (1);"};
  // The before and after texts go into the generated script only with these flags on; extra.marker
  // then holds one row.
  m.ScriptBeforeGener = m.ScriptAfterGener = true;
  return f;
}

}  // namespace

// Tests share one scratch server per suite: SetUpTestSuite starts it and loads the definitions,
// and TearDownTestSuite removes both along with the scripts' folder. A start failure is kept in
// s_StartError instead of failing at once. SetUp turns it into a failed assertion for every test,
// so no test reaches the null pointers.
class PostgresScriptsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process ID in the folder name keeps concurrent runs apart.
    s_Folder = fs::temp_directory_path() / ("veltrand_pg_scripts_" + std::to_string(::getpid()));
    fs::create_directories(s_Folder);
    s_Server = new TScratchPostgres;
    // On failure s_Shipped stays null, and SetUp's assertion keeps every test away from it.
    if (!s_Server->Start(s_StartError)) {
      s_StartError = "PostgreSQL 15 did not start: " + s_StartError;
      return;
    }
    s_Shipped = new TShippedDefinitions;
  }
  static void TearDownTestSuite() {
    // Deleting a null pointer does nothing, so teardown also works after a failed start.
    delete s_Shipped;
    s_Shipped = nullptr;
    delete s_Server;
    s_Server = nullptr;
    // VELTRAND_KEEP_SCRIPTS keeps the generated scripts for a look after a failure.
    std::error_code ignored;
    if (!std::getenv("VELTRAND_KEEP_SCRIPTS")) fs::remove_all(s_Folder, ignored);
  }
  void SetUp() override { ASSERT_TRUE(s_StartError.empty()) << s_StartError; }

  static const TScratchPostgres& Server() { return *s_Server; }

  // A new empty database; each test works in its own.
  static void CreateDatabase(const std::string& name) {
    // Drops first so that a reused name starts empty. The name goes into the SQL unquoted, so it
    // must be a plain identifier. ASSERT_ inside a void helper only returns from the helper.
    const TProcessResult r = s_Server->Query("postgres", "DROP DATABASE IF EXISTS " + name);
    ASSERT_EQ(0, r.ExitCode) << r.Err;
    const TProcessResult c = s_Server->Query("postgres", "CREATE DATABASE " + name);
    ASSERT_EQ(0, c.ExitCode) << c.Err;
  }

  // Generates the model's script with every supported option on and runs it, stopping at
  // the first error.
  static fs::path Generate(TModel& model, const std::string& name) {
    const fs::path file = s_Folder / (name + ".sql");
    // The generator may throw. Suite setups catch the exception and keep its message; in a test it
    // fails that test.
    s_Shipped->Generate(model, AllOptions(model), file);
    return file;
  }
  // Every supported option on; with s_ByTriggers every integrity rule implemented by
  // triggers instead of declared.
  static TGenerationOptions AllOptions(TModel& model) {
    // The options come from the model and are then widened. With s_ByTriggers every model-level
    // choice is false, so only rules that a relationship itself declares (choice 1) stay declared.
    TGenerationOptions options = GenerationOptionsFromModel(model);
    SwitchOnAllSupportedOptions(options, model);
    if (s_ByTriggers)
      options.Integrity =
          TIntegrityChoices{false, false, false, false, false, false, false, false, false, false};
    return options;
  }
  static void RunScript(const std::string& database, const fs::path& file) {
    const TProcessResult r = s_Server->RunFile(database, file.string());
    // A failing run prints the server's error and the whole script.
    ASSERT_EQ(0, r.ExitCode) << r.Err << "\n--- script " << file << ":\n" << ReadWholeFile(file);
  }

  static std::string Value(const std::string& database, const std::string& sql) {
    const TProcessResult r = s_Server->Query(database, sql);
    // EXPECT rather than ASSERT, so the test goes on and compares whatever output came back. Only
    // trailing line breaks are cut; rows keep the line breaks between them, and columns arrive
    // joined by '|', as the expectations show.
    EXPECT_EQ(0, r.ExitCode) << sql << "\n" << r.Err;
    std::string out = r.Out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  // The catalog against the model: tables, columns, types, nullability, defaults, keys,
  // foreign keys with their declared rules, comments and views through the shared
  // comparison; index names, tables and uniqueness here (the server rewrites index
  // expressions, which the fixture checks one by one).
  static void ExpectCatalogMatchesModel(const std::string& database, TModel& model) {
    // Uses the same integrity choices the script was generated with, so the declared flags match
    // what the catalog can show.
    TSchema expected = ExpectedSchema(model, AllOptions(model).Integrity);
    // The server makes serial and identity columns NOT NULL by itself.
    for (TTableSchema& t : expected.Tables)
      for (TColumnSchema& c : t.Columns)
        if (c.Type.find("SERIAL") != std::string::npos ||
            c.Type.find("IDENTITY") != std::string::npos)
          c.NotNull = true;
    const TSchema actual = ReadPostgresSchema(*s_Server, database);
    EXPECT_EQ("", SchemaDifferences(expected, actual, PostgresComparison()));
    // Compares index names and uniqueness here as table.name texts. Sorting both lists makes the
    // catalog's order irrelevant, while duplicates still count.
    std::vector<std::string> want, got;
    for (const TTableSchema& t : expected.Tables)
      for (const TIndexSchema& i : t.Indexes)
        want.push_back(t.Name + "." + i.Name + (i.Unique ? " unique" : ""));
    for (const TTableSchema& t : actual.Tables)
      for (const TIndexSchema& i : t.Indexes)
        got.push_back(t.Name + "." + i.Name + (i.Unique ? " unique" : ""));
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(want, got);
  }

  // Shared by every suite derived from this class; each suite's SetUpTestSuite replaces them and
  // its teardown clears them.
  static inline fs::path s_Folder;
  static inline TScratchPostgres* s_Server = nullptr;
  static inline TShippedDefinitions* s_Shipped = nullptr;
  static inline std::string s_StartError;
  // Read by AllOptions, so it must be set before Generate and stay set until the catalog check, as
  // SetUpShop and the shop teardown arrange.
  static inline bool s_ByTriggers = false;
};

// ---- the fixture model ----

class PostgresFixtureScriptTest : public PostgresScriptsTest {
 protected:
  // gtest calls the derived SetUpTestSuite, so the base one is called explicitly, and each derived
  // suite gets its own server and a freshly created fixture database. Tests in a suite share that
  // database, which is why each one inserts rows under its own keys (100, 50 to 52, 60 to 62).
  static void SetUpTestSuite() {
    PostgresScriptsTest::SetUpTestSuite();
    if (!s_StartError.empty()) return;
    // Moved to the heap so the suite can keep it in a static pointer.
    s_Fixture = new TFixtureModel(BuildFixture(*s_Shipped));
    try {
      s_Script = Generate(*s_Fixture->Model, "fixture");
    } catch (const std::exception& e) {
      s_StartError = e.what();
      return;
    }
    CreateDatabase("fixture");
    // The failure is kept, not asserted, because a suite setup can't fail a test; the script is
    // appended to help diagnosis.
    const TProcessResult r = s_Server->RunFile("fixture", s_Script.string());
    if (r.ExitCode != 0)
      s_StartError = "fixture script failed: " + r.Err + "\n" + ReadWholeFile(s_Script);
  }
  // The fixture model goes first, then the base deletes the definitions and the server: the
  // reverse of setup.
  static void TearDownTestSuite() {
    delete s_Fixture;
    s_Fixture = nullptr;
    PostgresScriptsTest::TearDownTestSuite();
  }
  static inline TFixtureModel* s_Fixture = nullptr;
  static inline fs::path s_Script;
};

TEST_F(PostgresFixtureScriptTest, CatalogHoldsWhatTheModelSays) {
  ExpectCatalogMatchesModel("fixture", *s_Fixture->Model);
}

TEST_F(PostgresFixtureScriptTest, KeyWordAndMixedCaseNamesKeepTheirSpelling) {
  // relname matches case-sensitively, so finding Order proves the mixed-case name was quoted.
  EXPECT_EQ("Order", Value("fixture", "SELECT relname FROM pg_class WHERE relname = 'Order'"));
  // attnum order is the model's column order. The key words, the blank and the leading digit
  // survive only if quoted.
  EXPECT_EQ("order|desc|unit price|1st_choice",
            Value("fixture",
                  "SELECT string_agg(attname, '|' ORDER BY attnum) FROM "
                  "pg_attribute WHERE attrelid = '\"group\"'::regclass AND attnum > 0"));
  // customer_id comes last because it was propagated from customer after the other columns were
  // added.
  EXPECT_EQ("OrderId|Select|Total|Reference|customer_id",
            Value("fixture",
                  "SELECT string_agg(attname, '|' ORDER BY attnum) FROM pg_attribute "
                  "WHERE attrelid = '\"Order\"'::regclass AND attnum > 0"));
}

// Each type's column must read back as the catalog spelling of its physical name plus the suffix
// BuildFixture gave it: (20) for a length, (14,3) for a length and scale.
TEST_F(PostgresFixtureScriptTest, EveryDataTypeWithItsLengthAndScale) {
  TModel& m = *s_Fixture->Model;
  const TSchema actual = ReadPostgresSchema(Server(), "fixture");
  const TTableSchema* table = actual.Table("all_types");
  ASSERT_NE(nullptr, table);
  auto typeOf = [&](std::int32_t id) {
    const TColumnSchema* c = table->Column("c" + std::to_string(id));
    return c ? c->Type : std::string("(missing)");
  };
  for (const TDataType* t : m.Definition->DataTypes()) {
    SCOPED_TRACE(t->Name);
    const std::string length = t->IsLength ? (t->IsDecimal ? "(14,3)" : "(20)") : "";
    EXPECT_EQ(PgCatalogType(t->PhysicalName) + length, typeOf(t->ID));
  }
  // The catalog's own names, spelled out, for the types whose name differs most.
  EXPECT_EQ("character varying(20)", typeOf(TypeId(m, "Character varying")));
  EXPECT_EQ("numeric(14,3)", typeOf(TypeId(m, "Numeric")));
  EXPECT_EQ("timestamp with time zone", typeOf(TypeId(m, "Timestamp with time zone")));
  EXPECT_EQ("character(20)", typeOf(TypeId(m, "Character")));
  // Serial and identity columns number their rows.
  EXPECT_EQ(
      "t|t",
      Value("fixture",
            "SELECT pg_get_serial_sequence('all_types', 'c" + std::to_string(TypeId(m, "Serial")) +
                "') IS NOT NULL, (SELECT attidentity = 'd' FROM pg_attribute WHERE attrelid = "
                "'all_types'::regclass AND attname = 'c" +
                std::to_string(TypeId(m, "Identity integer")) + "')"));
}

TEST_F(PostgresFixtureScriptTest, ConstraintNamesAreTheModels) {
  const std::string names = Value(
      "fixture",
      "SELECT string_agg(conname || ':' || contype::text, ' ' ORDER BY conname) FROM pg_constraint "
      "WHERE connamespace = 'public'::regnamespace AND contype IN ('p', 'u', 'c')");
  // One substring check per name, so other constraints in the list don't fail the test.
  // customer_pkey is the server's own name for a key without a name pattern.
  for (const char* expected : {"uq_customer_email:u", "ck_customer_name:c", "pk_Order:p",
                               "ak_order_reference:u", "customer_pkey:p"})
    EXPECT_NE(std::string::npos, names.find(expected)) << expected << " in " << names;
  // The domain carries the user-defined type's check and default.
  EXPECT_EQ("numeric(12,2)|0|CHECK ((VALUE >= (0)::numeric))",
            Value("fixture",
                  "SELECT format_type(t.typbasetype, t.typtypmod), t.typdefault, "
                  "pg_get_constraintdef(c.oid) FROM pg_type t JOIN pg_constraint c "
                  "ON c.contypid = t.oid WHERE t.typname = 'money_amount'"));
}

TEST_F(PostgresFixtureScriptTest, IndexesAreDescendingExpressionAndPartial) {
  // The expected texts are the server's rewritten forms, with casts such as (email)::text, not the
  // model's texts.
  EXPECT_EQ("(name, created DESC)",
            IndexDefinition(Server(), "fixture", "ix_customer_name_created"));
  EXPECT_EQ("(lower((email)::text))",
            IndexDefinition(Server(), "fixture", "ix_customer_lower_email"));
  EXPECT_EQ("(\"Select\") WHERE ((\"Select\")::text <> 'done'::text)",
            IndexDefinition(Server(), "fixture", "IX_Order_Open"));
}

TEST_F(PostgresFixtureScriptTest, UserEditorsGiveStorageOptions) {
  // relpersistence 'u' means unlogged and 'p' permanent. note has no storage options, so its
  // second value is empty.
  EXPECT_EQ("u|{fillfactor=70}", Value("fixture",
                                       "SELECT relpersistence, reloptions FROM pg_class "
                                       "WHERE relname = 'scratch_pad'"));
  EXPECT_EQ("p|", Value("fixture",
                        "SELECT relpersistence, reloptions FROM pg_class WHERE relname = 'note'"));
  EXPECT_EQ("(pad_key)", IndexDefinition(Server(), "fixture", "ix_scratch_pad_key"));
  EXPECT_EQ("hash", Value("fixture",
                          "SELECT am.amname FROM pg_class c JOIN pg_am am ON am.oid = c.relam "
                          "WHERE c.relname = 'ix_scratch_pad_key'"));
}

TEST_F(PostgresFixtureScriptTest, DescriptionsAreComments) {
  EXPECT_EQ("Orders, a key word as table name",
            Value("fixture", "SELECT obj_description('\"Order\"'::regclass, 'pg_class')"));
  // Column 2 of customer is email, which comes after customer_id.
  EXPECT_EQ("Where we write to",
            Value("fixture", "SELECT col_description('customer'::regclass, 2)"));
  EXPECT_EQ(
      "Logins ignore case",
      Value("fixture", "SELECT obj_description('ix_customer_lower_email'::regclass, 'pg_class')"));
  // The domain's comment comes from the user-defined type's description.
  EXPECT_EQ("Amounts in euro",
            Value("fixture", "SELECT obj_description('money_amount'::regtype, 'pg_type')"));
}

TEST_F(PostgresFixtureScriptTest, RolesUsersMembershipAndGrants) {
  // fixture_reader is a role without login; the user can log in.
  EXPECT_EQ("f|t",
            Value("fixture",
                  "SELECT (SELECT rolcanlogin FROM pg_roles WHERE rolname = 'fixture_reader'), "
                  "(SELECT rolcanlogin FROM pg_roles WHERE rolname = 'Fixture Clerk')"));
  EXPECT_EQ("t",
            Value("fixture", "SELECT pg_has_role('Fixture Clerk', 'fixture_reader', 'MEMBER')"));
  // The third value checks that the role got nothing beyond SELECT: INSERT on Order was granted to
  // the user, not to the role.
  EXPECT_EQ("t|t|f", Value("fixture",
                           "SELECT has_table_privilege('fixture_reader', 'customer', 'SELECT'), "
                           "has_table_privilege('Fixture Clerk', '\"Order\"', 'INSERT'), "
                           "has_table_privilege('fixture_reader', '\"Order\"', 'INSERT')"));
  EXPECT_EQ(
      "t",
      Value("fixture",
            "SELECT has_function_privilege('Fixture Clerk', 'close_order(integer)', 'EXECUTE')"));
}

TEST_F(PostgresFixtureScriptTest, BeforeAndAfterTextsTextObjectsAndEntityTextsRun) {
  // A count of 1 shows the after text ran, and it needs the schema made by the before text.
  EXPECT_EQ("1", Value("fixture", "SELECT count(*) FROM extra.marker"));
  // This call uses up 1000; a second call in this database would return 1001.
  EXPECT_EQ("1000", Value("fixture", "SELECT nextval('invoice_no')"));
  EXPECT_EQ("e", Value("fixture",
                       "SELECT attstorage FROM pg_attribute WHERE attrelid = 'note'::regclass "
                       "AND attname = 'body'"));
}

TEST_F(PostgresFixtureScriptTest, UserTriggerViewAndProcedureWork) {
  // Key 100 keeps these rows apart from those other tests insert into the same database. Total is
  // not given, so the domain default 0 applies.
  ASSERT_EQ("", Value("fixture",
                      "INSERT INTO customer (customer_id, email, name) VALUES (100, 'p@x', 'P');"
                      "INSERT INTO \"Order\" (\"OrderId\", \"Select\", \"Reference\", customer_id) "
                      "VALUES (100, 'NEW', 'R-100', 100);"
                      "CALL close_order(100);"));
  // close_order has set Select to done.
  EXPECT_EQ("done", Value("fixture", "SELECT \"Select\" FROM \"Order\" WHERE \"OrderId\" = 100"));
  // The view reads Total as 0.00, the domain default as numeric(12,2).
  EXPECT_EQ("p@x|0.00",
            Value("fixture", "SELECT email, \"Total\" FROM customer_orders WHERE email = 'p@x'"));
}

// The DDL previews of the edit dialogs are scripts of their own: two tables' previews and
// the preview of the relationship between them run on an empty database.
TEST_F(PostgresFixtureScriptTest, PreviewsOfTablesAndRelationshipRun) {
  TModel& m = *s_Fixture->Model;
  // Finds an entity by table name; a name that isn't there gives nullptr.
  auto entity = [&](const std::string& name) {
    for (TEntity* e : m.Entities)
      if (e->TableName == name) return e;
    return static_cast<TEntity*>(nullptr);
  };
  const TRelace* about = nullptr;
  for (const TRelace* r : m.Relations)
    if (r->Name == "about") about = r;
  ASSERT_NE(nullptr, about);
  // The relationship's preview goes last because its constraint refers to both tables created
  // before it.
  const std::string ddl = PreviewEntityDDL(m, EntityPreviewObjectsOf(m, *entity("customer"))) +
                          "\n" + PreviewEntityDDL(m, EntityPreviewObjectsOf(m, *entity("note"))) +
                          "\n" + PreviewRelationDDL(m, *about);
  const fs::path file = s_Folder / "preview.sql";
  std::ofstream(file, std::ios::binary) << ddl;
  // A database of its own, so the previews run on an empty schema.
  CreateDatabase("preview");
  RunScript("preview", file);
  // Counts the two ix_ indexes on customer: the descending one and the expression one.
  EXPECT_EQ("2", Value("preview",
                       "SELECT count(*) FROM pg_indexes WHERE tablename = 'customer' AND indexname "
                       "LIKE 'ix_%'"));
  // confdeltype 'n' is SET NULL, the delete rule of about.
  EXPECT_EQ("n", Value("preview",
                       "SELECT confdeltype FROM pg_constraint WHERE conrelid = 'note'::regclass "
                       "AND contype = 'f'"));
}

namespace {

// One refused statement: What names the case and the test, Sql runs on the seeded database, and
// Error must appear in the server's message.
struct TRejection {
  const char* What;
  const char* Sql;
  const char* Error;  // a fragment of the server's message
};

// gtest prints a parameter with PrintTo when one exists, so failures show the case's name.
void PrintTo(const TRejection& rejection, std::ostream* out) {
  *out << rejection.What;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "NOT NULL" becomes NOT_NULL and "CHECK of a column" becomes CHECK_of_a_column.
std::string RejectionName(const ::testing::TestParamInfo<TRejection>& param) {
  std::string name;
  for (const char* p = param.param.What; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// The statement fails, and with the expected message.
void ExpectRefused(const TScratchPostgres& server, const std::string& database,
                   const TRejection& c) {
  // Both the exit code and the message fragment must match, so a statement refused for some other
  // reason still fails the case.
  const TProcessResult r = server.Query(database, c.Sql);
  EXPECT_NE(0, r.ExitCode) << c.What << " was accepted";
  EXPECT_NE(std::string::npos, r.Err.find(c.Error)) << r.Err;
}

}  // namespace

// Seeds the rows the rejections need: customers 1 to 3, order 1 of customer 1 (declared delete
// restrict), an audit row of customer 2 (delete restrict by trigger) and a wish of customer 3
// (update restrict by trigger).
class PostgresRejectionTest : public PostgresFixtureScriptTest,
                              public ::testing::WithParamInterface<TRejection> {
 protected:
  static void SetUpTestSuite() {
    PostgresFixtureScriptTest::SetUpTestSuite();
    if (!s_StartError.empty()) return;
    const TProcessResult r = s_Server->Query(
        "fixture",
        "INSERT INTO customer (customer_id, email, name) VALUES (1, 'a@x', 'Ann'), (2, 'b@x', "
        "'Bob');"
        "INSERT INTO \"Order\" (\"OrderId\", \"Reference\", customer_id) VALUES (1, 'R-1', 1);"
        "INSERT INTO audit_entry (audit_id, customer_id) VALUES (1, 2);"
        "INSERT INTO customer (customer_id, email, name) VALUES (3, 'c@x', 'Cy');"
        "INSERT INTO wish (wish_id, customer_id) VALUES (1, 3);");
    // A failure here is kept like a start failure, so every case fails in SetUp with this message.
    if (r.ExitCode != 0) s_StartError = "rows for the rejections: " + r.Err;
  }
};

TEST_P(PostgresRejectionTest, ServerRefusesTheRow) {
  ExpectRefused(Server(), "fixture", GetParam());
}

// Each case gives the fragment that the server or the generated trigger reports. The cases done by
// trigger expect the triggers' own messages, the declared ones the server's foreign-key message.
// The unique expression index case sends A@X, which equals a@x after lower().
INSTANTIATE_TEST_SUITE_P(
    Constraints, PostgresRejectionTest,
    ::testing::Values(
        TRejection{"NOT NULL", "INSERT INTO customer (customer_id, email) VALUES (10, 'n@x')",
                   "null value in column \"name\""},
        TRejection{"named CHECK",
                   "INSERT INTO customer (customer_id, email, name) VALUES (11, 'c@x', '')",
                   "ck_customer_name"},
        TRejection{"CHECK of a column",
                   "INSERT INTO order_line (\"OrderId\", line_no, quantity) VALUES (1, 1, 0)",
                   "check constraint"},
        TRejection{"domain CHECK",
                   "INSERT INTO \"Order\" (\"OrderId\", \"Reference\", customer_id, \"Total\") "
                   "VALUES (12, 'R-12', 1, -1)",
                   "money_amount"},
        TRejection{"named UNIQUE",
                   "INSERT INTO customer (customer_id, email, name) VALUES (13, 'a@x', 'Dup')",
                   "uq_customer_email"},
        TRejection{
            "alternate key",
            "INSERT INTO \"Order\" (\"OrderId\", \"Reference\", customer_id) VALUES (14, 'R-1', 1)",
            "ak_order_reference"},
        TRejection{"unique expression index",
                   "INSERT INTO customer (customer_id, email, name) VALUES (15, 'A@X', 'Case')",
                   "ix_customer_lower_email"},
        TRejection{"child without parent",
                   "INSERT INTO \"Order\" (\"OrderId\", \"Reference\", customer_id) VALUES (16, "
                   "'R-16', 999)",
                   "foreign key"},
        TRejection{"declared delete restrict", "DELETE FROM customer WHERE customer_id = 1",
                   "violates foreign key"},
        TRejection{"delete restrict by trigger", "DELETE FROM customer WHERE customer_id = 2",
                   "refer to the deleted row"},
        TRejection{"update restrict by trigger",
                   "UPDATE customer SET customer_id = 33 WHERE customer_id = 3",
                   "refer to the changed key"},
        TRejection{"child insert restrict by trigger",
                   "INSERT INTO audit_entry (audit_id, customer_id) VALUES (17, 999)",
                   "No row of customer"}),
    RejectionName);

TEST_F(PostgresFixtureScriptTest, CascadeDeleteAndUpdateAndSetNullAreApplied) {
  // Keys 50 to 52 are used only in this test.
  ASSERT_EQ(
      "",
      Value(
          "fixture",
          "INSERT INTO customer (customer_id, email, name) VALUES (50, 'k@x', 'Kim'), (51, 'l@x', "
          "'Lee');"
          "INSERT INTO \"Order\" (\"OrderId\", \"Reference\", customer_id) VALUES (50, 'R-50', 50);"
          "INSERT INTO order_line (\"OrderId\", line_no, quantity) VALUES (50, 1, 2), (50, 2, 3);"
          "INSERT INTO note (note_id, customer_id, body) VALUES (50, 51, 'call back');"));
  // ON UPDATE CASCADE carries the new key into the orders.
  Value("fixture", "UPDATE customer SET customer_id = 52 WHERE customer_id = 50");
  // Order 50 now refers to customer 52.
  EXPECT_EQ("52", Value("fixture", "SELECT customer_id FROM \"Order\" WHERE \"OrderId\" = 50"));
  // Deleting an order deletes its lines.
  Value("fixture", "DELETE FROM \"Order\" WHERE \"OrderId\" = 50");
  EXPECT_EQ("0", Value("fixture", "SELECT count(*) FROM order_line WHERE \"OrderId\" = 50"));
  // Deleting the customer keeps the note without it.
  Value("fixture", "DELETE FROM customer WHERE customer_id = 51");
  EXPECT_EQ("t", Value("fixture", "SELECT customer_id IS NULL FROM note WHERE note_id = 50"));
}

TEST_F(PostgresFixtureScriptTest, CascadeAndSetNullByTriggerAreApplied) {
  // All the loyalty_card and wish rules are done by trigger, so these checks show that the
  // triggers do what declared rules would. Keys 60 to 62 are used only here.
  ASSERT_EQ("", Value("fixture",
                      "INSERT INTO customer (customer_id, email, name) VALUES (60, 'm@x', 'Max'), "
                      "(61, 'n@x', 'Ned');"
                      "INSERT INTO loyalty_card (card_id, customer_id) VALUES (60, 60), (61, 61);"
                      "INSERT INTO wish (wish_id, customer_id) VALUES (61, 61);"));
  // The card follows its customer's new key.
  Value("fixture", "UPDATE customer SET customer_id = 62 WHERE customer_id = 60");
  EXPECT_EQ("62", Value("fixture", "SELECT customer_id FROM loyalty_card WHERE card_id = 60"));
  // Deleting the customer deletes the card and keeps the wish without its customer.
  Value("fixture", "DELETE FROM customer WHERE customer_id = 61");
  EXPECT_EQ("0", Value("fixture", "SELECT count(*) FROM loyalty_card WHERE card_id = 61"));
  EXPECT_EQ("t", Value("fixture", "SELECT customer_id IS NULL FROM wish WHERE wish_id = 61"));
}

TEST_F(PostgresFixtureScriptTest, ScriptRunsASecondTimeOnTopOfTheFirst) {
  // A new database; the script must succeed a second time on top of its own result and leave the
  // catalog the model describes.
  CreateDatabase("fixture_rerun");
  RunScript("fixture_rerun", s_Script);
  RunScript("fixture_rerun", s_Script);
  ExpectCatalogMatchesModel("fixture_rerun", *s_Fixture->Model);
}

// ---- the example shop model ----

class PostgresShopScriptTest : public PostgresScriptsTest {
 protected:
  // Declared rules; the trigger suite calls SetUpShop(true) instead.
  static void SetUpTestSuite() { SetUpShop(false); }
  // The shop's script, generated with its rules declared or implemented by triggers, run
  // on database "shop".
  static void SetUpShop(bool byTriggers) {
    // Set before the base setup and Generate, because AllOptions reads it.
    s_ByTriggers = byTriggers;
    PostgresScriptsTest::SetUpTestSuite();
    if (!s_StartError.empty()) return;
    // If the shop model file is missing, that becomes the suite's start error and every test fails
    // in SetUp with it.
    const fs::path file = ExampleModel("shop.qex");
    if (!fs::exists(file)) {
      s_StartError = "the example model " + file.string() + " is missing";
      return;
    }
    try {
      // Ownership is released into the raw static pointer, which TearDownTestSuite deletes.
      s_Shop = s_Shipped->Load(file).release();
      s_Script = Generate(*s_Shop, "shop");
    } catch (const std::exception& e) {
      s_StartError = std::string("shop model: ") + e.what();
      return;
    }
    CreateDatabase("shop");
    const TProcessResult r = s_Server->RunFile("shop", s_Script.string());
    if (r.ExitCode != 0)
      s_StartError = "shop script failed: " + r.Err + "\n" + ReadWholeFile(s_Script);
  }
  static void TearDownTestSuite() {
    delete s_Shop;
    s_Shop = nullptr;
    // Reset so that a later suite does not generate with rules done by trigger.
    s_ByTriggers = false;
    PostgresScriptsTest::TearDownTestSuite();
  }
  static inline TModel* s_Shop = nullptr;
  static inline fs::path s_Script;
};

TEST_F(PostgresShopScriptTest, CatalogHoldsWhatTheModelSays) {
  ExpectCatalogMatchesModel("shop", *s_Shop);
}

TEST_F(PostgresShopScriptTest, ScriptRunsASecondTimeOnTopOfTheFirst) {
  CreateDatabase("shop_rerun");
  RunScript("shop_rerun", s_Script);
  RunScript("shop_rerun", s_Script);
  ExpectCatalogMatchesModel("shop_rerun", *s_Shop);
}

// The shop converted to another database and back: procedures and user triggers are
// dropped on the way (their bodies are in one dialect); the script of the copy runs and
// every column keeps its type, length and scale, except where the other database has no
// such type (Losses: the type text before, the type text after).
struct TRoundTrip {
  // The database to convert to and back from.
  std::int32_t Database;
  const char* Name;
  std::vector<std::pair<std::string, std::string>> Losses;
};

void PrintTo(const TRoundTrip& trip, std::ostream* out) {
  *out << trip.Name;
}

class PostgresRoundTripTest : public PostgresScriptsTest,
                              public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(PostgresRoundTripTest, ConvertedBackTheShopKeepsItsTypesAndRuns) {
  const TRoundTrip& trip = GetParam();
  const fs::path file = ExampleModel("shop.qex");
  ASSERT_TRUE(fs::exists(file)) << file;
  std::unique_ptr<TModel> shop = s_Shipped->Load(file);
  TTransferOptions options;
  // Procedures, user triggers and triggers are left out of both conversions, since their bodies
  // are written for one database.
  options.StoredProcedures = false;
  options.UserDefinedTriggers = false;
  options.Triggers = false;
  std::unique_ptr<TModel> there = s_Shipped->Convert(*shop, trip.Database, options);
  std::unique_ptr<TModel> back =
      s_Shipped->Convert(*there, TShippedDefinitions::kPostgres, options);

  std::map<std::string, std::string> before, after;
  // Before holds each column's type text with every loss applied, keyed table.column; after holds
  // the same keys from the model converted back. Equal maps mean no column was lost, added or
  // retyped.
  for (const TAttribute* a : shop->Attributes)
    if (const TEntity* e = shop->Entities.FindById(a->EntityId)) {
      std::string type = SQLDataType(*shop, *a);
      // A loss applies only when it matches the whole type text; with sqlite, TIMESTAMPTZ becomes
      // TIMESTAMP.
      for (const auto& [from, to] : trip.Losses)
        if (type == from) type = to;
      before[e->TableName + "." + a->ColName] = type;
    }
  for (const TAttribute* a : back->Attributes)
    if (const TEntity* e = back->Entities.FindById(a->EntityId))
      after[e->TableName + "." + a->ColName] = SQLDataType(*back, *a);
  EXPECT_EQ(before, after);
  // User-defined types are compared by position, so both conversions must keep their number and
  // order.
  ASSERT_EQ(shop->DictTypes.Count(), back->DictTypes.Count());
  for (int i = 0; i < shop->DictTypes.Count(); ++i)
    EXPECT_EQ(DataTypeOf(*shop, *shop->DictTypes[i])->Name,
              DataTypeOf(*back, *back->DictTypes[i])->Name);

  // For example shop_back_sqlite. CreateDatabase puts the name in unquoted, so Name must stay a
  // plain identifier.
  const std::string database = std::string("shop_back_") + trip.Name;
  CreateDatabase(database);
  RunScript(database, Generate(*back, database));
  ExpectCatalogMatchesModel(database, *back);
}

INSTANTIATE_TEST_SUITE_P(
    Databases, PostgresRoundTripTest,
    ::testing::Values(TRoundTrip{TShippedDefinitions::kMariaDb, "mariadb", {}},
                      // The other database keeps no time zone with a point in time.
                      TRoundTrip{
                          TShippedDefinitions::kSqlite, "sqlite", {{"TIMESTAMPTZ", "TIMESTAMP"}}}),
    [](const ::testing::TestParamInfo<TRoundTrip>& param) {
      // Name becomes the test name, so it must be a valid identifier.
      return std::string(param.param.Name);
    });

// Every data type of the definition through another database and back: the ones the
// other database has come back as they were, the others as the nearest (Losses).
class PostgresTypeRoundTripTest : public PostgresScriptsTest,
                                  public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(PostgresTypeRoundTripTest, EveryTypeComesBackOrAsItsNearest) {
  const TRoundTrip& trip = GetParam();
  TFixtureModel fixture = BuildFixture(*s_Shipped);
  // Default conversion options here. The fixture's all_types table is looked up in the converted
  // model by its original ID, so the conversions must keep entity IDs.
  std::unique_ptr<TModel> there = s_Shipped->Convert(*fixture.Model, trip.Database);
  std::unique_ptr<TModel> back = s_Shipped->Convert(*there, TShippedDefinitions::kPostgres);
  auto types = [](const TModel& m, std::int32_t entityId) {
    // Maps column name to type text for one table.
    std::map<std::string, std::string> t;
    for (const TAttribute* a : m.Attributes)
      if (a->EntityId == entityId) t[a->ColName] = SQLDataType(m, *a);
    return t;
  };
  std::map<std::string, std::string> expected = types(*fixture.Model, fixture.AllTypes->ID);
  // Losses rewrite only the expected side; for example, through MariaDB an INTEGER[] column comes
  // back as JSONB.
  for (auto& [column, type] : expected)
    for (const auto& [from, to] : trip.Losses)
      if (type == from) type = to;
  EXPECT_EQ(expected, types(*back, fixture.AllTypes->ID));
}

INSTANTIATE_TEST_SUITE_P(
    Databases, PostgresTypeRoundTripTest,
    ::testing::Values(TRoundTrip{TShippedDefinitions::kMariaDb,
                                 "mariadb",
                                 {{"INTERVAL", "VARCHAR(30)"},
                                  {"TIMETZ", "TIME"},
                                  {"INTEGER GENERATED BY DEFAULT AS IDENTITY", "SERIAL"},
                                  {"BIGINT GENERATED BY DEFAULT AS IDENTITY", "BIGSERIAL"},
                                  {"TSVECTOR", "TEXT"},
                                  {"TSQUERY", "TEXT"},
                                  {"INTEGER[]", "JSONB"},
                                  {"BIGINT[]", "JSONB"},
                                  {"SMALLINT[]", "JSONB"},
                                  {"TEXT[]", "JSONB"},
                                  {"BOOLEAN[]", "JSONB"},
                                  {"DOUBLE PRECISION[]", "JSONB"},
                                  {"DATE[]", "JSONB"},
                                  {"UUID[]", "JSONB"}}},
                      TRoundTrip{TShippedDefinitions::kSqlite,
                                 "sqlite",
                                 {{"INTERVAL", "VARCHAR(30)"},
                                  {"TIMETZ", "TIME"},
                                  {"TIMESTAMPTZ", "TIMESTAMP"},
                                  {"REAL", "DOUBLE PRECISION"},
                                  {"UUID", "CHAR(36)"},
                                  {"JSONB", "TEXT"},
                                  {"BIGSERIAL", "SERIAL"},
                                  {"INTEGER GENERATED BY DEFAULT AS IDENTITY", "SERIAL"},
                                  {"BIGINT GENERATED BY DEFAULT AS IDENTITY", "SERIAL"},
                                  {"TSVECTOR", "TEXT"},
                                  {"TSQUERY", "TEXT"},
                                  {"INTEGER[]", "TEXT"},
                                  {"BIGINT[]", "TEXT"},
                                  {"SMALLINT[]", "TEXT"},
                                  {"TEXT[]", "TEXT"},
                                  {"BOOLEAN[]", "TEXT"},
                                  {"DOUBLE PRECISION[]", "TEXT"},
                                  {"DATE[]", "TEXT"},
                                  {"UUID[]", "TEXT"}}}),
    [](const ::testing::TestParamInfo<TRoundTrip>& param) {
      return std::string(param.param.Name);
    });

TEST_F(PostgresShopScriptTest, RolesUsersMembershipAndGrants) {
  // The shop model's own roles and users: membership, then table and function grants, each
  // expected value in the order of the selected columns.
  EXPECT_EQ("t|t|f", Value("shop",
                           "SELECT pg_has_role('anna', 'shop_clerk', 'MEMBER'), "
                           "pg_has_role('tomas', 'shop_manager', 'MEMBER'), "
                           "pg_has_role('anna', 'shop_manager', 'MEMBER')"));
  EXPECT_EQ("t|t|f|t|t", Value("shop",
                               "SELECT has_table_privilege('shop_clerk', 'customer', 'UPDATE'), "
                               "has_table_privilege('shop_clerk', 'address', 'DELETE'), "
                               "has_table_privilege('shop_clerk', 'customer', 'DELETE'), "
                               "has_table_privilege('shop_manager', 'stock', 'REFERENCES'), "
                               "has_table_privilege('shop_clerk', 'v_order_summary', 'SELECT')"));
  EXPECT_EQ("t|f", Value("shop",
                         "SELECT has_table_privilege('tomas', 'employee', 'UPDATE'), "
                         "has_table_privilege('anna', 'employee', 'SELECT')"));
  EXPECT_EQ(
      "t", Value("shop",
                 "SELECT has_function_privilege('shop_clerk', 'close_order(integer)', 'EXECUTE')"));
}

// Relationships and alternate keys keep their descriptions as comments on their constraints.
TEST_F(PostgresShopScriptTest, KeyDescriptionsAreConstraintComments) {
  // Builds the expected texts as table:description for every generated propagating relationship
  // and every alternate key that has a description.
  std::vector<std::string> expected;
  for (const TRelace* r : s_Shop->Relations)
    if (r->Propagates() && r->Generate && !r->Description.empty())
      expected.push_back(s_Shop->Entities.FindById(r->ChildEntityId)->TableName + ":" +
                         r->Description);
  for (const TAlterKey* k : s_Shop->AlterKeys)
    if (!k->Description.empty())
      expected.push_back(s_Shop->Entities.FindById(k->EntityId)->TableName + ":" + k->Description);
  // std::sort compares bytes, which is the order COLLATE "C" gives on the server; joined with line
  // breaks, the list matches the rows Value returns.
  std::sort(expected.begin(), expected.end());
  // An empty list would let the test pass without checking anything.
  ASSERT_FALSE(expected.empty());
  std::string joined;
  for (const std::string& e : expected) joined += (joined.empty() ? "" : "\n") + e;
  EXPECT_EQ(joined, Value("shop",
                          "SELECT r.relname || ':' || d.description FROM pg_description d "
                          "JOIN pg_constraint c ON c.oid = d.objoid AND d.classoid = "
                          "'pg_constraint'::regclass JOIN pg_class r ON r.oid = c.conrelid "
                          "ORDER BY (r.relname || ':' || d.description) COLLATE \"C\""));
}

TEST_F(PostgresShopScriptTest, DomainsCarryTheUserDefinedTypes) {
  // Both domains, ordered by name, with the base type and the check as the server rewrites them.
  EXPECT_EQ(
      "d_email|character varying(254)|CHECK (((VALUE)::text ~~ '_%@_%'::text))\n"
      "d_money|numeric(12,2)|CHECK ((VALUE >= (0)::numeric))",
      Value("shop",
            "SELECT t.typname, format_type(t.typbasetype, t.typtypmod), "
            "pg_get_constraintdef(c.oid) FROM pg_type t JOIN pg_constraint c ON "
            "c.contypid = t.oid WHERE t.typtype = 'd' AND t.typnamespace = "
            "'public'::regnamespace ORDER BY 1"));
  // order.total is declared with the domain, not with its base type.
  EXPECT_EQ("d_money", Value("shop",
                             "SELECT format_type(atttypid, atttypmod) FROM pg_attribute "
                             "WHERE attrelid = '\"order\"'::regclass AND attname = 'total'"));
}

// Rows of the shop that the rejections and acceptances below work on.
class PostgresShopDataTest : public PostgresShopScriptTest {
 protected:
  // Seeds after the shop setup; the trigger suite calls SeedShop after its own setup as well.
  static void SetUpTestSuite() {
    PostgresShopScriptTest::SetUpTestSuite();
    SeedShop();
  }
  static void SeedShop() {
    if (!s_StartError.empty()) return;
    // The inserts assume the keys the server generates: the new warehouse is number 2 (stock
    // refers to it), the categories 1 and 2, supplier and product 1, customers 1 and 2, employees
    // 1 (the manager) and 2, and order 1.
    const TProcessResult r = s_Server->Query(
        "shop",
        "INSERT INTO warehouse (code, name, city) VALUES ('SIDE', 'Side store', 'Olomouc');"
        "INSERT INTO category (name) VALUES ('Books'), ('Old books');"
        "UPDATE category SET parent_category_id = 1 WHERE category_id = 2;"
        "INSERT INTO supplier (name, country_code, email) VALUES ('Acme', 'CZ', 'sales@acme.cz');"
        "INSERT INTO product (sku, name, category_id, supplier_id) VALUES ('B-1', 'Book', 1, 1);"
        "INSERT INTO stock (product_id, warehouse_id, quantity) VALUES (1, 2, 5);"
        "INSERT INTO customer (customer_no, email, first_name, last_name) VALUES "
        "  ('C-1', 'ann@x.cz', 'Ann', 'Lee'), ('C-2', 'bob@x.cz', 'Bob', 'Ray');"
        "INSERT INTO address (customer_id, address_no, street, city, postal_code) "
        "  VALUES (1, 1, 'Main 1', 'Brno', '60200');"
        "INSERT INTO employee (email, first_name, last_name) VALUES ('boss@shop.cz', 'Eva', "
        "'Boss');"
        "INSERT INTO employee (email, first_name, last_name, manager_id) "
        "  VALUES ('clerk@shop.cz', 'Jan', 'Clerk', 1);"
        "INSERT INTO \"order\" (customer_no, handled_by) VALUES ('C-1', 2);"
        "INSERT INTO order_line (order_id, line_no, quantity, unit_price, product_id) VALUES (1, "
        "1, 2, 10, 1);"
        "INSERT INTO payment (order_id, amount, method) VALUES (1, 20, 'card');"
        "INSERT INTO shipment (order_id, customer_id, address_no, warehouse_id) VALUES (1, 1, 1, "
        "2);");
    if (r.ExitCode != 0) s_StartError = "rows of the shop: " + r.Err;
  }

  // What the declared rules do, and the same rules implemented by triggers.
  static void ExpectCascadeSetNullAndSetDefault() {
    // Adds a second order with a line and a payment, a supplier with a product, and a temporary
    // warehouse with a shipment; each step below removes or changes one parent and checks its
    // children. Both the declared suite and the trigger suite run this, so it must hold for rules
    // done either way.
    ASSERT_EQ("",
              Value("shop",
                    "INSERT INTO \"order\" (customer_no) VALUES ('C-2');"
                    "INSERT INTO order_line (order_id, line_no, quantity, unit_price, product_id) "
                    "  SELECT max(order_id), 1, 1, 5, 1 FROM \"order\";"
                    "INSERT INTO payment (order_id, amount, method) SELECT max(order_id), 5, "
                    "'cash' FROM \"order\";"
                    "INSERT INTO supplier (name, country_code) VALUES ('Gone', 'SK');"
                    "INSERT INTO product (sku, name, category_id, supplier_id) "
                    "  SELECT 'G-1', 'Orphan', 1, supplier_id FROM supplier WHERE name = 'Gone';"
                    "INSERT INTO warehouse (code, name, city) VALUES ('TEMP', 'Temporary', 'Zlin');"
                    "INSERT INTO shipment (order_id, warehouse_id) SELECT 1, warehouse_id FROM "
                    "warehouse WHERE code = 'TEMP';"));
    // A new customer number follows into the orders (ON UPDATE CASCADE on an alternate key).
    Value("shop", "UPDATE customer SET customer_no = 'C-2b' WHERE customer_no = 'C-2'");
    EXPECT_EQ("1", Value("shop", "SELECT count(*) FROM \"order\" WHERE customer_no = 'C-2b'"));
    // Deleting the order deletes its lines and payments.
    Value("shop", "DELETE FROM \"order\" WHERE customer_no = 'C-2b'");
    EXPECT_EQ("0|0", Value("shop",
                           "SELECT (SELECT count(*) FROM order_line WHERE order_id > 1), "
                           "(SELECT count(*) FROM payment WHERE order_id > 1)"));
    // A removed supplier leaves its products without one.
    Value("shop", "DELETE FROM supplier WHERE name = 'Gone'");
    EXPECT_EQ("t", Value("shop", "SELECT supplier_id IS NULL FROM product WHERE sku = 'G-1'"));
    // A removed warehouse's shipments fall back to the main one.
    Value("shop", "DELETE FROM warehouse WHERE code = 'TEMP'");
    // SET DEFAULT: the shipment's warehouse_id falls back to 1, the column's default.
    EXPECT_EQ("1", Value("shop",
                         "SELECT warehouse_id FROM shipment WHERE shipment_id = "
                         "(SELECT max(shipment_id) FROM shipment)"));
    // A manager leaves: the recursive relationship keeps the employee without a manager.
    Value(
        "shop",
        "INSERT INTO employee (email, first_name, last_name) VALUES ('temp@shop.cz', 'T', 'Temp');"
        "INSERT INTO employee (email, first_name, last_name, manager_id) "
        "  SELECT 'sub@shop.cz', 'S', 'Sub', employee_id FROM employee WHERE last_name = 'Temp';");
    // Deleting the manager sets the subordinate's manager_id to NULL.
    Value("shop", "DELETE FROM employee WHERE last_name = 'Temp'");
    EXPECT_EQ("t",
              Value("shop", "SELECT manager_id IS NULL FROM employee WHERE last_name = 'Sub'"));
  }
};

TEST_F(PostgresShopDataTest, TheUserTriggerComputesTheLineTotal) {
  // The seeded line has 2 at 10, so the user trigger computes 20.00.
  EXPECT_EQ("20.00",
            Value("shop", "SELECT line_total FROM order_line WHERE order_id = 1 AND line_no = 1"));
}

TEST_F(PostgresShopDataTest, DeclaredRulesCascadeSetNullAndSetDefault) {
  ExpectCascadeSetNullAndSetDefault();
}

// Runs on the shop seeded with declared rules.
class PostgresShopRejectionTest : public PostgresShopDataTest,
                                  public ::testing::WithParamInterface<TRejection> {};

TEST_P(PostgresShopRejectionTest, ServerRefusesTheRow) {
  ExpectRefused(Server(), "shop", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, PostgresShopRejectionTest,
    ::testing::Values(
        TRejection{
            "NOT NULL",
            "INSERT INTO customer (customer_no, email, first_name) VALUES ('C-9', 'c9@x.cz', 'Cy')",
            "null value in column \"last_name\""},
        TRejection{"named CHECK",
                   "INSERT INTO address (customer_id, address_no, street, city, postal_code, "
                   "country_code) "
                   "VALUES (2, 1, 'S', 'C', '1', 'cz')",
                   "ck_address_country_code"},
        TRejection{"CHECK of a list", "UPDATE \"order\" SET status = 'lost'", "ck_order_status"},
        TRejection{"CHECK of a quantity", "UPDATE stock SET quantity = -1", "ck_stock_quantity"},
        TRejection{"domain CHECK of a text",
                   "INSERT INTO customer (customer_no, email, first_name, last_name) "
                   "VALUES ('C-8', 'nobody', 'N', 'O')",
                   "d_email"},
        TRejection{"domain CHECK of an amount", "UPDATE payment SET amount = -5", "d_money"},
        TRejection{"named UNIQUE",
                   "INSERT INTO product (sku, name, category_id) VALUES ('B-1', 'Again', 1)",
                   "uq_product_sku"},
        TRejection{"alternate key",
                   "INSERT INTO customer (customer_no, email, first_name, last_name) "
                   "VALUES ('C-1', 'new@x.cz', 'N', 'N')",
                   "ak_customer_no"},
        TRejection{"two-column alternate key",
                   "INSERT INTO supplier (name, country_code) VALUES ('Acme', 'CZ')",
                   "ak_supplier_name"},
        TRejection{"unique expression index",
                   "INSERT INTO customer (customer_no, email, first_name, last_name) "
                   "VALUES ('C-7', 'ANN@x.cz', 'A', 'L')",
                   "ux_customer_email_lower"},
        TRejection{"child without parent on an alternate key",
                   "INSERT INTO \"order\" (customer_no) VALUES ('C-404')",
                   "violates foreign key constraint"},
        TRejection{"identifying child without parent",
                   "INSERT INTO product_price (product_id, valid_from, price) "
                   "VALUES (404, '2026-01-01', 1)",
                   "violates foreign key constraint"},
        TRejection{"delete restrict of a customer with orders",
                   "DELETE FROM customer WHERE customer_no = 'C-1'",
                   "violates foreign key constraint"},
        TRejection{"delete restrict of a recursive parent",
                   "DELETE FROM category WHERE category_id = 1", "violates foreign key constraint"},
        TRejection{"delete restrict of a warehouse with stock",
                   "DELETE FROM warehouse WHERE code = 'SIDE'", "violates foreign key constraint"}),
    RejectionName);

// The shop with every integrity rule implemented by triggers: the foreign keys are declared
// without rules, and the triggers do what the declared rules did.
class PostgresShopTriggerTest : public PostgresShopDataTest,
                                public ::testing::WithParamInterface<TRejection> {
 protected:
  // Replaces the data suite's setup: the shop is generated with rules done by trigger, then seeded
  // the same way.
  static void SetUpTestSuite() {
    SetUpShop(true);
    SeedShop();
  }
};

TEST_F(PostgresShopTriggerTest, CatalogHoldsForeignKeysWithoutRules) {
  // The catalog comparison uses the same by-trigger choices, so every rule reads as undeclared.
  // DISTINCT gives the single row a|a only when every foreign key has 'a', NO ACTION, for both
  // update and delete.
  ExpectCatalogMatchesModel("shop", *s_Shop);
  EXPECT_EQ(
      "a|a",
      Value("shop",
            "SELECT DISTINCT confupdtype, confdeltype FROM pg_constraint WHERE contype = 'f'"));
}

TEST_F(PostgresShopTriggerTest, TriggersCascadeSetNullAndSetDefault) {
  ExpectCascadeSetNullAndSetDefault();
}

// The same deletes as the declared restrict cases, now refused by the generated triggers with
// their own messages.
TEST_P(PostgresShopTriggerTest, TriggerRefusesTheDelete) {
  ExpectRefused(Server(), "shop", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Restrict, PostgresShopTriggerTest,
    ::testing::Values(
        TRejection{"customer with orders", "DELETE FROM customer WHERE customer_no = 'C-1'",
                   "Rows of order refer to the deleted row of customer"},
        TRejection{"category with subcategories", "DELETE FROM category WHERE category_id = 1",
                   "refer to the deleted row of category"},
        TRejection{"warehouse with stock", "DELETE FROM warehouse WHERE code = 'SIDE'",
                   "Rows of stock refer to the deleted row of warehouse"},
        TRejection{"product that was ordered", "DELETE FROM product WHERE product_id = 1",
                   "Rows of order_line refer to the deleted row of product"}),
    RejectionName);
