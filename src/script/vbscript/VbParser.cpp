/*
 * Turns VBScript source text into a syntax tree in two passes. A Lexer walks the characters once
 * and produces a flat token vector that always ends with an EndOfLine and an EndOfText token. A
 * Parser then consumes that vector by recursive descent. Parse builds a whole TProgram, putting
 * top-level Sub, Function and Class declarations into the program's lists and every other
 * statement into its Body; ParseExpression accepts exactly one expression. Every lexical or
 * grammatical error is thrown as a VbError with its number, the text from CompileMessage, and the
 * line and column of the token at fault.
 */
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/tools.h"
#include "script/vbscript/VbSyntax.h"

namespace vbs {

namespace {

// Colons and line breaks both become EndOfLine, so the parser sees "a: b" as two statements, just
// as it would two lines.
enum class Tok { Ident, Number, String, Date, Symbol, EndOfLine, EndOfText };

struct Token {
  Tok Kind = Tok::EndOfText;
  std::string Text;  // Ident: upper case; Symbol: the symbol
  std::string Raw;   // Ident: as written; String: the value
  Value Number;
  // Zero-based, because the Lexer starts counting both at 0.
  int Line = 0, Column = 0;
  // True when blanks, a line continuation or a line end come just before the token. The parser
  // uses it to tell "a.b" from "a .b", and "f(x)" from "f (x)" at the start of a statement.
  bool SpaceBefore = false;
};

// Maps an error number to its message text; any number not listed falls back to "Syntax error".
std::string CompileMessage(int number) {
  switch (number) {
    case kErrSyntax:
      return "Syntax error";
    case kErrExpectedColon:
      return "Expected ':'";
    case kErrExpectedLParen:
      return "Expected '('";
    case kErrExpectedRParen:
      return "Expected ')'";
    case kErrExpectedIdentifier:
      return "Expected identifier";
    case kErrExpectedEquals:
      return "Expected '='";
    case kErrExpectedIf:
      return "Expected 'If'";
    case kErrExpectedTo:
      return "Expected 'To'";
    case kErrExpectedEnd:
      return "Expected 'End'";
    case kErrExpectedFunction:
      return "Expected 'Function'";
    case kErrExpectedSub:
      return "Expected 'Sub'";
    case kErrExpectedThen:
      return "Expected 'Then'";
    case kErrExpectedWend:
      return "Expected 'Wend'";
    case kErrExpectedLoop:
      return "Expected 'Loop'";
    case kErrExpectedNext:
      return "Expected 'Next'";
    case kErrExpectedCase:
      return "Expected 'Case'";
    case kErrExpectedSelect:
      return "Expected 'Select'";
    case kErrExpectedExpression:
      return "Expected expression";
    case kErrExpectedStatement:
      return "Expected statement";
    case kErrExpectedEndOfStatement:
      return "Expected end of statement";
    case kErrUnterminatedString:
      return "Unterminated string constant";
    case kErrInvalidNumber:
      return "Invalid number";
    case kErrExpectedClass:
      return "Expected 'Class'";
    case kErrExpectedProperty:
      return "Expected 'Property'";
    case kErrExpectedWith:
      return "Expected 'With'";
    case kErrInvalidCharacter:
      return "Invalid character";
    case kErrOutOfStack:
      return "Out of stack space";
    case kErrOverflow:
      return "Overflow";
    default:
      return "Syntax error";
  }
}

// Every lexer and parser error leaves through here, so each thrown VbError carries a position.
[[noreturn]] void Fail(int number, int line, int column) {
  throw VbError(number, CompileMessage(number), line, column);
}

// Letters only: a digit starts a number, and a leading '_' is taken only as a line continuation.
// The unsigned char cast keeps negative chars out of std::isalpha.
bool IsIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Single forward pass over the text. It keeps only a reference to the text, which must outlive the
// Lexer, and tracks the position, line and column as it goes.
class Lexer {
 public:
  explicit Lexer(const std::string& text) : m_Text(text) {}

  std::vector<Token> Run() {
    std::vector<Token> out;
    // Starts true so the first token counts as preceded by a blank.
    bool space = true;
    while (m_Pos < m_Text.size()) {
      const char c = m_Text[m_Pos];
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
        Advance();
        space = true;
        continue;
      }
      // ContinuationAhead has already consumed the underscore and the line end when it returns
      // true, so the loop restarts on the next line without emitting EndOfLine.
      if (c == '_' && ContinuationAhead()) {
        space = true;
        continue;
      }
      Token t;
      t.Line = m_Line;
      t.Column = m_Column;
      t.SpaceBefore = space;
      space = false;
      // A CR LF pair is advanced over as one line end, so "a\r\nb" gives one EndOfLine and not
      // two.
      if (c == '\r' || c == '\n' || c == ':') {
        if (c == '\r' && m_Pos + 1 < m_Text.size() && m_Text[m_Pos + 1] == '\n') Advance();
        Advance();
        t.Kind = Tok::EndOfLine;
        out.push_back(t);
        space = true;
        continue;
      }
      // The line end after a comment is left in place, so the next iteration still emits its
      // EndOfLine.
      if (c == '\'') {
        SkipToLineEnd();
        continue;
      }
      if (IsIdentStart(c) || c == '[') {
        // A bracketed name such as "[my var]" takes any text up to ']' on the same line. Reaching
        // a line break or the end of text first fails with "Expected identifier".
        if (c == '[') {
          Advance();
          const std::size_t start = m_Pos;
          while (m_Pos < m_Text.size() && m_Text[m_Pos] != ']' && m_Text[m_Pos] != '\n') Advance();
          if (m_Pos >= m_Text.size() || m_Text[m_Pos] != ']')
            Fail(kErrExpectedIdentifier, t.Line, t.Column);
          t.Raw = m_Text.substr(start, m_Pos - start);
          Advance();
        } else {
          const std::size_t start = m_Pos;
          while (m_Pos < m_Text.size() && IsIdentChar(m_Text[m_Pos])) Advance();
          t.Raw = m_Text.substr(start, m_Pos - start);
        }
        t.Kind = Tok::Ident;
        t.Text = UpperCase(t.Raw);
        // Only a whole word REM starts a comment, so "Remark" stays an ordinary identifier.
        if (t.Text == "REM") {
          SkipToLineEnd();
          continue;
        }
        out.push_back(std::move(t));
        continue;
      }
      // A '.' counts as the start of a number only when a digit follows, as in ".5"; otherwise it
      // is the member symbol.
      if (std::isdigit(static_cast<unsigned char>(c)) ||
          (c == '.' && m_Pos + 1 < m_Text.size() &&
           std::isdigit(static_cast<unsigned char>(m_Text[m_Pos + 1])))) {
        t.Kind = Tok::Number;
        t.Number = ReadNumber(t);
        out.push_back(std::move(t));
        continue;
      }
      // Only "&H" and "&O" start radix literals; any other '&' falls through to the concatenation
      // symbol.
      if (c == '&' && m_Pos + 1 < m_Text.size() &&
          (m_Text[m_Pos + 1] == 'h' || m_Text[m_Pos + 1] == 'H' || m_Text[m_Pos + 1] == 'o' ||
           m_Text[m_Pos + 1] == 'O')) {
        t.Kind = Tok::Number;
        t.Number = ReadRadix(t);
        out.push_back(std::move(t));
        continue;
      }
      // A doubled quote inside a string stands for one quote: "a""b" gives a"b. A line break or
      // the end of text before the closing quote fails.
      if (c == '"') {
        Advance();
        std::string s;
        for (;;) {
          if (m_Pos >= m_Text.size() || m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r')
            Fail(kErrUnterminatedString, t.Line, t.Column);
          if (m_Text[m_Pos] == '"') {
            Advance();
            if (m_Pos < m_Text.size() && m_Text[m_Pos] == '"') {
              s += '"';
              Advance();
              continue;
            }
            break;
          }
          s += m_Text[m_Pos];
          Advance();
        }
        t.Kind = Tok::String;
        t.Raw = std::move(s);
        out.push_back(std::move(t));
        continue;
      }
      // The text between the '#' marks is kept unparsed in Raw; the evaluator turns it into a date
      // later (see Primary).
      if (c == '#') {
        Advance();
        const std::size_t start = m_Pos;
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '#' && m_Text[m_Pos] != '\n') Advance();
        if (m_Pos >= m_Text.size() || m_Text[m_Pos] != '#') Fail(kErrSyntax, t.Line, t.Column);
        t.Kind = Tok::Date;
        t.Raw = m_Text.substr(start, m_Pos - start);
        Advance();
        out.push_back(std::move(t));
        continue;
      }
      // Two-character operators are tried before single ones. The reversed forms "=<" and "=>" are
      // normalized, so the parser only ever sees "<=" and ">=".
      static const char* const kTwo[] = {"<>", "<=", ">=", "=<", "=>"};
      t.Kind = Tok::Symbol;
      bool two = false;
      for (const char* s : kTwo)
        if (m_Text.compare(m_Pos, 2, s) == 0) {
          t.Text = s;
          if (t.Text == "=<") t.Text = "<=";
          if (t.Text == "=>") t.Text = ">=";
          Advance();
          Advance();
          two = true;
          break;
        }
      if (!two) {
        // Any character outside this set that reached here, such as '?' or '$', is an invalid
        // character.
        if (std::string("+-*/\\^&=<>(),.").find(c) == std::string::npos)
          Fail(kErrInvalidCharacter, t.Line, t.Column);
        t.Text = std::string(1, c);
        Advance();
      }
      out.push_back(std::move(t));
    }
    // The closing EndOfLine ends the last statement even when the text has no final newline.
    // EndOfText is the token Peek clamps to.
    Token end;
    end.Kind = Tok::EndOfLine;
    end.Line = m_Line;
    end.Column = m_Column;
    out.push_back(end);
    end.Kind = Tok::EndOfText;
    out.push_back(end);
    return out;
  }

 private:
  // Caller must ensure m_Pos is in range. Only '\n' starts a new line; every other character, '\r'
  // included, moves the column by one.
  void Advance() {
    if (m_Text[m_Pos] == '\n') {
      ++m_Line;
      m_Column = 0;
    } else {
      ++m_Column;
    }
    ++m_Pos;
  }
  // Stops before the line end, so the caller still emits an EndOfLine for it.
  void SkipToLineEnd() {
    while (m_Pos < m_Text.size() && m_Text[m_Pos] != '\n' && m_Text[m_Pos] != '\r') Advance();
  }
  // "_" followed by blanks and a line end joins the next line; consumes it when so.
  bool ContinuationAhead() {
    // Only blanks may stand between the underscore and the line end; reaching the end of text also
    // counts as a line end.
    std::size_t p = m_Pos + 1;
    while (p < m_Text.size() && (m_Text[p] == ' ' || m_Text[p] == '\t')) ++p;
    if (p < m_Text.size() && m_Text[p] != '\r' && m_Text[p] != '\n') return false;
    // An underscore glued to a letter, digit or underscore before it is not a continuation.
    if (m_Pos > 0 && IsIdentChar(m_Text[m_Pos - 1])) return false;
    while (m_Pos < p) Advance();
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == '\r') Advance();
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == '\n') Advance();
    return true;
  }
  // Reads digits, an optional fraction and an optional exponent. The exponent is taken only when a
  // digit follows the 'e' and its optional sign, so in "1e" the 'e' stays and then fails as an
  // invalid number. For example, "1.5e3" gives Double 1500.
  Value ReadNumber(const Token& t) {
    const std::size_t start = m_Pos;
    bool real = false;
    while (m_Pos < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])))
      Advance();
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == '.') {
      real = true;
      Advance();
      while (m_Pos < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])))
        Advance();
    }
    if (m_Pos < m_Text.size() && (m_Text[m_Pos] == 'e' || m_Text[m_Pos] == 'E')) {
      std::size_t p = m_Pos + 1;
      if (p < m_Text.size() && (m_Text[p] == '+' || m_Text[p] == '-')) ++p;
      if (p < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[p]))) {
        real = true;
        while (m_Pos < p) Advance();
        while (m_Pos < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])))
          Advance();
      }
    }
    // A letter, digit or underscore glued to the number, as in "12abc", is an invalid number.
    if (m_Pos < m_Text.size() && IsIdentChar(m_Text[m_Pos]))
      Fail(kErrInvalidNumber, t.Line, t.Column);
    const std::string digits = m_Text.substr(start, m_Pos - start);
    const double d = std::strtod(digits.c_str(), nullptr);
    // A type character decides the type before the size rules below apply.
    if (const char suffix = TypeSuffix(true)) return Suffixed(digits, d, suffix, t);
    // Whole literals take the smallest type that fits. 100 is an Integer, 40000 a Long, and
    // 3000000000 a Double. Any fraction or exponent, even "1e3", gives a Double. Only upper bounds
    // are checked, because a minus sign is a separate token.
    if (!real && d <= 32767) return Value::Integer(static_cast<std::int32_t>(d));
    if (!real && d <= 2147483647.0) return Value::Long(static_cast<std::int32_t>(d));
    return Value::Double(d);
  }
  // The type character after a number literal, taken from the text; 0 for none. After a
  // decimal number a '&' with an operand behind it is the concatenation: 1&x, 1& "a".
  char TypeSuffix(bool decimal) {
    if (m_Pos >= m_Text.size()) return 0;
    const char c = m_Text[m_Pos];
    if (c != '%' && c != '&' && c != '!' && c != '#' && c != '@') return 0;
    // For example, in "1& x" the '&' is read as concatenation, while in "1& + 2" it is the Long
    // suffix.
    if (c == '&' && decimal) {
      std::size_t p = m_Pos + 1;
      while (p < m_Text.size() && (m_Text[p] == ' ' || m_Text[p] == '\t')) ++p;
      if (p < m_Text.size() && (IsIdentChar(m_Text[p]) || m_Text[p] == '"' || m_Text[p] == '(' ||
                                m_Text[p] == '.' || m_Text[p] == '#'))
        return 0;
    }
    // A '#' followed by a digit or another '#' is left for the main loop, which reads it as a date
    // literal.
    if (c == '#' && m_Pos + 1 < m_Text.size() &&
        (std::isdigit(static_cast<unsigned char>(m_Text[m_Pos + 1])) || m_Text[m_Pos + 1] == '#'))
      return 0;
    // After the type character, a glued identifier character such as "1%x" fails.
    Advance();
    if (m_Pos < m_Text.size() && IsIdentChar(m_Text[m_Pos]))
      Fail(kErrInvalidNumber, m_Line, m_Column);
    return c;
  }
  // A decimal literal with its type character: % Integer, & Long, ! Single, # Double,
  // @ Currency. The integer types take whole numbers only.
  static Value Suffixed(const std::string& digits, double d, char suffix, const Token& t) {
    switch (suffix) {
      case '%':
      case '&':
        // "1.5%" fails as invalid, and "40000%" fails with Overflow.
        if (d != std::floor(d)) Fail(kErrInvalidNumber, t.Line, t.Column);
        if (d > (suffix == '%' ? 32767.0 : 2147483647.0)) Fail(kErrOverflow, t.Line, t.Column);
        return suffix == '%' ? Value::Integer(static_cast<std::int32_t>(d))
                             : Value::Long(static_cast<std::int32_t>(d));
      case '!':
        if (d > std::numeric_limits<float>::max()) Fail(kErrOverflow, t.Line, t.Column);
        return Value::Num(VType::Single, static_cast<float>(d));
      // Currency is stored scaled by 10000 and rounded, so "1.25@" becomes 12500. It is reparsed
      // with strtold so that no precision is lost through the double.
      case '@': {
        // Long double carries the nineteen digits of the largest Currency.
        const long double scaled =
            std::nearbyintl(std::strtold(digits.c_str(), nullptr) * 10000.0L);
        // 2 to the power 63 is the first value past the int64 range.
        if (scaled >= 9223372036854775808.0L) Fail(kErrOverflow, t.Line, t.Column);
        return Value::Currency(static_cast<std::int64_t>(scaled));
      }
      default:
        return Value::Double(d);
    }
  }
  // Entered with m_Pos on '&'. It skips that character and the radix letter, then reads hex or
  // octal digits.
  Value ReadRadix(const Token& t) {
    Advance();
    const bool hex = m_Text[m_Pos] == 'h' || m_Text[m_Pos] == 'H';
    Advance();
    std::uint64_t n = 0;
    std::size_t digits = 0;
    while (m_Pos < m_Text.size()) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(m_Text[m_Pos])));
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0 || (!hex && d > 7)) break;
      n = n * (hex ? 16 : 8) + static_cast<std::uint64_t>(d);
      // Fails as soon as the running value passes 32 bits. For example, nine hex digits fail even
      // if some are leading zeros... only when the value exceeds, so "&H0FFFFFFFF" is accepted.
      if (n > 0xFFFFFFFFull) Fail(kErrInvalidNumber, t.Line, t.Column);
      ++digits;
      Advance();
    }
    // Passing false means a '&' after a radix literal is always the Long suffix, as in "&HFF&".
    // The suffix is read before the digit count is checked.
    const char suffix = TypeSuffix(false);
    if (digits == 0) Fail(kErrSyntax, t.Line, t.Column);
    // The '&' suffix forces Long: "&HFFFF&" is 65535, and "&HFFFFFFFF&" reinterprets as -1.
    if (suffix == '&') return Value::Long(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    if (suffix == '%' && n > 0xFFFF) Fail(kErrOverflow, t.Line, t.Column);
    if (suffix && suffix != '%') Fail(kErrInvalidNumber, t.Line, t.Column);
    // Values up to 16 bits become Integer, with the top bit as sign: "&HFFFF" is -1, and "&H8000"
    // is -32768.
    if (n <= 0xFFFF) {
      const auto i = static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
      return Value::Integer(i);
    }
    // Wider values are read as a 32-bit pattern: "&H10000" is 65536, and "&HFFFFFFFF" is -1.
    return Value::Long(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
  }

  const std::string& m_Text;
  std::size_t m_Pos = 0;
  int m_Line = 0, m_Column = 0;
};

// Recursive-descent parser over the token vector. m_Pos only moves forward and never passes the
// last token. m_Program collects declarations found at the top level. m_Depth and m_Operators
// bound recursion and the length of operator chains.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : m_Tokens(std::move(tokens)) {}

  // "Option Explicit" is recognized only before the first statement; after that, OPTION fails as a
  // statement. m_Program must be set before StatementsUntil, because Declaration appends to it.
  TProgram Program() {
    TProgram p;
    SkipLines();
    if (IsWord("OPTION")) {
      Next();
      ExpectWord("EXPLICIT", kErrSyntax);
      p.OptionExplicit = true;
      EndOfStatement();
    }
    m_Program = &p;
    p.Body = StatementsUntil({}, true);
    if (Peek().Kind != Tok::EndOfText) Fail(kErrSyntax, Peek().Line, Peek().Column);
    return p;
  }

  // Trailing line ends are allowed after the expression; any other token fails with "Expected end
  // of statement".
  ExprPtr SingleExpression() {
    auto e = Expression();
    SkipLines();
    if (Peek().Kind != Tok::EndOfText) Fail(kErrExpectedEndOfStatement, Peek().Line, Peek().Column);
    return e;
  }

 private:
  // Clamps to the last token, EndOfText, so lookahead beyond the end needs no bounds check. The
  // vector is never empty, because Run always appends two tokens.
  const Token& Peek(std::size_t ahead = 0) const {
    const std::size_t i = std::min(m_Pos + ahead, m_Tokens.size() - 1);
    return m_Tokens[i];
  }
  // At the last token, Next stays put, so repeated calls keep returning EndOfText.
  const Token& Next() {
    const Token& t = m_Tokens[m_Pos];
    if (m_Pos + 1 < m_Tokens.size()) ++m_Pos;
    return t;
  }
  // Compares the upper-cased Text, so keywords match in any case; callers pass upper-case words.
  bool IsWord(const char* word, std::size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.Kind == Tok::Ident && t.Text == word;
  }
  bool IsSymbol(const char* s) const { return Peek().Kind == Tok::Symbol && Peek().Text == s; }
  bool AcceptWord(const char* word) {
    if (!IsWord(word)) return false;
    Next();
    return true;
  }
  bool AcceptSymbol(const char* s) {
    if (!IsSymbol(s)) return false;
    Next();
    return true;
  }
  [[noreturn]] void FailHere(int number) { Fail(number, Peek().Line, Peek().Column); }
  void ExpectWord(const char* word, int number) {
    if (!AcceptWord(word)) FailHere(number);
  }
  void ExpectSymbol(const char* s, int number) {
    if (!AcceptSymbol(s)) FailHere(number);
  }
  bool AtEndOfStatement() const {
    return Peek().Kind == Tok::EndOfLine || Peek().Kind == Tok::EndOfText;
  }
  // At EndOfText, nothing is consumed. Otherwise a line end is required, and every further blank
  // line or colon is swallowed too.
  void EndOfStatement() {
    if (Peek().Kind == Tok::EndOfText) return;
    if (Peek().Kind != Tok::EndOfLine) FailHere(kErrExpectedEndOfStatement);
    SkipLines();
  }
  void SkipLines() {
    while (Peek().Kind == Tok::EndOfLine) Next();
  }
  // Returns the upper-cased name used for lookup. The optional spelling receives the text as
  // written, for display. Reserved words are rejected, even when written in brackets, because the
  // check uses the upper-cased Text.
  std::string Identifier(std::string* spelling = nullptr) {
    if (Peek().Kind != Tok::Ident || IsReserved(Peek().Text)) FailHere(kErrExpectedIdentifier);
    if (spelling) *spelling = Peek().Raw;
    return Next().Text;
  }
  static bool IsReserved(const std::string& w) {
    static const char* const kWords[] = {
        "AND",    "CALL",   "CASE", "CLASS",   "CONST",  "DIM",   "DO",     "EACH",     "ELSE",
        "ELSEIF", "END",    "EQV",  "ERASE",   "EXIT",   "FALSE", "FOR",    "FUNCTION", "IF",
        "IMP",    "IN",     "IS",   "LOOP",    "MOD",    "NEW",   "NEXT",   "NOT",      "NOTHING",
        "NULL",   "ON",     "OR",   "PRIVATE", "PUBLIC", "REDIM", "SELECT", "SET",      "SUB",
        "THEN",   "TO",     "TRUE", "UNTIL",   "WEND",   "WHILE", "WITH",   "XOR",      "EMPTY",
        "ME",     "OPTION", "DIM",  "LET"};
    for (const char* k : kWords)
      if (w == k) return true;
    return false;
  }

  // Statements up to one of the end words (not consumed); topLevel allows declarations.
  Block StatementsUntil(std::initializer_list<const char*> ends, bool topLevel = false) {
    Block block;
    for (;;) {
      SkipLines();
      if (Peek().Kind == Tok::EndOfText) return block;
      for (const char* e : ends)
        if (IsWord(e)) return block;
      // At the top level, END is not a terminator, so it reaches Statement and fails there as
      // "Expected statement".
      if (IsWord("END") && !topLevel) return block;
      // Declarations consume their own closing line end, so EndOfStatement is skipped for them.
      if (topLevel && Declaration()) continue;
      block.push_back(Statement());
      EndOfStatement();
    }
  }

  // Sub, Function, Class at the top level; false when the statement is none.
  bool Declaration() {
    std::size_t ahead = 0;
    if (IsWord("PUBLIC") || IsWord("PRIVATE")) ahead = 1;
    // Looks past "Public Default" as well as a plain "Public" or "Private" before Sub or Function.
    if (ahead && IsWord("DEFAULT", 1)) ahead = 2;
    if (IsWord("SUB", ahead) || IsWord("FUNCTION", ahead)) {
      // The first token decides visibility: only an explicit Private makes the procedure private.
      const bool isPublic = !IsWord("PRIVATE");
      // The modifiers were already checked by IsWord, so they are skipped by moving the index
      // directly.
      m_Pos += ahead;
      auto proc = ProcedureDecl(isPublic);
      m_Program->Procedures.push_back(std::move(proc));
      return true;
    }
    if (IsWord("CLASS")) {
      m_Program->Classes.push_back(ClassDecl());
      return true;
    }
    return false;
  }

  // Entered with the current token on SUB, FUNCTION or PROPERTY. Property forms are reached only
  // through ClassDecl, because Declaration does not check for PROPERTY.
  std::shared_ptr<Procedure> ProcedureDecl(bool isPublic, bool inClass = false) {
    auto proc = std::make_shared<Procedure>();
    proc->Public = isPublic;
    proc->Line = Peek().Line;
    const char* endWord = "SUB";
    int endError = kErrExpectedSub;
    if (AcceptWord("SUB")) {
      proc->Kind = ProcKind::Sub;
    } else if (AcceptWord("FUNCTION")) {
      proc->Kind = ProcKind::Function;
      endWord = "FUNCTION";
      endError = kErrExpectedFunction;
    } else {
      ExpectWord("PROPERTY", kErrExpectedProperty);
      endWord = "PROPERTY";
      endError = kErrExpectedProperty;
      if (AcceptWord("GET"))
        proc->Kind = ProcKind::PropertyGet;
      else if (AcceptWord("LET"))
        proc->Kind = ProcKind::PropertyLet;
      else if (AcceptWord("SET"))
        proc->Kind = ProcKind::PropertySet;
      else
        FailHere(kErrSyntax);
    }
    (void)inClass;
    proc->Name = Identifier(&proc->Spelling);
    // The parameter list is optional, so "Sub f" and "Sub f()" both give no parameters.
    if (AcceptSymbol("(")) {
      if (!AcceptSymbol(")")) {
        do {
          Param p;
          // An explicit ByRef is accepted but sets nothing; only ByVal is recorded.
          if (AcceptWord("BYVAL"))
            p.ByVal = true;
          else
            AcceptWord("BYREF");
          p.Name = Identifier();
          // "a()" marks the parameter as an array; no bounds are allowed.
          if (AcceptSymbol("(")) {
            ExpectSymbol(")", kErrExpectedRParen);
            p.IsArray = true;
          }
          proc->Params.push_back(p);
        } while (AcceptSymbol(","));
        ExpectSymbol(")", kErrExpectedRParen);
      }
    }
    EndOfStatement();
    // The body stops at the first END not taken by a nested block, which must then be followed by
    // the matching word; otherwise the error for that word is raised, e.g. "Expected 'Function'".
    proc->Body = StatementsUntil({});
    ExpectWord("END", kErrExpectedEnd);
    ExpectWord(endWord, endError);
    EndOfStatement();
    return proc;
  }

  // Members are read until END; reaching the end of text first fails with "Expected 'End'". Each
  // member may start with Public or Private and then Default. It is then either a procedure or a
  // list of fields, and a field list with no visibility word must start with Dim.
  std::shared_ptr<ClassDef> ClassDecl() {
    Next();  // Class
    auto cls = std::make_shared<ClassDef>();
    cls->Name = Identifier(&cls->Spelling);
    EndOfStatement();
    for (;;) {
      SkipLines();
      if (IsWord("END")) break;
      if (Peek().Kind == Tok::EndOfText) FailHere(kErrExpectedEnd);
      bool isPublic = true;
      bool isDefault = false;
      bool visibility = false;
      if (AcceptWord("PUBLIC"))
        visibility = true;
      else if (AcceptWord("PRIVATE")) {
        visibility = true;
        isPublic = false;
      }
      if (AcceptWord("DEFAULT")) isDefault = true;
      if (IsWord("SUB") || IsWord("FUNCTION") || IsWord("PROPERTY")) {
        auto proc = ProcedureDecl(isPublic, true);
        proc->IsDefault = isDefault;
        cls->Methods.push_back(std::move(proc));
        continue;
      }
      if (!visibility)
        ExpectWord("DIM", kErrExpectedStatement);
      else
        AcceptWord("DIM");
      do {
        cls->Fields.push_back(DimDeclItem());
        cls->Fields.back().Public = isPublic;
      } while (AcceptSymbol(","));
      EndOfStatement();
    }
    // Consumes the END found by the loop above.
    Next();
    ExpectWord("CLASS", kErrExpectedClass);
    EndOfStatement();
    return cls;
  }

  // "a" is a plain variable, "a()" a dynamic array with HasBounds and no bounds, and "a(3, 4)" a
  // variable with its bound expressions.
  DimItem DimDeclItem() {
    DimItem item;
    item.Name = Identifier();
    if (AcceptSymbol("(")) {
      item.HasBounds = true;
      if (!AcceptSymbol(")")) {
        do item.Bounds.push_back(Expression());
        while (AcceptSymbol(","));
        ExpectSymbol(")", kErrExpectedRParen);
      }
    }
    return item;
  }

  StmtPtr Make(StmtKind kind, const Token& at) {
    auto s = std::make_unique<Stmt>();
    s->Kind = kind;
    s->Line = at.Line;
    s->Column = at.Column;
    return s;
  }

  // m_Depth is 1 only for a statement that is not nested inside another. The operator count
  // therefore resets once per outermost statement and covers every statement nested in its blocks.
  StmtPtr Statement() {
    DepthGuard guard(*this);
    if (m_Depth == 1) m_Operators = 0;
    const Token at = Peek();
    // A statement must start with a name, a keyword, or '.' for a member of the With object.
    if (at.Kind != Tok::Ident && !(at.Kind == Tok::Symbol && at.Text == "."))
      FailHere(kErrExpectedStatement);
    if (at.Kind == Tok::Ident) {
      const std::string& w = at.Text;
      // Public or Private followed by anything other than Sub, Function or Const declares
      // variables, just like Dim.
      if (w == "DIM" || ((w == "PUBLIC" || w == "PRIVATE") && !IsWord("SUB", 1) &&
                         !IsWord("FUNCTION", 1) && !IsWord("CONST", 1))) {
        Next();
        auto s = Make(StmtKind::Dim, at);
        do s->Items.push_back(DimDeclItem());
        while (AcceptSymbol(","));
        return s;
      }
      if (w == "PUBLIC" || w == "PRIVATE") {
        // "Public Const" and "Private Const" drop the modifier and parse as a plain Const.
        if (IsWord("CONST", 1)) {
          Next();
          return Statement();
        }
        FailHere(kErrExpectedStatement);  // a procedure inside a block
      }
      // Unlike Dim, ReDim requires a parenthesized bounds list for each name.
      if (w == "REDIM") {
        Next();
        auto s = Make(StmtKind::ReDim, at);
        s->Preserve = AcceptWord("PRESERVE");
        do {
          DimItem item;
          item.Name = Identifier();
          ExpectSymbol("(", kErrExpectedLParen);
          item.HasBounds = true;
          do item.Bounds.push_back(Expression());
          while (AcceptSymbol(","));
          ExpectSymbol(")", kErrExpectedRParen);
          s->Items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        return s;
      }
      if (w == "CONST") {
        Next();
        auto s = Make(StmtKind::Const, at);
        do {
          DimItem item;
          item.Name = Identifier();
          ExpectSymbol("=", kErrExpectedEquals);
          // The Const value is stored as the item's only Bounds entry.
          item.Bounds.push_back(Expression());
          s->Items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        return s;
      }
      // Erase takes exactly one name.
      if (w == "ERASE") {
        Next();
        auto s = Make(StmtKind::Erase, at);
        DimItem item;
        item.Name = Identifier();
        s->Items.push_back(std::move(item));
        return s;
      }
      if (w == "SET") {
        Next();
        auto s = Make(StmtKind::Set, at);
        s->Target = Target();
        ExpectSymbol("=", kErrExpectedEquals);
        s->Value = Expression();
        return s;
      }
      if (w == "LET") {
        Next();
        auto s = Make(StmtKind::Assign, at);
        s->Target = Target();
        ExpectSymbol("=", kErrExpectedEquals);
        s->Value = Expression();
        return s;
      }
      // The called expression, with any member and call chain, comes from Target.
      if (w == "CALL") {
        Next();
        auto s = Make(StmtKind::CallStmt, at);
        s->Target = Target();
        return s;
      }
      if (w == "IF") return IfStatement();
      if (w == "SELECT") return SelectStatement();
      if (w == "FOR") return ForStatement();
      if (w == "DO") return DoStatement();
      if (w == "WHILE") {
        Next();
        auto s = Make(StmtKind::While, at);
        s->Value = Expression();
        EndOfStatement();
        s->Body = StatementsUntil({"WEND"});
        ExpectWord("WEND", kErrExpectedWend);
        return s;
      }
      if (w == "EXIT") {
        Next();
        auto s = Make(StmtKind::Exit, at);
        if (AcceptWord("DO"))
          s->Exit = ExitKind::Do;
        else if (AcceptWord("FOR"))
          s->Exit = ExitKind::For;
        else if (AcceptWord("SUB"))
          s->Exit = ExitKind::Sub;
        else if (AcceptWord("FUNCTION"))
          s->Exit = ExitKind::Function;
        else if (AcceptWord("PROPERTY"))
          s->Exit = ExitKind::Property;
        else
          FailHere(kErrSyntax);
        return s;
      }
      // Only "On Error Resume Next" and "On Error GoTo 0" are accepted. Any other target,
      // including a non-zero number, fails as a syntax error.
      if (w == "ON") {
        Next();
        ExpectWord("ERROR", kErrSyntax);
        if (AcceptWord("RESUME")) {
          ExpectWord("NEXT", kErrExpectedNext);
          return Make(StmtKind::OnErrorResume, at);
        }
        ExpectWord("GOTO", kErrSyntax);
        if (Peek().Kind != Tok::Number || Peek().Number.Int != 0) FailHere(kErrSyntax);
        Next();
        return Make(StmtKind::OnErrorGoto0, at);
      }
      // The body ends at the first END not taken by a nested block, and it must be "End With".
      if (w == "WITH") {
        Next();
        auto s = Make(StmtKind::With, at);
        s->Value = Expression();
        EndOfStatement();
        s->Body = StatementsUntil({});
        ExpectWord("END", kErrExpectedEnd);
        ExpectWord("WITH", kErrExpectedWith);
        return s;
      }
      if (w == "RANDOMIZE") {
        Next();
        auto s = Make(StmtKind::Randomize, at);
        // The seed expression is optional.
        if (!AtEndOfStatement()) s->Value = Expression();
        return s;
      }
      // Procedure and class declarations are allowed only at the top level or in a class, never
      // inside a body or block.
      if (w == "SUB" || w == "FUNCTION" || w == "CLASS" || w == "PROPERTY") FailHere(kErrSyntax);
      if (w == "OPTION") FailHere(kErrSyntax);
      // ME is let through so that "Me.x = 1" parses as an assignment.
      if (IsReserved(w) && w != "ME") FailHere(kErrExpectedStatement);
    }
    // An assignment or a call.
    auto target = Target();
    // In statement position, '=' after the target always means assignment, never comparison.
    if (AcceptSymbol("=")) {
      auto s = Make(StmtKind::Assign, at);
      s->Target = std::move(target);
      s->Value = Expression();
      return s;
    }
    auto s = Make(StmtKind::CallStmt, at);
    // Stopping at ELSE lets a single-line If such as "If c Then f Else g" work. For example,
    // "MsgBox a, b" becomes Call(Name MSGBOX, [a, b]). In "f (x)" Target stops before the spaced
    // parenthesis, so "(x)" is parsed here as a Paren argument.
    if (!AtEndOfStatement() && !IsWord("ELSE")) {
      // Arguments without parentheses: Target a, b.
      auto call = std::make_unique<Expr>();
      call->Kind = ExprKind::Call;
      call->Line = target->Line;
      call->Column = target->Column;
      call->Left = std::move(target);
      ArgumentList(call->Args, false);
      target = std::move(call);
    }
    s->Target = std::move(target);
    return s;
  }

  // The left side of an assignment or a called name: a name, member and call chain. A
  // parenthesis after a blank ends it (it opens an argument of a call without parentheses).
  ExprPtr Target() {
    ExprPtr e;
    const Token at = Peek();
    if (AcceptSymbol(".")) {
      e = NewExpr(ExprKind::Member, at);
      e->Name = Identifier(&e->Spelling);
    } else if (AcceptWord("ME")) {
      e = NewExpr(ExprKind::Me, at);
    } else {
      e = NewExpr(ExprKind::Name, at);
      e->Name = Identifier(&e->Spelling);
    }
    return Postfix(std::move(e), true);
  }

  // A '.' continues the chain only when glued, so "a .b" ends it. At statement start, a '('
  // preceded by a blank also ends it, leaving the parenthesis to ArgumentList.
  ExprPtr Postfix(ExprPtr e, bool statementStart) {
    for (;;) {
      if (IsSymbol(".") && !Peek().SpaceBefore) {
        const Token at = Next();
        auto m = NewExpr(ExprKind::Member, at);
        if (Peek().Kind != Tok::Ident) FailHere(kErrExpectedIdentifier);
        m->Spelling = Peek().Raw;
        m->Name = Next().Text;
        m->Left = std::move(e);
        e = std::move(m);
        continue;
      }
      if (IsSymbol("(") && !(statementStart && Peek().SpaceBefore)) {
        const Token at = Next();
        auto c = NewExpr(ExprKind::Call, at);
        // The call node takes the position of the callee, not of the parenthesis.
        c->Line = e->Line;
        c->Column = e->Column;
        c->Left = std::move(e);
        c->HasParens = true;
        if (!AcceptSymbol(")")) {
          ArgumentList(c->Args, true);
          ExpectSymbol(")", kErrExpectedRParen);
        }
        e = std::move(c);
        continue;
      }
      return e;
    }
  }

  // Empty slots become null entries: "f(a, , c)" gives [a, null, c], and "f(a,)" gives [a, null].
  void ArgumentList(std::vector<ExprPtr>& args, bool inParens) {
    for (;;) {
      if (IsSymbol(",") || (inParens && IsSymbol(")")))
        args.push_back(nullptr);
      else
        args.push_back(Expression());
      if (!AcceptSymbol(",")) break;
    }
  }

  // Conditions holds the If and ElseIf conditions in order. Blocks holds one block per condition,
  // plus one more when Else is present.
  StmtPtr IfStatement() {
    const Token at = Next();
    auto s = Make(StmtKind::If, at);
    s->Conditions.push_back(Expression());
    ExpectWord("THEN", kErrExpectedThen);
    if (Peek().Kind != Tok::EndOfLine || Peek().Kind == Tok::EndOfText ||
        (Peek().Kind == Tok::EndOfLine && false)) {
      // Any token after Then other than a line end selects the single-line form.
      if (Peek().Kind != Tok::EndOfLine) return SingleLineIf(std::move(s));
    }
    if (Peek().Kind == Tok::EndOfLine && IsColonAt(m_Pos)) {
      // "If c Then: stmt" counts as a block If.
    }
    EndOfStatement();
    // The first block ends at ElseIf, Else or End. The Else block ends only at End, so an ElseIf
    // after Else reaches Statement and fails there.
    s->Blocks.push_back(StatementsUntil({"ELSEIF", "ELSE"}));
    for (;;) {
      if (AcceptWord("ELSEIF")) {
        s->Conditions.push_back(Expression());
        ExpectWord("THEN", kErrExpectedThen);
        EndOfStatement();
        s->Blocks.push_back(StatementsUntil({"ELSEIF", "ELSE"}));
        continue;
      }
      if (AcceptWord("ELSE")) {
        EndOfStatement();
        s->Blocks.push_back(StatementsUntil({}));
      }
      break;
    }
    ExpectWord("END", kErrExpectedEnd);
    ExpectWord("IF", kErrExpectedIf);
    return s;
  }
  bool IsColonAt(std::size_t) const { return false; }

  // If c Then a: b Else d: e — statements up to the line end.
  StmtPtr SingleLineIf(StmtPtr s) {
    Block then;
    Block otherwise;
    Block* into = &then;
    bool hasElse = false;
    for (;;) {
      if (AcceptWord("ELSE")) {
        // A second Else on the same line fails as a syntax error.
        if (hasElse) FailHere(kErrSyntax);
        hasElse = true;
        into = &otherwise;
        continue;
      }
      into->push_back(Statement());
      if (Peek().Kind == Tok::EndOfText) break;
      // An Else right after a statement, with no colon, switches to the else branch: "If c Then a
      // Else b".
      if (IsWord("ELSE")) continue;
      if (Peek().Kind != Tok::EndOfLine) FailHere(kErrExpectedEndOfStatement);
      // A colon goes on with the same line; a real line end stops.
      const Token& sep = Peek();
      const Token& after = Peek(1);
      // The EndOfLine token has the line of the separator itself. If the next token sits on a
      // later line, the separator was a real line break and the If ends; after a colon the next
      // token shares its line.
      if (after.Line != sep.Line || after.Kind == Tok::EndOfText) break;
      if (LineEndIsNewline()) break;
      Next();
      // "If c Then x: End If" is accepted, and the End If is consumed.
      if (IsWord("END") && IsWord("IF", 1)) {  // tolerated: If c Then x: End If
        Next();
        Next();
        break;
      }
    }
    s->Blocks.push_back(std::move(then));
    s->Blocks.push_back(std::move(otherwise));
    return s;
  }
  // True when the EndOfLine token ahead is a real line break, not a colon.
  bool LineEndIsNewline() const {
    const Token& sep = Peek();
    const Token& after = Peek(1);
    return after.Line > sep.Line;
  }

  // The clauses run while CASE follows. Each clause body ends at the next CASE or at END. "Case
  // Else" leaves Values empty, and the closing "End Select" is required.
  StmtPtr SelectStatement() {
    const Token at = Next();
    ExpectWord("CASE", kErrExpectedCase);
    auto s = Make(StmtKind::Select, at);
    s->Value = Expression();
    EndOfStatement();
    while (AcceptWord("CASE")) {
      CaseClause clause;
      if (!AcceptWord("ELSE")) {
        do clause.Values.push_back(Expression());
        while (AcceptSymbol(","));
      }
      if (Peek().Kind != Tok::EndOfLine && Peek().Kind != Tok::EndOfText)
        FailHere(kErrExpectedEndOfStatement);
      EndOfStatement();
      clause.Body = StatementsUntil({"CASE"});
      s->Cases.push_back(std::move(clause));
    }
    ExpectWord("END", kErrExpectedEnd);
    ExpectWord("SELECT", kErrExpectedSelect);
    return s;
  }

  StmtPtr ForStatement() {
    const Token at = Next();
    if (AcceptWord("EACH")) {
      auto s = Make(StmtKind::ForEach, at);
      s->Name = Identifier();
      ExpectWord("IN", kErrSyntax);
      s->Value = Expression();
      EndOfStatement();
      // NEXT is consumed alone; the caller's EndOfStatement then requires the line to end after
      // it.
      s->Body = StatementsUntil({"NEXT"});
      ExpectWord("NEXT", kErrExpectedNext);
      return s;
    }
    auto s = Make(StmtKind::For, at);
    s->Name = Identifier();
    ExpectSymbol("=", kErrExpectedEquals);
    s->Value = Expression();
    ExpectWord("TO", kErrExpectedTo);
    s->To = Expression();
    if (AcceptWord("STEP")) s->Step = Expression();
    EndOfStatement();
    s->Body = StatementsUntil({"NEXT"});
    ExpectWord("NEXT", kErrExpectedNext);
    return s;
  }

  // The condition is taken either after Do or after Loop, not both. TestAfter marks the bottom
  // form, and a null Value means a loop with no condition. With a top condition, a While or Until
  // after Loop is left over and fails in the caller's EndOfStatement.
  StmtPtr DoStatement() {
    const Token at = Next();
    auto s = Make(StmtKind::Do, at);
    if (AcceptWord("WHILE")) {
      s->Value = Expression();
    } else if (AcceptWord("UNTIL")) {
      s->Until = true;
      s->Value = Expression();
    }
    EndOfStatement();
    s->Body = StatementsUntil({"LOOP"});
    ExpectWord("LOOP", kErrExpectedLoop);
    if (!s->Value) {
      if (AcceptWord("WHILE")) {
        s->TestAfter = true;
        s->Value = Expression();
      } else if (AcceptWord("UNTIL")) {
        s->TestAfter = true;
        s->Until = true;
        s->Value = Expression();
      }
    }
    return s;
  }

  ExprPtr NewExpr(ExprKind kind, const Token& at) {
    auto e = std::make_unique<Expr>();
    e->Kind = kind;
    e->Line = at.Line;
    e->Column = at.Column;
    return e;
  }
  // Each binary node counts toward the per-statement operator limit.
  ExprPtr Binary(Op op, ExprPtr l, ExprPtr r, const Token& at) {
    CountOperator();
    auto e = NewExpr(ExprKind::Binary, at);
    e->Operator = op;
    e->Left = std::move(l);
    e->Right = std::move(r);
    return e;
  }

  // One method per precedence level, loosest first.
  ExprPtr Expression() {
    // One depth unit per Expression call, so nested parentheses and arguments add to the depth.
    // Long flat chains such as "a+b+c+..." loop without recursing, and are bounded by the operator
    // count instead.
    DepthGuard guard(*this);
    return ImpLevel();
  }
  // Precedence from loosest to tightest: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + and -,
  // Mod, \, * and /, unary minus, ^. Every binary level loops, so operators on it group from the
  // left: "a - b - c" is (a - b) - c.
  ExprPtr ImpLevel() {
    auto l = EqvLevel();
    while (IsWord("IMP")) {
      const Token at = Next();
      l = Binary(Op::Imp, std::move(l), EqvLevel(), at);
    }
    return l;
  }
  ExprPtr EqvLevel() {
    auto l = XorLevel();
    while (IsWord("EQV")) {
      const Token at = Next();
      l = Binary(Op::Eqv, std::move(l), XorLevel(), at);
    }
    return l;
  }
  ExprPtr XorLevel() {
    auto l = OrLevel();
    while (IsWord("XOR")) {
      const Token at = Next();
      l = Binary(Op::Xor, std::move(l), OrLevel(), at);
    }
    return l;
  }
  ExprPtr OrLevel() {
    auto l = AndLevel();
    while (IsWord("OR")) {
      const Token at = Next();
      l = Binary(Op::Or, std::move(l), AndLevel(), at);
    }
    return l;
  }
  ExprPtr AndLevel() {
    auto l = NotLevel();
    while (IsWord("AND")) {
      const Token at = Next();
      l = Binary(Op::And, std::move(l), NotLevel(), at);
    }
    return l;
  }
  // Not recurses on itself, so "Not Not x" works. It binds looser than comparisons, so "Not a = b"
  // is Not (a = b).
  ExprPtr NotLevel() {
    DepthGuard guard(*this);
    if (IsWord("NOT")) {
      const Token at = Next();
      auto e = NewExpr(ExprKind::Unary, at);
      e->Operator = Op::Not;
      e->Left = NotLevel();
      return e;
    }
    return Comparison();
  }
  // Comparisons also group from the left: "a = b = c" is (a = b) = c. Is builds an Op::Is node at
  // the same level.
  ExprPtr Comparison() {
    auto l = ConcatLevel();
    for (;;) {
      Op op;
      if (IsSymbol("="))
        op = Op::Eq;
      else if (IsSymbol("<>"))
        op = Op::Ne;
      else if (IsSymbol("<"))
        op = Op::Lt;
      else if (IsSymbol(">"))
        op = Op::Gt;
      else if (IsSymbol("<="))
        op = Op::Le;
      else if (IsSymbol(">="))
        op = Op::Ge;
      else if (IsWord("IS"))
        op = Op::Is;
      else
        return l;
      const Token at = Next();
      l = Binary(op, std::move(l), ConcatLevel(), at);
    }
  }
  ExprPtr ConcatLevel() {
    auto l = AddLevel();
    while (IsSymbol("&")) {
      const Token at = Next();
      l = Binary(Op::Concat, std::move(l), AddLevel(), at);
    }
    return l;
  }
  ExprPtr AddLevel() {
    auto l = ModLevel();
    while (IsSymbol("+") || IsSymbol("-")) {
      const Token at = Next();
      l = Binary(at.Text == "+" ? Op::Add : Op::Sub, std::move(l), ModLevel(), at);
    }
    return l;
  }
  ExprPtr ModLevel() {
    auto l = IntDivLevel();
    while (IsWord("MOD")) {
      const Token at = Next();
      l = Binary(Op::Mod, std::move(l), IntDivLevel(), at);
    }
    return l;
  }
  ExprPtr IntDivLevel() {
    auto l = MulLevel();
    while (IsSymbol("\\")) {
      const Token at = Next();
      l = Binary(Op::IntDiv, std::move(l), MulLevel(), at);
    }
    return l;
  }
  ExprPtr MulLevel() {
    auto l = NegLevel();
    while (IsSymbol("*") || IsSymbol("/")) {
      const Token at = Next();
      l = Binary(at.Text == "*" ? Op::Mul : Op::Div, std::move(l), NegLevel(), at);
    }
    return l;
  }
  // Unary minus binds tighter than * but looser than ^, so "-2 ^ 2" is -(2 ^ 2). A unary plus is
  // dropped, leaving only its operand.
  ExprPtr NegLevel() {
    DepthGuard guard(*this);
    if (IsSymbol("-") || IsSymbol("+")) {
      const Token at = Next();
      auto operand = NegLevel();
      if (at.Text == "+") return operand;
      auto e = NewExpr(ExprKind::Unary, at);
      e->Operator = Op::Neg;
      e->Left = std::move(operand);
      return e;
    }
    return PowLevel();
  }
  // Groups from the left: "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2. The right operand is a Primary with at most
  // one leading minus: "2 ^ -1" is Pow(2, Neg(1)).
  ExprPtr PowLevel() {
    auto l = Primary();
    while (IsSymbol("^")) {
      const Token at = Next();
      ExprPtr r;
      if (IsSymbol("-")) {  // 2 ^ -1
        const Token neg = Next();
        r = NewExpr(ExprKind::Unary, neg);
        r->Operator = Op::Neg;
        r->Left = Primary();
      } else {
        r = Primary();
      }
      l = Binary(Op::Pow, std::move(l), std::move(r), at);
    }
    return l;
  }
  ExprPtr Primary() {
    const Token at = Peek();
    switch (at.Kind) {
      case Tok::Number: {
        Next();
        auto e = NewExpr(ExprKind::Literal, at);
        e->Constant = at.Number;
        return e;
      }
      case Tok::String: {
        Next();
        auto e = NewExpr(ExprKind::Literal, at);
        e->Constant = Value::String(at.Raw);
        return e;
      }
      case Tok::Date: {
        Next();
        auto e = NewExpr(ExprKind::Literal, at);
        e->Constant = Value::String(at.Raw);
        // Constant holds the raw text between the '#' marks, and Name "#" marks the literal as a
        // date.
        e->Name = "#";  // converted by the evaluator
        return e;
      }
      case Tok::Symbol:
        if (at.Text == "(") {
          Next();
          // The parentheses are kept as a Paren node, so later stages can tell "(x)" from "x". A
          // chain may follow, as in "(a).b".
          auto e = NewExpr(ExprKind::Paren, at);
          e->Left = Expression();
          ExpectSymbol(")", kErrExpectedRParen);
          return Postfix(std::move(e), false);
        }
        // A leading '.' inside an expression refers to a member of the current With object.
        if (at.Text == ".") {
          Next();
          auto e = NewExpr(ExprKind::Member, at);
          if (Peek().Kind != Tok::Ident) FailHere(kErrExpectedIdentifier);
          e->Spelling = Peek().Raw;
          e->Name = Next().Text;
          return Postfix(std::move(e), false);
        }
        // FailHere never returns, so control cannot fall into the Ident case.
        FailHere(kErrExpectedExpression);
      case Tok::Ident: {
        const std::string& w = at.Text;
        auto literal = [&](Value v) {
          Next();
          auto e = NewExpr(ExprKind::Literal, at);
          e->Constant = std::move(v);
          return e;
        };
        if (w == "TRUE") return literal(Value::Boolean(true));
        if (w == "FALSE") return literal(Value::Boolean(false));
        if (w == "NULL") return literal(Value::Null());
        if (w == "EMPTY") return literal(Value());
        if (w == "NOTHING") return literal(Value::Nothing());
        // New takes only a class name, with no arguments and no member chain after it.
        if (w == "NEW") {
          Next();
          auto e = NewExpr(ExprKind::New, at);
          e->Name = Identifier(&e->Spelling);
          return e;
        }
        if (w == "ME") {
          Next();
          return Postfix(NewExpr(ExprKind::Me, at), false);
        }
        // Any other reserved word, such as THEN, cannot start an operand.
        if (IsReserved(w)) FailHere(kErrExpectedExpression);
        Next();
        auto e = NewExpr(ExprKind::Name, at);
        e->Name = w;
        e->Spelling = at.Raw;
        // Inside an expression statementStart is false, so "f (x)" is a call even with the blank.
        return Postfix(std::move(e), false);
      }
      default:
        FailHere(kErrExpectedExpression);
    }
  }

  // Bounds the nesting of statements and expressions and the length of operator chains,
  // so that neither parsing nor evaluating a hostile text runs out of stack.
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : P(p) {
      // m_Depth counts the live guards. Each Statement, Expression, Not and unary-minus level adds
      // one, and the 201st nested level fails.
      if (++P.m_Depth > kMaxDepth) P.FailHere(kErrOutOfStack);
    }
    ~DepthGuard() { --P.m_Depth; }
    Parser& P;
  };
  void CountOperator() {
    // ParseExpression never calls Statement, so there the count runs over the whole expression
    // from zero.
    if (++m_Operators > kMaxOperators) FailHere(kErrOutOfStack);
  }
  static constexpr int kMaxDepth = 200;
  static constexpr int kMaxOperators = 2000;

  std::vector<Token> m_Tokens;
  std::size_t m_Pos = 0;
  TProgram* m_Program = nullptr;
  int m_Depth = 0;
  int m_Operators = 0;  // in the statement being parsed
};

}  // namespace

// Lexing finishes before parsing starts, so a bad character anywhere fails before any grammar
// error. The temporary Lexer's reference to text is valid for its whole Run.
TProgram Parse(const std::string& text) {
  Parser parser(Lexer(text).Run());
  return parser.Program();
}

// Same token stream as Parse, but the parser reads exactly one expression and rejects statements.
ExprPtr ParseExpression(const std::string& text) {
  Parser parser(Lexer(text).Run());
  return parser.SingleExpression();
}

}  // namespace vbs
