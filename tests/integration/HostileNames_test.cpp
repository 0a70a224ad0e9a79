// A model whose names hold every kind of quote, semicolons, comment markers, blanks,
// non-ASCII letters, key words and the characters that string literals and function
// bodies treat specially: each shipped definition's script runs on its server, creates
// exactly those names (read back from the catalog) and its integrity triggers still work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "integration/MariaDbSupport.h"
#include "integration/PostgresSupport.h"
#include "integration/SqliteSupport.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

using TNames = std::set<std::pair<std::string, std::string>>;

// Holds a double quote, a single quote, a semicolon, a line-comment marker and a block comment. If
// it is pasted unquoted or unescaped into a statement, a string literal or a trigger message, the
// script breaks. Each orphan test looks for this exact text in the server's error.
const char* const kParent = "Pa\"rent's; -- /*x*/";
// A key word, so it works as a table name only when the script quotes it.
const char* const kChild = "select";
// Mixes a non-ASCII letter, the $$ that can delimit PostgreSQL function bodies, a backslash and
// MariaDB's backtick quote. This table takes part in no relationship; it exists only so its names
// can be read back from the catalog.
const char* const kOther = "Kč $$ tab\\le `q`";
// Reads like a list of statements, so an unquoted index name would end the CREATE INDEX early. The
// tests count indexes with exactly this name.
const char* const kIndex = "ix; DROP TABLE victim; --";
// Each column packs several hazards, among them a percent sign like the ones the model's name
// templates put around placeholders, and the mixed-case key word "Order".
const char* const kChildColumns[] = {"a`b /*c*/", "it's $$ 50%", "Kč back\\slash", "Order",
                                     "x\"; DELETE FROM y; --"};

// Opened in binary mode so the text comes back byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Looks the type up by name in the model's definition. When it is missing, the failure is recorded
// without stopping and 0 is returned, so the model is still built and the test fails on its later
// checks.
std::int32_t IntegerType(TModel& m) {
  for (TDataType* t : m.Definition->DataTypes())
    if (t->Name == "Integer") return t->ID;
  ADD_FAILURE() << "no Integer type";
  return 0;
}

// Uses the same text for the model name and the column name, so the script's column carries the
// hostile string unchanged.
TAttribute* Column(TModel& m, TEntity& e, const std::string& name, std::int32_t type) {
  TAttribute* a = AddAttributeFor(m, e);
  a->Name = a->ColName = name;
  a->DataTypeId = type;
  return a;
}

// The parent's key reaches the child through a relationship whose delete and child-insert
// rules are implemented by triggers (their names and messages carry the table names).
std::unique_ptr<TModel> HostileModel(TShippedDefinitions& shipped, std::int32_t databaseId) {
  auto model = shipped.New(databaseId);
  TModel& m = *model;
  const std::int32_t integer = IntegerType(m);
  // Every table gets one integer, NOT NULL key column. The key names add an embedded double quote,
  // the key word "from" and $$.
  auto table = [&](const char* name, const char* key) {
    TEntity* e = AddEntity(m);
    e->Name = e->TableName = name;
    TAttribute* id = Column(m, *e, key, integer);
    id->SetPK(true);
    id->NotNull = true;
    return e;
  };
  TEntity* parent = table(kParent, "Id \"P\"");
  TEntity* child = table(kChild, "from");
  table(kOther, "k$$ey");
  TAttribute* first = nullptr;
  for (const char* name : kChildColumns) {
    TAttribute* a = Column(m, *child, name, integer);
    if (!first) first = a;
  }
  // One item at ordinal 1, so the index name is the only hostile part the index adds.
  TIndex* index = AddIndex(m, *child);
  index->Name = kIndex;
  TIndex_Item* item = m.IndexItems.AddNew();
  item->IndexId = index->ID;
  item->AttributeId = first->ID;
  item->Ordinal = 1;

  // Non-identifying, so the parent's key column moves into "select" as an ordinary column. The
  // orphan inserts write it under the parent's key name, "Id \"P\"".
  TRelace* r = CreateRelationship(m, parent->ID, child->ID, rtNonIdentifying);
  r->Name = "has";
  // Both rules restrict, and their Dri fields are 2, which asks for a trigger instead of a
  // declared rule. The child-insert trigger is what refuses the orphan rows in the tests.
  r->ParentDeleteIntegrity = irRestrict;
  r->DriParDelRestrict = 2;
  r->ChildInsertIntegrity = irRestrict;
  r->DriChildInsRestrict = 2;
  return model;
}

// Every table and column the model says the script creates.
TNames ModelNames(const TModel& m) {
  // Pairs each table name with every attribute whose EntityId is that table's ID, migrated key
  // columns included. A table without columns adds nothing, just as the catalog queries list only
  // columns.
  TNames names;
  for (const TEntity* e : m.Entities)
    for (const TAttribute* a : m.Attributes)
      if (a->EntityId == e->ID) names.emplace(e->TableName, a->ColName);
  return names;
}

// Rows of any other width are skipped, and duplicate pairs collapse in the set.
TNames AsNames(const std::vector<std::vector<std::string>>& rows) {
  TNames names;
  for (const auto& row : rows)
    if (row.size() == 2) names.emplace(row[0], row[1]);
  return names;
}

// Writes the sorted pairs one per line in brackets. Equal sets give equal strings, and a failing
// comparison shows which names are extra or missing.
std::string Listed(const TNames& names) {
  std::string out;
  for (const auto& [table, column] : names) out += "[" + table + "].[" + column + "]\n";
  return out;
}

// Names at the database's length limit whose derived names (trigger names, foreign-key
// constraint names) must be cut: three parents whose names differ only at the end, each
// with a parent-delete rule by trigger, related to one child by relationships whose
// constraint names agree after the cut.
std::unique_ptr<TModel> LongNamesModel(TShippedDefinitions& shipped, std::int32_t databaseId,
                                       std::size_t limit) {
  auto model = shipped.New(databaseId);
  TModel& m = *model;
  const std::int32_t integer = IntegerType(m);
  // With limit 63 the stem is 59 a's, and "_one" brings the table name to exactly 63 characters.
  // The limit must be at least 4.
  const std::string stem(limit - 4, 'a');
  auto table = [&](const std::string& name) {
    TEntity* e = AddEntity(m);
    e->Name = e->TableName = name;
    // The key column is the name's last three characters plus "_id", e.g. "one_id", which is short
    // and different for every table.
    TAttribute* id = Column(m, *e, name.substr(name.size() - 3) + "_id", integer);
    id->SetPK(true);
    id->NotNull = true;
    return e;
  };
  TEntity* one = table(stem + "_one");
  TEntity* two = table(stem + "_two");
  TEntity* three = table(stem + "_thr");
  TEntity* child = table(stem + "_kid");
  int n = 0;
  // Three relationships into one child, one per parent. Each has its own parent-delete trigger,
  // named from a parent name that differs from the others only in its last three characters.
  for (TEntity* parent : {one, two, three}) {
    TRelace* r = CreateRelationship(m, parent->ID, child->ID, rtNonIdentifying);
    r->Name = "r" + std::to_string(++n);
    // For PostgreSQL this expands to "fk_", the 63-character child name and "_r1", 69 characters
    // in all. Cut to 63, all three would read "fk_" plus the first 60 characters of the child
    // name, so the generator has to keep them apart; the distinct-name counts check that.
    r->FKConstraint = "fk_%childtablename%_%relname%";
    r->ParentDeleteIntegrity = irRestrict;
    r->DriParDelRestrict = 2;
  }
  return model;
}

class HostileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at once from sharing files.
    m_Folder = fs::temp_directory_path() / ("veltrand_hostile_" + std::to_string(::getpid()));
    fs::create_directories(m_Folder);
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  // The model's script for the database, with every supported option on.
  std::string Generate(std::int32_t id, std::unique_ptr<TModel>& model, fs::path& file) {
    model = HostileModel(m_Shipped, id);
    // Every supported option is switched on, so the script holds all the definition can write,
    // including the drop statements the second run relies on.
    TGenerationOptions options = GenerationOptionsFromModel(*model);
    SwitchOnAllSupportedOptions(options, *model);
    file = m_Folder / ("hostile-" + std::to_string(id) + ".sql");
    m_Shipped.Generate(*model, options, file);
    return ReadText(file);
  }

  TShippedDefinitions m_Shipped;
  fs::path m_Folder;
};

TEST_F(HostileNamesTest, PostgresCreatesExactlyTheNames) {
  std::unique_ptr<TModel> model;
  fs::path file;
  const std::string script = Generate(TShippedDefinitions::kPostgres, model, file);
  TScratchPostgres server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // Created through the server's postgres database, so the script starts in an empty one.
  ASSERT_EQ(0, server.Query("postgres", "CREATE DATABASE hostile").ExitCode);
  const TProcessResult run = server.RunFile("hostile", file.string());
  ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << script;
  // The script runs twice: its drop statements find the same names.
  const TProcessResult again = server.RunFile("hostile", file.string());
  EXPECT_EQ(0, again.ExitCode) << again.Err;

  // Only user columns of ordinary tables in the public schema: attnum > 0 leaves out system
  // columns, and attisdropped leaves out dropped ones.
  const TNames held = AsNames(PgRows(
      server, "hostile",
      "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND "
      "c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"));
  // Compared both ways, so a name the script mangled shows up both as missing and as extra.
  EXPECT_EQ(Listed(ModelNames(*model)), Listed(held));
  // A count query returns one row; "1" means an index with exactly this name exists.
  const auto indexes = PgRows(
      server, "hostile", "SELECT count(*) FROM pg_indexes WHERE indexname = " + SqlText(kIndex));
  ASSERT_EQ(1u, indexes.size());
  EXPECT_EQ("1", indexes[0][0]);

  // The child-insert trigger refuses a row without its parent, with the names in its message.
  const TProcessResult orphan =
      server.Query("hostile", "INSERT INTO \"select\" (\"from\", \"Id \"\"P\"\"\") VALUES (1, 7)");
  EXPECT_NE(0, orphan.ExitCode);
  EXPECT_NE(std::string::npos, orphan.Err.find("No row of Pa\"rent's; -- /*x*/")) << orphan.Err;
}

TEST_F(HostileNamesTest, MariaDbCreatesExactlyTheNames) {
  std::unique_ptr<TModel> model;
  fs::path file;
  const std::string script = Generate(TShippedDefinitions::kMariaDb, model, file);
  TScratchMariaDb server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // utf8mb4, so the non-ASCII names are stored as written.
  ASSERT_EQ(0, server.Query("mysql", "CREATE DATABASE hostile CHARACTER SET utf8mb4").ExitCode);
  const TProcessResult run = server.RunFile("hostile", file.string());
  ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << script;
  const TProcessResult again = server.RunFile("hostile", file.string());
  EXPECT_EQ(0, again.ExitCode) << again.Err;

  const TNames held = AsNames(MariaRows(
      server, "hostile",
      "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = "
      "DATABASE()"));
  EXPECT_EQ(Listed(ModelNames(*model)), Listed(held));
  const auto indexes = MariaRows(
      server, "hostile",
      "SELECT count(*) FROM information_schema.statistics WHERE table_schema = DATABASE() AND "
      "index_name = " +
          SqlText(kIndex));
  ASSERT_EQ(1u, indexes.size());
  EXPECT_EQ("1", indexes[0][0]);

  const TProcessResult orphan =
      server.Query("hostile", "INSERT INTO `select` (`from`, `Id \"P\"`) VALUES (1, 7)");
  EXPECT_NE(0, orphan.ExitCode);
  EXPECT_NE(std::string::npos, orphan.Err.find("No row of Pa\"rent's; -- /*x*/")) << orphan.Err;
}

TEST_F(HostileNamesTest, SqliteCreatesExactlyTheNames) {
  std::unique_ptr<TModel> model;
  fs::path file;
  const std::string script = Generate(TShippedDefinitions::kSqlite, model, file);
  // SQLite needs no server: the database is a file in the test's folder, and the script text goes
  // straight to SqliteExec.
  const std::string database = (m_Folder / "hostile.db").string();
  const TProcessResult run = SqliteExec(database, script);
  ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << script;
  const TProcessResult again = SqliteExec(database, script);
  EXPECT_EQ(0, again.ExitCode) << again.Err;

  const TNames held = AsNames(
      SqliteRows(database,
                 "SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p "
                 "WHERE m.type = 'table'"));
  EXPECT_EQ(Listed(ModelNames(*model)), Listed(held));
  const auto indexes =
      SqliteRows(database, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = " +
                               SqlText(kIndex));
  ASSERT_EQ(1u, indexes.size());
  EXPECT_EQ("1", indexes[0][0]);

  const TProcessResult orphan =
      SqliteExec(database, "INSERT INTO \"select\" (\"from\", \"Id \"\"P\"\"\") VALUES (1, 7);");
  EXPECT_NE(0, orphan.ExitCode);
  EXPECT_NE(std::string::npos, orphan.Err.find("No row of Pa\"rent's; -- /*x*/")) << orphan.Err;
}

TEST_F(HostileNamesTest, DerivedNamesStayWithinTheLimitAndApart) {
  std::unique_ptr<TModel> model;
  fs::path file;
  {
    // 63 is the PostgreSQL identifier limit, so every derived name longer than that has to be cut.
    model = LongNamesModel(m_Shipped, TShippedDefinitions::kPostgres, 63);
    TGenerationOptions options = GenerationOptionsFromModel(*model);
    SwitchOnAllSupportedOptions(options, *model);
    file = m_Folder / "long-postgres.sql";
    m_Shipped.Generate(*model, options, file);
    // The server object lives only in this block, so the PostgreSQL and MariaDB parts each run
    // against their own.
    TScratchPostgres server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_EQ(0, server.Query("postgres", "CREATE DATABASE long_names").ExitCode);
    const TProcessResult run = server.RunFile("long_names", file.string());
    ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << ReadText(file);
    // One trigger function for each parent, none replacing another's.
    EXPECT_EQ("3", PgRows(server, "long_names",
                          "SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON "
                          "n.oid = p.pronamespace WHERE n.nspname = 'public'")[0][0]);
    // Foreign keys of the whole database, counted by distinct name. Cut names that coincided would
    // count fewer than three.
    EXPECT_EQ(
        "3", PgRows(server, "long_names",
                    "SELECT count(DISTINCT conname) FROM pg_constraint WHERE contype = 'f'")[0][0]);
  }
  {
    // 64 is MariaDB's identifier limit; the same shape of model is built again with names that
    // long.
    model = LongNamesModel(m_Shipped, TShippedDefinitions::kMariaDb, 64);
    TGenerationOptions options = GenerationOptionsFromModel(*model);
    SwitchOnAllSupportedOptions(options, *model);
    file = m_Folder / "long-mariadb.sql";
    m_Shipped.Generate(*model, options, file);
    TScratchMariaDb server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_EQ(0, server.Query("mysql", "CREATE DATABASE long_names").ExitCode);
    const TProcessResult run = server.RunFile("long_names", file.string());
    ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << ReadText(file);
    // MariaDB triggers are counted directly, one for each parent-delete rule.
    EXPECT_EQ("3", MariaRows(server, "long_names",
                             "SELECT count(*) FROM information_schema.triggers WHERE "
                             "trigger_schema = DATABASE()")[0][0]);
    // One row per foreign key in the schema; three means each relationship got its own.
    EXPECT_EQ("3", MariaRows(server, "long_names",
                             "SELECT count(*) FROM information_schema.referential_constraints "
                             "WHERE constraint_schema = DATABASE()")[0][0]);
  }
}

}  // namespace
