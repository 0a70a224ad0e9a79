// The command-line user interaction: what each message prints and how each question is
// answered without a prompt.
#include "cli/CliInteraction.h"

#include <gtest/gtest.h>

#include <sstream>

// One row of the table: the message kind and the buttons offered, the answer the prompt-free
// interaction must return, and the exact text it must write to its error stream.
struct TAnswerCase {
  TMessageKind Kind;
  TMsgButtons Buttons;
  TModalResult Answer;
  const char* Printed;
};

// Lets gtest name each parameterised case by its expected output instead of printing the struct's
// raw bytes.
void PrintTo(const TAnswerCase& c, std::ostream* os) {
  *os << c.Printed;
}

class CliInteractionTest : public ::testing::TestWithParam<TAnswerCase> {};

TEST_P(CliInteractionTest, AnswersSafelyAndSaysSo) {
  std::ostringstream err;
  TCliInteraction ui(err);
  EXPECT_EQ(GetParam().Answer,
            ui.ShowMessage(GetParam().Kind, "Line one\r\nLine two", GetParam().Buttons));
  // The CRLF in the message must come out as a plain newline, with the second line indented by two
  // blanks; a question also prints the chosen answer, e.g. No when No is offered and Cancel for OK
  // or Cancel.
  EXPECT_EQ(GetParam().Printed, err.str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliInteractionTest,
    ::testing::Values(
        TAnswerCase{TMessageKind::Information, mbOK, TModalResult::OK,
                    "veltrand-cli: note: Line one\n  Line two\n"},
        TAnswerCase{TMessageKind::Warning, mbYes | mbNo, TModalResult::No,
                    "veltrand-cli: warning: Line one\n  Line two\n  answered: No\n"},
        TAnswerCase{TMessageKind::Confirmation, mbYes | mbNo | mbCancel | mbAll, TModalResult::No,
                    "veltrand-cli: question: Line one\n  Line two\n  answered: No\n"},
        TAnswerCase{TMessageKind::Confirmation, mbOK | mbCancel, TModalResult::Cancel,
                    "veltrand-cli: question: Line one\n  Line two\n  answered: Cancel\n"},
        TAnswerCase{TMessageKind::Error, mbOK, TModalResult::OK,
                    "veltrand-cli: error: Line one\n  Line two\n"}));
