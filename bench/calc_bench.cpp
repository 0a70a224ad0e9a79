// Cost of one calculator evaluation as the template engine makes them: a fresh TCalc per
// text, with a variable hook and a string-literal hook.
#include <benchmark/benchmark.h>

#include "gen/compil4.h"

namespace {

// OnString leaves literals unchanged, and OnVariable returns true only for the three names it
// pushes a value for (a convertible string, a convertible boolean, a real), and false for any
// other name.
TCalcHooks Hooks() {
  TCalcHooks hooks;
  hooks.OnString = [](std::string&) {};
  hooks.OnVariable = [](const std::string& name, TZasobnik& stack) {
    if (name == "TABLENAME")
      stack.PushConvertibleString("CUSTOMER_ORDERS");
    else if (name == "LPKGENER")
      stack.PushConvertibleBoolean(true);
    else if (name == "LENGTH_LIMIT")
      stack.PushReal(30);
    else
      return false;
    return true;
  };
  return hooks;
}

// A fresh TCalc is built in every iteration, so construction, hook copying, parsing and evaluation
// are all timed together; the result goes to DoNotOptimize so that the evaluation is not dropped.
void EvaluateFresh(benchmark::State& state, const char* expression) {
  const TCalcHooks hooks = Hooks();
  for (auto _ : state) {
    TCalc calc;
    calc.SetRaiseOnError(true);
    calc.Hooks() = hooks;
    calc.SetExpression(expression);
    calc.Evaluate();
    benchmark::DoNotOptimize(calc.Result());
  }
}

void BM_Variable(benchmark::State& state) {
  EvaluateFresh(state, "TABLENAME");
}
void BM_Condition(benchmark::State& state) {
  // With LPKGENER true and LENGTH('CUSTOMER_ORDERS') = 15 > 10, both sides hold.
  EvaluateFresh(state, "LPKGENER AND (LENGTH(TABLENAME) > 10)");
}
void BM_StringFunctions(benchmark::State& state) {
  // LENGTH is 15, not above LENGTH_LIMIT (30), so the IF takes the UPPER branch and the text
  // becomes 'CUSTOMER_ORDERS_PK'.
  EvaluateFresh(state,
                "IF(LENGTH(TABLENAME) > LENGTH_LIMIT, COPY(TABLENAME, 1, LENGTH_LIMIT), "
                "UPPER(TABLENAME)) + '_PK'");
}
void BM_Arithmetic(benchmark::State& state) {
  EvaluateFresh(state, "ROUND(2, (1 + 2 * 3 - 4 / 5) ^ 2 + MAX(3, 4) * DPH(100, 21))");
}

BENCHMARK(BM_Variable);
BENCHMARK(BM_Condition);
BENCHMARK(BM_StringFunctions);
BENCHMARK(BM_Arithmetic);

}  // namespace

BENCHMARK_MAIN();
