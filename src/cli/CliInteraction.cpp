/*
 * Reports the program's messages on an error stream as prefixed lines, and answers each question
 * itself without prompting, printing the answer it chose.
 */
#include "cli/CliInteraction.h"

#include "core/tools.h"

namespace {

// Maps a message kind to the word that follows the program prefix; a value outside the switch
// falls through to "note".
const char* KindWord(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Error:
      return "error";
    case TMessageKind::Warning:
      return "warning";
    case TMessageKind::Confirmation:
      return "question";
    case TMessageKind::Information:
      return "note";
  }
  return "note";
}

const char* AnswerWord(TModalResult r) {
  switch (r) {
    case TModalResult::Yes:
      return "Yes";
    case TModalResult::No:
      return "No";
    case TModalResult::OK:
      return "OK";
    case TModalResult::Cancel:
      return "Cancel";
    case TModalResult::All:
      return "All";
    case TModalResult::Abort:
      return "Abort";
    case TModalResult::Retry:
      return "Retry";
    case TModalResult::Ignore:
      return "Ignore";
    case TModalResult::None:
      break;
  }
  return "none";
}

}  // namespace

TModalResult TCliInteraction::ShowMessage(TMessageKind kind, const std::string& text,
                                          TMsgButtons buttons) {
  TStrings lines = SplitLines(text);
  // An empty text still yields one header line, so lines[0] below always exists.
  if (lines.empty()) lines.emplace_back();
  m_Err << "veltrand-cli: " << KindWord(kind) << ": " << lines[0] << "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) m_Err << "  " << lines[i] << "\n";
  // No wins over Cancel when both are offered; any other button set is left to DefaultAnswer.
  TModalResult answer = (buttons & mbNo)       ? TModalResult::No
                        : (buttons & mbCancel) ? TModalResult::Cancel
                                               : DefaultAnswer(buttons);
  // A plain OK box is not a question, so its answer is not printed.
  const bool question =
      (buttons & (mbYes | mbNo | mbCancel | mbAll | mbAbort | mbRetry | mbIgnore)) != 0;
  if (question) m_Err << "  answered: " << AnswerWord(answer) << "\n";
  return answer;
}
