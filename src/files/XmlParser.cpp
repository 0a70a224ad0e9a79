#include "files/XmlParser.h"

#include <cstring>
#include <limits>

#include "platform/ConvertError.h"
#include "platform/Format.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNameChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when `text` at `pos` starts with the lower-case `entity`, letter case ignored.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view entity) {
  if (text.size() - pos < entity.size()) return false;
  for (std::size_t i = 0; i < entity.size(); ++i)
    if (LowerAscii(text[pos + i]) != entity[i]) return false;
  return true;
}

[[noreturn]] void Raise(std::string_view text, std::size_t offset, const std::string& message) {
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  throw EXmlParserError(message, offset, line, static_cast<int>(offset - lineStart) + 1);
}

// One pass over the text; p walks the buffer, tokens keep views into it.
class TTokenizer {
 public:
  explicit TTokenizer(std::string_view text)
      : m_Text(text), m_Begin(text.data()), m_P(text.data()), m_End(text.data() + text.size()) {}

  TWorkList Run() {
    TWorkList tokens;
    // Model files hold roughly one token per 16 bytes; a fair guess saves regrowth.
    tokens.reserve(m_Text.size() / 16 + 4);
    for (;;) {
      SkipBlanks();
      if (m_P == m_End) break;
      if (*m_P == '<')
        tokens.push_back(ReadTag());
      else
        tokens.push_back(ReadText());
    }
    return tokens;
  }

 private:
  std::string_view m_Text;
  const char* m_Begin;
  const char* m_P;
  const char* m_End;

  std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - m_Begin); }

  [[noreturn]] void Fail(const char* at, const char* message) const { Raise(m_Text, Offset(at), message); }
  [[noreturn]] void Truncated() const { Fail(m_End, "Abnormally terminated"); }

  void SkipBlanks() {
    while (m_P != m_End && IsBlank(*m_P)) ++m_P;
  }

  // Skips blanks and raises when the text ends there.
  void SkipBlanksNotAtEnd() {
    SkipBlanks();
    if (m_P == m_End) Truncated();
  }

  // Everything up to the first `terminator`; the position moves past it.
  std::string_view ReadUpTo(std::string_view terminator) {
    std::string_view rest(m_P, static_cast<std::size_t>(m_End - m_P));
    std::size_t at = rest.find(terminator);
    if (at == std::string_view::npos) Truncated();
    m_P += at + terminator.size();
    return rest.substr(0, at);
  }

  TElemWrk ReadTag() {
    ++m_P;  // '<'
    SkipBlanksNotAtEnd();
    if (*m_P == '!') {
      ++m_P;
      for (char expected : std::string_view("[CDATA[")) {
        if (m_P == m_End) Truncated();
        if (*m_P != expected) Fail(m_P, "This element isn't CDATA");
        ++m_P;
      }
      return TElemWrk{TElemKind::CData, false, ReadUpTo("]]>")};
    }
    if (*m_P == '?') {
      ++m_P;
      return TElemWrk{TElemKind::ProcessingInstruction, false, ReadUpTo("?>")};
    }
    TElemKind kind = TElemKind::StartTag;
    if (*m_P == '/') {
      kind = TElemKind::EndTag;
      ++m_P;
      SkipBlanksNotAtEnd();
    }
    const char* nameStart = m_P;
    if (!IsLetter(*m_P) && kind == TElemKind::StartTag) {
      // Taken with an empty name; what follows is read as the next token.
      return TElemWrk{kind, false, std::string_view(nameStart, 0)};
    }
    if (IsLetter(*m_P))
      while (m_P != m_End && IsNameChar(*m_P)) ++m_P;
    std::string_view name(nameStart, static_cast<std::size_t>(m_P - nameStart));
    SkipBlanksNotAtEnd();
    if (*m_P == '/') {
      kind = TElemKind::EmptyTag;
      ++m_P;
      if (m_P == m_End) Truncated();
    }
    if (*m_P != '>') Fail(m_P, "Missing >");
    ++m_P;
    return TElemWrk{kind, false, name};
  }

  TElemWrk ReadText() {
    const char* start = m_P;
    auto* lt = static_cast<const char*>(std::memchr(m_P, '<', static_cast<std::size_t>(m_End - m_P)));
    if (lt == nullptr) Truncated();
    m_P = lt;
    std::size_t length = static_cast<std::size_t>(lt - start);
    bool hasEntity = std::memchr(start, '&', length) != nullptr;
    return TElemWrk{TElemKind::Text, hasEntity, std::string_view(start, length)};
  }
};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void XmlDecodeAppend(std::string_view text, std::string& out) {
  struct TEntity {
    std::string_view Name;
    char Replacement;
  };
  static constexpr TEntity kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},    {"&gt;", '>'},
                                          {"&apos;", '\''}, {"&quot;", '"'}, {"&quote;", '"'}};
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(text.substr(pos));
      return;
    }
    out.append(text.substr(pos, amp - pos));
    pos = amp + 1;
    char replacement = '&';
    for (const TEntity& entity : kEntities) {
      if (StartsWithNoCase(text, amp, entity.Name)) {
        replacement = entity.Replacement;
        pos = amp + entity.Name.size();
        break;
      }
    }
    out.push_back(replacement);
  }
}

std::string XmlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  XmlDecodeAppend(text, out);
  return out;
}

std::string TElemWrk::Value() const {
  if (Kind == TElemKind::Text && HasEntity) return XmlDecode(Raw);
  return std::string(Raw);
}

TWorkList TokenizeXml(std::string_view text) { return TTokenizer(text).Run(); }

// ---- TXmlElement

TXmlElement& TXmlElement::operator=(TXmlElement&& other) noexcept {
  if (this == &other) return *this;
  // `other` may be one of our own descendants: take it out before freeing the children.
  TXmlElement taken(std::move(other));
  ReleaseChildren();
  Kind = taken.Kind;
  Name = std::move(taken.Name);
  Value = std::move(taken.Value);
  Children = std::move(taken.Children);
  return *this;
}

TXmlElement::~TXmlElement() { ReleaseChildren(); }

void TXmlElement::ReleaseChildren() noexcept {
  // Inner nodes are moved onto a work list so that no destructor recurses deeper than
  // one level, whatever the depth of the tree.
  std::vector<TXmlElement> pending;
  for (TXmlElement& child : Children)
    if (!child.Children.empty()) pending.push_back(std::move(child));
  Children.clear();
  while (!pending.empty()) {
    TXmlElement node(std::move(pending.back()));
    pending.pop_back();
    for (TXmlElement& child : node.Children)
      if (!child.Children.empty()) pending.push_back(std::move(child));
  }
}

const TXmlElement& TXmlElement::Child(std::size_t index) const {
  if (index >= Children.size())
    throw std::out_of_range(Format("Child index %d out of range 0..%d", static_cast<long long>(index),
                                   static_cast<long long>(Children.size()) - 1));
  return Children[index];
}

const TXmlElement* TXmlElement::FindChild(std::string_view name) const {
  for (const TXmlElement& child : Children)
    if (child.Kind == TXmlKind::Element && child.Name == name) return &child;
  return nullptr;
}

const TXmlElement* TXmlElement::TextNode() const {
  for (const TXmlElement& child : Children)
    if (child.Kind == TXmlKind::Text || child.Kind == TXmlKind::CData) return &child;
  return nullptr;
}

std::string TXmlElement::AsString() const {
  const TXmlElement* node = TextNode();
  if (node == nullptr) return {};
  if (node->Kind != TXmlKind::CData) return node->Value;
  // A CDATA text holding "]]>" is written as two sections; read the run of them back as one.
  std::string text = node->Value;
  const TXmlElement* end = Children.data() + Children.size();
  for (const TXmlElement* next = node + 1; next != end && next->Kind == TXmlKind::CData; ++next)
    text += next->Value;
  return text;
}

int TXmlElement::AsInteger() const {
  if (TextNode() == nullptr) return 0;
  const std::string text = AsString();
  std::string_view digits = TrimBlanks(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  bool valid = !digits.empty();
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
  for (char c : digits) {
    if (c < '0' || c > '9') {
      valid = false;
      break;
    }
    value = value * 10 + (c - '0');
    if (value > limit) {
      valid = false;
      break;
    }
  }
  if (!valid) throw EConvertError(Format("\"%s\" is not a valid integer", text));
  return static_cast<int>(negative ? -value : value);
}

bool TXmlElement::AsBoolean() const { return TextNode() != nullptr && AsInteger() != 0; }

// ---- TXmlParser

void TXmlParser::Parse() {
  m_Root = TXmlElement();
  m_Index = 0;
  struct TOpen {
    TXmlElement* Element;
    std::string_view Expected;  // the name the end tag must carry
  };
  // The nesting is kept on this stack instead of the call stack, so any depth is fine.
  std::vector<TOpen> open{{&m_Root, std::string_view()}};
  try {
    m_Tokens = TokenizeXml(m_Text);
    for (; m_Index < m_Tokens.size() && !open.empty(); ++m_Index) {
      const TElemWrk& token = m_Tokens[m_Index];
      std::vector<TXmlElement>& children = open.back().Element->Children;
      switch (token.Kind) {
        case TElemKind::StartTag:
          children.emplace_back(TXmlKind::Element, std::string(token.Raw), std::string());
          open.push_back({&children.back(), token.Raw});
          break;
        case TElemKind::Text:
          children.emplace_back(TXmlKind::Text, std::string(), std::string());
          if (token.HasEntity)
            XmlDecodeAppend(token.Raw, children.back().Value);
          else
            children.back().Value.assign(token.Raw);
          break;
        case TElemKind::CData:
          children.emplace_back(TXmlKind::CData, std::string(), std::string(token.Raw));
          break;
        case TElemKind::EndTag:
          if (token.Raw != open.back().Expected)
            Raise(m_Text, static_cast<std::size_t>(token.Raw.data() - m_Text.data()),
                  Format("Invalid suffix, is %s, should be %s", token.Raw, open.back().Expected));
          // An end tag with an empty name closes the root itself; the rest is not read.
          open.pop_back();
          break;
        case TElemKind::EmptyTag:
        case TElemKind::ProcessingInstruction:
          break;
      }
    }
    // Elements still open at the end mean the text was cut short.
    if (open.size() > 1) Raise(m_Text, m_Text.size(), "Abnormally terminated");
  } catch (...) {
    TWorkList().swap(m_Tokens);
    m_Root = TXmlElement();
    throw;
  }
  TWorkList().swap(m_Tokens);
}
