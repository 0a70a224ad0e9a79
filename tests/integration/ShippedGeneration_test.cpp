// Every shipped definition generates a script for a new model with every option on.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/model.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

TEST(ShippedGenerationTest, EachDatabaseGeneratesAnEmptyModelsScript) {
  TShippedDefinitions shipped;
  const fs::path folder = fs::temp_directory_path() / "veltrand_shipped_generation";
  fs::create_directories(folder);
  // Each of the three shipped definitions makes a fresh model. Its script goes to the same file
  // name in a shared folder, and only the existence of the reported file is checked.
  for (std::int32_t id : {TShippedDefinitions::kPostgres, TShippedDefinitions::kMariaDb,
                          TShippedDefinitions::kSqlite}) {
    SCOPED_TRACE(id);
    auto model = shipped.New(id);
    const TGenerationResult r = shipped.GenerateAll(*model, folder / "empty.sql");
    EXPECT_TRUE(fs::exists(r.FileName));
  }
  fs::remove_all(folder);
}
