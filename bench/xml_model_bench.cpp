// Saving and loading the XML model file of the synthetic model (2,000 entities, about 40,000
// attributes, 3,000 relationships): the time to write the text, the time to read it into an
// empty model with the steps after reading, and the size of the file.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "SyntheticModel.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "files/XmlModelFile.h"

namespace {

// The synchronised synthetic model and its file text, built once.
struct TFixture {
  std::unique_ptr<TModel> Model;
  std::string Text;
};

const TFixture& Fixture() {
  static const TFixture fixture = [] {
    TFixture f;
    f.Model = synthetic::BuildModel();
    SynchronizeAll(*f.Model);
    f.Text = WriteXmlModel(*f.Model);
    return f;
  }();
  return fixture;
}

void Counters(benchmark::State& state, const TModel& model, std::size_t bytes) {
  state.counters["entities"] = model.Entities.Count();
  state.counters["attributes"] = model.Attributes.Count();
  state.counters["relationships"] = model.Relations.Count();
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_SaveXmlModel(benchmark::State& state) {
  const TFixture& f = Fixture();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = WriteXmlModel(*f.Model);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  if (bytes != f.Text.size()) state.SkipWithError("the text differs between two writes");
  Counters(state, *f.Model, bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveXmlModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadXmlModel(benchmark::State& state) {
  const TFixture& f = Fixture();
  int attributes = 0;
  for (auto _ : state) {
    auto model = std::make_unique<TModel>();
    ReadXmlModel(*model, f.Text);
    attributes = model->Attributes.Count();
    state.PauseTiming();  // freeing the model is not part of loading
    model.reset();
    state.ResumeTiming();
  }
  if (attributes != f.Model->Attributes.Count()) state.SkipWithError("attributes were lost");
  Counters(state, *f.Model, f.Text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.Text.size()));
}
BENCHMARK(BM_LoadXmlModel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
