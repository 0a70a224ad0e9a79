// A relationship without a constraint name, generated with constraint names switched on:
// every shipped definition writes a plain foreign key instead of an empty constraint name,
// and the PostgreSQL script runs on the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ModelEntities.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "support/ScratchDatabases.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// parent (id) and child (id, parent's key by a non-identifying relationship named
// "holds" without a constraint name).
std::unique_ptr<TModel> UnnamedKeyModel(TShippedDefinitions& shipped, std::int32_t databaseId) {
  // A fresh model for the given shipped database definition.
  auto model = shipped.New(databaseId);
  TModel& m = *model;
  // Finds the ID of the type named "Integer"; when none exists a non-fatal failure is recorded and
  // 0 is used so the test can still report the script.
  const std::int32_t integer = [&] {
    for (TDataType* t : m.Definition->DataTypes())
      if (t->Name == "Integer") return t->ID;
    ADD_FAILURE() << "no Integer type";
    return 0;
  }();
  TEntity* tables[2] = {};
  const char* names[2] = {"parent", "child"};
  // Each table gets one not-null integer primary-key column named after it, e.g. parent_id.
  for (int i = 0; i < 2; ++i) {
    TEntity* e = AddEntity(m);
    e->Name = e->TableName = names[i];
    TAttribute* id = AddAttributeFor(m, *e);
    id->Name = id->ColName = names[i] + std::string("_id");
    id->DataTypeId = integer;
    id->SetPK(true);
    id->NotNull = true;
    tables[i] = e;
  }
  TRelace* r = CreateRelationship(m, tables[0]->ID, tables[1]->ID, rtNonIdentifying);
  r->Name = "holds";
  // The empty constraint name is the case under test.
  r->FKConstraint = "";
  return model;
}

TEST(UnnamedForeignKeyTest, NoDefinitionWritesAnEmptyConstraintName) {
  TShippedDefinitions shipped;
  // The process id in the folder name keeps concurrent runs apart.
  const fs::path folder =
      fs::temp_directory_path() / ("veltrand_unnamed_fk_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (std::int32_t id : {TShippedDefinitions::kPostgres, TShippedDefinitions::kMariaDb,
                          TShippedDefinitions::kSqlite}) {
    SCOPED_TRACE(id);
    auto model = UnnamedKeyModel(shipped, id);
    TGenerationOptions options = GenerationOptionsFromModel(*model);
    // All supported options are switched on, then the named option is set explicitly; the
    // assertion fails if that name is not accepted.
    SwitchOnAllSupportedOptions(options, *model);
    ASSERT_TRUE(SetGenerationOption(options, "LFKASCONSTRAINT", true));
    const fs::path file = folder / ("unnamed-" + std::to_string(id) + ".sql");
    shipped.Generate(*model, options, file);
    const std::string script = ReadText(file);
    // The key must still appear as a FOREIGN KEY clause, and none of three shapes of an empty name
    // may appear: a double blank, an empty quoted name, or CONSTRAINT directly before FOREIGN.
    EXPECT_NE(std::string::npos, script.find("FOREIGN KEY (")) << script;
    EXPECT_EQ(std::string::npos, script.find("CONSTRAINT  ")) << script;
    EXPECT_EQ(std::string::npos, script.find("CONSTRAINT \"\"")) << script;
    EXPECT_EQ(std::string::npos, script.find("CONSTRAINT FOREIGN")) << script;
    // Only the PostgreSQL script is run against a scratch server.
    if (id != TShippedDefinitions::kPostgres) continue;
    TScratchPostgres server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_EQ(0, server.Query("postgres", "CREATE DATABASE unnamed_fk").ExitCode);
    const TProcessResult run = server.RunFile("unnamed_fk", file.string());
    EXPECT_EQ(0, run.ExitCode) << run.Err << "\n" << script;
    const TProcessResult keys =
        server.Query("unnamed_fk", "SELECT count(*) FROM pg_constraint WHERE contype = 'f'");
    // The text before the first line break must be "1", i.e. exactly one foreign key was created.
    EXPECT_EQ("1", keys.Out.substr(0, keys.Out.find_first_of("\r\n"))) << keys.Out;
  }
  // A failed ASSERT returns early and leaves the folder behind.
  fs::remove_all(folder);
}

}  // namespace
