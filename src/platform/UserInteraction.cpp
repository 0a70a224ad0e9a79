/*
 * A global pointer selects the interaction in force, falling back to a silent one that answers
 * each message with DefaultAnswer and keeps only the abort flag.
 */
#include "platform/UserInteraction.h"

namespace {

class TSilentUserInteraction final : public IUserInteraction {
 public:
  TModalResult ShowMessage(TMessageKind, const std::string&, TMsgButtons buttons) override {
    return DefaultAnswer(buttons);
  }
  void ProcessPendingInput() override {}
  bool AbortRequested() const override { return m_Abort; }
  void SetAbortRequested(bool value) override { m_Abort = value; }

 private:
  bool m_Abort = false;
};

TSilentUserInteraction g_Silent;
// Starts at the silent one, so UserInteraction() dereferences without a check.
IUserInteraction* g_Current = &g_Silent;

}  // namespace

IUserInteraction& UserInteraction() {
  return *g_Current;
}

void SetUserInteraction(IUserInteraction* interaction) {
  g_Current = interaction ? interaction : &g_Silent;
}

TModalResult DefaultAnswer(TMsgButtons buttons) {
  // The order of the checks is the preference: mbOK|mbCancel gives OK, mbNo alone gives No.
  if (buttons & mbYes) return TModalResult::Yes;
  if (buttons & mbOK) return TModalResult::OK;
  if (buttons & mbCancel) return TModalResult::Cancel;
  if (buttons & mbNo) return TModalResult::No;
  return TModalResult::None;
}

void ShowErrorMessage(const std::string& text) {
  UserInteraction().ShowMessage(TMessageKind::Error, text, mbOK);
}
