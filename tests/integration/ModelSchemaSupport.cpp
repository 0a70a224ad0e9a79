/*
 * Builds a model's expected schema and compares two schemas as text. ExpectedSchema walks the
 * model's entities and gathers each one's attributes, alternate keys, indexes and propagating
 * relationships into a TTableSchema, using the helpers below to fill in foreign-key names and
 * declared rules. SchemaDifferences renders each key, foreign key and index as an upper-cased
 * text, with or without names and rules, and CompareSets reports the texts that only one side has.
 * The order of keys, foreign keys and indexes therefore never matters, but the order of a primary
 * key's columns does. The TSchemaComparison passed in decides which parts are compared and how
 * types and defaults are normalised on both sides.
 */
#include <algorithm>
#include <map>
#include <sstream>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DataTypeRules.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/Relace.h"
#include "core/Trigger.h"
#include "core/model.h"
#include "core/tools.h"
#include "integration/ModelSchema.h"

namespace {

// Maps a relationship's integrity code to the rule text that TForeignKeySchema uses; any code
// other than the four named ones reads as NONE.
std::string RuleName(std::uint8_t rule) {
  switch (rule) {
    case irRestrict:
      return "RESTRICT";
    case irCascade:
      return "CASCADE";
    case irSetNull:
      return "SET NULL";
    case irSetDefault:
      return "SET DEFAULT";
    default:
      return "NONE";
  }
}

// A rule is declared when the relationship says so (1), or leaves it to the model (0)
// and the model declares it.
bool Declared(std::uint8_t choice, bool modelDeclares) {
  // Any choice other than 0 or 1 counts as undeclared. The tests mark a rule done by trigger with
  // 2, so DriParUpdRestrict = 2 gives false even when the model declares RESTRICT on update.
  return choice == 1 || (choice == 0 && modelDeclares);
}

// Picks the relationship's choice and the model's flag for the rule in force, then defers to the
// two-argument overload. Example: irCascade with casc = 0 and mCasc = true is declared. A rule
// outside the four is never declared, so its text stays NONE either way.
bool Declared(std::uint8_t rule, std::uint8_t rest, std::uint8_t casc, std::uint8_t setNull,
              std::uint8_t setDefault, bool mRest, bool mCasc, bool mSetNull, bool mSetDefault) {
  switch (rule) {
    case irRestrict:
      return Declared(rest, mRest);
    case irCascade:
      return Declared(casc, mCasc);
    case irSetNull:
      return Declared(setNull, mSetNull);
    case irSetDefault:
      return Declared(setDefault, mSetDefault);
    default:
      return false;
  }
}

// Whitespace runs become one blank; the ends are trimmed.
std::string Squeezed(const std::string& text) {
  // Leading whitespace is dropped because blank only turns true once something has been written.
  // Trailing whitespace goes because a pending blank is only written before the next character:
  // two spaces, a, tab, newline, b gives "a b".
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::string Apply(const std::function<std::string(const std::string&)>& f,
                  const std::string& text) {
  // An unset normaliser leaves the text as it is, so a default TSchemaComparison compares raw
  // texts.
  return f ? f(text) : text;
}

std::string Upper(const std::string& s) {
  // Every name passes through here before comparison, so the two sides may spell names in
  // different letter case.
  return UpperCase(s);
}

std::string ListText(const std::vector<std::string>& items) {
  // Renders the items as "(A,B)", upper-cased and in the given order. An empty list gives "()",
  // which is how a missing primary key shows in the report.
  std::string text = "(";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + Upper(items[i]);
  return text + ")";
}

// Produces one text per key, sorted. With names off, two keys on the same columns but with
// different names give equal texts and count as a match.
std::vector<std::string> SortedKeys(const std::vector<TKeySchema>& keys, bool names) {
  std::vector<std::string> out;
  for (const TKeySchema& k : keys)
    out.push_back((names ? Upper(k.Name) + " " : "") + ListText(k.Columns));
  std::sort(out.begin(), out.end());
  return out;
}

std::string ForeignKeyText(const TForeignKeySchema& fk, const TSchemaComparison& how) {
  // With how.Rules on, an undeclared rule is written as NONE whatever the model's rule is. A
  // RESTRICT done by trigger gives "ON UPDATE NONE" and matches a catalog that records no action;
  // setting UpdateDeclared to true turns it into "ON UPDATE RESTRICT", which is then reported as a
  // difference.
  std::string text = (how.ConstraintNames ? Upper(fk.Name) + " " : "") + ListText(fk.Columns) +
                     " -> " + Upper(fk.ParentTable) + ListText(fk.ParentColumns);
  if (how.Rules) {
    text += " ON UPDATE " + (fk.UpdateDeclared ? fk.UpdateRule : std::string("NONE"));
    text += " ON DELETE " + (fk.DeleteDeclared ? fk.DeleteRule : std::string("NONE"));
  }
  return text;
}

std::string IndexText(const TIndexSchema& index, const TSchemaComparison& how) {
  // The expression and filter are upper-cased and squeezed, so spacing and case make no
  // difference. The column list is still rendered, as "()" for an expression index.
  std::string text = (how.ConstraintNames ? Upper(index.Name) + " " : "") +
                     (index.Unique ? "UNIQUE " : "") + ListText(index.Columns);
  if (!index.Expression.empty()) text += " EXPR " + Squeezed(Upper(index.Expression));
  if (!index.Filter.empty()) text += " WHERE " + Squeezed(Upper(index.Filter));
  return text;
}

// Reports the items only one side has.
void CompareSets(std::ostringstream& out, const std::string& what,
                 std::vector<std::string> expected, std::vector<std::string> actual) {
  // Sorts the copies so set_difference can work, leaving the callers' vectors untouched.
  // Duplicates count: two equal expected texts against one actual text report one missing.
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  std::vector<std::string> missing, extra;
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::back_inserter(missing));
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  for (const std::string& m : missing) out << what << ": missing " << m << "\n";
  for (const std::string& e : extra) out << what << ": unexpected " << e << "\n";
}

// A foreign-key name as the script writes it: the relationship's name pattern with the
// table and relationship names put in, made a valid constraint name.
std::string ForeignKeyName(const TModel& model, const TRelace& relation) {
  // Each placeholder is replaced in turn, and a parent or child that can't be found puts an empty
  // text in its place. Example: FK_%childtablename%_%parenttablename% with child ORDERS and parent
  // CUSTOMER gives FK_ORDERS_CUSTOMER. The definition's constraint-name conversion applies only
  // when the model has a definition.
  const TEntity* parent = model.Entities.FindById(relation.ParentEntityId);
  const TEntity* child = model.Entities.FindById(relation.ChildEntityId);
  std::string name = ReplaceAll(relation.FKConstraint, "%parenttablename%",
                                parent ? parent->TableName : std::string());
  name = ReplaceAll(name, "%childtablename%", child ? child->TableName : std::string());
  name = ReplaceAll(name, "%relname%", relation.Name);
  return model.Definition ? model.Definition->ConvertName(TNameKind::Constraint, name) : name;
}

}  // namespace

const TColumnSchema* TTableSchema::Column(const std::string& name) const {
  // Returns the first match found by SameText, so lookups ignore case as the comparison does;
  // nullptr when there is none.
  for (const TColumnSchema& c : Columns)
    if (SameText(c.Name, name)) return &c;
  return nullptr;
}

const TTableSchema* TSchema::Table(const std::string& name) const {
  // Uses the same case-blind lookup for tables; the first of two same-named tables wins.
  for (const TTableSchema& t : Tables)
    if (SameText(t.Name, name)) return &t;
  return nullptr;
}

TSchema ExpectedSchema(const TModel& model, const TIntegrityChoices& m) {
  TSchema schema;
  // Indexes entities by ID so that a relationship's parent can be checked for existence and its
  // table name read.
  std::map<std::int32_t, const TEntity*> entities;
  for (const TEntity* e : model.Entities) entities[e->ID] = e;

  for (const TEntity* e : model.Entities) {
    TTableSchema t;
    t.Name = e->TableName;
    t.Comment = JoinLines(e->Description);
    // Columns follow the order of the model's attribute list, and so do the primary-key columns
    // collected alongside them.
    for (const TAttribute* a : model.Attributes) {
      if (a->EntityId != e->ID) continue;
      TColumnSchema c;
      c.Name = a->ColName;
      const TDataType* type = DataTypeOf(model, *a);
      c.Type = SQLDataType(model, *a);
      // A foreign key of a user-defined type whose data type has an export type is
      // written with the export type (as the generator does).
      if (type && model.Definition && a->IsForeignKey() && HasForeignKeyTransformation(*type) &&
          DictTypeOf(model, *a)) {
        if (const TDataType* target = model.Definition->DataTypes().FindById(type->ExportToId))
          c.Type = TypeText(*target, type->ExportToLength, type->ExportToDecimal);
      }
      c.NotNull = a->NotNull;
      c.Default = EffectiveDefault(model, *a);
      c.Check = EffectiveCheck(model, *a);
      c.Comment = a->Description;
      if (a->PK) t.PrimaryKey.push_back(a->ColName);
      // A unique attribute becomes a one-column key named by its UniqueConstraint, which may be
      // empty.
      if (a->Unique) t.UniqueKeys.push_back({a->UniqueConstraint, {a->ColName}});
      t.Columns.push_back(c);
    }
    for (const TAlterKey* k : model.AlterKeys) {
      if (k->EntityId != e->ID) continue;
      std::vector<const TAlterKeyItem*> items;
      for (const TAlterKeyItem* i : model.AlterKeyItems)
        if (i->AlterKeyId == k->ID) items.push_back(i);
      // stable_sort by Ordinal keeps items with equal ordinals in list order. Items whose
      // attribute no longer exists are skipped below.
      std::stable_sort(items.begin(), items.end(),
                       [](auto* x, auto* y) { return x->Ordinal < y->Ordinal; });
      TKeySchema key{k->AlterKeyName, {}};
      for (const TAlterKeyItem* i : items)
        if (const TAttribute* a = model.Attributes.FindById(i->AttributeId))
          key.Columns.push_back(a->ColName);
      t.UniqueKeys.push_back(key);
    }
    for (const TIndex* x : model.Indexes) {
      if (x->EntityId != e->ID) continue;
      TIndexSchema index;
      index.Name = x->Name;
      index.Unique = x->Unique;
      // The filter is kept for expression indexes and column indexes alike.
      index.Filter = x->Filter;
      // A non-standard index carries only its expression and no columns. A standard one lists its
      // items by Ordinal, with a descending item written as "COL DESC".
      if (!x->Standard) {
        index.Expression = x->Expression;
      } else {
        std::vector<const TIndex_Item*> items;
        for (const TIndex_Item* i : model.IndexItems)
          if (i->IndexId == x->ID) items.push_back(i);
        std::stable_sort(items.begin(), items.end(),
                         [](auto* a, auto* b) { return a->Ordinal < b->Ordinal; });
        for (const TIndex_Item* i : items)
          if (const TAttribute* a = model.Attributes.FindById(i->AttributeId))
            index.Columns.push_back(a->ColName + (i->Descending ? " DESC" : ""));
      }
      t.Indexes.push_back(index);
    }
    for (const TRelace* r : model.Relations) {
      // Only relationships that have this entity as child, propagate keys and are marked for
      // generation become foreign keys. One whose parent is not among the model's entities is
      // dropped.
      if (r->ChildEntityId != e->ID || !r->Propagates() || !r->Generate) continue;
      const auto parent = entities.find(r->ParentEntityId);
      if (parent == entities.end()) continue;
      TForeignKeySchema fk;
      fk.Name = ForeignKeyName(model, *r);
      fk.ParentTable = parent->second->TableName;
      // Pairs columns by scanning this table's attributes for sources from this relationship. The
      // foreign-key column order is therefore attribute order, and ParentColumns[i] belongs to
      // Columns[i]; a source attribute that can't be found leaves an empty parent column.
      for (const TAttribute* a : model.Attributes) {
        if (a->EntityId != e->ID) continue;
        for (const TFkSource& s : a->Sources()) {
          if (s.RelationId != r->ID) continue;
          const TAttribute* p = model.Attributes.FindById(s.AttrId);
          fk.Columns.push_back(a->ColName);
          fk.ParentColumns.push_back(p ? p->ColName : std::string());
        }
      }
      // The rule texts come straight from the relationship. The declared flags combine the
      // relationship's per-rule choice with the model-level choices passed in as m.
      fk.UpdateRule = RuleName(r->ParentUpdateIntegrity);
      fk.DeleteRule = RuleName(r->ParentDeleteIntegrity);
      fk.UpdateDeclared = Declared(r->ParentUpdateIntegrity, r->DriParUpdRestrict,
                                   r->DriParUpdCascade, r->DriParUpdSetNull, r->DriParUpdSetDefault,
                                   m.ParUpdRest, m.ParUpdCasc, m.ParUpdSetNull, m.ParUpdSetDefault);
      fk.DeleteDeclared = Declared(r->ParentDeleteIntegrity, r->DriParDelRestrict,
                                   r->DriParDelCascade, r->DriParDelSetNull, r->DriParDelSetDefault,
                                   m.ParDelRest, m.ParDelCasc, m.ParDelSetNull, m.ParDelSetDefault);
      t.ForeignKeys.push_back(fk);
    }
    schema.Tables.push_back(t);
  }
  // Only triggers of the view type become views, and only their names are recorded.
  for (const TTrigger* v : model.Triggers)
    if (v->Type == ttView) schema.Views.push_back(v->Name);
  return schema;
}

std::string SchemaDifferences(const TSchema& expected, const TSchema& actual,
                              const TSchemaComparison& how) {
  std::ostringstream out;
  // Compares table presence first, by upper-cased name. Details follow only for tables found on
  // both sides.
  std::vector<std::string> expectedTables, actualTables;
  for (const TTableSchema& t : expected.Tables) expectedTables.push_back(Upper(t.Name));
  for (const TTableSchema& t : actual.Tables) actualTables.push_back(Upper(t.Name));
  CompareSets(out, "tables", expectedTables, actualTables);

  for (const TTableSchema& e : expected.Tables) {
    // actual.Table matches regardless of case, so a table whose name differs only in case still
    // gets its details compared.
    const TTableSchema* a = actual.Table(e.Name);
    if (!a) continue;
    const std::string table = Upper(e.Name);
    std::vector<std::string> expectedColumns, actualColumns;
    for (const TColumnSchema& c : e.Columns) expectedColumns.push_back(Upper(c.Name));
    for (const TColumnSchema& c : a->Columns) actualColumns.push_back(Upper(c.Name));
    CompareSets(out, table + " columns", expectedColumns, actualColumns);
    // Per column this compares type, nullability, default and comment; the Check text takes no
    // part. Columns found on only one side were reported above and are skipped here.
    for (const TColumnSchema& ec : e.Columns) {
      const TColumnSchema* ac = a->Column(ec.Name);
      if (!ac) continue;
      const std::string column = table + "." + Upper(ec.Name);
      // The type normaliser runs on both sides, so VARCHAR(80) and VARCHAR(81) compare equal when
      // it maps both to the same text.
      const std::string et = Apply(how.Type, ec.Type), at = Apply(how.Type, ac->Type);
      if (et != at) out << column << ": type " << et << " expected, " << at << " found\n";
      if (ec.NotNull != ac->NotNull)
        out << column << ": " << (ec.NotNull ? "NOT NULL" : "nullable") << " expected\n";
      if (how.Defaults) {
        const std::string ed = Apply(how.Default, ec.Default), ad = Apply(how.Default, ac->Default);
        if (ed != ad) out << column << ": default [" << ed << "] expected, [" << ad << "] found\n";
      }
      if (how.Comments && Squeezed(ec.Comment) != Squeezed(ac->Comment))
        out << column << ": comment [" << Squeezed(ec.Comment) << "] expected, ["
            << Squeezed(ac->Comment) << "] found\n";
    }
    // The primary key compares as an ordered list, so the same columns in another order count as a
    // difference, unlike unique keys.
    if (ListText(e.PrimaryKey) != ListText(a->PrimaryKey))
      out << table << ": primary key " << ListText(e.PrimaryKey) << " expected, "
          << ListText(a->PrimaryKey) << " found\n";
    // The flag that includes names for foreign keys and indexes also decides whether unique-key
    // names count.
    CompareSets(out, table + " unique keys", SortedKeys(e.UniqueKeys, how.ConstraintNames),
                SortedKeys(a->UniqueKeys, how.ConstraintNames));
    std::vector<std::string> ef, af;
    for (const TForeignKeySchema& fk : e.ForeignKeys) ef.push_back(ForeignKeyText(fk, how));
    for (const TForeignKeySchema& fk : a->ForeignKeys) af.push_back(ForeignKeyText(fk, how));
    CompareSets(out, table + " foreign keys", ef, af);
    if (how.Indexes) {
      std::vector<std::string> ei, ai;
      for (const TIndexSchema& x : e.Indexes) ei.push_back(IndexText(x, how));
      for (const TIndexSchema& x : a->Indexes) ai.push_back(IndexText(x, how));
      CompareSets(out, table + " indexes", ei, ai);
    }
    if (how.Comments && Squeezed(e.Comment) != Squeezed(a->Comment))
      out << table << ": comment [" << Squeezed(e.Comment) << "] expected, ["
          << Squeezed(a->Comment) << "] found\n";
  }
  // Views compare by upper-cased name only.
  if (how.Views) {
    std::vector<std::string> ev, av;
    for (const std::string& v : expected.Views) ev.push_back(Upper(v));
    for (const std::string& v : actual.Views) av.push_back(Upper(v));
    CompareSets(out, "views", ev, av);
  }
  return out.str();
}
