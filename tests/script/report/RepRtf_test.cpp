// The RTF report object: its members and their errors, the write rules, bookmarks, the
// header that Close adds, table rendering, and a small report compared with a golden file.
#include "script/report/RepRtf.h"

#include <gtest/gtest.h>

#include <functional>

#include "script/report/ReportTestSupport.h"
#include "support/ScriptedUserInteraction.h"

using namespace report_test;

namespace {

// The record list begins with LanguageId; MemberId reports -1 for InterfaceName and Members, so
// neither is a member of this report.
TEST(RtfReport, MembersStartWithTheRtfOnesAndHaveNoInterfaceName) {
  TKVAO_Rtf rtf;
  const auto& records = rtf.MemberRecords();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ("LanguageId", records.front().Spelling);
  std::vector<std::string> order;
  // Consecutive records with the same spelling collapse into one entry of the name order.
  for (const rMemberInfo& m : records)
    if (order.empty() || order.back() != m.Spelling) order.push_back(m.Spelling);
  const std::vector<std::string> expected = {
      "LanguageId",   "CodePage",   "CharacterSet",   "Width",        "Height",
      "RightMargin",  "LeftMargin", "TopMargin",      "BottomMargin", "DefineTable",
      "DefineColumn", "DefineCell", "CellKeepNext",   "DrawTable",    "Write",
      "Writeln",      "Text",       "DefineBookmark", "SetBookmark",  "CallBookmark",
      "New",          "Close",      "Title",          "DefineStyle"};
  EXPECT_EQ(expected, order);
  EXPECT_EQ(-1, MemberId(rtf, "InterfaceName"));
  EXPECT_EQ(-1, MemberId(rtf, "Members"));
}

// Sizes are in twips, the unit of RTF's \paperw and \margl words: 12240 by 15840 is 8.5 by 11
// inches, and each 1417 margin is about 2.5 cm.
TEST(RtfReport, DefaultsOfTheSettings) {
  TKVAO_Rtf rtf;
  const std::pair<const char*, int> sizes[] = {{"Width", 12240},     {"Height", 15840},
                                               {"LeftMargin", 1417}, {"RightMargin", 1417},
                                               {"TopMargin", 1417},  {"BottomMargin", 1417}};
  for (const auto& [name, value] : sizes) EXPECT_EQ(value, Get(rtf, name).AsInt()) << name;
  for (const char* name : {"CodePage", "LanguageId", "CharacterSet"})
    EXPECT_EQ("", Get(rtf, name).AsString()) << name;
  // Putting Width through the dispatch interface changes the public Width field from which Close
  // later builds the header.
  Put(rtf, "Width", I(16838));
  EXPECT_EQ(16838, rtf.Width);
}

// Each case: what the script did before, the failing call and the message it raises.
struct TErrorCase {
  const char* What;
  std::function<void(TKVAO_Rtf&)> Before;
  std::function<std::string(TKVAO_Rtf&)> Failing;
  const char* Message;
};

TEST(RtfReport, ErrorTexts) {
  TScriptedUserInteraction ui;
  const TErrorCase cases[] = {
      {"style twice",
       [](TKVAO_Rtf& r) {
         Do(r, "DefineStyle", {S("x"), S("a"), S("b")});
       },
       [](TKVAO_Rtf& r) {
         // The duplicate check looks at the name alone; empty prefix and suffix texts make no
         // difference.
         return ErrorOf(r, "DefineStyle", DISPATCH_METHOD, {S("x"), S(""), S("")});
       },
       "Style x is already defined !"},
      {"Default again", nullptr,
       [](TKVAO_Rtf& r) {
         // New defines Default, so defining it again clashes.
         return ErrorOf(r, "DefineStyle", DISPATCH_METHOD, {S("Default"), S(""), S("")});
       },
       "Style Default is already defined !"},
      {"unknown style", nullptr,
       [](TKVAO_Rtf& r) {
         // Style names are matched with letter case: "default" is unknown although Default exists.
         return ErrorOf(r, "Write", DISPATCH_METHOD, {S("default"), S("t")});
       },
       "Undefined style default !"},
      {"unknown style in Writeln", nullptr,
       [](TKVAO_Rtf& r) {
         return ErrorOf(r, "Writeln", DISPATCH_METHOD, {S("H9"), S("t")});
       },
       "Undefined style H9 !"},
      {"bookmark twice",
       [](TKVAO_Rtf& r) {
         Do(r, "DefineBookmark", {S("b"), S("B")});
       },
       [](TKVAO_Rtf& r) {
         return ErrorOf(r, "DefineBookmark", DISPATCH_METHOD, {S("b"), S("again")});
       },
       "Bookmark b is already defined !"},
      {"unknown bookmark target",
       [](TKVAO_Rtf& r) {
         // SetBookmark takes the name, not the caption: "B" is the caption of bookmark b.
         Do(r, "DefineBookmark", {S("b"), S("B")});
       },
       [](TKVAO_Rtf& r) { return ErrorOf(r, "SetBookmark", DISPATCH_METHOD, {S("B")}); },
       "Undefined bookmark B !"},
      {"unknown bookmark link", nullptr,
       [](TKVAO_Rtf& r) { return ErrorOf(r, "CallBookmark", DISPATCH_METHOD, {S("zz")}); },
       "Undefined bookmark zz !"},
      {"table member before DefineTable", nullptr,
       [](TKVAO_Rtf& r) { return ErrorOf(r, "DefineColumn", DISPATCH_METHOD, {I(1)}); },
       "No table is defined; call DefineTable first"},
      {"cells without columns",
       [](TKVAO_Rtf& r) {
         // The returned table is not kept; the report's own DefineColumn, DefineCell and DrawTable
         // act on the table DefineTable made.
         Call(r, "DefineTable", {B(false), B(false)});
         Do(r, "DefineCell", {I(0), I(0), S("a")});
       },
       [](TKVAO_Rtf& r) { return ErrorOf(r, "DrawTable", DISPATCH_METHOD, {}); },
       "The table has cells but no columns"},
      {"cell beyond the columns",
       [](TKVAO_Rtf& r) {
         Call(r, "DefineTable", {B(false), B(false)});
         Do(r, "DefineColumn", {I(1)});
         // Column indexes start at 0, so with one column the index 1 lies beyond it.
         Do(r, "DefineCell", {I(0), I(1), S("a")});
       },
       [](TKVAO_Rtf& r) { return ErrorOf(r, "DrawTable", DISPATCH_METHOD, {}); },
       "Cell 0, 1 lies beyond the 1 columns of the table"},
      {"columns without width",
       [](TKVAO_Rtf& r) {
         Call(r, "DefineTable", {B(false), B(false)});
         Do(r, "DefineColumn", {I(256)});  // kept in 8 bits: 0
         Do(r, "DefineCell", {I(0), I(0), S("a")});
       },
       [](TKVAO_Rtf& r) { return ErrorOf(r, "DrawTable", DISPATCH_METHOD, {}); },
       "The columns of the table have no width"},
  };
  for (const TErrorCase& c : cases) {
    TKVAO_Rtf rtf;
    Do(rtf, "New");
    if (c.Before) c.Before(rtf);
    EXPECT_EQ(c.Message, c.Failing(rtf)) << c.What;
  }
  // Without New the report has no document, so even a plain Write fails.
  TKVAO_Rtf fresh;
  EXPECT_EQ("The report has no document before New",
            ErrorOf(fresh, "Write", DISPATCH_METHOD, {S("a")}));
}

TEST(RtfReport, WriteRules) {
  TKVAO_Rtf rtf;
  // The name passed to New is the one Name() returns.
  Do(rtf, "New", {S("name")});
  EXPECT_EQ("name", rtf.Name());
  // Default wraps the text in "\pard\fs24 " and "\par", and Writeln adds one more "\par", giving
  // the first expected line.
  Do(rtf, "Writeln", {S("Default"), S("abc")});
  // Each "\r\n" inside the text becomes "\par " with a trailing space.
  Do(rtf, "Write", {S("a\r\nb\r\n")});
  // Without a style, Writeln adds just "\par" to the text.
  Do(rtf, "Writeln", {S("plain")});
  Do(rtf, "Write", {S("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")});
  Do(rtf, "DefineStyle", {S("x"), S("<"), S(">")});
  Do(rtf, "DefineStyle", {S("X"), S("["), S("]")});  // names differ in letter case only
  // The exact spelling picks the style, so the text is wrapped in "[" and "]", not "<" and ">".
  Do(rtf, "Write", {S("X"), S("t")});
  const std::vector<std::string> expected = {"\\pard\\fs24 abc\\par\\par", "a\\par b\\par ",
                                             "plain\\par",
                                             "caf\\u233? \\u8364? \\u-10179?\\u-8704?", "[t]"};
  // Each Write or Writeln call adds exactly one line to the document, even when its text holds
  // line breaks.
  EXPECT_EQ(expected, rtf.Document().Lines());
  // Text joins the lines with "\r\n": the first line has 22 characters, so the first 24 are that
  // line and its line end.
  EXPECT_EQ("\\pard\\fs24 abc\\par\\par\r\n", Get(rtf, "Text").AsString().substr(0, 24));
}

// New empties the document and drops the styles defined before it, leaving Default.
TEST(RtfReport, NewStartsOverWithOnlyTheDefaultStyle) {
  TKVAO_Rtf rtf;
  Do(rtf, "New");
  Do(rtf, "DefineStyle", {S("h1"), S("{"), S("}")});
  Do(rtf, "Write", {S("old")});
  Do(rtf, "New");
  EXPECT_EQ("", Get(rtf, "Text").AsString());
  EXPECT_EQ("Undefined style h1 !", ErrorOf(rtf, "Write", DISPATCH_METHOD, {S("h1"), S("t")}));
  Do(rtf, "Write", {S("Default"), S("t")});
}

TEST(RtfReport, CloseAddsHeaderAndClosingBrace) {
  TKVAO_Rtf rtf;
  Do(rtf, "New");
  Do(rtf, "Write", {S("body")});
  // Before Close, Text holds just the body lines, each ended by "\r\n".
  EXPECT_EQ("body\r\n", Get(rtf, "Text").AsString());
  Put(rtf, "CodePage", S("1252"));
  Put(rtf, "LanguageId", S("1033"));
  Put(rtf, "CharacterSet", S("238"));
  Put(rtf, "Width", I(16838));
  Put(rtf, "Height", I(11906));
  Put(rtf, "TopMargin", I(567));
  // Portrait false adds \landscape as the last word of the header.
  rtf.Portrait = false;
  Do(rtf, "Close");
  const std::string text = Get(rtf, "Text").AsString();
  // CodePage follows \ansicpg, LanguageId follows \deflang, and CharacterSet is the \fcharset of
  // each of the three fonts; Width and Height become \paperw and \paperh, and TopMargin 567
  // becomes \margt, followed by the body and a closing brace.
  const std::string expected =
      "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\\deflangfe1024"
      "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238 Arial;}{\\f1\\froman\\fprq2\\fcharset238 "
      "Times New Roman;}{\\f2\\fmodern\\fprq2\\fcharset238 Courier New;}}"
      "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
      "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;"
      "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue128;"
      "\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
      "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
      "\\red192\\green192\\blue192;}"
      "\\paperw16838\\paperh11906\\margl1417\\margr1417\\margt567\\margb1417"
      "\\deftab708\\widowctrl\\ftnbj\\aenddoc\\hyphhotz425\\formshade\\viewkind1\\viewscale117"
      "\\viewzk2\\pgbrdrhead\\pgbrdrfoot\\fet0\\sectd\\linex0\\headery709\\footery709\\colsx709"
      "\\endnhere\\sectdefaultcl\\landscape\r\n"
      "body\r\n}\r\n";
  EXPECT_EQ(expected, text);
}

// Both members return markup: SetBookmark wraps the caption in bookmark start and end groups, and
// CallBookmark gives a REF field on the name whose shown result is the caption.
TEST(RtfReport, BookmarkMarkup) {
  TKVAO_Rtf rtf;
  Do(rtf, "New");
  Do(rtf, "DefineBookmark", {S("t1"), S("Customers")});
  EXPECT_EQ("{\\*\\bkmkstart t1}Customers{\\*\\bkmkend t1}",
            Call(rtf, "SetBookmark", {S("t1")}).AsString());
  EXPECT_EQ("{\\field {\\*\\fldinst REF t1\\\\h\\\\*MERGEFORMAT }{\\fldrslt Customers}}",
            Call(rtf, "CallBookmark", {S("t1")}).AsString());
  EXPECT_TRUE(rtf.Document().Lines().empty());  // markup is returned, not written
}

// Cells defined out of order are drawn row by row; a cell widens over the empty columns to its
// right, and a row with no cells becomes one cell across the table.
TEST(RtfReport, TableSpansEmptyRowsAndHeads) {
  TKVAO_Rtf rtf;
  Do(rtf, "New");
  Call(rtf, "DefineTable", {B(true), B(false)});
  // Weights 1, 1 and 2 share four units of (12240 - 2834 - 72) / 4 = 2333 twips, 2834 being the
  // two 1417 margins, so the cell edges fall at 2333, 4666 and 9332.
  for (int w : {1, 1, 2}) Do(rtf, "DefineColumn", {I(w)});
  Do(rtf, "DefineCell", {I(2), I(1), S("X")});
  Do(rtf, "DefineCell", {I(0), I(2), S("C")});
  Do(rtf, "DefineCell", {I(0), I(0), S("A")});
  Do(rtf, "DrawTable");
  // Every row definition starts with this prefix.
  const std::string d = "\\pard\\fs20\\trowd\\trql\\trgaph108\\trrh20\\trleft0";
  // The head row is bold, kept with the next row and shaded 1000; data cells get \b0 and shading
  // 0, and the empty row has no shading word.
  const std::vector<std::string> expected = {
      d + "\\clvertalc\\clshdng1000\\clbrdrt\\brdrdb\\clbrdrl\\brdr\\clbrdrl\\brdrdb"
          "\\clbrdrb\\brdrth\\clbrdrr\\brdrth\\cellx4666"
          "\\clvertalc\\clshdng1000\\clbrdrt\\brdrdb\\clbrdrl\\brdr\\clbrdrb\\brdrth"
          "\\clbrdrr\\brdrdb\\cellx9332",
      "\\b A\\pard\\keepn\\intbl\\cell\\b C\\pard\\keepn\\intbl\\cell\\row",
      d + "\\clvertalc\\clbrdrl\\brdr\\clbrdrl\\brdrdb\\clbrdrb\\brdrth\\clbrdrr\\brdrdb"
          "\\cellx9332",
      "\\pard\\keepn\\intbl\\cell\\row",
      d + "\\clvertalc\\clshdng0\\clbrdrl\\brdr\\clbrdrl\\brdrdb\\clbrdrb\\brdrdb"
          "\\clbrdrr\\brdrth\\cellx2333"
          "\\clvertalc\\clshdng0\\clbrdrl\\brdr\\clbrdrb\\brdrdb\\clbrdrr\\brdrdb\\cellx9332",
      "\\b0\\pard\\intbl\\cell\\b0 X\\pard\\intbl\\cell\\row"};
  EXPECT_EQ(expected, rtf.Document().Lines());
}

// With Shading and Borders off, a cell definition keeps only \clvertalc and its edge; the second
// DefineTable flag makes the first column bold, and CellKeepNext adds \keepn to the data cells.
TEST(RtfReport, TableWithoutShadingOrBordersAndWithKeepNext) {
  TKVAO_Rtf rtf;
  rtf.Shading = false;
  rtf.Borders = false;
  Do(rtf, "New");
  // CallMember gives the whole call result; its Value holds the table, which is cast to TRtfTable
  // to check its type.
  TCallResult table = CallMember(rtf, "DefineTable", DISPATCH_METHOD, {B(false), B(true)});
  auto* t = dynamic_cast<TRtfTable*>(static_cast<TKVAO*>(table.Value.AsDispatch()));
  ASSERT_NE(nullptr, t);
  Do(*t, "DefineColumn", {I(1)});
  Do(*t, "DefineColumn", {I(3)});
  Put(*t, "CellKeepNext", B(true));
  Do(*t, "DefineCell", {I(0), I(0), S("k")});
  Do(*t, "DefineCell", {I(0), I(1), S("v")});
  Do(*t, "Draw");
  // unit = (12240 - 2834 - 72) / 4 = 2333
  const std::vector<std::string> expected = {
      "\\pard\\fs20\\trowd\\trql\\trgaph108\\trrh20\\trleft0\\clvertalc\\cellx2333"
      "\\clvertalc\\cellx9332",
      "\\b k\\pard\\keepn\\intbl\\cell\\b0 v\\pard\\keepn\\intbl\\cell\\row"};
  EXPECT_EQ(expected, rtf.Document().Lines());
}

// A second cell at a position already used is dropped, and Close on the table removes its cells,
// so a later Draw adds no lines.
TEST(RtfReport, DrawKeepsOneCellPerPositionAndCloseEmptiesTheTable) {
  TKVAO_Rtf rtf;
  rtf.Borders = false;
  rtf.Shading = false;
  Do(rtf, "New");
  TCallResult table = CallMember(rtf, "DefineTable", DISPATCH_METHOD, {B(false), B(false)});
  auto* t = dynamic_cast<TRtfTable*>(static_cast<TKVAO*>(table.Value.AsDispatch()));
  ASSERT_NE(nullptr, t);
  Do(*t, "DefineColumn", {I(1)});
  Do(*t, "DefineCell", {I(0), I(0), S("first")});
  Do(*t, "DefineCell", {I(0), I(0), S("second")});
  Do(*t, "Draw");
  // One row definition line and one line of cells.
  ASSERT_EQ(2u, rtf.Document().Lines().size());
  EXPECT_EQ("\\b0 first\\pard\\intbl\\cell\\row", rtf.Document().Lines()[1]);
  Do(*t, "Close");
  Do(*t, "Draw");  // no cells: nothing drawn
  EXPECT_EQ(2u, rtf.Document().Lines().size());
}

// The script uses styles, a bookmark link, a line break inside text and a three-column table with
// an empty cell, and the closed text is compared with a golden file.
TEST(RtfReport, SmallReportMatchesGoldenFile) {
  TScriptedUserInteraction ui;
  TKVAO_Rtf rtf;
  const std::string script = R"js(
function Main() {
  Rtf.New("golden");
  Rtf.Title = "Shop";
  Rtf.CodePage = "1252";
  Rtf.LanguageId = "1033";
  Rtf.CharacterSet = "0";
  Rtf.DefineStyle("Title", "\\pard\\qc\\f0\\fs40\\b\\cf9 ", "\\b0\\cf0\\par");
  Rtf.DefineStyle("Heading", "\\pard\\sb240\\sa120\\keepn\\f0\\fs28\\b ", "\\b0\\par");
  Rtf.Writeln("Title", Rtf.Title + " data dictionary");
  Rtf.DefineBookmark("CUSTOMER", "Customer");
  Rtf.Writeln("Default", "Tables: " + Rtf.CallBookmark("CUSTOMER"));
  Rtf.Write("Heading", Rtf.SetBookmark("CUSTOMER"));
  Rtf.Writeln("Default", "People who order.\r\nCaf\u00e9 owners too.");
  var t = Rtf.DefineTable(true, false);
  Rtf.DefineColumn(30);
  Rtf.DefineColumn(30);
  Rtf.DefineColumn(40);
  t.DefineHeadCell(0, 0, "Column");
  t.DefineHeadCell(0, 1, "Type");
  t.DefineHeadCell(0, 2, "Description");
  t.DefineCell(1, 0, "CUST_ID");
  t.DefineCell(1, 1, "INTEGER");
  t.DefineCell(1, 2, "Key");
  t.DefineCell(2, 0, "NAME");
  t.DefineCell(2, 1, "VARCHAR(40)");
  t.Draw();
  Rtf.Writeln("Default", "");
  Rtf.Close();
}
)js";
  // The engine sees the report under the name Rtf.
  ASSERT_EQ("", RunJScript(script, {{"Rtf", &rtf}}));
  ExpectGolden("small.rtf", rtf.Document().Text());
}

}  // namespace
