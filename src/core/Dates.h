#pragma once
// Date-times and every text form they take: the clock, day arithmetic on the proleptic
// Gregorian calendar, the forms shown to users and templates, and the stored form of
// model and definition files.
//
//   const TDateTime now = Now();
//   ShortDateText(now);                        // "2023-03-15"
//   StoredDateTimeText(now);                   // {"3/15/2023", "6:00:00"}

#include <optional>
#include <string>
#include <string_view>

// Date-times: days since 30 December 1899, local time, with the time as the fraction. The
// fraction of a negative value counts forward from its day (-1.25 is 29 December 1899, 6:00).
using TDateTime = double;

// Days from 30 December 1899 to 1 January 1970.
inline constexpr long long kUnixEpochDay = 25569;

// The day number (days since 30 December 1899) of a civil date, and back.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long dayNumber, int& year, int& month, int& day);
// True when the civil date exists.
bool IsValidCivilDate(int year, int month, int day);

// The current local date-time.
TDateTime Now();
// "Today", "Yesterday" or the date in the locale's short form.
std::string RelativeDay(TDateTime date, TDateTime now = Now());

// "YYYY-MM-DD" and "HH:MM:SS" (seconds rounded, at most 23:59:59) of the template
// variables (CREATEDDATE, DATE, TIME, ...).
std::string ShortDateText(TDateTime value);
std::string ShortTimeText(TDateTime value);
// "YYYY-MM-DD HH:MM" of a title-stamp date (minutes rounded); empty for no date (0, not
// finite, or beyond 3,000,000 days either way).
std::string StampDateText(TDateTime value);

// The stored form of a date-time, whatever the process locale: "M/d/yyyy" and "h:nn:ss".
struct TStoredDateTime {
  std::string Date;
  std::string Time;
};
// The time is rounded to the millisecond and written to the second; a value outside the
// years 1 to 9999 is written as 0 (12/30/1899 0:00:00).
TStoredDateTime StoredDateTimeText(TDateTime value);
// Reads the stored form back (blanks and tabs around each part allowed); none when either
// part does not convert.
std::optional<TDateTime> ParseStoredDateTime(std::string_view date, std::string_view time);
