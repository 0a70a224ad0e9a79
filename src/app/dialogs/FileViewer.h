#pragma once
// Opening a written file (a generated script) with the viewer the configuration names:
// the internal text viewer, the external editor command with the file name in double
// quotes, or the desktop's application for the file type.
//
//   ViewFile(global.Config(), "/tmp/create.sql", this);

#include <QDialog>
#include <string>

class QPlainTextEdit;
class TConfig;

// The internal viewer: the file's text, read-only, in the editor font.
class TFileViewer : public QDialog {
  Q_OBJECT

 public:
  TFileViewer(const std::string& fileName, const QFont& font, QWidget* parent = nullptr);
  QString Text() const;

 private:
  QPlainTextEdit* m_Text = nullptr;
};

// Opens the file as the configuration's editor type says. A missing file is reported
// ("File %s doesn't exist.") and nothing opens. Answers the internal viewer when that
// is the one opened (it deletes itself when closed), else none.
TFileViewer* ViewFile(const TConfig& config, const std::string& fileName, QWidget* parent);
