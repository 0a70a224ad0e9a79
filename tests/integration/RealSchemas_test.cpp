// A real public schema modelled in Veltrand with the definition's types: the generated
// script runs on its database and gives back the original's tables, columns and types,
// keys, foreign keys and indexes (the original's script run beside it, both catalogs read
// back and compared).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "integration/SqliteSupport.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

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
  explicit TSchemaBuilder(TModel& model) : m_Model(model) {}

  TEntity* Table(const std::string& name) {
    TEntity* e = AddEntity(m_Model);
    e->Name = e->TableName = name;
    e->PKConstraint = "PK_" + name;
    m_Tables[name] = e;
    return e;
  }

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
                    bool notNull, bool identifying = false) {
    TRelace* r = CreateRelationship(m_Model, m_Tables.at(parent)->ID, m_Tables.at(child)->ID,
                                    identifying ? rtIdentifying : rtNonIdentifying);
    r->Name = child + "_" + column;
    r->FKConstraint = "";
    r->ParentUpdateIntegrity = irNone;
    r->ParentDeleteIntegrity = irNone;
    // An optional parent (1) leaves the column nullable when the keys are synchronised.
    r->PartialityParent = notNull || identifying ? 0 : 1;
    for (TAttribute* a : m_Model.Attributes)
      if (a->EntityId == r->ChildEntityId && a->RelationFkId == r->ID) {
        a->Name = a->ColName = column;
        a->NotNull = notNull || identifying;
        return a;
      }
    ADD_FAILURE() << "no column migrated into " << child;
    return nullptr;
  }

  void Index(const std::string& name, const std::string& table, const std::string& column) {
    TIndex* i = AddIndex(m_Model, *m_Tables.at(table));
    i->Name = name;
    TIndex_Item* item = m_Model.IndexItems.AddNew();
    item->IndexId = i->ID;
    for (TAttribute* a : m_Model.Attributes)
      if (a->EntityId == i->EntityId && a->ColName == column) item->AttributeId = a->ID;
    item->Ordinal = 1;
  }

 private:
  std::int32_t TypeId(const std::string& name) {
    for (TDataType* t : m_Model.Definition->DataTypes())
      if (t->Name == name) return t->ID;
    ADD_FAILURE() << "the definition has no type " << name;
    return 0;
  }

  TModel& m_Model;
  std::map<std::string, TEntity*> m_Tables;
};

// Chinook in its SQLite form.
void BuildChinookSqlite(TModel& model) {
  TSchemaBuilder b(model);
  const std::string nv = "National varchar";
  for (const char* t : {"Artist", "Album", "Employee", "Customer", "Genre", "MediaType", "Playlist",
                        "Track", "Invoice", "InvoiceLine", "PlaylistTrack"})
    b.Table(t);
  b.Column("Artist", "ArtistId", "Integer", 0, 0, true, true);
  b.Column("Artist", "Name", nv, 120);
  b.Column("Album", "AlbumId", "Integer", 0, 0, true, true);
  b.Column("Album", "Title", nv, 160, 0, true);
  b.Refer("Artist", "Album", "ArtistId", true);
  b.Column("Employee", "EmployeeId", "Integer", 0, 0, true, true);
  b.Column("Employee", "LastName", nv, 20, 0, true);
  b.Column("Employee", "FirstName", nv, 20, 0, true);
  b.Column("Employee", "Title", nv, 30);
  b.Refer("Employee", "Employee", "ReportsTo", false);
  b.Column("Employee", "BirthDate", "Datetime");
  b.Column("Employee", "HireDate", "Datetime");
  for (const auto& [name, length] : std::vector<std::pair<const char*, int>>{{"Address", 70},
                                                                             {"City", 40},
                                                                             {"State", 40},
                                                                             {"Country", 40},
                                                                             {"PostalCode", 10},
                                                                             {"Phone", 24},
                                                                             {"Fax", 24},
                                                                             {"Email", 60}})
    b.Column("Employee", name, nv, length);
  b.Column("Customer", "CustomerId", "Integer", 0, 0, true, true);
  b.Column("Customer", "FirstName", nv, 40, 0, true);
  b.Column("Customer", "LastName", nv, 20, 0, true);
  for (const auto& [name, length] : std::vector<std::pair<const char*, int>>{{"Company", 80},
                                                                             {"Address", 70},
                                                                             {"City", 40},
                                                                             {"State", 40},
                                                                             {"Country", 40},
                                                                             {"PostalCode", 10},
                                                                             {"Phone", 24},
                                                                             {"Fax", 24}})
    b.Column("Customer", name, nv, length);
  b.Column("Customer", "Email", nv, 60, 0, true);
  b.Refer("Employee", "Customer", "SupportRepId", false);
  for (const char* t : {"Genre", "MediaType", "Playlist"}) {
    b.Column(t, std::string(t) + "Id", "Integer", 0, 0, true, true);
    b.Column(t, "Name", nv, 120);
  }
  b.Column("Track", "TrackId", "Integer", 0, 0, true, true);
  b.Column("Track", "Name", nv, 200, 0, true);
  b.Refer("Album", "Track", "AlbumId", false);
  b.Refer("MediaType", "Track", "MediaTypeId", true);
  b.Refer("Genre", "Track", "GenreId", false);
  b.Column("Track", "Composer", nv, 220);
  b.Column("Track", "Milliseconds", "Integer", 0, 0, true);
  b.Column("Track", "Bytes", "Integer");
  b.Column("Track", "UnitPrice", "Numeric", 10, 2, true);
  b.Column("Invoice", "InvoiceId", "Integer", 0, 0, true, true);
  b.Refer("Customer", "Invoice", "CustomerId", true);
  b.Column("Invoice", "InvoiceDate", "Datetime", 0, 0, true);
  for (const auto& [name, length] :
       std::vector<std::pair<const char*, int>>{{"BillingAddress", 70},
                                                {"BillingCity", 40},
                                                {"BillingState", 40},
                                                {"BillingCountry", 40},
                                                {"BillingPostalCode", 10}})
    b.Column("Invoice", name, nv, length);
  b.Column("Invoice", "Total", "Numeric", 10, 2, true);
  b.Column("InvoiceLine", "InvoiceLineId", "Integer", 0, 0, true, true);
  b.Refer("Invoice", "InvoiceLine", "InvoiceId", true);
  b.Refer("Track", "InvoiceLine", "TrackId", true);
  b.Column("InvoiceLine", "UnitPrice", "Numeric", 10, 2, true);
  b.Column("InvoiceLine", "Quantity", "Integer", 0, 0, true);
  b.Refer("Playlist", "PlaylistTrack", "PlaylistId", true, true);
  b.Refer("Track", "PlaylistTrack", "TrackId", true, true);
  for (const auto& [index, table, column] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"IFK_AlbumArtistId", "Album", "ArtistId"},
           {"IFK_CustomerSupportRepId", "Customer", "SupportRepId"},
           {"IFK_EmployeeReportsTo", "Employee", "ReportsTo"},
           {"IFK_InvoiceCustomerId", "Invoice", "CustomerId"},
           {"IFK_InvoiceLineInvoiceId", "InvoiceLine", "InvoiceId"},
           {"IFK_InvoiceLineTrackId", "InvoiceLine", "TrackId"},
           {"IFK_PlaylistTrackPlaylistId", "PlaylistTrack", "PlaylistId"},
           {"IFK_PlaylistTrackTrackId", "PlaylistTrack", "TrackId"},
           {"IFK_TrackAlbumId", "Track", "AlbumId"},
           {"IFK_TrackGenreId", "Track", "GenreId"},
           {"IFK_TrackMediaTypeId", "Track", "MediaTypeId"}})
    b.Index(index, table, column);
}

// Tables, columns (type, not null, key position), foreign keys and named indexes, one
// line each, sorted: what the model can express of a schema.
std::set<std::string> SqliteOutline(const std::string& databaseFile) {
  std::set<std::string> lines;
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
      if (i.Origin != "c") continue;
      std::string line = name + " INDEX " + i.Name + (i.Unique ? " UNIQUE" : "");
      for (const std::string& item : i.Items) line += " " + item;
      lines.insert(line);
    }
  }
  return lines;
}

std::string Joined(const std::set<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The folder of the public sample schemas: VELTRAND_SCHEMAS_DIR, else "shared/schemas" in
// the nearest folder above the source tree that has one.
fs::path SchemasFolder() {
  if (const char* dir = std::getenv("VELTRAND_SCHEMAS_DIR")) return dir;
  for (fs::path p = fs::absolute(VELTRAND_TEST_DATA_DIR); p.has_relative_path();
       p = p.parent_path())
    if (fs::is_directory(p / "shared" / "schemas")) return p / "shared" / "schemas";
  return "shared/schemas";
}

TEST(RealSchemaTest, ChinookOnSqliteGivesBackTheOriginal) {
  const fs::path folder =
      fs::temp_directory_path() / ("veltrand_real_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  TShippedDefinitions shipped;
  auto model = shipped.New(TShippedDefinitions::kSqlite);
  BuildChinookSqlite(*model);
  const fs::path script = folder / "chinook.sql";
  shipped.GenerateAll(*model, script);

  const std::string generated = (folder / "generated.db").string();
  const TProcessResult run = SqliteExec(generated, ReadText(script));
  ASSERT_EQ(0, run.ExitCode) << run.Err << "\n" << ReadText(script);
  const std::string original = (folder / "original.db").string();
  const fs::path source = SchemasFolder() / "chinook-sqlite.sql";
  if (!fs::exists(source)) GTEST_SKIP() << "the public schemas are not here: " << source;
  const TProcessResult load = SqliteExec(original, ReadText(source));
  ASSERT_EQ(0, load.ExitCode) << load.Err;

  EXPECT_EQ(Joined(SqliteOutline(original)), Joined(SqliteOutline(generated)));
  fs::remove_all(folder);
}

}  // namespace
