#pragma once
// tsablona: the evaluator of the template language. It creates one calculator per
// evaluated text, lends it the string delimiter and the hooks, and expands texts in the
// two modes of the language:
//   - expression mode: the whole text is one calculator expression;
//   - text mode: a template read line by line, where "%expr%" is replaced by its value,
//     "@NAME(...)" by the macro's result, a line starting with "{" switches the following
//     lines on or off, and "{...}" inside a line is evaluated and dropped.
// Every string literal met by its calculators is expanded as one line of text mode.
//
//   tsablona s;
//   s.OnVariable = ...; s.OnMacro = ...;
//   s.ExpandText({"{TRUE}", "CREATE TABLE %TABLENAME% ("});   // "CREATE TABLE ORDERS (\r"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gen/CalcError.h"
#include "gen/Zasobnik.h"
#include "gen/compil4.h"

// A stop of the whole run that shows no message: a "{" line without its "}", an "@" not
// followed by a name and "(", or the user's answer Yes to the abort prompt. It is no
// ECalcError, so no layer decorates or reports it.
class EGeneratorStop : public EVeltrandError {
 public:
  enum class TReason { Syntax, UserAbort };
  explicit EGeneratorStop(TReason reason)
      : EVeltrandError(reason == TReason::UserAbort ? "generation aborted by the user"
                                                    : "generation stopped"),
        m_Reason(reason) {}
  TReason Reason() const { return m_Reason; }

 private:
  TReason m_Reason;
};

class tsablona {
 public:
  // Evaluations nested inside one another (templates, macros and variables including one
  // another) go no deeper than this; the bound keeps a self-including template from
  // exhausting the stack.
  static constexpr int kMaxDepth = 150;

  // The string delimiter of every calculator created (default the apostrophe).
  char Delimiter = '\'';
  // The nesting bound and the longest text an expansion may produce; beyond them an
  // ECalcError is raised.
  int MaxDepth = kMaxDepth;
  std::size_t MaxTextLength = TCalc::kMaxTextLength;
  // Names what kept nesting when the bound is reached ("template X calls itself"); empty
  // or unset: the error names no culprit.
  std::function<std::string()> OnNestingCulprit;
  // Variables: the upper-cased name and the stack; push and return true when known.
  std::function<bool(const std::string& name, TZasobnik& stack)> OnVariable;
  // Macro calls: the whole call text "NAME(arguments)"; returns the text to push.
  std::function<std::string(const std::string& callText)> OnMacro;
  // The text of SHOWMESSAGE.
  std::function<void(const std::string& text)> OnMessage;
  // Variables and macro calls by their calculator step; when set they serve in place of
  // OnVariable and OnMacro and may keep what they read of a step in its Memo.
  std::function<bool(const TCalcStep& step, TZasobnik& stack)> OnVariableStep;
  std::function<std::string(const TCalcStep& step)> OnMacroStep;

  // Expression mode: the string result of the text; a real or boolean result gives "".
  std::string Expand(const std::string& text);
  // Expression mode, the typed result.
  tpromenna Evaluate(const std::string& text);
  // A condition: true for a true boolean or the strings "TRUE" (any case), "1", "-1".
  bool Condition(const std::string& text);

  // One line of text mode with the condition state on. A condition line ("{...}") gives a
  // single character of code 0.
  std::string ExpandLine(std::string_view line);
  // Text mode over lines; each produced line is followed by a carriage return.
  std::string ExpandText(const std::vector<std::string>& lines);

  // The steps of an expression, read once per delimiter and kept; a text expanded many
  // times over (a loop's body) is read here once and expanded by its steps.
  std::shared_ptr<const TCalcProgram> ProgramOf(const std::string& text);
  // Expand, Evaluate and Condition of the steps ProgramOf gave.
  std::string Expand(const TCalcProgram& program);
  tpromenna Evaluate(const TCalcProgram& program);
  bool Condition(const TCalcProgram& program);

  // A line of text mode read into its pieces, read once per text and kept; the holder of
  // a read line expands it again without reading or looking up its text.
  struct TReadLine;
  std::shared_ptr<const TReadLine> LineOf(std::string_view line);
  // ExpandLine of a line LineOf read.
  std::string ExpandLine(const TReadLine& read);

 private:
  // Expands one line into out; false when it was a condition line (nothing produced).
  // state is the condition state of the text, updated by condition lines.
  bool ExpandLineInto(std::string_view line, bool& state, std::string& out);
  // One line of text mode read into its pieces, in order: plain text, "%expr%", "@NAME(...)",
  // inline conditions, and the faults that stop the line where they stand.
  struct TLinePiece {
    enum class TKind : std::uint8_t { Text, Expression, Macro, Condition, Stop, Error };
    TKind Kind = TKind::Text;
    std::string Text;        // the text, expression, call "NAME(...)" or message
    std::size_t Column = 0;  // of a macro's "@"
    // The steps of an expression, call or condition, read on first use with the
    // delimiter kept beside them.
    mutable std::shared_ptr<const TCalcProgram> Program;
    mutable char ProgramDelimiter = '\0';
  };
  static TReadLine ReadLine(std::string_view line);
  bool ExpandReadInto(const TReadLine& read, bool& state, std::string& out);
  // A string literal of an expression expanded as one line; what was read of it is kept
  // in its step.
  std::string ExpandLiteral(const TCalcStep& step);
  const TCalcProgram& ProgramOf(const TLinePiece& piece);
  void ExpandMacro(const TLinePiece& macro, std::string& out);
  void CheckLength(const std::string& text) const;
  // The calculator of a nesting level, made on first use and kept with its hooks.
  TCalc& CalcAt(int depth);

  int m_Depth = 0;
  // Expressions read so far, for m_ProgramsDelimiter. Kept until there are too many.
  static constexpr std::size_t kMaxPrograms = 20000;
  std::unordered_map<std::string, std::shared_ptr<const TCalcProgram>> m_Programs;
  char m_ProgramsDelimiter = '\0';
  std::vector<std::unique_ptr<TCalc>> m_Calcs;
  // Lines of text mode read so far, kept until there are too many.
  struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  static constexpr std::size_t kMaxLines = 20000;
  std::unordered_map<std::string, std::shared_ptr<const TReadLine>, TTextHash, std::equal_to<>>
      m_Lines;
};

struct tsablona::TReadLine {
  bool ConditionLine = false;  // starts with "{": one Condition or Stop piece
  std::vector<TLinePiece> Pieces;
};
