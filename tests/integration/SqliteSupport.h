#pragma once
// Reading an SQLite database file back for the script tests: statements run through the
// sqlite3 shell with the foreign-key rules on, and the catalog (tables with their columns,
// keys, foreign keys and indexes, views, triggers) read from sqlite_master and the
// table-valued pragmas.
//
//   TSqliteCatalog catalog = ReadSqliteCatalog("/tmp/x.db");
//   const TSqliteTable* t = catalog.Table("order");

#include <map>
#include <string>
#include <vector>

#include "integration/ModelSchema.h"
#include "support/RunProcess.h"

using TSqliteRow = std::vector<std::string>;
using TSqliteRows = std::vector<TSqliteRow>;

// Runs statements with the foreign-key rules on, stopping at the first error.
TProcessResult SqliteExec(const std::string& databaseFile, const std::string& sql);
// The rows of a query (fields may hold any character but the unit and record separators);
// raises std::runtime_error with the shell's message when the query fails.
TSqliteRows SqliteRows(const std::string& databaseFile, const std::string& sql);
// An SQL string literal of the text.
std::string SqlText(const std::string& text);

struct TSqliteColumn {
  std::string Name;
  std::string Type;
  bool NotNull = false;
  // The default as written, "" for none.
  std::string Default;
  // Position in the primary key from 1, 0 outside it.
  int PrimaryKey = 0;
};

struct TSqliteForeignKey {
  std::string Parent;
  std::vector<std::string> Columns;
  std::vector<std::string> ParentColumns;
  std::string OnUpdate;
  std::string OnDelete;
};

struct TSqliteIndex {
  std::string Name;
  bool Unique = false;
  // "c" an index of its own, "u" a UNIQUE constraint, "pk" the primary key.
  std::string Origin;
  bool Partial = false;
  // Column names, "<expr>" for an expression, each followed by " DESC" when descending.
  std::vector<std::string> Items;
  // The CREATE INDEX statement ("" for the indexes of constraints).
  std::string Sql;
};

struct TSqliteTable {
  std::string Name;
  // The CREATE TABLE statement as the database keeps it.
  std::string Sql;
  std::vector<TSqliteColumn> Columns;
  std::vector<TSqliteForeignKey> ForeignKeys;
  std::vector<TSqliteIndex> Indexes;

  const TSqliteColumn* Column(const std::string& name) const;
  const TSqliteIndex* Index(const std::string& name) const;
  // The unique indexes (constraints and unique indexes) as their item lists.
  std::vector<std::vector<std::string>> UniqueKeys() const;
};

struct TSqliteCatalog {
  std::map<std::string, TSqliteTable> Tables;
  // Name → statement.
  std::map<std::string, std::string> Views;
  std::map<std::string, std::string> Triggers;

  const TSqliteTable* Table(const std::string& name) const;
  std::vector<std::string> TableNames() const;
};

// Everything of the database's schema but the database's own tables.
TSqliteCatalog ReadSqliteCatalog(const std::string& databaseFile);

// The catalog in the form of the model's schema: foreign keys without an action show as
// rules of "NONE"; comments are read from the statements (the database keeps none of its
// own, the script writes the descriptions as comments inside CREATE TABLE); tables named
// in `skip` (made by texts of the script, not by the model) are left out.
TSchema SqliteSchema(const TSqliteCatalog& catalog, const std::vector<std::string>& skip = {});
// How the database's catalog compares with the model: type names in upper case without
// blanks, a default in brackets as the same default without them, no constraint names
// (the catalog does not keep them; the tests read them from the statements).
TSchemaComparison SqliteComparison();
