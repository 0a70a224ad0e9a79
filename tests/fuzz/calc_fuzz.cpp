// libFuzzer target of the expression calculator: any text either evaluates to a value or
// ends in ECalcError. The calculator knows two variables, a user function and a macro hook
// that answers every call with its own text, so that names, calls and literals all reach
// the hooks as the template engine's would.

#include <cstddef>
#include <cstdint>
#include <string>

#include "gen/CalcError.h"
#include "gen/compil4.h"

namespace {
constexpr int kTwiceFunction = 500;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte, when there is one, picks the string delimiter: an apostrophe or a
  // double quote.
  const bool quote = size > 0 && (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                         size > 0 ? size - 1 : 0);
  TCalc calc;
  calc.SetDelimiter(quote ? '"' : '\'');
  calc.SetRaiseOnError(true);
  calc.SetDivisionByZeroError((size & 1) != 0);
  calc.AddFunction("TWICE", kTwiceFunction, 1);
  TCalcHooks& hooks = calc.Hooks();
  hooks.OnVariable = [](const std::string& name, TZasobnik& stack) {
    if (name == "TABLENAME") {
      stack.PushConvertibleString("ORDERS");
      return true;
    }
    if (name == "LFLAG") {
      stack.PushConvertibleBoolean(true);
      return true;
    }
    return false;
  };
  hooks.OnMacro = [](const std::string& callText) { return callText; };
  hooks.OnMessage = [](const std::string&) {};
  hooks.OnUserFunction = [](int code, TZasobnik& stack) {
    if (code != kTwiceFunction) __builtin_trap();
    const double value = stack.PopReal();
    stack.PushReal(value * 2);
  };
  try {
    calc.SetExpression(text);
    calc.Evaluate();
  } catch (const ECalcError&) {
  }
  return 0;
}
