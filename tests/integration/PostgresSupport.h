#pragma once
// Reading a PostgreSQL database back from its catalog, and what a model says that
// database should hold, in the same plain form, so that a test can compare the two.
//
//   TPgSchema actual = ReadPgSchema(server, "shop");
//   TPgSchema expected = ExpectedPgSchema(model);
//   for (const std::string& d : ComparePgSchemas(expected, actual)) ADD_FAILURE() << d;

#include <map>
#include <string>
#include <vector>

class TModel;
class TScratchPostgres;

struct TPgColumn {
  // As the catalog prints it: "character varying(80)", "numeric(12,2)", a domain's name.
  std::string Type;
  bool NotNull = false;
  // The default expression without its type casts; empty for none.
  std::string Default;
};

struct TPgForeignKey {
  std::string Columns;        // child columns joined by ","
  std::string Parent;         // parent table
  std::string ParentColumns;  // joined by ","
  // The catalog's rule letters: a no action, r restrict, c cascade, n set null, d set default.
  char OnUpdate = 'a';
  char OnDelete = 'a';
};

struct TPgTable {
  std::map<std::string, TPgColumn> Columns;
  std::string PrimaryKey;                 // columns joined by ","; empty without one
  std::vector<std::string> UniqueKeys;    // each the columns joined by ",", sorted
  std::vector<TPgForeignKey> ForeignKeys; // sorted by columns
  std::string Comment;
  std::map<std::string, std::string> ColumnComments;
};

struct TPgIndex {
  std::string Table;
  bool Unique = false;
  // The key part of the index definition, e.g. "(lower((email)::text))" or "(a DESC, b)",
  // and its WHERE clause; only filled when read from the catalog.
  std::string Definition;
};

struct TPgSchema {
  std::map<std::string, TPgTable> Tables;
  std::map<std::string, TPgIndex> Indexes;  // not those behind constraints
  std::vector<std::string> Views;           // sorted
};

// Rows of a query, split at "|"; fails the calling test when the query fails.
std::vector<std::vector<std::string>> PgRows(const TScratchPostgres& server,
                                             const std::string& database,
                                             const std::string& sql);

TPgSchema ReadPgSchema(const TScratchPostgres& server, const std::string& database);

// What the model's script must create with every option on: its generated entities,
// their columns (types as the catalog names them), keys, foreign keys with their declared
// rules, indexes, views and descriptions.
TPgSchema ExpectedPgSchema(const TModel& model);

// The catalog's name for a type written in SQL: "VARCHAR(80)" gives
// "character varying(80)", "SERIAL" gives "integer".
std::string PgCatalogType(const std::string& typeSql);

// One line per difference; empty when the two agree. Index definitions are compared only
// when the expected one is given.
std::vector<std::string> ComparePgSchemas(const TPgSchema& expected, const TPgSchema& actual);
