/*
 * Puts up the desktop program's message boxes, file dialogs and text input box as modal Qt dialogs
 * over the frame, or with no parent once the frame is gone. ShowMessage turns the caller's button
 * flags into standard buttons through one table, and the same table turns the clicked button back
 * into a result. Caption and DisplayText give the box its title and text. Both file dialogs share
 * one helper, which converts the filter with DialogFilter and returns nothing on cancel.
 * ProcessPendingInput lets queued events run, so a click on a Stop button can set the abort flag
 * during long work.
 */
#include "app/frame/QtUserInteraction.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

namespace {

// Links one of the caller's button flags to its standard button and to the result given when that
// button is clicked; kButtons is read in both directions.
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

// Information, and any value the switch does not list, falls through to the information icon after
// the switch.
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
  // Windows line ends are replaced first, so "a\r\nb" becomes "a\nb" rather than "a\n\nb"; any
  // lone carriage returns left after that become line feeds.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

TModalResult TQtUserInteraction::ShowMessage(TMessageKind kind, const std::string& text,
                                             TMsgButtons buttons) {
  // A call with no buttons gets a single OK, so the box always has a button that closes it.
  if (buttons == 0) buttons = mbOK;
  QMessageBox box(IconOf(kind), Caption(kind), DisplayText(text), QMessageBox::NoButton,
                  m_Parent.data());
  // Buttons are added in table order, not in the order the caller listed them, and the first one
  // added becomes the default: mbYes|mbNo|mbCancel makes Yes the default, and mbNo|mbCancel makes
  // No the default.
  QMessageBox::StandardButton first = QMessageBox::NoButton;
  for (const TButtonMap& b : kButtons) {
    if (!(buttons & b.Ours)) continue;
    box.addButton(b.Qt);
    if (first == QMessageBox::NoButton) first = b.Qt;
  }
  box.setDefaultButton(first);
  // Escape prefers Cancel over No; when neither is offered, no escape button is set here.
  if (buttons & mbCancel)
    box.setEscapeButton(QMessageBox::Cancel);
  else if (buttons & mbNo)
    box.setEscapeButton(QMessageBox::No);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // A box that records no clicked button gives Cancel when Cancel was offered and None otherwise.
  if (!clicked) return (buttons & mbCancel) ? TModalResult::Cancel : TModalResult::None;
  const QMessageBox::StandardButton chosen = box.standardButton(clicked);
  // The clicked button is looked up in the same table; a button that is not in the table gives
  // None.
  for (const TButtonMap& b : kButtons)
    if (b.Qt == chosen) return b.Result;
  return TModalResult::None;
}

QString TQtUserInteraction::DialogFilter(const std::string& filter) {
  // The text is split into alternating captions and patterns; a last part without a partner is
  // dropped by the loop condition.
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList entries;
  // Pairs of caption and patterns; the caption is what the dialog shows, so a caption that
  // does not name its patterns gets them added.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts[i].trimmed();
    const QString patterns = QString(parts[i + 1]).replace(';', ' ').trimmed();
    // "Text|*.txt;*.log" becomes "Text (*.txt *.log)", while a caption that already contains a
    // parenthesis, such as "Text (*.txt)", is kept as it is.
    if (!caption.contains('(')) caption += " (" + patterns + ")";
    entries << caption;
  }
  return entries.join(";;");
}

namespace {

// An empty name stands for nothing chosen.
std::optional<std::string> Chosen(const QString& file) {
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

// The file dialog with the setup; a name typed without an extension gets the default one.
std::optional<std::string> RunFileDialog(QWidget* parent, const TFileDialogSetup& setup,
                                         bool save) {
  QFileDialog dialog(parent, QString(), QString::fromStdString(setup.InitialDir),
                     TQtUserInteraction::DialogFilter(setup.Filter));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open accepts only a file that exists; save accepts any name.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // ".sql" and "sql" both give the suffix "sql"; only one leading dot is removed.
  if (!setup.DefaultExt.empty())
    dialog.setDefaultSuffix(
        QString::fromStdString(setup.DefaultExt).remove(0, setup.DefaultExt[0] == '.' ? 1 : 0));
  // Cancelling, or accepting with nothing selected, gives nullopt; when several files are selected
  // only the first is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return Chosen(dialog.selectedFiles().first());
}

}  // namespace

std::optional<std::string> TQtUserInteraction::ChooseFileToOpen(const TFileDialogSetup& setup) {
  return RunFileDialog(m_Parent.data(), setup, false);
}

std::optional<std::string> TQtUserInteraction::ChooseFileToSave(const TFileDialogSetup& setup) {
  return RunFileDialog(m_Parent.data(), setup, true);
}

std::optional<std::string> TQtUserInteraction::InputText(const std::string& caption,
                                                         const std::string& prompt,
                                                         const std::string& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(m_Parent.data(), QString::fromStdString(caption),
                                             QString::fromStdString(prompt), QLineEdit::Normal,
                                             QString::fromStdString(initial), &ok);
  // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
  // the two apart.
  if (!ok) return std::nullopt;
  return text.toStdString();
}

void TQtUserInteraction::ProcessPendingInput() {
  QApplication::processEvents(QEventLoop::AllEvents);
}
