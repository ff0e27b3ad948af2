// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_output.h"

#include <cmath>
#include <cstdio>

#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {

namespace {
// Lifts a value rounded to the minute clear of the truncating conversions.
constexpr double kRoundingLift = 0.00001;
}  // namespace

// Rounds half up in whole minutes, so the carry reaches the hour before the split: 5.9999 h is
// 359.994 minutes, floor(360.494) is 360, giving 6:00. The lift, 0.036 s in hours, keeps a
// quotient stored just under its minute from truncating to the one before.
TimeFields RoundedTime(double hours) {
    const double rounded = std::floor(60.0 * hours + 0.5) / 60.0 + kRoundingLift;
    const astro::Dms dms = astro::DegreesToDms(rounded);
    return {dms.d, dms.m};
}

DateFields DateOf(double mjd) {
    const astro::CalendarDate c = astro::MjdToCalendar(mjd);
    return {c.day, c.month, c.year};
}

DateTimeFields RoundedDateTime(double mjd) {
    // The unit here is days, so the same lift is 0.864 s, still far below a minute. Rounding first
    // carries 23:59:40 into 00:00 of the next date.
    const double rounded = std::floor(1440.0 * mjd + 0.5) / 1440.0 + kRoundingLift;
    const astro::CalendarDateHms c = astro::MjdToCalendarHms(rounded);
    return {c.day, c.month, c.year, c.hour, c.minute};
}

std::string TimeText(double hours) {
    const TimeFields f = RoundedTime(hours);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", f.hour, f.minute);
    return buf;
}

std::string DateTimeText(double mjd, DateTimeFormat format) {
    char buf[40];
    if (format == DateTimeFormat::DateOnly) {
        // Taken unrounded, so at 23:59:40 this layout keeps the old date while the one with
        // minutes shows the next.
        const DateFields f = DateOf(mjd);
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", f.day, f.month, f.year);
    } else {
        const DateTimeFields f = RoundedDateTime(mjd);
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", f.day, f.month, f.year, f.hour, f.minute);
    }
    return buf;
}

}  // namespace lunovid::lunar
