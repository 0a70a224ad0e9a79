// Descriptions are user text: quotes, backslashes and comment ends in them reach each
// database's comments without breaking the statement or running as SQL.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <memory>

#include "core/Attribute.h"
#include "core/DataType.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// Every character that a literal or a comment could end on, and an attempt to run SQL.
const std::string kTableText = R"(It's a "note" \ of $d$ and */ end'); DROP TABLE note_book; --)";
// Being a raw string, this holds a backslash followed by the letter n rather than a line end, so
// the test checks that a backslash escape is stored as written and not turned into a control
// character.
const std::string kColumnText = R"(O'Brien's key \n "quoted" */)";

// Turns each byte into two upper-case hex digits, high half first, so "'" (0x27) becomes "27"; the
// tests compare hex so that quotes, backslashes and line ends in the stored text need no escaping
// in the servers' output.
std::string Hex(const std::string& text) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // The byte is unsigned, so a UTF-8 byte above 127 still indexes the digit table with a value
    // from 0 to 15.
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A query's one value without its line end, hex digits in upper case.
std::string TrimmedUpper(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // PostgreSQL's encode(..., 'hex') writes lower-case digits while MariaDB's HEX writes upper
  // case; upper-casing both lets either result match Hex.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class DescriptionTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps two runs of this suite on one machine from sharing or deleting each
    // other's files.
    s_Folder = fs::temp_directory_path() / ("veltrand_descriptions_" + std::to_string(::getpid()));
    fs::create_directories(s_Folder);
  }
  static void TearDownTestSuite() { fs::remove_all(s_Folder); }

  // A one-table model with the texts as its descriptions, and its script.
  fs::path Script(std::int32_t databaseId, const std::string& name) {
    // Each call builds a new model for the given database, so the three scripts never share
    // objects.
    auto model = Shipped.New(databaseId);
    TEntity* e = AddEntity(*model);
    e->Name = e->TableName = "note_book";
    e->Description = {kTableText};
    TAttribute* a = AddAttributeFor(*model, *e);
    a->Name = a->ColName = "note_id";
    // Definitions call the integer type INTEGER or INT; if several types match, the last one wins.
    for (const TDataType* t : model->Definition->DataTypes())
      if (t->PhysicalName == "INTEGER" || t->PhysicalName == "INT") a->DataTypeId = t->ID;
    a->SetPK(true);
    a->NotNull = true;
    a->Description = kColumnText;
    const fs::path file = s_Folder / name;
    Shipped.GenerateAll(*model, file);
    return file;
  }

  TShippedDefinitions Shipped;
  static fs::path s_Folder;
};

// The static member is not inline, so it needs this one definition outside the class.
fs::path DescriptionTextsTest::s_Folder;

TEST_F(DescriptionTextsTest, PostgresKeepsThemAsComments) {
  TScratchPostgres server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  // The script is run inside "notes", so the database must exist before RunFile.
  ASSERT_EQ(0, server.Query("postgres", "CREATE DATABASE notes").ExitCode);
  const TProcessResult run =
      server.RunFile("notes", Script(TShippedDefinitions::kPostgres, "pg.sql"));
  ASSERT_EQ(0, run.ExitCode) << run.Err;
  // Column number 1 is note_id, the table's only column.
  const TProcessResult r = server.Query(
      "notes",
      "SELECT encode(convert_to(obj_description('note_book'::regclass, 'pg_class'), 'UTF8'), "
      "'hex') "
      "|| '|' || encode(convert_to(col_description('note_book'::regclass, 1), 'UTF8'), 'hex')");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // TrimmedUpper removes the line end that the client adds after the single value.
  EXPECT_EQ(Hex(kTableText) + "|" + Hex(kColumnText), TrimmedUpper(r.Out));
}

TEST_F(DescriptionTextsTest, MariaDbKeepsThemAsComments) {
  TScratchMariaDb server;
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  ASSERT_EQ(0, server.Query("", "CREATE DATABASE notes CHARACTER SET utf8mb4").ExitCode);
  const TProcessResult run =
      server.RunFile("notes", Script(TShippedDefinitions::kMariaDb, "maria.sql"));
  ASSERT_EQ(0, run.ExitCode) << run.Err;
  const TProcessResult r = server.Query(
      "notes",
      "SELECT CONCAT(HEX(t.TABLE_COMMENT), '|', HEX(c.COLUMN_COMMENT)) FROM "
      "information_schema.TABLES t JOIN information_schema.COLUMNS c ON c.TABLE_SCHEMA = "
      "t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME WHERE t.TABLE_SCHEMA = 'notes'");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ(Hex(kTableText) + "|" + Hex(kColumnText), TrimmedUpper(r.Out));
}

TEST_F(DescriptionTextsTest, SqliteKeepsThemInTheTableText) {
  const fs::path db = s_Folder / "notes.sqlite";
  const TProcessResult run =
      RunSqliteFile(db.string(), Script(TShippedDefinitions::kSqlite, "sqlite.sql"));
  ASSERT_EQ(0, run.ExitCode) << run.Err;
  // The table holds its rows, and its text holds the descriptions, a comment end in
  // them written "* /".
  const TProcessResult rows = QuerySqlite(db.string(), "SELECT count(*) FROM note_book");
  ASSERT_EQ(0, rows.ExitCode) << rows.Err;
  const TProcessResult r =
      QuerySqlite(db.string(), "SELECT sql FROM sqlite_master WHERE name = 'note_book'");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Because the whole text sits inside a block comment, its quote, semicolon and "--" stay as
  // written.
  EXPECT_NE(std::string::npos,
            r.Out.find(R"(/* It's a "note" \ of $d$ and * / end'); DROP TABLE note_book; -- */)"))
      << r.Out;
  EXPECT_NE(std::string::npos, r.Out.find(R"(/* O'Brien's key \n "quoted" * / */)")) << r.Out;
}

}  // namespace
