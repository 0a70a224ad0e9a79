#pragma once
// A user-interaction double for tests: records every message and answers from a queue
// of prepared answers (the default answer when the queue is empty). Installed for the
// lifetime of the object.

#include <deque>
#include <optional>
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
  // File dialogs and input boxes answer from their queues (cancelled when empty) and
  // record how they were set up.
  std::optional<std::string> ChooseFileToOpen(const TFileDialogSetup& setup) override {
    Dialogs.push_back(setup);
    return Next(FileAnswers);
  }
  std::optional<std::string> ChooseFileToSave(const TFileDialogSetup& setup) override {
    Dialogs.push_back(setup);
    return Next(FileAnswers);
  }
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override {
    Inputs.push_back(caption + "|" + prompt + "|" + initial);
    return Next(TextAnswers);
  }

  std::deque<std::optional<std::string>> FileAnswers;
  std::deque<std::optional<std::string>> TextAnswers;
  std::vector<TFileDialogSetup> Dialogs;
  std::vector<std::string> Inputs;  // "caption|prompt|initial"

  std::vector<TMessage> Messages;
  int PendingInputCalls = 0;

  // The texts of all messages shown, in order.
  std::vector<std::string> Texts() const;

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<std::string> answer = queue.front();
    queue.pop_front();
    return answer;
  }

  std::deque<TModalResult> m_Answers;
  bool m_Abort = false;
};
