/*
 * Checks the byte layout of TStreamy's values. Each entry of kEncodings is written and compared
 * with its expected hex, then read back through the matching Read call and written again into a
 * second stream, so a read that drops or shifts bytes changes the output; the input must also be
 * used up. Hex and Bytes turn byte strings into spaced lowercase hex and back, which keeps the
 * expectations readable. Single tests cover decoded values, the font layout without a
 * character-set byte, the 9999-byte text cap, older single-byte texts and early zero bytes.
 * kDamaged feeds short or inconsistent bytes that must raise EStreamError.
 */
#include "files/streamy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each byte becomes two lowercase digits, high nibble first, with one space between bytes: for 200
// (0xC8), c >> 4 is 12 and c & 15 is 8, giving "c8". The unsigned char loop variable keeps bytes
// above 127 from going negative before the shift.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Parses text in Hex's format and skips any spaces, so the double space in the older-texts test
// does no harm. The loop needs two characters left, so a lone trailing digit is ignored, and an
// empty string yields no bytes.
std::string Bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

// One encoding: how a value is written, how it is read back and written again (so that a
// read that loses or misplaces anything changes the bytes), and the exact bytes.
struct TEncodingCase {
  const char* Name;
  std::function<void(TStreamy&)> Write;
  // Gets the stream holding Write's bytes and an empty stream to write the value it read into.
  std::function<void(TStreamy& in, TStreamy& out)> Reread;
  // Expected bytes in Hex's format, checked against both the first output and the rewritten
  // output.
  const char* Hex;
};

// A fixed font whose encoding both the Font case and DecodedValuesMatch expect, so changing a
// field here changes what both tests must see.
TFont SampleFont() {
  TFont f;
  f.Name = "Arial";
  f.Size = 10;
  f.Style = fsBold | fsUnderline;
  f.Charset = 238;
  return f;
}

// Multi-byte values are stored least significant byte first: Tag 601 (0x259) gives 59 02, and I32
// 0x12345678 gives 78 56 34 12. Texts carry a four-byte count that includes their closing zero
// byte, so "Ab" is counted as 3 and the empty text still stores 1.
const TEncodingCase kEncodings[] = {
    {"Tag", [](TStreamy& s) { s.WriteTag(601); },
     [](TStreamy& i, TStreamy& o) { o.WriteTag(i.ReadTag()); }, "59 02"},
    {"TagHigh", [](TStreamy& s) { s.WriteTag(0xFFFE); },
     [](TStreamy& i, TStreamy& o) { o.WriteTag(i.ReadTag()); }, "fe ff"},
    {"I16Negative", [](TStreamy& s) { s.WriteI16(-2); },
     [](TStreamy& i, TStreamy& o) { o.WriteI16(i.ReadI16()); }, "fe ff"},
    {"I32", [](TStreamy& s) { s.WriteI32(0x12345678); },
     [](TStreamy& i, TStreamy& o) { o.WriteI32(i.ReadI32()); }, "78 56 34 12"},
    {"I32Negative", [](TStreamy& s) { s.WriteI32(-1); },
     [](TStreamy& i, TStreamy& o) { o.WriteI32(i.ReadI32()); }, "ff ff ff ff"},
    {"BoolTrue", [](TStreamy& s) { s.WriteBool(true); },
     [](TStreamy& i, TStreamy& o) { o.WriteBool(i.ReadBool()); }, "01"},
    {"BoolFalse", [](TStreamy& s) { s.WriteBool(false); },
     [](TStreamy& i, TStreamy& o) { o.WriteBool(i.ReadBool()); }, "00"},
    {"Byte", [](TStreamy& s) { s.WriteByte(200); },
     [](TStreamy& i, TStreamy& o) { o.WriteByte(i.ReadByte()); }, "c8"},
    {"Color", [](TStreamy& s) { s.WriteColor(0x00FFEEDD); },
     [](TStreamy& i, TStreamy& o) { o.WriteColor(i.ReadColor()); }, "dd ee ff 00"},
    {"EmptyString", [](TStreamy& s) { s.WriteString(""); },
     [](TStreamy& i, TStreamy& o) { o.WriteString(i.ReadString()); }, "01 00 00 00 00"},
    {"String", [](TStreamy& s) { s.WriteString("Ab"); },
     [](TStreamy& i, TStreamy& o) { o.WriteString(i.ReadString()); }, "03 00 00 00 41 62 00"},
    {"Utf8String", [](TStreamy& s) { s.WriteString("\xC3\xA9"); },
     [](TStreamy& i, TStreamy& o) { o.WriteString(i.ReadString()); }, "03 00 00 00 c3 a9 00"},
    {"StringList",
     [](TStreamy& s) {
       // The empty item still costs a count of 1 and its zero byte.
       s.WriteStrings({"a", ""});
     },
     [](TStreamy& i, TStreamy& o) { o.WriteStrings(i.ReadStrings()); },
     "02 00 00 00 02 00 00 00 61 00 01 00 00 00 00"},
    {"EmptyStringList", [](TStreamy& s) { s.WriteStrings({}); },
     [](TStreamy& i, TStreamy& o) { o.WriteStrings(i.ReadStrings()); }, "00 00 00 00"},
    {"Font", [](TStreamy& s) { s.WriteFont(SampleFont()); },
     [](TStreamy& i, TStreamy& o) { o.WriteFont(i.ReadFont()); },
     "06 00 00 00 41 72 69 61 6c 00 0a 00 00 00 05 ee"},
    {"Point",
     [](TStreamy& s) {
       s.WritePoint({1, -2});
     },
     [](TStreamy& i, TStreamy& o) { o.WritePoint(i.ReadPoint()); }, "01 00 00 00 fe ff ff ff"},
    {"PointList",
     [](TStreamy& s) {
       s.WritePoints({{1, 2}, {3, 4}});
     },
     [](TStreamy& i, TStreamy& o) { o.WritePoints(i.ReadPoints()); },
     "02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"},
    {"Guid",
     [](TStreamy& s) { s.WriteGuid(*StringToGuid("{00112233-4455-6677-8899-AABBCCDDEEFF}")); },
     [](TStreamy& i, TStreamy& o) { o.WriteGuid(i.ReadGuid()); },
     "33 22 11 00 55 44 77 66 88 99 aa bb cc dd ee ff"},
    {"DateTime", [](TStreamy& s) { s.WriteDateTime(1.5); },
     [](TStreamy& i, TStreamy& o) { o.WriteDateTime(i.ReadDateTime()); },
     "00 00 00 00 00 00 f8 3f"},
    {"DateTimeNoon2000", [](TStreamy& s) { s.WriteDateTime(36526.5); },
     [](TStreamy& i, TStreamy& o) { o.WriteDateTime(i.ReadDateTime()); },
     "00 00 00 00 d0 d5 e1 40"},
};

class StreamyEncodingTest : public testing::TestWithParam<TEncodingCase> {};

TEST_P(StreamyEncodingTest, WritesExactBytesAndReadsThemBack) {
  const TEncodingCase& c = GetParam();
  TStreamy written;
  c.Write(written);
  // This first check pins the writer alone; the second, after a read and rewrite, shows that the
  // reader took each field from its place.
  EXPECT_EQ(c.Hex, Hex(written.Bytes()));

  TStreamy in(written.Bytes());
  TStreamy rewritten;
  c.Reread(in, rewritten);
  EXPECT_EQ(c.Hex, Hex(rewritten.Bytes()));
  // Without this check, a read that left bytes behind could pass whenever the rewrite happened to
  // match.
  EXPECT_TRUE(in.AtEnd());
}

// Each case's Name becomes its test name, so names in kEncodings must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Encodings, StreamyEncodingTest, testing::ValuesIn(kEncodings),
                         [](const auto& tc) { return std::string(tc.param.Name); });

// Compares the decoded values themselves, since a reader and a writer that erred the same way
// would still pass the round trip.
TEST(StreamyTest, DecodedValuesMatch) {
  TStreamy in(Bytes("06 00 00 00 41 72 69 61 6c 00 0a 00 00 00 05 ee"));
  EXPECT_EQ(SampleFont(), in.ReadFont());

  TStreamy dates(Bytes("00 00 00 00 d0 d5 e1 40"));
  EXPECT_EQ(36526.5, dates.ReadDateTime());

  TStreamy guid(Bytes("33 22 11 00 55 44 77 66 88 99 aa bb cc dd ee ff"));
  EXPECT_EQ("{00112233-4455-6677-8899-AABBCCDDEEFF}", GuidToString(guid.ReadGuid()));
}

// ReadOldFont takes the same name, size and style fields as ReadFont but no character-set byte, so
// Charset keeps a default-constructed TFont's value.
TEST(StreamyTest, OldFontHasNoCharacterSetByte) {
  TStreamy in(Bytes("06 00 00 00 41 72 69 61 6c 00 0c 00 00 00 02 7f"));
  TFont font = in.ReadOldFont();
  EXPECT_EQ("Arial", font.Name);
  EXPECT_EQ(12, font.Size);
  EXPECT_TRUE(font.Has(fsItalic));
  EXPECT_EQ(TFont().Charset, font.Charset);
  EXPECT_EQ(0x7f, in.ReadByte());  // the next value starts right after the style byte
}

TEST(StreamyTest, LongTextIsCutTo9999Bytes) {
  TStreamy out;
  out.WriteString(std::string(10000, 'x'));
  TStreamy in(out.Bytes());
  // The writer stores the text already cut: 4 count bytes, plus 9999 text bytes, plus the zero
  // byte make 10004.
  EXPECT_EQ(4u + 10000u, out.Size());
  EXPECT_EQ(std::string(9999, 'x'), in.ReadString());
}

TEST(StreamyTest, CapNeverCutsAUtf8Sequence) {
  // 9998 ASCII bytes and a two-byte character: the character would straddle the cap.
  std::string text = std::string(9998, 'x') + "\xC3\xA9";
  TStreamy out;
  out.WriteString(text);
  TStreamy in(out.Bytes());
  // The count is 9998 text bytes plus the zero byte, so the whole two-byte character is dropped
  // rather than split.
  EXPECT_EQ(9999, in.ReadI32());
  in = TStreamy(out.Bytes());
  // A fresh stream is needed because ReadI32 has already consumed the count.
  EXPECT_EQ(std::string(9998, 'x'), in.ReadString());
}

TEST(StreamyTest, TextUpToTheCapIsKeptWhole) {
  std::string text = std::string(9997, 'x') + "\xC3\xA9";  // 9999 bytes
  TStreamy out;
  out.WriteString(text);
  TStreamy in(out.Bytes());
  // Exactly 9999 bytes fit the cap, so nothing is cut.
  EXPECT_EQ(text, in.ReadString());
}

// Bytes that are not valid UTF-8 are taken as Windows-1252 and converted to UTF-8: e9 becomes C3
// A9. The second text starts right after the first one's zero byte.
TEST(StreamyTest, TextsOfOlderFilesAreReadAsWindows1252) {
  TStreamy in(Bytes("05 00 00 00 63 61 66 e9 00  05 00 00 00 80 20 9c 41 00"));
  EXPECT_EQ("caf\xC3\xA9", in.ReadString());
  EXPECT_EQ(
      "\xE2\x82\xAC \xC5\x93"
      "A",
      in.ReadString());
}

// The count covers "a", zero, "b", zero, but the text stops at its first zero byte. The rest of
// the counted bytes are still skipped, as the 07 read next shows.
TEST(StreamyTest, TextEndsAtItsZeroByte) {
  TStreamy in(Bytes("04 00 00 00 61 00 62 00 07"));
  EXPECT_EQ("a", in.ReadString());
  EXPECT_EQ(7, in.ReadByte());
}

// MessagePart is a piece that the EStreamError text must contain; the whole text must also mention
// the model file.
struct TDamagedCase {
  const char* Name;
  const char* Hex;
  std::function<void(TStreamy&)> Read;
  const char* MessagePart;
};

// Messages give the bytes needed and the bytes remaining, and for texts the offset where the text
// starts. In StringListItemShort, the list count and the first, empty item fill bytes 0 to 8, so
// the second text begins at byte 9.
const TDamagedCase kDamaged[] = {
    {"TruncatedI32", "01 02", [](TStreamy& s) { s.ReadI32(); }, "needs 4 bytes, but only 2 remain"},
    {"TruncatedTag", "01", [](TStreamy& s) { s.ReadTag(); }, "needs 2 bytes, but only 1 remain"},
    {"EmptyByte", "", [](TStreamy& s) { s.ReadByte(); }, "needs 1 bytes, but only 0 remain"},
    {"NegativeTextLength", "ff ff ff ff 00", [](TStreamy& s) { s.ReadString(); },
     "a text at byte 0 claims -1 bytes"},
    {"TextLongerThanFile", "64 00 00 00 41 42 00", [](TStreamy& s) { s.ReadString(); },
     "claims 100 bytes, but only 3 remain"},
    {"HugeTextLength", "ff ff ff 7f", [](TStreamy& s) { s.ReadString(); },
     "claims 2147483647 bytes"},
    {"HugeStringListCount", "ff ff ff 7f 01 00 00 00 00", [](TStreamy& s) { s.ReadStrings(); },
     "claims 2147483647 items"},
    {"NegativeStringListCount", "fe ff ff ff", [](TStreamy& s) { s.ReadStrings(); },
     "claims -2 items"},
    // Two points need 16 bytes; 12 remain.
    {"PointListShort", "02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00",
     [](TStreamy& s) { s.ReadPoints(); }, "claims 2 items"},
    {"StringListItemShort", "02 00 00 00 01 00 00 00 00 05 00 00 00 41",
     [](TStreamy& s) { s.ReadStrings(); }, "a text at byte 9 claims 5 bytes"},
    {"TruncatedGuid", "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e",
     [](TStreamy& s) { s.ReadGuid(); }, "a GUID at byte 0 needs 16 bytes"},
    {"TruncatedDate", "00 00 00 00 00 00", [](TStreamy& s) { s.ReadDateTime(); }, "needs 4 bytes"},
    {"FontWithoutCharset", "02 00 00 00 41 00 0a 00 00 00 00", [](TStreamy& s) { s.ReadFont(); },
     "needs 1 bytes, but only 0 remain"},
    {"SkipPastEnd", "00 00", [](TStreamy& s) { s.Skip(6); }, "needs 6 bytes"},
};

class StreamyDamagedTest : public testing::TestWithParam<TDamagedCase> {};

TEST_P(StreamyDamagedTest, RefusesWithAMessage) {
  const TDamagedCase& c = GetParam();
  TStreamy in(Bytes(c.Hex));
  try {
    c.Read(in);
    // Reached only when Read returns normally; any exception other than EStreamError escapes and
    // also fails the test.
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    // Comparing find with npos tests for a substring, and streaming e.what() prints the full
    // message when the part is missing.
    EXPECT_NE(std::string::npos, std::string(e.what()).find(c.MessagePart)) << e.what();
    EXPECT_NE(std::string::npos, std::string(e.what()).find("model file")) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Damaged, StreamyDamagedTest, testing::ValuesIn(kDamaged),
                         [](const auto& tc) { return std::string(tc.param.Name); });

}  // namespace
