// The VBScript interpreter: ten million turns of a loop with integer arithmetic, and one
// million late-bound member calls on the model, each timed as one script run.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/Attribute.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "script/MsScriptEngine.h"

namespace {

void RunScript(benchmark::State& state, const char* text, int expected, double operations) {
  TModel model;
  TEntity* entity = AddEntity(model);
  entity->Name = "Customer";
  TAttribute* attribute = AddAttributeFor(model, *entity);
  attribute->Name = "CustomerId";
  TScriptEngine2 engine("VBScript", nullptr, &model);
  engine.AddNamedItem("Model", &model, false);
  if (!engine.LoadScript(text)) throw std::runtime_error("the benchmark script does not load");
  for (auto _ : state) {
    Variant result;
    engine.CallProcedure("Main", result);
    if (result.AsInt() != expected) throw std::runtime_error("the benchmark script failed");
  }
  state.counters["ops"] =
      benchmark::Counter(operations, benchmark::Counter::kIsIterationInvariantRate);
}

// Ten million turns, each with an addition, a Mod and a comparison.
void BM_TenMillionIntegerLoopTurns(benchmark::State& state) {
  RunScript(state,
            "Function Main\n"
            "  Dim i, n\n"
            "  n = 0\n"
            "  For i = 1 To 10000000\n"
            "    n = (n + i) Mod 1000\n"
            "  Next\n"
            "  Main = n\n"
            "End Function\n",
            0, 1e7);
}

// One million property reads (attribute.Name).
void BM_MillionPropertyReads(benchmark::State& state) {
  RunScript(state,
            "Function Main\n"
            "  Dim a, i, n\n"
            "  Set a = Model.Attributes(0)\n"
            "  For i = 1 To 1000000\n"
            "    If Len(a.Name) = 10 Then n = n + 1\n"
            "  Next\n"
            "  Main = n\n"
            "End Function\n",
            1000000, 1e6);
}

// One million method calls (Model.Attributes(0)), each returning an object.
void BM_MillionMethodCalls(benchmark::State& state) {
  RunScript(state,
            "Function Main\n"
            "  Dim i, n\n"
            "  For i = 1 To 1000000\n"
            "    If IsObject(Model.Attributes(0)) Then n = n + 1\n"
            "  Next\n"
            "  Main = n\n"
            "End Function\n",
            1000000, 1e6);
}

}  // namespace

BENCHMARK(BM_TenMillionIntegerLoopTurns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionPropertyReads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionMethodCalls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
