// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_output.h"

#include <cmath>
#include <iomanip>

#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {

namespace {
// Lifts a value rounded to the minute clear of the truncating conversions.
constexpr double kRoundingLift = 0.00001;
}  // namespace

PrintedFields& Printed() {
    thread_local PrintedFields fields;
    return fields;
}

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
    const double rounded = std::floor(1440.0 * mjd + 0.5) / 1440.0 + kRoundingLift;
    const astro::CalendarDateHms c = astro::MjdToCalendarHms(rounded);
    return {c.day, c.month, c.year, c.hour, c.minute};
}

std::ostream& operator<<(std::ostream& os, const TimeText& t) {
    const TimeFields f = RoundedTime(t.hours);
    Printed().lastTime = f;
    os << std::right << std::setfill('0') << std::setw(2) << f.hour << ':' << std::setw(2)
       << f.minute << std::setfill(' ');
    return os;
}

std::ostream& operator<<(std::ostream& os, const DateTimeText& t) {
    os << std::right;
    if (t.format == DateTimeFormat::DateOnly) {
        const DateFields f = DateOf(t.mjd);
        Printed().lastDate = f;
        os << std::setfill('0') << std::setw(2) << f.day << '.' << std::setw(2) << f.month << '.'
           << std::setw(4) << f.year << std::setfill(' ');
    } else {
        const DateTimeFields f = RoundedDateTime(t.mjd);
        Printed().lastDateTime = f;
        os << std::setfill('0') << std::setw(2) << f.day << '.' << std::setw(2) << f.month << '.'
           << std::setw(4) << f.year << ' ' << std::setw(2) << f.hour << ':' << std::setw(2)
           << f.minute << std::setfill(' ');
    }
    return os;
}

}  // namespace lunovid::lunar
