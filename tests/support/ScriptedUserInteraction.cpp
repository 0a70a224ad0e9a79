/*
 * Records each message shown and answers it from the queued answers in order, falling back to
 * DefaultAnswer for its buttons once the queue is empty.
 */
#include "support/ScriptedUserInteraction.h"

TModalResult TScriptedUserInteraction::ShowMessage(TMessageKind kind, const std::string& text,
                                                   TMsgButtons buttons) {
  Messages.push_back({kind, text, buttons});
  if (m_Answers.empty()) return DefaultAnswer(buttons);
  TModalResult r = m_Answers.front();
  m_Answers.pop_front();
  return r;
}

std::vector<std::string> TScriptedUserInteraction::Texts() const {
  std::vector<std::string> out;
  for (const auto& m : Messages) out.push_back(m.Text);
  return out;
}
