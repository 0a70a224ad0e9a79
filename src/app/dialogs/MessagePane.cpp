/*
 * Collects run output as plain text. Write and WriteLn both go through Append, which uses two
 * flags to decide whether new text continues the last line or starts a new one. Clear empties the
 * text and resets both flags.
 */
#include "app/dialogs/MessagePane.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

TMessagePane::TMessagePane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("messages"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void TMessagePane::Append(const std::string& text, bool endLine) {
  // Texts of the model carry CR LF; the pane keeps line feeds only.
  QString part = QString::fromStdString(text);
  part.remove(QLatin1Char('\r'));
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // A new line starts only after earlier text that was ended by WriteLn. Example: Write("a"),
  // Write("b"), WriteLn("c"), Write("d") shows "abc" and then "d" on the next line.
  if (m_Started && !m_OpenLine) cursor.insertBlock();
  cursor.insertText(part);
  m_Started = true;
  m_OpenLine = !endLine;
  // Scrolls to the bottom after every write so the newest output stays visible.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TMessagePane::Write(const std::string& text) {
  Append(text, false);
}

void TMessagePane::WriteLn(const std::string& text) {
  Append(text, true);
}

void TMessagePane::Clear() {
  clear();
  m_OpenLine = false;
  m_Started = false;
}
