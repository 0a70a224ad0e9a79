/*
 * Table tests of Format: each case pairs the expected text with a Format call evaluated when the
 * suite is instantiated, covering %d, %s, %S with std::string, width, left alignment, %X,
 * precision, zero padding and %%. A second test expects EFormatError for a missing argument,
 * mismatched argument types and a dangling percent sign.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

struct FormatCase {
  std::string expected;
  std::string actual;
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, Formats) {
  EXPECT_EQ(GetParam().expected, GetParam().actual);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, FormatTable,
    ::testing::Values(
        FormatCase{"Id 7 out of range.", Format("Id %d out of range.", 7)},
        FormatCase{"Index 5 out of range 0..2", Format("Index %d out of range %d..%d", 5, 0, 2)},
        FormatCase{"Template: a.B", Format("Template: %s.%S", "a", std::string("B"))},
        FormatCase{"100%", Format("%d%%", 100)}, FormatCase{"  ab|", Format("%4s|", "ab")},
        FormatCase{"ab  |", Format("%-4s|", "ab")}, FormatCase{"FFFFFFFF", Format("%X", -1)},
        FormatCase{"1.50", Format("%.2f", 1.5)}, FormatCase{"007", Format("%03d", 7)},
        FormatCase{"no args", Format("no args")}));

TEST(Format, MissingOrMismatchedArgumentRaises) {
  EXPECT_THROW(Format("%d and %d", 1), EFormatError);
  // A %d given text throws rather than converting it.
  EXPECT_THROW(Format("%d", "text"), EFormatError);
  EXPECT_THROW(Format("%s", 3), EFormatError);
  EXPECT_THROW(Format("dangling %"), EFormatError);
}
