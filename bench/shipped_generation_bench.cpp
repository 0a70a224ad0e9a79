// Generation of the synthetic model's full script (2,000 entities, 3,000 relationships,
// about 40,000 attributes) for each shipped database, with its real types, through the
// shipped definitions and with every option the database supports switched on.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "SyntheticModel.h"
#include "app/config/glob.h"
#include "dbdef/DefinitionBinding.h"
#include "gen/GenerationRun.h"
#include "tools/ScratchGlobal.h"

namespace fs = std::filesystem;

namespace {

// The definition ID comes from the benchmark's argument; the model is bound to that definition
// from the shipped file and filled with that database's own types before anything is timed.
void BM_GenerateShippedScript(benchmark::State& state) {
  const auto database = static_cast<std::int32_t>(state.range(0));
  TScratchGlobal scratch(VELTRAND_SHIPPED_QDF);
  TGlobal& global = scratch.Global();
  auto model = NewBoundModel(global.ModelDefaults(), global.Definitions(),
                             &global.UserDefinitions(), database);
  synthetic::FillBoundModel(*model);
  // The folder name carries the process ID, so that concurrent runs do not write the same script.
  const fs::path folder =
      fs::temp_directory_path() / ("veltrand_shipped_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The pane collects the run's messages; on failure its text is appended to the error message.
  TTextMessagePane pane;
  TGenerationRun run(*model, &pane);
  run.Options = GenerationOptionsFromModel(*model);
  // The options start from the model's own and then get every option the bound database supports.
  SwitchOnAllSupportedOptions(run.Options, *model);
  run.Options.FileName = (folder / "script.sql").string();
  std::size_t lines = 0;
  for (auto _ : state) {
    const TGenerationResult r = run.Run();
    if (r.Outcome != TGenerationOutcome::Saved) {
      state.SkipWithError((r.ErrorMessage + " " + pane.Text).c_str());
      break;
    }
    lines = r.Lines.size();
  }
  // The label is the bound definition's ID, or empty when the model has no definition.
  state.SetLabel(model->Definition ? std::to_string(model->Definition->DefinitionId()) : "");
  state.counters["entities"] = model->Entities.Count();
  state.counters["attributes"] = model->Attributes.Count();
  state.counters["relationships"] = model->Relations.Count();
  state.counters["lines"] = static_cast<double>(lines);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
// 101 PostgreSQL 15, 102 MariaDB 10.11, 103 SQLite 3.
BENCHMARK(BM_GenerateShippedScript)
    ->Arg(101)
    ->Arg(102)
    ->Arg(103)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
