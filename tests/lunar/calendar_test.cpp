// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place agrees with the birth calculation at every moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>

#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/calendar.h"

namespace lunovid::lunar {
namespace {

TEST(LunarCalendar, AgreesWithTheBirthCalculation) {
    struct Place {
        double lat, lon, zone;
    } const places[] = {{55.75, 37.62, 3}, {-33.87, 151.21, 10}, {69.36, 88.19, 7}, {64.54, 40.54, 3},
                        {0.0, -78.5, -5},  {51.5, -0.13, 0},     {28.6, 77.2, 5.5}, {68.96, 33.08, 3}};
    std::mt19937 rng(11);
    int compared = 0;
    for (const Place& pl : places) {
        for (int year : {1850, 1987, 2027, 2150}) {
            const int month = 1 + static_cast<int>(rng() % 12);
            const CalendarPlace place{pl.lat, pl.lon, FixedZone(pl.zone)};
            const std::vector<LunarDaySpan> days =
                LunarDaysOfSpan(place, {year, month, 1, 0, 0}, {year, month, 28, 0, 0});
            ASSERT_FALSE(days.empty());
            // Contiguous: each day ends where the next begins.
            for (std::size_t i = 0; i + 1 < days.size(); ++i) {
                ASSERT_EQ(days[i].end.mjdUT, days[i + 1].begin.mjdUT);
                ASSERT_TRUE(days[i + 1].number == days[i].number + 1 || days[i + 1].number == 1);
                ASSERT_EQ(days[i + 1].number == 1, days[i + 1].beginsAtNewMoon);
            }
            for (int k = 0; k < 12; ++k) {
                const LocalDateTime birth{year, month, 1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                                          static_cast<int>(rng() % 60)};
                const LunarDayResult r = CalculateLunarDay({birth, pl.zone, pl.lat, pl.lon});
                const auto now = LunarDayAt(place, birth);
                ASSERT_TRUE(now);
                ASSERT_EQ(now->current.number, r.lunarDay) << IsoText(birth) << " at " << pl.lat << ", " << pl.lon;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 8 * 4 * 12);
}

TEST(LunarCalendar, MonthOfMoscow) {
    // March 2027 in Moscow: lunar day 1 begins at each new moon, the days run on.
    const CalendarPlace moscow{55.75, 37.62, FixedZone(3)};
    const auto days = LunarDaysOfSpan(moscow, {2027, 3, 1, 0, 0}, {2027, 3, 31, 0, 0});
    int newMoons = 0;
    for (const LunarDaySpan& d : days) {
        newMoons += d.beginsAtNewMoon;
        EXPECT_GT(d.Hours(), 0.0);
        EXPECT_LT(d.Hours(), 26.0);
        EXPECT_GE(d.number, 1);
        EXPECT_LE(d.number, 30);
    }
    EXPECT_EQ(newMoons, 1);
    EXPECT_GE(days.size(), 30u);
    EXPECT_FALSE(LunarDaysOfSpan(moscow, {2027, 3, 31, 0, 0}, {2027, 3, 1, 0, 0}).size());
}

// Whole years 1900-2100: each calendar starts before its first local midnight, ends
// after its last, and its days join end to start, numbered on from the new moon. Every
// year at one place (its Decembers with a new moon among them), every seventh and both
// ends at the others: the equator, 69 degrees north, 55 degrees south.
TEST(LunarCalendar, WholeYearsJoinedEndToStart) {
    // Within 56 degrees a lunar day runs from one moonrise to the next (a date without
    // one between them included), 25.8 hours at most; 27 leaves room. At 69 degrees the
    // Moon stays above or below the horizon while its declination is beyond 21 degrees:
    // lunar days of up to 200 hours over 1900-2100.
    struct Place {
        const char* name;
        double lat, lon, zone;
        int everyYears;
        double longestHours;
    } const places[] = {{"Moscow", 55.75, 37.62, 3, 1, 27.0},
                        {"the equator", 0.0, 0.0, 0, 7, 27.0},
                        {"69 north", 69.0, 33.0, 3, 7, 9 * 24.0},
                        {"55 south", -55.0, -70.0, -3, 7, 27.0}};
    double longest = 0.0;
    int years = 0, decembers = 0;
    for (const Place& p : places) {
        const CalendarPlace place{p.lat, p.lon, FixedZone(p.zone)};
        for (int year = 1900; year <= 2100; year = year == 2100 ? 2101 : std::min(2100, year + p.everyYears)) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(year));
            const std::vector<LunarDaySpan> days = LunarDaysOfSpan(place, {year, 1, 1, 0, 0}, {year, 12, 31, 0, 0});
            ASSERT_FALSE(days.empty());
            const double first = astro::CalendarToMjd(year, 1, 1, 0, 0, 0) - p.zone / 24.0;
            const double last = astro::CalendarToMjd(year + 1, 1, 1, 0, 0, 0) - p.zone / 24.0;
            EXPECT_LE(days.front().begin.mjdUT, first);
            EXPECT_GT(days.front().end.mjdUT, first);
            EXPECT_LT(days.back().begin.mjdUT, last);
            EXPECT_GE(days.back().end.mjdUT, last);
            for (std::size_t i = 0; i < days.size(); ++i) {
                ASSERT_GT(days[i].Hours(), 0.0) << IsoText(days[i].begin.local);
                ASSERT_LT(days[i].Hours(), p.longestHours) << IsoText(days[i].begin.local);
                if (p.longestHours < 48.0) longest = std::max(longest, days[i].Hours());
                ASSERT_EQ(days[i].number == 1, days[i].beginsAtNewMoon);
                if (i == 0) continue;
                ASSERT_EQ(days[i].begin.mjdUT, days[i - 1].end.mjdUT) << IsoText(days[i].begin.local);
                ASSERT_TRUE(days[i].number == days[i - 1].number + 1 || days[i].number == 1);
                ASSERT_LE(days[i].number, 30);
            }
            // The last new moon of December begins a lunation the calendar keeps whole to
            // the year's end.
            for (const LunarDaySpan& d : days)
                decembers += d.beginsAtNewMoon && d.begin.local.month == 12 && d.begin.local.day >= 20;
            ++years;
        }
    }
    EXPECT_EQ(years, 201 + 3 * 30);
    EXPECT_GT(decembers, 40);
    std::cout << "whole years: " << years << ", the longest lunar day within 56 degrees " << longest << " h\n";
}

// The Decembers in Moscow: the lunation of the year's last new moon runs to the
// end of the span, its dates each with their lunar day.
TEST(LunarCalendar, DecemberToItsLastDate) {
    struct Row {
        LocalDateTime first, last;
        int lastNumber;
        LocalDateTime lastBegins;
    } const rows[] = {
        {{2027, 1, 1, 0, 0}, {2027, 12, 31, 0, 0}, 5, {2027, 12, 31, 10, 38}},
        {{2027, 12, 1, 0, 0}, {2027, 12, 31, 0, 0}, 5, {2027, 12, 31, 10, 38}},
        {{1968, 12, 1, 0, 0}, {1968, 12, 31, 0, 0}, 13, {1968, 12, 31, 13, 0}},
    };
    const CalendarPlace moscow{55.75, 37.6167, FixedZone(3)};
    for (const Row& r : rows) {
        SCOPED_TRACE(IsoText(r.first) + " to " + IsoText(r.last));
        const std::vector<LunarDaySpan> days = LunarDaysOfSpan(moscow, r.first, r.last);
        ASSERT_FALSE(days.empty());
        EXPECT_EQ(days.back().number, r.lastNumber);
        EXPECT_EQ(days.back().begin.local, r.lastBegins);
        EXPECT_EQ(days.back().end.local.day, 1);  // the first of January, at the next moonrise
    }
}

}  // namespace
}  // namespace lunovid::lunar
