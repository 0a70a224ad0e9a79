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
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VeltrandError.h"

// A failure to parse; what() is one of "Abnormally terminated", "This element isn't CDATA",
// "Missing >" or "Invalid suffix, is %s, should be %s". The place is kept beside the message.
class EXmlParserError : public EVeltrandError {
 public:
  EXmlParserError(const std::string& message, std::size_t offset, int line, int column)
      : EVeltrandError(message), m_Offset(offset), m_Line(line), m_Column(column) {}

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
// the decoded text in Value, CDATA nodes the raw text. Nodes are views: names, values and
// children live in the TXmlParser that built them and stay valid until it parses again,
// takes a new text or is destroyed.
class TXmlElement {
 public:
  TXmlKind Kind() const { return m_Kind; }
  // The tag name of an element; "" for text and CDATA nodes.
  std::string_view Name() const {
    return m_Kind == TXmlKind::Element ? Text() : std::string_view();
  }
  // The text of a text or CDATA node; "" for elements.
  std::string_view Value() const {
    return m_Kind == TXmlKind::Element ? std::string_view() : Text();
  }
  // The child nodes in document order.
  std::span<const TXmlElement> Children() const { return {m_Children, m_ChildCount}; }

  std::size_t ChildCount() const { return m_ChildCount; }
  const TXmlElement& Child(std::size_t index) const;  // throws std::out_of_range
  // The first child element named exactly `name` (case-sensitive), or nullptr.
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
  friend class TXmlParser;
  // Kept small: a model file has millions of nodes.
  const char* m_Text = nullptr;  // the name or the value
  const TXmlElement* m_Children = nullptr;
  std::uint32_t m_TextSize = 0;
  std::uint32_t m_ChildCount = 0;
  TXmlKind m_Kind = TXmlKind::Element;

  std::string_view Text() const { return {m_Text, m_TextSize}; }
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

// One token: its kind and where its text lies in the parsed text (the name of a tag, the
// undecoded text of a text token, the raw text of a CDATA section, the content of a
// processing instruction). Offsets keep the token small; texts are limited to 4 GiB.
struct TElemWrk {
  std::uint32_t Offset = 0;
  std::uint32_t Size = 0;
  std::uint32_t ChildCount = 0;  // start tags: the nodes directly inside, counted while parsing
  TElemKind Kind = TElemKind::Text;
  bool HasEntity = false;  // a text token that contains "&" and must be decoded

  std::string_view Raw(std::string_view text) const { return text.substr(Offset, Size); }
  // The decoded text of a text token, else Raw.
  std::string Value(std::string_view text) const;
};

using TWorkList = std::vector<TElemWrk>;

// Splits `text` into tokens. Raises EXmlParserError, and std::length_error for a text of 4 GiB or
// more.
TWorkList TokenizeXml(std::string_view text);

// Replaces "&amp;", "&lt;", "&gt;", "&apos;", "&quot;" (and the older "&quote;"), in any
// letter case, in one left-to-right pass; other "&" sequences stay as they are.
std::string XmlDecode(std::string_view text);
// Appends the decoded `text` to `out`.
void XmlDecodeAppend(std::string_view text, std::string& out);

class TXmlParser {
 public:
  TXmlParser() = default;
  ~TXmlParser() { Clear(); }
  // The tree points into the parser, so the parser stays where it is.
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;

  // Takes the text to parse; the previous tree is dropped.
  void SetText(std::string text);
  const std::string& Text() const { return m_Text; }

  // Parses Text() into a new Root. On error the root is left empty and EXmlParserError raised.
  void Parse();
  void Parse(std::string text) {
    SetText(std::move(text));
    Parse();
  }

  // A nameless element holding the whole tree.
  const TXmlElement& Root() const { return m_Root; }

 private:
  std::string m_Text;
  TWorkList m_Tokens;
  std::size_t m_Index = 0;
  // Every node but the root, each node's children adjacent. Raw storage: BuildTree constructs
  // every slot exactly once, so the block is not cleared first.
  TXmlElement* m_Nodes = nullptr;
  std::size_t m_NodeCount = 0;
  std::string m_Decoded;  // decoded text values; reserved up front so views stay valid
  TXmlElement m_Root;

  void Clear();
  std::size_t CheckStructure(std::size_t& nodeCount, std::size_t& decodedSize);
  void BuildTree(std::size_t tokenCount);
  static void Place(TXmlElement* slot, TXmlKind kind, const char* text, std::size_t size);
};
