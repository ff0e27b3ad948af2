// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/lunar/text_output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {
namespace {

double Mjd(int y, int mo, int d, int h, int mi, double s) {
    return astro::CalendarToMjd(y, mo, d, h, mi, s);
}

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
        std::ostringstream os;
        os << TimeText{r.hours, TimeFormat::HoursMinutes};
        EXPECT_EQ(os.str(), r.text);
        EXPECT_EQ(Printed().lastTime.hour, r.hour);
        EXPECT_EQ(Printed().lastTime.minute, r.minute);
    }
}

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
        std::ostringstream os;
        os << DateTimeText{r.mjd, r.format};
        EXPECT_EQ(os.str(), r.text);
    }
    std::ostringstream os;
    os << DateTimeText{Mjd(2017, 3, 5, 23, 59, 59), DateTimeFormat::DateHoursMinutes};
    const DateTimeFields f = Printed().lastDateTime;
    EXPECT_EQ(f.day * 100 + f.month, 603);
    EXPECT_EQ(f.hour * 60 + f.minute, 0);
    os << DateTimeText{Mjd(2017, 3, 5, 12, 0, 0), DateTimeFormat::DateOnly};
    EXPECT_EQ(Printed().lastDate.day, 5);
    EXPECT_EQ(Printed().lastDate.year, 2017);
}

TEST(DateTimeText, RecordsEvenWhenTheStreamCannotWrite) {
    std::ostream broken(nullptr);
    broken << TimeText{6.1166766, TimeFormat::HoursMinutes};
    EXPECT_EQ(Printed().lastTime.minute, 7);
    // Insertions chain, and the fill is left as a space.
    std::ostringstream os;
    os << TimeText{1.5, TimeFormat::HoursMinutes} << DateTimeText{Mjd(2000, 1, 2, 0, 0, 0), DateTimeFormat::DateOnly};
    EXPECT_EQ(os.str(), "01:3002.01.2000");
    EXPECT_EQ(os.fill(), ' ');
}

}  // namespace
}  // namespace lunovid::lunar
