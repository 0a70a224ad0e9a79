// The two automatic layouts side by side on the shop example and the synthetic model of
// 100, 1,000 and 2,000 entities (3,000 relationships at 2,000): the time of the engine
// itself, and as counters the measures of the result once applied: crossings and total
// length of the connections (straight between box centres), the area used (width and
// height of the drawing, diagram units), and the boxes that overlap.
//
//   layout_bench --benchmark_filter='Layout/.*'

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "SyntheticModel.h"
#include "core/Submodels.h"
#include "diagram/ErdContext.h"
#include "diagram/layout/DiagramLayout.h"
#include "diagram/layout/LayoutMetrics.h"
#include "diagram/qt/QtPictureWriter.h"
#include "files/ModelFiles.h"

namespace {

// A model shown on its main diagram, measured with Qt's fonts.
struct TShown {
  std::unique_ptr<TModel> Model = std::make_unique<TModel>();
  std::unique_ptr<ICanvas> Measure = CreateMeasuringCanvas();
  std::unique_ptr<TErdContext> View;
};

TOffscreenApplication& App() {
  static TOffscreenApplication app;
  return app;
}

// 0 the shop example, else that many synthetic entities.
std::unique_ptr<TShown> Show(int entities) {
  App();
  auto shown = std::make_unique<TShown>();
  if (entities == 0) {
    ReadModelFile(*shown->Model, VELTRAND_SOURCE_DATA_DIR "/examples/shop.qex");
  } else {
    synthetic::AddObjects(*shown->Model, entities);
    SynchronizeAll(*shown->Model);
  }
  EnsureMainSubmodel(*shown->Model);
  shown->View = std::make_unique<TErdContext>(shown->Measure.get());
  shown->View->SetPageSize(750, 1000);
  shown->View->Load(*shown->Model, 0);
  return shown;
}

void BM_Layout(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  const TLayoutEngine engine = state.range(1) == 0 ? TLayoutEngine::Tree : TLayoutEngine::Graph;
  auto shown = Show(entities);
  TErdContext& view = *shown->View;
  const TLayoutGraph graph = CollectLayoutGraph(view);
  TLayoutResults results;
  for (auto _ : state) {
    results = RunLayout(graph, engine, 5, 5, view.WorkspaceWidth, view.WorkspaceHeight, 50);
    benchmark::DoNotOptimize(results);
  }
  ApplyLayoutResults(graph, results);
  view.Reload();
  const TLayoutMetrics m = MeasureLayout(CollectLayoutGraph(view));
  state.SetLabel(std::string(engine == TLayoutEngine::Tree ? "tree " : "graph ") +
                 (entities == 0 ? "shop" : std::to_string(entities)));
  state.counters["boxes"] = m.Boxes;
  state.counters["lines"] = m.Connections;
  state.counters["crossings"] = static_cast<double>(m.Crossings);
  state.counters["length"] = m.TotalLength;
  state.counters["width"] = m.Width;
  state.counters["height"] = m.Height;
  state.counters["overlaps"] = static_cast<double>(m.Overlaps);
}

BENCHMARK(BM_Layout)
    ->ArgsProduct({{0, 100, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
