#pragma once
// The user-interaction interface: the only way code below the GUI talks to the user.
// The GUI answers with real dialogs, the command-line tool from its options, tests with
// a scripted double; by default a silent implementation answers the default button.

#include <string>

enum class TMessageKind { Error, Warning, Confirmation, Information };

// Buttons of a message; combine with |.
enum TMsgButton : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
};
using TMsgButtons = unsigned;

// The button the user chose.
enum class TModalResult { None, OK, Cancel, Yes, No, All, Abort, Retry, Ignore };

class IUserInteraction {
 public:
  virtual ~IUserInteraction() = default;
  // Shows a modal message with the given buttons and returns the one chosen.
  virtual TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                                   TMsgButtons buttons) = 0;
  // Lets pending user input run during long work.
  virtual void ProcessPendingInput() = 0;
  // True once the user asked to stop the work in hand (the "Stop" buttons).
  virtual bool AbortRequested() const = 0;
  virtual void SetAbortRequested(bool value) = 0;
};

// The interaction in force; never null.
IUserInteraction& UserInteraction();
// Installs an interaction (not owned); nullptr restores the silent default.
void SetUserInteraction(IUserInteraction* interaction);

// The answer a non-interactive caller takes: the first of Yes, OK, Cancel, No present.
TModalResult DefaultAnswer(TMsgButtons buttons);

// Shorthand for an error message with one OK button.
void ShowErrorMessage(const std::string& text);
