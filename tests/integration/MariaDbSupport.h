#pragma once
// Reading a MariaDB database back from its catalog into the shared schema structs, the
// model's expected schema as this database keeps it, and the normalisation its catalog
// needs for the comparison.
//
//   TMariaCatalog held = ReadMariaCatalog(server, "shop");
//   TSchema wanted = MariaExpectedSchema(*model, options.Integrity);
//   EXPECT_EQ("", SchemaDifferences(wanted, held.Schema, MariaComparison()));

#include <map>
#include <string>
#include <vector>

#include "gen/gener2.h"
#include "integration/ModelSchema.h"
#include "support/ScratchDatabases.h"

class TModel;

struct TMariaCatalog {
  TSchema Schema;
  // Check constraints: table -> constraint name -> clause as the catalog spells it.
  std::map<std::string, std::map<std::string, std::string>> Checks;
  // Routines (procedures and functions) and triggers, sorted by name.
  std::vector<std::string> Routines;
  std::vector<std::string> Triggers;
};

// Runs a query and splits the client's batch output into rows of unescaped fields;
// std::runtime_error with the client's message when the query fails.
std::vector<std::vector<std::string>> MariaRows(const TScratchMariaDb& server,
                                                const std::string& database,
                                                const std::string& sql);

// The database's tables with columns, keys, foreign keys, indexes and comments; views,
// checks, routines and triggers. A foreign-key rule the catalog shows as RESTRICT or NO
// ACTION reads as not declared (the database does not tell an explicit RESTRICT from
// none); a unique index of one column reads as a unique key, not as an index.
TMariaCatalog ReadMariaCatalog(const TScratchMariaDb& server, const std::string& database);

// The model's expected schema as the generated script leaves it on this database:
// expression indexes and unique partial indexes are left out, a plain partial index
// covers every row, a declared RESTRICT reads as none (see ReadMariaCatalog), a unique
// column without a constraint name is named after its column, a unique index is a
// unique key, and a foreign key's name is its relationship's name pattern filled in.
TSchema MariaExpectedSchema(const TModel& model, const TIntegrityChoices& integrity);

// Type spellings ("INT" and "int(11)", "BOOLEAN" and "tinyint(1)", "JSON" and "longtext")
// and default texts ("0" and "0.00", CURRENT_TIMESTAMP and current_timestamp()) in one form.
TSchemaComparison MariaComparison();
std::string NormalMariaType(const std::string& text);
std::string NormalMariaDefault(const std::string& text);
