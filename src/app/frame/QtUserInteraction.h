#pragma once
// The user interaction of the desktop program: messages in modal message boxes with the
// buttons asked for, pending input run through the event loop, and the abort flag that
// the "Stop" buttons set; file dialogs and input boxes for the scripts' dialogs.

#include <QPointer>
#include <QWidget>

#include "platform/UserDialogs.h"
#include "platform/UserInteraction.h"

class TQtUserInteraction : public IUserInteraction, public IUserDialogs {
 public:
  // Message boxes are centred over the parent (the frame window) when it exists.
  void SetParent(QWidget* parent) { m_Parent = parent; }

  TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                           TMsgButtons buttons) override;
  void ProcessPendingInput() override;
  bool AbortRequested() const override { return m_Abort; }
  void SetAbortRequested(bool value) override { m_Abort = value; }
  std::optional<std::string> ChooseFileToOpen(const TFileDialogSetup& setup) override;
  std::optional<std::string> ChooseFileToSave(const TFileDialogSetup& setup) override;
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override;

  // The caption of each kind of message box.
  static QString Caption(TMessageKind kind);
  // The texts keep carriage returns; a box shows line feeds only.
  static QString DisplayText(const std::string& text);
  // A filter of the form "Text (*.txt)|*.txt|Any file (*.*)|*.*" as a file dialog takes it:
  // "Text (*.txt);;Any file (*.*)".
  static QString DialogFilter(const std::string& filter);

 private:
  QPointer<QWidget> m_Parent;
  bool m_Abort = false;
};
