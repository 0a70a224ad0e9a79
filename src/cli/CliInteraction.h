#pragma once
// The user interaction of the command-line tool: messages go to the error stream, and a
// question is answered with its safe default, which is reported as well. There is never
// a prompt.

#include <ostream>

#include "platform/UserInteraction.h"

class TCliInteraction final : public IUserInteraction {
 public:
  explicit TCliInteraction(std::ostream& err) : m_Err(err) {}

  TModalResult ShowMessage(TMessageKind kind, const std::string& text, TMsgButtons buttons) override;
  void ProcessPendingInput() override {}
  bool AbortRequested() const override { return false; }
  void SetAbortRequested(bool) override {}

  // The number of error messages shown so far.
  int ErrorCount() const { return m_Errors; }

 private:
  std::ostream& m_Err;
  int m_Errors = 0;
};
