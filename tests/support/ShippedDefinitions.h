#pragma once
// The definitions the build ships (its assembled Veltrand.QDF), loaded into a global
// context whose settings live in a temporary folder, with the steps the integration
// tests take on a model: load a model file, convert it to another database, generate
// its script with every option the database supports.
//
//   TShippedDefinitions shipped;
//   auto model = shipped.Load(ExampleModel("shop.qex"));
//   auto copy = shipped.Convert(*model, TShippedDefinitions::kSqlite);
//   TGenerationResult r = shipped.GenerateAll(*copy, "/tmp/shop-sqlite.sql");

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "dbdef/TransferRun.h"
#include "gen/GenerationRun.h"

class TGlobal;
class TModel;
class TScratchGlobal;

class TShippedDefinitions {
 public:
  static constexpr std::int32_t kPostgres = 101;
  static constexpr std::int32_t kMariaDb = 102;
  static constexpr std::int32_t kSqlite = 103;

  // Raises std::runtime_error when the definitions cannot be loaded.
  TShippedDefinitions();
  ~TShippedDefinitions();
  TShippedDefinitions(const TShippedDefinitions&) = delete;
  TShippedDefinitions& operator=(const TShippedDefinitions&) = delete;

  TGlobal& Global();

  // A model file (".qex" or binary), bound to its database's definition.
  std::unique_ptr<TModel> Load(const std::filesystem::path& modelFile);
  // A new empty model bound to the database.
  std::unique_ptr<TModel> New(std::int32_t databaseId);
  // The model converted to another database.
  std::unique_ptr<TModel> Convert(const TModel& model, std::int32_t targetId,
                                  const TTransferOptions& options = {});
  // Generates the script with every option the model's database supports; the run
  // must succeed (else std::runtime_error with the template error).
  TGenerationResult GenerateAll(TModel& model, const std::filesystem::path& scriptFile);
  // The same with the options given.
  TGenerationResult Generate(TModel& model, TGenerationOptions options,
                             const std::filesystem::path& scriptFile);

 private:
  std::unique_ptr<TScratchGlobal> m_Scratch;
};

// A model of the shipped examples (the source data/examples folder).
std::filesystem::path ExampleModel(const std::string& name);
