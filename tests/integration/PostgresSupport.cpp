#include "integration/PostgresSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "core/DataTypeRules.h"
#include "core/model.h"
#include "support/ScratchDatabases.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Line breaks as the catalog queries print them: "\n" written out, no carriage returns.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : TrimBlanks(text)) {
    if (c == '\r') continue;
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string Joined(const TStrings& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

// A default expression without type casts and without quotes around a plain number, in
// lower case, so that "'-1'::integer" and "-1" compare equal.
std::string PlainDefault(const std::string& text) {
  static const std::regex cast(R"(::("[^"]+"|[a-z_ ]+)(\([0-9, ]+\))?)");
  static const std::regex quotedNumber(R"('(-?[0-9.]+)')");
  std::string s = std::regex_replace(Lower(TrimBlanks(text)), cast, "");
  s = std::regex_replace(s, quotedNumber, "$1");
  while (s.size() > 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  return s;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Child and parent column lists of a foreign key, ordered by child column.
void SortPairs(TPgForeignKey& fk) {
  const std::vector<std::string> child = Split(fk.Columns, ',');
  const std::vector<std::string> parent = Split(fk.ParentColumns, ',');
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i < child.size(); ++i)
    pairs.emplace_back(child[i], i < parent.size() ? parent[i] : std::string());
  std::sort(pairs.begin(), pairs.end());
  fk.Columns.clear();
  fk.ParentColumns.clear();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    fk.Columns += (i ? "," : "") + pairs[i].first;
    fk.ParentColumns += (i ? "," : "") + pairs[i].second;
  }
}

std::string SortedList(const std::string& columns) {
  std::vector<std::string> parts = Split(columns, ',');
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}

void SortKeys(TPgTable& t) {
  for (std::string& key : t.UniqueKeys) key = SortedList(key);
  std::sort(t.UniqueKeys.begin(), t.UniqueKeys.end());
  for (TPgForeignKey& fk : t.ForeignKeys) SortPairs(fk);
  std::sort(t.ForeignKeys.begin(), t.ForeignKeys.end(),
            [](const TPgForeignKey& a, const TPgForeignKey& b) {
              return std::tie(a.Columns, a.Parent) < std::tie(b.Columns, b.Parent);
            });
}

char RuleLetter(std::uint8_t rule) {
  switch (rule) {
    case irSetNull: return 'n';
    case irRestrict: return 'r';
    case irCascade: return 'c';
    case irSetDefault: return 'd';
    default: return 'a';
  }
}

// Whether a relationship's update (delete) rule is declared: its own choice 1, or 0
// with the rule supported (every option on declares every supported rule).
bool Declared(const TRelace& r, bool update) {
  const std::uint8_t rule = update ? r.ParentUpdateIntegrity : r.ParentDeleteIntegrity;
  std::uint8_t choice = 0;
  switch (rule) {
    case irRestrict: choice = update ? r.DriParUpdRestrict : r.DriParDelRestrict; break;
    case irCascade: choice = update ? r.DriParUpdCascade : r.DriParDelCascade; break;
    case irSetNull: choice = update ? r.DriParUpdSetNull : r.DriParDelSetNull; break;
    case irSetDefault: choice = update ? r.DriParUpdSetDefault : r.DriParDelSetDefault; break;
    default: return false;
  }
  return choice != 2;
}

const TEntity* EntityById(const TModel& model, std::int32_t id) {
  for (const TEntity* e : model.Entities)
    if (e->ID == id) return e;
  return nullptr;
}

const TAttribute* AttributeById(const TModel& model, std::int32_t id) {
  for (const TAttribute* a : model.Attributes)
    if (a->ID == id) return a;
  return nullptr;
}

bool FedBy(const TAttribute& a, std::int32_t relationId) {
  if (a.RelationFkId == relationId) return true;
  return std::find(a.RelationFkIds.begin(), a.RelationFkIds.end(), relationId) !=
         a.RelationFkIds.end();
}

// The parent attribute that fed a foreign-key attribute through the relationship.
std::int32_t ParentAttributeOf(const TAttribute& a, std::int32_t relationId) {
  if (a.RelationFkId == relationId) return a.AttrFkId;
  for (std::size_t i = 0; i < a.RelationFkIds.size() && i < a.AttrFkIds.size(); ++i)
    if (a.RelationFkIds[i] == relationId) return a.AttrFkIds[i];
  return 0;
}

}  // namespace

std::vector<std::vector<std::string>> PgRows(const TScratchPostgres& server,
                                             const std::string& database,
                                             const std::string& sql) {
  const TProcessResult r = server.Query(database, sql);
  EXPECT_EQ(0, r.ExitCode) << sql << "\n" << r.Err;
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(r.Out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    rows.push_back(Split(line, '|'));
  }
  return rows;
}

TPgSchema ReadPgSchema(const TScratchPostgres& server, const std::string& database) {
  TPgSchema s;
  const std::string inPublic = "relnamespace = 'public'::regnamespace";
  for (const auto& row : PgRows(server, database,
           "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
           "CASE WHEN a.attidentity <> '' THEN 'identity' "
           "ELSE coalesce(pg_get_expr(d.adbin, d.adrelid), '') END "
           "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
           "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
           "WHERE c." + inPublic + " AND c.relkind = 'r' AND a.attnum > 0 "
           "AND NOT a.attisdropped ORDER BY c.relname, a.attnum")) {
    if (row.size() < 5) continue;
    TPgColumn& c = s.Tables[row[0]].Columns[row[1]];
    c.Type = row[2];
    c.NotNull = row[3] == "t";
    c.Default = row[4] == "identity" ? row[4] : PlainDefault(row[4]);
  }
  const std::string columnsOf =
      "(SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM unnest(%s) WITH ORDINALITY "
      "k(n, o) JOIN pg_attribute a ON a.attrelid = %r AND a.attnum = k.n)";
  auto columns = [&](const std::string& keys, const std::string& rel) {
    std::string q = columnsOf;
    q.replace(q.find("%s"), 2, keys);
    q.replace(q.find("%r"), 2, rel);
    return q;
  };
  for (const auto& row : PgRows(server, database,
           "SELECT r.relname, con.contype, " + columns("con.conkey", "con.conrelid") +
           ", coalesce(f.relname, ''), coalesce(" + columns("con.confkey", "con.confrelid") +
           ", ''), con.confupdtype, con.confdeltype FROM pg_constraint con "
           "JOIN pg_class r ON r.oid = con.conrelid LEFT JOIN pg_class f ON f.oid = con.confrelid "
           "WHERE r." + inPublic + " AND con.contype IN ('p', 'u', 'f')")) {
    if (row.size() < 7) continue;
    TPgTable& t = s.Tables[row[0]];
    if (row[1] == "p") t.PrimaryKey = SortedList(row[2]);
    if (row[1] == "u") t.UniqueKeys.push_back(row[2]);
    if (row[1] == "f") {
      TPgForeignKey fk;
      fk.Columns = row[2];
      fk.Parent = row[3];
      fk.ParentColumns = row[4];
      fk.OnUpdate = row[5].empty() ? '?' : row[5][0];
      fk.OnDelete = row[6].empty() ? '?' : row[6][0];
      t.ForeignKeys.push_back(fk);
    }
  }
  for (auto& [name, t] : s.Tables) SortKeys(t);
  for (const auto& row : PgRows(server, database,
           "SELECT t.relname, i.relname, ix.indisunique, pg_get_indexdef(ix.indexrelid) "
           "FROM pg_index ix JOIN pg_class i ON i.oid = ix.indexrelid "
           "JOIN pg_class t ON t.oid = ix.indrelid WHERE t." + inPublic +
           " AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = ix.indexrelid)")) {
    if (row.size() < 4) continue;
    TPgIndex& i = s.Indexes[row[1]];
    i.Table = row[0];
    i.Unique = row[2] == "t";
    const std::size_t using_ = row[3].find(" USING ");
    i.Definition = using_ == std::string::npos ? row[3] : row[3].substr(row[3].find(' ', using_ + 7) + 1);
  }
  for (const auto& row : PgRows(server, database,
           "SELECT viewname FROM pg_views WHERE schemaname = 'public' ORDER BY 1"))
    s.Views.push_back(row[0]);
  for (const auto& row : PgRows(server, database,
           "SELECT c.relname, coalesce(a.attname, ''), "
           "replace(replace(d.description, E'\\r', ''), E'\\n', '\\n') FROM pg_description d "
           "JOIN pg_class c ON c.oid = d.objoid AND d.classoid = 'pg_class'::regclass "
           "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = d.objsubid "
           "WHERE c." + inPublic + " AND c.relkind = 'r'")) {
    if (row.size() < 3) continue;
    TPgTable& t = s.Tables[row[0]];
    if (row[1].empty()) t.Comment = row[2];
    else t.ColumnComments[row[1]] = row[2];
  }
  return s;
}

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
  const std::size_t bracket = typeSql.find('(');
  const std::string base = TrimBlanks(typeSql.substr(0, bracket));
  const std::string rest = bracket == std::string::npos ? std::string() : typeSql.substr(bracket);
  for (const auto& [sql, catalog] : names)
    if (base == sql) return catalog + rest;
  return Lower(typeSql);
}

TPgSchema ExpectedPgSchema(const TModel& model) {
  TPgSchema s;
  auto generated = [&](std::int32_t entityId) {
    const TEntity* e = EntityById(model, entityId);
    return e && e->Generate ? e : nullptr;
  };
  for (const TEntity* e : model.Entities) {
    if (!e->Generate) continue;
    TPgTable& t = s.Tables[e->TableName];
    t.Comment = OneLine(Joined(e->Description));
    std::string pk;
    for (const TAttribute* a : model.Attributes) {
      if (a->EntityId != e->ID) continue;
      TPgColumn& c = t.Columns[a->ColName];
      const TDictType* dict = DictTypeOf(model, *a);
      const TDataType* type = DataTypeOf(model, *a);
      if (dict) {
        const bool exported = a->IsForeignKey() && type && HasForeignKeyTransformation(*type);
        const TDataType* target =
            exported ? model.Definition->DataTypes().FindById(type->ExportToId) : nullptr;
        c.Type = target ? PgCatalogType(TypeText(*target, type->ExportToLength, type->ExportToDecimal))
                        : dict->DictName;
        if (!target && dict->DictName != Lower(dict->DictName)) c.Type = '"' + dict->DictName + '"';
      } else {
        c.Type = PgCatalogType(SQLDataType(model, *a));
      }
      c.NotNull = a->NotNull || a->PK;
      const std::string physical = type ? type->PhysicalName : std::string();
      if (physical.find("IDENTITY") != std::string::npos && !a->IsForeignKey()) c.Default = "identity";
      else if (physical.find("SERIAL") != std::string::npos && !a->IsForeignKey()) c.Default = "nextval(";
      else c.Default = PlainDefault(EffectiveDefault(model, *a));
      if (a->PK) pk += (pk.empty() ? "" : ",") + a->ColName;
      if (a->Unique && !a->PK) t.UniqueKeys.push_back(a->ColName);
      if (!TrimBlanks(a->Description).empty()) t.ColumnComments[a->ColName] = OneLine(a->Description);
    }
    t.PrimaryKey = SortedList(pk);
    for (const TAlterKey* k : model.AlterKeys) {
      if (k->EntityId != e->ID) continue;
      std::string cols;
      for (const TAlterKeyItem* item : model.AlterKeyItems)
        if (item->AlterKeyId == k->ID)
          if (const TAttribute* a = AttributeById(model, item->AttributeId))
            cols += (cols.empty() ? "" : ",") + a->ColName;
      if (!cols.empty()) t.UniqueKeys.push_back(cols);
    }
    if (t.Comment.empty()) t.Comment.clear();
  }
  for (const TRelace* r : model.Relations) {
    if (r->Type == rtInformative || !r->Generate) continue;
    const TEntity* parent = generated(r->ParentEntityId);
    const TEntity* child = generated(r->ChildEntityId);
    if (!parent || !child) continue;
    TPgForeignKey fk;
    fk.Parent = parent->TableName;
    for (const TAttribute* a : model.Attributes) {
      if (a->EntityId != child->ID || !FedBy(*a, r->ID)) continue;
      const TAttribute* p = AttributeById(model, ParentAttributeOf(*a, r->ID));
      fk.Columns += (fk.Columns.empty() ? "" : ",") + a->ColName;
      fk.ParentColumns += (fk.ParentColumns.empty() ? "" : ",") + (p ? p->ColName : "?");
    }
    fk.OnUpdate = Declared(*r, true) ? RuleLetter(r->ParentUpdateIntegrity) : 'a';
    fk.OnDelete = Declared(*r, false) ? RuleLetter(r->ParentDeleteIntegrity) : 'a';
    s.Tables[child->TableName].ForeignKeys.push_back(fk);
  }
  for (auto& [name, t] : s.Tables) SortKeys(t);
  for (const TIndex* i : model.Indexes) {
    const TEntity* e = generated(i->EntityId);
    if (!e) continue;
    TPgIndex& x = s.Indexes[i->Name];
    x.Table = e->TableName;
    x.Unique = i->Unique;
  }
  for (const TTrigger* v : model.Triggers)
    if (v->Type == ttView && v->Enabled) s.Views.push_back(Lower(v->Name));
  std::sort(s.Views.begin(), s.Views.end());
  return s;
}

std::vector<std::string> ComparePgSchemas(const TPgSchema& expected, const TPgSchema& actual) {
  std::vector<std::string> d;
  for (const auto& [name, want] : expected.Tables) {
    auto found = actual.Tables.find(name);
    if (found == actual.Tables.end()) {
      d.push_back("table " + name + " missing");
      continue;
    }
    const TPgTable& got = found->second;
    for (const auto& [col, wc] : want.Columns) {
      auto gc = got.Columns.find(col);
      if (gc == got.Columns.end()) {
        d.push_back(name + "." + col + " missing");
        continue;
      }
      const std::string where = name + "." + col + ": ";
      if (wc.Type != gc->second.Type) d.push_back(where + "type " + gc->second.Type + ", expected " + wc.Type);
      if (wc.NotNull != gc->second.NotNull) d.push_back(where + (wc.NotNull ? "nullable" : "NOT NULL"));
      const bool sameDefault = wc.Default == "nextval("
                                   ? gc->second.Default.rfind("nextval(", 0) == 0
                                   : wc.Default == gc->second.Default;
      if (!sameDefault) d.push_back(where + "default [" + gc->second.Default + "], expected [" + wc.Default + "]");
      auto wcom = want.ColumnComments.find(col);
      auto gcom = got.ColumnComments.find(col);
      const std::string wantComment = wcom == want.ColumnComments.end() ? "" : wcom->second;
      const std::string gotComment = gcom == got.ColumnComments.end() ? "" : gcom->second;
      if (wantComment != gotComment) d.push_back(where + "comment [" + gotComment + "], expected [" + wantComment + "]");
    }
    for (const auto& [col, gc] : got.Columns)
      if (!want.Columns.count(col)) d.push_back(name + "." + col + " not in the model");
    if (want.PrimaryKey != got.PrimaryKey)
      d.push_back(name + ": primary key (" + got.PrimaryKey + "), expected (" + want.PrimaryKey + ")");
    if (want.UniqueKeys != got.UniqueKeys) {
      std::string w, g;
      for (const auto& k : want.UniqueKeys) w += " (" + k + ")";
      for (const auto& k : got.UniqueKeys) g += " (" + k + ")";
      d.push_back(name + ": unique keys" + g + ", expected" + w);
    }
    auto fkText = [](const std::vector<TPgForeignKey>& fks) {
      std::string text;
      for (const TPgForeignKey& f : fks)
        text += " (" + f.Columns + ")->" + f.Parent + "(" + f.ParentColumns + ") upd " +
                f.OnUpdate + " del " + f.OnDelete + ";";
      return text;
    };
    if (fkText(want.ForeignKeys) != fkText(got.ForeignKeys))
      d.push_back(name + ": foreign keys" + fkText(got.ForeignKeys) + ", expected" + fkText(want.ForeignKeys));
    if (want.Comment != got.Comment)
      d.push_back(name + ": comment [" + got.Comment + "], expected [" + want.Comment + "]");
  }
  for (const auto& [name, t] : actual.Tables)
    if (!expected.Tables.count(name)) d.push_back("table " + name + " not in the model");
  for (const auto& [name, want] : expected.Indexes) {
    auto got = actual.Indexes.find(name);
    if (got == actual.Indexes.end()) {
      d.push_back("index " + name + " missing");
      continue;
    }
    if (want.Table != got->second.Table) d.push_back("index " + name + " on " + got->second.Table);
    if (want.Unique != got->second.Unique) d.push_back("index " + name + ": unique differs");
    if (!want.Definition.empty() && want.Definition != got->second.Definition)
      d.push_back("index " + name + ": " + got->second.Definition + ", expected " + want.Definition);
  }
  for (const auto& [name, i] : actual.Indexes)
    if (!expected.Indexes.count(name)) d.push_back("index " + name + " not in the model");
  std::vector<std::string> views = actual.Views;
  for (std::string& v : views) v = Lower(v);
  if (expected.Views != views) {
    std::string w, g;
    for (const auto& v : expected.Views) w += " " + v;
    for (const auto& v : views) g += " " + v;
    d.push_back("views" + g + ", expected" + w);
  }
  return d;
}
