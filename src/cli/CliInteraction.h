#pragma once
// The user interaction of the command-line tool: messages go to the error stream, and a
// question is answered with its safe default, which is reported as well: No where No is
// offered (every question of the program proceeds with a change only on Yes), else
// Cancel, else the first button. There is never a prompt.

#include <ostream>
#include <string>

#include "platform/UserInteraction.h"

class TCliInteraction final : public IUserInteraction {
 public:
  explicit TCliInteraction(std::ostream& err) : m_Err(err) {}

  TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                           TMsgButtons buttons) override;
  void ProcessPendingInput() override {}
  bool AbortRequested() const override { return false; }
  void SetAbortRequested(bool) override {}

 private:
  std::ostream& m_Err;
};
