/*
 * Begin and End pair up through a depth counter; only the outermost pair clears the abort flag and
 * shows or hides the button, and a click while nothing runs is ignored.
 */
#include "app/frame/StopButton.h"

#include "platform/UserInteraction.h"

TStopButton::TStopButton(QWidget* parent) : QPushButton(QStringLiteral("&Stop"), parent) {
  setObjectName(QStringLiteral("stop"));
  setToolTip(QStringLiteral("Stop the running work"));
  setEnabled(false);
  setVisible(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (Running()) UserInteraction().SetAbortRequested(true);
  });
}

void TStopButton::Begin() {
  if (m_Depth++ > 0) return;
  UserInteraction().SetAbortRequested(false);
  setEnabled(true);
  setVisible(true);
}

void TStopButton::End() {
  // The zero check keeps an unmatched End from pushing the depth below zero.
  if (m_Depth == 0 || --m_Depth > 0) return;
  UserInteraction().SetAbortRequested(false);
  setEnabled(false);
  setVisible(false);
}
