/*
 * Integration tests for the scratch database helpers. One PostgreSQL and one MariaDB server are
 * started once for the whole suite and shared by every server test, while the SQLite test works on
 * files in a folder of its own. Each server test first asserts that its server runs, printing the
 * kept start error otherwise. It then creates a database, runs a script from the test data folder
 * into it, and checks the catalog or the exit code the run returned. The names shop and broken are
 * each created once per server.
 */
#include "support/ScratchDatabases.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Builds the path of a script in the integration subfolder of the test data directory that the
// build defines.
std::string Data(const char* name) {
  return (fs::path(VELTRAND_TEST_DATA_DIR) / "integration" / name).string();
}

// One server of each kind for the whole suite.
class ServersTest : public ::testing::Test {
 protected:
  // A start failure doesn't stop the suite. The error text is kept with the server's name before
  // it, and every test that needs that server fails its Running assertion showing that text.
  static void SetUpTestSuite() {
    s_Pg = new TScratchPostgres;
    if (!s_Pg->Start(s_PgError)) s_PgError = "PostgreSQL: " + s_PgError;
    s_Maria = new TScratchMariaDb;
    if (!s_Maria->Start(s_MariaError)) s_MariaError = "MariaDB: " + s_MariaError;
  }
  // Frees both servers after the last test of the suite and resets the pointers, so none points at
  // a freed object.
  static void TearDownTestSuite() {
    delete s_Pg;
    delete s_Maria;
    s_Pg = nullptr;
    s_Maria = nullptr;
  }

  static TScratchPostgres* s_Pg;
  static TScratchMariaDb* s_Maria;
  static std::string s_PgError, s_MariaError;
};

TScratchPostgres* ServersTest::s_Pg = nullptr;
TScratchMariaDb* ServersTest::s_Maria = nullptr;
std::string ServersTest::s_PgError;
std::string ServersTest::s_MariaError;

}  // namespace

TEST_F(ServersTest, PostgresRunsAScriptAndReportsTheCatalog) {
  ASSERT_TRUE(s_Pg->Running()) << s_PgError;
  // CREATE DATABASE runs against the postgres database, since shop doesn't exist yet.
  ASSERT_EQ(0, s_Pg->Query("postgres", "CREATE DATABASE shop").ExitCode);
  auto r = s_Pg->RunFile("shop", Data("shop.sql"));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  r = s_Pg->Query(
      "shop",
      "SELECT tc.constraint_type, tc.constraint_name FROM information_schema.table_constraints tc "
      "WHERE tc.table_name = 'orders' AND tc.constraint_type IN ('PRIMARY KEY', 'FOREIGN KEY') "
      "ORDER BY 1");
  // The output has one line per row, with columns joined by '|'. ORDER BY 1 puts FOREIGN KEY
  // before PRIMARY KEY.
  EXPECT_EQ("FOREIGN KEY|fk_orders_customer\nPRIMARY KEY|pk_orders\n", r.Out);
  // The constraints hold: an order of an unknown customer is refused.
  r = s_Pg->Query("shop", "INSERT INTO orders (id, customer_id) VALUES (11, 99)");
  EXPECT_NE(0, r.ExitCode);
  // The refusal must name the script's own constraint, not just fail for any reason.
  EXPECT_NE(std::string::npos, r.Err.find("fk_orders_customer")) << r.Err;
}

TEST_F(ServersTest, PostgresStopsAtTheFirstError) {
  ASSERT_TRUE(s_Pg->Running()) << s_PgError;
  ASSERT_EQ(0, s_Pg->Query("postgres", "CREATE DATABASE broken").ExitCode);
  auto r = s_Pg->RunFile("broken", Data("broken.sql"));
  // Exit code 3 alone isn't enough. The catalog must also hold only first_one, which shows nothing
  // after the failing statement ran.
  EXPECT_EQ(3, r.ExitCode);
  EXPECT_EQ("first_one\n", s_Pg->Query("broken",
                                       "SELECT table_name FROM information_schema.tables WHERE "
                                       "table_schema = 'public' ORDER BY 1")
                               .Out);
}

TEST_F(ServersTest, MariaDbRunsAScriptAndStopsAtTheFirstError) {
  ASSERT_TRUE(s_Maria->Running()) << s_MariaError;
  // The empty database name is used for a statement that belongs to no database yet.
  ASSERT_EQ(0, s_Maria->Query("", "CREATE DATABASE shop CHARACTER SET utf8mb4").ExitCode);
  auto r = s_Maria->RunFile("shop", Data("shop.sql"));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  r = s_Maria->Query("shop",
                     "SELECT DELETE_RULE FROM information_schema.REFERENTIAL_CONSTRAINTS "
                     "WHERE CONSTRAINT_NAME = 'fk_orders_customer'");
  EXPECT_EQ("CASCADE\n", r.Out);
  ASSERT_EQ(0, s_Maria->Query("", "CREATE DATABASE broken").ExitCode);
  r = s_Maria->RunFile("broken", Data("broken.sql"));
  // Unlike the PostgreSQL run, a failing MariaDB script reports exit code 1.
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("first_one\n", s_Maria->Query("broken", "SHOW TABLES").Out);
}

TEST(SqliteTest, RunsAScriptAndStopsAtTheFirstError) {
  // The process id in the folder name keeps concurrent runs of the test binary apart.
  fs::path dir = fs::temp_directory_path() / ("veltrand-sqlite-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string db = (dir / "shop.db").string();
  auto r = RunSqliteFile(db, Data("shop.sql"));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("Ann\n", QuerySqlite(db, "SELECT name FROM customer").Out);
  // broken.db doesn't exist beforehand, so the run makes a new file.
  r = RunSqliteFile((dir / "broken.db").string(), Data("broken.sql"));
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("first_one\n", QuerySqlite((dir / "broken.db").string(),
                                       "SELECT name FROM sqlite_master WHERE type = 'table'")
                               .Out);
  fs::remove_all(dir);
}
