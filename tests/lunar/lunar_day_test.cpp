// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/listings.h"
#include "lunovid/lunar/moonrise_sequence.h"

namespace lunovid::lunar {
namespace {

LocalDateTime At(int day, int hour, int minute) { return {2017, 3, day, hour, minute}; }

// A table of 41 dates from 1 March 2017: rises at the given (day index -> h:m).
std::vector<MoonriseEntry> Table(std::initializer_list<std::pair<int, std::pair<int, int>>> rises,
                                 std::initializer_list<int> withoutRise = {}) {
    std::vector<MoonriseEntry> t(kMoonriseDays);
    for (int i = 0; i < kMoonriseDays; ++i) {
        t[i].moment = AddDays({2017, 3, 1, 0, 0}, i);
        t[i].rose = true;
        t[i].moment.hour = 12;  // a default rise at noon
    }
    for (const auto& [i, hm] : rises) {
        t[i].moment.hour = hm.first;
        t[i].moment.minute = hm.second;
    }
    for (int i : withoutRise) {
        t[i].rose = false;
        t[i].moment.hour = 0;
        t[i].moment.minute = 0;
    }
    for (MoonriseEntry& e : t) {
        const double hours = e.moment.hour + e.moment.minute / 60.0;
        e.riseCount = e.rose ? 1 : 0;
        e.riseHours[0] = hours;
        e.riseExact[0] = e.moment.ToTDateTime().days;
    }
    return t;
}

// Date i gets these rises (hours after local midnight, exact); the moment shows the
// first after the new moon.
void SetRises(std::vector<MoonriseEntry>& t, int i, std::initializer_list<double> hours, double newMoonExact) {
    MoonriseEntry& e = t[i];
    e.moment.hour = e.moment.minute = 0;
    const double midnight = e.moment.ToTDateTime().days;
    e.rose = true;
    e.riseCount = 0;
    e.counting = -1;
    for (double h : hours) {
        e.riseHours[e.riseCount] = h;
        e.riseExact[e.riseCount] = midnight + h / 24.0;
        if (e.counting < 0 && e.riseExact[e.riseCount] > newMoonExact) e.counting = e.riseCount;
        ++e.riseCount;
    }
    if (e.counting < 0) e.counting = 0;
    const TimeFields f = StoredRiseTime(RoundedTime(e.riseHours[e.counting]));
    e.moment.hour = f.hour;
    e.moment.minute = f.minute;
}

double Exact(const LocalDateTime& t, double seconds = 0.0) { return t.ToTDateTime().days + seconds / 86400.0; }

TEST(CountLunarDay, EdgeCases) {
    struct Row {
        const char* name;
        std::vector<MoonriseEntry> table;
        LocalDateTime newMoon, birth;
        int expected;
    };
    const auto riseBeforeNewMoon = Table({{0, {6, 10}}, {1, {6, 45}}, {2, {7, 20}}});
    const auto riseAfterNewMoon = Table({{0, {6, 10}}, {1, {6, 45}}});
    const auto gap = Table({{0, {6, 0}}, {21, {23, 15}}, {23, {0, 40}}}, {22});
    const auto newMoonDateWithoutRise = Table({{1, {6, 45}}}, {0});
    const auto riseAtMidnight = Table({{0, {6, 10}}, {1, {0, 0}}});
    // The Moon rises twice on 3 March: shortly after midnight and again before the next.
    auto twoRises = Table({{0, {6, 10}}, {1, {12, 0}}});
    SetRises(twoRises, 2, {0.9, 23.5}, Exact(At(1, 9, 0)));
    // On the new moon's date it rises before the new moon (01:00) and after it (22:00).
    auto twoRisesOnNewMoonDate = Table({{1, {22, 40}}});
    SetRises(twoRisesOnNewMoonDate, 0, {1.0, 22.0}, Exact(At(1, 12, 0)));
    // The new moon at 00:10, then two rises on its date: each begins a lunar day.
    auto twoRisesAfterNewMoon = Table({{1, {23, 55}}});
    SetRises(twoRisesAfterNewMoon, 0, {0.5, 23.8}, Exact(At(1, 0, 10)));
    // A rise at 11:59:40 shown as 12:00.
    auto riseSecondsBeforeNoon = Table({});
    SetRises(riseSecondsBeforeNoon, 1, {11.0 + 59.0 / 60.0 + 40.0 / 3600.0}, Exact(At(1, 9, 0)));
    const Row rows[] = {
        {"rise before the new moon, same date", riseBeforeNewMoon, At(1, 9, 0), At(1, 12, 0), 1},
        {"next day after its rise", riseBeforeNewMoon, At(1, 9, 0), At(2, 12, 0), 2},
        {"birth exactly at a rise belongs to the day it ends", riseBeforeNewMoon, At(1, 9, 0), At(2, 6, 45), 1},
        {"birth before the first rise after the new moon", riseAfterNewMoon, At(1, 3, 0), At(1, 5, 0), 1},
        {"rise on the new moon's date begins day 2", riseAfterNewMoon, At(1, 3, 0), At(1, 12, 0), 2},
        {"late rise before a date without rise", gap, At(1, 9, 0), At(22, 23, 50), 22},
        {"the date without rise adds nothing", gap, At(1, 9, 0), At(23, 0, 30), 22},
        {"the rise after the gap", gap, At(1, 9, 0), At(24, 1, 0), 23},
        {"new moon's date without rise, before the first rise", newMoonDateWithoutRise, At(1, 9, 0), At(1, 20, 0), 1},
        {"new moon's date without rise, after the first rise", newMoonDateWithoutRise, At(1, 9, 0), At(2, 7, 0), 2},
        {"a rise rounded to 00:00 counts", riseAtMidnight, At(1, 9, 0), At(2, 0, 1), 2},
        {"birth exactly at the new moon", riseAtMidnight, At(1, 9, 0), At(1, 9, 0), 1},
        {"the first of two rises of a date begins a lunar day", twoRises, At(1, 9, 0), At(3, 12, 0), 3},
        {"and so does the second", twoRises, At(1, 9, 0), At(3, 23, 50), 4},
        {"the day the second begins runs on to the next rise", twoRises, At(1, 9, 0), At(4, 11, 0), 4},
        {"before both rises of the date", twoRises, At(1, 9, 0), At(3, 0, 30), 2},
        {"exactly at the second rise: the day it ends", twoRises, At(1, 9, 0), At(3, 23, 30), 3},
        {"new moon's date: the rise before the new moon is not counted", twoRisesOnNewMoonDate, At(1, 12, 0),
         At(1, 20, 0), 1},
        {"new moon's date: the rise after it begins day 2", twoRisesOnNewMoonDate, At(1, 12, 0), At(1, 23, 0), 2},
        {"new moon's date: the next date's rise has not come yet", twoRisesOnNewMoonDate, At(1, 12, 0), At(2, 12, 0),
         2},
        {"two rises after the new moon on its date: the first", twoRisesAfterNewMoon, At(1, 0, 10), At(1, 12, 0), 2},
        {"two rises after the new moon on its date: the second", twoRisesAfterNewMoon, At(1, 0, 10), At(1, 23, 50), 3},
        {"two rises after the new moon on its date: the next date's", twoRisesAfterNewMoon, At(1, 0, 10), At(2, 23, 59),
         4},
        {"a rise at 11:59:40 came before a birth at 12:00", riseSecondsBeforeNoon, At(1, 9, 0), At(2, 12, 0), 3},
        {"a rise at 12:00:00 of the same date did not", riseSecondsBeforeNoon, At(1, 9, 0), At(1, 12, 0), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CountLunarDay(r.table, Exact(r.newMoon), r.birth), r.expected);
    }
}

TEST(StoredRiseTime, MidnightRoundingStaysOnItsDate) {
    // 23:59:33 rounds to 24:00: kept as 23:59, never the next date.
    const TimeFields t = StoredRiseTime(RoundedTime(23.9925));
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    const TimeFields early = StoredRiseTime(RoundedTime(0.004));  // 00:00:14
    EXPECT_EQ(early.hour, 0);
    EXPECT_EQ(early.minute, 0);
}

TEST(PrecedingNewMoon, LatestAtOrBeforeTheBirth) {
    NewMoonTable t;
    for (int i = 0; i < kLunations; ++i) t.newMoons[i] = AddDays({2016, 12, 10, 0, 0}, 30 * i);
    for (auto& n : t.newMoons) n.hour = 9;
    for (int i = 0; i < kLunations; ++i) t.exact[i] = Exact(t.newMoons[i]);
    // The seventh new moon came at 09:00:28 (shown as 09:00).
    t.exact[6] += 28.0 / 86400.0;
    struct Row {
        const char* name;
        LocalDateTime birth;
        std::optional<int> expected;
    } const rows[] = {
        {"between the third and fourth", AddDays(t.newMoons[2], 15), 2},
        {"exactly at a new moon", t.newMoons[5], 5},
        {"one minute before a new moon", {t.newMoons[5].year, t.newMoons[5].month, t.newMoons[5].day, 8, 59}, 4},
        {"28 s before a new moon shown at the birth's minute", t.newMoons[6], 5},
        {"after the last entry", AddDays(t.newMoons[13], 10), 13},
        {"before the whole table", {2016, 11, 1, 0, 0}, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PrecedingNewMoon(t, r.birth), r.expected);
    }
}

TEST(CheckBirthInput, NamesTheBadField) {
    const BirthInput good{{1990, 3, 8, 12, 0}, 3.0, 55.75, 37.62};
    EXPECT_FALSE(CheckBirthInput(good));
    struct Row {
        BirthInput in;
        BadInput field;
    } const rows[] = {
        {{{1990, 2, 30, 12, 0}, 3, 55, 37}, BadInput::Date},
        {{{1991, 2, 29, 12, 0}, 3, 55, 37}, BadInput::Date},
        {{{1990, 3, 8, 24, 0}, 3, 55, 37}, BadInput::Time},
        {{{1990, 3, 8, 12, 0}, 14.5, 55, 37}, BadInput::Zone},
        {{{1990, 3, 8, 12, 0}, -12.5, 55, 37}, BadInput::Zone},
        {{{1990, 3, 8, 12, 0}, 3, 90.5, 37}, BadInput::Latitude},
        {{{1990, 3, 8, 12, 0}, 3, 55, -181}, BadInput::Longitude},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.field));
        EXPECT_EQ(CheckBirthInput(r.in), r.field);
    }
    EXPECT_FALSE(CheckBirthInput({{2000, 2, 29, 0, 0}, 14, 90, -180}));
}

// The whole calculation: Moscow, 8 March 1990 12:00, +3.
// New moon 25 February 1990 08:54 UT (11:54 local).
TEST(CalculateLunarDay, MoscowBirth) {
    const BirthInput in{{1990, 3, 8, 12, 0}, 3.0, 55.75, 37.62};
    const LunarDayResult r = CalculateLunarDay(in, {.checkListing = true});
    ASSERT_TRUE(r.precedingNewMoon);
    EXPECT_EQ(r.precedingNewMoon->month, 2);
    EXPECT_EQ(r.precedingNewMoon->day, 25);
    EXPECT_NEAR(r.precedingNewMoon->hour * 60 + r.precedingNewMoon->minute, 11 * 60 + 54, 2);
    EXPECT_EQ(r.moonrises.size(), 41u);
    EXPECT_GE(r.lunarDay, 10);
    EXPECT_LE(r.lunarDay, 12);
    // 41 dates each with its rise or a no-rise text, from the new moon's date on.
    const std::vector<std::string> dates = DateRiseTexts(r.moonrises);
    ASSERT_EQ(dates.size(), 41u);
    EXPECT_EQ(dates[0].substr(0, 10), "25.02.1990");
}

// The window's and the command line's way (with the check listing) and the batch's way
// (phases found once, only the dates needed) give one answer, from the equator to 89°.
TEST(CalculateLunarDay, ListingAndBatchAgreeEverywhere) {
    std::vector<BirthInput> births = {
        // The boundary is days away: the batch once stopped its dates too soon.
        {{2000, 6, 21, 23, 59}, 14.0, 85.0, 0.0},
    };
    for (int year : {1951, 1987, 2000, 2029}) {
        for (int month = 1; month <= 12; month += 5) {
            for (double zone : {-8.0, 0.0, 5.5, 12.0}) {
                for (double lat : {-33.9, 0.0, 55.75, 68.97, 78.2, 89.0}) {
                    births.push_back({{year, month, 28 - month, (month * 7) % 24, 17}, zone, lat, zone * 15.0});
                }
            }
        }
    }
    for (const BirthInput& in : births) {
        const LunarDayResult listed = CalculateLunarDay(in, {.checkListing = true});
        const PhaseMoments phases = FindPhaseMoments(in.birth.year);
        const LunarDayResult batch = CalculateLunarDay(in, {.phases = &phases});
        const std::string where =
            IsoText(in.birth) + " zone " + std::to_string(in.zoneHours) + " lat " + std::to_string(in.latitudeDeg);
        ASSERT_GE(listed.moonrises.size(), 41u) << where;
        ASSERT_EQ(listed.lunarDay, batch.lunarDay) << where;
        ASSERT_EQ(listed.precedingNewMoon, batch.precedingNewMoon) << where;
        const auto b1 = NearestBoundary(listed, in.birth);
        const auto b2 = NearestBoundary(batch, in.birth);
        ASSERT_EQ(b1.has_value(), b2.has_value()) << where;
        if (b1) {
            ASSERT_EQ(b1->minutes, b2->minutes) << where;
        }
        ASSERT_GE(listed.lunarDay, 1) << where;
        ASSERT_LE(listed.lunarDay, 31) << where;
    }
}

TEST(Listings, DatesAndTimes) {
    NewMoonTable t;
    t.newMoons.fill({2017, 3, 5, 6, 7});
    t.newMoons[1] = {2017, 4, 4, 0, 0};
    const auto lines = NewMoonLines(t);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "05.03.2017 6:07:00");
    EXPECT_EQ(lines[1], "04.04.2017");

    const auto table = Table({{1, {0, 0}}}, {2});
    const auto rises = MoonriseLines(table);
    ASSERT_EQ(rises.size(), 41u);
    EXPECT_EQ(rises[1], "02.03.2017 0:00:00");  // a rise at midnight keeps its time
    EXPECT_EQ(rises[2], "03.03.2017");          // no rise: the date alone
    auto two = Table({});
    SetRises(two, 4, {0.9, 23.5}, Exact(At(1, 9, 0)));
    EXPECT_EQ(MoonriseLines(two)[4], "05.03.2017 0:54:00, 23:30:00");  // both rises of the date
    // The check texts: each rise as it rounds (24:00 kept), a date without one marked.
    two[6].rose = false;
    two[6].setFound = true;
    const auto texts = DateRiseTexts(two);
    EXPECT_EQ(texts[4], "05.03.201700:5423:30");
    EXPECT_EQ(texts[6], "07.03.2017 ----- ");
    EXPECT_EQ(DateRiseTexts(table)[2], "03.03.2017  always invisible");
}

}  // namespace
}  // namespace lunovid::lunar

namespace lunovid::lunar {
namespace {

// New moon 1 March 09:00; rises at noon every date except 2 March (none) and 3 March 11:58.
LunarDayResult Lunation() {
    LunarDayResult r;
    for (int i = 0; i < kLunations; ++i) r.newMoons.newMoons[i] = AddDays({2017, 1, 30, 9, 0}, 29 * i);
    r.newMoons.newMoons[1] = {2017, 3, 1, 9, 0};
    r.newMoons.newMoons[2] = {2017, 3, 30, 9, 0};
    r.precedingNewMoon = LocalDateTime{2017, 3, 1, 9, 0};
    for (int i = 0; i < kLunations; ++i) r.newMoons.exact[i] = Exact(r.newMoons.newMoons[i]);
    r.precedingNewMoonExact = Exact(*r.precedingNewMoon);
    r.moonrises = Table({{2, {11, 58}}}, {1});
    return r;
}

TEST(NearestBoundary, EventsThatBeginOrEndTheLunarDay) {
    struct Row {
        const char* name;
        LocalDateTime birth;
        Boundary::Event event;
        LocalDateTime moment;
        int minutes;
    } const rows[] = {
        {"just after the new moon", {2017, 3, 1, 9, 4}, Boundary::Event::NewMoon, {2017, 3, 1, 9, 0}, 4},
        {"just before a moonrise", {2017, 3, 3, 11, 55}, Boundary::Event::Moonrise, {2017, 3, 3, 11, 58}, 3},
        {"six minutes after it", {2017, 3, 3, 12, 4}, Boundary::Event::Moonrise, {2017, 3, 3, 11, 58}, 6},
        {"the date without moonrise", {2017, 3, 2, 12, 0}, Boundary::Event::Moonrise, {2017, 3, 3, 11, 58}, 1438},
        {"just before the next new moon", {2017, 3, 30, 8, 57}, Boundary::Event::NewMoon, {2017, 3, 30, 9, 0}, 3},
    };
    const LunarDayResult r = Lunation();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto b = NearestBoundary(r, row.birth);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->event, row.event);
        EXPECT_EQ(b->moment, row.moment);
        EXPECT_EQ(b->minutes, row.minutes);
    }
    EXPECT_FALSE(NearestBoundary(LunarDayResult{}, {2017, 3, 1, 9, 0}));
}

}  // namespace
}  // namespace lunovid::lunar

namespace lunovid::lunar {
namespace {

// Dates on which the Moon rose twice: each rise begins a lunar day. The expected days
// are counted from independent values: the rises of PyEphem 4.1.4 (upper limb, 34'
// refraction; data/moonrises_high_latitude.csv) after the new moon of Astronomy Engine
// 2.1.19 (data/new_moons_2000_2030.csv), and, for Murmansk in 2025, the rises 00:28 and
// 23:59 of 20 June and the lunar day of a birth on 21 June that an independent library
// gave, at the place list's Murmansk (68 58' N, 33 05' E). Each birth lies 10 minutes or
// more from every rise, twice the agreement of the rises up here.
TEST(CalculateLunarDay, EveryRiseBeginsALunarDay) {
    struct Row {
        const char* name;
        double lat, lon, zone;
        LocalDateTime birth;
        int lunarDay;
        int minutesToRise;  // to the rise that begins or ends the day, -1: not a rise's
    } const rows[] = {
        {"Norilsk, before both rises of 2 June 2027 (00:53:52, 23:29:08)",
         69.3558,
         88.1893,
         7,
         {2027, 6, 2, 0, 30},
         15,
         24},
        {"Norilsk, between them", 69.3558, 88.1893, 7, {2027, 6, 2, 12, 0}, 16, -1},
        {"Norilsk, after the second", 69.3558, 88.1893, 7, {2027, 6, 2, 23, 50}, 17, 21},
        {"Norilsk, the next day", 69.3558, 88.1893, 7, {2027, 6, 3, 12, 0}, 17, -1},
        {"Murmansk, between 00:03:33 and 23:45:10 on 26 June 2027", 68.9585, 33.0827, 3, {2027, 6, 26, 12, 0}, 13, -1},
        {"Murmansk, after the second", 68.9585, 33.0827, 3, {2027, 6, 26, 23, 58}, 14, 13},
        {"Tromso, between 00:17:36 and 23:44:37 on 23 June 2027", 69.6492, 18.9553, 1, {2027, 6, 23, 12, 0}, 9, -1},
        {"Tromso, after the second", 69.6492, 18.9553, 1, {2027, 6, 23, 23, 55}, 10, 10},
        {"Arkhangelsk, between 00:06:34 and 23:55:00 on 22 June 2027",
         64.5401,
         40.5433,
         3,
         {2027, 6, 22, 12, 0},
         13,
         -1},
        {"Murmansk, 21 June 2025 after the rises of 20 June at 00:28 and 23:59",
         68.9667,
         33.0833,
         3,
         {2025, 6, 21, 12, 0},
         14,
         -1},
    };
    // The rises here agree with PyEphem within 4.9 minutes.
    constexpr int kRiseMinutes = 5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BirthInput in{row.birth, row.zone, row.lat, row.lon};
        const LunarDayResult listed = CalculateLunarDay(in, {.checkListing = true});
        EXPECT_EQ(listed.lunarDay, row.lunarDay);
        const PhaseMoments phases = FindPhaseMoments(row.birth.year);
        EXPECT_EQ(CalculateLunarDay(in, {.phases = &phases, .countOnly = true}).lunarDay, row.lunarDay);
        EXPECT_EQ(CalculateLunarDay(in, {.phases = &phases, .predictRises = false}).lunarDay, row.lunarDay);
        if (row.minutesToRise >= 0) {
            const auto b = NearestBoundary(listed, row.birth);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->event, Boundary::Event::Moonrise);
            EXPECT_NEAR(b->minutes, row.minutesToRise, kRiseMinutes);
        }
    }
    // The listing shows both rises of Murmansk's 20 June 2025 on the date's line.
    const LunarDayResult r = CalculateLunarDay({{2025, 6, 21, 12, 0}, 3.0, 68.9667, 33.0833}, {.checkListing = true});
    bool shown = false;
    for (const std::string& l : MoonriseLines(r.moonrises)) {
        if (l.rfind("20.06.2025", 0) != 0) continue;
        shown = true;
        EXPECT_EQ(l.size(), std::string("20.06.2025 0:28:00, 23:59:00").size()) << l;
        EXPECT_NE(l.find(" 0:2"), std::string::npos) << l;
        EXPECT_NE(l.find(", 23:5"), std::string::npos) << l;
    }
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace lunovid::lunar

namespace lunovid::lunar {
namespace {

// Predicted rises give exactly the full scan's answers: every moonrise minute, the
// lunar day, the new moon and the boundary, over places from the equator to 89°.
TEST(CalculateLunarDay, PredictedRisesEqualTheFullScan) {
    constexpr int kBirths = 1500;
    std::mt19937 rng(5);
    std::map<int, PhaseMoments> phases;  // each year's once, as the batch does
    int births = 0, leftOut = 0;
    for (int n = 0; n < kBirths; ++n) {
        const double lat = std::uniform_real_distribution<>(-89.0, 89.0)(rng);
        const double lon = std::uniform_real_distribution<>(-180.0, 180.0)(rng);
        const double zone = std::round(lon / 15.0 * 2.0) / 2.0;
        const LocalDateTime birth{1900 + static_cast<int>(rng() % 201), 1 + static_cast<int>(rng() % 12),
                                  1 + static_cast<int>(rng() % 28), static_cast<int>(rng() % 24),
                                  static_cast<int>(rng() % 60)};
        const BirthInput in{birth, std::clamp(zone, -12.0, 14.0), lat, lon};
        auto [year, fresh] = phases.try_emplace(birth.year);
        if (fresh) year->second = FindPhaseMoments(birth.year);
        const LunarDayResult fast = CalculateLunarDay(in, {.phases = &year->second, .checkListing = true});
        const LunarDayResult full =
            CalculateLunarDay(in, {.phases = &year->second, .checkListing = true, .predictRises = false});
        const std::string where = IsoText(birth) + " at " + std::to_string(lat) + ", " + std::to_string(lon);
        ASSERT_EQ(fast.lunarDay, full.lunarDay) << where;
        ASSERT_EQ(fast.precedingNewMoon, full.precedingNewMoon) << where;
        ASSERT_EQ(fast.moonrises.size(), full.moonrises.size()) << where;
        for (std::size_t i = 0; i < fast.moonrises.size(); ++i) {
            ASSERT_EQ(fast.moonrises[i].rose, full.moonrises[i].rose) << where << " date " << i;
            ASSERT_EQ(fast.moonrises[i].moment, full.moonrises[i].moment) << where << " date " << i;
            ASSERT_EQ(fast.moonrises[i].riseCount, full.moonrises[i].riseCount) << where << " date " << i;
            ASSERT_EQ(fast.moonrises[i].riseExact, full.moonrises[i].riseExact) << where << " date " << i;
        }
        // The check texts too: a date without a rise says whether the Moon set.
        ASSERT_EQ(DateRiseTexts(fast.moonrises), DateRiseTexts(full.moonrises)) << where;
        const auto b1 = NearestBoundary(fast, birth), b2 = NearestBoundary(full, birth);
        ASSERT_EQ(b1.has_value(), b2.has_value());
        if (b1) {
            ASSERT_EQ(b1->minutes, b2->minutes) << where;
        }
        // Counting alone: the dates between left out, the same day and boundary.
        const LunarDayResult counted = CalculateLunarDay(in, {.phases = &year->second, .countOnly = true});
        ASSERT_EQ(counted.lunarDay, full.lunarDay) << where;
        ASSERT_EQ(counted.precedingNewMoon, full.precedingNewMoon) << where;
        const auto b3 = NearestBoundary(counted, birth);
        ASSERT_EQ(b3.has_value(), b2.has_value());
        if (b3) {
            ASSERT_EQ(b3->minutes, b2->minutes) << where;
            ASSERT_EQ(b3->moment, b2->moment) << where;
        }
        if (counted.risesLeftOut > 0) ++leftOut;
        ++births;
    }
    EXPECT_EQ(births, kBirths);
    EXPECT_GT(leftOut, 500);  // the short way is taken
}

}  // namespace
}  // namespace lunovid::lunar
