#pragma once
// The user interaction of the desktop program: messages in modal message boxes with the
// buttons asked for, pending input run through the event loop, and the abort flag that
// the "Stop" buttons set.

#include <QPointer>
#include <QWidget>

#include "platform/UserInteraction.h"

class TQtUserInteraction : public IUserInteraction {
 public:
  // Message boxes are centred over the parent (the frame window) when it exists.
  void SetParent(QWidget* parent) { m_Parent = parent; }

  TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                           TMsgButtons buttons) override;
  void ProcessPendingInput() override;
  bool AbortRequested() const override { return m_Abort; }
  void SetAbortRequested(bool value) override { m_Abort = value; }

  // The caption of each kind of message box.
  static QString Caption(TMessageKind kind);
  // The texts keep carriage returns; a box shows line feeds only.
  static QString DisplayText(const std::string& text);

 private:
  QPointer<QWidget> m_Parent;
  bool m_Abort = false;
};
