/*
 * Opens a written file as the configuration's editor setting says. ViewFile first requires an
 * existing regular file, and reports any other path as missing. Edit() 1 with a non-empty command
 * starts the external editor detached. Edit() 2 hands the file to the desktop. Every other case
 * builds TFileViewer, a read-only, non-wrapping text dialog in the editor font.
 */
#include "app/dialogs/FileViewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "app/config/config.h"
#include "app/frame/CommandLine.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

TFileViewer::TFileViewer(const std::string& fileName, const QFont& font, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("fileviewer"));
  // The viewer deletes itself when closed, so the pointer ViewFile returns must not be kept past
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(fileName));
  m_Text = new QPlainTextEdit(this);
  m_Text->setReadOnly(true);
  m_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_Text->setFont(font);
  QFile file(QString::fromStdString(fileName));
  // A file that cannot be opened leaves the viewer empty, with no message.
  if (file.open(QIODevice::ReadOnly)) {
    QString text = QString::fromUtf8(file.readAll());
    // Removing carriage returns shows files with CRLF line endings without stray characters at
    // line ends.
    text.remove(QLatin1Char('\r'));
    m_Text->setPlainText(text);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_Text);
  resize(760, 560);
}

QString TFileViewer::Text() const {
  return m_Text->toPlainText();
}

TFileViewer* ViewFile(const TConfig& config, const std::string& fileName, QWidget* parent) {
  std::error_code ec;
  // The error_code overload makes a filesystem error count as a missing file instead of throwing.
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    UserInteraction().ShowMessage(TMessageKind::Error,
                                  Format(TCommandLine::kMsgFileMissing, fileName), mbCancel);
    return nullptr;
  }
  const QString file = QString::fromStdString(fileName);
  if (config.Edit() == 1 && !config.ExtEdit().empty()) {
    // The command line of the external editor with the file name in double quotes.
    QStringList words = QProcess::splitCommand(QString::fromStdString(config.ExtEdit()) +
                                               QStringLiteral(" \"") + file + QLatin1Char('"'));
    const QString program = words.takeFirst();
    QProcess::startDetached(program, words);
    return nullptr;
  }
  if (config.Edit() == 2) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return nullptr;
  }
  const TFont& f = config.EditorFont();
  // A size of zero or less falls back to 10 points.
  QFont font(QString::fromStdString(f.Name), f.Size > 0 ? f.Size : 10);
  font.setStyleHint(QFont::Monospace);
  auto* viewer = new TFileViewer(fileName, font, parent);
  viewer->show();
  return viewer;
}
