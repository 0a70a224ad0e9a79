#include "integration/SqliteSupport.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// Control characters are used as field and row separators so that commas, tabs and newlines inside
// values survive the split.
constexpr char kUnit = '\x1f';
constexpr char kRecord = '\x1e';

// -bail stops at the first failing statement and -noheader keeps column names out of the rows;
// every argument goes through ShellQuote, so the SQL is passed as one argument.
std::string Shell(const std::string& databaseFile, const std::string& sql) {
  return "sqlite3 -bail -batch -noheader -separator " + ShellQuote(std::string(1, kUnit)) +
         " -newline " + ShellQuote(std::string(1, kRecord)) + " " + ShellQuote(databaseFile) + " " +
         ShellQuote(sql);
}

// The result always has at least one element: "" gives {""}, "a\x1fb" gives {"a","b"}, and a
// trailing separator adds an empty last piece ("x\x1e" gives {"x",""}).
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    // When end is npos, end - start wraps to a huge count and substr takes the rest of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

}  // namespace

TProcessResult SqliteExec(const std::string& databaseFile, const std::string& sql) {
  return RunProcess(Shell(databaseFile, "PRAGMA foreign_keys = ON;\n" + sql));
}

TSqliteRows SqliteRows(const std::string& databaseFile, const std::string& sql) {
  const TProcessResult r = RunProcess(Shell(databaseFile, sql));
  if (r.ExitCode != 0)
    throw std::runtime_error("query failed (" + std::to_string(r.ExitCode) + "): " + r.Err + "\n" +
                             sql);
  TSqliteRows rows;
  // The output ends with a record separator, so the last piece is empty and is skipped; a query
  // without rows yields an empty vector.
  for (const std::string& record : Split(r.Out, kRecord)) {
    // A one-column row whose value is empty is also dropped here.
    if (record.empty() || record == "\n") continue;
    rows.push_back(Split(record, kUnit));
  }
  return rows;
}

// Each single quote is doubled inside the literal, e.g. it's becomes 'it''s'.
std::string SqlText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

// Linear search returning the first match, or nullptr; the pointer stays valid only while Columns
// is not resized.
const TSqliteColumn* TSqliteTable::Column(const std::string& name) const {
  for (const TSqliteColumn& c : Columns)
    if (c.Name == name) return &c;
  return nullptr;
}

const TSqliteIndex* TSqliteTable::Index(const std::string& name) const {
  for (const TSqliteIndex& i : Indexes)
    if (i.Name == name) return &i;
  return nullptr;
}

// Only primary-key indexes are left out, so both UNIQUE constraints ("u") and unique CREATE INDEX
// indexes ("c") appear, with any " DESC" kept on their items.
std::vector<std::vector<std::string>> TSqliteTable::UniqueKeys() const {
  std::vector<std::vector<std::string>> keys;
  for (const TSqliteIndex& i : Indexes)
    if (i.Unique && i.Origin != "pk") keys.push_back(i.Items);
  return keys;
}

// The pointer refers into the map; nullptr when no table has that name.
const TSqliteTable* TSqliteCatalog::Table(const std::string& name) const {
  const auto found = Tables.find(name);
  return found == Tables.end() ? nullptr : &found->second;
}

// Names come out in the map's sorted order.
std::vector<std::string> TSqliteCatalog::TableNames() const {
  std::vector<std::string> names;
  for (const auto& [name, table] : Tables) names.push_back(name);
  return names;
}

TSqliteCatalog ReadSqliteCatalog(const std::string& databaseFile) {
  TSqliteCatalog catalog;
  // The underscore is escaped because LIKE treats "_" as any character; coalesce turns a NULL sql
  // into "".
  const TSqliteRows objects =
      SqliteRows(databaseFile,
                 "SELECT type, name, coalesce(sql, '') FROM sqlite_master "
                 "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name");
  std::map<std::string, std::string> indexSql;
  for (const TSqliteRow& o : objects) {
    // Every row must have exactly three fields; a value containing a separator would change the
    // count.
    if (o.size() != 3) throw std::runtime_error("unexpected catalog row");
    if (o[0] == "table") {
      // operator[] creates the table entry on first sight.
      TSqliteTable& t = catalog.Tables[o[1]];
      t.Name = o[1];
      t.Sql = o[2];
    } else if (o[0] == "view") {
      catalog.Views[o[1]] = o[2];
    } else if (o[0] == "trigger") {
      catalog.Triggers[o[1]] = o[2];
    } else if (o[0] == "index") {
      indexSql[o[1]] = o[2];
    }
  }
  for (auto& [name, t] : catalog.Tables) {
    for (const TSqliteRow& c :
         SqliteRows(databaseFile,
                    "SELECT name, type, \"notnull\", coalesce(dflt_value, ''), pk "
                    "FROM pragma_table_info(" +
                        SqlText(name) + ") ORDER BY cid")) {
      TSqliteColumn column;
      column.Name = c.at(0);
      column.Type = c.at(1);
      column.NotNull = c.at(2) == "1";
      column.Default = c.at(3);
      // 0 outside the key, otherwise the 1-based position; stoi throws on a non-numeric field.
      column.PrimaryKey = std::stoi(c.at(4));
      t.Columns.push_back(column);
    }
    // Rows of one foreign key share an id and are ordered by seq; a new key starts whenever the id
    // changes. For ids 0,0,1 there are two keys, the first with two columns. The empty lastId
    // never equals a numeric id, so the first row always starts a key.
    std::string lastId;
    for (const TSqliteRow& f :
         SqliteRows(databaseFile,
                    "SELECT id, \"table\", \"from\", coalesce(\"to\", ''), on_update, "
                    "on_delete FROM pragma_foreign_key_list(" +
                        SqlText(name) + ") ORDER BY id, seq")) {
      if (f.at(0) != lastId) {
        t.ForeignKeys.emplace_back();
        t.ForeignKeys.back().Parent = f.at(1);
        t.ForeignKeys.back().OnUpdate = f.at(4);
        t.ForeignKeys.back().OnDelete = f.at(5);
        lastId = f.at(0);
      }
      t.ForeignKeys.back().Columns.push_back(f.at(2));
      t.ForeignKeys.back().ParentColumns.push_back(f.at(3));
    }
    for (const TSqliteRow& i : SqliteRows(
             databaseFile, "SELECT name, \"unique\", origin, partial FROM pragma_index_list(" +
                               SqlText(name) + ") ORDER BY name")) {
      TSqliteIndex index;
      index.Name = i.at(0);
      index.Unique = i.at(1) == "1";
      index.Origin = i.at(2);
      index.Partial = i.at(3) == "1";
      // Constraint indexes are named sqlite_autoindex_..., were filtered out of sqlite_master
      // above, and so keep an empty Sql.
      const auto sql = indexSql.find(index.Name);
      if (sql != indexSql.end()) index.Sql = sql->second;
      // key = 1 keeps only the indexed items, not the trailing row-id column that xinfo appends;
      // cid -2 marks an expression item.
      for (const TSqliteRow& item : SqliteRows(
               databaseFile, "SELECT cid, coalesce(name, ''), \"desc\" FROM pragma_index_xinfo(" +
                                 SqlText(index.Name) + ") WHERE key = 1 ORDER BY seqno"))
        index.Items.push_back((item.at(0) == "-2" ? std::string("<expr>") : item.at(1)) +
                              (item.at(2) == "1" ? " DESC" : ""));
      t.Indexes.push_back(index);
    }
  }
  return catalog;
}

namespace {

// The text of the first comment in [from, to) of the statement.
std::string CommentIn(const std::string& sql, std::size_t from, std::size_t to) {
  const std::size_t open = sql.find("/* ", from);
  if (open == std::string::npos || open >= to) return "";
  const std::size_t close = sql.find(" */", open + 3);
  if (close == std::string::npos) return "";
  return sql.substr(open + 3, close - open - 3);
}

// The position after the bracket that closes the one at `open`, or npos.
std::size_t AfterClosing(const std::string& text, std::size_t open) {
  // Counting starts at `open`, which must hold '('; for "(a(b))c" and open 0 the result is 6.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1;
  }
  return std::string::npos;
}

// Removes one trailing " DESC"; the text " DESC" alone is kept, as it is not longer than the
// suffix.
std::string WithoutDesc(std::string item) {
  const std::string desc = " DESC";
  if (item.size() > desc.size() && item.compare(item.size() - desc.size(), desc.size(), desc) == 0)
    item.erase(item.size() - desc.size());
  return item;
}

// NO ACTION is reported as NONE; every other action passes unchanged.
std::string Rule(const std::string& action) {
  return action == "NO ACTION" ? "NONE" : action;
}

}  // namespace

TSchema SqliteSchema(const TSqliteCatalog& catalog, const std::vector<std::string>& skip) {
  TSchema schema;
  for (const auto& [name, table] : catalog.Tables) {
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    TTableSchema t;
    t.Name = name;
    const std::string& sql = table.Sql;
    // A table comment is looked for only when the opening bracket stands on the statement's first
    // line, between it and the first newline.
    const std::size_t body = sql.find('(');
    const std::size_t firstLine = sql.find('\n');
    if (body != std::string::npos && firstLine != std::string::npos && body < firstLine)
      t.Comment = CommentIn(sql, body, firstLine);
    std::vector<std::pair<int, std::string>> key;
    for (const TSqliteColumn& c : table.Columns) {
      TColumnSchema column;
      column.Name = c.Name;
      column.Type = c.Type;
      column.NotNull = c.NotNull;
      column.Default = c.Default;
      // A column's definition starts its own line ("    name" or "  , name") and runs to
      // the start of the next part.
      std::size_t start = std::string::npos;
      // Four forms are tried (bare or double-quoted name after either lead) and the earliest hit
      // is kept; the trailing blank stops "id" from matching "id2".
      for (const char* lead : {"\n    ", "\n  , "})
        for (const std::string& q : {c.Name, "\"" + c.Name + "\""})
          start = std::min(start, sql.find(std::string(lead) + q + " "));
      if (start != std::string::npos) {
        // A column's text runs to the next "\n  , " line, or to the end of the statement for the
        // last column.
        const std::size_t next = sql.find("\n  , ", start + 1);
        column.Comment = CommentIn(sql, start, next == std::string::npos ? sql.size() : next);
      }
      if (c.PrimaryKey > 0) key.emplace_back(c.PrimaryKey, c.Name);
      t.Columns.push_back(column);
    }
    // Pairs sort by key position, so for pk 2 on a and pk 1 on b the primary key is {b, a}.
    std::sort(key.begin(), key.end());
    for (const auto& [order, column] : key) t.PrimaryKey.push_back(column);
    for (const TSqliteIndex& index : table.Indexes) {
      // "u" indexes become unique keys with DESC stripped, "c" indexes become indexes, and "pk"
      // indexes are skipped because the primary key comes from the columns.
      if (index.Origin == "u") {
        TKeySchema unique{index.Name, {}};
        for (const std::string& item : index.Items) unique.Columns.push_back(WithoutDesc(item));
        t.UniqueKeys.push_back(unique);
      } else if (index.Origin == "c") {
        TIndexSchema x;
        x.Name = index.Name;
        x.Unique = index.Unique;
        // The item list is the first bracket after " ON " up to its matching close; each step
        // stays npos once one fails.
        const std::size_t on = index.Sql.find(" ON ");
        const std::size_t open = on == std::string::npos ? on : index.Sql.find('(', on);
        const std::size_t after = open == std::string::npos ? open : AfterClosing(index.Sql, open);
        const bool expression =
            std::find(index.Items.begin(), index.Items.end(), "<expr>") != index.Items.end();
        // When any item is an expression, the whole item text becomes Expression and Columns stays
        // empty.
        if (expression && after != std::string::npos) {
          // The items "((expression))": the expression without its own brackets.
          std::string items = index.Sql.substr(open + 1, after - open - 2);
          // One pair is removed only if it encloses the whole text; "(a)+(b)" stays, since
          // AfterClosing returns 3.
          if (items.size() > 1 && items.front() == '(' && AfterClosing(items, 0) == items.size())
            items = items.substr(1, items.size() - 2);
          x.Expression = items;
        } else {
          x.Columns = index.Items;
        }
        const std::size_t where =
            after == std::string::npos ? after : index.Sql.find(" WHERE ", after);
        // The filter is everything after " WHERE " (7 characters) to the end of the statement.
        if (where != std::string::npos) x.Filter = index.Sql.substr(where + 7);
        t.Indexes.push_back(x);
      }
    }
    for (const TSqliteForeignKey& k : table.ForeignKeys) {
      TForeignKeySchema fk;
      fk.Columns = k.Columns;
      fk.ParentTable = k.Parent;
      fk.ParentColumns = k.ParentColumns;
      fk.UpdateRule = Rule(k.OnUpdate);
      fk.DeleteRule = Rule(k.OnDelete);
      fk.UpdateDeclared = fk.DeleteDeclared = true;
      t.ForeignKeys.push_back(fk);
    }
    schema.Tables.push_back(t);
  }
  // Views are compared by name only; their statements are not carried over.
  for (const auto& [name, sql] : catalog.Views) schema.Views.push_back(name);
  return schema;
}

TSchemaComparison SqliteComparison() {
  TSchemaComparison how;
  // Removes blanks and upper-cases, e.g. "varchar (20)" becomes "VARCHAR(20)".
  how.Type = [](const std::string& type) {
    std::string out;
    for (char c : type)
      if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
  };
  // Trims outer blanks, then drops one enclosing bracket pair: " (0) " becomes "0", while
  // "(1)+(2)" stays.
  how.Default = [](const std::string& text) {
    std::string d = text;
    while (!d.empty() && d.front() == ' ') d.erase(0, 1);
    while (!d.empty() && d.back() == ' ') d.pop_back();
    if (d.size() > 1 && d.front() == '(' && AfterClosing(d, 0) == d.size())
      d = d.substr(1, d.size() - 2);
    return d;
  };
  how.ConstraintNames = false;
  return how;
}
