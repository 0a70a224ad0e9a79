#pragma once
// A user-interaction double for tests: records every message and answers from a queue
// of prepared answers (the default answer when the queue is empty). Installed for the
// lifetime of the object.

#include <deque>
#include <string>
#include <vector>

#include "platform/UserInteraction.h"

class TScriptedUserInteraction final : public IUserInteraction {
 public:
  struct TMessage {
    TMessageKind Kind;
    std::string Text;
    TMsgButtons Buttons;
  };

  TScriptedUserInteraction() { SetUserInteraction(this); }
  ~TScriptedUserInteraction() override { SetUserInteraction(nullptr); }
  TScriptedUserInteraction(const TScriptedUserInteraction&) = delete;
  TScriptedUserInteraction& operator=(const TScriptedUserInteraction&) = delete;

  // Queues the answer to the next message.
  void Answer(TModalResult result) { m_Answers.push_back(result); }

  TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                           TMsgButtons buttons) override;
  void ProcessPendingInput() override { ++PendingInputCalls; }
  bool AbortRequested() const override { return m_Abort; }
  void SetAbortRequested(bool value) override { m_Abort = value; }

  std::vector<TMessage> Messages;
  int PendingInputCalls = 0;

  // The texts of all messages shown, in order.
  std::vector<std::string> Texts() const;

 private:
  std::deque<TModalResult> m_Answers;
  bool m_Abort = false;
};
