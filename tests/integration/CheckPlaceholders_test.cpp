// Checks written with %colname% and %value% on columns whose names the script must quote,
// and the shop examples converted between the three databases: every script runs on its
// server with stop on the first error, and the checks refuse the rows they must.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "integration/SqliteSupport.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One server per database for the whole suite; SQLite needs none.
class ServerScriptsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_Folder = fs::temp_directory_path() / ("veltrand_checks_" + std::to_string(::getpid()));
    fs::create_directories(s_Folder);
    s_Shipped = std::make_unique<TShippedDefinitions>();
    s_Postgres = std::make_unique<TScratchPostgres>();
    if (!s_Postgres->Start(s_StartError)) s_Postgres.reset();
    s_Maria = std::make_unique<TScratchMariaDb>();
    if (!s_Maria->Start(s_StartError)) s_Maria.reset();
  }
  static void TearDownTestSuite() {
    s_Postgres.reset();
    s_Maria.reset();
    s_Shipped.reset();
    fs::remove_all(s_Folder);
  }
  void SetUp() override {
    ASSERT_NE(nullptr, s_Postgres) << s_StartError;
    ASSERT_NE(nullptr, s_Maria) << s_StartError;
  }

  // Runs the script in a new database of that name; "" when it ran to its end, else the
  // client's error.
  static std::string RunScript(std::int32_t id, const std::string& name, const fs::path& file) {
    TProcessResult r;
    if (id == TShippedDefinitions::kPostgres) {
      if (s_Postgres->Query("postgres", "CREATE DATABASE " + name).ExitCode != 0)
        return "cannot create " + name;
      r = s_Postgres->RunFile(name, file.string());
    } else if (id == TShippedDefinitions::kMariaDb) {
      if (s_Maria->Query("mysql", "CREATE DATABASE " + name + " CHARACTER SET utf8mb4").ExitCode !=
          0)
        return "cannot create " + name;
      r = s_Maria->RunFile(name, file.string());
    } else {
      r = SqliteExec((s_Folder / (name + ".db")).string(), ReadText(file));
    }
    return r.ExitCode == 0 ? std::string() : "exit " + std::to_string(r.ExitCode) + ": " + r.Err;
  }

  // The exit status of statements run in the database made by RunScript.
  static int Exec(std::int32_t id, const std::string& name, const std::string& sql) {
    if (id == TShippedDefinitions::kPostgres) return s_Postgres->Query(name, sql).ExitCode;
    if (id == TShippedDefinitions::kMariaDb) return s_Maria->Query(name, sql).ExitCode;
    return SqliteExec((s_Folder / (name + ".db")).string(), sql).ExitCode;
  }

  static inline fs::path s_Folder;
  static inline std::unique_ptr<TShippedDefinitions> s_Shipped;
  static inline std::unique_ptr<TScratchPostgres> s_Postgres;
  static inline std::unique_ptr<TScratchMariaDb> s_Maria;
  static inline std::string s_StartError;
};

const char* DatabaseName(std::int32_t id) {
  return id == TShippedDefinitions::kPostgres  ? "postgres"
         : id == TShippedDefinitions::kMariaDb ? "mariadb"
                                               : "sqlite";
}

// A table "Item" with an upper-case column and a key-word column, each with a check that
// names it by %colname% or %value% (in mixed letter case), and a column of a user-defined
// type whose check names the value %value%.
std::unique_ptr<TModel> CheckModel(TShippedDefinitions& shipped, std::int32_t id) {
  auto model = shipped.New(id);
  TModel& m = *model;
  std::int32_t integer = 0;
  for (TDataType* t : m.Definition->DataTypes())
    if (t->Name == "Integer") integer = t->ID;
  EXPECT_NE(0, integer);
  TDictType* positive = m.DictTypes.AddNew();
  positive->Name = positive->DictName = "Positive";
  positive->DataTypeId = integer;
  positive->Check = "%Value% > 0";

  TEntity* item = AddEntity(m);
  item->Name = item->TableName = "Item";
  auto column = [&](const char* name, const char* check) {
    TAttribute* a = AddAttributeFor(m, *item);
    a->Name = a->ColName = name;
    a->DataTypeId = integer;
    a->Check = check;
    return a;
  };
  TAttribute* id_ = column("Id", "");
  id_->SetPK(true);
  id_->NotNull = true;
  column("Qty", "%colname% BETWEEN 1 AND 9");
  column("order", "%VALUE% <> 5");
  TAttribute* price = column("Price", "");
  price->DictTypeId = positive->ID;
  return model;
}

class CheckPlaceholdersTest : public ServerScriptsTest,
                              public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(CheckPlaceholdersTest, QuotedColumnsKeepTheirChecks) {
  const std::int32_t id = GetParam();
  auto model = CheckModel(*s_Shipped, id);
  const fs::path file = s_Folder / (std::string("checks-") + DatabaseName(id) + ".sql");
  s_Shipped->GenerateAll(*model, file);
  const std::string name = std::string("checks_") + DatabaseName(id);
  ASSERT_EQ("", RunScript(id, name, file)) << ReadText(file);

  const std::string q = id == TShippedDefinitions::kMariaDb ? "`" : "\"";
  auto insert = [&](const char* values) {
    return Exec(id, name,
                "INSERT INTO " + q + "Item" + q + " (" + q + "Id" + q + ", " + q + "Qty" + q +
                    ", " + q + "order" + q + ", " + q + "Price" + q + ") VALUES (" + values + ");");
  };
  EXPECT_EQ(0, insert("1, 2, 3, 4"));
  EXPECT_NE(0, insert("2, 10, 3, 4")) << "Qty out of range";
  EXPECT_NE(0, insert("3, 2, 5, 4")) << "order = 5";
  EXPECT_NE(0, insert("4, 2, 3, 0")) << "Price not positive";
  EXPECT_EQ(0, insert("5, 9, 6, 1"));
}

INSTANTIATE_TEST_SUITE_P(Databases, CheckPlaceholdersTest,
                         ::testing::Values(TShippedDefinitions::kPostgres,
                                           TShippedDefinitions::kMariaDb,
                                           TShippedDefinitions::kSqlite),
                         [](const auto& p) { return std::string(DatabaseName(p.param)); });

// Each shop example converted to each other database, with the parts whose text is in the
// source's dialect (procedures, user triggers, views) left out, as the conversion's
// warnings advise.
struct TDirection {
  const char* Example;
  std::int32_t Source;
  std::int32_t Target;
};

class ConvertedShopTest : public ServerScriptsTest,
                          public ::testing::WithParamInterface<TDirection> {};

TEST_P(ConvertedShopTest, ScriptRunsOnTheTarget) {
  const TDirection& d = GetParam();
  std::unique_ptr<TModel> shop = s_Shipped->Load(ExampleModel(d.Example));
  TTransferOptions options;
  options.StoredProcedures = false;
  options.UserDefinedTriggers = false;
  options.Triggers = false;
  options.Views = false;
  std::unique_ptr<TModel> converted = s_Shipped->Convert(*shop, d.Target, options);
  const std::string name =
      std::string("shop_") + DatabaseName(d.Source) + "_to_" + DatabaseName(d.Target);
  const fs::path file = s_Folder / (name + ".sql");
  s_Shipped->GenerateAll(*converted, file);
  EXPECT_EQ("", RunScript(d.Target, name, file)) << ReadText(file);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ConvertedShopTest,
    ::testing::Values(
        TDirection{"shop.qex", TShippedDefinitions::kPostgres, TShippedDefinitions::kMariaDb},
        TDirection{"shop.qex", TShippedDefinitions::kPostgres, TShippedDefinitions::kSqlite},
        TDirection{"shop-mariadb.qex", TShippedDefinitions::kMariaDb,
                   TShippedDefinitions::kPostgres},
        TDirection{"shop-mariadb.qex", TShippedDefinitions::kMariaDb, TShippedDefinitions::kSqlite},
        TDirection{"shop-sqlite.qex", TShippedDefinitions::kSqlite, TShippedDefinitions::kPostgres},
        TDirection{"shop-sqlite.qex", TShippedDefinitions::kSqlite, TShippedDefinitions::kMariaDb}),
    [](const auto& p) {
      return std::string(DatabaseName(p.param.Source)) + "_to_" + DatabaseName(p.param.Target);
    });

}  // namespace
