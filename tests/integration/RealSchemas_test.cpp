// A real public schema modelled in Veltrand with the definition's types: the generated
// script runs on its database and gives back the original's tables, columns and types,
// keys, foreign keys and indexes (the original's script run beside it, both catalogs read
// back and compared).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "integration/MariaDbSupport.h"
#include "integration/PostgresSupport.h"
#include "integration/SqliteSupport.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes, with no line-ending translation, so the text shown in failure
// messages matches what the server received.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A small builder: tables by name, columns by "type(length,scale)" text, relationships
// that migrate the parent's key under the column name the original uses.
class TSchemaBuilder {
 public:
  // The builder keeps a reference to the model, so the model must outlive it. Table must register
  // a name before Column, Refer, Index or Unique use it, or m_Tables.at throws std::out_of_range.
  explicit TSchemaBuilder(TModel& model) : m_Model(model) {}

  // Sets the entity's name and table name to the same text and gives the key constraint the
  // default name "PK_" + name. The build functions overwrite that name where the original uses
  // another. Registering a name again replaces the map entry with the new entity.
  TEntity* Table(const std::string& name) {
    TEntity* e = AddEntity(m_Model);
    e->Name = e->TableName = name;
    e->PKConstraint = "PK_" + name;
    m_Tables[name] = e;
    return e;
  }

  // A key column is always made NOT NULL, whatever notNull says. An unknown type name records a
  // test failure through TypeId and leaves type id 0.
  TAttribute* Column(const std::string& table, const std::string& name, const std::string& type,
                     int length = 0, int scale = 0, bool notNull = false, bool key = false) {
    TAttribute* a = AddAttributeFor(m_Model, *m_Tables.at(table));
    a->Name = a->ColName = name;
    a->DataTypeId = TypeId(type);
    a->Length = length;
    a->Decimal = scale;
    a->NotNull = notNull || key;
    a->SetPK(key);
    return a;
  }

  // The child's column that refers to the parent's key, named `column`.
  TAttribute* Refer(const std::string& parent, const std::string& child, const std::string& column,
                    bool notNull, bool identifying = false, const std::string& constraint = "") {
    // The relationship migrates the parent's key into the child. The loop then finds the migrated
    // attribute by its RelationFkId and renames it to `column`. Both integrity rules start at
    // irNone, so no rule is declared unless Rules is called afterwards.
    TRelace* r = CreateRelationship(m_Model, m_Tables.at(parent)->ID, m_Tables.at(child)->ID,
                                    identifying ? rtIdentifying : rtNonIdentifying);
    // The relationship name is child + "_" + column, for example "Album_ArtistId".
    r->Name = child + "_" + column;
    r->FKConstraint = constraint;
    r->ParentUpdateIntegrity = irNone;
    r->ParentDeleteIntegrity = irNone;
    // An optional parent (1) leaves the column nullable when the keys are synchronised.
    r->PartialityParent = notNull || identifying ? 0 : 1;
    // Only the first migrated attribute found is renamed and returned; the parents in these
    // schemas have single-column keys.
    for (TAttribute* a : m_Model.Attributes)
      if (a->EntityId == r->ChildEntityId && a->RelationFkId == r->ID) {
        a->Name = a->ColName = column;
        a->NotNull = notNull || identifying;
        return a;
      }
    // This is a non-fatal failure: the build goes on, and the caller gets nullptr.
    ADD_FAILURE() << "no column migrated into " << child;
    return nullptr;
  }

  // An index of the columns in order.
  void Index(const std::string& name, const std::string& table,
             const std::vector<std::string>& columns, bool unique = false) {
    // Items take ordinals 1, 2, ... in the order of `columns`. ColumnOf throws for a column the
    // table does not have, which ends the test.
    TIndex* i = AddIndex(m_Model, *m_Tables.at(table));
    i->Name = name;
    i->Unique = unique;
    for (std::size_t n = 0; n < columns.size(); ++n) {
      TIndex_Item* item = m_Model.IndexItems.AddNew();
      item->IndexId = i->ID;
      item->AttributeId = ColumnOf(table, columns[n])->ID;
      item->Ordinal = static_cast<std::int32_t>(n + 1);
    }
  }

  // An alternate key (a UNIQUE constraint) of the columns in order.
  void Unique(const std::string& name, const std::string& table,
              const std::vector<std::string>& columns) {
    // Adds an alternate key the same way as Index adds index items: ordinals from 1 in the given
    // order, with columns looked up by column name in that table.
    TAlterKey* k = AddAlterKey(m_Model, *m_Tables.at(table));
    k->AlterKeyName = name;
    for (std::size_t n = 0; n < columns.size(); ++n) {
      TAlterKeyItem* item = m_Model.AlterKeyItems.AddNew();
      item->AlterKeyId = k->ID;
      item->AttributeId = ColumnOf(table, columns[n])->ID;
      item->Ordinal = static_cast<std::int32_t>(n + 1);
    }
  }

  // The index method (a user variable of the PostgreSQL definition's indexes).
  void IndexMethod(const std::string& index, const std::string& method) {
    // Every index with that name gets the method, in any table. Several of these schemas reuse an
    // index name across tables (idx_fk_address_id, for example), so such a name would be set on
    // each of those indexes.
    for (TIndex* i : m_Model.Indexes)
      if (i->Name == index) i->UserVariables.SetString("INDEXMETHOD", method);
  }

  // The table's storage text, written after CREATE TABLE's column list.
  void Storage(const std::string& table, const std::string& text) {
    // Replaces any earlier storage with this single text.
    m_Tables.at(table)->Storage = {text};
  }

  // Declared rules of the relationship that migrated the column.
  void Rules(const TAttribute* foreignKey, std::uint8_t onUpdate, std::uint8_t onDelete) {
    // The attribute must be a migrated one: its RelationFkId selects the relationship. Both chosen
    // rules are stored, and the six Dri flags for restrict, cascade and set null on parent update
    // and delete are all set to 1.
    TRelace* r = m_Model.Relations.FindById(foreignKey->RelationFkId);
    r->ParentUpdateIntegrity = onUpdate;
    r->ParentDeleteIntegrity = onDelete;
    r->DriParUpdRestrict = r->DriParUpdCascade = r->DriParUpdSetNull = 1;
    r->DriParDelRestrict = r->DriParDelCascade = r->DriParDelSetNull = 1;
  }

 private:
  // Matches on ColName within the named table. A miss throws instead of recording a failure,
  // because Index and Unique cannot go on without the column's id.
  TAttribute* ColumnOf(const std::string& table, const std::string& column) {
    for (TAttribute* a : m_Model.Attributes)
      if (a->EntityId == m_Tables.at(table)->ID && a->ColName == column) return a;
    throw std::runtime_error("no column " + table + "." + column);
  }

  // Searches the definition's type list by its display name. A miss records a failure and gives 0.
  std::int32_t TypeId(const std::string& name) {
    for (TDataType* t : m_Model.Definition->DataTypes())
      if (t->Name == name) return t->ID;
    ADD_FAILURE() << "the definition has no type " << name;
    return 0;
  }

  TModel& m_Model;
  // Maps a table name to its entity, as registered by Table.
  std::map<std::string, TEntity*> m_Tables;
};

// How one form of Chinook spells its names and types: the SQLite and MySQL forms keep
// the PascalCase names with "PK_", "FK_" and "IFK_" prefixes, the PostgreSQL form writes
// them in snake case with the server's own suffixes.
struct TChinookForm {
  // True for the forms written in snake case: Name, Key, ForeignKey and Index then give the
  // lower-case spellings with server-style suffixes.
  bool Snake = false;
  // Names of the definition's data types used for the integer, text, date and money columns of
  // this form.
  std::string Int, Text, Date, Money;
  // The older form has no index of its own for PlaylistTrack's first key column.
  bool PlaylistIndex = true;

  // Puts an underscore before each capital except a leading one, then lower-cases: "MediaTypeId"
  // gives "media_type_id" and "InvoiceLine" gives "invoice_line". Consecutive capitals each get
  // one, so "PK" would give "p_k".
  std::string Name(const std::string& pascal) const {
    if (!Snake) return pascal;
    std::string out;
    for (char c : pascal) {
      if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
  }
  // "Artist" gives "artist_pkey" in snake form and "PK_Artist" otherwise.
  std::string Key(const std::string& table) const {
    return Snake ? Name(table) + "_pkey" : "PK_" + table;
  }
  // ("Album", "ArtistId") gives "album_artist_id_fkey" in snake form and "FK_AlbumArtistId"
  // otherwise.
  std::string ForeignKey(const std::string& table, const std::string& column) const {
    return Snake ? Name(table) + "_" + Name(column) + "_fkey" : "FK_" + table + column;
  }
  // ("Track", "GenreId") gives "track_genre_id_idx" in snake form and "IFK_TrackGenreId"
  // otherwise.
  std::string Index(const std::string& table, const std::string& column) const {
    return Snake ? Name(table) + "_" + Name(column) + "_idx" : "IFK_" + table + column;
  }
};

// Aggregate order is Snake, Int, Text, Date, Money; PlaylistIndex keeps its default, true.
const TChinookForm kChinookSqlite{false, "Integer", "National varchar", "Datetime", "Numeric"};
// The snake-case form: Name lower-cases every table and column, and the keys end in "_pkey".
const TChinookForm kChinookPostgres{true, "Integer", "Character varying", "Timestamp", "Numeric"};
// The older PostgreSQL form keeps the PascalCase names, quoted.
const TChinookForm kChinookQuotedPostgres{false,       "Integer", "Character varying",
                                          "Timestamp", "Numeric", false};
// NVARCHAR becomes VARCHAR in the national character set: the catalog's column type is
// the same, the character set is not compared.
const TChinookForm kChinookMariaDb{false, "Integer", "Varchar", "Datetime", "Decimal"};

// Chinook in one of its forms (the same tables, columns and keys in each).
void BuildChinook(TModel& model, const TChinookForm& f) {
  // Every name passes through f.Name, and every key, foreign key and index name through the form.
  // The same calls therefore build each spelling.
  TSchemaBuilder b(model);
  // All tables are registered before any column, because refer needs both parent and child in the
  // builder's map. Each table's key constraint is renamed from the builder's default to the
  // form's.
  for (const char* t : {"Artist", "Album", "Employee", "Customer", "Genre", "MediaType", "Playlist",
                        "Track", "Invoice", "InvoiceLine", "PlaylistTrack"})
    b.Table(f.Name(t))->PKConstraint = f.Key(t);
  // Converts the table and column names through the form before adding the column; the defaults
  // give a nullable, non-key column.
  const auto column = [&](const std::string& table, const std::string& name,
                          const std::string& type, int length = 0, int scale = 0,
                          bool notNull = false, bool key = false) {
    b.Column(f.Name(table), f.Name(name), type, length, scale, notNull, key);
  };
  // Each foreign key gets the form's constraint name and, unless index is false, a one-column
  // index named by the form on the migrated column.
  const auto refer = [&](const std::string& parent, const std::string& child,
                         const std::string& name, bool notNull, bool identifying = false,
                         bool index = true) {
    b.Refer(f.Name(parent), f.Name(child), f.Name(name), notNull, identifying,
            f.ForeignKey(child, name));
    if (index) b.Index(f.Index(child, name), f.Name(child), {f.Name(name)});
  };
  // One text type serves every character column of the form.
  const std::string nv = f.Text;
  // Each table's key is a single NOT NULL integer column added first.
  column("Artist", "ArtistId", f.Int, 0, 0, true, true);
  column("Artist", "Name", nv, 120);
  column("Album", "AlbumId", f.Int, 0, 0, true, true);
  column("Album", "Title", nv, 160, 0, true);
  refer("Artist", "Album", "ArtistId", true);
  column("Employee", "EmployeeId", f.Int, 0, 0, true, true);
  column("Employee", "LastName", nv, 20, 0, true);
  column("Employee", "FirstName", nv, 20, 0, true);
  column("Employee", "Title", nv, 30);
  // A self-reference: Employee's key migrates into Employee as the nullable ReportsTo, with its
  // own foreign key and index.
  refer("Employee", "Employee", "ReportsTo", false);
  column("Employee", "BirthDate", f.Date);
  column("Employee", "HireDate", f.Date);
  // These columns are all nullable text columns that differ only in length, so they are added in
  // order from the list.
  for (const auto& [name, length] : std::vector<std::pair<const char*, int>>{{"Address", 70},
                                                                             {"City", 40},
                                                                             {"State", 40},
                                                                             {"Country", 40},
                                                                             {"PostalCode", 10},
                                                                             {"Phone", 24},
                                                                             {"Fax", 24},
                                                                             {"Email", 60}})
    column("Employee", name, nv, length);
  column("Customer", "CustomerId", f.Int, 0, 0, true, true);
  column("Customer", "FirstName", nv, 40, 0, true);
  column("Customer", "LastName", nv, 20, 0, true);
  for (const auto& [name, length] : std::vector<std::pair<const char*, int>>{{"Company", 80},
                                                                             {"Address", 70},
                                                                             {"City", 40},
                                                                             {"State", 40},
                                                                             {"Country", 40},
                                                                             {"PostalCode", 10},
                                                                             {"Phone", 24},
                                                                             {"Fax", 24}})
    column("Customer", name, nv, length);
  // Added apart from the loop above because, unlike those columns, Email is NOT NULL here.
  column("Customer", "Email", nv, 60, 0, true);
  // SupportRepId is an optional reference to Employee, so it stays nullable.
  refer("Employee", "Customer", "SupportRepId", false);
  // Three tables with the same shape: a key named after the table ("GenreId") and a nullable Name
  // of 120 characters.
  for (const char* t : {"Genre", "MediaType", "Playlist"}) {
    column(t, std::string(t) + "Id", f.Int, 0, 0, true, true);
    column(t, "Name", nv, 120);
  }
  column("Track", "TrackId", f.Int, 0, 0, true, true);
  column("Track", "Name", nv, 200, 0, true);
  refer("Album", "Track", "AlbumId", false);
  refer("MediaType", "Track", "MediaTypeId", true);
  refer("Genre", "Track", "GenreId", false);
  column("Track", "Composer", nv, 220);
  column("Track", "Milliseconds", f.Int, 0, 0, true);
  column("Track", "Bytes", f.Int);
  // Length and scale give the money type's precision 10 and scale 2.
  column("Track", "UnitPrice", f.Money, 10, 2, true);
  column("Invoice", "InvoiceId", f.Int, 0, 0, true, true);
  refer("Customer", "Invoice", "CustomerId", true);
  column("Invoice", "InvoiceDate", f.Date, 0, 0, true);
  for (const auto& [name, length] :
       std::vector<std::pair<const char*, int>>{{"BillingAddress", 70},
                                                {"BillingCity", 40},
                                                {"BillingState", 40},
                                                {"BillingCountry", 40},
                                                {"BillingPostalCode", 10}})
    column("Invoice", name, nv, length);
  column("Invoice", "Total", f.Money, 10, 2, true);
  column("InvoiceLine", "InvoiceLineId", f.Int, 0, 0, true, true);
  refer("Invoice", "InvoiceLine", "InvoiceId", true);
  refer("Track", "InvoiceLine", "TrackId", true);
  column("InvoiceLine", "UnitPrice", f.Money, 10, 2, true);
  column("InvoiceLine", "Quantity", f.Int, 0, 0, true);
  // Both references are identifying, so PlaylistTrack's key is (PlaylistId, TrackId), both NOT
  // NULL. Only the PlaylistId index depends on f.PlaylistIndex; TrackId is always indexed.
  refer("Playlist", "PlaylistTrack", "PlaylistId", true, true, f.PlaylistIndex);
  refer("Track", "PlaylistTrack", "TrackId", true, true);
}

// Northwind in its PostgreSQL form: no indexes but the keys', no rules on the foreign keys.
void BuildNorthwind(TModel& model) {
  // No Index or Rules call appears here. The only indexes are the keys', and every foreign key
  // keeps irNone for both rules.
  TSchemaBuilder b(model);
  // Type names of the definition used throughout: small integer keys and character varying texts.
  const std::string si = "Small integer", vc = "Character varying";
  // Key constraints are "pk_" + table, except us_states, whose key is spelt "pk_usstates".
  for (const char* t : {"categories", "customer_customer_demo", "customer_demographics",
                        "customers", "employees", "employee_territories", "order_details", "orders",
                        "products", "region", "shippers", "suppliers", "territories", "us_states"})
    b.Table(t)->PKConstraint =
        std::string(t) == "us_states" ? "pk_usstates" : std::string("pk_") + t;
  // A single-column key of the given type, NOT NULL.
  const auto key = [&](const char* table, const char* column, const std::string& type,
                       int length = 0) { b.Column(table, column, type, length, 0, true, true); };
  // Adds nullable columns in list order, each tuple as (name, type, length).
  const auto columns = [&](const char* table,
                           std::vector<std::tuple<const char*, std::string, int>> list) {
    for (const auto& [name, type, length] : list) b.Column(table, name, type, length);
  };
  // Passes the constraint name on unchanged and adds no index.
  const auto refer = [&](const char* parent, const char* child, const char* column, bool notNull,
                         bool identifying, const std::string& constraint) {
    b.Refer(parent, child, column, notNull, identifying, constraint);
  };
  key("categories", "category_id", si);
  b.Column("categories", "category_name", vc, 15, 0, true);
  // The definition's "Binary" type stands for the picture column.
  columns("categories", {{"description", "Text", 0}, {"picture", "Binary", 0}});
  key("customer_demographics", "customer_type_id", vc, 5);
  b.Column("customer_demographics", "customer_desc", "Text");
  key("customers", "customer_id", vc, 5);
  b.Column("customers", "company_name", vc, 40, 0, true);
  columns("customers", {{"contact_name", vc, 30},
                        {"contact_title", vc, 30},
                        {"address", vc, 60},
                        {"city", vc, 15},
                        {"region", vc, 15},
                        {"postal_code", vc, 10},
                        {"country", vc, 15},
                        {"phone", vc, 24},
                        {"fax", vc, 24}});
  // Both references are identifying, so customer_customer_demo's key is (customer_id,
  // customer_type_id).
  refer("customers", "customer_customer_demo", "customer_id", true, true,
        "fk_customer_customer_demo_customers");
  refer("customer_demographics", "customer_customer_demo", "customer_type_id", true, true,
        "fk_customer_customer_demo_customer_demographics");
  key("employees", "employee_id", si);
  b.Column("employees", "last_name", vc, 20, 0, true);
  b.Column("employees", "first_name", vc, 10, 0, true);
  columns("employees", {{"title", vc, 30},
                        {"title_of_courtesy", vc, 25},
                        {"birth_date", "Date", 0},
                        {"hire_date", "Date", 0},
                        {"address", vc, 60},
                        {"city", vc, 15},
                        {"region", vc, 15},
                        {"postal_code", vc, 10},
                        {"country", vc, 15},
                        {"home_phone", vc, 24},
                        {"extension", vc, 4},
                        {"photo", "Binary", 0},
                        {"notes", "Text", 0}});
  // reports_to is an optional self-reference to employees.
  refer("employees", "employees", "reports_to", false, false, "fk_employees_employees");
  b.Column("employees", "photo_path", vc, 255);
  key("region", "region_id", si);
  b.Column("region", "region_description", vc, 60, 0, true);
  key("territories", "territory_id", vc, 20);
  b.Column("territories", "territory_description", vc, 60, 0, true);
  // A non-identifying but NOT NULL reference: region_id joins territories' columns without
  // becoming part of its key.
  refer("region", "territories", "region_id", true, false, "fk_territories_region");
  // employee_territories' key becomes (employee_id, territory_id), both migrated from their
  // parents.
  refer("employees", "employee_territories", "employee_id", true, true,
        "fk_employee_territories_employees");
  refer("territories", "employee_territories", "territory_id", true, true,
        "fk_employee_territories_territories");
  key("shippers", "shipper_id", si);
  b.Column("shippers", "company_name", vc, 40, 0, true);
  b.Column("shippers", "phone", vc, 24);
  key("suppliers", "supplier_id", si);
  b.Column("suppliers", "company_name", vc, 40, 0, true);
  columns("suppliers", {{"contact_name", vc, 30},
                        {"contact_title", vc, 30},
                        {"address", vc, 60},
                        {"city", vc, 15},
                        {"region", vc, 15},
                        {"postal_code", vc, 10},
                        {"country", vc, 15},
                        {"phone", vc, 24},
                        {"fax", vc, 24},
                        {"homepage", "Text", 0}});
  key("products", "product_id", si);
  b.Column("products", "product_name", vc, 40, 0, true);
  refer("suppliers", "products", "supplier_id", false, false, "fk_products_suppliers");
  refer("categories", "products", "category_id", false, false, "fk_products_categories");
  columns("products", {{"quantity_per_unit", vc, 20},
                       {"unit_price", "Real", 0},
                       {"units_in_stock", si, 0},
                       {"units_on_order", si, 0},
                       {"reorder_level", si, 0}});
  // discontinued is an Integer here, not a boolean, and NOT NULL.
  b.Column("products", "discontinued", "Integer", 0, 0, true);
  key("orders", "order_id", si);
  refer("customers", "orders", "customer_id", false, false, "fk_orders_customers");
  refer("employees", "orders", "employee_id", false, false, "fk_orders_employees");
  columns("orders",
          {{"order_date", "Date", 0}, {"required_date", "Date", 0}, {"shipped_date", "Date", 0}});
  // The shippers' key migrates under the name ship_via, not shipper_id.
  refer("shippers", "orders", "ship_via", false, false, "fk_orders_shippers");
  columns("orders", {{"freight", "Real", 0},
                     {"ship_name", vc, 40},
                     {"ship_address", vc, 60},
                     {"ship_city", vc, 15},
                     {"ship_region", vc, 15},
                     {"ship_postal_code", vc, 10},
                     {"ship_country", vc, 15}});
  // order_details' key is (order_id, product_id); its own columns follow.
  refer("orders", "order_details", "order_id", true, true, "fk_order_details_orders");
  refer("products", "order_details", "product_id", true, true, "fk_order_details_products");
  b.Column("order_details", "unit_price", "Real", 0, 0, true);
  b.Column("order_details", "quantity", si, 0, 0, true);
  b.Column("order_details", "discount", "Real", 0, 0, true);
  key("us_states", "state_id", si);
  columns("us_states", {{"state_name", vc, 100}, {"state_abbr", vc, 2}, {"state_region", vc, 50}});
}

// Sakila in its MySQL form, with the types of the MariaDB definition. What the model
// cannot say is left out by the test (see RealSchemaMariaDb.SakilaGivesBackTheOriginal):
// the ENUM and SET columns are modelled as VARCHAR, ON UPDATE CURRENT_TIMESTAMP and
// the FULLTEXT index are not modelled.
void BuildSakila(TModel& model) {
  // Every foreign key gets declared rules through refer, and the table's key constraint keeps the
  // builder's default "PK_" + name.
  TSchemaBuilder b(model);
  // The default key type: an auto-increment unsigned integer.
  const std::string ai = "Auto-increment unsigned integer", vc = "Varchar";
  for (const char* t : {"actor", "address", "category", "city", "country", "customer", "film",
                        "film_actor", "film_category", "film_text", "inventory", "language",
                        "payment", "rental", "staff", "store"})
    b.Table(t);
  // Returns the attribute so that a caller can set its Default.
  const auto column = [&](const char* table, const char* name, const std::string& type,
                          int length = 0, int scale = 0, bool notNull = false) {
    return b.Column(table, name, type, length, scale, notNull);
  };
  // An empty type means the auto-increment type in ai; other types are passed on, as for film_text
  // and rental.
  const auto key = [&](const char* table, const char* name, const std::string& type = "") {
    b.Column(table, name, type.empty() ? ai : type, 0, 0, true, true);
  };
  // Every foreign key of Sakila cascades updates and restricts deletes, but one.
  const auto refer = [&](const char* parent, const char* child, const char* name, bool notNull,
                         const std::string& constraint, bool identifying = false,
                         std::uint8_t onDelete = irRestrict) {
    // Rules needs the migrated attribute that Refer returns. Updates always cascade, and deletes
    // follow onDelete.
    b.Rules(b.Refer(parent, child, name, notNull, identifying, constraint), irCascade, onDelete);
  };
  // last_update is a Timestamp defaulting to CURRENT_TIMESTAMP; customer and payment pass notNull
  // = false.
  const auto lastUpdate = [&](const char* table, bool notNull = true) {
    column(table, "last_update", "Timestamp", 0, 0, notNull)->Default = "CURRENT_TIMESTAMP";
  };
  // store and staff refer to each other (staff.store_id and store.manager_staff_id). Both keys
  // exist before either refer call, so each key can migrate into the other table.
  key("store", "store_id");
  key("staff", "staff_id");
  key("actor", "actor_id");
  column("actor", "first_name", vc, 45, 0, true);
  column("actor", "last_name", vc, 45, 0, true);
  lastUpdate("actor");
  b.Index("idx_actor_last_name", "actor", {"last_name"});
  key("country", "country_id");
  column("country", "country", vc, 50, 0, true);
  lastUpdate("country");
  key("city", "city_id");
  column("city", "city", vc, 50, 0, true);
  refer("country", "city", "country_id", true, "fk_city_country");
  lastUpdate("city");
  b.Index("idx_fk_country_id", "city", {"country_id"});
  key("address", "address_id");
  column("address", "address", vc, 50, 0, true);
  column("address", "address2", vc, 50);
  column("address", "district", vc, 20, 0, true);
  refer("city", "address", "city_id", true, "fk_address_city");
  column("address", "postal_code", vc, 10);
  column("address", "phone", vc, 20, 0, true);
  lastUpdate("address");
  b.Index("idx_fk_city_id", "address", {"city_id"});
  key("category", "category_id");
  column("category", "name", vc, 25, 0, true);
  lastUpdate("category");
  key("language", "language_id");
  column("language", "name", "Char", 20, 0, true);
  lastUpdate("language");
  key("film", "film_id");
  column("film", "title", vc, 255, 0, true);
  column("film", "description", "Text");
  column("film", "release_year", "Year");
  // film refers to language twice, under two column names and two constraint names.
  refer("language", "film", "language_id", true, "fk_film_language");
  refer("language", "film", "original_language_id", false, "fk_film_language_original");
  // Defaults are SQL text: numbers bare, strings quoted as in 'G', booleans as TRUE.
  column("film", "rental_duration", "Unsigned tiny integer", 0, 0, true)->Default = "3";
  column("film", "rental_rate", "Decimal", 4, 2, true)->Default = "4.99";
  column("film", "length", "Unsigned small integer");
  column("film", "replacement_cost", "Decimal", 5, 2, true)->Default = "19.99";
  column("film", "rating", vc, 5)->Default = "'G'";
  column("film", "special_features", vc, 64);
  lastUpdate("film");
  b.Index("idx_title", "film", {"title"});
  b.Index("idx_fk_language_id", "film", {"language_id"});
  b.Index("idx_fk_original_language_id", "film", {"original_language_id"});
  // Identifying references: film_actor's key is (actor_id, film_id).
  refer("actor", "film_actor", "actor_id", true, "fk_film_actor_actor", true);
  refer("film", "film_actor", "film_id", true, "fk_film_actor_film", true);
  lastUpdate("film_actor");
  // Only film_id gets its own index, since actor_id leads the key.
  b.Index("idx_fk_film_id", "film_actor", {"film_id"});
  refer("film", "film_category", "film_id", true, "fk_film_category_film", true);
  refer("category", "film_category", "category_id", true, "fk_film_category_category", true);
  lastUpdate("film_category");
  // film_text's key is a plain Integer with no auto-increment.
  key("film_text", "film_id", "Integer");
  column("film_text", "title", vc, 255, 0, true);
  column("film_text", "description", "Text");
  column("staff", "first_name", vc, 45, 0, true);
  column("staff", "last_name", vc, 45, 0, true);
  refer("address", "staff", "address_id", true, "fk_staff_address");
  column("staff", "picture", "Medium blob");
  column("staff", "email", vc, 50);
  refer("store", "staff", "store_id", true, "fk_staff_store");
  column("staff", "active", "Boolean", 0, 0, true)->Default = "TRUE";
  column("staff", "username", vc, 16, 0, true);
  column("staff", "password", vc, 40);
  lastUpdate("staff");
  b.Index("idx_fk_store_id", "staff", {"store_id"});
  b.Index("idx_fk_address_id", "staff", {"address_id"});
  // The store's manager is a staff member; the staff key migrates under the name manager_staff_id.
  refer("staff", "store", "manager_staff_id", true, "fk_store_staff");
  refer("address", "store", "address_id", true, "fk_store_address");
  lastUpdate("store");
  // A UNIQUE constraint (an alternate key), not a stand-alone unique index.
  b.Unique("idx_unique_manager", "store", {"manager_staff_id"});
  // The same index name is used on staff, store and customer; each index belongs to its own table.
  b.Index("idx_fk_address_id", "store", {"address_id"});
  key("customer", "customer_id");
  refer("store", "customer", "store_id", true, "fk_customer_store");
  column("customer", "first_name", vc, 45, 0, true);
  column("customer", "last_name", vc, 45, 0, true);
  column("customer", "email", vc, 50);
  refer("address", "customer", "address_id", true, "fk_customer_address");
  column("customer", "active", "Boolean", 0, 0, true)->Default = "TRUE";
  column("customer", "create_date", "Datetime", 0, 0, true);
  lastUpdate("customer", false);
  b.Index("idx_fk_store_id", "customer", {"store_id"});
  b.Index("idx_fk_address_id", "customer", {"address_id"});
  b.Index("idx_last_name", "customer", {"last_name"});
  key("inventory", "inventory_id");
  refer("film", "inventory", "film_id", true, "fk_inventory_film");
  refer("store", "inventory", "store_id", true, "fk_inventory_store");
  lastUpdate("inventory");
  b.Index("idx_fk_film_id", "inventory", {"film_id"});
  b.Index("idx_store_id_film_id", "inventory", {"store_id", "film_id"});
  // rental's key is the signed auto-increment type, unlike the other tables.
  key("rental", "rental_id", "Auto-increment integer");
  column("rental", "rental_date", "Datetime", 0, 0, true);
  refer("inventory", "rental", "inventory_id", true, "fk_rental_inventory");
  refer("customer", "rental", "customer_id", true, "fk_rental_customer");
  column("rental", "return_date", "Datetime");
  refer("staff", "rental", "staff_id", true, "fk_rental_staff");
  lastUpdate("rental");
  // A unique key named rental_date over three columns, in this order.
  b.Unique("rental_date", "rental", {"rental_date", "inventory_id", "customer_id"});
  b.Index("idx_fk_inventory_id", "rental", {"inventory_id"});
  b.Index("idx_fk_customer_id", "rental", {"customer_id"});
  b.Index("idx_fk_staff_id", "rental", {"staff_id"});
  key("payment", "payment_id");
  refer("customer", "payment", "customer_id", true, "fk_payment_customer");
  refer("staff", "payment", "staff_id", true, "fk_payment_staff");
  // The one exception to the rules: payment.rental_id is nullable and sets null when the rental is
  // deleted.
  refer("rental", "payment", "rental_id", false, "fk_payment_rental", false, irSetNull);
  column("payment", "amount", "Decimal", 5, 2, true);
  column("payment", "payment_date", "Datetime", 0, 0, true);
  lastUpdate("payment", false);
  b.Index("idx_fk_staff_id", "payment", {"staff_id"});
  b.Index("idx_fk_customer_id", "payment", {"customer_id"});
}

// Pagila, with the PostgreSQL definition's types. The payment table is partitioned by
// its storage text; its partitions, the ENUM type of film.rating (modelled as TEXT) and
// what is not a table (views, functions, triggers, the unused domain) are not modelled.
void BuildPagila(TModel& model) {
  // Every foreign key is named child + "_" + column + "_fkey", and every key constraint table +
  // "_pkey".
  TSchemaBuilder b(model);
  // Time columns use the time-zone-aware timestamp type.
  const std::string ts = "Timestamp with time zone";
  for (const char* t :
       {"actor", "address", "category", "city", "country", "customer", "film", "film_actor",
        "film_category", "inventory", "language", "payment", "rental", "staff", "store"})
    b.Table(t)->PKConstraint = std::string(t) + "_pkey";
  // Unlike the other builders' lambdas, this one takes notNull before length and scale.
  const auto column = [&](const char* table, const char* name, const std::string& type,
                          bool notNull = false, int length = 0, int scale = 0) {
    return b.Column(table, name, type, length, scale, notNull);
  };
  // Keys are Serial columns, which the server shows as integer with a sequence default.
  const auto key = [&](const char* table, const char* name) {
    b.Column(table, name, "Serial", 0, 0, true, true);
  };
  // The foreign keys cascade updates and restrict deletes, but staff's to store.
  const auto refer = [&](const char* parent, const char* child, const char* name, bool notNull,
                         bool identifying = false, bool rules = true) {
    TAttribute* a = b.Refer(parent, child, name, notNull, identifying,
                            std::string(child) + "_" + name + "_fkey");
    if (rules) b.Rules(a, irCascade, irRestrict);
  };
  const auto lastUpdate = [&](const char* table, bool notNull = true) {
    column(table, "last_update", ts, notNull)->Default = "now()";
  };
  // A dictionary type named year over Integer, with a range check. %value% is filled with the
  // column's name where the check is written out.
  TDictType* year = model.DictTypes.AddNew();
  year->Name = "Year";
  year->DictName = "year";
  // The type id is the Integer type's; if several types had that name, the last one would win.
  for (TDataType* t : model.Definition->DataTypes())
    if (t->Name == "Integer") year->DataTypeId = t->ID;
  year->Check = "%value% >= 1901 AND %value% <= 2155";

  key("store", "store_id");
  key("staff", "staff_id");
  key("actor", "actor_id");
  column("actor", "first_name", "Text", true);
  column("actor", "last_name", "Text", true);
  lastUpdate("actor");
  b.Index("idx_actor_last_name", "actor", {"last_name"});
  key("country", "country_id");
  column("country", "country", "Text", true);
  lastUpdate("country");
  key("city", "city_id");
  column("city", "city", "Text", true);
  refer("country", "city", "country_id", true);
  lastUpdate("city");
  b.Index("idx_fk_country_id", "city", {"country_id"});
  key("address", "address_id");
  column("address", "address", "Text", true);
  column("address", "address2", "Text");
  column("address", "district", "Text", true);
  refer("city", "address", "city_id", true);
  column("address", "postal_code", "Text");
  column("address", "phone", "Text", true);
  lastUpdate("address");
  b.Index("idx_fk_city_id", "address", {"city_id"});
  key("category", "category_id");
  column("category", "name", "Text", true);
  lastUpdate("category");
  key("language", "language_id");
  column("language", "name", "Character", true, 20);
  lastUpdate("language");
  key("film", "film_id");
  column("film", "title", "Text", true);
  column("film", "description", "Text");
  // release_year takes its type through the dictionary type.
  column("film", "release_year", "Integer")->DictTypeId = year->ID;
  refer("language", "film", "language_id", true);
  refer("language", "film", "original_language_id", false);
  column("film", "rental_duration", "Small integer", true)->Default = "3";
  column("film", "rental_rate", "Numeric", true, 4, 2)->Default = "4.99";
  column("film", "length", "Small integer");
  column("film", "replacement_cost", "Numeric", true, 5, 2)->Default = "19.99";
  column("film", "rating", "Text")->Default = "'G'";
  lastUpdate("film");
  // The definition's array and text search vector types; fulltext is NOT NULL.
  column("film", "special_features", "Text array");
  column("film", "fulltext", "Text search vector", true);
  b.Index("film_fulltext_idx", "film", {"fulltext"});
  // The index on fulltext uses the gist method, set as the index's user variable.
  b.IndexMethod("film_fulltext_idx", "gist");
  b.Index("idx_title", "film", {"title"});
  b.Index("idx_fk_language_id", "film", {"language_id"});
  b.Index("idx_fk_original_language_id", "film", {"original_language_id"});
  refer("actor", "film_actor", "actor_id", true, true);
  refer("film", "film_actor", "film_id", true, true);
  lastUpdate("film_actor");
  b.Index("idx_fk_film_id", "film_actor", {"film_id"});
  refer("film", "film_category", "film_id", true, true);
  refer("category", "film_category", "category_id", true, true);
  lastUpdate("film_category");
  column("staff", "first_name", "Text", true);
  column("staff", "last_name", "Text", true);
  refer("address", "staff", "address_id", true);
  column("staff", "email", "Text");
  // staff.store_id is the one foreign key declared without rules.
  refer("store", "staff", "store_id", true, false, false);
  column("staff", "active", "Boolean", true)->Default = "true";
  column("staff", "username", "Text", true);
  column("staff", "password", "Text");
  lastUpdate("staff");
  column("staff", "picture", "Binary");
  // manager_staff_id is a plain column here, not a reference; it is made unique by the index
  // below.
  column("store", "manager_staff_id", "Integer", true);
  refer("address", "store", "address_id", true);
  lastUpdate("store");
  // A unique index, not a UNIQUE constraint, so the catalog reader lists it among the indexes.
  b.Index("idx_unq_manager_staff_id", "store", {"manager_staff_id"}, true);
  key("customer", "customer_id");
  refer("store", "customer", "store_id", true);
  column("customer", "first_name", "Text", true);
  column("customer", "last_name", "Text", true);
  column("customer", "email", "Text");
  refer("address", "customer", "address_id", true);
  // activebool and active are two separate columns: a boolean with a default and a nullable
  // integer.
  column("customer", "activebool", "Boolean", true)->Default = "true";
  column("customer", "create_date", "Date", true)->Default = "CURRENT_DATE";
  lastUpdate("customer", false);
  column("customer", "active", "Integer");
  b.Index("idx_fk_address_id", "customer", {"address_id"});
  b.Index("idx_fk_store_id", "customer", {"store_id"});
  b.Index("idx_last_name", "customer", {"last_name"});
  key("inventory", "inventory_id");
  refer("film", "inventory", "film_id", true);
  refer("store", "inventory", "store_id", true);
  lastUpdate("inventory");
  b.Index("idx_store_id_film_id", "inventory", {"store_id", "film_id"});
  key("rental", "rental_id");
  column("rental", "rental_date", ts, true);
  refer("inventory", "rental", "inventory_id", true);
  refer("customer", "rental", "customer_id", true);
  column("rental", "return_date", ts);
  refer("staff", "rental", "staff_id", true);
  lastUpdate("rental");
  b.Index("idx_fk_inventory_id", "rental", {"inventory_id"});
  b.Index("idx_unq_rental_rental_date_inventory_id_customer_id", "rental",
          {"rental_date", "inventory_id", "customer_id"}, true);
  // The key leads with the partition column.
  b.Column("payment", "payment_date", ts, 0, 0, true, true);
  // Being the second key column, payment_id makes the key (payment_date, payment_id).
  key("payment", "payment_id");
  // These are plain integers with no reference, since only the partitions hold payment's foreign
  // keys.
  column("payment", "customer_id", "Integer", true);
  column("payment", "staff_id", "Integer", true);
  column("payment", "rental_id", "Integer", true);
  column("payment", "amount", "Numeric", true, 5, 2);
  // The storage text makes payment a partitioned table on payment_date.
  b.Storage("payment", "PARTITION BY RANGE (payment_date)");
}

// Tables, columns (type, not null, key position), foreign keys and named indexes, one
// line each, sorted: what the model can express of a schema.
std::set<std::string> SqliteOutline(const std::string& databaseFile) {
  // A set keeps the lines sorted and unique, so the two outlines compare as text no matter the
  // order in which the catalog lists its objects.
  std::set<std::string> lines;
  // Lines follow "Table.Column TYPE NOT NULL KEY 1" for columns, "Table FK cols -> Parent cols ON
  // UPDATE x ON DELETE y" for foreign keys, and "Table INDEX name UNIQUE cols" for indexes.
  const TSqliteCatalog catalog = ReadSqliteCatalog(databaseFile);
  for (const auto& [name, table] : catalog.Tables) {
    for (const TSqliteColumn& c : table.Columns)
      lines.insert(name + "." + c.Name + " " + c.Type + (c.NotNull ? " NOT NULL" : "") +
                   (c.PrimaryKey ? " KEY " + std::to_string(c.PrimaryKey) : ""));
    for (const TSqliteForeignKey& k : table.ForeignKeys) {
      std::string line = name + " FK";
      for (const std::string& c : k.Columns) line += " " + c;
      line += " -> " + k.Parent;
      for (const std::string& c : k.ParentColumns) line += " " + c;
      lines.insert(line + " ON UPDATE " + k.OnUpdate + " ON DELETE " + k.OnDelete);
    }
    for (const TSqliteIndex& i : table.Indexes) {
      // Only origin "c", an index made by CREATE INDEX, is kept. Indexes the engine makes for keys
      // and unique constraints are already covered by the column and key lines.
      if (i.Origin != "c") continue;
      std::string line = name + " INDEX " + i.Name + (i.Unique ? " UNIQUE" : "");
      for (const std::string& item : i.Items) line += " " + item;
      lines.insert(line);
    }
  }
  return lines;
}

// One line per entry, each ending in "\n", in set order, so a failed EXPECT_EQ shows the two
// outlines line by line.
std::string Joined(const std::set<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The folder of the public sample schemas: VELTRAND_SCHEMAS_DIR, else "shared/schemas" in
// the nearest folder above the source tree that has one.
fs::path SchemasFolder() {
  // The environment variable wins when set, even if the folder does not exist there.
  if (const char* dir = std::getenv("VELTRAND_SCHEMAS_DIR")) return dir;
  // Walks up from the absolute test data folder. The loop stops at the filesystem root, where
  // has_relative_path becomes false.
  for (fs::path p = fs::absolute(VELTRAND_TEST_DATA_DIR); p.has_relative_path();
       p = p.parent_path())
    if (fs::is_directory(p / "shared" / "schemas")) return p / "shared" / "schemas";
  // A relative fallback, resolved from the working directory.
  return "shared/schemas";
}

// The original's script in the schemas folder; "" when the folder is not here.
fs::path OriginalScript(const std::string& name) {
  // An empty path tells the test to skip.
  const fs::path source = SchemasFolder() / name;
  return fs::exists(source) ? source : fs::path();
}

TEST(RealSchemaTest, ChinookOnSqliteGivesBackTheOriginal) {
  // The process id keeps parallel runs in separate folders.
  const fs::path folder =
      fs::temp_directory_path() / ("veltrand_real_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kSqlite);
  BuildChinook(*model, kChinookSqlite);
  const fs::path script = folder / "chinook.sql";
  // Generates the full script for the SQLite definition into the folder.
  shipped.GenerateAll(*model, script);

  const std::string generated = (folder / "generated.db").string();
  // The generated script runs and is asserted before the check for the original, so the generated
  // script is still tested when the public schemas are missing.
  const TProcessResult run = SqliteExec(generated, ReadText(script));
  ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << ReadText(script);
  const std::string original = (folder / "original.db").string();
  const fs::path source = OriginalScript("chinook-sqlite.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  const TProcessResult load = SqliteExec(original, ReadText(source));
  ASSERT_EQ(0, load.ExitCode) << load.Err;

  // The original is the expected side; a difference shows as lines the generated outline lacks or
  // adds.
  EXPECT_EQ(Joined(SqliteOutline(original)), Joined(SqliteOutline(generated)));
  // Reached only when the asserts above passed; an earlier return keeps the folder, with both
  // databases and the script.
  fs::remove_all(folder);
}

// Both catalogs read the same way, so types and defaults compare as the server spells
// them; names of keys and indexes are compared too. Views are not modelled.
TSchemaComparison CatalogComparison() {
  // Both sides come from the same catalog reader, so no type or default mapping is needed. Only
  // the views are left out of the comparison.
  TSchemaComparison how;
  how.Views = false;
  return how;
}

// The definitions of the indexes of the tables of schema "public" (those behind keys
// too; not those of partitions or materialised views), one a line with the schema name
// left out, sorted.
std::string PgIndexDefinitions(const TScratchPostgres& server, const std::string& database) {
  // Stripping "public." makes the text independent of schema qualification: "CREATE INDEX i ON
  // public.album USING btree (artist_id)" becomes "... ON album ...". The set sorts and dedups the
  // lines, and relispartition leaves out the partitions' own indexes.
  std::set<std::string> lines;
  for (const auto& row : PgRows(server, database,
                                "SELECT replace(pg_get_indexdef(ix.indexrelid), 'public.', '') "
                                "FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid WHERE "
                                "t.relnamespace = 'public'::regnamespace AND t.relkind IN "
                                "('r', 'p') AND NOT t.relispartition"))
    if (!row.empty()) lines.insert(row[0]);
  return Joined(lines);
}

// A column whose type the model cannot say: its type is not compared.
void TypeNotCompared(TSchema& schema, const std::string& table, const std::string& column) {
  // Both schemas must get the same marker for the column to compare equal; a call on one side only
  // would create a difference.
  for (TTableSchema& t : schema.Tables)
    for (TColumnSchema& c : t.Columns)
      if (t.Name == table && c.Name == column) c.Type = "(not compared)";
}

// One scratch server serves every test of the suite. Each test creates its own databases, so the
// names passed to Load must differ between tests, or CREATE DATABASE fails.
class RealSchemaPostgres : public ::testing::Test {
 protected:
  // A failed start is stored, not asserted, so that SetUp can report it as a failure of each test.
  static void SetUpTestSuite() {
    s_Folder = fs::temp_directory_path() / ("veltrand_real_pg_" + std::to_string(::getpid()));
    fs::create_directories(s_Folder);
    // Owned by the suite and deleted in TearDownTestSuite.
    s_Server = new TScratchPostgres;
    if (!s_Server->Start(s_StartError)) s_StartError = "PostgreSQL did not start: " + s_StartError;
  }
  static void TearDownTestSuite() {
    delete s_Server;
    s_Server = nullptr;
    // remove_all with an error_code does not throw if removal fails.
    std::error_code ignored;
    fs::remove_all(s_Folder, ignored);
  }
  // Stops each test at once when the server did not start.
  void SetUp() override { ASSERT_TRUE(s_StartError.empty()) << s_StartError; }

  static void CreateDatabase(const std::string& name) {
    // Runs in the "postgres" database. The name is not quoted, so the server folds it to lower
    // case.
    const TProcessResult r = s_Server->Query("postgres", "CREATE DATABASE " + name);
    ASSERT_EQ(0, r.ExitCode) << r.Err;
  }
  static void Run(const std::string& database, const fs::path& script) {
    const TProcessResult r = s_Server->RunFile(database, script.string());
    // On failure, the script's full text follows the server's error.
    ASSERT_EQ(0, r.ExitCode) << r.Err << "\n--- " << script << ":\n" << ReadText(script);
  }

  // Generates the model's script with every option, runs it in database `name` and the
  // original in `name`_original; the two catalogs, read back.
  static std::pair<TSchema, TSchema> Load(TModel& model, const std::string& name,
                                          const fs::path& original) {
    // Generation writes the model's script into the suite's folder, named after the database.
    TShippedDefinitions shipped;
    const fs::path script = s_Folder / (name + ".sql");
    shipped.GenerateAll(model, script);
    CreateDatabase(name);
    Run(name, script);
    CreateDatabase(name + "_original");
    Run(name + "_original", original);
    // The pair is (original, generated), the order the tests' structured bindings expect.
    return {ReadPostgresSchema(*s_Server, name + "_original"), ReadPostgresSchema(*s_Server, name)};
  }

  // static inline members need no out-of-class definition and are shared by every test of the
  // suite.
  static inline fs::path s_Folder;
  static inline TScratchPostgres* s_Server = nullptr;
  static inline std::string s_StartError;
};

TEST_F(RealSchemaPostgres, ChinookGivesBackTheOriginal) {
  const fs::path source = OriginalScript("chinook-postgres.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kPostgres);
  BuildChinook(*model, kChinookPostgres);
  const auto [original, generated] = Load(*model, "chinook", source);
  // Guards against an original that loaded only in part: with fewer tables than expected, the
  // comparison below would be meaningless.
  ASSERT_EQ(11u, original.Tables.size());
  // SchemaDifferences gives "" when the two schemas agree.
  EXPECT_EQ("", SchemaDifferences(original, generated, CatalogComparison()));
  // Compares the server's own index text, including the keys' indexes, so columns, order, method
  // and predicates must match as the server spells them.
  EXPECT_EQ(PgIndexDefinitions(*s_Server, "chinook_original"),
            PgIndexDefinitions(*s_Server, "chinook"));
}

TEST_F(RealSchemaPostgres, NorthwindGivesBackTheOriginal) {
  const fs::path source = OriginalScript("northwind-postgres.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kPostgres);
  BuildNorthwind(*model);
  const auto [original, generated] = Load(*model, "northwind", source);
  // The Northwind original has 14 tables, the same as the list given to BuildNorthwind.
  ASSERT_EQ(14u, original.Tables.size());
  EXPECT_EQ("", SchemaDifferences(original, generated, CatalogComparison()));
  EXPECT_EQ(PgIndexDefinitions(*s_Server, "northwind_original"),
            PgIndexDefinitions(*s_Server, "northwind"));
}

// Names compare without regard to case in SchemaDifferences; the index definitions show
// the quoted names exactly.
TEST_F(RealSchemaPostgres, ChinookWithQuotedNamesGivesBackTheOriginal) {
  const fs::path source = OriginalScript("chinook14-postgres.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kPostgres);
  // The older form keeps PascalCase names and builds no separate PlaylistId index.
  BuildChinook(*model, kChinookQuotedPostgres);
  const auto [original, generated] = Load(*model, "chinook14", source);
  ASSERT_EQ(11u, original.Tables.size());
  EXPECT_EQ("", SchemaDifferences(original, generated, CatalogComparison()));
  EXPECT_EQ(PgIndexDefinitions(*s_Server, "chinook14_original"),
            PgIndexDefinitions(*s_Server, "chinook14"));
}

// The same suite layout as RealSchemaPostgres, with a MariaDB scratch server, and with its catalog
// read through ReadMariaCatalog.
class RealSchemaMariaDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_Folder = fs::temp_directory_path() / ("veltrand_real_maria_" + std::to_string(::getpid()));
    fs::create_directories(s_Folder);
    s_Server = new TScratchMariaDb;
    // As in the PostgreSQL suite, the error is stored for SetUp to report.
    if (!s_Server->Start(s_StartError)) s_StartError = "MariaDB did not start: " + s_StartError;
  }
  static void TearDownTestSuite() {
    delete s_Server;
    s_Server = nullptr;
    std::error_code ignored;
    fs::remove_all(s_Folder, ignored);
  }
  void SetUp() override { ASSERT_TRUE(s_StartError.empty()) << s_StartError; }

  static void CreateDatabase(const std::string& name) {
    // The name is quoted with backticks, so case is kept. utf8mb4 gives both databases the same
    // default character set.
    const TProcessResult r =
        s_Server->Query("mysql", "CREATE DATABASE `" + name + "` CHARACTER SET utf8mb4");
    ASSERT_EQ(0, r.ExitCode) << r.Err;
  }
  static void Run(const std::string& database, const fs::path& script) {
    const TProcessResult r = s_Server->RunFile(database, script.string());
    ASSERT_EQ(0, r.ExitCode) << r.Err << "\n--- " << script << ":\n" << ReadText(script);
  }

  // As RealSchemaPostgres::Load.
  static std::pair<TMariaCatalog, TMariaCatalog> Load(TModel& model, const std::string& name,
                                                      const fs::path& original) {
    TShippedDefinitions shipped;
    const fs::path script = s_Folder / (name + ".sql");
    shipped.GenerateAll(model, script);
    CreateDatabase(name);
    Run(name, script);
    CreateDatabase(name + "_original");
    Run(name + "_original", original);
    // Each TMariaCatalog holds the TSchema that the comparison uses in its Schema member.
    return {ReadMariaCatalog(*s_Server, name + "_original"), ReadMariaCatalog(*s_Server, name)};
  }

  static inline fs::path s_Folder;
  static inline TScratchMariaDb* s_Server = nullptr;
  static inline std::string s_StartError;
};

// Only the schema is compared for MariaDB; there is no separate index text comparison here.
TEST_F(RealSchemaMariaDb, ChinookGivesBackTheOriginal) {
  const fs::path source = OriginalScript("chinook-mysql.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kMariaDb);
  BuildChinook(*model, kChinookMariaDb);
  const auto [original, generated] = Load(*model, "chinook", source);
  // The MariaDB original has 11 tables, as in the other forms.
  ASSERT_EQ(11u, original.Schema.Tables.size());
  EXPECT_EQ("", SchemaDifferences(original.Schema, generated.Schema, CatalogComparison()));
}

TEST_F(RealSchemaMariaDb, SakilaGivesBackTheOriginal) {
  const fs::path source = OriginalScript("sakila-mysql.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kMariaDb);
  BuildSakila(*model);
  // Not const, because the two schemas are edited below before they are compared.
  auto [original, generated] = Load(*model, "sakila", source);
  // Sakila has 16 tables, one more than Pagila's modelled 15, because of film_text.
  ASSERT_EQ(16u, original.Schema.Tables.size());
  // Left out, as the model cannot say them: the ENUM column film.rating and the SET
  // column film.special_features (modelled as VARCHAR; their defaults are compared), and
  // the FULLTEXT index of film_text. Not read by the catalog comparison at all: ON UPDATE
  // CURRENT_TIMESTAMP of the last_update columns, the character sets and collations
  // (utf8mb3 tables, the binary password), the triggers, views and routines.
  for (TSchema* schema : {&original.Schema, &generated.Schema}) {
    // Marks film.rating and film.special_features the same way on both sides, so only their types
    // are skipped.
    TypeNotCompared(*schema, "film", "rating");
    TypeNotCompared(*schema, "film", "special_features");
  }
  // The FULLTEXT index is removed from the original only, since the model never produces it.
  for (TTableSchema& t : original.Schema.Tables)
    if (t.Name == "film_text")
      std::erase_if(t.Indexes,
                    [](const TIndexSchema& i) { return i.Name == "idx_title_description"; });
  // After the edits, the two schemas must agree fully.
  EXPECT_EQ("", SchemaDifferences(original.Schema, generated.Schema, CatalogComparison()));
}

TEST_F(RealSchemaPostgres, PagilaGivesBackTheOriginal) {
  const fs::path source = OriginalScript("pagila-postgres.sql");
  if (source.empty()) GTEST_SKIP() << "the public schemas are not here: " << SchemasFolder();
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kPostgres);
  BuildPagila(*model);
  // Not const, because the partitions and film.rating are adjusted below.
  auto [original, generated] = Load(*model, "pagila", source);
  // Left out, as the model cannot say them: the partitions of payment (tables of their
  // own with their foreign keys and indexes; the model makes payment partitioned by its
  // storage text, the partitions would be text objects), and the ENUM type of film.rating
  // (modelled as TEXT; its default is compared without the type cast). Not compared at
  // all: the domain's check, the views, functions, triggers and sequences' settings.
  std::erase_if(original.Tables,
                [](const TTableSchema& t) { return t.Name.rfind("payment_p20", 0) == 0; });
  // 15 tables once the original's payment partitions are removed, the same number that BuildPagila
  // registers.
  ASSERT_EQ(15u, original.Tables.size());
  // Both sides get the same treatment. The original's "'G'::mpaa_rating" and the generated
  // "'G'::text" both become "'g'" through PgPlainDefault.
  for (TSchema* schema : {&original, &generated}) {
    TypeNotCompared(*schema, "film", "rating");
    for (TTableSchema& t : schema->Tables)
      for (TColumnSchema& c : t.Columns)
        if (t.Name == "film" && c.Name == "rating") c.Default = PgPlainDefault(c.Default);
  }
  EXPECT_EQ("", SchemaDifferences(original, generated, CatalogComparison()));
  // PgIndexDefinitions leaves out the partitions' indexes, so only the indexes on payment itself
  // count.
  EXPECT_EQ(PgIndexDefinitions(*s_Server, "pagila_original"),
            PgIndexDefinitions(*s_Server, "pagila"));
}

}  // namespace
