#pragma once
// A dialogs double for tests: file dialogs and input boxes answer from their queues
// (cancelled when a queue is empty) and record how they were set up. Installed for the
// lifetime of the object.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserDialogs.h"

class TScriptedUserDialogs final : public IUserDialogs {
 public:
  TScriptedUserDialogs() { SetUserDialogs(this); }
  ~TScriptedUserDialogs() override { SetUserDialogs(nullptr); }
  TScriptedUserDialogs(const TScriptedUserDialogs&) = delete;
  TScriptedUserDialogs& operator=(const TScriptedUserDialogs&) = delete;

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

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<std::string> answer = queue.front();
    queue.pop_front();
    return answer;
  }
};
