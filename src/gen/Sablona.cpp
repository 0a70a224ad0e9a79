/*
 * Expands templates in two modes that call into each other. In expression mode a text is compiled
 * once per text and delimiter into a calculator program and then run by a calculator kept for the
 * current nesting depth, whose hooks lead string literals, macros and variables back into this
 * expander. In text mode a template line is split once into pieces (plain text, %expression%,
 * @macro(...), {condition}, stop and error), each cached, and the pieces are expanded in order
 * into an output string. A depth counter bounds the nesting of these re-entries by MaxDepth, and
 * output length is checked against MaxTextLength as it grows.
 */
#include "gen/Sablona.h"

#include <cstdint>

#include "core/tools.h"
#include "gen/compil4.h"
#include "platform/Format.h"

namespace {

bool IsNameChar(char c) {
  // Only ASCII letters, digits and the underscore count.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Copies a macro's result, following every line break with `indent` blanks so that
// continuation lines line up under the macro. CR LF counts as one break.
void AppendIndented(const std::string& text, std::size_t indent, std::string& out) {
  // Without an indent or a line break the text is copied unchanged.
  if (indent == 0 || text.find_first_of("\r\n") == std::string::npos) {
    out += text;
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (c == '\r' || c == '\n') {
      // CR LF is copied whole before the blanks, so "a\r\nb" with indent 4 gives "a\r\n    b", one
      // indent per break as counted in ExpandMacro.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += text[++i];
      out.append(indent, ' ');
    }
  }
}

}  // namespace

// --- Expression mode

tpromenna tsablona::Evaluate(const std::string& text) {
  // The shared pointer keeps the program alive even when a nested call clears the program cache
  // while it runs.
  const std::shared_ptr<const TCalcProgram> program = ProgramOf(text);
  return Evaluate(*program);
}

tpromenna tsablona::Evaluate(const TCalcProgram& program) {
  if (m_Depth >= MaxDepth) {
    // The optional hook may name what was being expanded; an empty name gives the generic message.
    const std::string culprit = OnNestingCulprit ? OnNestingCulprit() : std::string();
    ECalcError error(
        culprit.empty()
            ? Format("Templates, macros and variables nested deeper than %d levels", MaxDepth)
            : Format("%s (nested deeper than %d levels)", culprit, MaxDepth));
    error.SetNesting(true);
    throw error;
  }
  // The guard also restores the depth when evaluation throws, so a caught error does not leave the
  // counter raised.
  struct TDepthGuard {
    int& Depth;
    explicit TDepthGuard(int& depth) : Depth(depth) { ++Depth; }
    ~TDepthGuard() { --Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
  } guard(m_Depth);
  // Each depth has its own calculator because a hook can re-enter Evaluate while the outer
  // calculator is still mid-program; the guard already incremented the depth, so the outermost
  // call uses index 0.
  TCalc& calc = CalcAt(m_Depth - 1);
  // An absent macro or message hook changes what the calculator does, so the
  // calculator's hook is there exactly when this one is.
  TCalcHooks& hooks = calc.Hooks();
  const bool macros = OnMacroStep || OnMacro;
  // The hook is rewritten only when its presence differs; the lambda reads OnMacroStep and OnMacro
  // at call time, so replacing one set function with another needs no rewrite, and OnMacroStep
  // takes precedence.
  if (static_cast<bool>(hooks.OnMacroStep) != macros) {
    if (macros)
      hooks.OnMacroStep = [this](const TCalcStep& step) {
        return OnMacroStep ? OnMacroStep(step) : OnMacro(step.Text);
      };
    else
      hooks.OnMacroStep = nullptr;
  }
  if (static_cast<bool>(hooks.OnMessage) != static_cast<bool>(OnMessage)) {
    if (OnMessage)
      hooks.OnMessage = [this](const std::string& message) { OnMessage(message); };
    else
      hooks.OnMessage = nullptr;
  }
  calc.SetProgram(&program);
  calc.Evaluate();
  return calc.TakeResult();
}

// Calculators are created on first use per depth and then reused, with their hooks set once.
TCalc& tsablona::CalcAt(int depth) {
  const auto index = static_cast<std::size_t>(depth);
  if (index >= m_Calcs.size()) m_Calcs.resize(index + 1);
  if (!m_Calcs[index]) {
    auto calc = std::make_unique<TCalc>();
    calc->SetRaiseOnError(true);
    TCalcHooks& hooks = calc->Hooks();
    // String literals in expressions are expanded as template lines, so they may hold %...% and
    // @macros.
    hooks.OnString = [this](std::string& literal) { literal = ExpandLine(literal); };
    hooks.OnLiteral = [this](const TCalcStep& step) { return ExpandLiteral(step); };
    hooks.OnVariableStep = [this](const TCalcStep& step, TZasobnik& stack) {
      if (OnVariableStep) return OnVariableStep(step, stack);
      // With neither hook set the variable is reported as not handled (false).
      return OnVariable && OnVariable(step.Text, stack);
    };
    m_Calcs[index] = std::move(calc);
  }
  return *m_Calcs[index];
}

std::shared_ptr<const TCalcProgram> tsablona::ProgramOf(const std::string& text) {
  // Compiled programs depend on the delimiter, so a changed delimiter drops the whole cache;
  // reaching kMaxPrograms also drops it all, not single entries.
  if (m_ProgramsDelimiter != Delimiter || m_Programs.size() >= kMaxPrograms) {
    m_Programs.clear();
    m_ProgramsDelimiter = Delimiter;
  }
  auto it = m_Programs.find(text);
  if (it == m_Programs.end()) {
    TCalc reader;
    reader.SetDelimiter(Delimiter);
    reader.SetExpression(text);
    // A fresh calculator compiles the text, leaving the per-depth calculators untouched.
    it = m_Programs.emplace(text, std::make_shared<const TCalcProgram>(reader.Compile())).first;
  }
  return it->second;
}

const TCalcProgram& tsablona::ProgramOf(const TLinePiece& piece) {
  // The piece keeps its own program and recompiles it when the delimiter has changed since.
  if (!piece.Program || piece.ProgramDelimiter != Delimiter) {
    piece.Program = ProgramOf(piece.Text);
    piece.ProgramDelimiter = Delimiter;
  }
  return *piece.Program;
}

std::string tsablona::Expand(const std::string& text) {
  tpromenna result = Evaluate(text);
  // Any result other than a string expands to empty text.
  return result.Kind == TValueKind::String ? std::move(result.String) : std::string();
}

std::string tsablona::Expand(const TCalcProgram& program) {
  tpromenna result = Evaluate(program);
  return result.Kind == TValueKind::String ? std::move(result.String) : std::string();
}

bool tsablona::Condition(const std::string& text) {
  const std::shared_ptr<const TCalcProgram> program = ProgramOf(text);
  return Condition(*program);
}

bool tsablona::Condition(const TCalcProgram& program) {
  const tpromenna result = Evaluate(program);
  if (result.Kind == TValueKind::Boolean) return result.Boolean;
  if (result.Kind != TValueKind::String) return false;
  // "True" in any case, "1" and "-1" are true; every other string, such as "yes" or "0", is false,
  // and so is every result that is neither a string nor a boolean.
  return UpperAscii(result.String) == "TRUE" || result.String == "1" || result.String == "-1";
}

// --- Text mode

std::string tsablona::ExpandLine(std::string_view line) {
  const std::shared_ptr<const TReadLine> read = LineOf(line);
  return ExpandLine(*read);
}

std::string tsablona::ExpandText(const std::vector<std::string>& lines) {
  // The state starts true, so output is on until a condition line turns it off.
  bool state = true;
  std::string out;
  for (const std::string& line : lines) {
    // Lines starting with "{" are evaluated even while output is off, so a later condition can
    // turn it back on; they add no text and no line end.
    if (!line.empty() && line[0] == '{') {
      ExpandLineInto(line, state, out);
      continue;
    }
    if (!state) continue;
    ExpandLineInto(line, state, out);
    // Every kept line ends with a lone CR.
    out += '\r';
    CheckLength(out);
  }
  return out;
}

tsablona::TReadLine tsablona::ReadLine(std::string_view line) {
  TReadLine read;
  const auto add = [&read](TLinePiece::TKind kind, std::string text, std::size_t column = 0) {
    TLinePiece& piece = read.Pieces.emplace_back();
    piece.Kind = kind;
    piece.Text = std::move(text);
    piece.Column = column;
  };
  // A whole-line condition is the text up to the first "}", and anything after it is ignored; with
  // no "}" the line becomes a stop.
  if (!line.empty() && line[0] == '{') {
    read.ConditionLine = true;
    const std::size_t close = line.find('}', 1);
    if (close == std::string_view::npos)
      add(TLinePiece::TKind::Stop, {});
    else
      add(TLinePiece::TKind::Condition, std::string(line.substr(1, close - 1)));
    return read;
  }
  std::size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '%') {
      // For "a%X%b" the pieces are text "a", expression "X", text "b"; an unclosed "%" turns the
      // rest into an error piece.
      const std::size_t close = line.find('%', pos + 1);
      if (close == std::string_view::npos) {
        add(TLinePiece::TKind::Error,
            Format("Variable \"%s\" is missing %s", std::string(line.substr(pos + 1)), "%"));
        return read;
      }
      add(TLinePiece::TKind::Expression, std::string(line.substr(pos + 1, close - pos - 1)));
      pos = close + 1;
    } else if (c == '@') {
      // "@NAME(...)": the call runs to the matching ")", where brackets between double
      // quotes are not counted (string literals in the delimiter character are not known
      // here, so a bracket inside them is counted).
      const std::size_t at = pos;
      std::size_t p = at + 1;
      while (p < line.size() && IsNameChar(line[p])) ++p;
      // An "@" not followed by a name and "(" makes the line a stop when expanded.
      if (p >= line.size() || line[p] != '(') {
        add(TLinePiece::TKind::Stop, {});
        return read;
      }
      int depth = 0;
      bool quoted = false;
      std::size_t close = std::string_view::npos;
      for (std::size_t i = p; i < line.size(); ++i) {
        const char q = line[i];
        if (q == '"') {
          quoted = !quoted;
        } else if (!quoted && q == '(') {
          ++depth;
        } else if (!quoted && q == ')' && --depth == 0) {
          close = i;
          break;
        }
      }
      if (close == std::string_view::npos) {
        add(TLinePiece::TKind::Error, "Uncomplete macro");
        return read;
      }
      // The macro text runs from the name through ")" without the "@"; the "@"'s column becomes
      // the indent of its continuation lines.
      add(TLinePiece::TKind::Macro, std::string(line.substr(at + 1, close - at)), at);
      pos = close + 1;
    } else if (c == '{') {
      // An inline condition is evaluated for its side effects (SETFLAG, files) and
      // dropped. Without its "}" the rest of the line cannot be told apart from it,
      // which is reported rather than guessed.
      const std::size_t close = line.find('}', pos + 1);
      if (close == std::string_view::npos) {
        add(TLinePiece::TKind::Error,
            Format("Condition \"%s\" is missing %s", std::string(line.substr(pos + 1)), "}"));
        return read;
      }
      add(TLinePiece::TKind::Condition, std::string(line.substr(pos + 1, close - pos - 1)));
      pos = close + 1;
    } else {
      // Plain text runs to the next "%", "@" or "{", or to the line's end.
      const std::size_t next = line.find_first_of("%@{", pos);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      add(TLinePiece::TKind::Text, std::string(line.substr(pos, end - pos)));
      pos = end;
    }
  }
  return read;
}

std::shared_ptr<const tsablona::TReadLine> tsablona::LineOf(std::string_view line) {
  // Reaching kMaxLines empties the whole line cache; callers hold the returned pointer, so a line
  // in use outlives the clear.
  if (m_Lines.size() >= kMaxLines) m_Lines.clear();
  auto it = m_Lines.find(line);
  if (it == m_Lines.end()) {
    it =
        m_Lines.emplace(std::string(line), std::make_shared<const TReadLine>(ReadLine(line))).first;
  }
  return it->second;
}

std::string tsablona::ExpandLine(const TReadLine& read) {
  bool state = true;
  std::string out;
  // A condition line gives a one-character string holding NUL, which tells it apart from a line
  // that expanded to empty text.
  if (!ExpandReadInto(read, state, out)) return std::string(1, '\0');
  return out;
}

std::string tsablona::ExpandLiteral(const TCalcStep& step) {
  // The parsed line is memoized on the step itself, type-erased, so a literal is parsed only once.
  if (!step.Memo) step.Memo = LineOf(step.Text);
  // Kept alive by the step's own reference while it expands.
  const std::shared_ptr<const void> memo = step.Memo;
  return ExpandLine(*static_cast<const TReadLine*>(memo.get()));
}

bool tsablona::ExpandLineInto(std::string_view line, bool& state, std::string& out) {
  const std::shared_ptr<const TReadLine> read = LineOf(line);
  return ExpandReadInto(*read, state, out);
}

bool tsablona::ExpandReadInto(const TReadLine& read, bool& state, std::string& out) {
  // Error and stop pieces throw only when reached, so text and macros before them on the line have
  // already been appended.
  for (const TLinePiece& piece : read.Pieces) {
    switch (piece.Kind) {
      case TLinePiece::TKind::Text:
        out += piece.Text;
        break;
      case TLinePiece::TKind::Expression:
        out += Expand(ProgramOf(piece));
        CheckLength(out);
        break;
      case TLinePiece::TKind::Macro:
        ExpandMacro(piece, out);
        break;
      case TLinePiece::TKind::Condition:
        // Only a whole-line condition sets the state; an inline one is evaluated and its result
        // dropped.
        if (read.ConditionLine)
          state = Condition(ProgramOf(piece));
        else
          Condition(ProgramOf(piece));
        break;
      case TLinePiece::TKind::Stop:
        throw EGeneratorStop(EGeneratorStop::TReason::Syntax);
      case TLinePiece::TKind::Error:
        throw ECalcError(piece.Text);
    }
  }
  // False tells the caller that the line was a condition line.
  return !read.ConditionLine;
}

void tsablona::ExpandMacro(const TLinePiece& macro, std::string& out) {
  const std::string result = Expand(ProgramOf(macro));
  // The column is kept in one byte, so columns above 255 wrap.
  const std::uint8_t indent = static_cast<std::uint8_t>(macro.Column);
  // Breaks are counted as AppendIndented adds blanks: a LF or a lone CR, with CR LF counted once,
  // so "a\nb\nc" at column 4 adds 8 blanks.
  std::size_t breaks = 0;
  if (indent != 0) {
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (result[i] == '\n' ||
          (result[i] == '\r' && (i + 1 == result.size() || result[i + 1] != '\n')))
        ++breaks;
    }
  }
  // The check covers the final length, indentation included, before anything is appended.
  TCalc::CheckTextLength(out.size() + result.size() + breaks * indent, MaxTextLength);
  AppendIndented(result, indent, out);
}

void tsablona::CheckLength(const std::string& text) const {
  TCalc::CheckTextLength(text.size(), MaxTextLength);
}
