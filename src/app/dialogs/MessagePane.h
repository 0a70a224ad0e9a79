#pragma once
// TMessagePane: the read-only message pane of the run dialogs (generation, verification,
// conversion report). Runs write into it through IMessagePane; Write continues the last
// line, WriteLn ends it.

#include <QPlainTextEdit>

#include "gen/GenerationRun.h"

class TMessagePane : public QPlainTextEdit, public IMessagePane {
  Q_OBJECT

 public:
  explicit TMessagePane(QWidget* parent = nullptr);

  void Write(const std::string& text) override;
  void WriteLn(const std::string& text) override;
  void Clear() override;

  // The text shown, lines separated by line feeds.
  QString Text() const { return toPlainText(); }

 private:
  void Append(const std::string& text, bool endLine);

  // The last line is still open (Write without WriteLn).
  bool m_OpenLine = false;
  // A line was started since the last Clear.
  bool m_Started = false;
};
