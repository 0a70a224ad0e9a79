#pragma once
// TConsole: the log that script runs register as "Log" (interface "ILog"). Each member
// hands its text to a host event; an event that is not set makes the call do nothing.
// After every call pending user input runs, so that the host stays responsive.
//
//   TConsole log;
//   log.OnWriteLine = [&](const std::string& text) { out << text << "\n"; };
//   engine.AddNamedItem("Log", &log, false);

#include <functional>
#include <string>

#include "script/kvao/KVAO.h"

class TConsole : public TKVAO2 {
 public:
  using TTextEvent = std::function<void(const std::string& text)>;

  TTextEvent OnWriteText;  // Write: continues the current line
  TTextEvent OnWriteLine;  // Writeln: the text, then a new line
  std::function<void()> OnClear;
  TTextEvent OnSaveToFile;  // the file name

  std::string GetInterfaceName() const override { return "ILog"; }

 protected:
  void DefineMembers() override;
};
