// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/lunar/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {
namespace {

using astro::RadiansPerDegree;

// Moscow, 1 January 2000, local midnight for a zone three hours east.
TEST(FindRiseSet, MoscowFirstOfJanuary2000) {
    const double dayStart = astro::CalendarToMjd(2000, 1, 1, 0, 0, 0) - 3.0 / 24.0;
    const RiseSet d1 = FindRiseSet(dayStart, 37.62 * RadiansPerDegree, 55.75 * RadiansPerDegree);
    ASSERT_TRUE(d1.riseFound);
    ASSERT_TRUE(d1.setFound);
    EXPECT_NEAR(d1.riseHour, 3.195832, 1e-5);
    EXPECT_NEAR(d1.setHour, 13.496280, 1e-5);
    const RiseSet d2 = FindRiseSet(dayStart + 1, 37.62 * RadiansPerDegree, 55.75 * RadiansPerDegree);
    ASSERT_TRUE(d2.riseFound);
    EXPECT_NEAR(d2.riseHour, 4.341883, 1e-5);
}

TEST(PrepareMoonriseSearch, DayStartIsLocalMidnightInUniversalTime) {
    const MoonriseSearch s = PrepareMoonriseSearch({2000, 1, 1, 14, 25}, 55.75, 37.62, 3.0 / 24.0);
    EXPECT_DOUBLE_EQ(s.dayStartMjdUT, astro::CalendarToMjd(2000, 1, 1, 0, 0, 0) - 0.125);
    EXPECT_DOUBLE_EQ(s.latRad, 55.75 * RadiansPerDegree);
    EXPECT_DOUBLE_EQ(s.lonRad, 37.62 * RadiansPerDegree);
    EXPECT_EQ(s.firstDate, (LocalDateTime{2000, 1, 1, 0, 0}));
}

// In the polar night and the polar day the Moon can stay below or above all day;
// at the pole itself the altitude is the declination and the search still runs.
TEST(FindRiseSet, NoCrossingIsReportedByTheFlags) {
    int alwaysAbove = 0, alwaysBelow = 0;
    for (int i = 0; i < 60; ++i) {
        const double day = astro::CalendarToMjd(2000, 1, 1, 0, 0, 0) + i;
        const RiseSet r = FindRiseSet(day, 0.0, 89.0 * RadiansPerDegree);
        if (!r.riseFound && !r.setFound) (r.aboveAtStart ? alwaysAbove : alwaysBelow)++;
        const RiseSet pole = FindRiseSet(day, 0.0, 90.0 * RadiansPerDegree);
        EXPECT_TRUE(std::isfinite(pole.riseHour) && std::isfinite(pole.setHour));
    }
    EXPECT_GT(alwaysAbove, 5);
    EXPECT_GT(alwaysBelow, 5);
}

int MinutesOf(const std::string& hms) {
    return std::stoi(hms.substr(0, 2)) * 60 + std::stoi(hms.substr(3, 2));
}

// 60 cities against an independent library: within 3 minutes below 60 degrees of latitude.
TEST(FindRiseSet, AgreesWithReferenceMoonrises) {
    std::ifstream in(LUNOVID_TEST_DATA "/moonrises.csv");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0;
    double worst = 0.0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("city", 0) == 0) continue;
        std::stringstream ss(line);
        std::string city, lat, lon, date, zone, rise, set;
        std::getline(ss, city, ',');
        std::getline(ss, lat, ',');
        std::getline(ss, lon, ',');
        std::getline(ss, date, ',');
        std::getline(ss, zone, ',');
        std::getline(ss, rise, ',');
        std::getline(ss, set, ',');
        SCOPED_TRACE(line);
        ++rows;
        const double dayStart = astro::CalendarToMjd(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                                     std::stoi(date.substr(8, 2)), 0, 0, 0) -
                                std::stod(zone) / 24.0;
        const RiseSet r = FindRiseSet(dayStart, std::stod(lon) * RadiansPerDegree,
                                      std::stod(lat) * RadiansPerDegree);
        if (rise == "-") {
            // Only a rise within minutes of midnight may fall on this date instead.
            if (r.riseFound) {
                EXPECT_TRUE(r.riseHour < 0.05 || r.riseHour > 23.95) << r.riseHour;
            }
            continue;
        }
        const int expected = MinutesOf(rise);
        if (!r.riseFound) {
            EXPECT_TRUE(expected < 3 || expected > 24 * 60 - 3);
            continue;
        }
        const double diff = std::fabs(r.riseHour * 60.0 - expected);
        if (std::fabs(std::stod(lat)) <= 60.0) {
            EXPECT_LE(diff, 3.0);
        }
        worst = std::max(worst, diff);
    }
    EXPECT_EQ(rows, 60);
    std::cout << "worst moonrise difference: " << worst << " min\n";
}

}  // namespace
}  // namespace lunovid::lunar
