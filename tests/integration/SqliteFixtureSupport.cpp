/*
 * Builds the SQLite test model through the core model API. A small builder looks up data types by
 * name in the definition and adds entities, columns, keys and index items to the model. The free
 * function then lays out the tables, relationships, indexes, a view, a user trigger and a text
 * object, and returns the names the tests need. Relationships are made before SynchronizeAll,
 * which migrates their foreign-key columns. Only after it can those columns be found, renamed,
 * made mandatory and used in index items and the view, so that order must stay.
 */
#include "integration/SqliteFixtureSupport.h"

#include <algorithm>
#include <stdexcept>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DataType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/Synchronize.h"
#include "core/TextObject.h"
#include "core/Trigger.h"
#include "core/model.h"
#include "dbdef/ModelDef.h"

namespace {

// Holds references to the model and the definition, so both must outlive it. Every object it adds
// goes into the model it was given.
class TBuilder {
 public:
  TBuilder(TModel& model, const TModelDef& definition) : m_Model(model), m_Def(definition) {}

  // Searches the definition's types by name and returns the ID. An unknown name throws, so a
  // misspelt type stops the build instead of leaving a column without a type.
  std::int32_t Type(const std::string& name) const {
    for (TDataType* t : m_Def.DataTypes)
      if (t->Name == name) return t->ID;
    throw std::runtime_error("the definition has no data type " + name);
  }

  TEntity& Entity(const std::string& name, const std::string& table) {
    TEntity* e = AddEntity(m_Model);
    e->Name = name;
    e->TableName = table;
    // The placeholder is filled with the table name in the script, so the Customer table's key is
    // expected there as pk_Customer.
    e->PKConstraint = "pk_%tablename%";
    return *e;
  }

  // Column and attribute share the name. Length and scale stay 0 for types that take none.
  TAttribute& Column(TEntity& e, const std::string& name, const std::string& type,
                     std::int32_t length = 0, std::int32_t scale = 0) {
    TAttribute* a = AddAttributeFor(m_Model, e);
    a->Name = name;
    a->ColName = name;
    a->DataTypeId = Type(type);
    a->Length = length;
    a->Decimal = scale;
    return *a;
  }

  // Adds the column and puts it in the primary key as NOT NULL. Columns are added in order, and
  // that order is the one the tests expect as key positions.
  TAttribute& Key(TEntity& e, const std::string& name, const std::string& type) {
    TAttribute& a = Column(e, name, type);
    a.SetPK(true);
    a.NotNull = true;
    return a;
  }

  TIndex& Index(TEntity& e, const std::string& name) {
    TIndex* i = AddIndex(m_Model, e);
    i->Name = name;
    return *i;
  }

  // The ordinal comes from CountIndexItems after the new item already carries the index's ID, and
  // is narrowed to eight bits.
  void IndexItem(TIndex& index, const TAttribute& a, bool descending) {
    TIndex_Item* item = m_Model.IndexItems.AddNew();
    item->IndexId = index.ID;
    item->AttributeId = a.ID;
    item->Ordinal = static_cast<std::uint8_t>(CountIndexItems(m_Model, index.ID));
    item->Descending = descending;
  }

  // The child's foreign-key column that the relationship migrated.
  TAttribute& ForeignKey(const TRelace& r) {
    // Finds the child's attribute whose RelationFkId is the relationship's ID. This only works
    // after SynchronizeAll. For the recursive relationship, parent and child are the same entity,
    // and the RelationFkId tells the migrated column from the key.
    for (TAttribute* a : m_Model.Attributes)
      if (a->EntityId == r.ChildEntityId && a->RelationFkId == r.ID) return *a;
    throw std::runtime_error("relationship " + r.Name + " migrated no column");
  }

 private:
  TModel& m_Model;
  const TModelDef& m_Def;
};

}  // namespace

// Returns the names the synchronisation gave the migrated columns, together with the column and
// SQL type of each data type.
TSqliteFixture BuildSqliteFixture(TModel& m, const TModelDef& definition) {
  TBuilder b(m, definition);
  TSqliteFixture f;
  m.Stamp.ModelName = "SQLite fixture";
  // The text before the script uses IF NOT EXISTS, so a rerun keeps script_log and its rows. The
  // text after it logs one row on each run.
  m.ScriptBefore = {"CREATE TABLE IF NOT EXISTS script_log (step TEXT);"};
  m.ScriptAfter = {"INSERT INTO script_log (step) VALUES ('after');"};

  // A mixed-case table with a mixed-case key, a column named with a key word, a named
  // unique column, a named check and descriptions.
  TEntity& customer = b.Entity("Customer", "Customer");
  customer.Description = {"People who buy", "and pay"};
  TAttribute& customerId = b.Key(customer, "Id", "Auto-increment integer");
  TAttribute& group = b.Column(customer, "group", "Varchar", 40);
  group.NotNull = true;
  TAttribute& email = b.Column(customer, "email", "Varchar", 80);
  email.Unique = true;
  email.UniqueConstraint = "uq_customer_email";
  // %colname% is filled with the column name. The tests expect the check to read email LIKE
  // '_%@_%'.
  email.Check = "%colname% LIKE '_%@_%'";
  email.Description = "Where we write";
  TAttribute& balance = b.Column(customer, "balance", "Numeric", 12, 2);
  balance.NotNull = true;
  balance.Default = "0";
  balance.Check = "%colname% >= 0";
  // With the table name filled in, this is ck_Customer_balance, the name the tests look for in the
  // SQL and in the error.
  balance.CheckConstraint = "ck_%tablename%_balance";
  TAttribute& since = b.Column(customer, "since", "Date");
  // An expression default. The tests read it back as date('now').
  since.Default = "date('now')";
  (void)customerId;

  // A table named with a key word.
  TEntity& order = b.Entity("Order", "order");
  b.Key(order, "order_id", "Integer");
  TAttribute& placed = b.Column(order, "placed", "Datetime");
  placed.NotNull = true;
  placed.Default = "CURRENT_TIMESTAMP";
  TAttribute& remark = b.Column(order, "remark", "Varchar", 200);
  remark.Default = "'none'";

  TEntity& product = b.Entity("Product", "product");
  b.Key(product, "product_id", "Integer");
  TAttribute& code = b.Column(product, "code", "Char", 8);
  code.NotNull = true;
  b.Column(product, "name", "Varchar", 100);
  // A one-item alternate key on code. The relationship sold refers to it by its ID.
  TAlterKey* byCode = AddAlterKey(m, product);
  byCode->Name = "ak_product_code";
  byCode->AlterKeyName = "ak_product_code";
  TAlterKeyItem* byCodeItem = m.AlterKeyItems.AddNew();
  byCodeItem->AlterKeyId = byCode->ID;
  byCodeItem->AttributeId = code.ID;
  byCodeItem->Ordinal = 1;

  TEntity& line = b.Entity("OrderLine", "order_line");
  b.Key(line, "line_no", "Integer");
  TAttribute& qty = b.Column(line, "qty", "Integer");
  qty.NotNull = true;
  qty.Check = "qty > 0";

  TEntity& stock = b.Entity("Stock", "stock");
  b.Key(stock, "stock_id", "Integer");
  TAttribute& quantity = b.Column(stock, "quantity", "Integer");
  quantity.Default = "0";

  TEntity& note = b.Entity("Note", "note");
  b.Key(note, "note_id", "Integer");
  b.Column(note, "body", "Text");

  TEntity& employee = b.Entity("Employee", "employee");
  b.Key(employee, "employee_id", "Integer");
  TAttribute& name = b.Column(employee, "name", "Varchar", 60);
  name.NotNull = true;
  // The entity's text inserts the boss, employee 1. The tests' seed rows put employee 2 under this
  // row.
  employee.UserTrigger = {"INSERT INTO employee (employee_id, name) VALUES (1, 'Boss');"};

  // Every data type of the definition, with a length and scale where it takes them.
  TEntity& types = b.Entity("AllTypes", "all_types");
  b.Key(types, "id", "Integer");
  // Columns are named c plus the type's ID, so the names stay unique whatever the type names are.
  // The SQL type the script should write is built beside them.
  for (TDataType* t : definition.DataTypes) {
    const std::string column = "c" + std::to_string(t->ID);
    std::int32_t length = 0, scale = 0;
    std::string sqlType = t->PhysicalName;
    if (t->IsLength) {
      // Worked example: a type with maximum length 255 and maximum scale 10 gets length 20 and
      // scale 3, written as "(20,3)". A length-only type with maximum length 8 gets "(8)".
      length = std::min(t->MaxLength, 20);
      scale = t->IsDecimal ? std::min(t->MaxDecimal, 3) : 0;
      sqlType +=
          "(" + std::to_string(length) + (t->IsDecimal ? "," + std::to_string(scale) : "") + ")";
    }
    TAttribute& a = b.Column(types, column, t->Name, length, scale);
    a.Description = t->Name;
    f.TypeColumns.emplace_back(column, sqlType);
  }

  // Relationships: declared rules, rules implemented by triggers, an identifying one, one
  // on an alternate key, an optional one and a recursive one.
  TRelace* places = CreateRelationship(m, customer.ID, order.ID, rtNonIdentifying);
  // The rules whose Dri fields are set to 2 are the ones the tests expect as triggers: RD_product,
  // RU_product, RD_Customer, CI_note and CU_note, with NO ACTION left on the declared key. The
  // other rules are expected as declared actions.
  places->Name = "places";
  places->ParentDeleteIntegrity = irRestrict;
  places->ParentUpdateIntegrity = irCascade;
  // Identifying: the order's key becomes part of order_line's primary key, after the column
  // line_no, which the tests expect at key positions 1 and 2.
  TRelace* contains = CreateRelationship(m, order.ID, line.ID, rtIdentifying);
  contains->Name = "contains";
  contains->ParentDeleteIntegrity = irCascade;
  contains->ParentUpdateIntegrity = irRestrict;
  TRelace* sold = CreateRelationship(m, product.ID, line.ID, rtNonIdentifying);
  sold->Name = "sold";
  // Going by the alternate key, the migrated column takes code's CHAR(8) type and holds codes such
  // as 'P0000005', not product IDs.
  sold->KeyType = ktAlternateKey;
  sold->AttributeKeyId = byCode->ID;
  sold->ParentDeleteIntegrity = irRestrict;
  sold->DriParDelRestrict = 2;
  sold->ParentUpdateIntegrity = irNone;
  TRelace* stocked = CreateRelationship(m, product.ID, stock.ID, rtNonIdentifying);
  stocked->Name = "stocked";
  stocked->ParentDeleteIntegrity = irCascade;
  stocked->DriParDelCascade = 2;
  stocked->ParentUpdateIntegrity = irRestrict;
  stocked->DriParUpdRestrict = 2;
  TRelace* about = CreateRelationship(m, customer.ID, note.ID, rtNonIdentifying);
  about->Name = "about";
  // about and manages set PartialityParent to 1. Their migrated columns are the ones the tests
  // expect to be nullable.
  about->PartialityParent = 1;
  about->ParentDeleteIntegrity = irSetNull;
  about->DriParDelSetNull = 2;
  about->ParentUpdateIntegrity = irCascade;
  about->ChildInsertIntegrity = irRestrict;
  about->DriChildInsRestrict = 2;
  about->ChildUpdateIntegrity = irRestrict;
  about->DriChildUpdRestrict = 2;
  TRelace* manages = CreateRelationship(m, employee.ID, employee.ID, rtNonIdentifying);
  manages->Name = "manages";
  manages->PartialityParent = 1;
  manages->ParentDeleteIntegrity = irSetNull;
  manages->ParentUpdateIntegrity = irNone;
  // Migrates the keys of all six relationships. A failure throws, and the test suite reports it as
  // a fixture that cannot be made.
  if (!SynchronizeAll(m)) throw std::runtime_error("the fixture model does not synchronise");

  TAttribute& orderCustomer = b.ForeignKey(*places);
  // Made mandatory after the synchronisation. The tests expect an order without a customer to fail
  // its NOT NULL check.
  orderCustomer.NotNull = true;
  f.OrderCustomerColumn = orderCustomer.ColName;
  f.LineOrderColumn = b.ForeignKey(*contains).ColName;
  TAttribute& lineProduct = b.ForeignKey(*sold);
  lineProduct.NotNull = true;
  f.LineProductColumn = lineProduct.ColName;
  TAttribute& stockProduct = b.ForeignKey(*stocked);
  stockProduct.NotNull = true;
  f.StockProductColumn = stockProduct.ColName;
  f.NoteCustomerColumn = b.ForeignKey(*about).ColName;
  TAttribute& manager = b.ForeignKey(*manages);
  // Renamed to a fixed name and left nullable, which the SET NULL delete rule needs.
  manager.Name = "manager_id";
  manager.ColName = "manager_id";
  manager.NotNull = false;
  f.ManagerColumn = manager.ColName;

  // Indexes: descending items, an expression, a filter, a unique one.
  TIndex& byPlaced = b.Index(order, "ix_order_placed");
  // Items are added in order, descending placed first. The tests expect them as "placed DESC" and
  // then the customer column.
  b.IndexItem(byPlaced, placed, true);
  b.IndexItem(byPlaced, orderCustomer, false);
  TIndex& byName = b.Index(product, "ix_product_name");
  byName.Unique = true;
  // A non-standard index built on the expression. The catalog reports its item as <expr>.
  byName.Standard = false;
  byName.Expression = "lower(name)";
  TIndex& openNotes = b.Index(note, "ix_note_open");
  // The filter makes this a partial index.
  openNotes.Filter = "body IS NOT NULL";
  // The lookup finds the same migrated column of about that was recorded above.
  b.IndexItem(openNotes, b.ForeignKey(*about), false);
  TIndex& employeeName = b.Index(employee, "ux_employee_name");
  employeeName.Unique = true;
  b.IndexItem(employeeName, name, false);

  // The view's source names the migrated column, so it can only be written after the
  // synchronisation. "Customer", "order" and "Id" are quoted because of their case or because they
  // are key words.
  TTrigger* view = m.Triggers.AddNew();
  view->Name = "customer_orders";
  view->Type = ttView;
  view->Source = {
      "CREATE VIEW customer_orders AS", "SELECT c.\"Id\", count(o.order_id) AS orders",
      "FROM \"Customer\" c LEFT JOIN \"order\" o ON o.\"" + orderCustomer.ColName + "\" = c.\"Id\"",
      "GROUP BY c.\"Id\";"};
  TTrigger* upper = m.Triggers.AddNew();
  upper->Name = "tr_product_code";
  upper->EntityId = product.ID;
  // %tablename% is filled with product. RAISE(ABORT) refuses any code that isn't already upper
  // case.
  upper->Source = {"CREATE TRIGGER tr_product_code BEFORE INSERT ON %tablename%",
                   "WHEN NEW.code <> upper(NEW.code)", "BEGIN",
                   "  SELECT RAISE(ABORT, 'product codes are upper case');", "END;"};

  // The text object's statement uses IF NOT EXISTS, so the script can run again over its own
  // database.
  TTextObject* settings = m.TextObjects.AddNew();
  settings->Name = "settings";
  settings->Type = 1;
  settings->Source = {"CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT);"};
  return f;
}
