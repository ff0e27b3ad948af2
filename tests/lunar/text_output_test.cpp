// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/lunar/text_output.h"

#include <gtest/gtest.h>

#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {
namespace {

// Checks how moments become text at minute precision, along two paths that treat midnight
// differently. Hours of a day round within that day and may read 24:00; a Modified Julian Date is
// rounded before it is split into date and time, so the date itself moves on.
double Mjd(int y, int mo, int d, int h, int mi, double s) { return astro::CalendarToMjd(y, mo, d, h, mi, s); }

// Hour 24 is not wrapped to 0: 23.9925 h is 1439.55 minutes and rounds to 1440, while 23.99 h is
// 1439.4 and stays 23:59.
TEST(TimeText, RoundsToTheMinute) {
    struct Row {
        double hours;
        const char* text;
        int hour, minute;
    } const rows[] = {
        {6.1166766, "06:07", 6, 7},
        {6.99999, "07:00", 7, 0},
        {23.99, "23:59", 23, 59},
        {23.9925, "24:00", 24, 0},  // 23:59:33 rounds up past the day's end
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hours);
        EXPECT_EQ(TimeText(r.hours), r.text);
        EXPECT_EQ(RoundedTime(r.hours).hour, r.hour);
        EXPECT_EQ(RoundedTime(r.hours).minute, r.minute);
    }
}

// DateOnly drops the time without rounding, so 23:59:59 keeps its date.
TEST(DateTimeText, Layouts) {
    struct Row {
        double mjd;
        DateTimeFormat format;
        const char* text;
    } const rows[] = {
        {Mjd(2017, 3, 5, 0, 0, 0), DateTimeFormat::DateOnly, "05.03.2017"},
        {Mjd(2017, 3, 5, 23, 59, 59), DateTimeFormat::DateOnly, "05.03.2017"},
        {Mjd(2017, 3, 5, 6, 6, 55), DateTimeFormat::DateHoursMinutes, "05.03.2017 06:07"},
        {Mjd(2017, 3, 5, 23, 59, 59), DateTimeFormat::DateHoursMinutes, "06.03.2017 00:00"},
        {Mjd(2017, 3, 5, 6, 7, 29), DateTimeFormat::DateHoursMinutes, "05.03.2017 06:07"},
        {Mjd(2017, 3, 5, 6, 7, 30), DateTimeFormat::DateHoursMinutes, "05.03.2017 06:08"},
        {Mjd(999, 7, 1, 0, 0, 0), DateTimeFormat::DateOnly, "01.07.0999"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(DateTimeText(r.mjd, r.format), r.text);
    }
    // The fields are those of the rounded moment: the last half minute carries the date.
    const DateTimeFields f = RoundedDateTime(Mjd(2017, 3, 5, 23, 59, 59));
    // Day and month in one number: 6 March gives 6 * 100 + 3.
    EXPECT_EQ(f.day * 100 + f.month, 603);
    EXPECT_EQ(f.hour * 60 + f.minute, 0);
    // Noon is half a day in; rounding to the nearest day could give 6.
    EXPECT_EQ(DateOf(Mjd(2017, 3, 5, 12, 0, 0)).day, 5);
    EXPECT_EQ(DateOf(Mjd(2017, 3, 5, 12, 0, 0)).year, 2017);
}

}  // namespace
}  // namespace lunovid::lunar
