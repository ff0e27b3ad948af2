// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place agrees with the birth calculation at every moment.
#include <gtest/gtest.h>

#include <random>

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

}  // namespace
}  // namespace lunovid::lunar
