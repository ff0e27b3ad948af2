// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/lunar/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// The scan passes over windows the Moon keeps clear of the horizon; it must find what
// sampling all 25 hours finds, to the last bit, at every latitude (the poles, where the
// Moon grazes the horizon for days, included).
TEST(FindRiseSet, SameAsEverySampleExact) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<> u(0.0, 1.0);
    for (int n = 0; n < 20000; ++n) {
        const double day = astro::CalendarToMjd(1900, 1, 1, 0, 0, 0) + std::floor(u(rng) * 73000) - u(rng);
        const double lat = (n % 4 == 0 ? 60.0 + 30.0 * u(rng) : 90.0 * u(rng)) * (n % 2 ? -1 : 1) * RadiansPerDegree;
        const double lon = (360.0 * u(rng) - 180.0) * RadiansPerDegree;
        const double cosLat = std::cos(lat), sinLat = std::sin(lat);
        const double standard = std::sin(0.13333333333333333 * RadiansPerDegree);
        RiseSet all;
        double yMinus = SineAltitude(day, 0.0, lon, cosLat, sinLat) - standard;
        all.aboveAtStart = yMinus > 0.0;
        for (double hour = 1.0; hour < 25.0; hour += 2.0) {
            const double y0 = SineAltitude(day, hour, lon, cosLat, sinLat) - standard;
            const double yPlus = SineAltitude(day, hour + 1.0, lon, cosLat, sinLat) - standard;
            astro::Quadratic q;
            astro::QuadraticThroughThree(yMinus, y0, yPlus, q);
            std::vector<std::pair<bool, double>> events;  // (rise, hour)
            if (q.count == 1) events.emplace_back(yMinus < 0.0, hour + q.root1);
            if (q.count == 2) {
                events.emplace_back(q.ye >= 0.0, hour + q.root1);
                events.emplace_back(q.ye < 0.0, hour + q.root2);
            }
            for (const auto& [isRise, h] : events) {
                if (isRise) {
                    if (!all.riseFound) all.riseHour = h;
                    all.riseFound = true;
                    all.riseHours[static_cast<std::size_t>(all.riseCount++)] = h;
                } else {
                    if (!all.setFound) all.setHour = h;
                    all.setFound = true;
                }
            }
            yMinus = yPlus;
        }
        const RiseSet r = FindRiseSet(day, lon, lat);
        ASSERT_EQ(r.aboveAtStart, all.aboveAtStart) << n;
        ASSERT_EQ(r.setFound, all.setFound) << n;
        if (r.setFound) {
            ASSERT_EQ(r.setHour, all.setHour) << n;
        }
        ASSERT_EQ(r.riseCount, all.riseCount) << n;
        for (int k = 0; k < r.riseCount; ++k) ASSERT_EQ(r.riseHours[k], all.riseHours[k]) << n;
    }
}

double MinutesOf(const std::string& hms) {
    return std::stoi(hms.substr(0, 2)) * 60 + std::stoi(hms.substr(3, 2)) + std::stoi(hms.substr(6, 2)) / 60.0;
}

// The reference moonrises (data/moonrises*.csv) are PyEphem 4.1.4's, copied from the
// project's reference set with their source: the upper limb of the topocentric Moon on
// the horizon with 34' of refraction. They are given to the whole second, so each
// tolerance has a second more than README's claim, whether they were rounded or cut.
// (PyEphem and Astronomy Engine agree within 3 s.)
constexpr double kReferenceRoundingMinutes = 1.0 / 60.0;

// 60 cities from 28.6 to 59.9 degrees of latitude, one date each, against PyEphem:
// within 0.6 minutes, as README claims. Where the reference has no rise on the date,
// or we have none, only a rise within that much of midnight may fall on the date
// next door.
TEST(FindRiseSet, AgreesWithReferenceMoonrises) {
    constexpr double kTolerance = 0.6 + kReferenceRoundingMinutes;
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
        const RiseSet r = FindRiseSet(dayStart, std::stod(lon) * RadiansPerDegree, std::stod(lat) * RadiansPerDegree);
        if (rise == "-") {
            if (r.riseFound) {
                EXPECT_TRUE(r.riseHour * 60.0 < kTolerance || r.riseHour * 60.0 > 24 * 60 - kTolerance) << r.riseHour;
            }
            continue;
        }
        const double expected = MinutesOf(rise);
        if (!r.riseFound) {
            EXPECT_TRUE(expected < kTolerance || expected > 24 * 60 - kTolerance);
            continue;
        }
        const double diff = std::fabs(r.riseHour * 60.0 - expected);
        EXPECT_LE(diff, kTolerance);
        worst = std::max(worst, diff);
    }
    EXPECT_EQ(rows, 60);
    std::cout << "worst moonrise difference: " << worst << " min\n";
}

}  // namespace
}  // namespace lunovid::lunar

namespace lunovid::lunar {
namespace {

std::vector<double> HoursOf(const std::string& field) {
    std::vector<double> hours;
    if (field == "-") return hours;
    std::stringstream ss(field);
    std::string hms;
    while (std::getline(ss, hms, ';')) {
        hours.push_back(std::stoi(hms.substr(0, 2)) + std::stoi(hms.substr(3, 2)) / 60.0 +
                        std::stoi(hms.substr(6, 2)) / 3600.0);
    }
    return hours;
}

// True when the Moon's centre turns (culminates or dips) within a quarter of a degree
// of the standard altitude on the date: it only grazes the horizon.
bool GrazesTheHorizon(double dayStart, const std::string& lon, const std::string& lat) {
    const double phi = std::stod(lat) * RadiansPerDegree;
    auto altitudeDeg = [&](double h) {
        return std::asin(SineAltitude(dayStart, h, std::stod(lon) * RadiansPerDegree, std::cos(phi), std::sin(phi))) /
                   RadiansPerDegree -
               8.0 / 60.0;
    };
    const double step = 0.05;
    double before = altitudeDeg(-step), here = altitudeDeg(0.0);
    for (double h = 0.0; h <= 24.0; h += step) {
        const double after = altitudeDeg(h + step);
        const bool turns = (here - before) * (after - here) <= 0.0;
        if (turns && std::fabs(here) < 0.25) return true;
        before = here;
        here = after;
    }
    return false;
}

// Every date of 2027 at four places between 64 and 70 degrees north against PyEphem:
// every rise of a date is found, within 4.9 minutes as README claims (and a second for
// the reference's rounding); only a few dates where the Moon grazes the horizon may
// have a rise on one side only, or lie farther off.
TEST(FindRiseSet, EveryRiseAtHighLatitudes) {
    constexpr double kTolerance = 4.9 + kReferenceRoundingMinutes;
    std::ifstream in(LUNOVID_TEST_DATA "/moonrises_high_latitude.csv");
    ASSERT_TRUE(in);
    std::string line;
    int rows = 0, grazing = 0, grazingTimes = 0, twoRises = 0;
    double worst = 0.0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("city", 0) == 0) continue;
        std::stringstream ss(line);
        std::string city, lat, lon, date, zone, rise, set;
        for (std::string* f : {&city, &lat, &lon, &date, &zone, &rise, &set}) std::getline(ss, *f, ',');
        SCOPED_TRACE(line);
        ++rows;
        const double dayStart = astro::CalendarToMjd(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                                     std::stoi(date.substr(8, 2)), 0, 0, 0) -
                                std::stod(zone) / 24.0;
        const RiseSet r = FindRiseSet(dayStart, std::stod(lon) * RadiansPerDegree, std::stod(lat) * RadiansPerDegree);
        const std::vector<double> expected = HoursOf(rise);
        if (expected.size() == 2) {
            ++twoRises;
            EXPECT_EQ(r.riseCount, 2);
        }
        if (static_cast<int>(expected.size()) != r.riseCount) {
            // A rise on one side only: the Moon grazes the horizon, or rises within
            // minutes of midnight, on the other date by the other model.
            bool nearMidnight = false;
            for (double h : expected) nearMidnight |= h < 0.1 || h > 23.9;
            for (int k = 0; k < r.riseCount; ++k) nearMidnight |= r.riseHours[k] < 0.1 || r.riseHours[k] > 23.9;
            EXPECT_TRUE(nearMidnight || GrazesTheHorizon(dayStart, lon, lat));
            ++grazing;
            continue;
        }
        for (int k = 0; k < r.riseCount; ++k) {
            const double diff = std::fabs(r.riseHours[k] - expected[k]) * 60.0;
            // Where the Moon clears the horizon by less than a quarter of a degree it
            // climbs so slowly that any model's altitude error moves the time a lot.
            if (diff > kTolerance && GrazesTheHorizon(dayStart, lon, lat)) {
                ++grazingTimes;
                continue;
            }
            EXPECT_LE(diff, kTolerance);
            worst = std::max(worst, diff);
        }
        EXPECT_EQ(r.riseFound, r.riseCount > 0);
        if (r.riseFound) {
            EXPECT_EQ(r.riseHour, r.riseHours[0]);
        }
    }
    EXPECT_EQ(rows, 4 * 365);
    EXPECT_GE(twoRises, 5);
    EXPECT_LE(grazing, 10);
    EXPECT_LE(grazingTimes, 10);
    std::cout << "high latitudes: worst " << worst << " min; a rise on one side only on " << grazing
              << " dates, more than " << kTolerance << " min apart on " << grazingTimes << " grazing dates\n";
}

}  // namespace
}  // namespace lunovid::lunar

namespace lunovid::lunar {
namespace {

// The rises from hour 0 to `hours` after a day start by the exact altitude itself:
// sampled every five minutes, each rise bisected to a millisecond.
std::vector<double> ReferenceRises(double dayStart, double hours, double lon, double lat) {
    const double cosLat = std::cos(lat), sinLat = std::sin(lat);
    auto y = [&](double h) { return SineAltitude(dayStart, h, lon, cosLat, sinLat) - SineStandardAltitude(); };
    std::vector<double> rises;
    const double step = 5.0 / 60.0;
    double h0 = 0.0, y0 = y(0.0);
    while (h0 < hours) {
        const double h1 = std::min(hours, h0 + step), y1 = y(h1);
        if (y0 < 0.0 && y1 >= 0.0) {
            double lo = h0, hi = h1;
            while (hi - lo > 1e-3 / 3600.0) {
                const double mid = 0.5 * (lo + hi);
                (y(mid) < 0.0 ? lo : hi) = mid;
            }
            rises.push_back(hi);
        }
        h0 = h1;
        y0 = y1;
    }
    return rises;
}

// Dates of 23, 25 and other lengths, where the clocks change: every rise the exact
// altitude gives on the date, and none of the next date's first hour; dates one after
// another share out the rises, each to one date. Within 60 degrees the Moon crosses
// the horizon briskly: the rises agree to kRiseMinutes; beyond, only their count.
TEST(FindRiseSetOver, DatesOfAnyLength) {
    // A parabola through three exact samples over a window of two hours at most puts
    // the crossing within seconds of the exact altitude's: 16 s at worst over these
    // dates, on 24-hour dates as on the others; half a minute leaves room.
    constexpr double kRiseMinutes = 0.5;
    // A reference rise this near a date's end may fall to either date.
    constexpr double kEdgeHours = 1.0 / 60.0;
    const double lengths[] = {23.0, 25.0, 24.5, 23.5, 48.0, 24.0, 0.0};
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<> u(0.0, 1.0);
    double worst[2] = {0.0, 0.0};  // on 24-hour dates, on the others
    int compared = 0;
    for (int n = 0; n < 400; ++n) {
        const double start = astro::CalendarToMjd(1900, 1, 1, 0, 0, 0) + std::floor(u(rng) * 73000) - u(rng);
        const double latDeg = (n % 4 == 0 ? 60.0 + 29.0 * u(rng) : 60.0 * u(rng)) * (n % 2 ? -1 : 1);
        const double lat = latDeg * RadiansPerDegree, lon = (360.0 * u(rng) - 180.0) * RadiansPerDegree;
        // Four dates in a row, one of them of another length.
        double dayStart = start, found = 0;
        std::vector<double> ours;
        std::vector<bool> otherLength;
        for (int d = 0; d < 4; ++d) {
            const double hours = d == 1 ? lengths[n % std::size(lengths)] : 24.0;
            const RiseSet r = FindRiseSetOver(dayStart, hours, lon, lat);
            if (hours == 24.0) {
                const RiseSet full = FindRiseSet(dayStart, lon, lat);
                ASSERT_EQ(r.riseCount, full.riseCount);
                for (int k = 0; k < r.riseCount; ++k) ASSERT_EQ(r.riseHours[k], full.riseHours[k]);
            }
            for (int k = 0; k < r.riseCount; ++k) {
                ASSERT_GE(r.riseHours[k], 0.0);
                ASSERT_LE(r.riseHours[k], hours);
                ours.push_back((dayStart - start) * 24.0 + r.riseHours[k]);
                otherLength.push_back(hours != 24.0);
            }
            dayStart += hours / 24.0;
            found += hours;
        }
        const std::vector<double> reference = ReferenceRises(start, found, lon, lat);
        SCOPED_TRACE("date " + std::to_string(start) + " latitude " + std::to_string(latDeg));
        if (std::fabs(latDeg) > 60.0) {
            // Near the poles the Moon can graze the horizon; the count may differ by a
            // grazing crossing only.
            EXPECT_LE(std::abs(static_cast<int>(ours.size()) - static_cast<int>(reference.size())), 2);
            continue;
        }
        std::size_t i = 0, j = 0;
        while (i < ours.size() && j < reference.size()) {
            const double diff = std::fabs(ours[i] - reference[j]) * 60.0;
            if (diff <= kRiseMinutes) {
                worst[otherLength[i]] = std::max(worst[otherLength[i]], diff);
                ++compared;
                ++i;
                ++j;
            } else if (reference[j] < ours[i]) {
                EXPECT_LT(std::min(reference[j], found - reference[j]), kEdgeHours) << reference[j];
                ++j;
            } else {
                ADD_FAILURE() << "a rise at hour " << ours[i] << " the altitude does not give";
                ++i;
            }
        }
        EXPECT_EQ(i, ours.size());
        for (; j < reference.size(); ++j) EXPECT_GT(reference[j], found - kEdgeHours);
    }
    EXPECT_GT(compared, 600);
    std::cout << "rises from the exact altitude's: worst " << worst[0] * 60.0 << " s on 24-hour dates, "
              << worst[1] * 60.0 << " s on dates of other lengths\n";
}

}  // namespace
}  // namespace lunovid::lunar
