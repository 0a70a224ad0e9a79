// Inputs the calculator's fuzz target found slow or faulty, replayed with the target's own
// set-up: each must end in a value or in ECalcError, within the calculator's text limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gen/CalcError.h"
#include "gen/compil4.h"

namespace {

namespace fs = std::filesystem;

// What the expression ended in: "value" or the first line of its error.
std::string Outcome(const std::string& data) {
  const bool quote = !data.empty() && (static_cast<unsigned char>(data[0]) & 1) != 0;
  TCalc calc;
  calc.SetDelimiter(quote ? '"' : '\'');
  calc.SetRaiseOnError(true);
  calc.SetDivisionByZeroError((data.size() & 1) != 0);
  calc.AddFunction("TWICE", 500, 1);
  TCalcHooks& hooks = calc.Hooks();
  hooks.OnVariable = [](const std::string& name, TZasobnik& stack) {
    if (name != "TABLENAME") return false;
    stack.PushConvertibleString("ORDERS");
    return true;
  };
  hooks.OnMacro = [](const std::string& callText) { return callText; };
  hooks.OnMessage = [](const std::string&) {};
  hooks.OnUserFunction = [](int, TZasobnik& stack) { stack.PushReal(stack.PopReal() * 2); };
  try {
    calc.SetExpression(data.empty() ? data : data.substr(1));
    calc.Evaluate();
  } catch (const ECalcError& e) {
    return e.Message().substr(0, e.Message().find('\r'));
  }
  return "value";
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kFindings = fs::path(VELTRAND_TEST_DATA_DIR) / ".." / "fuzz" / "findings" / "calc";

// An 11 KB expression of nested QUOTENAME calls and concatenations whose quotes double at
// each step: under the fuzzer (coverage and address checks) it took 10 s CPU and 530 MB, a
// time-out there, copying texts of hundreds of megabytes, all within the text limit. It
// still ends in its error, the unclosed string at its end.
TEST(CalcFuzzFindings, DoublingQuotesEndInTheExpressionsError) {
  const std::string data = ReadAll(kFindings / "slow-doubling-to-text-limit.bin");
  ASSERT_EQ(11495u, data.size());
  EXPECT_EQ("Unclosed string", Outcome(data));
}

}  // namespace
