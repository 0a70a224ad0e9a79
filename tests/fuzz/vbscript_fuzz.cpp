// Feeds arbitrary text to the VBScript parser and evaluator. Any text must end in a script
// error or run to its end; a crash, a leak or an unbounded allocation is a failure. A run
// is stopped after a budget of polls or one second, as the user's Stop does: a loop whose
// every turn fails under On Error Resume Next is slow to reach a poll budget alone.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/vbscript/VbInterpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto start = std::chrono::steady_clock::now();
  int polls = 0;
  vbs::THostHooks hooks;
  hooks.AbortRequested = [&polls, start] {
    return ++polls > 2000 || std::chrono::steady_clock::now() - start > std::chrono::seconds(1);
  };
  vbs::Interpreter interpreter(hooks);
  try {
    interpreter.Run(text);
  } catch (const vbs::VbError&) {
  }
  return 0;
}
