/*
 * Checks the XML writers, which turn values into element text, against exact expected strings, and
 * the readers, which take parsed elements back into fonts, points, day-count date-times and line
 * lists. Most reader tests round-trip: a writer's output goes through TXmlSnippet, which wraps it
 * in an <R> element and parses it, and the reader's result is compared with the written value.
 * TLocaleGuard lets the date-time round trip also run under a German process locale, putting back
 * the earlier C and C++ locales when the test ends.
 */
#include "files/XmlTools.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "platform/ConvertError.h"

namespace {

// Parses "<R>" + xml + "</R>" and keeps the tree for the test.
class TXmlSnippet {
 public:
  // The <R> wrapper gives the parsed text one document element even when `xml` holds several.
  explicit TXmlSnippet(const std::string& xml) { m_Parser.Parse("<R>" + xml + "</R>"); }
  // The element written as `xml`.
  const TXmlElement& Top() const { return m_Parser.Root().Child(0).Child(0); }

 private:
  TXmlParser m_Parser;
};

// Switches the process locale (C and C++) for one test and restores it afterwards.
class TLocaleGuard {
 public:
  // std::locale() copies the current global C++ locale, kept for the destructor.
  TLocaleGuard() : m_SavedCpp(std::locale()) {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Queried with null, setlocale reports the current C locale; "C" is used if it reports
    // nothing.
    m_SavedC = current != nullptr ? current : "C";
  }
  ~TLocaleGuard() {
    std::setlocale(LC_ALL, m_SavedC.c_str());
    std::locale::global(m_SavedCpp);
  }
  // Not copyable, so each saved state is put back by one destructor only.
  TLocaleGuard(const TLocaleGuard&) = delete;
  TLocaleGuard& operator=(const TLocaleGuard&) = delete;

  // Tries the names in turn; returns the one that took, or nothing.
  std::optional<std::string> Switch(std::initializer_list<const char*> names) {
    // The C locale decides whether a name took; if the C++ locale of the same name cannot be
    // built, the name is still returned.
    for (const char* name : names) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        try {
          std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
        }
        return std::string(name);
      }
    }
    return std::nullopt;
  }

 private:
  std::string m_SavedC;
  std::locale m_SavedCpp;
};

struct TWriterCase {
  std::string Expected;
  // Holds writer output computed when the table values are built, so Writes only compares two
  // strings.
  std::string Actual;
};

std::ostream& operator<<(std::ostream& os, const TWriterCase& c) {
  return os << c.Expected;
}

// Only these four fields are set; Color and any other members keep the values TFont gives them.
TFont MakeFont(const std::string& name, int size, int charset, unsigned style) {
  TFont font;
  font.Name = name;
  font.Size = size;
  font.Charset = charset;
  font.Style = style;
  return font;
}

}  // namespace

// ---- writers

class XmlWriterTable : public ::testing::TestWithParam<TWriterCase> {};

TEST_P(XmlWriterTable, Writes) {
  EXPECT_EQ(GetParam().Expected, GetParam().Actual);
}

// XmlElement inserts its content as is, while XmlStringElement escapes '&', '<' and '>' but leaves
// quotes. XmlCData splits at each "]]>", so "x]]>y" becomes a section ending in "]]" and one
// starting with ">y". Integers wider than 32 bits are written. XmlStringsElement ends each line
// with CRLF inside one section, so {"a","b]]>c",""} gives "a\r\nb]]>c\r\n\r\n" before splitting.
INSTANTIATE_TEST_SUITE_P(
    Elements, XmlWriterTable,
    ::testing::Values(
        TWriterCase{"<A><![CDATA[x]]></A>", XmlElement("A", "<![CDATA[x]]>")},
        TWriterCase{"<N>a &amp; b &lt;c&gt; 'd' \"e\"</N>",
                    XmlStringElement("N", "a & b <c> 'd' \"e\"")},
        TWriterCase{"<N></N>", XmlStringElement("N", "")},
        TWriterCase{"&amp;lt;", XmlEscape("&lt;")},  // "&" first, so an entity is kept as text
        TWriterCase{"<I>-42</I>", XmlIntegerElement("I", -42)},
        TWriterCase{"<I>4294967296</I>", XmlIntegerElement("I", 4294967296LL)},
        TWriterCase{"<B>1</B>", XmlBooleanElement("B", true)},
        TWriterCase{"<B>0</B>", XmlBooleanElement("B", false)},
        TWriterCase{"<![CDATA[a <&> \r\nb]]>", XmlCData("a <&> \r\nb")},
        TWriterCase{"<![CDATA[x]]]]><![CDATA[>y]]>", XmlCData("x]]>y")},
        TWriterCase{"<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>", XmlCData("]]>]]>")},
        TWriterCase{"<POS><X>10</X><Y>-20</Y></POS>", XmlPointElement("POS", TPoint{10, -20})},
        TWriterCase{
            "<FONT><NAME>Times New Roman</NAME><SIZE>12</SIZE><CHARSET>238</CHARSET><BOLD>1</BOLD>"
            "<ITALIC>0</ITALIC><UNDERLINE>1</UNDERLINE><STRIKEOUT>0</STRIKEOUT></FONT>",
            XmlFontElement(MakeFont("Times New Roman", 12, 238, fsBold | fsUnderline))},
        TWriterCase{"<FONT><NAME>A &amp; B</NAME><SIZE>8</SIZE><CHARSET>1</CHARSET><BOLD>0</BOLD>"
                    "<ITALIC>1</ITALIC><UNDERLINE>0</UNDERLINE><STRIKEOUT>1</STRIKEOUT></FONT>",
                    XmlFontElement(MakeFont("A & B", 8, 1, fsItalic | fsStrikeOut))},
        TWriterCase{"<T><![CDATA[a\r\nb]]]]><![CDATA[>c\r\n\r\n]]></T>",
                    XmlStringsElement("T", {"a", "b]]>c", ""})},
        TWriterCase{"<T><![CDATA[]]></T>", XmlStringsElement("T", {})}));

// Day 45292 is 1 January 2024; day 0 is 30 December 1899.
INSTANTIATE_TEST_SUITE_P(
    DateTimes, XmlWriterTable,
    ::testing::Values(TWriterCase{"<D><DATE>1/1/2024</DATE><TIME>12:00:00</TIME></D>",
                                  XmlDateTimeElement("D", 45292.5)},
                      TWriterCase{"<D><DATE>12/30/1899</DATE><TIME>0:00:00</TIME></D>",
                                  XmlDateTimeElement("D", 0.0)},
                      TWriterCase{"<D><DATE>12/31/2024</DATE><TIME>23:59:59</TIME></D>",
                                  XmlDateTimeElement("D", 45657.99999)},
                      TWriterCase{
                          "<D><DATE>2/29/2024</DATE><TIME>9:05:03</TIME></D>",
                          XmlDateTimeElement("D", 45351 + (9 * 3600 + 5 * 60 + 3) / 86400.0)},
                      // Rounds to the millisecond first, so a hair before midnight is the next day.
                      TWriterCase{"<D><DATE>12/31/1899</DATE><TIME>0:00:00</TIME></D>",
                                  XmlDateTimeElement("D", 0.9999999999)},
                      // Before day 0 the fraction still is the time of day.
                      TWriterCase{"<D><DATE>12/29/1899</DATE><TIME>6:00:00</TIME></D>",
                                  XmlDateTimeElement("D", -1.25)},
                      TWriterCase{"<D><DATE>1/1/0001</DATE><TIME>0:00:00</TIME></D>",
                                  XmlDateTimeElement("D", -693593.0)},
                      TWriterCase{"<D><DATE>12/30/1899</DATE><TIME>0:00:00</TIME></D>",
                                  XmlDateTimeElement("D", 1e12)}));

// ---- readers

TEST(XmlFontRead, EveryStyleCombinationRoundTrips) {
  // Every value from 0 to 15 must read back unchanged, so the four written style flags cover these
  // four bits.
  for (unsigned style = 0; style < 16; ++style) {
    const TFont written =
        MakeFont("Caf\xC3\xA9 <Sans> & Co", 10 + static_cast<int>(style), 186, style);
    TFont read = MakeFont("other", 1, 2, ~0u);  // every style set beforehand: reading clears them
    // Color is not among the written children, so the reader has to leave it alone.
    read.Color = 0x123456;
    TXmlSnippet snippet(XmlFontElement(written));
    ReadXmlFont(snippet.Top(), read);
    EXPECT_EQ(written.Name, read.Name);
    EXPECT_EQ(written.Size, read.Size);
    EXPECT_EQ(written.Charset, read.Charset);
    EXPECT_EQ(style, read.Style) << "style " << style;
    EXPECT_EQ(0x123456u, read.Color);
  }
}

TEST(XmlFontRead, MissingChildrenKeepFieldsAndUnknownOnesAreSkipped) {
  TFont font = MakeFont("Arial", 9, 1, fsItalic);
  TXmlSnippet snippet(
      "<FONT><SIZE>14</SIZE><COLOR>255</COLOR><bold>1</bold><UNDERLINE>2</UNDERLINE></FONT>");
  // NAME and CHARSET are absent and keep their values, COLOR is skipped, and UNDERLINE 2 counts as
  // set. The style is rebuilt from its children, so fsItalic is cleared even though ITALIC is
  // absent.
  ReadXmlFont(snippet.Top(), font);
  EXPECT_EQ("Arial", font.Name);
  EXPECT_EQ(14, font.Size);
  EXPECT_EQ(1, font.Charset);
  EXPECT_EQ(static_cast<unsigned>(fsUnderline), font.Style);  // lower-case "bold" is not BOLD
}

TEST(XmlFontRead, NonIntegerSizeRaises) {
  TFont font;
  TXmlSnippet snippet("<FONT><SIZE>big</SIZE></FONT>");
  EXPECT_THROW(ReadXmlFont(snippet.Top(), font), EConvertError);
}

TEST(XmlPointRead, RoundTripsAndKeepsMissingCoordinates) {
  // The int32 extremes check that both signs survive the integer text.
  for (TPoint written : {TPoint{0, 0}, TPoint{10, -20}, TPoint{2147483647, -2147483647 - 1}}) {
    TPoint read{5, 6};
    ReadXmlPoint(TXmlSnippet(XmlPointElement("P", written)).Top(), read);
    EXPECT_EQ(written, read);
  }
  TPoint point{5, 6};
  // Each read changes only the coordinates present, so the point builds up across the three reads.
  ReadXmlPoint(TXmlSnippet("<P><Y>9</Y></P>").Top(), point);
  EXPECT_EQ((TPoint{5, 9}), point);
  ReadXmlPoint(TXmlSnippet("<P><X>-3</X></P>").Top(), point);
  EXPECT_EQ((TPoint{-3, 9}), point);
  ReadXmlPoint(TXmlSnippet("<P></P>").Top(), point);
  EXPECT_EQ((TPoint{-3, 9}), point);
}

struct TDateTimeCase {
  double Written;
  double Read;  // the value cut to the second
};

std::ostream& operator<<(std::ostream& os, const TDateTimeCase& c) {
  return os << c.Written;
}

class XmlDateTimeRoundTrip : public ::testing::TestWithParam<TDateTimeCase> {
 protected:
  // Shared by both tests, so the same table runs under the default locale and under a German one.
  void Check() {
    TXmlSnippet snippet(XmlDateTimeElement("D", GetParam().Written));
    EXPECT_DOUBLE_EQ(GetParam().Read, ReadXmlDateTime(snippet.Top()));
  }
};

TEST_P(XmlDateTimeRoundTrip, ReadsBackToTheSecond) {
  Check();
}

TEST_P(XmlDateTimeRoundTrip, ReadsBackToTheSecondUnderAGermanLocale) {
  TLocaleGuard guard;
  // Locale names differ between systems, so several spellings are tried before skipping.
  if (!guard.Switch({"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro", "German_Germany.1252"}))
    GTEST_SKIP() << "no German locale on this machine";
  Check();
}

// One second as a fraction of a day.
constexpr double kSecond = 1.0 / 86400;

// Written fractions of a second are cut, not rounded: 3723.4 and 3723.9 seconds both read back as
// 3723. Negative day counts keep a positive time of day, so -1.25 and -700.5 survive the round
// trip.
INSTANTIATE_TEST_SUITE_P(
    Values, XmlDateTimeRoundTrip,
    ::testing::Values(TDateTimeCase{45292.5, 45292.5}, TDateTimeCase{0, 0},
                      TDateTimeCase{45351 + 3723 * kSecond, 45351 + 3723 * kSecond},
                      TDateTimeCase{45351 + 3723.4 * kSecond, 45351 + 3723 * kSecond},
                      TDateTimeCase{45351 + 3723.9 * kSecond, 45351 + 3723 * kSecond},
                      TDateTimeCase{36526 + 86399 * kSecond, 36526 + 86399 * kSecond},
                      TDateTimeCase{-1.25, -1.25}, TDateTimeCase{-700.5, -700.5},
                      TDateTimeCase{2958465 + 86399 * kSecond, 2958465 + 86399 * kSecond},
                      TDateTimeCase{-693593, -693593}));

struct TDateTimeText {
  std::string Date;
  std::string Time;
  double Expected;
};

std::ostream& operator<<(std::ostream& os, const TDateTimeText& c) {
  return os << c.Date << ' ' << c.Time;
}

class XmlDateTimeReadTable : public ::testing::TestWithParam<TDateTimeText> {};

TEST_P(XmlDateTimeReadTable, Reads) {
  TXmlSnippet snippet("<D><DATE>" + GetParam().Date + "</DATE><TIME>" + GetParam().Time +
                      "</TIME></D>");
  EXPECT_DOUBLE_EQ(GetParam().Expected, ReadXmlDateTime(snippet.Top()));
}

// Any date or time that is out of range or badly formed reads as 0, including a 29th of February
// in a non-leap year, month 13, day 32, hour 24, minute 60, missing seconds, other separators,
// empty text and trailing characters. 45292.25 is a quarter day, six hours.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlDateTimeReadTable,
    ::testing::Values(
        TDateTimeText{"01/01/2024", "06:00:00", 45292.25},  // leading zeros are fine
        TDateTimeText{"2/29/2024", "0:00:00", 45351}, TDateTimeText{"2/29/2023", "0:00:00", 0},
        TDateTimeText{"13/1/2024", "0:00:00", 0}, TDateTimeText{"1/32/2024", "0:00:00", 0},
        TDateTimeText{"0/1/2024", "0:00:00", 0}, TDateTimeText{"1/1/0", "0:00:00", 0},
        TDateTimeText{"1.1.2024", "0:00:00", 0}, TDateTimeText{"2024-01-01", "0:00:00", 0},
        TDateTimeText{"1/1/2024", "24:00:00", 0}, TDateTimeText{"1/1/2024", "12:60:00", 0},
        TDateTimeText{"1/1/2024", "12:00", 0}, TDateTimeText{"1/1/2024", "12.00.00", 0},
        TDateTimeText{"1/1/2024", "", 0}, TDateTimeText{"", "12:00:00", 0},
        TDateTimeText{"1/1/2024x", "12:00:00", 0}));

TEST(XmlDateTimeRead, MissingChildGivesZero) {
  // Both DATE and TIME are required; either one alone gives 0.
  EXPECT_EQ(0.0, ReadXmlDateTime(TXmlSnippet("<D><DATE>1/1/2024</DATE></D>").Top()));
  EXPECT_EQ(0.0, ReadXmlDateTime(TXmlSnippet("<D><TIME>1:00:00</TIME></D>").Top()));
}

// ---- CDATA and multi-line texts

class XmlCDataRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(XmlCDataRoundTrip, ReadsBackUnchanged) {
  TXmlSnippet snippet(XmlElement("T", XmlCData(GetParam())));
  EXPECT_EQ(GetParam(), snippet.Top().AsString());
}

// The values put "]]>" at the start, the end and twice in a row, and "x]]" and ">y" hold only part
// of it.
INSTANTIATE_TEST_SUITE_P(Texts, XmlCDataRoundTrip,
                         ::testing::Values("a]]>b", "]]>", "]]>]]>", "]]]>>", "x]]", ">y", "",
                                           "<A>&amp;</A>", "line 1\r\nline ]]> 2\r\n"));

TEST(XmlCDataJoin, AdjacentSectionsJoinButTextNodesDoNot) {
  // The blank text between the sections makes no node, so the two CDATA sections are adjacent and
  // join. A nonblank text node ends the join, and leading text takes no CDATA after it, which is
  // how a split section from XmlCData reads back whole.
  EXPECT_EQ("ab", TXmlSnippet("<T><![CDATA[a]]>\r\n  <![CDATA[b]]></T>").Top().AsString());
  EXPECT_EQ("a", TXmlSnippet("<T><![CDATA[a]]>t<![CDATA[b]]></T>").Top().AsString());
  EXPECT_EQ("t", TXmlSnippet("<T>t<![CDATA[b]]></T>").Top().AsString());
}

TEST(XmlStrings, RoundTripKeepsEveryLine) {
  const std::vector<std::string> cases[] = {
      {}, {""}, {"one"}, {"a", "", "b"}, {"select 1", "  where x ]]> y", "]]>", ""}};
  for (const std::vector<std::string>& lines : cases)
    EXPECT_EQ(lines, ReadXmlStrings(TXmlSnippet(XmlStringsElement("T", lines)).Top()));
}

TEST(XmlStrings, SplitsAtAnyLineBreak) {
  // "\r", "\n" and "\r\n" each end one line, and a break at the very end adds no empty line after
  // it.
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}),
            ReadXmlStrings(TXmlSnippet("<T><![CDATA[a\rb\nc\r\n]]></T>").Top()));
  EXPECT_EQ((std::vector<std::string>{"a", "", "b"}),
            ReadXmlStrings(TXmlSnippet("<T><![CDATA[a\n\nb]]></T>").Top()));
  EXPECT_EQ((std::vector<std::string>{}), ReadXmlStrings(TXmlSnippet("<T></T>").Top()));
}
