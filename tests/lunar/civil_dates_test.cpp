// SPDX-License-Identifier: GPL-3.0-or-later
// The dates of a civil clock: 24 hours, or what the clocks' change made them, each
// moment on the date its clock showed.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/civil_dates.h"

namespace lunovid::lunar {
namespace {

// A clock of `before` hours east that changes to `after` when its own reading of `date`
// reaches hh:mm (the change's moment on the old clock).
ZoneAt ChangingClock(double before, double after, const LocalDateTime& at) {
    const double change = astro::CalendarToMjd(at.year, at.month, at.day, at.hour, at.minute, 0.0) - before / 24.0;
    return [=](double mjdUT) { return mjdUT < change ? before : after; };
}

TEST(CivilDates, TheDatesOfAClockChange) {
    // Changes are found to the second.
    constexpr double kHours = 1.0 / 3600.0;
    struct Row {
        const char* name;
        double before, after;
        LocalDateTime change;  // on the old clock
        LocalDateTime date;    // the date it makes longer or shorter
        double hours;          // that date's length
        double startReading;   // what its clock showed at its start
    } const rows[] = {
        {"spring forward at 02:00 (Moscow 1985)", 3, 4, {1985, 3, 31, 2, 0}, {1985, 3, 31, 0, 0}, 23, 0},
        {"autumn back at 03:00 (Moscow 1985)", 4, 3, {1985, 9, 29, 3, 0}, {1985, 9, 29, 0, 0}, 25, 0},
        {"southern spring at 02:00 (Sydney)", 10, 11, {2020, 10, 4, 2, 0}, {2020, 10, 4, 0, 0}, 23, 0},
        {"forward over midnight (Santiago)", -4, -3, {2019, 9, 8, 0, 0}, {2019, 9, 8, 0, 0}, 23, 1},
        {"back over midnight: the date before is longer", -3, -4, {2019, 4, 7, 0, 0}, {2019, 4, 6, 0, 0}, 25, 0},
        {"half an hour (Lord Howe)", 11, 10.5, {2021, 4, 4, 2, 0}, {2021, 4, 4, 0, 0}, 24.5, 0},
        {"a whole zone east for good (Volgograd 2020)", 3, 4, {2020, 12, 27, 2, 0}, {2020, 12, 27, 0, 0}, 23, 0},
        {"a date skipped (Apia 2011)", -10, 14, {2011, 12, 30, 0, 0}, {2011, 12, 30, 0, 0}, 0, 24},
        {"a date twice (the date line crossed westward)", 12, -12, {2000, 6, 2, 0, 0}, {2000, 6, 1, 0, 0}, 48, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ZoneAt clock = ChangingClock(r.before, r.after, r.change);
        CivilDates dates(clock, AddDays(r.date, -2));
        // The changed date, and ordinary 24-hour dates round it.
        for (int i = 0; i < 5; ++i) {
            const CivilDate& d = dates[i];
            ASSERT_EQ(d.date, AddDays(r.date, i - 2));
            if (i == 2) {
                EXPECT_NEAR(d.hours, r.hours, kHours);
                EXPECT_NEAR(d.startReading, r.startReading, kHours);
                EXPECT_FALSE(d.ordinary);
            } else if (i == 0 || i == 4) {
                EXPECT_TRUE(d.ordinary);
                EXPECT_EQ(d.hours, 24.0);
            }
            // One date ends where the next begins.
            EXPECT_NEAR(dates[i + 1].startMjdUT, d.startMjdUT + d.hours / 24.0, kHours / 24.0);
        }
        // Every moment lies in the date its clock showed, on whichever offset.
        for (double u = dates[0].startMjdUT; u < dates[5].startMjdUT; u += 7.0 / 1440.0) {
            const LocalDateTime shown = CivilDateAt(clock, u);
            int holding = 0;
            while (dates[holding + 1].startMjdUT <= u) ++holding;
            ASSERT_EQ(dates[holding].date, shown) << u;
        }
    }
}

// Dates found one after another, or each from scratch, begin at the same moment.
TEST(CivilDates, TheSameFromAnyFirstDate) {
    const ZoneAt clock = ChangingClock(4, 3, {2010, 10, 31, 3, 0});
    CivilDates run(clock, {2010, 10, 1, 0, 0});
    for (int i = 0; i < 45; ++i) {
        CivilDates alone(clock, run[i].date);
        EXPECT_EQ(alone[0].startMjdUT, run[i].startMjdUT) << IsoText(run[i].date);
        EXPECT_EQ(alone[0].hours, run[i].hours) << IsoText(run[i].date);
    }
    // A fixed clock's dates are all 24 hours, from local midnight.
    CivilDates fixed(FixedZone(5.5), {2024, 2, 27, 0, 0});
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(fixed[i].ordinary);
        EXPECT_EQ(
            fixed[i].startMjdUT,
            astro::CalendarToMjd(fixed[i].date.year, fixed[i].date.month, fixed[i].date.day, 0, 0, 0) - 5.5 / 24.0);
    }
    EXPECT_EQ(fixed[2].date, (LocalDateTime{2024, 2, 29, 0, 0}));
}

}  // namespace
}  // namespace lunovid::lunar
