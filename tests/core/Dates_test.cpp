/*
 * Checks the date helpers on day numbers counted from day zero, 1899-12-30, with the time of day
 * as the fraction. The tests cover conversion to and from civil dates, the leap-year rule, the
 * short and stamp texts, and the stored month/day/year form with its round trip. The last tests
 * cover relative day names and the local clock.
 */
#include "core/Dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

// A civil date and its day number. The table spans both sides of day zero, the Unix epoch, leap
// and century years, and the years 1 and 9999.
struct TCivilCase {
  int Year, Month, Day;
  long long DayNumber;
};

class CivilDays : public ::testing::TestWithParam<TCivilCase> {};

TEST_P(CivilDays, ConvertBothWays) {
  const TCivilCase& c = GetParam();
  EXPECT_EQ(c.DayNumber, DaysFromCivil(c.Year, c.Month, c.Day));
  int y = 0, m = 0, d = 0;
  CivilFromDays(c.DayNumber, y, m, d);
  EXPECT_EQ(c.Year, y);
  EXPECT_EQ(c.Month, m);
  EXPECT_EQ(c.Day, d);
}

// 1900-02-28 is day 60 and 1900-03-01 is day 61, so no 29 February 1900 is counted, matching the
// leap-year rule below.
INSTANTIATE_TEST_SUITE_P(
    Days, CivilDays,
    ::testing::Values(TCivilCase{1899, 12, 30, 0}, TCivilCase{1899, 12, 29, -1},
                      TCivilCase{1970, 1, 1, kUnixEpochDay}, TCivilCase{2023, 3, 15, 45000},
                      TCivilCase{1900, 2, 28, 60}, TCivilCase{1900, 3, 1, 61},
                      TCivilCase{2000, 2, 29, 36585}, TCivilCase{1600, 3, 1, -109511},
                      TCivilCase{1800, 1, 1, -36522}, TCivilCase{1, 1, 1, -693593},
                      TCivilCase{9999, 12, 31, 2958465}));

// A century year is a leap year only when divisible by 400: 2000 passes and 1900 fails. Month 13,
// month 0, day 0 and 31 April are refused.
TEST(Dates, ValidCivilDatesFollowTheLeapYearRule) {
  const struct {
    int Year, Month, Day;
    bool Valid;
  } cases[] = {{2000, 2, 29, true},  {1900, 2, 29, false}, {2024, 2, 29, true},
               {2023, 2, 29, false}, {2023, 4, 31, false}, {2023, 12, 31, true},
               {2023, 13, 1, false}, {2023, 0, 1, false},  {2023, 1, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(c.Valid, IsValidCivilDate(c.Year, c.Month, c.Day))
        << c.Year << "-" << c.Month << "-" << c.Day;
}

struct TTextCase {
  TDateTime Value;
  const char* ShortDate;
  const char* ShortTime;
  const char* Stamp;
};

class DateTexts : public ::testing::TestWithParam<TTextCase> {};

TEST_P(DateTexts, ShortAndStampForms) {
  const TTextCase& c = GetParam();
  EXPECT_EQ(c.ShortDate, ShortDateText(c.Value));
  EXPECT_EQ(c.ShortTime, ShortTimeText(c.Value));
  EXPECT_EQ(c.Stamp, StampDateText(c.Value));
}

// Day 45000 is 2023-03-15 and the fraction is the time of day. The second row shows the stamp
// rounding to the minute, so 13:14:31 becomes 13:15. Day 4e6 lies past year 9999, which also
// leaves the stamp empty.
INSTANTIATE_TEST_SUITE_P(
    Values, DateTexts,
    ::testing::Values(TTextCase{45000.25, "2023-03-15", "06:00:00", "2023-03-15 06:00"},
                      TTextCase{45000 + (13 * 3600 + 14 * 60 + 31) / 86400.0, "2023-03-15",
                                "13:14:31", "2023-03-15 13:15"},
                      // Seconds stop at the end of the day; stamp minutes likewise.
                      TTextCase{45000.9999999, "2023-03-15", "23:59:59", "2023-03-15 23:59"},
                      // No date: the stamp form is empty.
                      TTextCase{0.0, "1899-12-30", "00:00:00", ""},
                      TTextCase{4e6, "12851-08-16", "00:00:00", ""}));

TEST(Dates, ShortFormsOfADayBeforeDayZeroKeepItsTimeOfDay) {
  // The time comes from the fraction taken as a positive part: -1.25 reads as day -1 at 06:00, not
  // day -2 at 18:00. NaN gives an empty stamp.
  EXPECT_EQ("1899-12-29", ShortDateText(-1.25));
  EXPECT_EQ("06:00:00", ShortTimeText(-1.25));
  EXPECT_EQ("", StampDateText(std::numeric_limits<double>::quiet_NaN()));
}

struct TStoredCase {
  TDateTime Value;
  const char* Date;
  const char* Time;
};

class StoredForm : public ::testing::TestWithParam<TStoredCase> {};

TEST_P(StoredForm, WritesAndReadsBackToTheSecond) {
  const TStoredCase& c = GetParam();
  const TStoredDateTime text = StoredDateTimeText(c.Value);
  EXPECT_EQ(c.Date, text.Date);
  EXPECT_EQ(c.Time, text.Time);
  const std::optional<TDateTime> back = ParseStoredDateTime(text.Date, text.Time);
  ASSERT_TRUE(back.has_value());
  // The round trip is held to one second, the resolution of the stored time text.
  EXPECT_NEAR(c.Value, *back, 1.0 / 86400);
}

// The stored date is month/day/year and the hour has no leading zero. -1.25 comes back through the
// same day-and-fraction reading.
INSTANTIATE_TEST_SUITE_P(Values, StoredForm,
                         ::testing::Values(TStoredCase{45292.5, "1/1/2024", "12:00:00"},
                                           TStoredCase{0.0, "12/30/1899", "0:00:00"},
                                           TStoredCase{-1.25, "12/29/1899", "6:00:00"},
                                           TStoredCase{-693593.0, "1/1/0001", "0:00:00"},
                                           TStoredCase{2958465.5, "12/31/9999", "12:00:00"}));

TEST(Dates, StoredFormOutsideTheFourDigitYearsIsDayZero) {
  // Values past year 9999, before year 1, and NaN are all written as day zero at midnight.
  for (const TDateTime value : {1e12, -693594.0, 2958466.0, std::nan("")}) {
    const TStoredDateTime text = StoredDateTimeText(value);
    EXPECT_EQ("12/30/1899", text.Date) << value;
    EXPECT_EQ("0:00:00", text.Time) << value;
  }
}

TEST(Dates, StoredFormRefusesOtherTexts) {
  // Blanks, tabs and leading zeros are accepted. An impossible date, hour 24, another date layout
  // or an empty time gives no value.
  EXPECT_EQ(45292.25, ParseStoredDateTime(" 01/01/2024\t", " 06:00:00 "));
  EXPECT_EQ(std::nullopt, ParseStoredDateTime("2/29/2023", "0:00:00"));
  EXPECT_EQ(std::nullopt, ParseStoredDateTime("1/1/2024", "24:00:00"));
  EXPECT_EQ(std::nullopt, ParseStoredDateTime("2024-01-01", "0:00:00"));
  EXPECT_EQ(std::nullopt, ParseStoredDateTime("1/1/2024", ""));
}

TEST(Dates, RelativeDay) {
  // Both moments fall on day 45000 whatever their time, so Today. Day 44999 gives Yesterday, and
  // ten days back gives some other non-empty text.
  EXPECT_EQ("Today", RelativeDay(45000.9, 45000.1));
  EXPECT_EQ("Yesterday", RelativeDay(44999.5, 45000.1));
  EXPECT_NE("Today", RelativeDay(44990.0, 45000.1));
  EXPECT_FALSE(RelativeDay(44990.0, 45000.1).empty());
}

// The clock is local time: within a day of the UTC day number of the system clock.
TEST(Dates, NowIsTodaysDayNumber) {
  // time() counts seconds since the Unix epoch. Dividing by 86400 and adding the epoch's day
  // number gives today's UTC day number with its fraction.
  const double utcDay = static_cast<double>(std::time(nullptr)) / 86400.0 + kUnixEpochDay;
  EXPECT_LT(std::fabs(Now() - utcDay), 1.0);
}

}  // namespace
