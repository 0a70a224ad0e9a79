// Scripts of the MariaDB 10.11 / MySQL 8 definition run on a real MariaDB server: the
// script of a model with every supported option runs with stop on the first error, runs
// a second time, leaves in the catalog what the model says, and the database it builds
// rejects what the model's constraints forbid and carries out its cascades.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DataType.h"
#include "core/DataTypeRules.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/Synchronize.h"
#include "core/Trigger.h"
#include "core/User.h"
#include "core/UserPermiss.h"
#include "core/UserRole.h"
#include "core/UserRoleUser.h"
#include "core/model.h"
#include "gen/DDLPreview.h"
#include "integration/MariaDbSupport.h"
#include "support/RunProcess.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// The column that a relationship migrated into its child (the first, for a one-column key).
std::string ForeignKeyColumn(const TModel& model, const TRelace& relation) {
  // Scans every attribute for one in the relationship's child whose RelationFkId is the
  // relationship's ID, and gives the first in model order. The empty string means none, so callers
  // read these names only after SynchronizeAll.
  for (const TAttribute* a : model.Attributes)
    if (a->EntityId == relation.ChildEntityId && a->RelationFkId == relation.ID) return a->ColName;
  return {};
}

// Matches on the entity's ID and the physical column name. It gives nullptr when no column
// matches, which callers test.
TAttribute* FindColumn(TModel& model, const TEntity& entity, const std::string& column) {
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == entity.ID && a->ColName == column) return a;
  return nullptr;
}

// What the fixture model's tests need to know of it beyond the model itself.
struct TEdgeNames {
  std::string OrderCustomer;  // the customer column of `order`
  std::string NoteCustomer;   // the customer column of note
};

// A small model of what the example may lack: names that are key words or mixed case,
// named and unnamed column constraints, comments with quotes, every integrity rule the
// database declares and the ones it implements by trigger (set default, and rules a
// relationship asks a trigger for), an alternate key with a descending item, expression
// and partial indexes, a user trigger, a view, a procedure and a function, a role and a
// user with permissions, and a table for every data type of the definition at its
// largest length and scale.
std::unique_ptr<TModel> BuildEdgeModel(TShippedDefinitions& shipped, TEdgeNames& names) {
  auto model = shipped.New(TShippedDefinitions::kMariaDb);
  TModel& m = *model;
  // Finds a type by name in the MariaDB definition. A missing one records a failure and gives 0.
  auto typeId = [&](const std::string& name) {
    for (TDataType* t : m.Definition->DataTypes())
      if (t->Name == name) return t->ID;
    ADD_FAILURE() << "no data type " << name;
    return 0;
  };
  auto entity = [&](const std::string& table) {
    TEntity* e = AddEntity(m);
    e->Name = table;
    e->TableName = table;
    return e;
  };
  // Length and scale stay 0 for types that take neither.
  auto column = [&](TEntity& e, const std::string& name, const std::string& type,
                    std::int32_t length = 0, std::int32_t scale = 0) {
    TAttribute* a = AddAttributeFor(m, e);
    a->Name = name;
    a->ColName = name;
    a->DataTypeId = typeId(type);
    a->Length = length;
    a->Decimal = scale;
    return a;
  };
  // A key column is made NOT NULL as well.
  auto key = [](TAttribute* a) {
    a->SetPK(true);
    a->NotNull = true;
    return a;
  };

  TEntity* customer = entity("Customer");
  customer->Description = {"People who buy:", "the shop's customers"};
  // The Ids come from the auto-increment, so rows inserted in order get 1, 2 and 3, and the rule
  // tests refer to customers by those numbers.
  key(column(*customer, "Id", "Auto-increment integer"));
  TAttribute* email = column(*customer, "email", "Varchar", 120);
  email->NotNull = true;
  email->Unique = true;
  // The duplicate-email error must carry this constraint name.
  email->UniqueConstraint = "uq_customer_email";
  TAttribute* select = column(*customer, "select", "Varchar", 20);
  // The default holds its own quotes. The check's %colname% becomes the quoted column name, which
  // the catalog shows as `select` <> ''.
  select->Default = "'x'";
  select->Check = "%colname% <> ''";
  select->CheckConstraint = "ck_select";
  // An unnamed check: the catalog lists it under "Group", and a violation reports Customer.Group.
  TAttribute* group = column(*customer, "Group", "Integer");
  group->Check = "%colname% BETWEEN 1 AND 9";
  // This description and the one for score carry double and single quotes into the column
  // comments.
  group->Description = "The \"Group\" number";
  TAttribute* score = column(*customer, "score", "Decimal", 10, 2);
  score->NotNull = true;
  // A decimal default. The catalog gives it back as 0.00, which NormalMariaDefault treats as equal
  // to 0.
  score->Default = "0";
  score->Description = "It's never below zero";

  // A key word as a table name, quoted with backticks wherever the tests write it.
  TEntity* order = entity("order");
  key(column(*order, "order_no", "Integer"));
  column(*order, "placed", "Datetime")->Default = "CURRENT_TIMESTAMP";
  TEntity* line = entity("Order_Line");
  key(column(*line, "line_no", "Integer"));
  // NOT NULL, a default and a check on the child of an identifying relationship.
  TAttribute* qty = column(*line, "qty", "Small integer");
  qty->NotNull = true;
  qty->Default = "1";
  qty->Check = "%colname% > 0";
  TEntity* note = entity("note");
  key(column(*note, "note_id", "Integer"));
  TAttribute* title = column(*note, "title", "Varchar", 40);
  title->NotNull = true;
  TEntity* tag = entity("tag");
  key(column(*tag, "tag_id", "Integer"));
  TEntity* item = entity("item");
  key(column(*item, "item_id", "Integer"));

  // Cascades on both update and delete. The rule tests move customer 2 to 20 and then delete it,
  // to see both.
  TRelace* places = CreateRelationship(m, customer->ID, order->ID, rtNonIdentifying);
  places->FKConstraint = "fk_order_customer";
  places->ParentUpdateIntegrity = irCascade;
  places->ParentDeleteIntegrity = irCascade;
  // Identifying, so order_no becomes part of Order_Line's key, and the insert into Order_Line
  // gives both order_no and line_no.
  TRelace* holds = CreateRelationship(m, order->ID, line->ID, rtIdentifying);
  holds->FKConstraint = "fk_line_order";
  // Update restriction is declared and delete restriction is done by trigger. A key change fails
  // with fk_line_order, and the catalog holds an RD_order trigger.
  holds->ParentUpdateIntegrity = irRestrict;
  holds->ParentDeleteIntegrity = irRestrict;
  holds->DriParDelRestrict = 2;  // by trigger although the database could declare it
  TRelace* writes = CreateRelationship(m, customer->ID, note->ID, rtNonIdentifying);
  writes->FKConstraint = "fk_note_customer";
  // Set null on delete; its migrated column is made nullable further down.
  writes->ParentDeleteIntegrity = irSetNull;
  TRelace* tags = CreateRelationship(m, tag->ID, item->ID, rtNonIdentifying);
  tags->FKConstraint = "fk_item_tag";
  tags->ParentDeleteIntegrity = irSetDefault;  // the database has no declared SET DEFAULT
  // The child-insert rule is also asked of a trigger, so this relationship gets both the RD_tag
  // and CI_item triggers.
  tags->ChildInsertIntegrity = irRestrict;
  tags->DriChildInsRestrict = 2;
  // Migrates the parents' keys into the children. Only after this do the foreign-key columns exist
  // to be found.
  SynchronizeAll(m);
  names.OrderCustomer = ForeignKeyColumn(m, *places);
  names.NoteCustomer = ForeignKeyColumn(m, *writes);
  // SET NULL needs a column that may be null.
  if (TAttribute* noteCustomer = FindColumn(m, *note, names.NoteCustomer))
    noteCustomer->NotNull = false;
  // Item's migrated tag column is NOT NULL with default 0. The set-default trigger moves children
  // to tag 0, the row ScriptAfter inserts, and the NOT NULL is what rejects setting tag_id to
  // NULL.
  TAttribute* itemTag = FindColumn(m, *item, ForeignKeyColumn(m, *tags));
  EXPECT_NE(nullptr, itemTag);
  if (itemTag) {
    itemTag->NotNull = true;
    itemTag->Default = "0";
  }

  // An alternate key on note.title whose one item is descending. Its constraint is named
  // uq_note_title, which both the duplicate-title error and the collation check look for.
  TAlterKey* ak = AddAlterKey(m, *note);
  ak->Name = "ak_note_title";
  ak->AlterKeyName = "uq_note_title";
  TAlterKeyItem* akItem = m.AlterKeyItems.AddNew();
  akItem->AlterKeyId = ak->ID;
  akItem->AttributeId = title->ID;
  akItem->Ordinal = 1;
  akItem->Descending = true;

  // Adds one item to an index at the given position and direction.
  auto indexItem = [&](TIndex* index, TAttribute* a, int ordinal, bool descending) {
    TIndex_Item* i = m.IndexItems.AddNew();
    i->IndexId = index->ID;
    i->AttributeId = a->ID;
    i->Ordinal = ordinal;
    i->Descending = descending;
  };
  // Two columns with the first descending; the preview test reads them back as "Group DESC" and
  // "select".
  TIndex* byGroup = AddIndex(m, *customer);
  byGroup->Name = "ix_customer_group";
  indexItem(byGroup, group, 1, true);
  indexItem(byGroup, select, 2, false);
  // Unique over (score, Group): a new customer with score 10 and Group 1 collides with the first
  // customer.
  TIndex* byScore = AddIndex(m, *customer);
  byScore->Name = "ux_customer_score";
  byScore->Unique = true;
  indexItem(byScore, score, 1, false);
  indexItem(byScore, group, 2, false);
  // Two filtered indexes, one unique, kept in the model so the script has to deal with filters.
  // What reaches the catalog is compared with what MariaExpectedSchema derives.
  TIndex* partial = AddIndex(m, *note);
  partial->Name = "ix_note_title";
  partial->Filter = "title <> ''";
  indexItem(partial, title, 1, false);
  TIndex* uniquePartial = AddIndex(m, *note);
  uniquePartial->Name = "ux_note_title_open";
  uniquePartial->Unique = true;
  uniquePartial->Filter = "title LIKE 'open%'";
  indexItem(uniquePartial, title, 1, false);
  // An expression index. The script must say it leaves this index out, and the first fixture test
  // finds that remark in the text.
  TIndex* expression = AddIndex(m, *customer);
  expression->Name = "ix_customer_lower_email";
  expression->Standard = false;
  expression->Expression = "lower(email)";
  RebuildCaches(m);

  // Clamps a negative score to 0 before insert, with %tablename% filled in by the script. The rule
  // test inserts -5 and reads back 0.00.
  TTrigger* trigger = m.Triggers.AddNew();
  trigger->Name = "tr_customer_score";
  trigger->EntityId = customer->ID;
  trigger->Source = {"CREATE TRIGGER tr_customer_score BEFORE INSERT ON %tablename% FOR EACH ROW",
                     "BEGIN",
                     "  IF NEW.score < 0 THEN",
                     "    SET NEW.score = 0;",
                     "  END IF;",
                     "END"};
  // Views, procedures and functions are all kept as triggers told apart by Type. The view's join
  // uses the migrated customer column of order read back earlier.
  TTrigger* view = m.Triggers.AddNew();
  view->Name = "customer_orders";
  view->Type = ttView;
  view->Source = {"CREATE VIEW customer_orders AS",
                  "SELECT c.email, o.order_no FROM `Customer` c JOIN `order` o ON o.`" +
                      names.OrderCustomer + "` = c.`Id`;"};
  TTrigger* procedure = m.Triggers.AddNew();
  procedure->Name = "count_orders";
  procedure->Type = ttProcedure;
  procedure->Source = {"CREATE PROCEDURE count_orders(OUT n INT)", "BEGIN",
                       "  SELECT COUNT(*) INTO n FROM `order`;", "END;"};
  // The function also uses ttProcedure; the catalog must list it next to the procedure as a
  // routine.
  TTrigger* function = m.Triggers.AddNew();
  function->Name = "customer_count";
  function->Type = ttProcedure;
  function->Source = {"CREATE FUNCTION customer_count() RETURNS INT", "READS SQL DATA",
                      "RETURN (SELECT COUNT(*) FROM `Customer`);"};

  // A role and a user who is its member. Their database names, edge_reader and edge_clerk, are
  // what the grants test looks up.
  TUserRole* reader = m.UserRoles.AddNew();
  reader->Name = "reader";
  reader->UserRoleName = "edge_reader";
  TUser* clerk = m.Users.AddNew();
  clerk->Name = "clerk";
  clerk->UserName = "edge_clerk";
  TUserRoleUser* member = m.UserRoleUsers.AddNew();
  member->RoleId = reader->ID;
  member->UserId = clerk->ID;
  // Adds one permission of an owner on an object; the flags set on the returned entry choose the
  // privileges.
  auto grant = [&](std::int32_t objectId, std::uint8_t objectType, std::int32_t ownerId,
                   std::uint8_t ownerType) {
    TUserPermiss* p = m.UserPermissions.AddNew();
    p->ObjectId = objectId;
    p->ObjectType = objectType;
    p->OwnerId = ownerId;
    p->OwnerType = ownerType;
    return p;
  };
  grant(customer->ID, 0, reader->ID, 1)->Select = true;
  grant(view->ID, 1, reader->ID, 1)->Select = true;
  TUserPermiss* clerkOrders = grant(order->ID, 0, clerk->ID, 0);
  clerkOrders->Insert = clerkOrders->Update = clerkOrders->Delete = true;
  grant(procedure->ID, 2, clerk->ID, 0)->Execute = true;
  grant(function->ID, 2, clerk->ID, 0)->Execute = true;

  // A line comment and a user-variable assignment ahead of the tables; the first fixture test
  // finds the SET in the script.
  m.ScriptBefore = {"-- before the tables", "SET @edge_before = 1;"};
  // The row that item's set-default rule moves children to.
  m.ScriptAfter = {"INSERT INTO tag (tag_id) VALUES (0);"};

  // Every data type at its largest length and scale, each in a table of its own (the
  // longest VARCHAR fills a row by itself); an auto-increment column is the key.
  for (TDataType* t : m.Definition->DataTypes()) {
    // Table names use the type's ID, so each is unique whatever the type is called. The first
    // fixture test checks that each table has its column.
    TEntity* e = entity("type_" + std::to_string(t->ID));
    TAttribute* a =
        column(*e, "v", t->Name, t->IsLength ? t->MaxLength : 0, t->IsDecimal ? t->MaxDecimal : 0);
    // A type whose physical name contains AUTO_INCREMENT becomes the key, since MariaDB accepts an
    // auto-increment column only as part of a key.
    if (t->PhysicalName.find("AUTO_INCREMENT") != std::string::npos) key(a);
  }
  RebuildCaches(m);
  return model;
}

// A statement the database must refuse, with a part of the error it must give.
struct TRejected {
  const char* What;
  std::string Sql;
  // Only searched for as a part of the client's message, so it can be a constraint name or a
  // phrase of a trigger's message.
  const char* Error;
};

// A statement the database must carry out (none: only the query), and what a query then
// gives.
struct TAccepted {
  const char* What;
  std::string Sql;
  // Only the first field of the first row is compared with Result.
  std::string Query;
  const char* Result;
};

}  // namespace

// One server started for the whole suite. The tests use databases of their own names, so they do
// not see each other's tables.
class MariaDbScripts : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    s_Folder = fs::temp_directory_path() / ("veltrand_mariadb_" + std::to_string(::getpid()));
    fs::create_directories(s_Folder);
    s_Server = new TScratchMariaDb;
    // A server that fails to start is deleted and left null, with its error kept for SetUp to
    // report.
    if (!s_Server->Start(s_StartError)) {
      delete s_Server;
      s_Server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_Server;
    s_Server = nullptr;
    // The error_code overload keeps folder removal from throwing during teardown.
    std::error_code ignored;
    fs::remove_all(s_Folder, ignored);
  }

 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test runs against a missing server.
    ASSERT_NE(nullptr, s_Server) << "the MariaDB server did not start: " << s_StartError;
  }

  // A new empty database of that name.
  void CreateDatabase(const std::string& name) {
    // Dropped first, so the database is empty even when an earlier run left one of the same name.
    const TProcessResult r =
        s_Server->Query("mysql", "DROP DATABASE IF EXISTS `" + name + "`; CREATE DATABASE `" +
                                     name + "` CHARACTER SET utf8mb4");
    ASSERT_EQ(0, r.ExitCode) << r.Err;
  }

  // The client's error for the script, "" when it ran to its end.
  std::string RunScript(const std::string& database, const fs::path& script) {
    const TProcessResult r = s_Server->RunFile(database, script.string());
    // The exit code and stderr go into the string, so ASSERT_EQ("", ...) prints why the script
    // stopped.
    return r.ExitCode == 0 ? std::string() : "exit " + std::to_string(r.ExitCode) + ": " + r.Err;
  }

  // The client's error for the statements, "" when they ran.
  std::string Exec(const std::string& database, const std::string& sql) {
    const TProcessResult r = s_Server->Query(database, sql);
    // A failure without stderr still gives "failed", because an empty result would read as success
    // in ExpectAccepted.
    return r.ExitCode == 0 ? std::string() : r.Err.empty() ? "failed" : r.Err;
  }

  // The first field of the first row.
  std::string Value(const std::string& database, const std::string& sql) {
    const auto rows = MariaRows(*s_Server, database, sql);
    // "<no row>" keeps a missing row apart from an empty value.
    return rows.empty() || rows[0].empty() ? std::string("<no row>") : rows[0][0];
  }

  template <std::size_t N>
  void ExpectRejected(const std::string& database, const TRejected (&cases)[N]) {
    // Every case runs even after one fails. A statement that succeeds gives "", so searching it
    // for a non-empty Error fails the case.
    for (const TRejected& c : cases) {
      SCOPED_TRACE(c.What);
      const std::string error = Exec(database, c.Sql);
      EXPECT_NE(std::string::npos, error.find(c.Error)) << "error: [" << error << "]";
    }
  }

  // In order: each case may depend on the ones before.
  template <std::size_t N>
  void ExpectAccepted(const std::string& database, const TAccepted (&cases)[N]) {
    for (const TAccepted& c : cases) {
      SCOPED_TRACE(c.What);
      if (!c.Sql.empty()) {
        // ASSERT leaves this method at the first failing statement, because the later cases would
        // test a state never reached.
        ASSERT_EQ("", Exec(database, c.Sql));
      }
      EXPECT_EQ(c.Result, Value(database, c.Query));
    }
  }

  // Generates the model's script with every supported option, runs it twice on a new
  // database and compares the catalog with the model after each run.
  void BuildTwice(TShippedDefinitions& shipped, TModel& model, const std::string& database,
                  const fs::path& script) {
    TGenerationOptions options = GenerationOptionsFromModel(model);
    SwitchOnAllSupportedOptions(options, model);
    shipped.Generate(model, options, script);
    CreateDatabase(database);
    // The wanted schema depends only on the model and its integrity option, so it is computed once
    // for both runs.
    const TSchema wanted = MariaExpectedSchema(model, options.Integrity);
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      // The second run starts on the tables of the first. Passing twice shows the script drops
      // what it creates before creating it again.
      ASSERT_EQ("", RunScript(database, script)) << ReadWholeFile(script);
      const TMariaCatalog held = ReadMariaCatalog(*s_Server, database);
      EXPECT_EQ("", SchemaDifferences(wanted, held.Schema, MariaComparison()));
    }
  }

  static TScratchMariaDb* s_Server;
  static std::string s_StartError;
  static fs::path s_Folder;
};

TScratchMariaDb* MariaDbScripts::s_Server = nullptr;
std::string MariaDbScripts::s_StartError;
fs::path MariaDbScripts::s_Folder;

// ---- The catalog's spellings -------------------------------------------------------

struct TSpellingCase {
  // Model is the type as the definition writes it; Catalog is the type as information_schema gives
  // it back.
  const char* Model;
  const char* Catalog;
};

class MariaDbSpelling : public ::testing::TestWithParam<TSpellingCase> {};

TEST_P(MariaDbSpelling, TypesOfTheDefinitionMeetTheCatalogsSpelling) {
  EXPECT_EQ(NormalMariaType(GetParam().Model), NormalMariaType(GetParam().Catalog));
}

// The pairs cover display widths such as int(11), BOOLEAN stored as tinyint(1) and JSON stored as
// longtext.
INSTANTIATE_TEST_SUITE_P(
    Types, MariaDbSpelling,
    ::testing::Values(TSpellingCase{"INT", "int(11)"}, TSpellingCase{"BIGINT", "bigint(20)"},
                      TSpellingCase{"INT AUTO_INCREMENT", "int(11) auto_increment"},
                      TSpellingCase{"BOOLEAN", "tinyint(1)"}, TSpellingCase{"JSON", "longtext"},
                      TSpellingCase{"DECIMAL(12,2)", "decimal(12,2)"},
                      TSpellingCase{"VARCHAR(80)", "varchar(80)"}));

// Checks that the normalization is not so loose that different types or defaults meet. Widths, the
// auto-increment mark, a quoted '0' and a fraction must still tell values apart.
TEST(MariaDbSpellingDifferences, DifferentTypesAndDefaultsStayApart) {
  EXPECT_NE(NormalMariaType("INT"), NormalMariaType("bigint(20)"));
  EXPECT_NE(NormalMariaType("INT AUTO_INCREMENT"), NormalMariaType("int(11)"));
  EXPECT_NE(NormalMariaType("VARCHAR(80)"), NormalMariaType("varchar(81)"));
  EXPECT_EQ(NormalMariaDefault("0"), NormalMariaDefault("0.00"));
  EXPECT_EQ(NormalMariaDefault("CURRENT_TIMESTAMP"), NormalMariaDefault("current_timestamp()"));
  EXPECT_EQ(NormalMariaDefault("TRUE"), NormalMariaDefault("1"));
  EXPECT_NE(NormalMariaDefault("'0'"), NormalMariaDefault("0"));
  EXPECT_NE(NormalMariaDefault("1"), NormalMariaDefault("1.5"));
}

// ---- The fixture model ---------------------------------------------------------------

TEST_F(MariaDbScripts, FixtureScriptRunsTwiceAndLeavesTheModelInTheCatalog) {
  TShippedDefinitions shipped;
  TEdgeNames names;
  auto model = BuildEdgeModel(shipped, names);
  const fs::path script = s_Folder / "edge.sql";
  BuildTwice(shipped, *model, "edge", script);
  const std::string text = ReadWholeFile(script);
  // The script names the expression index and its expression when it leaves the index out.
  EXPECT_NE(std::string::npos, text.find("ix_customer_lower_email on lower(email) left out"));
  EXPECT_NE(std::string::npos, text.find("SET @edge_before = 1;"));

  const TMariaCatalog held = ReadMariaCatalog(*s_Server, "edge");
  EXPECT_EQ((std::vector<std::string>{"customer_orders"}), held.Schema.Views);
  EXPECT_EQ((std::vector<std::string>{"count_orders", "customer_count"}), held.Routines);
  // The user trigger, and the rules done by triggers: restrict asked of a trigger, set
  // default, and a child insert restrict asked of a trigger.
  EXPECT_EQ((std::vector<std::string>{"CI_item", "RD_order", "RD_tag", "tr_customer_score"}),
            held.Triggers);
  ASSERT_TRUE(held.Checks.count("Customer"));
  // The check as the server stores it: backtick-quoted names and lower-case key words.
  EXPECT_EQ("`select` <> ''", held.Checks.at("Customer").at("ck_select"));
  EXPECT_EQ("`Group` between 1 and 9", held.Checks.at("Customer").at("Group"));
  EXPECT_EQ("`qty` > 0", held.Checks.at("Order_Line").at("qty"));
  // Descending items the shared key lists do not show.
  EXPECT_EQ("D", Value("edge",
                       "SELECT collation FROM information_schema.statistics WHERE "
                       "table_schema = 'edge' AND index_name = 'uq_note_title'"));
  // One row after two runs: the second run recreated tag before ScriptAfter inserted row 0 again.
  EXPECT_EQ("1", Value("edge", "SELECT COUNT(*) FROM tag WHERE tag_id = 0"));
  // Every data type at its limits.
  for (TDataType* t : model->Definition->DataTypes()) {
    SCOPED_TRACE(t->Name);
    EXPECT_NE("<no row>", Value("edge",
                                "SELECT column_type FROM information_schema.columns "
                                "WHERE table_schema = 'edge' AND table_name = 'type_" +
                                    std::to_string(t->ID) + "'"));
  }
}

TEST_F(MariaDbScripts, FixtureRolesUsersAndGrants) {
  TShippedDefinitions shipped;
  TEdgeNames names;
  auto model = BuildEdgeModel(shipped, names);
  const fs::path script = s_Folder / "grants.sql";
  // The whole script is written in one step and runs once here.
  shipped.GenerateAll(*model, script);
  CreateDatabase("grants");
  ASSERT_EQ("", RunScript("grants", script)) << ReadWholeFile(script);
  // mysql.user marks roles with Y and users with N in is_role.
  EXPECT_EQ("Y", Value("grants", "SELECT is_role FROM mysql.user WHERE user = 'edge_reader'"));
  EXPECT_EQ("N", Value("grants", "SELECT is_role FROM mysql.user WHERE user = 'edge_clerk'"));
  // SHOW GRANTS gives one grant per row; the rows are joined into one text to search.
  auto grantsOf = [&](const std::string& who) {
    std::string all;
    for (const auto& row : MariaRows(*s_Server, "grants", "SHOW GRANTS FOR " + who))
      all += row[0] + "\n";
    return all;
  };
  const std::string reader = grantsOf("edge_reader");
  // The role's grants show no host, while the user's below carry @`%`.
  EXPECT_NE(std::string::npos, reader.find("GRANT SELECT ON `grants`.`Customer` TO `edge_reader`"))
      << reader;
  EXPECT_NE(std::string::npos,
            reader.find("GRANT SELECT ON `grants`.`customer_orders` TO `edge_reader`"))
      << reader;
  const std::string clerk = grantsOf("edge_clerk");
  EXPECT_NE(std::string::npos, clerk.find("GRANT `edge_reader` TO `edge_clerk`@`%`")) << clerk;
  EXPECT_NE(std::string::npos,
            clerk.find("GRANT INSERT, UPDATE, DELETE ON `grants`.`order` TO `edge_clerk`@`%`"))
      << clerk;
  EXPECT_NE(std::string::npos,
            clerk.find("GRANT EXECUTE ON PROCEDURE `grants`.`count_orders` TO `edge_clerk`@`%`"))
      << clerk;
  EXPECT_NE(std::string::npos,
            clerk.find("GRANT EXECUTE ON FUNCTION `grants`.`customer_count` TO `edge_clerk`@`%`"))
      << clerk;
}

TEST_F(MariaDbScripts, FixtureConstraintsRejectAndRulesCarryOut) {
  TShippedDefinitions shipped;
  TEdgeNames names;
  auto model = BuildEdgeModel(shipped, names);
  const fs::path script = s_Folder / "rules.sql";
  shipped.GenerateAll(*model, script);
  const std::string db = "rules";
  CreateDatabase(db);
  ASSERT_EQ("", RunScript(db, script)) << ReadWholeFile(script);
  const std::string oc = "`" + names.OrderCustomer + "`";
  const std::string nc = "`" + names.NoteCustomer + "`";
  // After these inserts, customers have Ids 1, 2 and 3. Orders 1 and 2 belong to customers 1 and
  // 2, order 1 has one line, note 1 belongs to customer 3, and item 1 refers to tag 1.
  ASSERT_EQ("", Exec(db,
                     "INSERT INTO `Customer` (email, `select`, `Group`, score) VALUES "
                     "('a@x', 'a', 1, 10), ('b@x', 'b', 2, 5), ('c@x', 'c', 3, 1);"
                     "INSERT INTO `order` (order_no, " +
                         oc +
                         ") VALUES (1, 1), (2, 2);"
                         "INSERT INTO `Order_Line` (order_no, line_no, qty) VALUES (1, 1, 2);"
                         "INSERT INTO note (note_id, title, " +
                         nc +
                         ") VALUES (1, 'n1', 3);"
                         "INSERT INTO tag (tag_id) VALUES (1);"
                         "INSERT INTO item (item_id, tag_id) VALUES (1, 1);"));

  // Each statement breaks one rule against that data. Order 1 still has a line, so changing its
  // key or deleting it fails, and customer 99 and tag 77 do not exist.
  const TRejected rejected[] = {
      {"NOT NULL", "INSERT INTO `Customer` (email) VALUES (NULL)", "cannot be null"},
      {"NOT NULL of a foreign key", "UPDATE item SET tag_id = NULL", "cannot be null"},
      {"named check", "INSERT INTO `Customer` (email, `select`) VALUES ('d@x', '')",
       "CONSTRAINT `ck_select` failed"},
      {"column check", "INSERT INTO `Customer` (email, `Group`) VALUES ('d@x', 10)",
       "CONSTRAINT `Customer.Group` failed"},
      {"check of an identifying child", "UPDATE `Order_Line` SET qty = 0",
       "CONSTRAINT `Order_Line.qty` failed"},
      {"named unique column", "INSERT INTO `Customer` (email) VALUES ('a@x')", "uq_customer_email"},
      {"unique index", "INSERT INTO `Customer` (email, score, `Group`) VALUES ('g@x', 10, 1)",
       "ux_customer_score"},
      {"alternate key", "INSERT INTO note (note_id, title) VALUES (2, 'n1')", "uq_note_title"},
      {"child without its parent", "INSERT INTO `order` (order_no, " + oc + ") VALUES (9, 99)",
       "fk_order_customer"},
      {"parent key change under RESTRICT", "UPDATE `order` SET order_no = 5 WHERE order_no = 1",
       "fk_line_order"},
      {"delete under a RESTRICT done by trigger", "DELETE FROM `order` WHERE order_no = 1",
       "Rows of Order_Line refer to the deleted row of order"},
      {"child insert restrict done by trigger", "INSERT INTO item (item_id, tag_id) VALUES (5, 77)",
       "No row of tag for the new row of item"},
  };
  ExpectRejected(db, rejected);

  // Traced in order: f@x gets score -5, clamped to 0.00, and the default 'x'. Customer 2 becomes
  // 20, and deleting it removes order 2. Deleting customer 3 nulls note 1's customer, and deleting
  // tag 1 moves item 1 to tag 0. That leaves one order, two customers (1 and f@x) and one view
  // row.
  const TAccepted accepted[] = {
      {"user trigger", "INSERT INTO `Customer` (email, score) VALUES ('f@x', -5)",
       "SELECT score FROM `Customer` WHERE email = 'f@x'", "0.00"},
      {"default of a key word column", "", "SELECT `select` FROM `Customer` WHERE email = 'f@x'",
       "x"},
      {"ON UPDATE CASCADE", "UPDATE `Customer` SET Id = 20 WHERE Id = 2",
       "SELECT " + oc + " FROM `order` WHERE order_no = 2", "20"},
      {"ON DELETE CASCADE", "DELETE FROM `Customer` WHERE Id = 20",
       "SELECT COUNT(*) FROM `order` WHERE order_no = 2", "0"},
      {"ON DELETE SET NULL", "DELETE FROM `Customer` WHERE Id = 3",
       "SELECT COALESCE(" + nc + ", 'null') FROM note WHERE note_id = 1", "null"},
      {"SET DEFAULT done by trigger", "DELETE FROM tag WHERE tag_id = 1",
       "SELECT tag_id FROM item WHERE item_id = 1", "0"},
      {"procedure", "", "CALL count_orders(@n); SELECT @n", "1"},
      {"function", "", "SELECT customer_count()", "2"},
      {"view", "", "SELECT COUNT(*) FROM customer_orders", "1"},
  };
  ExpectAccepted(db, accepted);
}

// The previews of the edit dialogs are scripts of their own: a table's (with its keys and
// indexes) and a relationship's run on the server and give what the model says.
TEST_F(MariaDbScripts, PreviewsOfTablesAndARelationshipRun) {
  TShippedDefinitions shipped;
  TEdgeNames names;
  auto model = BuildEdgeModel(shipped, names);
  model->FKAsConstraintGener = true;  // the previews name keys as the model asks
  TEntity* customer = nullptr;
  TEntity* order = nullptr;
  // The entities and the relationship are found by their table and constraint names.
  for (TEntity* e : model->Entities) {
    if (e->TableName == "Customer") customer = e;
    if (e->TableName == "order") order = e;
  }
  TRelace* places = nullptr;
  for (TRelace* r : model->Relations)
    if (r->FKConstraint == "fk_order_customer") places = r;
  ASSERT_TRUE(customer && order && places);
  // Customer's preview comes first and the relationship's last, so both tables exist when the
  // foreign key is added.
  const std::string sql = PreviewEntityDDL(*model, EntityPreviewObjectsOf(*model, *customer)) +
                          PreviewEntityDDL(*model, EntityPreviewObjectsOf(*model, *order)) +
                          PreviewRelationDDL(*model, *places);
  EXPECT_NE(std::string::npos, sql.find("CONSTRAINT uq_customer_email UNIQUE KEY (email)")) << sql;
  const fs::path script = s_Folder / "preview.sql";
  std::ofstream(script, std::ios::binary) << sql;
  CreateDatabase("preview");
  ASSERT_EQ("", RunScript("preview", script)) << sql;
  const TMariaCatalog held = ReadMariaCatalog(*s_Server, "preview");
  // Only the two previewed tables exist in the fresh database.
  ASSERT_EQ(2u, held.Schema.Tables.size());
  const TTableSchema* child = held.Schema.Table("order");
  ASSERT_NE(nullptr, child);
  ASSERT_EQ(1u, child->ForeignKeys.size());
  EXPECT_EQ("fk_order_customer", child->ForeignKeys[0].Name);
  EXPECT_EQ("CASCADE", child->ForeignKeys[0].DeleteRule);
  const TTableSchema* parent = held.Schema.Table("Customer");
  ASSERT_NE(nullptr, parent);
  // The catalog's index list holds exactly ix_customer_group here, with its descending item shown
  // as "Group DESC".
  ASSERT_EQ(1u, parent->Indexes.size());
  EXPECT_EQ("ix_customer_group", parent->Indexes[0].Name);
  EXPECT_EQ((std::vector<std::string>{"Group DESC", "select"}), parent->Indexes[0].Columns);
}

// Every word this server refuses as a plain column name is quoted by the scripts: the
// server lists its key words, a procedure tries each as a column name, and a table with a
// column named after every refused word (in lower case) is generated and built.
TEST_F(MariaDbScripts, EveryWordTheServerReservesIsQuoted) {
  CreateDatabase("words");
  const fs::path probe = s_Folder / "probe.sql";
  // PREPARE only parses, so trying each word in a CREATE TEMPORARY TABLE creates nothing. A parse
  // error runs the continue handler, and the word is stored in lower case, with INSERT IGNORE
  // skipping repeats.
  std::ofstream(probe, std::ios::binary)
      << "CREATE TABLE refused (word VARCHAR(64) PRIMARY KEY);\n"
         "DELIMITER $$\n"
         "CREATE PROCEDURE probe_words()\n"
         "BEGIN\n"
         "  DECLARE done INT DEFAULT 0;\n"
         "  DECLARE w VARCHAR(64);\n"
         "  DECLARE c CURSOR FOR SELECT word FROM information_schema.keywords\n"
         "    WHERE word REGEXP '^[A-Za-z_][A-Za-z0-9_]*$';\n"
         "  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;\n"
         "  OPEN c;\n"
         "  words: LOOP\n"
         "    FETCH c INTO w;\n"
         "    IF done THEN LEAVE words; END IF;\n"
         "    BEGIN\n"
         "      DECLARE failed INT DEFAULT 0;\n"
         "      DECLARE CONTINUE HANDLER FOR SQLEXCEPTION SET failed = 1;\n"
         "      SET @s = CONCAT('CREATE TEMPORARY TABLE probe (', w, ' INT)');\n"
         "      PREPARE st FROM @s;\n"
         "      IF failed THEN\n"
         "        INSERT IGNORE INTO refused VALUES (LOWER(w));\n"
         "      ELSE\n"
         "        DEALLOCATE PREPARE st;\n"
         "      END IF;\n"
         "    END;\n"
         "  END LOOP;\n"
         "  CLOSE c;\n"
         "END$$\n"
         "DELIMITER ;\n"
         "CALL probe_words();\n";
  ASSERT_EQ("", RunScript("words", probe));
  std::vector<std::string> words;
  for (const auto& row : MariaRows(*s_Server, "words", "SELECT word FROM refused ORDER BY word"))
    words.push_back(row[0]);
  // The server refuses its reserved words, such as these.
  for (const char* word : {"select", "order", "group", "key", "interval"})
    EXPECT_NE(words.end(), std::find(words.begin(), words.end(), word)) << word;
  // More than 200 refused words guards against a probe that found almost none.
  ASSERT_GT(words.size(), 200u);

  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kMariaDb);
  TEntity* table = AddEntity(*model);
  table->Name = table->TableName = "words";
  // Every refused word becomes one column of a single table.
  for (const std::string& word : words) {
    TAttribute* a = AddAttributeFor(*model, *table);
    a->Name = a->ColName = word;
  }
  RebuildCaches(*model);
  const fs::path script = s_Folder / "words.sql";
  shipped.GenerateAll(*model, script);
  ASSERT_EQ("", RunScript("words", script));
  // The column count equals the word count, so every word became exactly one column.
  EXPECT_EQ(std::to_string(words.size()),
            Value("words",
                  "SELECT COUNT(*) FROM information_schema.columns WHERE "
                  "table_schema = 'words' AND table_name = 'words'"));
}

// ---- The example model -----------------------------------------------------------------

TEST_F(MariaDbScripts, ExampleShopScriptRunsTwiceAndLeavesTheModelInTheCatalog) {
  const fs::path file = ExampleModel("shop-mariadb.qex");
  // Checked before Load, so a missing example fails the test with its path.
  ASSERT_TRUE(fs::exists(file)) << file << " is missing";
  TShippedDefinitions shipped;
  auto model = shipped.Load(file);
  ASSERT_EQ(TShippedDefinitions::kMariaDb, model->DatabaseId);
  BuildTwice(shipped, *model, "shop", s_Folder / "shop.sql");
}

// The example's database refuses what its constraints forbid and carries out its rules.
TEST_F(MariaDbScripts, ExampleShopConstraintsRejectAndRulesCarryOut) {
  const fs::path file = ExampleModel("shop-mariadb.qex");
  ASSERT_TRUE(fs::exists(file)) << file << " is missing";
  TShippedDefinitions shipped;
  auto model = shipped.Load(file);
  const fs::path script = s_Folder / "shop-rules.sql";
  shipped.GenerateAll(*model, script);
  const std::string db = "shop_rules";
  CreateDatabase(db);
  ASSERT_EQ("", RunScript(db, script)) << ReadWholeFile(script);
  // Data the rules act on: two customers, an address of customer 1, one product, a warehouse W2
  // with Id 2, orders 1 and 2 for C1 and C2, a line of order 1 and its shipment from warehouse 2.
  ASSERT_EQ("", Exec(db,
                     "INSERT INTO customer (customer_no, email, first_name, last_name) VALUES "
                     "('C1', 'a@x.cz', 'Ann', 'Smith'), ('C2', 'b@x.cz', 'Bob', 'Brown');"
                     "INSERT INTO address (customer_id, address_no, street, city, postal_code) "
                     "VALUES (1, 1, 'Main 1', 'Brno', '60200');"
                     "INSERT INTO category (name) VALUES ('Pens');"
                     "INSERT INTO product (sku, name, category_id) VALUES ('P1', 'Pen', 1);"
                     "INSERT INTO warehouse (code, name, city) VALUES ('W2', 'Second', 'Praha');"
                     "INSERT INTO `order` (customer_no) VALUES ('C1'), ('C2');"
                     "INSERT INTO order_line (order_id, line_no, quantity, unit_price, product_id) "
                     "VALUES (1, 1, 2, 10, 1);"
                     "INSERT INTO shipment (order_id, customer_id, address_no, warehouse_id) "
                     "VALUES (1, 1, 1, 2);"));
  const TRejected rejected[] = {
      {"NOT NULL", "UPDATE customer SET last_name = NULL", "cannot be null"},
      {"named check", "UPDATE `order` SET status = 'lost'", "ck_order_status"},
      {"check of a user-defined type", "UPDATE customer SET email = 'nobody'",
       "CONSTRAINT `customer.email` failed"},
      {"named unique column", "UPDATE customer SET email = 'a@x.cz' WHERE customer_no = 'C2'",
       "uq_customer_email"},
      {"alternate key", "UPDATE customer SET customer_no = 'C1' WHERE customer_no = 'C2'",
       "ak_customer_no"},
      {"child without its parent (by the alternate key)",
       "INSERT INTO `order` (customer_no) VALUES ('C9')", "fk_order_places"},
      {"delete under RESTRICT", "DELETE FROM category", "fk_product_classifies"},
  };
  ExpectRejected(db, rejected);
  // Expected results: the line total is 2 × 10 = 20.00. Deleting warehouse 2 moves the shipment to
  // warehouse 1, and C1's new number reaches order 1. Deleting the address nulls the shipment's
  // customer_id, and deleting order 1 removes its line and shipment. close_order(2) closes order
  // 2, and the view joins Bob Brown's names.
  const TAccepted accepted[] = {
      {"user trigger", "", "SELECT line_total FROM order_line WHERE order_id = 1", "20.00"},
      {"SET DEFAULT done by trigger", "DELETE FROM warehouse WHERE code = 'W2'",
       "SELECT warehouse_id FROM shipment WHERE order_id = 1", "1"},
      {"ON UPDATE CASCADE through the alternate key",
       "UPDATE customer SET customer_no = 'C1X' WHERE customer_no = 'C1'",
       "SELECT customer_no FROM `order` WHERE order_id = 1", "C1X"},
      {"ON DELETE SET NULL", "DELETE FROM address",
       "SELECT COALESCE(customer_id, 'null') FROM shipment WHERE order_id = 1", "null"},
      {"ON DELETE CASCADE", "DELETE FROM `order` WHERE order_id = 1",
       "SELECT (SELECT COUNT(*) FROM order_line) + (SELECT COUNT(*) FROM shipment)", "0"},
      {"procedure", "CALL close_order(2)", "SELECT status FROM `order` WHERE order_id = 2",
       "closed"},
      {"view", "", "SELECT customer_name FROM v_order_summary WHERE order_id = 2", "Bob Brown"},
  };
  ExpectAccepted(db, accepted);
}

// ---- Conversion from PostgreSQL ------------------------------------------------------

// The shop model converted from PostgreSQL builds on MariaDB, and its columns have the
// natural types. Procedures, user triggers and the view stay behind: their texts are
// written in the other dialect (the view names columns in double quotes and joins
// strings with ||, which this database reads as OR).
TEST_F(MariaDbScripts, ShopConvertedFromPostgresBuildsWithNaturalTypes) {
  const fs::path file = ExampleModel("shop.qex");
  ASSERT_TRUE(fs::exists(file)) << file << " is missing";
  TShippedDefinitions shipped;
  auto source = shipped.Load(file);
  ASSERT_EQ(TShippedDefinitions::kPostgres, source->DatabaseId);
  TTransferOptions options;
  options.StoredProcedures = false;
  options.UserDefinedTriggers = false;
  options.Views = false;
  auto converted = shipped.Convert(*source, TShippedDefinitions::kMariaDb, options);
  ASSERT_EQ(TShippedDefinitions::kMariaDb, converted->DatabaseId);

  // The type each PostgreSQL type becomes.
  const std::map<std::string, std::string> natural = {
      {"Integer", "Integer"},
      {"Big integer", "Big integer"},
      {"Small integer", "Small integer"},
      {"Serial", "Auto-increment integer"},
      {"Big serial", "Auto-increment big integer"},
      {"Identity integer", "Auto-increment integer"},
      {"Numeric", "Decimal"},
      {"Real", "Float"},
      {"Double precision", "Double"},
      {"Character varying", "Varchar"},
      {"Character", "Char"},
      {"Text", "Text"},
      {"Date", "Date"},
      {"Time", "Time"},
      {"Timestamp", "Datetime"},
      {"Timestamp with time zone", "Timestamp"},
      {"Boolean", "Boolean"},
      {"Binary", "Binary"},
      {"UUID", "UUID"},
      {"JSON", "JSON"}};
  // Attributes are compared by position, so the conversion has to keep their count and order.
  ASSERT_EQ(source->Attributes.Count(), converted->Attributes.Count());
  for (int n = 0; n < source->Attributes.Count(); ++n) {
    const TAttribute* from = source->Attributes[n];
    const TAttribute* to = converted->Attributes[n];
    SCOPED_TRACE(from->ColName);
    if (from->DictTypeId != 0) continue;  // converted with its user-defined type
    const TDataType* fromType = DataTypeOf(*source, *from);
    const TDataType* toType = DataTypeOf(*converted, *to);
    ASSERT_NE(nullptr, fromType);
    ASSERT_NE(nullptr, toType);
    const auto wanted = natural.find(fromType->Name);
    ASSERT_NE(natural.end(), wanted) << "no natural type listed for " << fromType->Name;
    EXPECT_EQ(wanted->second, toType->Name);
    // Length and scale are compared only when both types take them.
    if (fromType->IsLength && toType->IsLength) {
      EXPECT_EQ(from->Length, to->Length);
    }
    if (fromType->IsDecimal && toType->IsDecimal) {
      EXPECT_EQ(from->Decimal, to->Decimal);
    }
  }
  for (int n = 0; n < source->DictTypes.Count(); ++n) {
    const TDataType* fromType = DataTypeOf(*source, *source->DictTypes[n]);
    const TDataType* toType = DataTypeOf(*converted, *converted->DictTypes[n]);
    ASSERT_NE(nullptr, fromType);
    ASSERT_NE(nullptr, toType);
    SCOPED_TRACE(source->DictTypes[n]->Name);
    // at() throws for a type missing from the map, which fails the test.
    EXPECT_EQ(natural.at(fromType->Name), toType->Name);
  }
  // The converted model then has to build twice and match the catalog like any MariaDB model.
  BuildTwice(shipped, *converted, "shop_from_pg", s_Folder / "shop-from-pg.sql");
}
