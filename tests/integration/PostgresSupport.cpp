/*
 * Reads the public schema of a PostgreSQL database back from the system catalogs into TSchema
 * structs, and maps the model's spellings of types and defaults onto the catalog's. Every catalog
 * query goes through PgRows, which runs the SQL on the scratch server and splits each output line
 * at '|'. Each query therefore keeps a row on one line (OneLine) and returns a fixed number of
 * fields, which the callers check before indexing. ReadPostgresSchema fills the schema in passes
 * (columns, table comments, keys, free-standing indexes, views), and TableNamed creates a table
 * the first time any pass names it. PostgresComparison plugs PgCatalogType and PgPlainDefault into
 * a TSchemaComparison; IndexDefinition returns an index's text after its access method.
 */
#include "integration/PostgresSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "support/ScratchDatabases.h"

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because std::tolower has undefined behaviour for negative
  // char values, such as the bytes of non-ASCII text.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Strips spaces, tabs, CR and LF at both ends; empty or all-blank input gives "". For example, "
// integer \n" gives "integer".
std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// std::getline produces no final empty field, so "a|b|" gives "a", "b" and then the empty part
// added below. An empty text gives no parts at all, so Split("", ',') is an empty vector.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // Keeps a trailing empty field: the row "orders|" becomes {"orders", ""}, so it still passes a
  // size check.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Maps pg_constraint's one-letter referential action codes to rule names. Any letter not listed
// here gives "NONE".
std::string RuleName(const std::string& letter) {
  if (letter == "r") return "RESTRICT";
  if (letter == "c") return "CASCADE";
  if (letter == "n") return "SET NULL";
  if (letter == "d") return "SET DEFAULT";
  return "NONE";  // "a", no action
}

// Linear search by exact name; an unknown name appends an empty table with that name. The returned
// reference points into s.Tables, so a later call that appends can invalidate it. Callers use it
// at once.
TTableSchema& TableNamed(TSchema& s, const std::string& name) {
  for (TTableSchema& t : s.Tables)
    if (t.Name == name) return t;
  s.Tables.push_back(TTableSchema{});
  s.Tables.back().Name = name;
  return s.Tables.back();
}

// Keeps the catalog rows on one line each: line breaks of texts become blanks.
std::string OneLine(const std::string& expression) {
  // PgRows splits output at newlines, so a multi-line comment or default would otherwise break
  // into extra rows. Those rows would have too few fields and the size checks would drop them.
  return "replace(replace(" + expression + ", E'\\r', ' '), E'\\n', ' ')";
}

// The names of a constraint's columns in key order, joined by ",".
std::string KeyColumns(const std::string& keys, const std::string& relation) {
  // WITH ORDINALITY numbers the attribute numbers in array order, and string_agg orders by that
  // number. So conkey {3,1} on a table whose attnum 1 is "a" and 3 is "c" gives "c,a", not table
  // order.
  return "(SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM unnest(" + keys +
         ") WITH ORDINALITY k(n, o) JOIN pg_attribute a ON a.attrelid = " + relation +
         " AND a.attnum = k.n)";
}

}  // namespace

// The failure check is EXPECT, not ASSERT: a failed query marks the test failed and still returns
// whatever lines the output held, often none.
std::vector<std::vector<std::string>> PgRows(const TScratchPostgres& server,
                                             const std::string& database, const std::string& sql) {
  const TProcessResult r = server.Query(database, sql);
  EXPECT_EQ(0, r.ExitCode) << sql << "\n" << r.Err;
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(r.Out);
  std::string line;
  // Blank lines are skipped, so a query with no result rows gives an empty vector.
  while (std::getline(in, line))
    if (!line.empty()) rows.push_back(Split(line, '|'));
  return rows;
}

// Each pass depends only on TableNamed. Tables come into the schema in the order the column pass
// meets them (by name), and a table without columns is added by the comment pass.
TSchema ReadPostgresSchema(const TScratchPostgres& server, const std::string& database) {
  TSchema s;
  // The cast to regnamespace resolves the schema name to its oid, so each pass can filter pg_class
  // rows directly.
  const std::string inPublic = "relnamespace = 'public'::regnamespace";
  // The domain CASE makes a domain-typed column report its base type and type modifier. relkind
  // 'r' and 'p' take ordinary and partitioned tables; attnum > 0 skips system columns. The ORDER
  // BY keeps each table's columns in attnum order.
  for (const auto& row :
       PgRows(server, database,
              "SELECT c.relname, a.attname, "
              "format_type(CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
              "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END), a.attnotnull, "
              "coalesce(" +
                  OneLine("pg_get_expr(d.adbin, d.adrelid)") +
                  ", ''), "
                  "coalesce(" +
                  OneLine("col_description(c.oid, a.attnum)") +
                  ", '') "
                  "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                  "JOIN pg_type t ON t.oid = a.atttypid "
                  "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                  "WHERE c." +
                  inPublic +
                  " AND c.relkind IN ('r', 'p') AND a.attnum > 0 "
                  "AND NOT a.attisdropped ORDER BY c.relname, a.attnum")) {
    // Six fields are expected; a shorter row is skipped.
    if (row.size() < 6) continue;
    TColumnSchema c;
    c.Name = row[1];
    c.Type = row[2];
    // psql prints booleans as "t" or "f".
    c.NotNull = row[3] == "t";
    c.Default = row[4];
    c.Comment = row[5];
    TableNamed(s, row[0]).Columns.push_back(c);
  }
  // Table comments: a table without one gets "", as coalesce turns NULL into an empty text.
  for (const auto& row :
       PgRows(server, database,
              "SELECT relname, coalesce(" + OneLine("obj_description(oid, 'pg_class')") +
                  ", '') "
                  "FROM pg_class WHERE " +
                  inPublic + " AND relkind IN ('r', 'p')"))
    if (row.size() >= 2) TableNamed(s, row[0]).Comment = row[1];
  // Primary, unique and foreign keys, ordered by table then constraint name. For a primary or
  // unique key the parent fields come back as "" through coalesce.
  for (const auto& row : PgRows(
           server, database,
           "SELECT r.relname, con.conname, con.contype, " +
               KeyColumns("con.conkey", "con.conrelid") + ", coalesce(f.relname, ''), coalesce(" +
               KeyColumns("con.confkey", "con.confrelid") +
               ", ''), con.confupdtype, con.confdeltype FROM pg_constraint con "
               "JOIN pg_class r ON r.oid = con.conrelid LEFT JOIN pg_class f ON f.oid = "
               "con.confrelid "
               "WHERE r." +
               inPublic + " AND con.contype IN ('p', 'u', 'f') ORDER BY 1, 2")) {
    // Every row has eight fields, whatever the constraint type.
    if (row.size() < 8) continue;
    TTableSchema& t = TableNamed(s, row[0]);
    // Split of "" gives an empty vector, so a key with no resolvable columns keeps no column
    // names.
    const std::vector<std::string> columns = Split(row[3], ',');
    if (row[2] == "p") t.PrimaryKey = columns;
    if (row[2] == "u") t.UniqueKeys.push_back({row[1], columns});
    if (row[2] == "f") {
      TForeignKeySchema fk;
      fk.Name = row[1];
      fk.Columns = columns;
      fk.ParentTable = row[4];
      fk.ParentColumns = Split(row[5], ',');
      fk.UpdateRule = RuleName(row[6]);
      fk.DeleteRule = RuleName(row[7]);
      // A key whose action is NO ACTION counts as declaring no rule, so it compares equal to a
      // model relationship that states none.
      fk.UpdateDeclared = fk.UpdateRule != "NONE";
      fk.DeleteDeclared = fk.DeleteRule != "NONE";
      t.ForeignKeys.push_back(fk);
    }
  }
  // The NOT EXISTS on conindid leaves out indexes that a primary, unique or other constraint owns,
  // so a key's index is not listed a second time beside the key.
  for (const auto& row :
       PgRows(server, database,
              "SELECT t.relname, i.relname, ix.indisunique, "
              "coalesce(" +
                  OneLine("pg_get_expr(ix.indpred, ix.indrelid)") +
                  ", '') "
                  "FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid "
                  "JOIN pg_class t ON t.oid = ix.indrelid WHERE t." +
                  inPublic +
                  " AND t.relkind IN ('r', 'p')"
                  " AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = ix.indexrelid)"
                  " ORDER BY 1, 2")) {
    if (row.size() < 4) continue;
    TIndexSchema index;
    index.Name = row[1];
    // indisunique prints as "t" or "f"; the partial-index predicate, if any, becomes Filter.
    index.Unique = row[2] == "t";
    index.Filter = row[3];
    TableNamed(s, row[0]).Indexes.push_back(index);
  }
  // Views come in name order.
  for (const auto& row :
       PgRows(server, database,
              "SELECT viewname FROM pg_views WHERE schemaname = 'public' ORDER BY 1"))
    s.Views.push_back(row[0]);
  return s;
}

// The type is split at the first '(': the text before it is matched case-insensitively against the
// table, and the modifier is appended with its spaces removed. "varchar (80)" gives base "varchar"
// and rest "(80)", so the result is "character varying(80)". "NUMERIC(10, 2)" gives
// "numeric(10,2)".
std::string PgCatalogType(const std::string& typeSql) {
  static const std::vector<std::pair<std::string, std::string>> names = {
      {"INTEGER GENERATED BY DEFAULT AS IDENTITY", "integer"},
      {"BIGINT GENERATED BY DEFAULT AS IDENTITY", "bigint"},
      {"DOUBLE PRECISION", "double precision"},
      {"TIMESTAMPTZ", "timestamp with time zone"},
      {"TIMESTAMP", "timestamp without time zone"},
      {"TIMETZ", "time with time zone"},
      {"TIME", "time without time zone"},
      {"BIGSERIAL", "bigint"},
      {"SERIAL", "integer"},
      {"SMALLINT", "smallint"},
      {"BIGINT", "bigint"},
      {"INTEGER", "integer"},
      {"NUMERIC", "numeric"},
      {"REAL", "real"},
      {"VARCHAR", "character varying"},
      {"CHAR", "character"},
      {"TEXT", "text"},
      {"DATE", "date"},
      {"BOOLEAN", "boolean"},
      {"BYTEA", "bytea"},
      {"UUID", "uuid"},
      {"JSONB", "jsonb"},
      {"INTERVAL", "interval"},
  };
  // With no '(', substr(0, npos) takes the whole text and rest stays empty.
  const std::size_t bracket = typeSql.find('(');
  const std::string base = TrimBlanks(typeSql.substr(0, bracket));
  std::string rest = bracket == std::string::npos ? std::string() : typeSql.substr(bracket);
  rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());
  for (const auto& [sql, catalog] : names)
    if (Lower(base) == Lower(sql)) return catalog + rest;
  // A name not in the table, such as the catalog's own "character varying(80)", comes back trimmed
  // and lower-cased.
  return Lower(TrimBlanks(typeSql));
}

// Trace: "'-1'::integer" is lower-cased and trimmed; the cast pattern removes "::integer", leaving
// "'-1'", and the quoted-number pattern leaves -1. "'G'::character varying" gives "'g'".
std::string PgPlainDefault(const std::string& text) {
  // Matches a cast to a quoted type name, or to lower-case words with spaces or underscores, with
  // an optional "(n, m)" modifier.
  static const std::regex cast(R"(::("[^"]+"|[a-z_ ]+)(\([0-9, ]+\))?)");
  static const std::regex quotedNumber(R"('(-?[0-9.]+)')");
  std::string s = Lower(TrimBlanks(text));
  // Tested after lower-casing, so "NEXTVAL(" also counts as no default.
  if (s.rfind("nextval(", 0) == 0) return {};
  s = std::regex_replace(s, cast, "");
  s = std::regex_replace(s, quotedNumber, "$1");
  while (s.size() > 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  return s;
}

// Only the type and default mappings and the two switches are set; every other field keeps its
// default.
TSchemaComparison PostgresComparison() {
  TSchemaComparison how;
  how.Type = PgCatalogType;
  how.Default = PgPlainDefault;
  how.ConstraintNames = false;
  how.Indexes = false;
  return how;
}

// The index is looked up by name in pg_class across all schemas. When there is no such index, the
// subquery gives NULL and no row comes back.
std::string IndexDefinition(const TScratchPostgres& server, const std::string& database,
                            const std::string& index) {
  const auto rows =
      PgRows(server, database,
             "SELECT pg_get_indexdef(indexrelid) FROM pg_index WHERE indexrelid = (SELECT oid FROM "
             "pg_class WHERE relname = '" +
                 index + "' AND relkind = 'i')");
  // No row or an empty row gives "".
  if (rows.empty() || rows[0].empty()) return {};
  const std::string& def = rows[0][0];
  const std::size_t using_ = def.find(" USING ");
  if (using_ == std::string::npos) return def;
  // using_ + 7 is the first character of the method name; the next space ends it. In "CREATE INDEX
  // i ON public.t USING btree (name)" the result is "(name)".
  return def.substr(def.find(' ', using_ + 7) + 1);
}
