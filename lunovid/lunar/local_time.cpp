// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_time.h"

#include <cmath>
#include <cstdio>

#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/limits.h"

namespace lunovid::lunar {

namespace {
// 1899-12-30, day 0 of TDateTime, as a ModifiedJulianDate.
constexpr double kTDateTimeEpochMjd = 15018.0;

double MidnightMjd(int year, int month, int day) { return astro::CalendarToMjd(year, month, day, 0, 0, 0.0); }
}  // namespace

// The offset is in days, not hours: MJD 15018.5 on a clock six hours east (0.25) gives 0.75, which
// is 18:00 on day 0.
double ExactLocal(double mjdUT, double zoneOffsetDays) { return mjdUT + zoneOffsetDays - kTDateTimeEpochMjd; }

double UniversalOfExactLocal(double exactLocal, double zoneOffsetDays) {
    return exactLocal - zoneOffsetDays + kTDateTimeEpochMjd;
}

TDateTime LocalDateTime::ToTDateTime() const {
    // The minutes are summed as integers and divided once, so equal fields give equal doubles:
    // 1899-12-31 06:00 is 1 + 360/1440 = 1.25.
    return {MidnightMjd(year, month, day) - kTDateTimeEpochMjd + (hour * 60 + minute) / 1440.0};
}

// Times of day are ignored, so 23:59 to 00:00 of the next date counts as 1; the result is negative
// when b is the earlier date.
int DaysBetween(const LocalDateTime& a, const LocalDateTime& b) {
    return static_cast<int>(MidnightMjd(b.year, b.month, b.day) - MidnightMjd(a.year, a.month, a.day));
}

// Going through the day number carries over month and year ends, and days may be negative. The
// result is not range-checked: one day after 31.12.9999 is in year 10000.
LocalDateTime AddDays(const LocalDateTime& from, int days) {
    // Half a day past midnight keeps the truncating conversion off the day boundary.
    const auto date = astro::MjdToCalendar(MidnightMjd(from.year, from.month, from.day) + days + 0.5);
    return {date.year, date.month, date.day, 0, 0};
}

std::string ListingText(const LocalDateTime& t, bool dateOnly) {
    char buf[40];
    if (dateOnly) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.day, t.month, t.year);
    } else {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %d:%02d:00", t.day, t.month, t.year, t.hour, t.minute);
    }
    return buf;
}

std::string MinuteText(const LocalDateTime& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
    return buf;
}

std::string IsoText(const LocalDateTime& t, char separator) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d", t.year, t.month, t.day, separator, t.hour, t.minute);
    return buf;
}

std::string OffsetText(int minutes) {
    // The sign is taken off first because division truncates toward zero: -30 / 60 is 0, and the
    // minus of "-00:30" would be lost.
    const int m = minutes < 0 ? -minutes : minutes;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', m / 60, m % 60);
    return buf;
}

bool IsValidDate(int year, int month, int day) {
    // The month must be checked before it indexes kDays below.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = (month == 2 && leap) ? 29 : kDays[month - 1];
    return day <= last;
}

}  // namespace lunovid::lunar
