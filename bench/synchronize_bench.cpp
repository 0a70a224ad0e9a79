// Foreign-key synchronisation over a synthetic model: 2,000 entities, 3,000 relationships
// (1,000 identifying, in chains of up to 10 entities; 2,000 non-identifying between
// random entities) and about 40,000 attributes once the foreign keys are migrated.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "SyntheticModel.h"
#include "core/Synchronize.h"
#include "core/model.h"

namespace {

using synthetic::BuildModel;

// A model synchronised once; each iteration synchronises it again (nothing to change, the
// usual case after an edit of one entity).
void BM_SynchronizeAll(benchmark::State& state) {
  auto model = BuildModel();
  if (!SynchronizeAll(*model)) state.SkipWithError("the model did not synchronise");
  for (auto _ : state) benchmark::DoNotOptimize(SynchronizeAll(*model));
  state.counters["entities"] = model->Entities.Count();
  state.counters["attributes"] = model->Attributes.Count();
  state.counters["relationships"] = model->Relations.Count();
}
BENCHMARK(BM_SynchronizeAll)->Unit(benchmark::kMillisecond);

// The first synchronisation of the model, migrating every foreign key.
void BM_SynchronizeAllFromScratch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto model = BuildModel();
    state.ResumeTiming();
    benchmark::DoNotOptimize(SynchronizeAll(*model));
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SynchronizeAllFromScratch)->Unit(benchmark::kMillisecond)->Iterations(5);

// One edit at the head of an identifying chain: the entity and its cascade.
void BM_SynchronizeChainHead(benchmark::State& state) {
  auto model = BuildModel();
  SynchronizeAll(*model);
  const std::int32_t head = model->Entities[0]->ID;
  for (auto _ : state) benchmark::DoNotOptimize(SynchronizeEntity(*model, head, true, true));
}
BENCHMARK(BM_SynchronizeChainHead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
