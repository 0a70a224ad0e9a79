/*
 * Table-driven and single-case checks of the text helpers: trimmed case-blind comparison using
 * simple Unicode case mapping, and upper and lower casing beyond ASCII. They also cover splitting
 * ';' lists, case-blind replacement and CRLF line handling. The last group covers UTF-8 validation
 * with a Windows-1252 fallback, byte-limited UTF-8 prefixes, integer parsing and the range of
 * random positions.
 */
#include "core/tools.h"

#include <gtest/gtest.h>

struct SameTextCase {
  const char* a;
  const char* b;
  bool expected;
};

class SameTextTable : public ::testing::TestWithParam<SameTextCase> {};

// Each row runs as its own test instance. The message quotes both texts so that leading and
// trailing spaces are visible.
TEST_P(SameTextTable, ComparesTrimmedWithoutCase) {
  const auto& c = GetParam();
  EXPECT_EQ(c.expected, SameText(c.a, c.b)) << "'" << c.a << "' vs '" << c.b << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameTextTable,
    ::testing::Values(SameTextCase{"  Customer ", "CUSTOMER", true},
                      SameTextCase{"\tA\r\n", "a", true},
                      SameTextCase{"Straße", "STRASSE",
                                   false},  // simple case mapping, no expansion
                      SameTextCase{"Čtenář", "ČTENÁŘ", true}, SameTextCase{"Ωmega", "ωMEGA", true},
                      SameTextCase{"Order", "Orders", false}, SameTextCase{"", "  ", true},
                      SameTextCase{"a b", "ab", false},
                      // Only letters match across case: '@' and '`' differ by the case bit.
                      SameTextCase{"a@", "A`", false}, SameTextCase{"[x]", "{X}", false},
                      SameTextCase{"Žluť", "zlut", false}, SameTextCase{"aŽ", "AŽ", true},
                      // Texts that differ in length, or first differ in an ASCII pair.
                      SameTextCase{"abc", "ABD", false}, SameTextCase{"ab", "abž", false},
                      SameTextCase{"ž", "", false}, SameTextCase{"Xž", "xŽ", true},
                      // An ASCII letter may equal a non-ASCII one upper-cased.
                      SameTextCase{"Iı", "ii", true}, SameTextCase{"a\xff", "A\xff", true}));

TEST(Tools, UpperAndLowerCaseBeyondAscii) {
  EXPECT_EQ("ŽLUŤOUČKÝ KŮŇ", UpperCase("žluťoučký kůň"));
  EXPECT_EQ("éàü", LowerCase("ÉÀÜ"));
  EXPECT_EQ("ABC_1", UpperCase("abc_1"));
  // An invalid byte passes through unchanged.
  EXPECT_EQ(std::string("A\xff"
                        "B"),
            UpperCase(std::string("a\xff"
                                  "b")));
}

// Splits on ';', trims and upper-cases each item, and drops empty items, including the one after a
// trailing ';'.
TEST(Tools, SplitListTrimsUppercasesAndDropsEmpty) {
  EXPECT_EQ((TStrings{"SELECT", "FROM", "WHERE"}), SplitList(" select ;from;; Where ;"));
  EXPECT_TRUE(SplitList("").empty());
  EXPECT_TRUE(SplitList(" ; ;").empty());
}

TEST(Tools, ReplaceAllIgnoresCase) {
  EXPECT_EQ("pk_ORDERS", ReplaceAll("pk_%TableName%", "%tablename%", "ORDERS"));
  EXPECT_EQ("a-b-c", ReplaceAll("a%X%b%x%c", "%x%", "-"));
  EXPECT_EQ("unchanged", ReplaceAll("unchanged", "", "x"));
  // The replacement is not scanned again.
  EXPECT_EQ("%x%%x%", ReplaceAll("%x%", "%X%", "%x%%x%"));
  // A text lacking a non-letter of the searched text stays; one holding it is searched.
  EXPECT_EQ("no marker here", ReplaceAll("no marker here", "%x%", "-"));
  // The text holds '%', so it is searched; nothing matches, and it stays as it was.
  EXPECT_EQ("a%b", ReplaceAll("a%b", "%x%", "-"));
  // Matching ignores case, while text outside the match keeps its own case, so "pk_Orders" keeps
  // its "p" and "rders".
  EXPECT_EQ("pK-Orders", ReplaceAll("pk_Orders", "K_O", "K-O"));
  EXPECT_EQ("čaj-", ReplaceAll("čaj_KÁVY", "_kávy", "-"));
}

TEST(Tools, SameLinesIsCaseSensitive) {
  EXPECT_TRUE(SameLines({"a", "b"}, {"a", "b"}));
  EXPECT_FALSE(SameLines({"a", "b"}, {"a", "B"}));
  // A trailing empty line still counts, so a list of one line and a list of two differ.
  EXPECT_FALSE(SameLines({"a"}, {"a", ""}));
}

TEST(Tools, LinesSplitAndJoinWithCrLf) {
  // Both CRLF and LF end a line, and an inner empty line is kept, but the final terminator adds no
  // empty item. JoinLines ends every line with CRLF, the last one included.
  EXPECT_EQ((TStrings{"a", "", "b", "c"}), SplitLines("a\r\n\r\nb\nc\r\n"));
  EXPECT_EQ("a\r\nb\r\n", JoinLines({"a", "b"}));
}

TEST(Tools, Utf8AndWindows1252) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("Kč €"));
  EXPECT_FALSE(IsValidUtf8("Z\xe1kazn\xedk"));  // Windows-1252 bytes
  EXPECT_FALSE(IsValidUtf8("\xc3"));            // truncated sequence
  EXPECT_FALSE(IsValidUtf8("\xc0\xaf"));        // overlong form
  EXPECT_EQ("Zákazník", EnsureUtf8("Z\xe1kazn\xedk"));
  EXPECT_EQ("€ „x“", Cp1252ToUtf8("\x80 \x84x\x93"));
  // Text that is already valid UTF-8 passes through EnsureUtf8 unchanged.
  EXPECT_EQ("Zákazník", EnsureUtf8("Zákazník"));
}

// Returns a prefix of at most n bytes, cut back to a sequence start. With n = 2 the cut falls
// inside é (bytes 2 and 3) and gives "a"; with n = 5 it falls inside € (bytes 4 to 6) and gives
// "aé".
TEST(Tools, Utf8PrefixNeverCutsASequence) {
  std::string text = "aé€";  // 1 + 2 + 3 bytes
  EXPECT_EQ("a", Utf8Prefix(text, 2));
  EXPECT_EQ("aé", Utf8Prefix(text, 3));
  EXPECT_EQ("aé", Utf8Prefix(text, 5));
  EXPECT_EQ(text, Utf8Prefix(text, 6));
}

TEST(Tools, StrToInt) {
  long long v = 0;
  // Surrounding spaces are trimmed and a sign is accepted, while trailing letters or empty input
  // make the parse fail.
  EXPECT_TRUE(TryStrToInt(" 12 ", v));
  EXPECT_EQ(12, v);
  EXPECT_TRUE(TryStrToInt("-7", v));
  EXPECT_EQ(-7, v);
  EXPECT_FALSE(TryStrToInt("abc", v));
  EXPECT_FALSE(TryStrToInt("12x", v));
  EXPECT_FALSE(TryStrToInt("", v));
}

TEST(Tools, RandomPositionStaysInRange) {
  for (int i = 0; i < 200; ++i) {
    // Across 200 draws, each coordinate is checked with Between against 20 and 219.
    TPoint p = RandomPosition();
    EXPECT_TRUE(Between(p.X, 20, 219) && Between(p.Y, 20, 219)) << p.X << "," << p.Y;
  }
}
