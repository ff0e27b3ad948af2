// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place agrees with the birth calculation at every moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/calendar.h"
#include "lunovid/lunar/rise_set.h"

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

// Independent values for a year near the pole: the moonrises of PyEphem 4.1.4 at four
// places between 64 and 70 degrees north over 2027 (data/moonrises_high_latitude.csv:
// the upper limb, 34' of refraction, sea level; two rises of one date separated by ';')
// and the new moons of Astronomy Engine 2.1.19 (data/new_moons_2000_2030.csv).
struct ReferencePlace {
    double lat = 0.0, lon = 0.0, zone = 0.0;
    std::vector<double> rises;  // universal time, MJD, in order
};

double MjdOfIso(const std::string& s) {  // 2027-01-06T18:13:38Z, or without the T and Z
    return astro::CalendarToMjd(std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2)),
                                std::stoi(s.substr(11, 2)), std::stoi(s.substr(14, 2)), std::stod(s.substr(17, 2)));
}

std::map<std::string, ReferencePlace> ReferenceRises() {
    std::ifstream in(LUNOVID_TEST_DATA "/moonrises_high_latitude.csv");
    std::map<std::string, ReferencePlace> places;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("city", 0) == 0) continue;
        std::stringstream ss(line);
        std::string city, lat, lon, date, zone, rise;
        for (std::string* f : {&city, &lat, &lon, &date, &zone, &rise}) std::getline(ss, *f, ',');
        ReferencePlace& p = places[city];
        p = {std::stod(lat), std::stod(lon), std::stod(zone), std::move(p.rises)};
        std::stringstream times(rise);
        for (std::string t; rise != "-" && std::getline(times, t, ';');)
            p.rises.push_back(MjdOfIso(date + "T" + t) - p.zone / 24.0);
    }
    return places;
}

std::vector<double> ReferenceNewMoons() {
    std::ifstream in(LUNOVID_TEST_DATA "/new_moons_2000_2030.csv");
    std::vector<double> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '2') out.push_back(MjdOfIso(line));
    }
    return out;
}

// True when the Moon's centre turns (culminates or dips) within a quarter of a degree of
// the standard altitude within six hours of a moment: it only grazes the horizon there,
// and whether it clears it at all depends on the model.
bool GrazesTheHorizonNear(const ReferencePlace& p, double mjdUT) {
    const double phi = p.lat * astro::RadiansPerDegree, lambda = p.lon * astro::RadiansPerDegree;
    auto altitudeDeg = [&](double mjd) {
        return std::asin(SineAltitude(mjd, 0.0, lambda, std::cos(phi), std::sin(phi))) / astro::RadiansPerDegree -
               8.0 / 60.0;
    };
    const double step = 3.0 / 1440.0;
    double before = altitudeDeg(mjdUT - 0.25 - step), here = altitudeDeg(mjdUT - 0.25);
    for (double t = mjdUT - 0.25; t <= mjdUT + 0.25; t += step) {
        const double after = altitudeDeg(t + step);
        if ((here - before) * (after - here) <= 0.0 && std::fabs(here) < 0.25) return true;
        before = here;
        here = after;
    }
    return false;
}

// Lunar day 1 at each new moon, one more at every moonrise after it, two on one date
// included: 2027 at four places near the pole, lunation by lunation, against the
// independent values. A lunation agrees when its beginnings pair off one to one, the new
// moons within 2 minutes (they agree within 6 s) and the rises within 5 (they agree
// within 4.9 minutes up here), so that every lunar day has the same number. A lunation
// may differ only where a rise is found on one side alone and the Moon grazes the
// horizon there; the reference's own notes expect a handful of such dates in the year.
// Births in every agreeing lunation, midway through its lunar days, get the same number.
TEST(LunarCalendar, PolarYearAgainstTheReference) {
    const std::map<std::string, ReferencePlace> places = ReferenceRises();
    const std::vector<double> newMoons = ReferenceNewMoons();
    ASSERT_EQ(places.size(), 4u);
    constexpr double kRiseDays = 5.0 / 1440.0, kNewMoonDays = 2.0 / 1440.0;
    int lunations = 0, agreeing = 0, twoRiseLunations = 0, births = 0;
    for (const auto& [name, p] : places) {
        SCOPED_TRACE(name);
        const CalendarPlace place{p.lat, p.lon, FixedZone(p.zone)};
        const std::vector<LunarDaySpan> days = LunarDaysOfSpan(place, {2027, 1, 1, 0, 0}, {2027, 12, 31, 0, 0});
        ASSERT_FALSE(days.empty());
        for (std::size_t k = 0; k + 1 < newMoons.size(); ++k) {
            const double from = newMoons[k], to = newMoons[k + 1];
            // The lunations whose rises the reference holds whole.
            if (from < astro::CalendarToMjd(2027, 1, 1, 0, 0, 0) || to > astro::CalendarToMjd(2027, 12, 31, 0, 0, 0))
                continue;
            ++lunations;
            std::vector<double> theirs{from};
            for (double r : p.rises) {
                if (r > from && r < to) theirs.push_back(r);
            }
            std::vector<const LunarDaySpan*> ours;
            for (const LunarDaySpan& d : days) {
                if (d.begin.mjdUT > from - kNewMoonDays && d.begin.mjdUT < to - kNewMoonDays) ours.push_back(&d);
            }
            ASSERT_FALSE(ours.empty());
            EXPECT_TRUE(ours.front()->beginsAtNewMoon);
            EXPECT_NEAR(ours.front()->begin.mjdUT, from, kNewMoonDays);
            bool twoOnOneDate = false;
            for (std::size_t i = 1; i < ours.size(); ++i) {
                twoOnOneDate |= ours[i]->begin.local.day == ours[i - 1]->begin.local.day &&
                                !ours[i - 1]->beginsAtNewMoon && ours[i]->Hours() < 24.0;
            }
            bool agrees = ours.size() == theirs.size();
            for (std::size_t i = 0; agrees && i < ours.size(); ++i) {
                agrees = std::fabs(ours[i]->begin.mjdUT - theirs[i]) <= (i == 0 ? kNewMoonDays : kRiseDays) &&
                         ours[i]->number == static_cast<int>(i) + 1;
            }
            if (!agrees) {
                // Each rise without a partner within 5 minutes on the other side grazes.
                auto partnered = [&](double r, bool ofOurs) {
                    if (ofOurs) {
                        return std::any_of(theirs.begin(), theirs.end(),
                                           [&](double t) { return std::fabs(t - r) <= kRiseDays; });
                    }
                    return std::any_of(ours.begin(), ours.end(), [&](const LunarDaySpan* d) {
                        return std::fabs(d->begin.mjdUT - r) <= kRiseDays;
                    });
                };
                int alone = 0;
                for (const LunarDaySpan* d : ours) {
                    if (d->beginsAtNewMoon || partnered(d->begin.mjdUT, true)) continue;
                    ++alone;
                    EXPECT_TRUE(GrazesTheHorizonNear(p, d->begin.mjdUT)) << "ours alone " << IsoText(d->begin.local);
                }
                for (std::size_t i = 1; i < theirs.size(); ++i) {
                    if (partnered(theirs[i], false)) continue;
                    ++alone;
                    EXPECT_TRUE(GrazesTheHorizonNear(p, theirs[i])) << "theirs alone, MJD " << theirs[i];
                }
                EXPECT_GT(alone, 0) << "a lunation from MJD " << from << " numbered otherwise";
                std::cout << name << ": the lunation from MJD " << from << " differs by " << alone
                          << " rise(s) found on one side only\n";
                continue;
            }
            ++agreeing;
            twoRiseLunations += twoOnOneDate;
            // Births midway through every third lunar day of the lunation, whole minutes
            // 10 or more from its ends, counted as the window and as the batch count them.
            for (std::size_t i = 0; i < ours.size(); i += 3) {
                const double end = i + 1 < ours.size() ? ours[i + 1]->begin.mjdUT : to;
                if ((end - ours[i]->begin.mjdUT) * 1440.0 < 20.0) continue;
                const double middle = 0.5 * (ours[i]->begin.mjdUT + end) + p.zone / 24.0;
                const astro::CalendarDateHms at = astro::MjdToCalendarHms(middle);
                const BirthInput in{{at.year, at.month, at.day, at.hour, at.minute}, p.zone, p.lat, p.lon};
                EXPECT_EQ(CalculateLunarDay(in).lunarDay, static_cast<int>(i) + 1) << IsoText(in.birth);
                EXPECT_EQ(CalculateLunarDay(in, {.countOnly = true}).lunarDay, static_cast<int>(i) + 1)
                    << IsoText(in.birth);
                ++births;
            }
        }
    }
    EXPECT_EQ(lunations, 4 * 12);
    EXPECT_GE(agreeing, lunations - 10);
    EXPECT_GE(twoRiseLunations, 5);
    std::cout << "polar year: " << agreeing << " of " << lunations << " lunations agree, " << twoRiseLunations
              << " of them with two rises on a date; " << births << " births compared\n";
}

}  // namespace
}  // namespace lunovid::lunar
