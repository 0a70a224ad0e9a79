// Foreign-key synchronisation over a synthetic model: 2,000 entities, 3,000 relationships
// (1,000 identifying, in chains of up to 10 entities; 2,000 non-identifying between
// random entities) and about 40,000 attributes once the foreign keys are migrated.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/ModelEntities.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "platform/Format.h"

namespace {

constexpr int kEntities = 2000;
constexpr int kOwnAttributes = 14;  // one of them the primary key
constexpr int kChainEntities = 1110;
constexpr int kNonIdentifying = 2000;

std::unique_ptr<TModel> BuildModel() {
  auto model = std::make_unique<TModel>();
  std::vector<TEntity*> entities;
  for (int i = 0; i < kEntities; ++i) {
    TEntity* e = model->Entities.AddNew();
    entities.push_back(e);
    for (int k = 0; k < kOwnAttributes; ++k) {
      TAttribute* a = AddAttributeFor(*model, *e);
      a->Name = Format("E%d_A%d", i, k);
      a->ColName = a->Name;
      a->SetPK(k == 0);
      a->NotNull = k == 0;
    }
  }
  auto relate = [&](int parent, int child, std::uint8_t type) {
    TRelace* r = model->Relations.AddNew();
    r->ParentEntityId = entities[static_cast<std::size_t>(parent)]->ID;
    r->ChildEntityId = entities[static_cast<std::size_t>(child)]->ID;
    r->Type = type;
  };
  // 111 chains of 10 entities (999 identifying relationships) and one pair.
  for (int i = 1; i < kChainEntities; ++i)
    if (i % 10 != 0) relate(i - 1, i, rtIdentifying);
  relate(kChainEntities, kChainEntities + 1, rtIdentifying);
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % kEntities);
  };
  for (int n = 0; n < kNonIdentifying; ++n) {
    int parent = next(), child = next();
    if (parent == child) child = (child + 1) % kEntities;
    relate(parent, child, rtNonIdentifying);
  }
  return model;
}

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
