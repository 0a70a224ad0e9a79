/*
 * Parses XML text in three passes over one buffer. TTokenizer cuts the text into tokens that hold
 * only offsets and sizes. CheckStructure matches end tags to start tags and counts each element's
 * children and the room decoded texts need. BuildTree then places every node in one raw block,
 * with each element's children in adjacent slots. Nodes keep views into m_Text or m_Decoded, so
 * neither may change while the tree is in use. Call SetText, then Parse; a failed Parse leaves an
 * empty tree.
 */
#include "files/XmlParser.h"

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/ConvertError.h"
#include "platform/Format.h"

namespace {

// Only these four characters count as blanks; any other control character is read as text.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Names take ASCII letters and digits only, so a tag such as <A_B> stops at '_' and then fails
// with "Missing >".
bool IsNameChar(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9');
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` at `pos` starts with the lower-case `entity`, letter case ignored.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view entity) {
  // pos must not exceed text.size(), or the unsigned subtraction wraps. Only the text side is
  // lowered, so "&AMP;" matches "&amp;".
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
    // Tokens store offsets and sizes as 32-bit values, so larger texts are refused here.
    if (m_Text.size() > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("XML text of 4 GiB or more");
    TWorkList tokens;
    // Model files hold about one token per 10 bytes. Reserving for one per 8 avoids a regrowth
    // copy; pages of the reserve that stay unused are never touched.
    tokens.reserve(m_Text.size() / 8 + 4);
    for (;;) {
      SkipBlanks();
      if (m_P == m_End) break;
      // Blanks before a text are skipped, so a text token never starts with a blank, while blanks
      // before the following '<' stay in it.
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

  TElemWrk Token(TElemKind kind, std::string_view raw, bool hasEntity = false) const {
    TElemWrk token;
    // The offset is taken from raw.data(), so raw must be a view into m_Text.
    token.Offset = static_cast<std::uint32_t>(Offset(raw.data()));
    token.Size = static_cast<std::uint32_t>(raw.size());
    token.Kind = kind;
    token.HasEntity = hasEntity;
    return token;
  }

  [[noreturn]] void Fail(const char* at, const char* message) const {
    Raise(m_Text, Offset(at), message);
  }
  [[noreturn]] void Truncated() const { Fail(m_End, "Abnormally terminated"); }

  void SkipBlanks() {
    while (m_P != m_End && IsBlank(*m_P)) ++m_P;
  }

  // Skips blanks and raises when the text ends there.
  void SkipBlanksNotAtEnd() {
    SkipBlanks();
    // After this, *m_P may be read without an end check.
    if (m_P == m_End) Truncated();
  }

  // Everything up to the first `terminator`; the position moves past it.
  std::string_view ReadUpTo(std::string_view terminator) {
    std::string_view rest(m_P, static_cast<std::size_t>(m_End - m_P));
    std::size_t at = rest.find(terminator);
    // The terminator is consumed but not included in the returned view.
    if (at == std::string_view::npos) Truncated();
    m_P += at + terminator.size();
    return rest.substr(0, at);
  }

  TElemWrk ReadTag() {
    ++m_P;  // '<'
    SkipBlanksNotAtEnd();
    // "<!" must be followed by "[CDATA["; a comment or DOCTYPE raises "This element isn't CDATA".
    if (*m_P == '!') {
      ++m_P;
      for (char expected : std::string_view("[CDATA[")) {
        if (m_P == m_End) Truncated();
        if (*m_P != expected) Fail(m_P, "This element isn't CDATA");
        ++m_P;
      }
      return Token(TElemKind::CData, ReadUpTo("]]>"));
    }
    // The instruction's content is kept raw. Later passes ignore it.
    if (*m_P == '?') {
      ++m_P;
      return Token(TElemKind::ProcessingInstruction, ReadUpTo("?>"));
    }
    TElemKind kind = TElemKind::StartTag;
    if (*m_P == '/') {
      kind = TElemKind::EndTag;
      ++m_P;
      SkipBlanksNotAtEnd();
    }
    const char* nameStart = m_P;
    // m_P stays on the non-letter, so "<1>" yields an empty start tag followed by the text "1>".
    // An end tag with an empty name, "</>", closes it.
    if (!IsLetter(*m_P) && kind == TElemKind::StartTag) {
      // Taken with an empty name; what follows is read as the next token.
      return Token(kind, std::string_view(nameStart, 0));
    }
    if (IsLetter(*m_P))
      while (m_P != m_End && IsNameChar(*m_P)) ++m_P;
    std::string_view name(nameStart, static_cast<std::size_t>(m_P - nameStart));
    // Attributes are not read: after the name only blanks, '/' and '>' may follow.
    SkipBlanksNotAtEnd();
    if (*m_P == '/') {
      kind = TElemKind::EmptyTag;
      ++m_P;
      if (m_P == m_End) Truncated();
    }
    if (*m_P != '>') Fail(m_P, "Missing >");
    ++m_P;
    return Token(kind, name);
  }

  TElemWrk ReadText() {
    const char* start = m_P;
    auto* lt =
        static_cast<const char*>(std::memchr(m_P, '<', static_cast<std::size_t>(m_End - m_P)));
    // A text with no '<' after it ends the document early, so text after the last tag raises
    // "Abnormally terminated".
    if (lt == nullptr) Truncated();
    m_P = lt;
    std::size_t length = static_cast<std::size_t>(lt - start);
    // Only tokens marked here are decoded, in Value and in BuildTree.
    bool hasEntity = std::memchr(start, '&', length) != nullptr;
    return Token(TElemKind::Text, std::string_view(start, length), hasEntity);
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
  // "&quote;" is accepted as well. Numeric references such as "&#38;" are not decoded. Each entity
  // shrinks to one character, so the output is never longer than the input.
  static constexpr TEntity kEntities[] = {{"&amp;", '&'},   {"&lt;", '<'},   {"&gt;", '>'},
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
    // An unknown entity or a lone '&' is copied as '&', and scanning resumes right after it. For
    // example, "a&b" stays "a&b" and "&LT;" becomes "<".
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

std::string TElemWrk::Value(std::string_view text) const {
  // Names and CDATA are returned raw; only text tokens containing '&' are decoded.
  if (Kind == TElemKind::Text && HasEntity) return XmlDecode(Raw(text));
  return std::string(Raw(text));
}

TWorkList TokenizeXml(std::string_view text) {
  return TTokenizer(text).Run();
}

// ---- TXmlElement

const TXmlElement& TXmlElement::Child(std::size_t index) const {
  if (index >= m_ChildCount)
    throw std::out_of_range(Format("Child index %d out of range 0..%d",
                                   static_cast<long long>(index),
                                   static_cast<long long>(m_ChildCount) - 1));
  return m_Children[index];
}

const TXmlElement* TXmlElement::FindChild(std::string_view name) const {
  for (const TXmlElement& child : Children())
    if (child.m_Kind == TXmlKind::Element && child.Text() == name) return &child;
  return nullptr;
}

const TXmlElement* TXmlElement::TextNode() const {
  for (const TXmlElement& child : Children())
    if (child.m_Kind != TXmlKind::Element) return &child;
  return nullptr;
}

std::string TXmlElement::AsString() const {
  const TXmlElement* node = TextNode();
  if (node == nullptr) return {};
  // A plain text node was decoded during BuildTree and is returned as it is.
  if (node->m_Kind != TXmlKind::CData) return std::string(node->Text());
  // A CDATA text holding "]]>" is written as two sections; read the run of them back as one.
  std::string text(node->Text());
  const TXmlElement* end = m_Children + m_ChildCount;
  // Only CDATA nodes that directly follow are joined; a text or element child ends the run.
  for (const TXmlElement* next = node + 1; next != end && next->m_Kind == TXmlKind::CData; ++next)
    text += next->Text();
  return text;
}

int TXmlElement::AsInteger() const {
  // An element without text reads as 0. Text from a text token is never empty, since leading
  // blanks were skipped.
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
  // The negative limit is 2147483648, so "-2147483648" reads back while "2147483648" raises.
  // Checking after each digit keeps value within long long.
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
  // The message shows the untrimmed text.
  if (!valid) throw EConvertError(Format("\"%s\" is not a valid integer", text));
  return static_cast<int>(negative ? -value : value);
}

bool TXmlElement::AsBoolean() const {
  // A missing text gives false, and a text that is not an integer raises EConvertError.
  return TextNode() != nullptr && AsInteger() != 0;
}

// ---- TXmlParser

void TXmlParser::SetText(std::string text) {
  // The old tree and tokens view into m_Text, so they are dropped before it is replaced.
  Clear();
  m_Text = std::move(text);
}

void TXmlParser::Clear() {
  // Resetting the root first leaves no view into the block freed next. The swaps free the memory
  // rather than only emptying it.
  m_Root = TXmlElement();
  std::allocator<TXmlElement>().deallocate(m_Nodes, m_NodeCount);
  m_Nodes = nullptr;
  m_NodeCount = 0;
  std::string().swap(m_Decoded);
  TWorkList().swap(m_Tokens);
  m_Index = 0;
}

// Walks the tokens as the tree will be built: checks every end tag against the element it
// closes, counts the children of each element and the room the decoded texts need.
// Returns how many tokens take part (an end tag without a name closes the root early).
std::size_t TXmlParser::CheckStructure(std::size_t& nodeCount, std::size_t& decodedSize) {
  std::vector<std::size_t> open;  // token indexes of the open start tags
  std::uint32_t rootCount = 0;
  // Each child is counted on the token of its open start tag, or on the root. Empty tags and
  // instructions add no node, so <A/> does not appear in the tree.
  auto countChild = [&] {
    ++nodeCount;
    if (open.empty())
      ++rootCount;
    else
      ++m_Tokens[open.back()].ChildCount;
  };
  for (m_Index = 0; m_Index < m_Tokens.size(); ++m_Index) {
    TElemWrk& token = m_Tokens[m_Index];
    switch (token.Kind) {
      case TElemKind::StartTag:
        countChild();
        open.push_back(m_Index);
        break;
      case TElemKind::Text:
        countChild();
        // The raw size bounds the decoded size, because decoding never lengthens a text.
        if (token.HasEntity) decodedSize += token.Size;
        break;
      case TElemKind::CData:
        countChild();
        break;
      case TElemKind::EndTag: {
        std::string_view expected =
            open.empty() ? std::string_view() : m_Tokens[open.back()].Raw(m_Text);
        // With nothing open, expected is empty, so only a nameless end tag passes there. Any other
        // name raises a mismatch.
        if (token.Raw(m_Text) != expected)
          Raise(m_Text, token.Offset,
                Format("Invalid suffix, is %s, should be %s", token.Raw(m_Text), expected));
        if (open.empty()) {
          // An end tag with an empty name closes the root itself; the rest is not read.
          m_Root.m_ChildCount = rootCount;
          // BuildTree stops at this count, so tokens after this end tag are never placed.
          return m_Index + 1;
        }
        open.pop_back();
        break;
      }
      case TElemKind::EmptyTag:
      case TElemKind::ProcessingInstruction:
        break;
    }
  }
  // Elements still open at the end mean the text was cut short.
  if (!open.empty()) Raise(m_Text, m_Text.size(), "Abnormally terminated");
  m_Root.m_ChildCount = rootCount;
  return m_Tokens.size();
}

// Nodes in the raw block are never destroyed one by one.
static_assert(std::is_trivially_destructible_v<TXmlElement>);

void TXmlParser::Place(TXmlElement* slot, TXmlKind kind, const char* text, std::size_t size) {
  TXmlElement* node = std::construct_at(slot);
  node->m_Kind = kind;
  node->m_Text = text;
  node->m_TextSize = static_cast<std::uint32_t>(size);
}

// Places the nodes: the children of one element take adjacent slots, handed out when the
// element opens. The nesting lives on a stack of slot cursors, not on the call stack.
void TXmlParser::BuildTree(std::size_t tokenCount) {
  TXmlElement* nodes = m_Nodes;
  const char* text = m_Text.data();
  m_Root.m_Children = nodes;
  // The root's children take slots 0 to rootCount-1, and the next free slot follows them. For
  // "<A>x<B>y</B></A>": A takes slot 0, its two children take slots 1 and 2, and B's child y takes
  // slot 3.
  std::size_t next = m_Root.m_ChildCount;
  std::vector<std::size_t> cursor{0};
  for (m_Index = 0; m_Index < tokenCount; ++m_Index) {
    const TElemWrk& token = m_Tokens[m_Index];
    switch (token.Kind) {
      case TElemKind::StartTag: {
        // The cursor on top is the slot for the next child of the innermost open element.
        TXmlElement* node = nodes + cursor.back()++;
        Place(node, TXmlKind::Element, text + token.Offset, token.Size);
        node->m_Children = nodes + next;
        node->m_ChildCount = token.ChildCount;
        cursor.push_back(next);
        next += token.ChildCount;
        break;
      }
      case TElemKind::Text: {
        TXmlElement* node = nodes + cursor.back()++;
        if (token.HasEntity) {
          std::size_t at = m_Decoded.size();
          XmlDecodeAppend(token.Raw(m_Text),
                          m_Decoded);  // within the reserved room: no reallocation
          // m_Decoded was reserved for all decoded texts, so its data never moves and earlier
          // views stay valid.
          Place(node, TXmlKind::Text, m_Decoded.data() + at, m_Decoded.size() - at);
        } else {
          Place(node, TXmlKind::Text, text + token.Offset, token.Size);
        }
        break;
      }
      case TElemKind::CData: {
        Place(nodes + cursor.back()++, TXmlKind::CData, text + token.Offset, token.Size);
        break;
      }
      case TElemKind::EndTag:
        // Every end tag up to tokenCount was matched by CheckStructure, so the stack is never
        // popped past its base before the loop ends.
        cursor.pop_back();
        break;
      case TElemKind::EmptyTag:
      case TElemKind::ProcessingInstruction:
        break;
    }
  }
}

void TXmlParser::Parse() {
  Clear();
  try {
    m_Tokens = TokenizeXml(m_Text);
    std::size_t nodeCount = 0;
    std::size_t decodedSize = 0;
    const std::size_t tokenCount = CheckStructure(nodeCount, decodedSize);
    // One block holds every node; its count must match the one Clear later passes to deallocate.
    m_Nodes = std::allocator<TXmlElement>().allocate(nodeCount);
    m_NodeCount = nodeCount;
    m_Decoded.reserve(decodedSize);
    BuildTree(tokenCount);
  } catch (...) {
    // Any failure, including a conversion or allocation error, leaves no partial tree; m_Text is
    // kept.
    Clear();
    throw;
  }
  // The tokens are needed only while the tree is built; the nodes keep their own views.
  TWorkList().swap(m_Tokens);
}
