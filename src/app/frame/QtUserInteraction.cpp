#include "app/frame/QtUserInteraction.h"

#include <QApplication>
#include <QMessageBox>

namespace {

struct TButtonMap {
  TMsgButton Ours;
  QMessageBox::StandardButton Qt;
  TModalResult Result;
};

// In the order the buttons are laid out.
constexpr TButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, TModalResult::Yes},
    {mbNo, QMessageBox::No, TModalResult::No},
    {mbOK, QMessageBox::Ok, TModalResult::OK},
    {mbCancel, QMessageBox::Cancel, TModalResult::Cancel},
    {mbAbort, QMessageBox::Abort, TModalResult::Abort},
    {mbRetry, QMessageBox::Retry, TModalResult::Retry},
    {mbIgnore, QMessageBox::Ignore, TModalResult::Ignore},
    {mbAll, QMessageBox::YesToAll, TModalResult::All},
};

QMessageBox::Icon IconOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Error:
      return QMessageBox::Critical;
    case TMessageKind::Warning:
      return QMessageBox::Warning;
    case TMessageKind::Confirmation:
      return QMessageBox::Question;
    case TMessageKind::Information:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

QString TQtUserInteraction::Caption(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Error:
      return QStringLiteral("Error");
    case TMessageKind::Warning:
      return QStringLiteral("Warning");
    case TMessageKind::Confirmation:
      return QStringLiteral("Confirm");
    case TMessageKind::Information:
      break;
  }
  return QStringLiteral("Information");
}

QString TQtUserInteraction::DisplayText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

TModalResult TQtUserInteraction::ShowMessage(TMessageKind kind, const std::string& text,
                                             TMsgButtons buttons) {
  if (buttons == 0) buttons = mbOK;
  QMessageBox box(IconOf(kind), Caption(kind), DisplayText(text), QMessageBox::NoButton,
                  m_Parent.data());
  QMessageBox::StandardButton first = QMessageBox::NoButton;
  for (const TButtonMap& b : kButtons) {
    if (!(buttons & b.Ours)) continue;
    box.addButton(b.Qt);
    if (first == QMessageBox::NoButton) first = b.Qt;
  }
  box.setDefaultButton(first);
  if (buttons & mbCancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons & mbNo)
    box.setEscapeButton(QMessageBox::No);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return (buttons & mbCancel) ? TModalResult::Cancel : TModalResult::None;
  const QMessageBox::StandardButton chosen = box.standardButton(clicked);
  for (const TButtonMap& b : kButtons)
    if (b.Qt == chosen) return b.Result;
  return TModalResult::None;
}

void TQtUserInteraction::ProcessPendingInput() {
  QApplication::processEvents(QEventLoop::AllEvents);
}
