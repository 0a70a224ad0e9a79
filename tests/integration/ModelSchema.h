#pragma once
// What a model says its database holds, as plain structs, and a comparison with what a
// server's catalog holds. Each database's test reads its catalog into the same structs
// and names the normalisation its catalog needs (type spellings, default texts).
//
//   TSchema expected = ExpectedSchema(*model, options.Integrity);
//   TSchema actual = ReadPostgresSchema(server);          // the test's own reader
//   TSchemaComparison how;
//   how.Type = [](std::string t) { ... "character varying(80)" -> "VARCHAR(80)" ... };
//   EXPECT_EQ("", SchemaDifferences(expected, actual, how));

#include <functional>
#include <string>
#include <vector>

#include "gen/gener2.h"

class TModel;

struct TColumnSchema {
  std::string Name;
  // The SQL type text, e.g. "VARCHAR(80)" (the model's: the definition's physical name
  // with length and scale; a foreign key of a type with an export type has that type).
  std::string Type;
  bool NotNull = false;
  // The default text as the model writes it; "" for none.
  std::string Default;
  // The check text as the model writes it; "" for none.
  std::string Check;
  std::string Comment;
};

struct TKeySchema {
  std::string Name;
  std::vector<std::string> Columns;
};

// Rules are "NONE", "RESTRICT", "CASCADE", "SET NULL" or "SET DEFAULT".
struct TForeignKeySchema {
  std::string Name;
  std::vector<std::string> Columns;
  std::string ParentTable;
  std::vector<std::string> ParentColumns;
  std::string UpdateRule = "NONE";
  std::string DeleteRule = "NONE";
  // False when the rule is implemented by a trigger (the catalog then shows no action).
  bool UpdateDeclared = false;
  bool DeleteDeclared = false;
};

struct TIndexSchema {
  std::string Name;
  bool Unique = false;
  // Columns in order, a descending one as "COL DESC"; empty for an expression index.
  std::vector<std::string> Columns;
  std::string Expression;
  std::string Filter;
};

struct TTableSchema {
  std::string Name;
  std::vector<TColumnSchema> Columns;
  std::vector<std::string> PrimaryKey;
  // Alternate keys and unique attributes (one-column keys named by their constraint).
  std::vector<TKeySchema> UniqueKeys;
  std::vector<TForeignKeySchema> ForeignKeys;
  std::vector<TIndexSchema> Indexes;
  std::string Comment;

  const TColumnSchema* Column(const std::string& name) const;
};

struct TSchema {
  std::vector<TTableSchema> Tables;
  std::vector<std::string> Views;

  const TTableSchema* Table(const std::string& name) const;
};

// The model's tables (every entity), columns, keys, relationships that propagate keys,
// indexes and views. `integrity` decides, for rules a relationship leaves to the model,
// whether the rule is declared (as the generation run decides).
TSchema ExpectedSchema(const TModel& model, const TIntegrityChoices& integrity);

// How to compare: each function maps a text of either side to a common form (identity
// when unset). Names compare without regard to letter case.
struct TSchemaComparison {
  std::function<std::string(const std::string&)> Type;
  std::function<std::string(const std::string&)> Default;
  bool Defaults = true;
  bool Comments = true;
  // Compare the names of primary, unique and foreign keys and indexes (off where the
  // database invents its own names).
  bool ConstraintNames = true;
  // Compare the declared rules of foreign keys (only declared rules reach the catalog; a
  // rule of "NONE" or by trigger shows as the database's no-action form, compared as NONE).
  bool Rules = true;
  bool Indexes = true;
  bool Views = true;
};

// Every difference, one a line; "" when the schemas match.
std::string SchemaDifferences(const TSchema& expected, const TSchema& actual,
                              const TSchemaComparison& how);
