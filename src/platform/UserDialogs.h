#pragma once
// The dialogs that code below the GUI may ask for besides messages: choosing a file to open
// or save and typing a text. The GUI installs its dialogs; without them (the command-line
// tool, tests that install none) every dialog counts as cancelled.
//
//   if (IUserDialogs* dialogs = UserDialogs())
//     file = dialogs->ChooseFileToOpen({"Text (*.txt)|*.txt", "txt", ""}).value_or("");

#include <optional>
#include <string>

// How a file dialog is set up: a filter in the form "Text (*.txt)|*.txt|Any file (*.*)|*.*",
// the extension added to a name typed without one, the folder it starts in (all may be
// empty).
struct TFileDialogSetup {
  std::string Filter;
  std::string DefaultExt;
  std::string InitialDir;
};

class IUserDialogs {
 public:
  virtual ~IUserDialogs() = default;
  // The file chosen; none when cancelled.
  virtual std::optional<std::string> ChooseFileToOpen(const TFileDialogSetup& setup) = 0;
  virtual std::optional<std::string> ChooseFileToSave(const TFileDialogSetup& setup) = 0;
  // The text typed into an input box that starts with initial; none when cancelled.
  virtual std::optional<std::string> InputText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial) = 0;
};

// The dialogs in force, or null when there are none.
IUserDialogs* UserDialogs();
// Installs dialogs (not owned); nullptr removes them.
void SetUserDialogs(IUserDialogs* dialogs);
