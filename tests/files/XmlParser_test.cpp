/*
 * Exercises the XML tokenizer, the entity decoder, the tree-building parser and its integer and
 * boolean accessors, mostly through parameter tables. DescribeTokens flattens a token stream into
 * one string, and ParseError reduces a parse to its message, so each table row is a single input
 * and expected pair. The fixture keeps one TXmlParser across calls, which lets tests check that a
 * later Parse replaces the earlier tree or clears it on failure. The closing tests feed deep
 * nesting, every prefix of a document and single-byte mutations, catching only EXmlParserError, so
 * any other exception fails the test.
 */
#include "files/XmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ConvertError.h"

namespace {

// Tokens as "K:value" joined by "|": P processing instruction, S start, E end, M empty
// element, T text (decoded), C CDATA.
std::string DescribeTokens(std::string_view text) {
  std::string out;
  // Value is handed the source text again, so each entry is only read while `text` is alive.
  for (const TElemWrk& token : TokenizeXml(text)) {
    // The separator goes only between tokens, so an input with no tokens describes as "".
    if (!out.empty()) out += '|';
    switch (token.Kind) {
      case TElemKind::StartTag:
        out += "S:";
        break;
      case TElemKind::EndTag:
        out += "E:";
        break;
      case TElemKind::EmptyTag:
        out += "M:";
        break;
      case TElemKind::Text:
        out += "T:";
        break;
      case TElemKind::CData:
        out += "C:";
        break;
      case TElemKind::ProcessingInstruction:
        out += "P:";
        break;
    }
    out += token.Value(text);
  }
  return out;
}

// The message Parse raises for `text`, or "" when it parses.
std::string ParseError(const std::string& text) {
  // A fresh parser per call, so no tree from an earlier input takes part.
  TXmlParser parser;
  try {
    parser.Parse(text);
  } catch (const EXmlParserError& e) {
    return e.what();
  }
  // "" doubles as success, so an error-table row expecting "" requires the input to parse.
  return "";
}

struct TTextCase {
  std::string Input;
  std::string Expected;
};

// Google Test prints the parameter through this, and the quotes make blanks in Input visible.
std::ostream& operator<<(std::ostream& os, const TTextCase& c) {
  return os << '"' << c.Input << '"';
}

}  // namespace

// ---- tokenizer

class XmlTokenizerTable : public ::testing::TestWithParam<TTextCase> {};

TEST_P(XmlTokenizerTable, SplitsIntoTokens) {
  EXPECT_EQ(GetParam().Expected, DescribeTokens(GetParam().Input));
}

// In "<?a?b ?>" the instruction runs to the first "?>", so the inner '?' and the trailing blank
// stay in its value, and in "< 1>x" the empty-named start tag leaves "1>x" to be read as text.
INSTANTIATE_TEST_SUITE_P(
    Tokens, XmlTokenizerTable,
    ::testing::Values(
        TTextCase{"", ""}, TTextCase{" \r\n\t ", ""},
        TTextCase{"<?xml version=\"1.0\"?>\r\n<A>x</A>\r\n", "P:xml version=\"1.0\"|S:A|T:x|E:A"},
        TTextCase{"< A >x</ A\t>", "S:A|T:x|E:A"},         // blanks around the name
        TTextCase{"<A/><B />", "M:A|M:B"},                 // empty-element tags
        TTextCase{"<A9b1></A9b1>", "S:A9b1|E:A9b1"},       // digits after the first letter
        TTextCase{"<A>  word  </A>", "S:A|T:word  |E:A"},  // leading blanks dropped, trailing kept
        TTextCase{"<A>\r\n  </A>", "S:A|E:A"},             // blank-only content is no token
        TTextCase{"<A><![CDATA[ <b>&amp;\r\n ]]></A>", "S:A|C: <b>&amp;\r\n |E:A"},  // CDATA is raw
        TTextCase{"<A><![CDATA[]]></A>", "S:A|C:|E:A"},
        TTextCase{"<A><![CDATA[a]]b]]></A>", "S:A|C:a]]b|E:A"},  // up to the first "]]>"
        TTextCase{"<A>x &amp;lt; y</A>", "S:A|T:x &lt; y|E:A"},  // one decoding pass
        TTextCase{"<A>a>b</A>", "S:A|T:a>b|E:A"},                // ">" in text is plain
        TTextCase{"<A>< 1>x</A>", "S:A|S:|T:1>x|E:A"},           // a start tag not led by a letter
        TTextCase{"</>", "E:"}, TTextCase{"<?a?b ?><A/>", "P:a?b |M:A"}));

class XmlDecodeTable : public ::testing::TestWithParam<TTextCase> {};

TEST_P(XmlDecodeTable, Decodes) {
  EXPECT_EQ(GetParam().Expected, XmlDecode(GetParam().Input));
}

// Entity names match in any letter case, and "&QUOTE;" also gives '"'. Unknown names, numeric
// references and an '&' with no ';' are copied unchanged. In "&&lt;" the lone '&' stays and the
// entity after it still decodes, and UTF-8 bytes pass through untouched.
INSTANTIATE_TEST_SUITE_P(
    Entities, XmlDecodeTable,
    ::testing::Values(TTextCase{"x &amp;lt; y", "x &lt; y"}, TTextCase{"&AMP;", "&"},
                      TTextCase{"&Lt;&gT;", "<>"}, TTextCase{"&apos;&quot;&QUOTE;", "'\"\""},
                      TTextCase{"a&amp;&amp;b", "a&&b"},
                      TTextCase{"&nbsp; & &am &#65; &amp", "&nbsp; & &am &#65; &amp"},
                      TTextCase{"&&lt;", "&<"}, TTextCase{"", ""},
                      TTextCase{"caf\xC3\xA9 &gt; t\xC3\xA9", "caf\xC3\xA9 > t\xC3\xA9"}));

// ---- tree building

class XmlParserTest : public ::testing::Test {
 protected:
  // One parser per test, and each ParseTop reparses it, so a reference from ParseTop is used
  // before the next call replaces the tree.
  TXmlParser m_Parser;

  // Throws instead of returning null, so a missing top element fails the test rather than
  // dereferencing null.
  const TXmlElement& ParseTop(const std::string& text, const char* top = "A") {
    m_Parser.Parse(text);
    const TXmlElement* element = m_Parser.Root().FindChild(top);
    if (element == nullptr) throw std::runtime_error("no top element");
    return *element;
  }
};

TEST_F(XmlParserTest, BuildsNestedTreeInDocumentOrder) {
  const TXmlElement& model = ParseTop(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MODEL>\r\n  <A>1</A>\r\n  "
      "<B><C>x</C><D>y</D></B>\r\n</MODEL>\r\n",
      "MODEL");
  // The root is an unnamed element whose only child is the document element; the declaration adds
  // no child.
  EXPECT_EQ(1u, m_Parser.Root().ChildCount());
  EXPECT_EQ("", m_Parser.Root().Name());
  // The blank runs between tags make no text nodes, so MODEL has exactly two children.
  ASSERT_EQ(2u, model.ChildCount());
  EXPECT_EQ("A", model.Child(0).Name());
  EXPECT_EQ(TXmlKind::Element, model.Child(0).Kind());
  const TXmlElement& b = model.Child(1);
  ASSERT_EQ(2u, b.ChildCount());
  EXPECT_EQ("C", b.Child(0).Name());
  EXPECT_EQ("D", b.Child(1).Name());
  EXPECT_EQ("y", b.Child(1).AsString());
  // Child checks its index and throws out_of_range past the last child.
  EXPECT_THROW(b.Child(2), std::out_of_range);
}

TEST_F(XmlParserTest, TextAndCDataNodesKeepTheirKindAndOrder) {
  const TXmlElement& a = ParseTop("<A>t &amp; u<![CDATA[c &amp; d]]><B/>v</A>");
  ASSERT_EQ(3u, a.ChildCount());  // the empty-element tag is dropped
  EXPECT_EQ(TXmlKind::Text, a.Child(0).Kind());
  EXPECT_EQ("t & u", a.Child(0).Value());
  EXPECT_EQ(TXmlKind::CData, a.Child(1).Kind());
  EXPECT_EQ("c &amp; d", a.Child(1).Value());
  EXPECT_EQ(TXmlKind::Text, a.Child(2).Kind());
  EXPECT_EQ("v", a.Child(2).Value());
  EXPECT_EQ(&a.Child(0), a.TextNode());
  EXPECT_EQ("t & u", a.AsString());  // the first text node only
}

TEST_F(XmlParserTest, ContentKeepsTrailingBlanksOnly) {
  EXPECT_EQ("word  ", ParseTop("<A>  word  </A>").AsString());
}

TEST_F(XmlParserTest, OneDecodingPassAndAnyLetterCase) {
  EXPECT_EQ("x &lt; y", ParseTop("<A>x &amp;lt; y</A>").AsString());
  EXPECT_EQ("&", ParseTop("<A>&AMP;</A>").AsString());
}

TEST_F(XmlParserTest, EmptyElementTagAndProcessingInstructionAddNothing) {
  EXPECT_EQ(0u, ParseTop("<A><B/></A>").ChildCount());
  EXPECT_EQ(0u, ParseTop("<A><?pi data?></A>").ChildCount());
  EXPECT_EQ(nullptr, ParseTop("<A><B/></A>").TextNode());
  EXPECT_EQ("", ParseTop("<A></A>").AsString());
}

// The text "n" before <n> is a text node, so FindChild skips it, and "N " shows names are compared
// without trimming.
TEST_F(XmlParserTest, FindChildIsExactAndTakesTheFirst) {
  const TXmlElement& r = ParseTop("<R>n<n>1</n><N>2</N><N>3</N></R>", "R");
  ASSERT_NE(nullptr, r.FindChild("N"));
  EXPECT_EQ("2", r.FindChild("N")->AsString());
  EXPECT_EQ("1", r.FindChild("n")->AsString());
  EXPECT_EQ(nullptr, r.FindChild("X"));
  EXPECT_EQ(nullptr, r.FindChild("N "));
}

TEST_F(XmlParserTest, EmptyTextOrDeclarationOnlyGivesEmptyRoot) {
  // The same parser is reused across iterations, so each blank or declaration-only input must also
  // clear what the previous one built.
  for (const char* text : {"", "  \r\n", "<?xml version=\"1.0\"?>\r\n"}) {
    m_Parser.Parse(text);
    EXPECT_EQ(0u, m_Parser.Root().ChildCount()) << text;
  }
}

TEST_F(XmlParserTest, ParsingAgainReplacesTheTree) {
  ParseTop("<A><B>1</B></A>");
  const TXmlElement& second = ParseTop("<Z>2</Z>", "Z");
  // One child after the second Parse means the first tree's A is gone, not kept beside Z.
  EXPECT_EQ(1u, m_Parser.Root().ChildCount());
  EXPECT_EQ(2, second.AsInteger());
}

TEST_F(XmlParserTest, EndTagWithoutNameClosesTheRootAndEndsTheParse) {
  // "</>" has the empty name of the root, so it closes the root and nothing after it is read, not
  // even the mismatched </D>.
  m_Parser.Parse("<A></A></><B><C>never read</D>");
  ASSERT_EQ(1u, m_Parser.Root().ChildCount());
  EXPECT_EQ("A", m_Parser.Root().Child(0).Name());
}

TEST_F(XmlParserTest, NulByteIsOrdinaryText) {
  // The length 10 is passed explicitly because a literal with an embedded NUL would otherwise stop
  // at the NUL.
  EXPECT_EQ(std::string("a\0b", 3), ParseTop(std::string("<A>a\0b</A>", 10)).AsString());
}

TEST_F(XmlParserTest, FailedParseLeavesAnEmptyRootAndTellsThePlace) {
  ParseTop("<A>1</A>");
  try {
    m_Parser.Parse("<A>\r\n<B x>");
    FAIL() << "no error";
  } catch (const EXmlParserError& e) {
    EXPECT_STREQ("Missing >", e.what());
    EXPECT_EQ(8u, e.Offset());
    EXPECT_EQ(2, e.Line());
    EXPECT_EQ(4, e.Column());
  }
  // The failed Parse also drops the tree of the earlier successful one.
  EXPECT_EQ(0u, m_Parser.Root().ChildCount());
}

// ---- integer and boolean accessors

struct TIntegerCase {
  // Placed between <A> and </A> before parsing; Integer and Boolean are what AsInteger and
  // AsBoolean must return.
  std::string Content;
  int Integer;
  bool Boolean;
};

std::ostream& operator<<(std::ostream& os, const TIntegerCase& c) {
  return os << '"' << c.Content << '"';
}

class XmlIntegerTable : public ::testing::TestWithParam<TIntegerCase> {};

TEST_P(XmlIntegerTable, Converts) {
  TXmlParser parser;
  parser.Parse("<A>" + GetParam().Content + "</A>");
  const TXmlElement& a = *parser.Root().FindChild("A");
  EXPECT_EQ(GetParam().Integer, a.AsInteger());
  EXPECT_EQ(GetParam().Boolean, a.AsBoolean());
}

// With no text node, as in "" or "<B>5</B>", the result is 0 and false, and any nonzero integer is
// true. A sign, leading zeros and blanks around the digits are accepted. The lowest value is
// written as -2147483647 - 1 because 2147483648 does not fit in int.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlIntegerTable,
    ::testing::Values(TIntegerCase{"", 0, false}, TIntegerCase{"<B>5</B>", 0, false},
                      TIntegerCase{"0", 0, false}, TIntegerCase{"2", 2, true},
                      TIntegerCase{"1", 1, true}, TIntegerCase{"-17", -17, true},
                      TIntegerCase{"+8", 8, true}, TIntegerCase{"007", 7, true},
                      TIntegerCase{"12  ", 12, true}, TIntegerCase{"<![CDATA[ 42\r\n]]>", 42, true},
                      TIntegerCase{"2147483647", 2147483647, true},
                      TIntegerCase{"-2147483648", -2147483647 - 1, true}));

class XmlNotIntegerTable : public ::testing::TestWithParam<std::string> {};

TEST_P(XmlNotIntegerTable, RaisesConversionError) {
  TXmlParser parser;
  parser.Parse("<A>" + GetParam() + "</A>");
  const TXmlElement& a = *parser.Root().FindChild("A");
  // AsBoolean rejects the same contents as AsInteger, so it goes through the integer conversion.
  EXPECT_THROW(a.AsBoolean(), EConvertError);
  try {
    a.AsInteger();
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("is not a valid integer")) << e.what();
  }
}

// An empty CDATA section is a node with an empty value and fails, unlike an element with no text
// node, which gives 0. "&amp;" fails because it decodes to "&".
INSTANTIATE_TEST_SUITE_P(Values, XmlNotIntegerTable,
                         ::testing::Values("abc", "1.5", "12x", "1 2", "-", "0x10", "2147483648",
                                           "-2147483649", "99999999999999999999", "<![CDATA[]]>",
                                           "&amp;"));

// ---- errors

class XmlParserErrorTable : public ::testing::TestWithParam<TTextCase> {};

TEST_P(XmlParserErrorTable, RaisesWithMessage) {
  EXPECT_EQ(GetParam().Expected, ParseError(GetParam().Input));
}

// The expected name comes from the innermost open element; after </B> closes B, "</b>" is compared
// with A, so names are case-sensitive. Past the document element it is the root's empty name.
INSTANTIATE_TEST_SUITE_P(
    WrongEndTag, XmlParserErrorTable,
    ::testing::Values(TTextCase{"<A><B>x</C></A>", "Invalid suffix, is C, should be B"},
                      TTextCase{"<A><B></B></b></A>", "Invalid suffix, is b, should be A"},
                      TTextCase{"<A></A></B>", "Invalid suffix, is B, should be "},
                      TTextCase{"<A><B>x</B>", "Abnormally terminated"},  // cut off between tokens
                      TTextCase{"<A>x</A><B>", "Abnormally terminated"}));

// Any "<!" not followed exactly by "[CDATA[" gets this message, so comments and DOCTYPE are
// refused, as are lower case and blanks.
INSTANTIATE_TEST_SUITE_P(
    NotCData, XmlParserErrorTable,
    ::testing::Values(TTextCase{"<A><!-- note --></A>", "This element isn't CDATA"},
                      TTextCase{"<!DOCTYPE A><A/>", "This element isn't CDATA"},
                      TTextCase{"<A><![cdata[x]]></A>", "This element isn't CDATA"},
                      TTextCase{"<A>< ! [CDATA[x]]></A>", "This element isn't CDATA"}));

// A tag name may hold only letters and digits and must end at '>' after optional blanks, so
// attributes, '_', ':', "/ >" and an end-tag name led by a digit all fail here.
INSTANTIATE_TEST_SUITE_P(MissingGreaterThan, XmlParserErrorTable,
                         ::testing::Values(TTextCase{"<A><B x=\"1\">t</B></A>", "Missing >"},
                                           TTextCase{"<A_B></A_B>", "Missing >"},
                                           TTextCase{"<A><B/ ></A>", "Missing >"},
                                           TTextCase{"<A></A x></A>", "Missing >"},
                                           TTextCase{"<A></1A></A>", "Missing >"},
                                           TTextCase{"<ns:A></ns:A>", "Missing >"}));

// The input ending anywhere before the document element closes, and text after it, both give the
// same message.
INSTANTIATE_TEST_SUITE_P(
    Truncated, XmlParserErrorTable,
    ::testing::Values(
        TTextCase{"<", "Abnormally terminated"}, TTextCase{"< \r\n", "Abnormally terminated"},
        TTextCase{"<A", "Abnormally terminated"}, TTextCase{"<A ", "Abnormally terminated"},
        TTextCase{"<A/", "Abnormally terminated"}, TTextCase{"<A>x", "Abnormally terminated"},
        TTextCase{"<A></", "Abnormally terminated"}, TTextCase{"<A></A", "Abnormally terminated"},
        TTextCase{"<A><![CDA", "Abnormally terminated"},
        TTextCase{"<A><![CDATA[abc]]", "Abnormally terminated"},
        TTextCase{"<A><![CDATA[abc]]></A", "Abnormally terminated"},
        TTextCase{"<?xml version=\"1.0\"", "Abnormally terminated"},
        TTextCase{"<?xml version=\"1.0\"?", "Abnormally terminated"},
        TTextCase{"<A>x</A>trailing text", "Abnormally terminated"},
        TTextCase{"<A>", "Abnormally terminated"}));

// ---- hostile input

TEST(XmlParserHostile, DeepNestingParsesAndFreesWithoutRecursion) {
  // Every level is a child of the one above, so walking down or freeing this tree takes 100000
  // steps.
  constexpr int kDepth = 100000;
  std::string text;
  // Three bytes per "<A>", four per "</A>" and one for "x": kDepth * 7 + 1.
  text.reserve(kDepth * 7 + 1);
  for (int i = 0; i < kDepth; ++i) text += "<A>";
  text += "x";
  for (int i = 0; i < kDepth; ++i) text += "</A>";
  {
    TXmlParser parser;
    parser.Parse(text);
    const TXmlElement* node = &parser.Root();
    int depth = 0;
    // The walk is a loop, so the test itself adds no stack frame per level.
    while (const TXmlElement* child = node->FindChild("A")) {
      node = child;
      ++depth;
    }
    EXPECT_EQ(kDepth, depth);
    EXPECT_EQ("x", node->AsString());
  }
  // Cut short at the bottom: the partly built tree is freed as well.
  EXPECT_EQ("Abnormally terminated", ParseError(text.substr(0, kDepth * 3 + 1)));
  // A wrong end tag deep inside.
  std::string wrong = text;
  // Offset kDepth * 3 + 1 is just past "x", so the innermost end tag becomes "</B>" while A is
  // still open.
  wrong.replace(kDepth * 3 + 1, 4, "</B>");
  EXPECT_EQ("Invalid suffix, is B, should be A", ParseError(wrong));
}

TEST(XmlParserHostile, EveryCutOfADocumentIsReportedAsTerminated) {
  const std::string head = "<?xml version=\"1.0\"?>\r\n";
  const std::string body =
      "<M>\r\n <A>x &amp; y</A>\r\n <B><![CDATA[c]]>\r\n</B><C/><D >t</D ></M>";
  const std::string text = head + body + "\r\n";
  // The prefix lengths run from 0 up to the full text, each cut parsed separately.
  for (std::size_t length = 0; length <= text.size(); ++length) {
    std::string cut = text.substr(0, length);
    // Whole: nothing, the declaration with or without its line break, or the whole document.
    const bool whole = length == 0 || (length >= head.size() - 2 && length <= head.size()) ||
                       length >= head.size() + body.size();
    // The head is 23 bytes, so lengths 21 to 23 end after "?>" with or without its CRLF and parse
    // to an empty root; every length from 23 plus the body's size onward holds the whole document.
    std::string expected = whole ? "" : "Abnormally terminated";
    EXPECT_EQ(expected, ParseError(cut)) << "length " << length;
  }
}

TEST(XmlParserHostile, MutatedBytesGiveParserErrorsOnly) {
  const std::string text = "<?xml v?><M><A>x &amp; y</A><B><![CDATA[c]]></B><C/></M>";
  int errors = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Ten replacement bytes, including NUL and a plain letter, are each tried at every position on
    // a new parser.
    for (char c : {'<', '>', '/', '!', '?', '&', ' ', '\0', ']', 'Q'}) {
      std::string mutated = text;
      mutated[at] = c;
      TXmlParser parser;
      try {
        parser.Parse(mutated);
      } catch (const EXmlParserError&) {
        ++errors;
      }
    }
  }
  // At least one mutation must be rejected, so the loop cannot pass with every input accepted.
  EXPECT_GT(errors, 0);
}
