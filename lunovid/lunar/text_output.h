// SPDX-License-Identifier: GPL-3.0-or-later
// Astronomical moments in fixed layouts, rounded to the minute. The lunar calendar
// builds its table entries from the same rounded fields, so this rounding fixes the
// minute of every event it shows.
#pragma once

#include <string>

namespace lunovid::lunar {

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
    int hour = 0;  // 0 to 24: a time rounds up to 24:00 in its last half minute
    int minute = 0;
};

TimeFields RoundedTime(double hours);        // a time of day in decimal hours, to the minute
DateFields DateOf(double mjd);               // the date of a ModifiedJulianDate, not rounded
DateTimeFields RoundedDateTime(double mjd);  // rounded to the minute before it is split

// "hh:mm" of a time of day in decimal hours (24:00 in the day's last half minute).
std::string TimeText(double hours);
// "dd.mm.yyyy" or "dd.mm.yyyy hh:mm" of a ModifiedJulianDate that already carries the
// wanted clock reading.
std::string DateTimeText(double mjd, DateTimeFormat format);

}  // namespace lunovid::lunar
