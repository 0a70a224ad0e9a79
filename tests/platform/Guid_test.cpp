/*
 * Tests the text form of TGuid: NewGuid gives 38 characters in braces with version digit 4 and
 * variant 8 to B, and the text parses back to an equal value. Parsing accepts text without braces
 * and in any letter case, while GuidToString writes upper case in braces. Malformed text yields an
 * empty optional.
 */
#include "platform/Guid.h"

#include <gtest/gtest.h>

#include <regex>

TEST(Guid, TextFormIsRegistryFormAndRoundTrips) {
  TGuid g = NewGuid();
  std::string text = GuidToString(g);
  EXPECT_EQ(38u, text.size());
  EXPECT_TRUE(std::regex_match(
      text,
      std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})")))
      << text;
  auto back = StringToGuid(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(g, *back);
}

TEST(Guid, NewGuidsDiffer) {
  EXPECT_NE(GuidToString(NewGuid()), GuidToString(NewGuid()));
}

TEST(Guid, ParsesKnownTextIntoFieldOrder) {
  auto g = StringToGuid("{00112233-4455-6677-8899-aabbccddeeff}");
  ASSERT_TRUE(g.has_value());
  // Data1 is stored little-endian, so text byte 33 lands in Bytes[0], while the Data4 bytes keep
  // text order.
  EXPECT_EQ(0x33, g->Bytes[0]);  // Data1 is little-endian
  EXPECT_EQ(0x88, g->Bytes[8]);  // Data4 in text order
  EXPECT_EQ("{00112233-4455-6677-8899-AABBCCDDEEFF}", GuidToString(*g));
}

TEST(Guid, ParsesTextWithoutBracesInAnyLetterCase) {
  auto g = StringToGuid("00112233-4455-6677-8899-AaBbCcDdEeFf");
  ASSERT_TRUE(g.has_value());
  EXPECT_EQ("{00112233-4455-6677-8899-AABBCCDDEEFF}", GuidToString(*g));
}

TEST(Guid, RejectsMalformedText) {
  // Covers empty text, empty braces, a short group, a wrong separator, a non-hex digit, an
  // unmatched brace, a misplaced hyphen and an embedded blank.
  for (const char* bad :
       {"", "{}", "{00112233-4455-6677-8899-AABBCCDDEEF}", "{00112233x4455-6677-8899-AABBCCDDEEFF}",
        "{0011223G-4455-6677-8899-AABBCCDDEEFF}", "{00112233-4455-6677-8899-AABBCCDDEEFF",
        "00112233-4455-6677-8899-AABBCCDDEEF-", "0011223-34455-6677-8899-AABBCCDDEEFF",
        "{00112233-4455-6677-8899-AABBCCDDEE FF}"})
    EXPECT_FALSE(StringToGuid(bad).has_value()) << bad;
}
