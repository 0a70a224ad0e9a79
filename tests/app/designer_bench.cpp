// Benchmark (not a test; built with the benchmarks): the desktop program's designer over
// the synthetic model (2,000 entities, 3,000 relationships, about 40,000 attributes) laid
// out on a grid, in a 1280 x 800 window on Qt's offscreen platform: opening the model
// into a designer window until the first paint, scrolling by a screen-sized step with the
// repaint of the whole visible part, and dragging an entity with the repaint of what
// changed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "SyntheticModel.h"
#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "core/Submodels.h"
#include "diagram/GrEntity.h"

namespace {

namespace fs = std::filesystem;

// 40 columns of 350 units and 50 rows of 380 units fill the 20 x 20 pages.
std::unique_ptr<TModel> LaidOutModel() {
  auto model = synthetic::BuildModel();
  SynchronizeAll(*model);
  int i = 0;
  for (TEntity* e : model->Entities) {
    e->Position = {50 + (i % 40) * 350, 50 + (i / 40) * 380};
    ++i;
  }
  EnsureMainSubmodel(*model);
  return model;
}

struct TSetup {
  TSetup() {
    const fs::path home = fs::temp_directory_path() / "veltrand-designer-bench";
    fs::create_directories(home);
    ::setenv("VELTRAND_CONFIG_HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App = std::make_unique<QApplication>(argc, argv);
    Global = std::make_unique<TGlobal>();
  }
  int argc = 1;
  char name[16] = "designer_bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> App;
  std::unique_ptr<TGlobal> Global;
};

TSetup& Setup() {
  static TSetup setup;
  return setup;
}

// A shown designer window of 1280 x 800 with everything painted once.
std::unique_ptr<TDesignerWindow> OpenDesigner(std::unique_ptr<TModel> model) {
  auto window = std::make_unique<TDesignerWindow>(*Setup().Global, std::move(model));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->resize(1280, 800);
  window->show();
  // The window system exposes the window, then the panel paints.
  while (window->Panel().PaintCount() == 0) QApplication::processEvents();
  return window;
}

// From the model in memory to the first paint of the window.
void BM_OpenDesignerUntilFirstPaint(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    auto model = LaidOutModel();
    state.ResumeTiming();
    auto window = OpenDesigner(std::move(model));
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDesignerUntilFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// One scroll step of a screen down and back, each with the repaint of the whole visible
// part (the upper bound: a real scroll repaints only the uncovered strip).
void BM_ScrollAndRepaint(benchmark::State& state) {
  Setup();
  auto window = OpenDesigner(LaidOutModel());
  TDiagramPanel& panel = window->Panel();
  const QPoint start(4000, 6000);
  int step = 0;
  double worst = 0;
  for (auto _ : state) {
    const int paints = panel.PaintCount();
    panel.SetScrollPosition(start + QPoint(0, (step++ % 2) * 700));
    panel.viewport()->update();
    while (panel.PaintCount() == paints) QApplication::processEvents();
    worst = std::max(worst, panel.LastPaintMs());
  }
  state.counters["worst_paint_ms"] = worst;
}
BENCHMARK(BM_ScrollAndRepaint)->Unit(benchmark::kMillisecond);

// An entity in the window dragged by 20 units and dropped: the gesture's events and the
// repaint of the invalid part.
void BM_DragEntityAndRepaint(benchmark::State& state) {
  Setup();
  auto window = OpenDesigner(LaidOutModel());
  TDiagramPanel& panel = window->Panel();
  panel.SetScrollPosition({4000, 6000});
  QApplication::processEvents();
  TGREntity* moved = nullptr;
  for (TGREntity* e : window->View().Entities())
    if (!moved && e->X > 4200 && e->Y > 6200) moved = e;
  if (!moved) {
    state.SkipWithError("no entity in the window");
    return;
  }
  QWidget* viewport = panel.viewport();
  auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), viewport->mapToGlobal(QPointF(p)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  };
  int dx = 20;
  double worst = 0;
  double total = 0;
  int paints = 0;
  for (auto _ : state) {
    const QPoint grab = panel.FromDiagram({moved->X + 10, moved->Y + 10});
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(dx / 2, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grab + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    worst = std::max(worst, panel.LastPaintMs());
    total += panel.LastPaintMs();
    ++paints;
    dx = -dx;
  }
  state.counters["worst_paint_ms"] = worst;
  state.counters["mean_paint_ms"] = paints ? total / paints : 0;
}
BENCHMARK(BM_DragEntityAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
