/*
 * Builds the shop example model for each of three databases and saves each one as a model file.
 * DialectOf picks, by database id, the type names and the view, procedure and trigger texts that
 * differ between the databases. TShopBuilder then fills a freshly bound model through small
 * helpers, which look up data types by name in the model's definition and depend on relationship
 * creation and synchronisation to migrate foreign keys. The order of steps in Build matters:
 * ForeignKey throws while a key has not been migrated, so each lookup follows its Relate, and the
 * lookups for indexes come after SynchronizeAll. WriteShopModels runs BuildShopModel for every
 * entry of ShopExamples and saves the results into one folder.
 */
#include "tools/ExampleModels.h"

#include <map>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relationships.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "platform/Format.h"

namespace {

// The kinds of column the shop uses; each database names its own type for each.
enum class TKind {
  Integer,
  SmallInt,
  AutoId,
  Decimal,
  Varchar,
  Char,
  Text,
  Date,
  Timestamp,
  Boolean
};

// What differs between the databases: type names of their definitions and the texts of
// the view, the procedure (empty: the database has none) and the trigger.
struct TDialect {
  // Keyed by kind; TypeId compares each value against the data type names of the bound definition,
  // so a value must match one of those names exactly.
  std::map<TKind, std::string> Types;
  TStrings View;
  TStrings Procedure;
  TStrings Trigger;
};

// The type names the three definitions share; each dialect adds or replaces its own.
std::map<TKind, std::string> CommonTypes() {
  // Nine kinds get a name here. Decimal has none, so every dialect must set it, or TypeId's map
  // lookup throws. A dialect replaces an entry by assigning through operator[].
  return {{TKind::Integer, "Integer"},
          {TKind::SmallInt, "Small integer"},
          {TKind::AutoId, "Auto-increment integer"},
          {TKind::Varchar, "Varchar"},
          {TKind::Char, "Char"},
          {TKind::Text, "Text"},
          {TKind::Date, "Date"},
          {TKind::Timestamp, "Datetime"},
          {TKind::Boolean, "Boolean"}};
}

// The orders with their customers' names; identifiers quoted with `quote`, names joined
// by `fullName`.
TStrings OrderSummaryView(const std::string& create, const std::string& fullName,
                          const std::string& quote) {
  // `create` is the head of the statement. With quote " and fullName c.first_name || ' ' ||
  // c.last_name, the fourth line reads "o."Comment" AS order_comment" and the fifth reads "FROM
  // "order" o". The table order is a reserved word, and the column Comment is in mixed case, which
  // only a quoted name keeps.
  return {create + " v_order_summary AS",
          "SELECT o.order_id, o.ordered_at, o.status, c.customer_no,",
          "       " + fullName + " AS customer_name,",
          "       o.total, o." + quote + "Comment" + quote + " AS order_comment",
          "FROM " + quote + "order" + quote + " o",
          "JOIN customer c ON c.customer_no = o.customer_no;"};
}

// Replaces five of the common names with PostgreSQL's. The procedure and function bodies are
// dollar-quoted, so the semicolons inside them do not end the statement.
TDialect PostgresDialect() {
  TDialect d;
  d.Types = CommonTypes();
  d.Types[TKind::AutoId] = "Serial";
  d.Types[TKind::Decimal] = "Numeric";
  d.Types[TKind::Varchar] = "Character varying";
  d.Types[TKind::Char] = "Character";
  d.Types[TKind::Timestamp] = "Timestamp with time zone";
  d.View = OrderSummaryView("CREATE OR REPLACE VIEW", "c.first_name || ' ' || c.last_name", "\"");
  d.Procedure = {"CREATE OR REPLACE PROCEDURE close_order(p_order_id integer)", "LANGUAGE sql",
                 "AS $$", "  UPDATE \"order\" SET status = 'closed' WHERE order_id = p_order_id;",
                 "$$;"};
  // A PostgreSQL trigger calls a function, so the function is created first and the trigger that
  // executes it follows. Both use CREATE OR REPLACE, so the script can run again.
  d.Trigger = {"CREATE OR REPLACE FUNCTION order_line_total() RETURNS trigger",
               "LANGUAGE plpgsql",
               "AS $$",
               "BEGIN",
               "  NEW.line_total := NEW.quantity * NEW.unit_price;",
               "  RETURN NEW;",
               "END",
               "$$;",
               "CREATE OR REPLACE TRIGGER trg_order_line_total",
               "  BEFORE INSERT OR UPDATE OF quantity, unit_price ON order_line",
               "  FOR EACH ROW EXECUTE FUNCTION order_line_total();"};
  return d;
}

// Keeps every common name and only adds Decimal. It quotes identifiers with backticks, MariaDB's
// identifier quote.
TDialect MariaDbDialect() {
  TDialect d;
  d.Types = CommonTypes();
  d.Types[TKind::Decimal] = "Decimal";
  d.View =
      OrderSummaryView("CREATE OR REPLACE VIEW", "CONCAT(c.first_name, ' ', c.last_name)", "`");
  // One statement as the body: the script needs no other statement delimiter.
  d.Procedure = {"CREATE OR REPLACE PROCEDURE close_order(IN p_order_id INT)",
                 "  UPDATE `order` SET status = 'closed' WHERE order_id = p_order_id;"};
  // Fires on insert only, setting line_total as the row is added.
  d.Trigger = {"CREATE OR REPLACE TRIGGER trg_order_line_total", "  BEFORE INSERT ON order_line",
               "  FOR EACH ROW SET NEW.line_total = NEW.quantity * NEW.unit_price;"};
  return d;
}

// Leaves Procedure empty, so Build adds no procedure and no execute grant for this database.
TDialect SqliteDialect() {
  TDialect d;
  d.Types = CommonTypes();
  d.Types[TKind::Decimal] = "Numeric";
  d.View =
      OrderSummaryView("CREATE VIEW IF NOT EXISTS", "c.first_name || ' ' || c.last_name", "\"");
  // A row being inserted cannot be changed before the insert: the total is set after it.
  d.Trigger = {"CREATE TRIGGER IF NOT EXISTS trg_order_line_total",
               "  AFTER INSERT ON order_line",
               "  FOR EACH ROW",
               "BEGIN",
               "  UPDATE order_line SET line_total = NEW.quantity * NEW.unit_price",
               "  WHERE order_id = NEW.order_id AND line_no = NEW.line_no;",
               "END;"};
  return d;
}

// Any id other than the three shop databases throws EExampleModel. BuildShopModel calls this
// first, so it fails before any model is created.
TDialect DialectOf(std::int32_t databaseId) {
  switch (databaseId) {
    case kShopPostgres:
      return PostgresDialect();
    case kShopMariaDb:
      return MariaDbDialect();
    case kShopSqlite:
      return SqliteDialect();
    default:
      break;
  }
  throw EExampleModel(Format("The shop example has no dialect for database %d", databaseId));
}

// Builds the model step by step; the foreign keys come from relationships and the
// synchronisation.
class TShopBuilder {
 public:
  // The builder writes into a model it does not own; the dialect is moved in and kept for the
  // whole build.
  TShopBuilder(TModel& model, TDialect dialect) : m_Model(model), m_Dialect(std::move(dialect)) {}

  void Build();

 private:
  std::int32_t TypeId(TKind kind) const;
  TEntity* Entity(const std::string& name, const std::string& table, TStrings description,
                  TPoint position);
  TAttribute* Column(TEntity& entity, const std::string& name, TKind kind, bool pk = false,
                     bool notNull = false, std::int32_t length = 0, std::int32_t decimal = 0);
  TAttribute* Typed(TEntity& entity, const std::string& name, const TDictType& type, bool notNull);
  TRelace* Relate(TEntity& parent, TEntity& child, std::uint8_t type, const std::string& name,
                  std::uint8_t onUpdate, std::uint8_t onDelete, const std::string& description);
  // The foreign key a relationship migrated from a parent attribute.
  TAttribute& ForeignKey(const TRelace& relation, const TAttribute& parentAttribute);
  // The relationship becomes optional for the child: its foreign keys allow NULL.
  void Optional(TRelace& relation);
  TIndex* Index(TEntity& entity, const std::string& name, bool unique,
                std::vector<std::pair<TAttribute*, bool>> items);
  TAlterKey* AlterKey(TEntity& entity, const std::string& name, std::vector<TAttribute*> items,
                      const std::string& description);
  TTrigger* Text(std::uint8_t type, const std::string& name, std::int32_t entityId,
                 const TStrings& source);
  void Grant(std::int32_t ownerId, std::uint8_t ownerType, std::int32_t objectId,
             std::uint8_t objectType, const std::string& rights);

  // Not owned: the model must outlive the builder.
  TModel& m_Model;
  TDialect m_Dialect;
};

// Looks through the bound definition's data types and returns the ID of the first one with that
// exact name. A kind missing from the dialect's map throws std::out_of_range from at(). A name
// missing from the definition throws EExampleModel, naming the database.
std::int32_t TShopBuilder::TypeId(TKind kind) const {
  const std::string& name = m_Dialect.Types.at(kind);
  for (const TDataType* t : m_Model.Definition->DataTypes())
    if (t->Name == name) return t->ID;
  throw EExampleModel(
      Format("The definition of database %d has no data type \"%s\"", m_Model.DatabaseId, name));
}

// The primary-key constraint is named after the table, so table customer gets pk_customer.
TEntity* TShopBuilder::Entity(const std::string& name, const std::string& table,
                              TStrings description, TPoint position) {
  TEntity* e = AddEntity(m_Model);
  e->Name = name;
  e->TableName = table;
  e->PKConstraint = "pk_" + table;
  e->Description = std::move(description);
  e->Position = position;
  // Its place in the main submodel's diagram as well.
  for (Tsubmod_item* placement : m_Model.SubmodItems)
    if (placement->ObjectType == otEntity && placement->ObjectId == e->ID)
      placement->Position = position;
  return e;
}

// A primary-key column is always NOT NULL, whatever notNull says. Length and decimal default to 0.
// For example, Column(*customer, "customer_no", TKind::Varchar, false, true, 20) gives a Varchar
// of length 20, NOT NULL, not part of the key. Name and column name are the same.
TAttribute* TShopBuilder::Column(TEntity& entity, const std::string& name, TKind kind, bool pk,
                                 bool notNull, std::int32_t length, std::int32_t decimal) {
  TAttribute* a = AddAttributeFor(m_Model, entity);
  a->Name = name;
  a->ColName = name;
  // TypeId can throw here, after AddAttributeFor has already added the attribute to the entity.
  a->DataTypeId = TypeId(kind);
  a->Length = length;
  a->Decimal = decimal;
  a->SetPK(pk);
  a->NotNull = pk || notNull;
  return a;
}

// Copies the user-defined type's data type, length and scale next to its DictTypeId. An attribute
// of d_money therefore carries the Decimal kind's type with length 12 and scale 2. Unlike Column,
// it never sets the primary-key flag.
TAttribute* TShopBuilder::Typed(TEntity& entity, const std::string& name, const TDictType& type,
                                bool notNull) {
  TAttribute* a = AddAttributeFor(m_Model, entity);
  a->Name = name;
  a->ColName = name;
  a->DictTypeId = type.ID;
  a->DataTypeId = type.DataTypeId;
  a->Length = type.Length;
  a->Decimal = type.Decimal;
  a->NotNull = notNull;
  return a;
}

// The rt type and the two ir integrity actions come from the caller. The returned relationship's
// ID is what ForeignKey and Optional later search by.
TRelace* TShopBuilder::Relate(TEntity& parent, TEntity& child, std::uint8_t type,
                              const std::string& name, std::uint8_t onUpdate, std::uint8_t onDelete,
                              const std::string& description) {
  TRelace* r = CreateRelationship(m_Model, parent.ID, child.ID, type);
  r->Name = name;
  r->ParentUpdateIntegrity = onUpdate;
  r->ParentDeleteIntegrity = onDelete;
  r->Description = description;
  return r;
}

// Asks FindForeignKey for the attribute migrated from the parent attribute through this
// relationship into the child entity, then fetches it by id. When no attribute has that id, it
// throws, naming the relationship and the parent attribute.
TAttribute& TShopBuilder::ForeignKey(const TRelace& relation, const TAttribute& parentAttribute) {
  const std::int32_t id =
      FindForeignKey(m_Model, parentAttribute.ID, relation.ID, relation.ChildEntityId);
  TAttribute* fk = m_Model.Attributes.FindById(id);
  if (!fk)
    throw EExampleModel(
        Format("Relationship %s migrated no %s", relation.Name, parentAttribute.Name));
  return *fk;
}

// Clears NotNull on every attribute of the child that ComesFromRelationship for this relationship.
// It has an effect only once those keys exist, so it runs after the relationship and any renaming
// of its key.
void TShopBuilder::Optional(TRelace& relation) {
  relation.PartialityParent = 1;
  for (TAttribute* a : m_Model.Attributes)
    if (a->EntityId == relation.ChildEntityId && a->ComesFromRelationship(relation.ID))
      a->NotNull = false;
}

// Each pair is an attribute and whether it sorts descending. Items are numbered from 1 in the
// order given and copy the attribute's Name at the time of the call. An empty list makes an index
// with no items; Build uses that for the expression index, which carries its content in Expression
// instead.
TIndex* TShopBuilder::Index(TEntity& entity, const std::string& name, bool unique,
                            std::vector<std::pair<TAttribute*, bool>> items) {
  TIndex* index = AddIndex(m_Model, entity);
  index->Name = name;
  index->Unique = unique;
  std::uint8_t ordinal = 0;
  for (const auto& [attribute, descending] : items) {
    TIndex_Item* item = m_Model.IndexItems.AddNew();
    item->IndexId = index->ID;
    item->AttributeId = attribute->ID;
    item->Name = attribute->Name;
    item->Ordinal = ++ordinal;
    item->Descending = descending;
  }
  return index;
}

// Uses the name both as the key's name and as its constraint name. Items are numbered from 1 as in
// Index, without a sort direction.
TAlterKey* TShopBuilder::AlterKey(TEntity& entity, const std::string& name,
                                  std::vector<TAttribute*> items, const std::string& description) {
  TAlterKey* key = AddAlterKey(m_Model, entity);
  key->Name = name;
  key->AlterKeyName = name;
  key->Description = description;
  std::int32_t ordinal = 0;
  for (TAttribute* attribute : items) {
    TAlterKeyItem* item = m_Model.AlterKeyItems.AddNew();
    item->AlterKeyId = key->ID;
    item->AttributeId = attribute->ID;
    item->Name = attribute->Name;
    item->Ordinal = ++ordinal;
  }
  return key;
}

// Views, procedures and triggers are all kept as TTrigger records told apart by type. Build passes
// entityId 0 for the view and the procedure, and the table's ID for a trigger.
TTrigger* TShopBuilder::Text(std::uint8_t type, const std::string& name, std::int32_t entityId,
                             const TStrings& source) {
  TTrigger* t = m_Model.Triggers.AddNew();
  t->Type = type;
  t->Name = name;
  t->EntityId = entityId;
  t->Source = source;
  return t;
}

// Owner types: 0 a user, 1 a role. Object types: 0 a table, 1 a view, 2 a procedure.
// Rights: S select, I insert, U update, D delete, X execute, R references.
void TShopBuilder::Grant(std::int32_t ownerId, std::uint8_t ownerType, std::int32_t objectId,
                         std::uint8_t objectType, const std::string& rights) {
  TUserPermiss* p = m_Model.UserPermissions.AddNew();
  p->OwnerId = ownerId;
  p->OwnerType = ownerType;
  p->ObjectId = objectId;
  p->ObjectType = objectType;
  // A right is granted when its letter appears anywhere in rights, so order and repeats do not
  // matter and other letters are ignored. For example, "SIUDR" sets every flag except Execute.
  p->Select = rights.find('S') != std::string::npos;
  p->Insert = rights.find('I') != std::string::npos;
  p->Update = rights.find('U') != std::string::npos;
  p->Delete = rights.find('D') != std::string::npos;
  p->Execute = rights.find('X') != std::string::npos;
  p->DRI = rights.find('R') != std::string::npos;
}

void TShopBuilder::Build() {
  TModel& m = m_Model;

  TRazitko& stamp = m.Stamp;
  stamp.ProjectName = "Veltrand examples";
  stamp.ModelName = "Shop";
  stamp.Author = "Veltrand";
  stamp.Version = "1.0";
  // Fixed dates, so a remade file differs only where the model does.
  stamp.Created = stamp.Modified = 46000;
  stamp.Description = {"An online shop: customers, catalogue, stock, orders, payments and",
                       "shipments."};

  m.ScriptBefore = {"-- Shop example: the schema of an online shop."};
  // The first row of the new table gets the generated key 1, the shipments' default.
  m.ScriptAfter = {"-- The main warehouse, the default of new shipments.",
                   "INSERT INTO warehouse (code, name, city)",
                   "VALUES ('MAIN', 'Main warehouse', 'Brno');"};

  // User-defined types. Their checks name the checked value "%value%", which a domain
  // writes as VALUE and a database without domains as the column's name.
  const std::string value = "%value%";
  // Decimal-kind amount with length 12 and scale 2, default 0. Its check text becomes "%value% >=
  // 0".
  TDictType* money = m.DictTypes.AddNew();
  money->Name = "d_money";
  money->DictName = "d_money";
  money->DataTypeId = TypeId(TKind::Decimal);
  money->Length = 12;
  money->Decimal = 2;
  money->Default = "0";
  money->Check = value + " >= 0";
  money->Description = "An amount in the shop's currency, never negative.";
  TDictType* email = m.DictTypes.AddNew();
  email->Name = "d_email";
  email->DictName = "d_email";
  email->DataTypeId = TypeId(TKind::Varchar);
  email->Length = 254;
  // The pattern needs at least one character before the @ and at least one after it.
  email->Check = value + " LIKE '_%@_%'";
  email->Description = "An e-mail address.";

  // Customers and their addresses.
  TEntity* customer = Entity("Customer", "customer", {"A person who buys in the shop."}, {50, 50});
  TAttribute* customerId = Column(*customer, "customer_id", TKind::AutoId, true);
  customerId->Description = "Surrogate key.";
  // customer_no becomes the alternate key below, through which orders refer to customers.
  TAttribute* customerNo = Column(*customer, "customer_no", TKind::Varchar, false, true, 20);
  customerNo->Description = "The number printed on invoices, which orders refer to.";
  // The e-mail is required and unique through a named unique constraint. A case-insensitive unique
  // index is added later where the database supports expression indexes.
  TAttribute* customerEmail = Typed(*customer, "email", *email, true);
  customerEmail->Unique = true;
  customerEmail->UniqueConstraint = "uq_customer_email";
  customerEmail->Description = "Where order confirmations go.";
  TAttribute* firstName = Column(*customer, "first_name", TKind::Varchar, false, true, 60);
  TAttribute* lastName = Column(*customer, "last_name", TKind::Varchar, false, true, 60);
  TAttribute* created = Column(*customer, "created_at", TKind::Timestamp, false, true);
  created->Default = "CURRENT_TIMESTAMP";
  TAttribute* active = Column(*customer, "is_active", TKind::Boolean, false, true);
  active->Default = "TRUE";
  // byNumber is kept: the places relationship later migrates through this key instead of the
  // primary key.
  TAlterKey* byNumber =
      AlterKey(*customer, "ak_customer_no", {customerNo}, "Customers are known by their number.");

  TEntity* address = Entity("Address", "address", {"A delivery address of a customer."}, {50, 350});
  // Identifying, so the customer's key becomes part of address's key together with address_no.
  // Cascading both ways removes the addresses with their customer.
  Relate(*customer, *address, rtIdentifying, "has", irCascade, irCascade,
         "A customer has addresses, which go with the customer.");
  TAttribute* addressNo = Column(*address, "address_no", TKind::SmallInt, true);
  addressNo->Description = "Numbers the customer's addresses from 1.";
  Column(*address, "street", TKind::Varchar, false, true, 120);
  Column(*address, "city", TKind::Varchar, false, true, 80);
  Column(*address, "postal_code", TKind::Varchar, false, true, 12);
  TAttribute* country = Column(*address, "country_code", TKind::Char, false, true, 2);
  // The default is written as an SQL literal, quotes included, unlike numeric defaults such as
  // "0". The check names the column itself, since it is not a domain check.
  country->Default = "'CZ'";
  country->Check = "country_code = UPPER(country_code)";
  country->CheckConstraint = "ck_address_country_code";

  // The category tree.
  TEntity* category =
      Entity("Category", "category", {"A node of the catalogue's category tree."}, {400, 50});
  TAttribute* categoryId = Column(*category, "category_id", TKind::AutoId, true);
  TAttribute* categoryName = Column(*category, "name", TKind::Varchar, false, true, 80);
  categoryName->Unique = true;
  categoryName->UniqueConstraint = "uq_category_name";
  // A self-relationship: category_id migrates back into category. The key is fetched right after
  // Relate and renamed, both role and column, to parent_category_id. Optional then lets it be NULL
  // for the top categories.
  TRelace* subcategory = Relate(*category, *category, rtNonIdentifying, "contains", irCascade,
                                irRestrict, "A category holds its subcategories.");
  TAttribute& parentCategory = ForeignKey(*subcategory, *categoryId);
  parentCategory.RoleName = "parent_category_id";
  parentCategory.ColName = "parent_category_id";
  Optional(*subcategory);
  parentCategory.Description = "The enclosing category, none at the top.";

  // Suppliers and products.
  TEntity* supplier = Entity("Supplier", "supplier", {"A company the shop buys from."}, {750, 50});
  TAttribute* supplierId = Column(*supplier, "supplier_id", TKind::AutoId, true);
  TAttribute* supplierName = Column(*supplier, "name", TKind::Varchar, false, true, 120);
  TAttribute* supplierCountry = Column(*supplier, "country_code", TKind::Char, false, true, 2);
  Typed(*supplier, "email", *email, false);
  // A two-column alternate key: a name may repeat only across different countries.
  AlterKey(*supplier, "ak_supplier_name", {supplierName, supplierCountry},
           "One supplier of a name per country.");

  TEntity* product = Entity("Product", "product", {"An article of the catalogue."}, {400, 350});
  TAttribute* productId = Column(*product, "product_id", TKind::AutoId, true);
  TAttribute* sku = Column(*product, "sku", TKind::Varchar, false, true, 32);
  sku->Unique = true;
  sku->UniqueConstraint = "uq_product_sku";
  sku->Description = "Stock-keeping unit.";
  Column(*product, "name", TKind::Varchar, false, true, 120);
  Column(*product, "description", TKind::Text);
  // Length 8 with scale 3 allows weights up to 99999.999 kg. The column is nullable, and its check
  // rejects zero and negative values.
  TAttribute* weight = Column(*product, "weight_kg", TKind::Decimal, false, false, 8, 3);
  weight->Check = "weight_kg > 0";
  weight->CheckConstraint = "ck_product_weight";
  TAttribute* discontinued = Column(*product, "is_discontinued", TKind::Boolean, false, true);
  discontinued->Default = "FALSE";
  TRelace* inCategory = Relate(*category, *product, rtNonIdentifying, "classifies", irCascade,
                               irRestrict, "Each product belongs to one category.");
  // Deleting a supplier sets the products' supplier key to NULL, which needs the nullable key that
  // the Optional call below provides.
  TRelace* supplies = Relate(*supplier, *product, rtNonIdentifying, "supplies", irCascade,
                             irSetNull, "The supplier a product comes from, if known.");
  ForeignKey(*supplies, *supplierId).Description = "Empty when the supplier is not known.";
  Optional(*supplies);

  TEntity* price =
      Entity("Product price", "product_price", {"A product's price from a date on."}, {400, 650});
  // Identifying: the price's key is the product's key plus valid_from, so one product has at most
  // one price per date.
  Relate(*product, *price, rtIdentifying, "is_priced", irCascade, irCascade,
         "The price history of a product.");
  Column(*price, "valid_from", TKind::Date, true);
  Typed(*price, "price", *money, true);

  // Warehouses and stock.
  TEntity* warehouse =
      Entity("Warehouse", "warehouse", {"A place where goods are stored."}, {750, 650});
  TAttribute* warehouseId = Column(*warehouse, "warehouse_id", TKind::AutoId, true);
  TAttribute* code = Column(*warehouse, "code", TKind::Char, false, true, 4);
  code->Unique = true;
  code->UniqueConstraint = "uq_warehouse_code";
  Column(*warehouse, "name", TKind::Varchar, false, true, 80);
  Column(*warehouse, "city", TKind::Varchar, false, true, 80);

  TEntity* stock =
      Entity("Stock", "stock", {"How many pieces of a product a warehouse holds."}, {750, 350});
  // Stock has two identifying parents, so its key is made of the product key and the warehouse
  // key. holds is kept, so its migrated warehouse key can be indexed later.
  Relate(*product, *stock, rtIdentifying, "is_stocked", irCascade, irCascade,
         "Stock of a product in each warehouse.");
  TRelace* holds = Relate(*warehouse, *stock, rtIdentifying, "holds", irCascade, irRestrict,
                          "A warehouse with stock cannot be removed.");
  TAttribute* quantity = Column(*stock, "quantity", TKind::Integer, false, true);
  quantity->Default = "0";
  quantity->Check = "quantity >= 0";
  quantity->CheckConstraint = "ck_stock_quantity";
  TAttribute* reorder = Column(*stock, "reorder_level", TKind::Integer, false, true);
  reorder->Default = "10";

  // Employees.
  TEntity* employee = Entity("Employee", "employee", {"A member of the shop's staff."}, {1100, 50});
  TAttribute* employeeId = Column(*employee, "employee_id", TKind::AutoId, true);
  TAttribute* employeeEmail = Typed(*employee, "email", *email, true);
  Column(*employee, "first_name", TKind::Varchar, false, true, 60);
  Column(*employee, "last_name", TKind::Varchar, false, true, 60);
  TAttribute* hired = Column(*employee, "hired_on", TKind::Date, false, true);
  hired->Default = "CURRENT_DATE";
  // The same pattern as the category tree: the self-migrated key is renamed to manager_id and made
  // optional, so deleting a manager sets it to NULL.
  TRelace* manages = Relate(*employee, *employee, rtNonIdentifying, "manages", irCascade, irSetNull,
                            "An employee's manager.");
  TAttribute& manager = ForeignKey(*manages, *employeeId);
  manager.RoleName = "manager_id";
  manager.ColName = "manager_id";
  Optional(*manages);
  manager.Description = "The manager, none for the head of the shop.";
  // An informative relationship without integrity actions. No key is fetched, renamed or indexed
  // for it.
  Relate(*employee, *warehouse, rtInformative, "runs", irNone, irNone,
         "The employee in charge of a warehouse, recorded on paper only.");

  // Orders and their lines, payments and shipments.
  TEntity* order = Entity("Order", "order", {"An order a customer placed."}, {50, 650});
  Column(*order, "order_id", TKind::AutoId, true);
  TAttribute* ordered = Column(*order, "ordered_at", TKind::Timestamp, false, true);
  ordered->Default = "CURRENT_TIMESTAMP";
  TAttribute* status = Column(*order, "status", TKind::Varchar, false, true, 12);
  status->Default = "'new'";
  status->Check = "status IN ('new', 'paid', 'shipped', 'closed', 'cancelled')";
  status->CheckConstraint = "ck_order_status";
  TAttribute* total = Typed(*order, "total", *money, true);
  total->Description = "Sum of the lines, kept by the application.";
  // The mixed-case column name is why the view quotes Comment.
  TAttribute* comment = Column(*order, "Comment", TKind::Text);
  comment->Description = "A note of the customer.";
  TRelace* places = Relate(*customer, *order, rtNonIdentifying, "places", irCascade, irRestrict,
                           "Orders refer to the customer number, not the surrogate key.");
  // Switches the relationship to migrate the alternate key ak_customer_no, so order refers to
  // customer_no. SynchronizeEntity applies the change to the customer's relationships before
  // anything else is built on them.
  places->KeyType = ktAlternateKey;
  places->AttributeKeyId = byNumber->ID;
  SynchronizeEntity(m, customer->ID, true, true);
  TRelace* handles = Relate(*employee, *order, rtNonIdentifying, "handles", irCascade, irSetNull,
                            "The employee who handles the order.");
  TAttribute& handler = ForeignKey(*handles, *employeeId);
  handler.RoleName = "handled_by";
  handler.ColName = "handled_by";
  Optional(*handles);

  TEntity* line = Entity("Order line", "order_line", {"One product of an order."}, {50, 950});
  // Identifying, so an order line's key is the order's key plus line_no; the SQLite trigger relies
  // on this.
  Relate(*order, *line, rtIdentifying, "consists_of", irCascade, irCascade,
         "The lines of an order go with it.");
  Column(*line, "line_no", TKind::SmallInt, true);
  TAttribute* lineQuantity = Column(*line, "quantity", TKind::Integer, false, true);
  lineQuantity->Default = "1";
  lineQuantity->Check = "quantity > 0";
  lineQuantity->CheckConstraint = "ck_order_line_quantity";
  Typed(*line, "unit_price", *money, true);
  // Nullable: in SQLite the row is inserted before the trigger fills line_total.
  TAttribute* lineTotal = Typed(*line, "line_total", *money, false);
  lineTotal->Description = "Quantity times unit price, set by a trigger.";
  TRelace* ordersProduct = Relate(*product, *line, rtNonIdentifying, "is_ordered", irCascade,
                                  irRestrict, "A product that was ordered stays.");

  TEntity* payment = Entity("Payment", "payment", {"A payment received for an order."}, {400, 950});
  Column(*payment, "payment_id", TKind::AutoId, true);
  Typed(*payment, "amount", *money, true);
  TAttribute* paid = Column(*payment, "paid_at", TKind::Timestamp, false, true);
  paid->Default = "CURRENT_TIMESTAMP";
  TAttribute* method = Column(*payment, "method", TKind::Varchar, false, true, 10);
  method->Check = "method IN ('card', 'transfer', 'cash')";
  method->CheckConstraint = "ck_payment_method";
  Relate(*order, *payment, rtNonIdentifying, "is_paid_by", irCascade, irCascade,
         "Payments of an order.");

  TEntity* shipment = Entity("Shipment", "shipment", {"A parcel sent for an order."}, {750, 950});
  Column(*shipment, "shipment_id", TKind::AutoId, true);
  TAttribute* tracking = Column(*shipment, "tracking_no", TKind::Varchar, false, false, 40);
  tracking->Unique = true;
  tracking->UniqueConstraint = "uq_shipment_tracking_no";
  TAttribute* shipped = Column(*shipment, "shipped_at", TKind::Timestamp);
  shipped->Description = "Empty until the parcel leaves.";
  Relate(*order, *shipment, rtNonIdentifying, "is_shipped_by", irCascade, irCascade,
         "Shipments of an order.");
  // Delivery address is optional: deleting an address sets the shipments' address key to NULL.
  TRelace* delivered = Relate(*address, *shipment, rtNonIdentifying, "receives", irCascade,
                              irSetNull, "The address a parcel goes to.");
  Optional(*delivered);
  TRelace* sentFrom =
      Relate(*warehouse, *shipment, rtNonIdentifying, "dispatches", irCascade, irSetDefault,
             "A removed warehouse's shipments fall back to the main one.");
  // The set-default delete action falls back to this column default, so a removed warehouse's
  // shipments point at warehouse 1.
  TAttribute& fromWarehouse = ForeignKey(*sentFrom, *warehouseId);
  fromWarehouse.Default = "1";
  // Synchronises everything before the indexes, which fetch the migrated keys of places,
  // ordersProduct, holds and inCategory.
  SynchronizeAll(m);

  // Indexes: plain, unique, with a descending item, on an expression and partial, where
  // the database has them.
  Index(*customer, "ix_customer_name", false, {{lastName, false}, {firstName, false}});
  // DatabaseSwitch reads a switch of the bound database's definition. The expression index has no
  // items: Standard false and Expression carry its content.
  if (m.DatabaseSwitch("lIndexExprSupp")) {
    TIndex* lowerMail = Index(*customer, "ux_customer_email_lower", true, {});
    lowerMail->Standard = false;
    lowerMail->Expression = "lower(email)";
    lowerMail->Description = "E-mail addresses are unique whatever their letter case.";
  }
  // Descending ordered_at lists a customer's newest orders first.
  Index(*order, "ix_order_recent", false,
        {{&ForeignKey(*places, *customerNo), false}, {ordered, true}});
  Index(*line, "ix_order_line_product", false, {{&ForeignKey(*ordersProduct, *productId), false}});
  Index(*stock, "ix_stock_level", false,
        {{&ForeignKey(*holds, *warehouseId), false}, {quantity, true}});
  Index(*employee, "ux_employee_email", true, {{employeeEmail, false}});
  TIndex* byCategory = Index(*product, "ix_product_category", false,
                             {{&ForeignKey(*inCategory, *categoryId), false}});
  // A filter makes this a partial index. Its text names the Boolean column directly.
  if (m.DatabaseSwitch("lIndexFilterSupp")) {
    byCategory->Filter = "NOT is_discontinued";
    byCategory->Description = "Only products still on sale are searched by category.";
  }

  // The view, the procedure (where the database has them) and the trigger.
  TTrigger* summary = Text(ttView, "v_order_summary", 0, m_Dialect.View);
  // close stays null when the database has no procedures or the dialect gives none, and that also
  // skips the execute grant below.
  TTrigger* close = nullptr;
  if (m.DatabaseSwitch("lProceduresSupp") && !m_Dialect.Procedure.empty())
    close = Text(ttProcedure, "close_order", 0, m_Dialect.Procedure);
  Text(ttTrigger, "trg_order_line_total", line->ID, m_Dialect.Trigger);

  // Roles, users, membership and permissions.
  TUserRole* clerk = m.UserRoles.AddNew();
  clerk->Name = clerk->UserRoleName = "shop_clerk";
  clerk->Description = "Takes orders and looks after customers.";
  TUserRole* boss = m.UserRoles.AddNew();
  boss->Name = boss->UserRoleName = "shop_manager";
  boss->Description = "Looks after the catalogue and the stock.";
  TUser* anna = m.Users.AddNew();
  anna->Name = anna->UserName = "anna";
  anna->Description = "A clerk.";
  TUser* tomas = m.Users.AddNew();
  tomas->Name = tomas->UserName = "tomas";
  tomas->Description = "The shop manager.";
  // anna is a clerk only; tomas belongs to both roles.
  for (auto [role, user] :
       {std::pair{clerk, anna}, std::pair{clerk, tomas}, std::pair{boss, tomas}}) {
    TUserRoleUser* member = m.UserRoleUsers.AddNew();
    member->RoleId = role->ID;
    member->UserId = user->ID;
  }
  // The owner and object codes that Grant describes.
  constexpr std::uint8_t kUser = 0, kRole = 1, kTable = 0, kView = 1, kProcedure = 2;
  // Clerks handle customers, orders and shipments but only read the catalogue, prices and stock.
  // Only addresses and order lines may be deleted.
  const std::vector<std::pair<TEntity*, const char*>> clerkTables = {
      {customer, "SIU"}, {address, "SIUD"}, {order, "SIU"}, {line, "SIUD"}, {payment, "SI"},
      {shipment, "SIU"}, {product, "S"},    {price, "S"},   {stock, "S"}};
  for (auto [entity, rights] : clerkTables) Grant(clerk->ID, kRole, entity->ID, kTable, rights);
  for (TEntity* entity : {category, product, price, supplier, warehouse, stock})
    Grant(boss->ID, kRole, entity->ID, kTable, "SIUDR");
  // A grant to a user rather than a role: tomas may read and update the employee table.
  Grant(tomas->ID, kUser, employee->ID, kTable, "SU");
  Grant(clerk->ID, kRole, summary->ID, kView, "S");
  Grant(boss->ID, kRole, summary->ID, kView, "S");
  if (close) Grant(clerk->ID, kRole, close->ID, kProcedure, "X");

  // The generation defaults a user of the shop would keep.
  m.TablesGener = m.DropTablesGener = true;
  m.PKGener = m.PKAsConstraintGener = true;
  m.FKAsConstraintGener = m.DriGener = true;
  m.AlterKeyGener = true;
  m.IndexesGener = m.DropIndexesGener = true;
  m.DomainsGener = m.DropDomainsGener = m.DictAsDomainsGener = true;
  m.TriggersGener = m.DropTriggersGener = m.TriggersUserGener = true;
  m.ViewsGener = m.ProceduresGener = true;
  m.ScriptBeforeGener = m.ScriptAfterGener = true;
  // All three models generate into a script of the same name.
  m.ScriptFileName = "shop.sql";
}

}  // namespace

// Built once, on the first call. The PostgreSQL model gets the plain name shop.qex.
const std::vector<TShopExample>& ShopExamples() {
  static const std::vector<TShopExample> kExamples = {{"shop.qex", kShopPostgres},
                                                      {"shop-mariadb.qex", kShopMariaDb},
                                                      {"shop-sqlite.qex", kShopSqlite}};
  return kExamples;
}

// The model is bound to the global definitions and user definitions for databaseId before the
// build, so TypeId and DatabaseSwitch see that database's definition.
std::unique_ptr<TModel> BuildShopModel(TGlobal& global, std::int32_t databaseId) {
  TDialect dialect = DialectOf(databaseId);
  std::unique_ptr<TModel> model = NewBoundModel(global.ModelDefaults(), global.Definitions(),
                                                &global.UserDefinitions(), databaseId);
  TShopBuilder(*model, std::move(dialect)).Build();
  return model;
}

// Creates the folder when needed and writes one file per example, in ShopExamples order. An
// exception from building a model stops the loop and leaves the files already written in place.
std::vector<std::filesystem::path> WriteShopModels(TGlobal& global,
                                                   const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> written;
  std::filesystem::create_directories(folder);
  for (const TShopExample& example : ShopExamples()) {
    std::unique_ptr<TModel> model = BuildShopModel(global, example.DatabaseId);
    // The examples folder holds the models alone: no backup copies, no lock.
    model->BackupFiles = false;
    model->LockFiles = false;
    const std::filesystem::path file = folder / example.FileName;
    SaveModel(*model, file.string(), global);
    written.push_back(file);
  }
  return written;
}
