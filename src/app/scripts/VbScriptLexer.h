#pragma once
// TVbScriptLexer: VBScript highlighting for the script editor: key words (any letter case),
// comments (' and Rem to the end of the line), strings ("" inside one is a quote) and
// numbers. A VBScript construct never spans lines, so each line is styled on its own.

#include <Qsci/qscilexercustom.h>

class TVbScriptLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  enum TStyle { Default = 0, Comment = 1, Keyword = 2, String = 3, Number = 4 };

  explicit TVbScriptLexer(QObject* parent = nullptr);

  const char* language() const override { return "VBScript"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;

  // The styles of one line's characters (bytes of its UTF-8 text).
  static std::vector<int> StyleLine(const QByteArray& line);
};
