// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar and the birth calculation on the civil clocks of real places: the
// dates the clocks change, places near the poles and the date line, zones of half and
// three quarters of an hour, zones that moved by whole hours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"
#include "lunovid/birth/birth.h"
#include "lunovid/lunar/calendar.h"
#include "lunovid/lunar/listings.h"
#include "lunovid/lunar/rise_set.h"
#include "lunovid/zones/system_zone.h"

namespace lunovid::birth {
namespace {

// Rises agree with the exact altitude's to half a minute (the search's parabolas).
constexpr double kRiseMinutes = 0.5;

struct Place {
    const char* zone;
    double lat, lon;
};

lunar::CalendarPlace CalendarPlaceOf(const Place& p) {
    const auto zone = zones::SystemZone(p.zone);
    EXPECT_TRUE(zone) << p.zone;
    return {p.lat, p.lon, zones::CivilClockOf(zone)};
}

double MidnightMjd(const lunar::LocalDateTime& d) { return astro::CalendarToMjd(d.year, d.month, d.day, 0, 0, 0.0); }

// The first whole minute of universal time at which the clock reads the date or later:
// clocks change, and read midnight, at whole minutes.
double FirstMinuteOf(const lunar::ZoneAt& clock, const lunar::LocalDateTime& date) {
    const double midnight = MidnightMjd(date);
    for (double u = midnight - 16.0 / 24.0;; u += 1.0 / 1440.0) {
        const double minute = std::round(u * 1440.0) / 1440.0;
        if (minute + clock(minute) / 24.0 >= midnight - 1e-9) return minute;
    }
}

// Every rise between two moments by the exact altitude: sampled every two minutes,
// bisected to a millisecond.
std::vector<double> RisesBetween(const Place& p, double from, double to) {
    const double lat = p.lat * astro::RadiansPerDegree, lon = p.lon * astro::RadiansPerDegree;
    auto y = [&](double mjd) {
        return lunar::SineAltitude(mjd, 0.0, lon, std::cos(lat), std::sin(lat)) - lunar::SineStandardAltitude();
    };
    std::vector<double> rises;
    const double step = 2.0 / 1440.0;
    for (double a = from, ya = y(a); a < to;) {
        const double b = std::min(to, a + step), yb = y(b);
        if (ya < 0.0 && yb >= 0.0) {
            double lo = a, hi = b;
            while ((hi - lo) * 86400.0 > 1e-3) {
                const double mid = 0.5 * (lo + hi);
                (y(mid) < 0.0 ? lo : hi) = mid;
            }
            rises.push_back(hi);
        }
        a = b;
        ya = yb;
    }
    return rises;
}

// The dates the clocks change, spring and autumn in both hemispheres, over midnight, by
// half an hour and by a whole zone for good: a lunar day begins at every rise of the
// date's civil day, from its midnight to the next on its own clock, found here minute
// by minute; a lunar day between two moonrises lasts as long as the Moon takes to rise
// again, whatever the date's length.
TEST(CivilCalendar, DatesTheClocksChange) {
    struct Row {
        const char* name;
        Place place;
        lunar::LocalDateTime date;
    } const rows[] = {
        {"Moscow, spring 1985", {"Europe/Moscow", 55.75, 37.62}, {1985, 3, 31, 0, 0}},
        {"Moscow, autumn 1985", {"Europe/Moscow", 55.75, 37.62}, {1985, 9, 29, 0, 0}},
        {"Moscow, spring 1989", {"Europe/Moscow", 55.75, 37.62}, {1989, 3, 26, 0, 0}},
        {"Moscow, autumn 1989", {"Europe/Moscow", 55.75, 37.62}, {1989, 9, 24, 0, 0}},
        {"Moscow, autumn 2010", {"Europe/Moscow", 55.75, 37.62}, {2010, 10, 31, 0, 0}},
        {"New York, spring 1970", {"America/New_York", 40.72, -74.0}, {1970, 4, 26, 0, 0}},
        {"New York, autumn 2037", {"America/New_York", 40.72, -74.0}, {2037, 11, 1, 0, 0}},
        {"Sydney, southern spring", {"Australia/Sydney", -33.87, 151.21}, {2020, 10, 4, 0, 0}},
        {"Sydney, southern autumn", {"Australia/Sydney", -33.87, 151.21}, {2021, 4, 4, 0, 0}},
        {"Santiago, forward over midnight", {"America/Santiago", -33.45, -70.67}, {2019, 9, 8, 0, 0}},
        {"Santiago, back over midnight", {"America/Santiago", -33.45, -70.67}, {2019, 4, 6, 0, 0}},
        {"Lord Howe, half an hour", {"Australia/Lord_Howe", -31.55, 159.08}, {2021, 4, 4, 0, 0}},
        {"Volgograd, a zone east for good", {"Europe/Volgograd", 48.7, 44.52}, {2020, 12, 27, 0, 0}},
        {"Kaliningrad, an hour west for good", {"Europe/Kaliningrad", 54.71, 20.51}, {2014, 10, 26, 0, 0}},
        {"Apia, the date before the skipped one", {"Pacific/Apia", -13.83, -171.76}, {2011, 12, 29, 0, 0}},
        {"Apia, the date after it", {"Pacific/Apia", -13.83, -171.76}, {2011, 12, 31, 0, 0}},
    };
    int dates = 0, rises = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const lunar::CalendarPlace place = CalendarPlaceOf(r.place);
        const double start = FirstMinuteOf(place.zone, r.date);
        const double end = FirstMinuteOf(place.zone, lunar::AddDays(r.date, 1));
        const std::vector<lunar::LunarDaySpan> days =
            lunar::LunarDaysOfSpan(place, lunar::AddDays(r.date, -3), lunar::AddDays(r.date, 3));
        ASSERT_FALSE(days.empty());
        // Every rise of the date begins a lunar day: of the lunation that a new moon on
        // the date ends, or of the one it begins.
        const std::vector<double> expected = RisesBetween(r.place, start, end);
        std::vector<double> found;
        for (const lunar::LunarDaySpan& d : days) {
            if (!d.beginsAtNewMoon && d.begin.mjdUT >= start - 1e-9 && d.begin.mjdUT < end)
                found.push_back(d.begin.mjdUT);
        }
        ASSERT_EQ(found.size(), expected.size()) << (end - start) * 24.0 << " hours";
        for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], kRiseMinutes / 1440.0);
        for (const lunar::LunarDaySpan& d : days) {
            EXPECT_GT(d.Hours(), 0.0) << lunar::IsoText(d.begin.local);
            // Within 58 degrees the Moon rises again 24.02 hours after it rose at least.
            if (!d.beginsAtNewMoon && !d.endsAtNewMoon) {
                EXPECT_GT(d.Hours(), 24.0) << lunar::IsoText(d.begin.local);
            }
        }
        ++dates;
        rises += static_cast<int>(found.size());
    }
    EXPECT_EQ(dates, static_cast<int>(std::size(rows)));
    EXPECT_GT(rises, 12);
}

// Hard places over years of their clocks' changes: every lunar day once, numbered on by
// one from the new moon, each beginning where the one before ends and after it begins,
// every one but the first of a lunation where the Moon rises through the standard
// altitude (by the exact altitude); a date the clocks skipped begins none.
TEST(CivilCalendar, HardPlacesAndYears) {
    struct Row {
        const char* name;
        Place place;
        std::vector<int> years;
    } const rows[] = {
        {"Norilsk 69 N", {"Asia/Krasnoyarsk", 69.35, 88.2}, {1990, 2011, 2027}},
        {"Barrow 71 N", {"America/Anchorage", 71.29, -156.79}, {1983, 2020}},
        {"Longyearbyen 78 N", {"Arctic/Longyearbyen", 78.22, 15.65}, {1996, 2027}},
        {"Apia +13/+14", {"Pacific/Apia", -13.83, -171.76}, {2010, 2011, 2012}},
        {"Kiritimati +14", {"Pacific/Kiritimati", 1.87, -157.4}, {1994, 1995}},
        {"Adak -10", {"America/Adak", 51.88, -176.66}, {1983, 2020}},
        {"Kolkata +05:30", {"Asia/Kolkata", 22.57, 88.36}, {1942, 1945, 2020}},
        {"Kathmandu +05:45", {"Asia/Kathmandu", 27.7, 85.32}, {1985, 1986}},
        {"Adelaide +09:30 with summer time", {"Australia/Adelaide", -34.93, 138.6}, {2020, 2021}},
        {"St John's -03:30", {"America/St_Johns", 47.56, -52.71}, {1988, 2019}},
        {"Chatham +12:45/+13:45", {"Pacific/Chatham", -43.95, -176.55}, {2020}},
        {"Samara", {"Europe/Samara", 53.2, 50.15}, {1989, 1991, 2010, 2011}},
        {"Kaliningrad", {"Europe/Kaliningrad", 54.71, 20.51}, {1990, 1991, 2011, 2014}},
        {"Volgograd", {"Europe/Volgograd", 48.7, 44.52}, {1988, 1991, 2018, 2020}},
    };
    int years = 0;
    for (const Row& r : rows) {
        const lunar::CalendarPlace place = CalendarPlaceOf(r.place);
        for (int year : r.years) {
            SCOPED_TRACE(std::string(r.name) + " " + std::to_string(year));
            const std::vector<lunar::LunarDaySpan> days =
                lunar::LunarDaysOfSpan(place, {year, 1, 1, 0, 0}, {year, 12, 31, 0, 0});
            ASSERT_FALSE(days.empty());
            EXPECT_LE(days.front().begin.mjdUT, FirstMinuteOf(place.zone, {year, 1, 1, 0, 0}));
            EXPECT_GE(days.back().end.mjdUT, FirstMinuteOf(place.zone, {year + 1, 1, 1, 0, 0}));
            const double lat = r.place.lat * astro::RadiansPerDegree, lon = r.place.lon * astro::RadiansPerDegree;
            auto altitude = [&](double mjd) {
                return lunar::SineAltitude(mjd, 0.0, lon, std::cos(lat), std::sin(lat)) - lunar::SineStandardAltitude();
            };
            for (std::size_t i = 0; i < days.size(); ++i) {
                const lunar::LunarDaySpan& d = days[i];
                SCOPED_TRACE(lunar::IsoText(d.begin.local));
                ASSERT_GT(d.end.mjdUT, d.begin.mjdUT);
                ASSERT_EQ(d.number == 1, d.beginsAtNewMoon);
                if (i > 0) {
                    ASSERT_EQ(d.begin.mjdUT, days[i - 1].end.mjdUT);
                    ASSERT_EQ(d.number, d.beginsAtNewMoon ? 1 : days[i - 1].number + 1);
                }
                if (d.beginsAtNewMoon) continue;
                // The Moon climbs there, at the standard altitude within what it climbs in
                // the search's half minute: 0.13 degrees (a sine of 2.2e-3) at most, at
                // the equator; 3e-3 leaves room. A set or any other moment is far off.
                const double minute = 1.0 / 1440.0;
                ASSERT_LT(altitude(d.begin.mjdUT - minute), altitude(d.begin.mjdUT + minute));
                ASSERT_LT(std::fabs(altitude(d.begin.mjdUT)), 3e-3);
                const std::string date = lunar::IsoText(lunar::CivilDateAt(place.zone, d.begin.mjdUT)).substr(0, 10);
                if (std::string(r.place.zone) == "Pacific/Apia") {
                    ASSERT_NE(date, "2011-12-30");  // skipped there
                }
            }
            ++years;
        }
    }
    EXPECT_EQ(years, 36);
}

// The lunar day in force at a moment among a calendar's: as at birth, a moment exactly
// at a new moon lies in the day it begins, one exactly at a moonrise in the day it ends.
int LunarDayIn(const std::vector<lunar::LunarDaySpan>& days, double mjdUT) {
    for (const lunar::LunarDaySpan& d : days) {
        const bool afterBegin = d.beginsAtNewMoon ? mjdUT >= d.begin.mjdUT : mjdUT > d.begin.mjdUT;
        const bool beforeEnd = d.endsAtNewMoon ? mjdUT < d.end.mjdUT : mjdUT <= d.end.mjdUT;
        if (afterBegin && beforeEnd) return d.number;
    }
    return 0;
}

// Births at every few hours across lunations with a clock change, and over a whole year
// above the Arctic Circle (Murmansk, 2025: dates of two rises, dates of none, lunar days
// of several dates), read as the window and the command line read them (the place's
// zone, not a typed one): the lunar day equals the calendar's at the same moment at the
// same place (LunarDayAt for every fifth, which takes a calendar of its own), and so does
// a birth counted as the batch counts it.
TEST(CivilCalendar, BirthsEqualTheCalendar) {
    struct Row {
        Place place;
        lunar::LocalDateTime from;
        int days = 32;
    } const rows[] = {
        {{"Europe/Moscow", 55.75, 37.62}, {1989, 3, 8, 0, 0}},
        {{"Europe/Moscow", 55.75, 37.62}, {2010, 10, 10, 0, 0}},
        {{"America/New_York", 40.72, -74.0}, {1970, 4, 6, 0, 0}},
        {{"Australia/Sydney", -33.87, 151.21}, {2021, 3, 20, 0, 0}},
        {{"America/Santiago", -33.45, -70.67}, {2019, 8, 25, 0, 0}},
        {{"Pacific/Apia", -13.83, -171.76}, {2011, 12, 10, 0, 0}},
        {{"Europe/Volgograd", 48.7, 44.52}, {2020, 12, 10, 0, 0}},
        {{"Asia/Krasnoyarsk", 69.35, 88.2}, {1990, 3, 10, 0, 0}},
        {{"Europe/Moscow", 68.9667, 33.0833}, {2025, 1, 1, 0, 0}, 365},
    };
    const ZoneLookup zones = [](std::string_view name) { return zones::SystemZone(name); };
    int births = 0;
    for (const Row& r : rows) {
        const lunar::CalendarPlace place = CalendarPlaceOf(r.place);
        const std::vector<lunar::LunarDaySpan> days =
            lunar::LunarDaysOfSpan(place, lunar::AddDays(r.from, -1), lunar::AddDays(r.from, r.days + 1));
        for (int hours = 0; hours < r.days * 24; hours += 6) {
            lunar::LocalDateTime at = lunar::AddDays(r.from, hours / 24);
            at.hour = hours % 24;
            at.minute = 7;
            char date[16], time[8];
            std::snprintf(date, sizeof date, "%02d.%02d.%04d", at.day, at.month, at.year);
            std::snprintf(time, sizeof time, "%02d:%02d", at.hour, at.minute);
            BirthText t;
            t.date = date;
            t.time = time;
            t.latitude = std::to_string(r.place.lat);
            t.longitude = std::to_string(r.place.lon);
            t.zoneName = r.place.zone;
            const auto read = ReadBirth(t, nullptr, zones);
            if (std::holds_alternative<FieldError>(read)) continue;  // a time the clocks skipped
            const Birth& b = std::get<Birth>(read);
            ASSERT_TRUE(b.zoneHistory);
            SCOPED_TRACE(std::string(r.place.zone) + " " + lunar::IsoText(at));
            const Answer a = Calculate(b, nullptr);
            const double instant = MidnightMjd(at) + (at.hour * 60 + at.minute) / 1440.0 - b.ZoneHours() / 24.0;
            ASSERT_EQ(a.LunarDay(), LunarDayIn(days, instant));
            if (births % 5 == 0) {
                const auto now = lunar::LunarDayAt(place, instant);
                ASSERT_TRUE(now);
                ASSERT_EQ(a.LunarDay(), now->current.number);
            }
            const lunar::LunarDayResult counted =
                lunar::CalculateLunarDay(b.Input(), {.newMoons = &a.result.newMoons, .countOnly = true});
            ASSERT_EQ(counted.lunarDay, a.LunarDay());
            ++births;
        }
    }
    EXPECT_GT(births, 8 * 125 + 1400);
}

// The check listing shows each rise on its date's own clock, and says so where that
// is not the birth's: Moscow, 20 March 1989 (+03:00); summer time from 26 March.
TEST(CivilCalendar, ListingNamesAnotherOffset) {
    BirthText t;
    t.date = "20.03.1989";
    t.time = "12:00";
    t.latitude = "55.75";
    t.longitude = "37.62";
    t.zoneName = "Europe/Moscow";
    const Birth b = std::get<Birth>(ReadBirth(t, nullptr, [](std::string_view n) { return zones::SystemZone(n); }));
    const Answer a = Calculate(b, nullptr);
    std::map<std::string, std::string> lineOf;
    for (const std::string& l : CheckListing(a.result)) lineOf[l.substr(0, 10)] = l;
    EXPECT_EQ(lineOf["25.03.1989"], "25.03.1989 23:02:00");
    EXPECT_EQ(lineOf["26.03.1989"], "26.03.1989");  // 23 hours, and no rise
    EXPECT_EQ(lineOf["27.03.1989"], "27.03.1989 1:23:00 (+04:00)");
    // In JSON the times are the dates' own, and "zones" names the offsets where they are
    // not the birth's.
    const nlohmann::json j = nlohmann::json::parse(AnswerJson(a));
    for (const nlohmann::json& m : j["moonrises"]) {
        const std::string date = m["date"];
        if (date == "1989-03-27") {
            EXPECT_EQ(m["time"], "01:23");
            EXPECT_EQ(m["zones"], nlohmann::json::array({4}));
        } else if (date < "1989-03-26") {
            EXPECT_FALSE(m.contains("zones")) << date;
        }
    }
    // The same birth with the offset typed: one clock for every date.
    t.zoneName.reset();
    t.zone = "3";
    const Birth typed = std::get<Birth>(ReadBirth(t, nullptr, {}));
    EXPECT_FALSE(typed.zoneHistory);
    for (const std::string& l : CheckListing(Calculate(typed, nullptr).result)) {
        EXPECT_EQ(l.find("(+"), std::string::npos) << l;
    }
}

}  // namespace
}  // namespace lunovid::birth
