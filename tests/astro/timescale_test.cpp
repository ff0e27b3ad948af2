// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/astro/timescale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lunovid/astro/numeric.h"

namespace lunovid::astro {
namespace {

TEST(CalendarToMjd, KnownDays) {
    // By definition: J2000.0 is JD 2451545.0, and 1899-12-30 (the local clock's day 0)
    // JD 2415018.5.
    EXPECT_DOUBLE_EQ(CalendarToMjd(2000, 1, 1, 12, 0, 0), 51544.5);
    EXPECT_DOUBLE_EQ(CalendarToMjd(1899, 12, 30, 0, 0, 0), 15018.0);
    // The Unix epoch.
    EXPECT_DOUBLE_EQ(CalendarToMjd(1970, 1, 1, 0, 0, 0), kUnixEpochMjd);
    // The calendar switch: 4 October 1582 (Julian) is followed by 15 October (Gregorian).
    EXPECT_DOUBLE_EQ(CalendarToMjd(1582, 10, 15, 0, 0, 0) - CalendarToMjd(1582, 10, 4, 0, 0, 0), 1.0);
    // A date in the gap is computed by the Gregorian rule.
    EXPECT_DOUBLE_EQ(CalendarToMjd(1582, 10, 15, 0, 0, 0) - CalendarToMjd(1582, 10, 10, 0, 0, 0), 5.0);
    // January uses the shifted year in the switch test: 1 January 1583 is Gregorian.
    EXPECT_DOUBLE_EQ(CalendarToMjd(1583, 1, 1, 0, 0, 0) - CalendarToMjd(1582, 12, 31, 0, 0, 0), 1.0);
}

// Unix times of known moments (POSIX: 86400 seconds a day from 1970-01-01 00:00 UTC):
// J2000.0, 2000-01-01 12:00 UTC, is 946728000 s; a moment before the epoch is negative.
TEST(MjdOfUnixSeconds, KnownMomentsAndBack) {
    struct Row {
        std::int64_t seconds;
        double mjd;
    } const rows[] = {
        {0, kUnixEpochMjd},
        {946728000, 51544.5},
        {-86400, kUnixEpochMjd - 1},
        {1700000000, 60262 + (22 * 3600 + 13 * 60 + 20) / 86400.0},  // 2023-11-14 22:13:20 UTC
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seconds);
        EXPECT_NEAR(MjdOfUnixSeconds(r.seconds), r.mjd, 1e-9);  // 0.1 ms
        EXPECT_EQ(UnixMillisecondsOfMjd(MjdOfUnixSeconds(r.seconds)), r.seconds * 1000);
    }
}

TEST(MjdToCalendar, KnownDays) {
    CalendarDate d = MjdToCalendar(51544.5);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_DOUBLE_EQ(d.hour, 12.0);

    const double switchDay = CalendarToMjd(1582, 10, 4, 0, 0, 0);
    d = MjdToCalendar(switchDay);
    EXPECT_EQ(d.month * 100 + d.day, 1004);
    d = MjdToCalendar(switchDay + 1);
    EXPECT_EQ(d.month * 100 + d.day, 1015);
    d = MjdToCalendar(CalendarToMjd(1582, 10, 10, 0, 0, 0));
    EXPECT_EQ(d.month * 100 + d.day, 930);
}

// Every day from 1600 to 2400 goes to a date and back unchanged.
TEST(MjdToCalendar, RoundTripDayByDay) {
    const int first = static_cast<int>(CalendarToMjd(1600, 1, 1, 0, 0, 0));
    const int last = static_cast<int>(CalendarToMjd(2400, 1, 1, 0, 0, 0));
    for (int mjd = first; mjd <= last; ++mjd) {
        const CalendarDateHms c = MjdToCalendarHms(mjd + 0.25);
        ASSERT_EQ(CalendarToMjd(c.year, c.month, c.day, 0, 0, 0), mjd) << mjd;
        ASSERT_EQ(c.hour, 6);
        ASSERT_EQ(c.minute, 0);
    }
}

TEST(MjdToCalendarHms, DoesNotRound) {
    const CalendarDateHms c = MjdToCalendarHms(CalendarToMjd(2017, 3, 5, 23, 59, 59.9));
    EXPECT_EQ(c.day, 5);
    EXPECT_EQ(c.hour, 23);
    EXPECT_EQ(c.minute, 59);
    EXPECT_NEAR(c.second, 59.9, 1e-4);
}

// The table's own values: a segment's start is its constant term, 2000 and 2005 the
// last cubic at t = 0.25 and 0.30. Tolerance 1e-9 s, for the cubic's rounding.
TEST(EphemerisMinusUniversal, TableAndRange) {
    struct Row {
        double T, seconds;
        bool valid;
    } const rows[] = {
        {-1.75, 10.4, true},       // 1825, the first segment's constant
        {-0.25, 45.3, true},       // 1975, the last segment's constant
        {0.0, 65.9671875, true},   // 2000
        {0.05, 74.0559, true},     // 2005, the end of the stretch
        {0.0500001, 0.0, false},   // just after it
        {-1.7500001, 0.0, false},  // just before 1825
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.T);
        const ClockCorrection c = EphemerisMinusUniversal(r.T);
        EXPECT_EQ(c.valid, r.valid);
        EXPECT_NEAR(c.seconds, r.seconds, 1e-9);
    }
}

double TOfYear(double year) { return (year - 2000.0) / 100.0; }

TEST(DeltaTSeconds, AllDates) {
    // 2025: the Espenak-Meeus extrapolation gives 74.5 s; the observed value lies in
    // 68.3-70.1 s (TT - UTC is 69.184 s since 2017, and UT1 - UTC stays within 0.9 s).
    // The bounds hold both.
    EXPECT_GE(DeltaTSeconds(TOfYear(2025.0)), 68.0);
    EXPECT_LE(DeltaTSeconds(TOfYear(2025.0)), 75.0);
    // The Espenak-Meeus expressions' own values: 13.72 s at 1800, 8.83 s at 1700.
    EXPECT_NEAR(DeltaTSeconds(TOfYear(1800.0)), 13.7, 0.1);
    EXPECT_NEAR(DeltaTSeconds(TOfYear(1700.0)), 9.0, 0.5);
    // Inside 1825-2000 it is the table itself.
    EXPECT_DOUBLE_EQ(DeltaTSeconds(-0.25), 45.3);
    // The two joins of table and polynomials stay within 3 s (measured: 0.40 s at 1825,
    // 2.11 s at 2000).
    EXPECT_LE(std::fabs(DeltaTSeconds(-1.75) - DeltaTSeconds(-1.75 - 1e-9)), 3.0);
    EXPECT_LE(std::fabs(DeltaTSeconds(-1e-12) - DeltaTSeconds(0.0)), 3.0);
    // Far from the present the parabola of the extrapolation takes over, and stays finite.
    EXPECT_GT(DeltaTSeconds(TOfYear(-1999.0)), 40000.0);
    EXPECT_TRUE(std::isfinite(DeltaTSeconds(TOfYear(3000.0))));
}

TEST(GreenwichSiderealTime, AtJ2000) {
    // The IAU 1982 value at J2000 (Aoki et al. 1982), 18h 41m 50.54841s, less the
    // 2.2 microseconds that the ratio's ten decimals (kSiderealPerSolar) drop over the
    // twelve hours from 0h. Tolerance 1e-12 rad: 14 nanoseconds.
    EXPECT_NEAR(GreenwichSiderealTime(51544.5), 4.894961212663479, 1e-12);
    for (double mjd = 40000.0; mjd < 70000.0; mjd += 1234.567) {
        const double g = GreenwichSiderealTime(mjd);
        ASSERT_GE(g, 0.0);
        ASSERT_LT(g, TwoPi);
    }
}

TEST(Dms, BothWays) {
    struct Row {
        double x;
        int d, m;
        double s;
    } const rows[] = {{-0.5, 0, -30, 0.0}, {-0.001, 0, 0, -3.6}, {12.5, 12, 30, 0.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        const Dms v = DegreesToDms(r.x);
        EXPECT_EQ(v.d, r.d);
        EXPECT_EQ(v.m, r.m);
        EXPECT_NEAR(v.s, r.s, 1e-9);
    }
    EXPECT_DOUBLE_EQ(DmsToDegrees(0, -30, 0), -0.5);
    EXPECT_DOUBLE_EQ(DmsToDegrees(-1, 30, 0), -1.5);
}

}  // namespace
}  // namespace lunovid::astro
