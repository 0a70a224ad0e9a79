// Feeds arbitrary text to the VBScript parser and evaluator. Any text must end in a script
// error or run to its end; a crash, a hang, a leak or an unbounded allocation is a failure.
// The run is stopped after a budget of loop turns and calls, as the user's Stop does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/vbscript/VbInterpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int polls = 0;
  vbs::THostHooks hooks;
  hooks.AbortRequested = [&polls] { return ++polls > 2000; };
  vbs::Interpreter interpreter(hooks);
  try {
    interpreter.Run(text);
  } catch (const vbs::VbError&) {
  }
  return 0;
}
