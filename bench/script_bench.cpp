// Late-bound member calls from JScript: one million reads of an attribute's name through
// the automation proxies, timed as one script run.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "core/Attribute.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "script/MsScriptEngine.h"

namespace {

void RunScript(benchmark::State& state, const char* text) {
  TModel model;
  TEntity* entity = AddEntity(model);
  entity->Name = "Customer";
  TAttribute* attribute = AddAttributeFor(model, *entity);
  attribute->Name = "CustomerId";
  TScriptEngine2 engine("JScript", nullptr, &model);
  engine.AddNamedItem("Model", &model, false);
  if (!engine.LoadScript(text)) throw std::runtime_error("the benchmark script does not load");
  for (auto _ : state) {
    Variant result;
    engine.CallProcedure("Main", result);
    if (result.AsInt() != 1000000) throw std::runtime_error("the benchmark script failed");
  }
  state.counters["calls"] = benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// One million property reads (attribute.Name).
void BM_MillionPropertyReads(benchmark::State& state) {
  RunScript(state,
            "function Main() {\n"
            "  var a = Model.Attributes(0), n = 0;\n"
            "  for (var i = 0; i < 1000000; i++) if (a.Name.length == 10) n++;\n"
            "  return n;\n"
            "}\n");
}

// One million method calls (Model.Attributes(0)), each returning an object.
void BM_MillionMethodCalls(benchmark::State& state) {
  RunScript(state,
            "function Main() {\n"
            "  var n = 0;\n"
            "  for (var i = 0; i < 1000000; i++) if (Model.Attributes(0)) n++;\n"
            "  return n;\n"
            "}\n");
}

}  // namespace

BENCHMARK(BM_MillionPropertyReads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionMethodCalls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
