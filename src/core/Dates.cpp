/*
 * Converts between TDateTime values and calendar dates, clock readings and texts. DaysFromCivil
 * and CivilFromDays do all calendar arithmetic, and the text functions split a value into day and
 * time of day before formatting. StoredDateTimeText and ParseStoredDateTime form a pair: the
 * writer uses fixed separators and digit counts instead of the locale, and the parser accepts that
 * shape with optional blanks around it, so a value within the years 1 to 9999 reads back to the
 * second. Negative values keep their time as a positive fraction counted forward from the day,
 * both when written and when parsed.
 */
#include "core/Dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace {

// Milliseconds in a day: 24 × 60 × 60 × 1000.
constexpr long long kMsPerDay = 86400000;
// 1 January 0001 and 31 December 9999 as day numbers: the range four-digit years cover.
constexpr long long kFirstDay = -693593;
constexpr long long kLastDay = 2958465;
// Days from 1 March of year 0 to 1 January 1970, the shift of the civil-day algorithms.
constexpr long long kCivilShift = 719468;

// Whole days and seconds of the day of a date-time; the fraction of a negative value
// counts forward from its day.
void SplitDateTime(TDateTime value, long long& days, long long& seconds) {
  days = static_cast<long long>(std::trunc(value));
  // fabs keeps the time positive for negative values: -1.25 truncates to day -1 with fraction
  // 0.25, i.e. 6:00.
  const double fraction = std::fabs(value - static_cast<double>(days));
  seconds = std::llround(fraction * 86400.0);
  // Rounding can reach a whole day, e.g. fraction 0.999999 gives 86399.91 and rounds to 86400; the
  // time is capped at 23:59:59 instead of carrying into the next day.
  if (seconds >= 86400) seconds = 86399;
}

void AppendPadded(std::string& out, unsigned value, int width) {
  std::string digits = std::to_string(value);
  // Zeros pad only up to width; a longer number is written in full, never truncated.
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out += '0';
  out += digits;
}

// Reads 1 to maxDigits decimal digits from the front of `text`.
std::optional<int> TakeNumber(std::string_view& text, int maxDigits) {
  int value = 0;
  int count = 0;
  // Stops after maxDigits, so "123/" read with at most 2 takes 12 and leaves "3/", which then
  // fails the separator check.
  while (!text.empty() && text.front() >= '0' && text.front() <= '9' && count < maxDigits) {
    value = value * 10 + (text.front() - '0');
    text.remove_prefix(1);
    ++count;
  }
  // No digit at the front gives none and leaves text unchanged.
  if (count == 0) return std::nullopt;
  return value;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "M/d/yyyy" to a day number.
std::optional<long long> ParseStoredDate(std::string_view text) {
  text = TrimSpaces(text);
  auto month = TakeNumber(text, 2);
  if (!month || !TakeChar(text, '/')) return std::nullopt;
  auto day = TakeNumber(text, 2);
  if (!day || !TakeChar(text, '/')) return std::nullopt;
  auto year = TakeNumber(text, 4);
  // The whole text must be used and the year at least 1; month and day ranges, including 29
  // February, are left to IsValidCivilDate.
  if (!year || !text.empty() || *year < 1) return std::nullopt;
  if (!IsValidCivilDate(*year, *month, *day)) return std::nullopt;
  return DaysFromCivil(*year, *month, *day);
}

// "h:nn:ss" to a fraction of a day.
std::optional<double> ParseStoredTime(std::string_view text) {
  text = TrimSpaces(text);
  auto hour = TakeNumber(text, 2);
  if (!hour || !TakeChar(text, ':')) return std::nullopt;
  auto minute = TakeNumber(text, 2);
  if (!minute || !TakeChar(text, ':')) return std::nullopt;
  auto second = TakeNumber(text, 2);
  if (!second || !text.empty() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  // "6:00:00" gives 21600 s, i.e. 21,600,000 ms, which divided by kMsPerDay is 0.25.
  return static_cast<double>((*hour * 3600 + *minute * 60 + *second) * 1000LL) / kMsPerDay;
}

}  // namespace

// --- Day arithmetic (proleptic Gregorian, eras of 400 years)

long long DaysFromCivil(int year, int month, int day) {
  long long y = year;
  // January and February count to the previous year, so each year starts in March and the leap day
  // falls at its end.
  y -= month <= 2;
  // Floor division for negative years: y = -1 gives era -1 rather than 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135080; 4·146097 + 135080 − 719468 =
  // 0, and adding kUnixEpochDay gives 25569.
  return era * 146097 + doe - kCivilShift + kUnixEpochDay;
}

void CivilFromDays(long long dayNumber, int& year, int& month, int& day) {
  // Rebases the day number onto 1 March of year 0 and splits it into 400-year eras of 146097 days,
  // reversing DaysFromCivil.
  const long long z = dayNumber - kUnixEpochDay + kCivilShift;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // mp counts months from March, so January and February (mp 10 and 11) belong to the following
  // year.
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsValidCivilDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // Gregorian leap rule: 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// --- The clock

TDateTime Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // localtime_r gives the local calendar date and time, so Now is local, not UTC, and whole
  // seconds only.
  localtime_r(&t, &local);
  const long long days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return static_cast<double>(days) +
         (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

std::string RelativeDay(TDateTime date, TDateTime now) {
  long day = static_cast<long>(std::floor(date));
  long today = static_cast<long>(std::floor(now));
  if (day == today) return "Today";
  if (day == today - 1) return "Yesterday";
  // The locale's short date form.
  std::time_t t = static_cast<std::time_t>((day - kUnixEpochDay) * 86400L);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[64];
  // strftime returns 0 when the text does not fit the buffer, which gives an empty string.
  std::size_t n = std::strftime(buffer, sizeof buffer, "%x", &tm);
  return std::string(buffer, n);
}

// --- Texts shown

std::string ShortDateText(TDateTime value) {
  long long days = 0, seconds = 0;
  SplitDateTime(value, days, seconds);
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

std::string ShortTimeText(TDateTime value) {
  long long days = 0, seconds = 0;
  SplitDateTime(value, days, seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buf;
}

std::string StampDateText(TDateTime value) {
  if (value == 0 || !std::isfinite(value) || std::fabs(value) > 3e6) return "";
  const double wholeDays = std::floor(value);
  int y = 0, m = 0, d = 0;
  CivilFromDays(static_cast<long long>(wholeDays), y, m, d);
  // Minutes are rounded and capped at 1439, so a time within half a minute of midnight shows 23:59
  // instead of 24:00.
  const int minutes =
      std::clamp(static_cast<int>(std::lround((value - wholeDays) * 24 * 60)), 0, 24 * 60 - 1);
  std::ostringstream text;
  text << std::setfill('0') << std::setw(4) << y << '-' << std::setw(2) << m << '-' << std::setw(2)
       << d << ' ' << std::setw(2) << minutes / 60 << ':' << std::setw(2) << minutes % 60;
  return text.str();
}

// --- The stored form

TStoredDateTime StoredDateTimeText(TDateTime value) {
  // The day is the whole part (toward zero), the time of day the fraction's absolute
  // value, so a day before 30 December 1899 keeps its time as well.
  long long day = 0;
  long long ms = 0;
  // A value that is not finite skips this block with day and ms at 0, so it is written as
  // 12/30/1899 0:00:00 like an out-of-range one.
  if (std::isfinite(value)) {
    double whole = std::trunc(value);
    ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    // Clamping before the cast keeps the conversion in range for huge values; anything beyond the
    // years 1 to 9999 is reset below anyway.
    day = static_cast<long long>(std::clamp(whole, -1e9, 1e9));
    // Rounding to milliseconds can reach a full day, e.g. 0.9999999999 gives 86,400,000, which
    // carries into the next day as 0:00:00.
    if (ms >= kMsPerDay) {
      ms -= kMsPerDay;
      ++day;
    }
  }
  if (day < kFirstDay || day > kLastDay) {
    day = 0;
    ms = 0;
  }
  int y = 0, m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  const long long seconds = ms / 1000;

  // Month, day and hour have no leading zero while the year is padded to 4 and minute and second
  // to 2, e.g. 3/5/0999 and 6:05:09.
  TStoredDateTime text;
  text.Date += std::to_string(m);
  text.Date += '/';
  text.Date += std::to_string(d);
  text.Date += '/';
  AppendPadded(text.Date, static_cast<unsigned>(y), 4);

  text.Time = std::to_string(seconds / 3600);
  text.Time += ':';
  AppendPadded(text.Time, static_cast<unsigned>(seconds / 60 % 60), 2);
  text.Time += ':';
  AppendPadded(text.Time, static_cast<unsigned>(seconds % 60), 2);
  return text;
}

std::optional<TDateTime> ParseStoredDateTime(std::string_view date, std::string_view time) {
  const std::optional<long long> day = ParseStoredDate(date);
  const std::optional<double> fraction = ParseStoredTime(time);
  if (!day || !fraction) return std::nullopt;
  const double whole = static_cast<double>(*day);
  // A negative day takes the fraction away, mirroring the writer: "12/29/1899" with "6:00:00" is
  // day -1 and fraction 0.25, giving -1.25, while day 0 counts as non-negative.
  return whole < 0 ? whole - *fraction : whole + *fraction;
}
