#pragma once
// The system's XML parser: turns a whole text into a tree of TXmlElement nodes.
// It knows elements, text, CDATA sections and processing instructions (dropped);
// attributes, comments and DOCTYPE are errors. Text is taken as UTF-8 bytes and the
// declaration's encoding is not looked at.
//
//   TXmlParser parser;
//   parser.Parse(fileText);
//   if (const TXmlElement* model = parser.Root().FindChild("MODEL")) { ... }

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A failure to parse; what() is one of "Abnormally terminated", "This element isn't CDATA",
// "Missing >" or "Invalid suffix, is %s, should be %s". The place is kept beside the message.
class EXmlParserError : public std::runtime_error {
 public:
  EXmlParserError(const std::string& message, std::size_t offset, int line, int column)
      : std::runtime_error(message), m_Offset(offset), m_Line(line), m_Column(column) {}

  std::size_t Offset() const { return m_Offset; }  // 0-based byte offset in the text
  int Line() const { return m_Line; }              // 1-based
  int Column() const { return m_Column; }          // 1-based, in bytes

 private:
  std::size_t m_Offset;
  int m_Line;
  int m_Column;
};

enum class TXmlKind : std::uint8_t { Element = 3, Text = 4, CData = 5 };

// One node of the parsed tree. Element nodes have a Name and Children; text nodes hold
// the decoded text in Value, CDATA nodes the raw text.
class TXmlElement {
 public:
  TXmlKind Kind = TXmlKind::Element;
  std::string Name;
  std::string Value;
  std::vector<TXmlElement> Children;  // in document order

  TXmlElement() = default;
  TXmlElement(TXmlKind kind, std::string name, std::string value)
      : Kind(kind), Name(std::move(name)), Value(std::move(value)) {}
  TXmlElement(TXmlElement&&) noexcept = default;
  TXmlElement& operator=(TXmlElement&& other) noexcept;
  TXmlElement(const TXmlElement&) = delete;
  TXmlElement& operator=(const TXmlElement&) = delete;
  // Frees deep trees without recursion.
  ~TXmlElement();

  std::size_t ChildCount() const { return Children.size(); }
  const TXmlElement& Child(std::size_t index) const;  // throws std::out_of_range
  // The first child named exactly `name` (case-sensitive), or nullptr.
  const TXmlElement* FindChild(std::string_view name) const;
  // The first child of kind text or CDATA, or nullptr.
  const TXmlElement* TextNode() const;
  // The value of TextNode(), "" without one. A CDATA text node is joined with the CDATA
  // nodes that directly follow it, so a text that was written split around "]]>" reads whole.
  std::string AsString() const;
  // AsString() as a decimal integer (blanks around it allowed); 0 without a text node.
  // Raises EConvertError when the text is not an integer in the 32-bit range.
  int AsInteger() const;
  // True when there is a text node and its integer value is not 0.
  bool AsBoolean() const;

 private:
  void ReleaseChildren() noexcept;
};

// Token kinds of the tokenizer.
enum class TElemKind : std::uint8_t {
  StartTag = 0,
  EndTag = 1,
  EmptyTag = 2,
  Text = 4,
  CData = 5,
  ProcessingInstruction = 6,
};

// One token. Raw views the parsed text: the name of a tag, the undecoded text of a text
// token, the raw text of a CDATA section or the content of a processing instruction.
struct TElemWrk {
  TElemKind Kind = TElemKind::Text;
  bool HasEntity = false;  // a text token that contains "&" and must be decoded
  std::string_view Raw;

  std::string Value() const;  // the decoded text of a text token, else Raw
};

using TWorkList = std::vector<TElemWrk>;

// Splits `text` into tokens; the views point into `text`. Raises EXmlParserError.
TWorkList TokenizeXml(std::string_view text);

// Replaces "&amp;", "&lt;", "&gt;", "&apos;", "&quot;" (and the older "&quote;"), in any
// letter case, in one left-to-right pass; other "&" sequences stay as they are.
std::string XmlDecode(std::string_view text);
// Appends the decoded `text` to `out`.
void XmlDecodeAppend(std::string_view text, std::string& out);

class TXmlParser {
 public:
  TXmlParser() = default;

  void SetText(std::string text) { m_Text = std::move(text); }
  const std::string& Text() const { return m_Text; }

  // Parses Text() into a new Root. On error the root is left empty and EXmlParserError raised.
  void Parse();
  void Parse(std::string text) {
    SetText(std::move(text));
    Parse();
  }

  // A nameless element owning the whole tree.
  const TXmlElement& Root() const { return m_Root; }
  TXmlElement& Root() { return m_Root; }

 private:
  std::string m_Text;
  TWorkList m_Tokens;
  std::size_t m_Index = 0;
  TXmlElement m_Root;
};
