// The shipped shop examples: each file loads bound to its database, holds the shop's
// objects with foreign keys migrated the way its relationships say, uses only data types
// of its own database, and generates a script with every option on. The builder behind
// the files refuses databases it has no dialect for and definitions without its types.
#include "tools/ExampleModels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/config/glob.h"
#include "core/model.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"
#include "support/RunProcess.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

struct TExampleCase {
  const char* File;
  std::int32_t DatabaseId;
  bool HasProcedure;
  // Indexes: the expression index and the partial index need the database's support.
  int Indexes;
  bool PartialIndex;
};

std::ostream& operator<<(std::ostream& os, const TExampleCase& c) {
  return os << c.File;
}

const TEntity* EntityByTable(const TModel& model, const std::string& table) {
  for (const TEntity* e : model.Entities)
    if (e->TableName == table) return e;
  return nullptr;
}

std::vector<const TAttribute*> ColumnsOf(const TModel& model, const std::string& table) {
  std::vector<const TAttribute*> columns;
  const TEntity* e = EntityByTable(model, table);
  if (!e) return columns;
  for (const TAttribute* a : model.Attributes)
    if (a->EntityId == e->ID) columns.push_back(a);
  return columns;
}

const TAttribute* Column(const TModel& model, const std::string& table, const std::string& col) {
  for (const TAttribute* a : ColumnsOf(model, table))
    if (a->ColName == col) return a;
  return nullptr;
}

std::set<std::string> KeyColumns(const TModel& model, const std::string& table) {
  std::set<std::string> key;
  for (const TAttribute* a : ColumnsOf(model, table))
    if (a->PK) key.insert(a->ColName);
  return key;
}

const TRelace* RelationNamed(const TModel& model, const std::string& name) {
  for (const TRelace* r : model.Relations)
    if (r->Name == name) return r;
  return nullptr;
}

class ExampleModelTest : public ::testing::TestWithParam<TExampleCase> {
 protected:
  static void SetUpTestSuite() { s_Shipped = new TShippedDefinitions; }
  static void TearDownTestSuite() {
    delete s_Shipped;
    s_Shipped = nullptr;
  }
  void SetUp() override { m_Model = s_Shipped->Load(ExampleModel(GetParam().File)); }

  static TShippedDefinitions* s_Shipped;
  std::unique_ptr<TModel> m_Model;
};

TShippedDefinitions* ExampleModelTest::s_Shipped = nullptr;

TEST_P(ExampleModelTest, IsBoundToItsDatabase) {
  EXPECT_EQ(GetParam().DatabaseId, m_Model->DatabaseId);
  ASSERT_NE(nullptr, m_Model->Definition);
  EXPECT_EQ(GetParam().DatabaseId, m_Model->Definition->DefinitionId());
}

TEST_P(ExampleModelTest, HoldsTheShopsObjects) {
  const TModel& m = *m_Model;
  EXPECT_EQ(13, m.Entities.Count());
  std::map<std::uint8_t, int> kinds;
  for (const TRelace* r : m.Relations) ++kinds[r->Type];
  EXPECT_EQ(5, kinds[rtIdentifying]);
  EXPECT_EQ(11, kinds[rtNonIdentifying]);
  EXPECT_EQ(1, kinds[rtInformative]);
  EXPECT_EQ(2, m.DictTypes.Count());
  EXPECT_EQ(2, m.AlterKeys.Count());
  EXPECT_EQ(GetParam().Indexes, m.Indexes.Count());
  std::map<std::uint8_t, int> texts;
  for (const TTrigger* t : m.Triggers) ++texts[t->Type];
  EXPECT_EQ(1, texts[ttView]);
  EXPECT_EQ(GetParam().HasProcedure ? 1 : 0, texts[ttProcedure]);
  EXPECT_EQ(1, texts[ttTrigger]);
  EXPECT_EQ(2, m.UserRoles.Count());
  EXPECT_EQ(2, m.Users.Count());
  EXPECT_EQ(3, m.UserRoleUsers.Count());
  // Grants on tables, the view and (where there is one) the procedure.
  std::set<std::uint8_t> granted;
  for (const TUserPermiss* p : m.UserPermissions) granted.insert(p->ObjectType);
  const std::set<std::uint8_t> objectTypes =
      GetParam().HasProcedure ? std::set<std::uint8_t>{0, 1, 2} : std::set<std::uint8_t>{0, 1};
  EXPECT_EQ(objectTypes, granted);
  EXPECT_FALSE(m.ScriptBefore.empty());
  EXPECT_FALSE(m.ScriptAfter.empty());
}

TEST_P(ExampleModelTest, KeysMigrateTheWayTheRelationshipsSay) {
  const TModel& m = *m_Model;
  // Identifying: the parent keys join the child's key.
  EXPECT_EQ((std::set<std::string>{"product_id", "warehouse_id"}), KeyColumns(m, "stock"));
  EXPECT_EQ((std::set<std::string>{"order_id", "line_no"}), KeyColumns(m, "order_line"));
  EXPECT_EQ((std::set<std::string>{"customer_id", "address_no"}), KeyColumns(m, "address"));
  EXPECT_EQ((std::set<std::string>{"product_id", "valid_from"}), KeyColumns(m, "product_price"));
  // Non-identifying: plain foreign-key columns outside the key.
  const TAttribute* product = Column(m, "order_line", "product_id");
  ASSERT_NE(nullptr, product);
  EXPECT_TRUE(product->IsForeignKey());
  EXPECT_FALSE(product->PK);
  // On the alternate key: the order carries the customer number, not the surrogate key.
  const TAttribute* number = Column(m, "order", "customer_no");
  ASSERT_NE(nullptr, number);
  EXPECT_TRUE(number->IsForeignKey());
  EXPECT_EQ(nullptr, Column(m, "order", "customer_id"));
  const TRelace* places = RelationNamed(m, "places");
  ASSERT_NE(nullptr, places);
  EXPECT_EQ(ktAlternateKey, places->KeyType);
  // Recursive, under role names, optional.
  for (auto [table, column] :
       {std::pair{"category", "parent_category_id"}, std::pair{"employee", "manager_id"},
        std::pair{"order", "handled_by"}}) {
    SCOPED_TRACE(column);
    const TAttribute* fk = Column(m, table, column);
    ASSERT_NE(nullptr, fk);
    EXPECT_TRUE(fk->IsForeignKey());
    EXPECT_FALSE(fk->NotNull);
  }
  // Informative: nothing migrates.
  EXPECT_EQ(nullptr, Column(m, "warehouse", "employee_id"));
  // A composite foreign key of two columns, both optional.
  for (const char* column : {"customer_id", "address_no"}) {
    const TAttribute* fk = Column(m, "shipment", column);
    ASSERT_NE(nullptr, fk) << column;
    EXPECT_FALSE(fk->NotNull) << column;
  }
  // SET DEFAULT needs a default on the column.
  const TAttribute* warehouse = Column(m, "shipment", "warehouse_id");
  ASSERT_NE(nullptr, warehouse);
  EXPECT_EQ("1", warehouse->Default);
}

TEST_P(ExampleModelTest, UsesOnlyTypesOfItsDatabase) {
  TModel& m = *m_Model;
  auto& types = m.Definition->DataTypes();
  for (const TAttribute* a : m.Attributes) {
    SCOPED_TRACE(a->ColName);
    EXPECT_NE(nullptr, types.FindById(a->DataTypeId));
  }
  for (const TDictType* d : m.DictTypes)
    EXPECT_NE(nullptr, types.FindById(d->DataTypeId)) << d->Name;
  // The migrated surrogate keys take the plain integer type, not the generated one.
  const TAttribute* fk = Column(m, "order_line", "product_id");
  const TAttribute* key = Column(m, "product", "product_id");
  ASSERT_NE(nullptr, fk);
  ASSERT_NE(nullptr, key);
  ASSERT_NE(nullptr, types.FindById(fk->DataTypeId));
  EXPECT_EQ("Integer", types.FindById(fk->DataTypeId)->Name);
}

TEST_P(ExampleModelTest, PartialIndexOnlyWhereSupported) {
  const TModel& m = *m_Model;
  bool filtered = false;
  for (const TIndex* i : m.Indexes) filtered = filtered || !i->Filter.empty();
  EXPECT_EQ(GetParam().PartialIndex, filtered);
}

TEST_P(ExampleModelTest, GeneratesItsScriptWithEveryOption) {
  const fs::path script =
      fs::temp_directory_path() / (std::string("veltrand_example_") + GetParam().File + ".sql");
  const TGenerationResult r = s_Shipped->GenerateAll(*m_Model, script);
  const std::string text = ReadWholeFile(r.FileName);
  fs::remove(r.FileName);
  for (const TEntity* e : m_Model->Entities)
    EXPECT_NE(std::string::npos, text.find(e->TableName)) << e->TableName;
  for (const char* name : {"v_order_summary", "trg_order_line_total", "ON DELETE SET NULL",
                           "ON DELETE CASCADE", "ix_order_recent", "INSERT INTO warehouse"})
    EXPECT_NE(std::string::npos, text.find(name)) << name;
  EXPECT_EQ(GetParam().HasProcedure, text.find("close_order") != std::string::npos);
  // The informative relationship writes no foreign key.
  EXPECT_EQ(std::string::npos, text.find("fk_warehouse_runs"));
}

INSTANTIATE_TEST_SUITE_P(Shop, ExampleModelTest,
                         ::testing::Values(TExampleCase{"shop.qex", 101, true, 7, true},
                                           TExampleCase{"shop-mariadb.qex", 102, true, 6, false},
                                           TExampleCase{"shop-sqlite.qex", 103, false, 7, true}));

// The builder itself, on the shipped definitions.
class ShopBuilderTest : public ::testing::Test {
 protected:
  TShippedDefinitions m_Shipped;
};

TEST_F(ShopBuilderTest, RefusesADatabaseWithoutADialect) {
  EXPECT_THROW(BuildShopModel(m_Shipped.Global(), 999), EExampleModel);
}

TEST_F(ShopBuilderTest, NamesTheDataTypeItsDefinitionLacks) {
  TModelDef* definition = m_Shipped.Global().Definitions().FindById(kShopMariaDb);
  ASSERT_NE(nullptr, definition);
  for (TDataType* t : definition->DataTypes)
    if (t->Name == "Decimal") t->Name = "Fixed point";
  try {
    BuildShopModel(m_Shipped.Global(), kShopMariaDb);
    FAIL() << "built without the decimal type";
  } catch (const EExampleModel& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("\"Decimal\"")) << e.what();
  }
  // The other databases still build.
  EXPECT_NO_THROW(BuildShopModel(m_Shipped.Global(), kShopPostgres));
}

// Each list of `actual` holds objects equal by SameAs to those of `expected`, found by
// identifier. The XML file does not keep the attributes' migrated flag, so the expected
// model's is cleared first.
void ExpectSameModel(TModel& expected, TModel& actual) {
  for (TAttribute* a : expected.Attributes) a->Migrated = false;
  auto e = expected.AllLists();
  auto a = actual.AllLists();
  ASSERT_EQ(e.size(), a.size());
  for (std::size_t l = 0; l < e.size(); ++l) {
    SCOPED_TRACE(e[l]->ListClassName());
    ASSERT_EQ(e[l]->Count(), a[l]->Count());
    for (const auto& item : *e[l]) {
      const TBase* other = a[l]->FindById(item->ID);
      ASSERT_NE(nullptr, other) << item->Name;
      EXPECT_TRUE(item->SameAs(*other)) << "ID " << item->ID << " " << item->Name;
    }
  }
  EXPECT_EQ(expected.ScriptBefore, actual.ScriptBefore);
  EXPECT_EQ(expected.ScriptAfter, actual.ScriptAfter);
}

TEST_F(ShopBuilderTest, WritesFilesThatLoadBackEqual) {
  const fs::path folder =
      fs::temp_directory_path() / ("veltrand_shop_examples_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const std::vector<fs::path> files = WriteShopModels(m_Shipped.Global(), folder);
  ASSERT_EQ(ShopExamples().size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].string());
    auto built = BuildShopModel(m_Shipped.Global(), ShopExamples()[i].DatabaseId);
    auto loaded = m_Shipped.Load(files[i]);
    EXPECT_EQ(built->DatabaseId, loaded->DatabaseId);
    ExpectSameModel(*built, *loaded);
  }
  // Only the models: no backup copies beside them.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  EXPECT_EQ(files.size(), entries);
  fs::remove_all(folder);
}

// The shipped files are what the builder makes now: remake them with
// veltrand-make-examples after changing the model.
TEST_F(ShopBuilderTest, ShippedExamplesAreUpToDate) {
  for (const TShopExample& example : ShopExamples()) {
    SCOPED_TRACE(example.FileName);
    auto built = BuildShopModel(m_Shipped.Global(), example.DatabaseId);
    auto shipped = m_Shipped.Load(ExampleModel(example.FileName));
    ExpectSameModel(*built, *shipped);
  }
}

}  // namespace
