// SPDX-License-Identifier: GPL-3.0-or-later
// Moments on the local clock of the birth place, exact to the minute.
#pragma once

#include <compare>
#include <string>

namespace lunovid::lunar {

// Days since 1899-12-30 00:00 with the time of day as the fraction. Built only from
// calendar fields (never from a ModifiedJulianDate by arithmetic), so one minute always
// gives the same double and comparisons are exact.
struct TDateTime {
    double days = 0.0;
    auto operator<=>(const TDateTime&) const = default;
};

// An event found by the astronomy on the local clock, as TDateTime days to a fraction
// of a second. Decisions use these; texts show the minute.
double ExactLocal(double mjdUT, double zoneOffsetDays);
// Back to universal time (ModifiedJulianDate).
double UniversalOfExactLocal(double exactLocal, double zoneOffsetDays);

struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    TDateTime ToTDateTime() const;
    bool SameDate(const LocalDateTime& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
    auto operator<=>(const LocalDateTime&) const = default;
};

// Whole days from a to b (b - a) between the dates of two moments.
int DaysBetween(const LocalDateTime& a, const LocalDateTime& b);

// The date `days` after the date of `from`, at 00:00.
LocalDateTime AddDays(const LocalDateTime& from, int days);

// "dd.mm.yyyy H:mm:ss" as the listings show it; the date alone when dateOnly.
std::string ListingText(const LocalDateTime& t, bool dateOnly);

// "dd.mm.yyyy hh:mm", as the window, the page and the check listing show a moment.
std::string MinuteText(const LocalDateTime& t);

// "YYYY-MM-DDTHH:MM" (JSON) and "YYYY-MM-DD HH:MM" (CSV).
std::string IsoText(const LocalDateTime& t, char separator = 'T');

// "+04:00", "-03:30": a clock's offset in minutes east of Greenwich.
std::string OffsetText(int minutes);

// True when the fields name a real Gregorian date of the years the program covers
// (kFirstYear to kLastYear, limits.h).
bool IsValidDate(int year, int month, int day);

}  // namespace lunovid::lunar
