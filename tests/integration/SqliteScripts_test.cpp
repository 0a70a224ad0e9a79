// Scripts generated for SQLite 3 run, unchanged, in the sqlite3 shell (stopping at the
// first error); the database they make holds what the model says, they run a second time
// over their own database, and the rules of the model act on the rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/config/glob.h"
#include "core/Attribute.h"
#include "core/DataType.h"
#include "core/DataTypeRules.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/model.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"
#include "gen/DDLPreview.h"
#include "gen/GenerationRun.h"
#include "integration/SqliteFixtureSupport.h"
#include "integration/SqliteSupport.h"
#include "support/RunProcess.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// Wraps a name in double quotes without escaping. Migrated column names go through it because the
// synchronisation chose them.
std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

}  // namespace

// Suite state is built once: the shipped definitions, the fixture model, its script and the
// database the script made. The tests work on copies of that database, so the base stays as the
// script left it.
class SqliteScripts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps parallel runs apart. Any folder left from an earlier run is removed
    // first.
    s_Folder = fs::temp_directory_path() / ("veltrand_sqlite_" + std::to_string(::getpid()));
    fs::remove_all(s_Folder);
    fs::create_directories(s_Folder);
    // Without a working sqlite3 shell nothing else can run. The error is kept and setup stops
    // here.
    const TProcessResult shell = RunProcess("sqlite3 -version");
    if (shell.ExitCode != 0) {
      s_Error = "the sqlite3 shell does not run (exit " + std::to_string(shell.ExitCode) +
                "): " + shell.Err;
      return;
    }
    try {
      s_Shipped = std::make_unique<TShippedDefinitions>();
      s_Model = s_Shipped->New(TShippedDefinitions::kSqlite);
      // Definition() reads s_Shipped, so it must be set on the line before.
      s_Fixture = BuildSqliteFixture(*s_Model, Definition());
      s_Script = (s_Folder / "fixture.sql").string();
      s_Shipped->GenerateAll(*s_Model, s_Script);
      s_Base = (s_Folder / "fixture.db").string();
      const TProcessResult run = RunSqliteFile(s_Base, s_Script);
      if (run.ExitCode != 0)
        s_Error = "the fixture script fails (exit " + std::to_string(run.ExitCode) +
                  "): " + run.Err + "\n" + ReadWholeFile(s_Script);
    } catch (const std::exception& e) {
      // Any exception from building, generating or reading becomes the error that every test then
      // fails with.
      s_Error = std::string("the fixture cannot be made: ") + e.what();
    }
  }

  // The model is freed before the definitions that made it. The folder is removed through the
  // error-code overload, so a failure to remove it doesn't throw.
  static void TearDownTestSuite() {
    s_Model.reset();
    s_Shipped.reset();
    std::error_code ignored;
    fs::remove_all(s_Folder, ignored);
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps googletest from running the test body.
    if (!s_Error.empty()) FAIL() << s_Error;
  }

  static const TModelDef& Definition() {
    // Throws when the shipped definitions have no SQLite definition. SetUpTestSuite catches that
    // and keeps it as the suite's error.
    const TModelDef* def = s_Shipped->Global().Definitions().ById(TShippedDefinitions::kSqlite);
    if (!def) throw std::runtime_error("no SQLite definition");
    return *def;
  }

  // A copy of the database the fixture's script made.
  static std::string CopyOfBase(const std::string& name) {
    const std::string file = (s_Folder / (name + ".db")).string();
    // overwrite_existing lets one name be reused, so each case of a loop starts from a fresh copy
    // of the base.
    fs::copy_file(s_Base, file, fs::copy_options::overwrite_existing);
    return file;
  }

  // The fixture's rows: two customers, an order with one line, a product in stock, a note
  // about the second customer and an employee under the boss that the script inserts.
  static std::string SeedRows() {
    const TSqliteFixture& f = s_Fixture;
    // The order_line row gives the product by its code 'P0000005', because that relationship goes
    // by the alternate key, while stock gives product_id 5. Employee 2 names employee 1, whom the
    // script itself inserted.
    return "INSERT INTO \"Customer\" (\"Id\", \"group\", email, balance) VALUES "
           "(1, 'retail', 'ann@example.com', 10), (2, 'retail', 'bob@example.com', 0);\n"
           "INSERT INTO \"order\" (order_id, " +
           Quoted(f.OrderCustomerColumn) +
           ") VALUES (10, 1);\n"
           "INSERT INTO product (product_id, code, name) VALUES (5, 'P0000005', 'Pen');\n"
           "INSERT INTO order_line (" +
           Quoted(f.LineOrderColumn) + ", line_no, qty, " + Quoted(f.LineProductColumn) +
           ") VALUES (10, 1, 2, 'P0000005');\n"
           "INSERT INTO stock (stock_id, " +
           Quoted(f.StockProductColumn) +
           ", quantity) VALUES (1, 5, 3);\n"
           "INSERT INTO note (note_id, " +
           Quoted(f.NoteCustomerColumn) +
           ", body) VALUES (1, 2, 'call');\n"
           "INSERT INTO employee (employee_id, name, " +
           Quoted(f.ManagerColumn) + ") VALUES (2, 'Ann', 1);\n";
  }

  static std::string SeededCopy(const std::string& name) {
    const std::string file = CopyOfBase(name);
    // A seed failure throws, and the test calling this fails with the error the shell returned.
    const TProcessResult seeded = SqliteExec(file, SeedRows());
    if (seeded.ExitCode != 0) throw std::runtime_error("the seed rows fail: " + seeded.Err);
    return file;
  }

  static inline std::unique_ptr<TShippedDefinitions> s_Shipped;
  static inline std::unique_ptr<TModel> s_Model;
  static inline TSqliteFixture s_Fixture;
  static inline fs::path s_Folder;
  static inline std::string s_Error;
  static inline std::string s_Script;
  static inline std::string s_Base;
};

TEST_F(SqliteScripts, FixtureMakesTheTablesOfTheModelAndNothingElse) {
  const TSqliteCatalog catalog = ReadSqliteCatalog(s_Base);
  // script_log comes from the text before the script, settings from a text object.
  const std::vector<std::string> expected = {"Customer", "all_types",  "employee", "note",
                                             "order",    "order_line", "product",  "script_log",
                                             "settings", "stock"};
  // The model's eight tables plus the two made by texts. The view must not be counted among the
  // tables.
  EXPECT_EQ(expected, catalog.TableNames());
  EXPECT_EQ(1u, catalog.Views.count("customer_orders"));
}

TEST_F(SqliteScripts, FixtureCatalogIsTheSchemaTheModelDescribes) {
  TGenerationOptions options = GenerationOptionsFromModel(*s_Model);
  SwitchOnAllSupportedOptions(options, *s_Model);
  const TSchema expected = ExpectedSchema(*s_Model, options.Integrity);
  // The expected schema takes the integrity settings with every supported option on. The two
  // tables made by texts are left out of the actual schema, and an empty difference text means
  // they match.
  const TSchema actual = SqliteSchema(ReadSqliteCatalog(s_Base), {"script_log", "settings"});
  EXPECT_EQ("", SchemaDifferences(expected, actual, SqliteComparison()));
}

TEST_F(SqliteScripts, FixtureColumnsHaveTheirTypesNullabilityDefaultsAndKeys) {
  const TSqliteCatalog catalog = ReadSqliteCatalog(s_Base);
  const TSqliteFixture& f = s_Fixture;
  struct TCase {
    std::string Table, Column, Type;
    bool NotNull;
    std::string Default;
    int PrimaryKey;
  };
  // PrimaryKey is the column's position in the key, 0 outside it. Customer.Id's auto-increment
  // type is written as INTEGER.
  const std::vector<TCase> cases = {
      {"Customer", "Id", "INTEGER", true, "", 1},
      {"Customer", "group", "VARCHAR(40)", true, "", 0},
      {"Customer", "email", "VARCHAR(80)", false, "", 0},
      {"Customer", "balance", "NUMERIC(12,2)", true, "0", 0},
      // An expression default stands in brackets.
      {"Customer", "since", "DATE", false, "date('now')", 0},
      {"order", "order_id", "INTEGER", true, "", 1},
      {"order", "placed", "DATETIME", true, "CURRENT_TIMESTAMP", 0},
      {"order", "remark", "VARCHAR(200)", false, "'none'", 0},
      // The auto-increment key arrives in its children as a plain integer.
      {"order", f.OrderCustomerColumn, "INTEGER", true, "", 0},
      // The key's columns in model order: the own before the migrated.
      {"order_line", "line_no", "INTEGER", true, "", 1},
      {"order_line", f.LineOrderColumn, "INTEGER", true, "", 2},
      {"order_line", "qty", "INTEGER", true, "", 0},
      {"order_line", f.LineProductColumn, "CHAR(8)", true, "", 0},
      {"product", "code", "CHAR(8)", true, "", 0},
      {"stock", "quantity", "INTEGER", false, "0", 0},
      {"note", f.NoteCustomerColumn, "INTEGER", false, "", 0},
      {"employee", f.ManagerColumn, "INTEGER", false, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Table + "." + c.Column);
    const TSqliteTable* table = catalog.Table(c.Table);
    ASSERT_NE(nullptr, table);
    const TSqliteColumn* column = table->Column(c.Column);
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(c.Type, column->Type);
    EXPECT_EQ(c.NotNull, column->NotNull);
    EXPECT_EQ(c.Default, column->Default);
    EXPECT_EQ(c.PrimaryKey, column->PrimaryKey);
  }
  // No column appears that the model does not have.
  const std::vector<std::pair<std::string, std::size_t>> counts = {
      {"Customer", 5}, {"order", 4}, {"order_line", 4}, {"product", 3},
      {"stock", 3},    {"note", 3},  {"employee", 3},   {"all_types", 1 + f.TypeColumns.size()}};
  for (const auto& [table, count] : counts) {
    ASSERT_NE(nullptr, catalog.Table(table)) << table;
    EXPECT_EQ(count, catalog.Table(table)->Columns.size()) << table;
  }
}

TEST_F(SqliteScripts, FixtureKeysAndForeignKeysCarryTheirRules) {
  const TSqliteCatalog catalog = ReadSqliteCatalog(s_Base);
  const TSqliteFixture& f = s_Fixture;
  using TKeys = std::vector<std::vector<std::string>>;
  // Unique constraints (the alternate key among them) and unique indexes.
  EXPECT_EQ((TKeys{{"email"}}), catalog.Table("Customer")->UniqueKeys());
  // product has two unique keys: the expression index gives <expr> and the alternate key gives
  // code. They are sorted because their order in the catalog is not fixed.
  EXPECT_EQ((TKeys{{"<expr>"}, {"code"}}), [&] {
    TKeys keys = catalog.Table("product")->UniqueKeys();
    std::sort(keys.begin(), keys.end());
    return keys;
  }());
  EXPECT_EQ((TKeys{{"name"}}), catalog.Table("employee")->UniqueKeys());

  struct TCase {
    std::string Child, Parent, Column, ParentColumn, OnUpdate, OnDelete;
  };
  // Rules implemented by triggers leave the declared key without an action.
  const std::vector<TCase> cases = {
      {"order", "Customer", f.OrderCustomerColumn, "Id", "CASCADE", "RESTRICT"},
      {"order_line", "order", f.LineOrderColumn, "order_id", "RESTRICT", "CASCADE"},
      {"order_line", "product", f.LineProductColumn, "code", "NO ACTION", "NO ACTION"},
      {"stock", "product", f.StockProductColumn, "product_id", "NO ACTION", "NO ACTION"},
      {"note", "Customer", f.NoteCustomerColumn, "Id", "CASCADE", "NO ACTION"},
      {"employee", "employee", f.ManagerColumn, "employee_id", "NO ACTION", "SET NULL"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Child + " -> " + c.Parent);
    const TSqliteTable* child = catalog.Table(c.Child);
    ASSERT_NE(nullptr, child);
    // Takes the first key to the parent. Each child here has one key per parent, and order_line
    // has two keys to two different parents.
    const auto fk = std::find_if(child->ForeignKeys.begin(), child->ForeignKeys.end(),
                                 [&](const TSqliteForeignKey& k) { return k.Parent == c.Parent; });
    ASSERT_NE(child->ForeignKeys.end(), fk);
    EXPECT_EQ(std::vector<std::string>{c.Column}, fk->Columns);
    EXPECT_EQ(std::vector<std::string>{c.ParentColumn}, fk->ParentColumns);
    EXPECT_EQ(c.OnUpdate, fk->OnUpdate);
    EXPECT_EQ(c.OnDelete, fk->OnDelete);
  }
  EXPECT_EQ(2u, catalog.Table("order_line")->ForeignKeys.size());
  EXPECT_TRUE(catalog.Table("Customer")->ForeignKeys.empty());
  // Named constraints keep their names, quoted where the name needs it.
  const std::string& customer = catalog.Table("Customer")->Sql;
  // The filled-in names ck_Customer_balance and pk_Customer, and the column Id, are in mixed case,
  // so they are quoted. The lower-case names are not.
  EXPECT_NE(std::string::npos,
            customer.find("CONSTRAINT \"ck_Customer_balance\" CHECK (balance >= 0)"))
      << customer;
  EXPECT_NE(std::string::npos, customer.find("CONSTRAINT uq_customer_email UNIQUE")) << customer;
  EXPECT_NE(std::string::npos, customer.find("CONSTRAINT \"pk_Customer\" PRIMARY KEY (\"Id\")"))
      << customer;
  EXPECT_NE(std::string::npos,
            catalog.Table("product")->Sql.find("CONSTRAINT ak_product_code UNIQUE (code)"));
}

TEST_F(SqliteScripts, FixtureIndexesKeepOrderExpressionsAndFilters) {
  const TSqliteCatalog catalog = ReadSqliteCatalog(s_Base);
  struct TCase {
    std::string Table, Index;
    bool Unique, Partial;
    std::vector<std::string> Items;
    std::string InSql;
  };
  const std::vector<TCase> cases = {
      {"order",
       "ix_order_placed",
       false,
       false,
       {"placed DESC", s_Fixture.OrderCustomerColumn},
       ""},
      {"product", "ix_product_name", true, false, {"<expr>"}, "(lower(name))"},
      {"note",
       "ix_note_open",
       false,
       true,
       {s_Fixture.NoteCustomerColumn},
       "WHERE body IS NOT NULL"},
      {"employee", "ux_employee_name", true, false, {"name"}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    ASSERT_NE(nullptr, catalog.Table(c.Table));
    const TSqliteIndex* index = catalog.Table(c.Table)->Index(c.Index);
    ASSERT_NE(nullptr, index);
    // "c" is SQLite's origin for an index made by CREATE INDEX, as opposed to one made for a
    // UNIQUE or PRIMARY KEY constraint.
    EXPECT_EQ("c", index->Origin);
    EXPECT_EQ(c.Unique, index->Unique);
    EXPECT_EQ(c.Partial, index->Partial);
    EXPECT_EQ(c.Items, index->Items);
    // An empty InSql is found at position 0, so the indexes without a text to check pass this
    // line.
    EXPECT_NE(std::string::npos, index->Sql.find(c.InSql)) << index->Sql;
  }
}

TEST_F(SqliteScripts, FixtureTriggersViewsAndDescriptionsAreInTheCatalog) {
  const TSqliteCatalog catalog = ReadSqliteCatalog(s_Base);
  // The user's trigger, the product's delete and update rules, the customer's delete rule
  // and the note's insert and update rules implemented by triggers.
  std::vector<std::string> triggers;
  for (const auto& [name, sql] : catalog.Triggers) triggers.push_back(name);
  // RD_ and RU_ triggers carry a parent's delete and update rules, and CI_ and CU_ triggers a
  // child's insert and update rules. Each is named after the table it sits on.
  EXPECT_EQ((std::vector<std::string>{"CI_note", "CU_note", "RD_Customer", "RD_product",
                                      "RU_product", "tr_product_code"}),
            triggers);
  // Descriptions stand as comments inside the statements the database keeps.
  const std::string& customer = catalog.Table("Customer")->Sql;
  for (const char* text : {"People who buy", "and pay", "Where we write"})
    EXPECT_NE(std::string::npos, customer.find(text)) << text << "\n" << customer;
  const std::string& types = catalog.Table("all_types")->Sql;
  for (TDataType* t : Definition().DataTypes)
    EXPECT_NE(std::string::npos, types.find("/* " + t->Name + " */")) << t->Name;
}

TEST_F(SqliteScripts, FixtureTextsBeforeAndAfterAndTheEntitysOwnTextRan) {
  // One 'after' row shows that the text after the script ran once. A single employee shows the
  // entity's text ran and nothing else inserted.
  EXPECT_EQ((TSqliteRows{{"after"}}), SqliteRows(s_Base, "SELECT step FROM script_log"));
  EXPECT_EQ((TSqliteRows{{"1", "Boss"}}),
            SqliteRows(s_Base, "SELECT employee_id, name FROM employee"));
}

TEST_F(SqliteScripts, FixtureScriptRunsAgainOverItsOwnDatabase) {
  // The rerun goes over a copy with seeded rows, so a statement that fails on existing data or
  // tables would show.
  const std::string file = SeededCopy("rerun");
  const TProcessResult again = RunSqliteFile(file, s_Script);
  ASSERT_EQ(0, again.ExitCode) << again.Err;
  const TSqliteCatalog before = ReadSqliteCatalog(s_Base);
  const TSqliteCatalog after = ReadSqliteCatalog(file);
  EXPECT_EQ(before.TableNames(), after.TableNames());
  for (const auto& [name, table] : before.Tables) {
    SCOPED_TRACE(name);
    ASSERT_NE(nullptr, after.Table(name));
    EXPECT_EQ(table.Sql, after.Table(name)->Sql);
    EXPECT_EQ(table.Indexes.size(), after.Table(name)->Indexes.size());
  }
  EXPECT_EQ(before.Views, after.Views);
  EXPECT_EQ(before.Triggers, after.Triggers);
  // The tables were made anew; the log table of the text before the script was kept.
  EXPECT_EQ((TSqliteRows{{"0"}}), SqliteRows(file, "SELECT count(*) FROM \"Customer\""));
  EXPECT_EQ((TSqliteRows{{"after"}, {"after"}}), SqliteRows(file, "SELECT step FROM script_log"));
}

TEST_F(SqliteScripts, RowsThatBreakTheModelsRulesAreRejected) {
  const TSqliteFixture& f = s_Fixture;
  struct TCase {
    const char* Rule;
    std::string Sql;
    std::string Error;
  };
  // Each statement breaks exactly one rule against the seeded rows. The expected error text names
  // the constraint, the column or the trigger's message.
  const std::vector<TCase> cases = {
      {"not null", "INSERT INTO \"Customer\" (email, balance) VALUES ('c@example.com', 1);",
       "NOT NULL constraint failed: Customer.group"},
      {"named check", "UPDATE \"Customer\" SET balance = -1 WHERE \"Id\" = 1;",
       "CHECK constraint failed: ck_Customer_balance"},
      {"check", "UPDATE order_line SET qty = 0;", "CHECK constraint failed: qty > 0"},
      // The check without a name stands apart from the unique constraint named before.
      {"check beside a named unique constraint",
       "UPDATE \"Customer\" SET email = 'nobody' WHERE \"Id\" = 1;",
       "CHECK constraint failed: email LIKE '_%@_%'"},
      {"primary key",
       "INSERT INTO \"Customer\" (\"Id\", \"group\", email, balance) VALUES (1, 'x', 'x@x', 1);",
       "UNIQUE constraint failed: Customer.Id"},
      {"unique column",
       "INSERT INTO \"Customer\" (\"group\", email, balance) VALUES ('x', 'ann@example.com', 1);",
       "UNIQUE constraint failed: Customer.email"},
      {"unique expression index",
       "INSERT INTO product (product_id, code, name) VALUES (8, 'P0000008', 'PEN');",
       "UNIQUE constraint failed: index 'ix_product_name'"},
      {"alternate key", "INSERT INTO product (product_id, code) VALUES (6, 'P0000005');",
       "UNIQUE constraint failed: product.code"},
      {"unique index", "INSERT INTO employee (employee_id, name) VALUES (3, 'Ann');",
       "UNIQUE constraint failed: employee.name"},
      {"child without parent",
       "INSERT INTO \"order\" (order_id, " + Quoted(f.OrderCustomerColumn) + ") VALUES (11, 99);",
       "FOREIGN KEY constraint failed"},
      {"child on a missing alternate key",
       "INSERT INTO order_line (" + Quoted(f.LineOrderColumn) + ", line_no, qty, " +
           Quoted(f.LineProductColumn) + ") VALUES (10, 2, 1, 'NOSUCH');",
       "FOREIGN KEY constraint failed"},
      {"mandatory parent", "INSERT INTO \"order\" (order_id) VALUES (12);",
       "NOT NULL constraint failed: order." + f.OrderCustomerColumn},
      {"declared restrict delete", "DELETE FROM \"Customer\" WHERE \"Id\" = 1;",
       "FOREIGN KEY constraint failed"},
      {"restrict delete by trigger", "DELETE FROM product WHERE product_id = 5;",
       "Rows of order_line refer to the deleted row of product"},
      {"restrict update by trigger", "UPDATE product SET product_id = 6 WHERE product_id = 5;",
       "Rows of stock refer to the changed key of product"},
      {"child insert restrict by trigger",
       "INSERT INTO note (note_id, " + Quoted(f.NoteCustomerColumn) + ") VALUES (2, 99);",
       "No row of Customer for the row of note"},
      {"child update restrict by trigger",
       "UPDATE note SET " + Quoted(f.NoteCustomerColumn) + " = 99;",
       "No row of Customer for the row of note"},
      {"user trigger", "INSERT INTO product (product_id, code) VALUES (7, 'p0000007');",
       "product codes are upper case"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    // A fresh seeded copy per case, so a statement that got through can't change what the next
    // case sees.
    const std::string file = SeededCopy("reject");
    const TProcessResult r = SqliteExec(file, c.Sql);
    EXPECT_NE(0, r.ExitCode) << c.Sql;
    EXPECT_NE(std::string::npos, r.Err.find(c.Error)) << r.Err;
  }
}

TEST_F(SqliteScripts, RowsThatKeepTheRulesAreTakenAndTheRulesAct) {
  const TSqliteFixture& f = s_Fixture;
  struct TCase {
    const char* Rule;
    std::string Sql;
    std::string Query;
    TSqliteRows Expected;
  };
  const std::vector<TCase> cases = {
      {"auto-increment key and defaults",
       "INSERT INTO \"Customer\" (\"group\", email) VALUES ('web', 'cy@example.com');",
       "SELECT \"Id\", balance, since = date('now') FROM \"Customer\" WHERE email = "
       "'cy@example.com'",
       {{"3", "0", "1"}}},
      {"declared cascade delete",
       "DELETE FROM \"order\" WHERE order_id = 10;",
       "SELECT count(*) FROM order_line",
       {{"0"}}},
      {"cascade delete by trigger",
       "DELETE FROM order_line; DELETE FROM product WHERE product_id = 5;",
       "SELECT count(*) FROM stock",
       {{"0"}}},
      {"set null by trigger",
       "DELETE FROM \"Customer\" WHERE \"Id\" = 2;",
       "SELECT note_id, " + Quoted(f.NoteCustomerColumn) + " IS NULL FROM note",
       {{"1", "1"}}},
      {"declared update cascade",
       "UPDATE \"Customer\" SET \"Id\" = 7 WHERE \"Id\" = 1;",
       "SELECT " + Quoted(f.OrderCustomerColumn) + " FROM \"order\"",
       {{"7"}}},
      {"recursive set null",
       "DELETE FROM employee WHERE employee_id = 1;",
       "SELECT name, " + Quoted(f.ManagerColumn) + " IS NULL FROM employee",
       {{"Ann", "1"}}},
      {"child on the alternate key",
       "INSERT INTO order_line (" + Quoted(f.LineOrderColumn) + ", line_no, qty, " +
           Quoted(f.LineProductColumn) + ") VALUES (10, 2, 5, 'P0000005');",
       "SELECT count(*) FROM order_line",
       {{"2"}}},
      {"child without a parent where the key may be NULL",
       "INSERT INTO note (note_id, body) VALUES (3, 'loose');",
       "SELECT count(*) FROM note WHERE " + Quoted(f.NoteCustomerColumn) + " IS NULL",
       {{"1"}}},
      {"view",
       "",
       "SELECT \"Id\", orders FROM customer_orders ORDER BY 1",
       {{"1", "1"}, {"2", "0"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::string file = SeededCopy("accept");
    const TProcessResult r = SqliteExec(file, c.Sql);
    ASSERT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ(c.Expected, SqliteRows(file, c.Query));
  }
}

TEST_F(SqliteScripts, EveryDataTypeOfTheDefinitionMakesItsColumnAndTakesAValue) {
  const TSqliteCatalog catalog = ReadSqliteCatalog(s_Base);
  const TSqliteTable* types = catalog.Table("all_types");
  ASSERT_NE(nullptr, types);
  // Count() is an int, hence the cast. There must be one column per data type.
  ASSERT_EQ(Definition().DataTypes.Count(), static_cast<int>(s_Fixture.TypeColumns.size()));
  std::string columns = "id", values = "1";
  for (const auto& [name, type] : s_Fixture.TypeColumns) {
    SCOPED_TRACE(name);
    const TSqliteColumn* column = types->Column(name);
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(type, column->Type);
    columns += ", " + name;
    // The text '1' goes into every column, which a table that isn't STRICT takes whatever type it
    // declares.
    values += ", '1'";
  }
  const std::string file = CopyOfBase("types");
  const TProcessResult r =
      SqliteExec(file, "INSERT INTO all_types (" + columns + ") VALUES (" + values + ");");
  EXPECT_EQ(0, r.ExitCode) << r.Err;
}

// The previews of the edit dialogs are scripts of their own: each runs on an empty
// database and makes its tables (a foreign key may name a table not made yet).
TEST_F(SqliteScripts, PreviewsOfEveryTableAndRelationshipRun) {
  int n = 0;
  // Each preview gets a numbered script and a new database. An ASSERT inside the lambda leaves
  // only the lambda, so the later previews still run.
  auto run = [&](const std::string& ddl, const std::vector<std::string>& tables) {
    const std::string name = "preview" + std::to_string(++n);
    const fs::path script = s_Folder / (name + ".sql");
    std::ofstream(script, std::ios::binary) << ddl;
    const std::string file = (s_Folder / (name + ".db")).string();
    const TProcessResult r = RunSqliteFile(file, script.string());
    ASSERT_EQ(0, r.ExitCode) << r.Err << "\n" << ddl;
    const TSqliteCatalog catalog = ReadSqliteCatalog(file);
    for (const std::string& table : tables) EXPECT_NE(nullptr, catalog.Table(table)) << table;
  };
  for (TEntity* e : s_Model->Entities) {
    SCOPED_TRACE(e->TableName);
    run(PreviewEntityDDL(*s_Model, EntityPreviewObjectsOf(*s_Model, *e)), {e->TableName});
  }
  for (TRelace* r : s_Model->Relations) {
    SCOPED_TRACE(r->Name);
    // A relationship's preview must make both the parent's and the child's table.
    run(PreviewRelationDDL(*s_Model, *r), {r->Parent->TableName, r->Child->TableName});
  }
}

// A table can be asked to be STRICT (its columns then take the storage class the database
// accepts there) and WITHOUT ROWID, through the entity's user editors.
TEST_F(SqliteScripts, StrictAndWithoutRowidTables) {
  // A fresh model, separate from the fixture's, so these two tables don't touch the shared base.
  auto model = s_Shipped->New(TShippedDefinitions::kSqlite);
  struct TColumn {
    const char* Name;
    const char* Type;
    std::int32_t Length, Scale;
    const char* Strict;
  };
  // The last field is the type SQLite keeps in a STRICT table, which allows only INTEGER, REAL,
  // TEXT, BLOB and ANY. For example, Varchar(20) becomes TEXT and Numeric(8,2) becomes ANY.
  const std::vector<TColumn> columns = {
      {"id", "Integer", 0, 0, "INTEGER"},  {"big", "Big integer", 0, 0, "INTEGER"},
      {"label", "Varchar", 20, 0, "TEXT"}, {"code", "Char", 4, 0, "TEXT"},
      {"price", "Numeric", 8, 2, "ANY"},   {"ratio", "Real", 0, 0, "REAL"},
      {"made", "Date", 0, 0, "TEXT"},      {"at", "Time", 0, 0, "TEXT"},
      {"stamp", "Datetime", 0, 0, "TEXT"}, {"flag", "Boolean", 0, 0, "INTEGER"},
      {"data", "Blob", 0, 0, "BLOB"},      {"note", "Text", 0, 0, "TEXT"}};
  auto table = [&](const std::string& name, bool strict, bool withoutRowid) {
    TEntity* e = AddEntity(*model);
    e->Name = e->TableName = name;
    // Both table options are set and stored as user variables before the columns are added. A type
    // name not in the definition leaves DataTypeId as it was.
    e->UserVariables.SetBoolean("Strict", strict);
    e->UserVariables.SetBoolean("WithoutRowid", withoutRowid);
    e->UserVariables.Store();
    for (const TColumn& c : columns) {
      TAttribute* a = AddAttributeFor(*model, *e);
      a->Name = a->ColName = c.Name;
      for (TDataType* t : Definition().DataTypes)
        if (t->Name == c.Type) a->DataTypeId = t->ID;
      a->Length = c.Length;
      a->Decimal = c.Scale;
      if (a->Name == "id") {
        a->SetPK(true);
        a->NotNull = true;
      }
    }
  };
  table("gadget", true, true);
  table("plain", false, true);
  const std::string script = (s_Folder / "strict.sql").string();
  s_Shipped->GenerateAll(*model, script);
  const std::string file = (s_Folder / "strict.db").string();
  const TProcessResult r = RunSqliteFile(file, script);
  ASSERT_EQ(0, r.ExitCode) << r.Err << "\n" << ReadWholeFile(script);

  const TSqliteCatalog catalog = ReadSqliteCatalog(file);
  ASSERT_NE(nullptr, catalog.Table("gadget"));
  ASSERT_NE(nullptr, catalog.Table("plain"));
  for (const TColumn& c : columns) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(nullptr, catalog.Table("gadget")->Column(c.Name));
    EXPECT_EQ(c.Strict, catalog.Table("gadget")->Column(c.Name)->Type);
  }
  // gadget has both options, WITHOUT ROWID before STRICT.
  EXPECT_NE(std::string::npos, catalog.Table("gadget")->Sql.find(") WITHOUT ROWID, STRICT"));
  EXPECT_EQ("VARCHAR(20)", catalog.Table("plain")->Column("label")->Type);
  const std::string& plain = catalog.Table("plain")->Sql;
  // The text after plain's last ')' must be exactly the rowid option, with no STRICT. Its label
  // therefore keeps the declared VARCHAR(20).
  EXPECT_EQ(") WITHOUT ROWID", plain.substr(plain.rfind(')')));
  // The database checks the types of a strict table, and a table without rowid has none.
  const TProcessResult text = SqliteExec(file, "INSERT INTO gadget (id, big) VALUES (1, 'many');");
  EXPECT_NE(0, text.ExitCode);
  EXPECT_NE(std::string::npos,
            text.Err.find("cannot store TEXT value in INTEGER column gadget.big"))
      << text.Err;
  const TProcessResult rowid =
      SqliteExec(file, "INSERT INTO plain (id) VALUES (1); SELECT rowid FROM plain;");
  EXPECT_NE(0, rowid.ExitCode);
  EXPECT_NE(std::string::npos, rowid.Err.find("no such column: rowid")) << rowid.Err;
}

// The example shop, as written for SQLite: its script runs, makes the schema the model
// describes, and runs again over its own database.
TEST_F(SqliteScripts, ShopExampleMakesTheSchemaOfItsModelAndRunsAgain) {
  auto model = s_Shipped->Load(ExampleModel("shop-sqlite.qex"));
  const std::string script = (s_Folder / "shop.sql").string();
  s_Shipped->GenerateAll(*model, script);
  const std::string file = (s_Folder / "shop.db").string();
  const TProcessResult first = RunSqliteFile(file, script);
  ASSERT_EQ(0, first.ExitCode) << first.Err << "\n" << ReadWholeFile(script);
  TGenerationOptions options = GenerationOptionsFromModel(*model);
  SwitchOnAllSupportedOptions(options, *model);
  const TSchema expected = ExpectedSchema(*model, options.Integrity);
  EXPECT_EQ("",
            SchemaDifferences(expected, SqliteSchema(ReadSqliteCatalog(file)), SqliteComparison()));

  // The second run goes over the database the first one made. It must succeed and leave the same
  // schema.
  const TProcessResult second = RunSqliteFile(file, script);
  ASSERT_EQ(0, second.ExitCode) << second.Err;
  EXPECT_EQ("",
            SchemaDifferences(expected, SqliteSchema(ReadSqliteCatalog(file)), SqliteComparison()));
}

namespace {

// The shop's rows: two customers (the first with an address and an order of one line,
// paid and shipped from the main warehouse that the script inserts), a category tree, a
// supplier and its product in stock, a clerk under the boss, a second warehouse with a
// shipment of its own.
const char* const kShopRows = R"(
INSERT INTO customer (customer_id, customer_no, email, first_name, last_name) VALUES
  (1, 'C001', 'ann@example.com', 'Ann', 'Lee'), (2, 'C002', 'bob@example.com', 'Bob', 'Ray');
INSERT INTO address (customer_id, address_no, street, city, postal_code) VALUES (1, 1, 'Main 1', 'Brno', '60200');
INSERT INTO category (category_id, name) VALUES (1, 'Pens');
INSERT INTO category (category_id, name, parent_category_id) VALUES (2, 'Ink pens', 1);
INSERT INTO supplier (supplier_id, name, country_code) VALUES (1, 'Inkworks', 'CZ');
INSERT INTO product (product_id, sku, name, category_id, supplier_id) VALUES (1, 'PEN-1', 'Pen', 2, 1);
INSERT INTO employee (employee_id, email, first_name, last_name) VALUES (1, 'boss@example.com', 'Eva', 'Boss');
INSERT INTO employee (employee_id, email, first_name, last_name, manager_id) VALUES (2, 'clerk@example.com', 'Jan', 'Clerk', 1);
INSERT INTO "order" (order_id, customer_no, handled_by) VALUES (1, 'C001', 2);
INSERT INTO order_line (order_id, line_no, quantity, unit_price, product_id) VALUES (1, 1, 2, 5, 1);
INSERT INTO payment (payment_id, amount, method, order_id) VALUES (1, 10, 'card', 1);
INSERT INTO stock (product_id, warehouse_id, quantity) VALUES (1, 1, 5);
INSERT INTO shipment (shipment_id, order_id, customer_id, address_no) VALUES (1, 1, 1, 1);
INSERT INTO warehouse (warehouse_id, code, name, city) VALUES (2, 'EAST', 'East', 'Ostrava');
INSERT INTO shipment (shipment_id, order_id, warehouse_id) VALUES (2, 1, 2);
)";

// A statement that must fail, and the text its error must contain.
struct TRejectCase {
  const char* Rule;
  const char* Sql;
  const char* Error;
};

// A statement that must succeed, and a query whose rows show the rule acting.
struct TAcceptCase {
  const char* Rule;
  const char* Sql;
  const char* Query;
  TSqliteRows Expected;
};

}  // namespace

// The shop's database, with its rows, made by its script with the options given.
static std::string ShopDatabase(TShippedDefinitions& shipped, const fs::path& folder,
                                const std::string& name, bool restrictByTriggers) {
  // A fresh model each call. With restrictByTriggers, the two options LPARDELRESTDEKL and
  // LPARUPDRESTDEKL are switched off after all supported ones are on. The trigger test below
  // expects that to leave no RESTRICT on any key.
  auto model = shipped.Load(ExampleModel("shop-sqlite.qex"));
  TGenerationOptions options = GenerationOptionsFromModel(*model);
  SwitchOnAllSupportedOptions(options, *model);
  if (restrictByTriggers) {
    SetGenerationOption(options, "LPARDELRESTDEKL", false);
    SetGenerationOption(options, "LPARUPDRESTDEKL", false);
  }
  const std::string script = (folder / (name + ".sql")).string();
  shipped.Generate(*model, options, script);
  const std::string file = (folder / (name + ".db")).string();
  // Both rule tests use the name shop-rules, so the old file is removed and the script runs on a
  // new database.
  fs::remove(file);
  const TProcessResult run = RunSqliteFile(file, script);
  if (run.ExitCode != 0) throw std::runtime_error("the shop's script fails: " + run.Err);
  const TProcessResult rows = SqliteExec(file, kShopRows);
  if (rows.ExitCode != 0) throw std::runtime_error("the shop's rows fail: " + rows.Err);
  return file;
}

TEST_F(SqliteScripts, ShopRejectsRowsThatBreakItsRules) {
  // The base is built once per test. Each case copies it to shop-reject.db before running.
  const std::string base = ShopDatabase(*s_Shipped, s_Folder, "shop-rules", false);
  const std::vector<TRejectCase> cases = {
      {"not null",
       "INSERT INTO customer (customer_id, customer_no, first_name, last_name) VALUES (3, 'C003', "
       "'A', 'B');",
       "NOT NULL constraint failed: customer.email"},
      {"check of a user-defined type",
       "UPDATE customer SET email = 'nobody' WHERE customer_id = 2;",
       "CHECK constraint failed: email LIKE '_%@_%'"},
      {"named check", "UPDATE \"order\" SET status = 'lost';",
       "CHECK constraint failed: ck_order_status"},
      {"unique column", "INSERT INTO category (category_id, name) VALUES (3, 'Pens');",
       "UNIQUE constraint failed: category.name"},
      {"unique expression index",
       "UPDATE customer SET email = 'ANN@example.com' WHERE customer_id = 2;",
       "UNIQUE constraint failed: index 'ux_customer_email_lower'"},
      {"alternate key", "UPDATE customer SET customer_no = 'C001' WHERE customer_id = 2;",
       "UNIQUE constraint failed: customer.customer_no"},
      {"alternate key of two columns",
       "INSERT INTO supplier (supplier_id, name, country_code) VALUES (2, 'Inkworks', 'CZ');",
       "UNIQUE constraint failed: supplier.name, supplier.country_code"},
      {"child without parent", "INSERT INTO \"order\" (order_id, customer_no) VALUES (2, 'C999');",
       "FOREIGN KEY constraint failed"},
      {"child without its parent on two columns",
       "UPDATE shipment SET address_no = 9 WHERE shipment_id = 1;",
       "FOREIGN KEY constraint failed"},
      {"restrict delete", "DELETE FROM customer WHERE customer_id = 1;",
       "FOREIGN KEY constraint failed"},
      {"recursive restrict delete", "DELETE FROM category WHERE category_id = 1;",
       "FOREIGN KEY constraint failed"},
  };
  for (const TRejectCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::string file = (s_Folder / "shop-reject.db").string();
    fs::copy_file(base, file, fs::copy_options::overwrite_existing);
    const TProcessResult r = SqliteExec(file, c.Sql);
    EXPECT_NE(0, r.ExitCode) << c.Sql;
    EXPECT_NE(std::string::npos, r.Err.find(c.Error)) << r.Err;
  }
}

TEST_F(SqliteScripts, ShopTakesRowsThatKeepItsRulesAndItsRulesAct) {
  const std::string base = ShopDatabase(*s_Shipped, s_Folder, "shop-rules", false);
  // Warehouse 1, MAIN, comes from the text after the script, since the seed rows insert only
  // warehouse 2.
  const std::vector<TAcceptCase> cases = {
      {"the text after the script",
       "",
       "SELECT warehouse_id, code FROM warehouse ORDER BY 1",
       {{"1", "MAIN"}, {"2", "EAST"}}},
      {"defaults",
       "",
       "SELECT status, total, is_active FROM \"order\" JOIN customer USING (customer_no)",
       {{"new", "0", "1"}}},
      {"user trigger", "", "SELECT line_total FROM order_line", {{"10"}}},
      {"view", "", "SELECT customer_name FROM v_order_summary", {{"Ann Lee"}}},
      {"cascade delete",
       "DELETE FROM \"order\" WHERE order_id = 1;",
       "SELECT (SELECT count(*) FROM order_line) + (SELECT count(*) FROM payment) + "
       "(SELECT count(*) FROM shipment)",
       {{"0"}}},
      {"set null",
       "DELETE FROM employee WHERE employee_id = 2;",
       "SELECT handled_by IS NULL FROM \"order\"",
       {{"1"}}},
      {"recursive set null",
       "DELETE FROM employee WHERE employee_id = 1;",
       "SELECT manager_id IS NULL FROM employee",
       {{"1"}}},
      {"set null on two columns",
       "DELETE FROM address;",
       "SELECT customer_id IS NULL, address_no IS NULL FROM shipment WHERE shipment_id = 1",
       {{"1", "1"}}},
      {"set default",
       "DELETE FROM warehouse WHERE warehouse_id = 2;",
       "SELECT warehouse_id FROM shipment WHERE shipment_id = 2",
       {{"1"}}},
      {"update cascade on an alternate key",
       "UPDATE customer SET customer_no = 'C100' WHERE customer_id = 1;",
       "SELECT customer_no FROM \"order\"",
       {{"C100"}}},
  };
  for (const TAcceptCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::string file = (s_Folder / "shop-accept.db").string();
    fs::copy_file(base, file, fs::copy_options::overwrite_existing);
    const TProcessResult r = SqliteExec(file, c.Sql);
    ASSERT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ(c.Expected, SqliteRows(file, c.Query));
  }
}

// With the restrict rules implemented by triggers, the shop's script makes the triggers,
// they refuse what the declared rules refused, and no declared rule is left on the keys.
TEST_F(SqliteScripts, ShopRestrictRulesByTriggers) {
  const std::string base = ShopDatabase(*s_Shipped, s_Folder, "shop-triggers", true);
  const TSqliteCatalog catalog = ReadSqliteCatalog(base);
  // With the two options off, no key in any table may keep a RESTRICT action.
  for (const auto& [name, table] : catalog.Tables)
    for (const TSqliteForeignKey& fk : table.ForeignKeys) {
      EXPECT_NE("RESTRICT", fk.OnDelete) << name;
      EXPECT_NE("RESTRICT", fk.OnUpdate) << name;
    }
  EXPECT_EQ(1u, catalog.Triggers.count("RD_customer"));
  // Each parent still has a child in the seeded rows. The refusal must come from the trigger's
  // message, not from a declared key.
  const std::vector<TRejectCase> cases = {
      {"delete", "DELETE FROM customer WHERE customer_id = 1;",
       "Rows of order refer to the deleted row of customer"},
      {"recursive delete", "DELETE FROM category WHERE category_id = 1;",
       "Rows of category refer to the deleted row of category"},
      {"delete of a row that a second child refers to",
       "DELETE FROM warehouse WHERE warehouse_id = 1;",
       "Rows of stock refer to the deleted row of warehouse"},
  };
  for (const TRejectCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    const std::string file = (s_Folder / "shop-trigger-reject.db").string();
    fs::copy_file(base, file, fs::copy_options::overwrite_existing);
    const TProcessResult r = SqliteExec(file, c.Sql);
    EXPECT_NE(0, r.ExitCode) << c.Sql;
    EXPECT_NE(std::string::npos, r.Err.find(c.Error)) << r.Err;
  }
  // A parent without children goes.
  const TProcessResult free = SqliteExec(base, "DELETE FROM customer WHERE customer_id = 2;");
  EXPECT_EQ(0, free.ExitCode) << free.Err;
}

// The PostgreSQL shop converted to SQLite (without its procedures and user triggers, whose
// bodies are in another language), its script run on a new database.
struct TConvertedShop {
  std::unique_ptr<TModel> Source;
  std::unique_ptr<TModel> Model;
  std::string File;
};

// The source model is kept next to the converted one, because the type test reads its attributes.
// Procedures and user triggers aren't transferred, and the script runs on a new file.
static TConvertedShop ConvertedShop(TShippedDefinitions& shipped, const fs::path& folder) {
  TConvertedShop shop;
  shop.Source = shipped.Load(ExampleModel("shop.qex"));
  TTransferOptions transfer;
  transfer.StoredProcedures = false;
  transfer.UserDefinedTriggers = false;
  shop.Model = shipped.Convert(*shop.Source, TShippedDefinitions::kSqlite, transfer);
  const std::string script = (folder / "shop-converted.sql").string();
  shipped.GenerateAll(*shop.Model, script);
  shop.File = (folder / "shop-converted.db").string();
  fs::remove(shop.File);
  const TProcessResult run = RunSqliteFile(shop.File, script);
  if (run.ExitCode != 0)
    throw std::runtime_error("the converted shop's script fails: " + run.Err + "\n" +
                             ReadWholeFile(script));
  return shop;
}

TEST_F(SqliteScripts, ShopConvertedFromPostgresRunsAndMakesTheSchemaOfTheConvertedModel) {
  const TConvertedShop shop = ConvertedShop(*s_Shipped, s_Folder);
  TGenerationOptions options = GenerationOptionsFromModel(*shop.Model);
  SwitchOnAllSupportedOptions(options, *shop.Model);
  EXPECT_EQ("", SchemaDifferences(ExpectedSchema(*shop.Model, options.Integrity),
                                  SqliteSchema(ReadSqliteCatalog(shop.File)), SqliteComparison()));
}

// Each column of the converted shop has the type of the same meaning (the source
// database's conversion lists decide).
TEST_F(SqliteScripts, ShopConvertedFromPostgresHasTheNaturalTypes) {
  const TConvertedShop shop = ConvertedShop(*s_Shipped, s_Folder);
  // The type each PostgreSQL type becomes ("" keeps length and scale as they were).
  const std::map<std::string, std::string> natural = {
      {"INTEGER", "INTEGER"},
      {"BIGINT", "BIGINT"},
      {"SMALLINT", "SMALLINT"},
      {"SERIAL", "INTEGER"},
      {"BIGSERIAL", "INTEGER"},
      {"NUMERIC", ""},
      {"REAL", "REAL"},
      {"DOUBLE PRECISION", "REAL"},
      {"VARCHAR", ""},
      {"CHAR", ""},
      {"TEXT", "TEXT"},
      {"DATE", "DATE"},
      {"TIME", "TIME"},
      {"TIMESTAMP", "DATETIME"},
      {"TIMESTAMPTZ", "DATETIME"},
      {"BOOLEAN", "BOOLEAN"},
      {"BYTEA", "BLOB"},
      {"UUID", "CHAR(36)"},
      {"JSONB", "TEXT"},
      {"INTERVAL", "VARCHAR(30)"},
      {"TIMETZ", "TIME"},
      {"INTEGER GENERATED BY DEFAULT AS IDENTITY", "INTEGER"}};
  const TSqliteCatalog catalog = ReadSqliteCatalog(shop.File);
  int checked = 0;
  for (const TEntity* e : shop.Source->Entities) {
    for (const TAttribute* a : shop.Source->Attributes) {
      if (a->EntityId != e->ID) continue;
      SCOPED_TRACE(e->TableName + "." + a->ColName);
      const std::string pgType = SQLDataType(*shop.Source, *a);
      // The name before '(' is looked up. NUMERIC(10,2) finds NUMERIC with an empty value, so
      // NUMERIC(10,2) is expected. A type without '(' is looked up whole, such as the IDENTITY
      // form.
      const auto to = natural.find(pgType.substr(0, pgType.find('(')));
      ASSERT_NE(natural.end(), to) << pgType;
      const TSqliteTable* table = catalog.Table(e->TableName);
      ASSERT_NE(nullptr, table);
      // The converted database is searched with the source's table and column names, so the
      // conversion must keep them.
      const TSqliteColumn* column = table->Column(a->ColName);
      ASSERT_NE(nullptr, column);
      EXPECT_EQ(to->second.empty() ? pgType : to->second, column->Type);
      ++checked;
    }
  }
  // At least one column must have been checked, so the test can't pass by finding no entities.
  EXPECT_LT(0, checked);
}
