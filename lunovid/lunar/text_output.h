// SPDX-License-Identifier: GPL-3.0-or-later
// Astronomical moments printed in fixed layouts, rounded to the minute. The fields that
// each layout printed are kept in PrintedFields, and the lunar calendar builds its
// table entries from them, so this rounding fixes the minute of every event.
#pragma once

#include <ostream>

namespace lunovid::lunar {

enum class TimeFormat : unsigned char { HoursMinutes };
enum class DateTimeFormat : unsigned char { DateOnly, DateHoursMinutes };

struct DateFields {
    int day = 0;
    int month = 0;
    int year = 0;
};
struct DateTimeFields {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
};
struct TimeFields {
    int hour = 0;    // 0 to 24: a time rounds up to 24:00 in its last half minute
    int minute = 0;
};

// What the last printing of each layout recorded; one record per thread, so that
// calculations on several threads do not disturb each other.
struct PrintedFields {
    DateFields lastDate;
    DateTimeFields lastDateTime;
    TimeFields lastTime;
};
PrintedFields& Printed();

// The rounding of the layouts, without printing.
TimeFields RoundedTime(double hours);               // HoursMinutes
DateFields DateOf(double mjd);                      // DateOnly, not rounded
DateTimeFields RoundedDateTime(double mjd);         // DateHoursMinutes

// A time of day in decimal hours.
struct TimeText {
    double hours = 0.0;
    TimeFormat format = TimeFormat::HoursMinutes;
};

// A ModifiedJulianDate that already carries the wanted clock reading.
struct DateTimeText {
    double mjd = 0.0;
    DateTimeFormat format = DateTimeFormat::DateOnly;
};

// Both leave the stream right-aligned with a space fill; the fields are recorded
// even when the stream cannot write.
std::ostream& operator<<(std::ostream& os, const TimeText& t);
std::ostream& operator<<(std::ostream& os, const DateTimeText& t);

}  // namespace lunovid::lunar
