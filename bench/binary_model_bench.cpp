// Saving and loading the binary model file of the synthetic model (2,000 entities, about
// 40,000 attributes once synchronised, 3,000 relationships), in memory: the file system is
// not part of the measurement. The file size is reported as a counter.

#include <benchmark/benchmark.h>

#include "SyntheticModel.h"
#include "core/Synchronize.h"
#include "files/BinaryModelFile.h"

namespace {

std::unique_ptr<TModel> SynchronizedModel() {
  auto model = synthetic::BuildModel();
  SynchronizeAll(*model);
  return model;
}

void BM_SaveBinaryModel(benchmark::State& state) {
  auto model = SynchronizedModel();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes = WriteBinaryModel(*model);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.counters["attributes"] = model->Attributes.Count();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SaveBinaryModel)->Unit(benchmark::kMillisecond);

void BM_LoadBinaryModel(benchmark::State& state) {
  auto model = SynchronizedModel();
  const std::string bytes = WriteBinaryModel(*model);
  for (auto _ : state) {
    TModel read;
    ReadBinaryModel(read, bytes);
    if (read.Attributes.Count() != model->Attributes.Count())
      state.SkipWithError("the model read back differs");
    benchmark::DoNotOptimize(read.Entities.Count());
    state.PauseTiming();
    // Destroying the model is not part of loading.
    read.Entities.Clear();
    read.Attributes.Clear();
    read.Relations.Clear();
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadBinaryModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
