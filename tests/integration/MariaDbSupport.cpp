/*
 * Reads a scratch MariaDB database's catalog through the client's tab-separated batch output and
 * shapes it into the shared TSchema model. It also bends the model's expected schema toward what
 * that catalog reports, so the two can be compared. MariaRows runs one query and splits its output
 * into unescaped fields. ReadMariaCatalog builds a TMariaCatalog from a fixed series of
 * information_schema queries through MariaRows, filing rows into tables by name with TableOf.
 * NormalMariaType and NormalMariaDefault, bundled by MariaComparison, bring declared and catalog
 * text to one form, and MariaExpectedSchema moves or drops index kinds the catalog reports
 * differently.
 */
#include "integration/MariaDbSupport.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "core/Entity.h"
#include "core/Relace.h"
#include "core/model.h"
#include "core/tools.h"

namespace {

// The client's batch output escapes tab, newline, carriage return, NUL and backslash.
std::string Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash as the last character is copied as is; an unknown escape yields its letter, so
    // "a\tb" becomes a real tab and a doubled backslash becomes one.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char c = field[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
  }
  return out;
}

std::string Lower(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string SqlQuote(const std::string& s) {
  return "'" + s + "'";
}

// Returns the table with this name, appending an empty one on first sight; the reference points
// into schema.Tables and holds only until the next table is appended.
TTableSchema& TableOf(TSchema& schema, const std::string& name) {
  for (TTableSchema& t : schema.Tables)
    if (t.Name == name) return t;
  schema.Tables.push_back(TTableSchema{});
  schema.Tables.back().Name = name;
  return schema.Tables.back();
}

// RESTRICT and NO ACTION are what a key without the rule shows.
bool DeclaredRule(const std::string& rule) {
  return rule != "RESTRICT" && rule != "NO ACTION";
}

// Key columns without their order: the shared key lists carry names only.
std::vector<std::string> WithoutDesc(std::vector<std::string> columns) {
  // "a DESC" becomes "a"; the size check leaves a name that is exactly " DESC" alone.
  for (std::string& c : columns)
    if (c.size() > 5 && c.compare(c.size() - 5, 5, " DESC") == 0) c.resize(c.size() - 5);
  return columns;
}

// The index InnoDB adds for a foreign key that no index serves: named after the
// constraint, or after the first column when the constraint has no name of its own.
bool ForeignKeyIndex(const std::map<std::pair<std::string, std::string>, TForeignKeySchema>& keys,
                     const std::string& table, const TIndexSchema& index) {
  for (const auto& [key, fk] : keys) {
    // Columns must match exactly and in order, so a foreign key on (a, b) never claims an index on
    // (b, a).
    if (key.first != table || fk.Columns != index.Columns) continue;
    if (index.Name == fk.Name || index.Name == fk.Columns.front()) return true;
  }
  return false;
}

}  // namespace

std::vector<std::vector<std::string>> MariaRows(const TScratchMariaDb& server,
                                                const std::string& database,
                                                const std::string& sql) {
  const TProcessResult r = server.Query(database, sql);
  // A failed query throws with the SQL and the client's stderr, so one bad query stops the whole
  // catalog read.
  if (r.ExitCode != 0) throw std::runtime_error("query failed: " + sql + "\n" + r.Err);
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(r.Out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> row;
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', start);
      // With no tab, substr takes the rest of the line, so "a\tb" gives ["a", "b"], "a\t" gives
      // ["a", ""] and an empty line gives one empty field.
      row.push_back(Unescape(line.substr(start, tab == std::string::npos ? tab : tab - start)));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string NormalMariaType(const std::string& text) {
  // Example: "INT UNSIGNED auto_increment" becomes "int unsigned" plus the suffix, then
  // "intunsigned" once spaces go, then "int(10)unsigned auto_increment".
  std::string t = Lower(Trim(text));
  std::string suffix;
  const std::string ai = " auto_increment";
  if (t.size() > ai.size() && t.compare(t.size() - ai.size(), ai.size(), ai) == 0) {
    suffix = ai;
    t = Trim(t.substr(0, t.size() - ai.size()));
  }
  // Removing every space also makes "decimal(10, 2)" and "decimal(10,2)" compare equal.
  t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
  // The catalog's display widths of the integer types; BOOLEAN and JSON are aliases.
  static const std::map<std::string, std::string> kDisplay = {
      {"int", "int(11)"},
      {"integer", "int(11)"},
      {"bigint", "bigint(20)"},
      {"smallint", "smallint(6)"},
      {"tinyint", "tinyint(4)"},
      {"boolean", "tinyint(1)"},
      {"bool", "tinyint(1)"},
      {"json", "longtext"},
      {"decimal", "decimal(10,0)"},
      {"tinyintunsigned", "tinyint(3)unsigned"},
      {"smallintunsigned", "smallint(5)unsigned"},
      {"mediumintunsigned", "mediumint(8)unsigned"},
      {"intunsigned", "int(10)unsigned"},
      {"bigintunsigned", "bigint(20)unsigned"},
      {"year", "year(4)"}};
  const auto found = kDisplay.find(t);
  return (found != kDisplay.end() ? found->second : t) + suffix;
}

std::string NormalMariaDefault(const std::string& text) {
  const std::string t = Trim(text);
  // An empty default and NULL in any case both mean no default.
  if (t.empty() || Lower(t) == "null") return {};
  // Quoted literals are kept verbatim, case included.
  if (t.front() == '\'') return t;
  const std::string low = Lower(t);
  if (low == "current_timestamp" || low == "current_timestamp()" || low == "now()")
    return "current_timestamp()";
  if (low == "current_date" || low == "curdate()") return "curdate()";
  if (low == "true") return "1";
  if (low == "false") return "0";
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // Only text that parses fully as a number is reformatted, with default stream formatting, so
  // "1.50" becomes "1.5" and "1234567" becomes "1.23457e+06" on both sides alike.
  if (end && *end == '\0') {
    std::ostringstream s;
    s << value;
    return s.str();
  }
  // Any other expression is compared lowercased.
  return low;
}

TSchemaComparison MariaComparison() {
  TSchemaComparison how;
  how.Type = NormalMariaType;
  how.Default = NormalMariaDefault;
  return how;
}

TMariaCatalog ReadMariaCatalog(const TScratchMariaDb& server, const std::string& database) {
  TMariaCatalog catalog;
  TSchema& schema = catalog.Schema;
  // The database name is quoted once and reused in every catalog query below.
  const std::string db = SqlQuote(database);
  for (const auto& row : MariaRows(server, database,
                                   "SELECT table_name, table_comment, table_type FROM "
                                   "information_schema.tables WHERE table_schema = " +
                                       db + " ORDER BY table_name")) {
    // Views are kept by name only; each base table gets its entry and comment here, even if it has
    // no columns.
    if (row[2] == "VIEW")
      schema.Views.push_back(row[0]);
    else
      TableOf(schema, row[0]).Comment = row[1];
  }
  // The join keeps view columns out of the tables, and ordinal_position keeps the declared column
  // order.
  for (const auto& row : MariaRows(
           server, database,
           "SELECT c.table_name, column_name, column_type, is_nullable, column_default, extra, "
           "column_comment FROM information_schema.columns c JOIN information_schema.tables t "
           "ON t.table_schema = c.table_schema AND t.table_name = c.table_name WHERE "
           "t.table_type = 'BASE TABLE' AND c.table_schema = " +
               db + " ORDER BY c.table_name, ordinal_position")) {
    TColumnSchema c;
    c.Name = row[1];
    // auto_increment is moved from extra into the type text so NormalMariaType's suffix handling
    // sees it.
    c.Type = row[2] + (row[5].find("auto_increment") != std::string::npos ? " auto_increment" : "");
    c.NotNull = row[3] == "NO";
    // The catalog gives "NULL" for no default; other values, quoted ones included, pass through.
    c.Default = row[4] == "NULL" ? std::string() : row[4];
    c.Comment = row[6];
    TableOf(schema, row[0]).Columns.push_back(c);
  }
  // Keys and indexes: the primary key, unique indexes (keys) and the others (indexes).
  std::map<std::pair<std::string, std::string>, TIndexSchema> indexes;
  // order keeps the sequence in which the query first returned each index, which the map alone
  // would not record.
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& row : MariaRows(server, database,
                                   "SELECT table_name, index_name, non_unique, column_name, "
                                   "collation FROM information_schema.statistics WHERE "
                                   "table_schema = " +
                                       db + " ORDER BY table_name, index_name, seq_in_index")) {
    // seq_in_index ordering builds the primary key column by column.
    if (row[1] == "PRIMARY") {
      TableOf(schema, row[0]).PrimaryKey.push_back(row[3]);
      continue;
    }
    const auto key = std::make_pair(row[0], row[1]);
    if (!indexes.count(key)) order.push_back(key);
    TIndexSchema& index = indexes[key];
    index.Name = row[1];
    // non_unique "0" means unique; collation "D" marks a descending column, kept as a " DESC"
    // suffix.
    index.Unique = row[2] == "0";
    index.Columns.push_back(row[3] + (row[4] == "D" ? " DESC" : ""));
  }
  // Foreign keys; InnoDB gives each one an index of its own name when none serves.
  std::map<std::pair<std::string, std::string>, TForeignKeySchema> keys;
  for (const auto& row : MariaRows(
           server, database,
           "SELECT k.table_name, k.constraint_name, k.referenced_table_name, k.column_name, "
           "k.referenced_column_name, r.update_rule, r.delete_rule FROM "
           "information_schema.key_column_usage k JOIN information_schema.referential_constraints "
           "r ON r.constraint_schema = k.constraint_schema AND r.constraint_name = "
           "k.constraint_name AND r.table_name = k.table_name WHERE k.table_schema = " +
               db +
               " AND k.referenced_table_name IS NOT NULL ORDER BY k.table_name, "
               "k.constraint_name, k.ordinal_position")) {
    // Rows of a multi-column key add to the same entry in ordinal_position order; the rule fields
    // are rewritten with the same values on each row.
    TForeignKeySchema& fk = keys[{row[0], row[1]}];
    fk.Name = row[1];
    fk.ParentTable = row[2];
    fk.Columns.push_back(row[3]);
    fk.ParentColumns.push_back(row[4]);
    fk.UpdateDeclared = DeclaredRule(row[5]);
    fk.DeleteDeclared = DeclaredRule(row[6]);
    // A rule the catalog shows only by default is stored as "NONE".
    fk.UpdateRule = fk.UpdateDeclared ? row[5] : "NONE";
    fk.DeleteRule = fk.DeleteDeclared ? row[6] : "NONE";
  }
  for (const auto& [key, fk] : keys) TableOf(schema, key.first).ForeignKeys.push_back(fk);
  for (const auto& key : order) {
    const TIndexSchema& index = indexes[key];
    // Non-unique indexes that InnoDB made for foreign keys are skipped so they don't show as extra
    // indexes; unique indexes are always kept.
    if (!index.Unique && ForeignKeyIndex(keys, key.first, index)) continue;
    TTableSchema& t = TableOf(schema, key.first);
    if (index.Unique) {
      // Unique indexes become unique keys and lose their DESC markers, as the shared key lists
      // carry names only.
      t.UniqueKeys.push_back(TKeySchema{index.Name, WithoutDesc(index.Columns)});
    } else {
      t.Indexes.push_back(index);
    }
  }
  for (const auto& row : MariaRows(server, database,
                                   "SELECT table_name, constraint_name, check_clause FROM "
                                   "information_schema.check_constraints WHERE "
                                   "constraint_schema = " +
                                       db))
    catalog.Checks[row[0]][row[1]] = row[2];
  for (const auto& row : MariaRows(server, database,
                                   "SELECT routine_name FROM information_schema.routines WHERE "
                                   "routine_schema = " +
                                       db + " ORDER BY routine_name"))
    catalog.Routines.push_back(row[0]);
  for (const auto& row : MariaRows(server, database,
                                   "SELECT trigger_name FROM information_schema.triggers WHERE "
                                   "trigger_schema = " +
                                       db + " ORDER BY trigger_name"))
    catalog.Triggers.push_back(row[0]);
  return catalog;
}

TSchema MariaExpectedSchema(const TModel& model, const TIntegrityChoices& integrity) {
  // Starts from the engine-neutral expectation and adjusts it table by table.
  TSchema schema = ExpectedSchema(model, integrity);
  for (TTableSchema& t : schema.Tables) {
    for (TKeySchema& key : t.UniqueKeys)
      if (key.Name.empty() && key.Columns.size() == 1) key.Name = key.Columns[0];
    std::vector<TIndexSchema> kept;
    for (TIndexSchema& index : t.Indexes) {
      // Expression indexes, column-less indexes and filtered unique indexes are dropped, because
      // ReadMariaCatalog never fills Expression or Filter; a filtered non-unique index is kept
      // with its filter cleared.
      if (!index.Expression.empty() || index.Columns.empty()) continue;
      if (index.Unique && !index.Filter.empty()) continue;
      index.Filter.clear();
      // Unique indexes move to UniqueKeys, as ReadMariaCatalog files them.
      if (index.Unique)
        t.UniqueKeys.push_back(TKeySchema{index.Name, WithoutDesc(index.Columns)});
      else
        kept.push_back(index);
    }
    t.Indexes = kept;
    for (TForeignKeySchema& fk : t.ForeignKeys) {
      // An explicit RESTRICT reads back like an undeclared rule, so it is marked undeclared to
      // match DeclaredRule.
      if (fk.UpdateRule == "RESTRICT") fk.UpdateDeclared = false;
      if (fk.DeleteRule == "RESTRICT") fk.DeleteDeclared = false;
    }
  }
  return schema;
}
