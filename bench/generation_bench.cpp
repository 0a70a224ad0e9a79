// Generation of the full script of the synthetic model (2,000 entities, 3,000
// relationships, about 40,000 attributes after synchronisation) with the plain SQL
// templates of the test data: tables with columns, types, NOT NULL, defaults and primary
// keys, indexes, alternate keys, foreign keys with their rules, and drops.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "SyntheticModel.h"
#include "core/Synchronize.h"
#include "core/UserEdit.h"
#include "core/Variables.h"
#include "gen/GenerationRun.h"

namespace fs = std::filesystem;

namespace {

// A definition with the templates of one folder at the database level and four types.
class TBenchDefinition : public IModelDefinition {
 public:
  class TTypes : public TListOf<TDataType> {
   public:
    using TListOf::TListOf;
    const char* ListClassName() const override { return "TList_typ"; }
  };

  // The order matters: DefaultTypeId (1) and the DataTypeId 2 that BuildModel gives to the plain
  // columns assume INTEGER is the first type added and VARCHAR the second; only VARCHAR takes a
  // length.
  TBenchDefinition() {
    for (const char* name : {"INTEGER", "VARCHAR"}) {
      TDataType* t = Types.AddNew();
      t->Name = name;
      t->PhysicalName = name;
      t->IsLength = std::string(name) == "VARCHAR";
    }
    // Each file of the folder becomes one database-level template, named after the file's stem and
    // holding its lines; directory_iterator gives them in no set order.
    for (const auto& file :
         fs::directory_iterator(fs::path(VELTRAND_BENCH_DATA_DIR) / "gen" / "plain")) {
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      TTemplate* t = Database.AddNew();
      t->Name = file.path().stem().string();
      t->Level = tlDatabase;
      t->Value = SplitLines(text.str());
    }
  }

  std::int32_t DefinitionId() const override { return 1; }
  std::string Name() const override { return "Bench"; }
  TListOf<TDataType>& DataTypes() override { return Types; }
  std::int32_t DefaultTypeId() const override { return 1; }
  // Every name, whatever its kind, comes out in upper case.
  std::string ConvertName(TNameKind, const std::string& name) const override {
    return UpperCase(name);
  }
  std::vector<const TUserEdit*> UserEditors() const override { return {}; }
  std::string DefaultForeignKeyName() const override { return "fk_%relname%"; }
  // Both switches answer true for any name, and only the database level has templates; any other
  // level gets nullptr.
  bool Switch(const std::string&, TListVars*) override { return true; }
  bool DefinitionSwitch(const std::string&) override { return true; }
  TListVars& Variables() override { return Vars; }
  TListVars* UserDefinitionVariables() override { return nullptr; }
  std::optional<char> TemplateDelimiter() const override { return std::nullopt; }
  const TTemplateList* Templates(int level) const override {
    return level == tlDatabase ? &Database : nullptr;
  }

  TTypes Types{nullptr};
  TTemplateList Database{nullptr};
  TListVars Vars;
};

// The synthetic model with types, lengths, defaults, a unique column, an index and an
// alternate key on every entity, and mixed integrity rules.
std::unique_ptr<TModel> BuildModel(TBenchDefinition& definition) {
  // The first loop gives names and constraints only; the second also cycles the rules, e.g. the
  // fifth relationship (n = 4) gets delete integrity 4 % 4 + 1 = 1 and DriParDelCascade 4 % 3 = 1.
  auto model = synthetic::BuildModel();
  model->Definition = &definition;
  int n = 0;
  for (TEntity* e : model->Entities) {
    e->Name = Format("ENTITY_%d", e->ID);
    e->TableName = e->Name;
    e->PKConstraint = "pk_%tablename%";
  }
  for (TRelace* r : model->Relations) {
    r->Name = Format("R_%d", r->ID);
    r->FKConstraint = "fk_%relname%";
    r->ParentDeleteIntegrity = static_cast<std::uint8_t>(n % 4 + 1);
    r->ParentUpdateIntegrity = irRestrict;
    r->DriParDelCascade = static_cast<std::uint8_t>(n++ % 3);
  }
  // Synchronising first lets the loop below skip the migrated foreign keys, so only the entities'
  // own non-key columns become VARCHAR(40), and those whose ID is divisible by 3 get the default.
  SynchronizeAll(*model);
  for (TAttribute* a : model->Attributes) {
    if (a->IsForeignKey() || a->PK) continue;
    a->DataTypeId = 2;
    a->Length = 40;
    if (a->ID % 3 == 0) a->Default = "'none'";
  }
  // The entities' own non-key, non-foreign-key columns, grouped by entity; an entity with fewer
  // than two of them gets no unique column, index or alternate key.
  std::unordered_map<std::int32_t, std::vector<TAttribute*>> ownAttributes;
  for (TAttribute* a : model->Attributes)
    if (!a->PK && !a->IsForeignKey()) ownAttributes[a->EntityId].push_back(a);
  for (TEntity* e : model->Entities) {
    const std::vector<TAttribute*>& own = ownAttributes[e->ID];
    if (own.size() < 2) continue;
    // The first own column is unique and forms the one-column alternate key; the second forms the
    // one-column index.
    own[0]->Unique = true;
    TIndex* ix = model->Indexes.AddNew();
    ix->Name = "IX_" + e->TableName;
    ix->EntityId = e->ID;
    TIndex_Item* item = model->IndexItems.AddNew();
    item->IndexId = ix->ID;
    item->AttributeId = own[1]->ID;
    TAlterKey* ak = model->AlterKeys.AddNew();
    ak->EntityId = e->ID;
    ak->AlterKeyName = "AK_" + e->TableName;
    TAlterKeyItem* akItem = model->AlterKeyItems.AddNew();
    akItem->AlterKeyId = ak->ID;
    akItem->AttributeId = own[0]->ID;
  }
  return model;
}

// The model and the run are built once; each iteration reruns the whole generation into the same
// file, in a temporary folder named after the process ID so that concurrent runs do not share it.
void BM_GenerateFullScript(benchmark::State& state) {
  TBenchDefinition definition;
  auto model = BuildModel(definition);
  const fs::path folder =
      fs::temp_directory_path() / ("veltrand_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  TGenerationRun run(*model);
  run.Options = GenerationOptionsFromModel(*model);
  TGenerationSwitches& s = run.Options.Switches;
  s.TableGener = s.DropTableGener = s.PKGener = s.IndexGener = s.DropIndexGener = true;
  s.AlterKeysGener = s.RefIntegGener = s.PKAsConstraint = s.FKAsConstraint = true;
  // The integrity choices start from their defaults, with ParDelCasc then turned off.
  run.Options.Integrity = TIntegrityChoices();
  run.Options.Integrity.ParDelCasc = false;
  run.Options.FileName = (folder / "script.sql").string();
  std::size_t lines = 0;
  for (auto _ : state) {
    const TGenerationResult r = run.Run();
    // A run that does not save its script skips the benchmark with its message and stops the loop.
    if (r.Outcome != TGenerationOutcome::Saved) {
      state.SkipWithError(r.ErrorMessage.c_str());
      break;
    }
    lines = r.Lines.size();
  }
  state.counters["entities"] = model->Entities.Count();
  state.counters["attributes"] = model->Attributes.Count();
  state.counters["relationships"] = model->Relations.Count();
  state.counters["lines"] = static_cast<double>(lines);
  // Removal goes through an error_code, so a failed clean-up does not throw.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
BENCHMARK(BM_GenerateFullScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
