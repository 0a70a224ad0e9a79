#include "gen/Sablona.h"

#include <cstdint>

#include "core/tools.h"
#include "gen/compil4.h"
#include "platform/Format.h"

namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Copies a macro's result, following every line break with `indent` blanks so that
// continuation lines line up under the macro. CR LF counts as one break.
void AppendIndented(const std::string& text, std::size_t indent, std::string& out) {
  if (indent == 0 || text.find_first_of("\r\n") == std::string::npos) {
    out += text;
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += text[++i];
      out.append(indent, ' ');
    }
  }
}

}  // namespace

// --- Expression mode

tpromenna tsablona::Evaluate(const std::string& text) {
  if (m_Depth >= MaxDepth) {
    const std::string culprit = OnNestingCulprit ? OnNestingCulprit() : std::string();
    ECalcError error(
        culprit.empty()
            ? Format("Templates, macros and variables nested deeper than %d levels", MaxDepth)
            : Format("%s (nested deeper than %d levels)", culprit, MaxDepth));
    error.SetNesting(true);
    throw error;
  }
  struct TDepthGuard {
    int& Depth;
    explicit TDepthGuard(int& depth) : Depth(depth) { ++Depth; }
    ~TDepthGuard() { --Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
  } guard(m_Depth);
  TCalc calc;
  calc.SetDelimiter(Delimiter);
  calc.SetRaiseOnError(true);
  TCalcHooks& hooks = calc.Hooks();
  hooks.OnString = [this](std::string& literal) { literal = ExpandLine(literal); };
  hooks.OnVariable = OnVariable;
  hooks.OnMacro = OnMacro;
  hooks.OnMessage = OnMessage;
  calc.SetExpression(text);
  calc.Evaluate();
  return calc.Result();
}

std::string tsablona::Expand(const std::string& text) {
  tpromenna result = Evaluate(text);
  return result.Kind == TValueKind::String ? std::move(result.String) : std::string();
}

bool tsablona::Condition(const std::string& text) {
  const tpromenna result = Evaluate(text);
  if (result.Kind == TValueKind::Boolean) return result.Boolean;
  if (result.Kind != TValueKind::String) return false;
  return UpperAscii(result.String) == "TRUE" || result.String == "1" || result.String == "-1";
}

// --- Text mode

std::string tsablona::ExpandLine(std::string_view line) {
  bool state = true;
  std::string out;
  if (!ExpandLineInto(line, state, out)) return std::string(1, '\0');
  return out;
}

std::string tsablona::ExpandText(const std::vector<std::string>& lines) {
  bool state = true;
  std::string out;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '{') {
      ExpandLineInto(line, state, out);
      continue;
    }
    if (!state) continue;
    ExpandLineInto(line, state, out);
    out += '\r';
    CheckLength(out);
  }
  return out;
}

bool tsablona::ExpandLineInto(std::string_view line, bool& state, std::string& out) {
  if (!line.empty() && line[0] == '{') {
    const std::size_t close = line.find('}', 1);
    if (close == std::string_view::npos) throw EGeneratorStop(EGeneratorStop::TReason::Syntax);
    state = Condition(std::string(line.substr(1, close - 1)));
    return false;
  }
  std::size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '%') {
      const std::size_t close = line.find('%', pos + 1);
      if (close == std::string_view::npos) {
        throw ECalcError(
            Format("Variable \"%s\" is missing %s", std::string(line.substr(pos + 1)), "%"));
      }
      out += Expand(std::string(line.substr(pos + 1, close - pos - 1)));
      CheckLength(out);
      pos = close + 1;
    } else if (c == '@') {
      ExpandMacroAt(line, pos, out);
    } else if (c == '{') {
      // An inline condition is evaluated for its side effects (SETFLAG, files) and
      // dropped. Without its "}" the rest of the line cannot be told apart from it,
      // which is reported rather than guessed.
      const std::size_t close = line.find('}', pos + 1);
      if (close == std::string_view::npos) {
        throw ECalcError(
            Format("Condition \"%s\" is missing %s", std::string(line.substr(pos + 1)), "}"));
      }
      Condition(std::string(line.substr(pos + 1, close - pos - 1)));
      pos = close + 1;
    } else {
      const std::size_t next = line.find_first_of("%@{", pos);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      out.append(line.substr(pos, end - pos));
      pos = end;
    }
  }
  return true;
}

// "@NAME(...)" at pos: the call runs to the matching ")", where brackets between double
// quotes are not counted (string literals in the delimiter character are not known
// here, so a bracket inside them is counted).
void tsablona::ExpandMacroAt(std::string_view line, std::size_t& pos, std::string& out) {
  const std::size_t at = pos;
  std::size_t p = at + 1;
  while (p < line.size() && IsNameChar(line[p])) ++p;
  if (p >= line.size() || line[p] != '(') throw EGeneratorStop(EGeneratorStop::TReason::Syntax);
  int depth = 0;
  bool quoted = false;
  std::size_t close = std::string_view::npos;
  for (std::size_t i = p; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      ++depth;
    } else if (!quoted && c == ')' && --depth == 0) {
      close = i;
      break;
    }
  }
  if (close == std::string_view::npos) throw ECalcError("Uncomplete macro");
  const std::string result = Expand(std::string(line.substr(at + 1, close - at)));
  // The column is kept in one byte, so columns above 255 wrap.
  const std::uint8_t indent = static_cast<std::uint8_t>(at);
  std::size_t breaks = 0;
  if (indent != 0) {
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (result[i] == '\n' ||
          (result[i] == '\r' && (i + 1 == result.size() || result[i + 1] != '\n')))
        ++breaks;
    }
  }
  TCalc::CheckTextLength(out.size() + result.size() + breaks * indent, MaxTextLength);
  AppendIndented(result, indent, out);
  pos = close + 1;
}

void tsablona::CheckLength(const std::string& text) const {
  TCalc::CheckTextLength(text.size(), MaxTextLength);
}
