/*
 * Highlights VBScript in a QScintilla editor one line at a time. styleText widens the changed
 * range to whole lines, asks StyleLine for one style per byte of each line's UTF-8 text, and
 * passes those styles to the editor as runs of equal style. StyleLine scans each line from left to
 * right. A quote starts a string, an apostrophe or the word rem starts a comment that runs to the
 * end of the line, a word beginning with a digit is a number, and a word found in KeyWords is a
 * keyword. description, defaultColor and defaultFont give each style its name and its look.
 */
#include "app/scripts/VbScriptLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <QSet>

namespace {

const QSet<QByteArray>& KeyWords() {
  // Built once on first use; the words are lowercase because StyleLine lowers each word before
  // looking it up.
  static const QSet<QByteArray> words = [] {
    QSet<QByteArray> set;
    for (const char* w :
         {"and",      "byref",   "byval",    "call",    "case",  "class",    "const",  "dim",
          "do",       "each",    "else",     "elseif",  "empty", "end",      "eqv",    "erase",
          "error",    "exit",    "explicit", "false",   "for",   "function", "get",    "goto",
          "if",       "imp",     "in",       "is",      "let",   "loop",     "me",     "mod",
          "new",      "next",    "not",      "nothing", "null",  "on",       "option", "or",
          "preserve", "private", "property", "public",  "redim", "resume",   "select", "set",
          "step",     "sub",     "then",     "to",      "true",  "until",    "wend",   "while",
          "with",     "xor"})
      set.insert(QByteArray(w));
    return set;
  }();
  return words;
}

// Bytes with the high bit set count as word characters, so all the bytes of a UTF-8 letter stay
// inside one word.
bool WordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         (static_cast<unsigned char>(c) & 0x80) != 0;
}

}  // namespace

TVbScriptLexer::TVbScriptLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TVbScriptLexer::description(int style) const {
  switch (style) {
    case Default:
      return QStringLiteral("Default");
    case Comment:
      return QStringLiteral("Comment");
    case Keyword:
      return QStringLiteral("Keyword");
    case String:
      return QStringLiteral("String");
    case Number:
      return QStringLiteral("Number");
    default:
      return {};
  }
}

QColor TVbScriptLexer::defaultColor(int style) const {
  switch (style) {
    case Comment:
      return QColor(0x00, 0x7f, 0x00);
    case Keyword:
      return QColor(0x00, 0x00, 0x7f);
    case String:
      return QColor(0x7f, 0x00, 0x7f);
    case Number:
      return QColor(0x00, 0x7f, 0x7f);
    default:
      return QColor(Qt::black);
  }
}

QFont TVbScriptLexer::defaultFont(int style) const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (style == Keyword) font.setBold(true);
  if (style == Comment) font.setItalic(true);
  return font;
}

std::vector<int> TVbScriptLexer::StyleLine(const QByteArray& line) {
  // Every byte starts as Default, and spaces, operators and any other bytes the scan steps over
  // keep that style.
  std::vector<int> styles(static_cast<std::size_t>(line.size()), Default);
  const int n = static_cast<int>(line.size());
  int i = 0;
  auto fill = [&styles](int from, int to, int style) {
    for (int k = from; k < to; ++k) styles[static_cast<std::size_t>(k)] = style;
  };
  while (i < n) {
    const char c = line[i];
    if (c == '\'') {
      fill(i, n, Comment);
      break;
    }
    if (c == '"') {
      int j = i + 1;
      while (j < n) {
        if (line[j] == '"') {
          // A doubled quote stays inside the string, and a string with no closing quote runs to
          // the end of the line, e.g. "a""b" is one string of six bytes.
          if (j + 1 < n && line[j + 1] == '"') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      fill(i, j, String);
      i = j;
      continue;
    }
    if (WordChar(c)) {
      int j = i;
      while (j < n && WordChar(line[j])) ++j;
      const QByteArray word = line.mid(i, j - i).toLower();
      // Only the whole word rem starts a comment, in any letter case; remark is an ordinary word.
      if (word == "rem") {
        fill(i, n, Comment);
        break;
      }
      // A word that starts with a digit is styled as a number in full, so 12ab is one number; a
      // dot ends a word, so 1.5 is two numbers around a Default dot.
      if (c >= '0' && c <= '9')
        fill(i, j, Number);
      else if (KeyWords().contains(word))
        fill(i, j, Keyword);
      i = j;
      continue;
    }
    ++i;
  }
  return styles;
}

void TVbScriptLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed) return;
  // Whole lines, from the line of start to the line of end.
  const int firstLine =
      static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  const int lastLine =
      static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, end));
  const int from =
      static_cast<int>(ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine));
  // Styling restarts at the start of the first line, because a string or comment can only be told
  // apart by scanning from the line's beginning.
  startStyling(from);
  // The lines() check keeps the loop inside the document when end lies on its last line.
  for (int line = firstLine; line <= lastLine && line < ed->lines(); ++line) {
    // Styles are counted in bytes of the UTF-8 text, matching the byte lengths that setStyling
    // advances by.
    const QByteArray text = ed->text(line).toUtf8();
    const std::vector<int> styles = StyleLine(text);
    // Runs of one style at a time.
    std::size_t k = 0;
    while (k < styles.size()) {
      std::size_t run = k;
      while (run < styles.size() && styles[run] == styles[k]) ++run;
      // Each call styles the bytes that follow the previous call, so the runs must cover the line
      // in order and without gaps.
      setStyling(static_cast<int>(run - k), styles[k]);
      k = run;
    }
  }
}
