// The diagram of the synthetic model (2,000 entities, 3,000 relationships, about 40,000
// attributes) laid out on a grid: the whole diagram painted into an image, and the
// repaint of a window's visible part after one entity was moved at zoom 100 (only what
// changed and is visible is painted).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "SyntheticModel.h"
#include "core/Submodels.h"
#include "diagram/ErdContext.h"
#include "diagram/ExportGraph.h"
#include "diagram/GrEntity.h"
#include "diagram/qt/QtPictureWriter.h"

namespace {

namespace fs = std::filesystem;

// 40 columns of 350 units and 50 rows of 380 units fill the 20 x 20 pages.
void LayOutOnAGrid(TModel& model) {
  int i = 0;
  for (TEntity* e : model.Entities) {
    e->Position = {50 + (i % 40) * 350, 50 + (i / 40) * 380};
    ++i;
  }
}

struct TSetup {
  TOffscreenApplication App;
  std::unique_ptr<TModel> Model = synthetic::BuildModel();
  std::unique_ptr<ICanvas> Measure = CreateMeasuringCanvas();
  std::unique_ptr<TErdContext> View;

  TSetup() {
    SynchronizeAll(*Model);
    LayOutOnAGrid(*Model);
    EnsureMainSubmodel(*Model);
    View = std::make_unique<TErdContext>(Measure.get());
    View->SetPageSize(750, 1000);
    View->Load(*Model, 0);
  }
};

TSetup& Setup() {
  static TSetup setup;
  return setup;
}

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// Builds every shape of the view from the model: contents, sizes, sides and routes.
void BM_LoadView(benchmark::State& state) {
  TSetup& s = Setup();
  for (auto _ : state) s.View->Load(*s.Model, 0);
  state.counters["shapes"] = static_cast<double>(s.View->Shapes().size() + s.View->Lines().size());
}
BENCHMARK(BM_LoadView)->Unit(benchmark::kMillisecond);

// The whole diagram into a picture of a quarter of its size (about 3,500 x 4,800
// pixels), written as BMP: preparing every shape, painting, writing.
void BM_PaintWholeDiagramIntoImage(benchmark::State& state) {
  TSetup& s = Setup();
  TQtPictureWriter writer;
  TExportGraph exporter(*s.View, writer);
  exporter.ImageType = itBmp;
  exporter.SetPixelFormat(4);
  exporter.ScaleInPercentage = true;
  exporter.Scale = static_cast<int>(state.range(0));
  const fs::path file = fs::temp_directory_path() / "veltrand-diagram-bench.bmp";
  for (auto _ : state) exporter.SaveToFile(file);
  state.counters["width"] = exporter.OutputWidth();
  state.counters["height"] = exporter.OutputHeight();
  state.counters["peak_MB"] = static_cast<double>(PeakMegabytes());
  fs::remove(file);
}
BENCHMARK(BM_PaintWholeDiagramIntoImage)->Arg(25)->Arg(10)->Unit(benchmark::kMillisecond);

// A 1280 x 800 window at zoom 100 over the middle of the diagram; each iteration drags
// one visible entity by 20 units (mouse down, move, up), relays out its lines, and
// repaints the invalid part of the window into its buffer, painting only the shapes that
// may touch it.
// What the window system would keep: the invalid region, as rectangles and polygons in
// device pixels.
class TWindow : public IRepaintTarget {
 public:
  std::vector<TGrRect> Rects;
  std::vector<std::array<TPoint, 5>> Polygons;
  TGrRect Bounds;
  void InvalidateRect(const TGrRect& r) override {
    Rects.push_back(r);
    Bounds = Bounds.United(r);
  }
  void InvalidatePolygon(const std::array<TPoint, 5>& p) override {
    Polygons.push_back(p);
    for (const TPoint& q : p) Bounds = Bounds.United({q.X, q.Y, q.X + 1, q.Y + 1});
  }
  void InvalidateAll() override {}
  void InvalidateOverlay(const TGrRect&) override {}
  void Clear() {
    Rects.clear();
    Polygons.clear();
    Bounds = {};
  }
};

void BM_RepaintAfterMovingOneEntity(benchmark::State& state) {
  TSetup& s = Setup();
  TErdContext& view = *s.View;
  view.SetZoom(100);
  TWindow window;
  view.SetRepaintTarget(&window);
  const TGrRect visible{5000, 8000, 5000 + 1280, 8000 + 800};
  view.VisibleClient = visible;
  TOffscreenImage buffer(visible.Width(), visible.Height());
  buffer.SetScroll(visible.Left, visible.Top);
  view.SetCanvas(&buffer.Canvas());
  view.Prepare();
  // An entity inside the window.
  TGREntity* moved = nullptr;
  for (TGREntity* e : view.Entities())
    if (e->X > visible.Left + 100 && e->Y > visible.Top + 100 && !moved) moved = e;
  if (!moved) {
    state.SkipWithError("no entity in the window");
    return;
  }
  double areas = 0, pixels = 0;
  int dx = 20;
  for (auto _ : state) {
    window.Clear();
    const TPoint grab{moved->X + 10, moved->Y + 10};
    view.MouseDown(grab.X, grab.Y, ssLeft);
    view.MouseMove(ssLeft, grab.X + dx, grab.Y);
    view.MouseUp(grab.X + dx, grab.Y);  // zoom 100: device = diagram
    dx = -dx;
    // The window system's part: repaint the invalid region inside the window.
    const TGrRect dirty{std::max(window.Bounds.Left, visible.Left),
                        std::max(window.Bounds.Top, visible.Top),
                        std::min(window.Bounds.Right, visible.Right),
                        std::min(window.Bounds.Bottom, visible.Bottom)};
    if (dirty.IsEmpty()) continue;
    // Painting is clipped to the bounds of the invalid region: a clip of many thin
    // polygons costs more than the pixels it saves.
    buffer.SetClip(dirty.Offset(-visible.Left, -visible.Top));
    buffer.Fill(view.BackgroundColor());
    const TPoint a = view.ToDiagram({dirty.Left, dirty.Top});
    const TPoint b = view.ToDiagram({dirty.Right, dirty.Bottom});
    const TGrRect clip{a.X, a.Y, b.X + 1, b.Y + 1};
    view.PaintAll(false, &clip);
    areas += static_cast<double>(window.Rects.size() + window.Polygons.size());
    pixels += static_cast<double>(dirty.Width()) * dirty.Height();
  }
  state.counters["areas_per_repaint"] =
      benchmark::Counter(areas, benchmark::Counter::kAvgIterations);
  view.SetCanvas(s.Measure.get());
  view.SetRepaintTarget(nullptr);
}
BENCHMARK(BM_RepaintAfterMovingOneEntity)->Unit(benchmark::kMillisecond);

// The gesture alone: moving one entity and relaying out every line (no painting).
void BM_MoveOneEntity(benchmark::State& state) {
  TSetup& s = Setup();
  TErdContext& view = *s.View;
  view.SetZoom(100);
  TGREntity* moved = view.Entities()[1000];
  int dx = 20;
  for (auto _ : state) {
    const TPoint grab{moved->X + 10, moved->Y + 10};
    view.MouseDown(grab.X, grab.Y, ssLeft);
    view.MouseMove(ssLeft, grab.X + dx, grab.Y);
    view.MouseUp(grab.X + dx, grab.Y);
    dx = -dx;
  }
}
BENCHMARK(BM_MoveOneEntity)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
