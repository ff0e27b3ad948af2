// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "lunovid/lunar/calculation.h"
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
    return t;
}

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
    const Row rows[] = {
        {"rise before the new moon, same date", riseBeforeNewMoon, At(1, 9, 0), At(1, 12, 0), 1},
        {"next day after its rise", riseBeforeNewMoon, At(1, 9, 0), At(2, 12, 0), 2},
        {"birth exactly at a rise belongs to the day it ends", riseBeforeNewMoon, At(1, 9, 0),
         At(2, 6, 45), 1},
        {"birth before the first rise after the new moon", riseAfterNewMoon, At(1, 3, 0), At(1, 5, 0), 1},
        {"rise on the new moon's date begins day 2", riseAfterNewMoon, At(1, 3, 0), At(1, 12, 0), 2},
        {"late rise before a date without rise", gap, At(1, 9, 0), At(22, 23, 50), 22},
        {"the date without rise adds nothing", gap, At(1, 9, 0), At(23, 0, 30), 22},
        {"the rise after the gap", gap, At(1, 9, 0), At(24, 1, 0), 23},
        {"new moon's date without rise, before the first rise", newMoonDateWithoutRise,
         At(1, 9, 0), At(1, 20, 0), 1},
        {"new moon's date without rise, after the first rise", newMoonDateWithoutRise,
         At(1, 9, 0), At(2, 7, 0), 2},
        {"a rise rounded to 00:00 counts", riseAtMidnight, At(1, 9, 0), At(2, 0, 1), 2},
        {"birth exactly at the new moon", riseAtMidnight, At(1, 9, 0), At(1, 9, 0), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CountLunarDay(r.table, r.newMoon, r.birth), r.expected);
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
    struct Row {
        const char* name;
        LocalDateTime birth;
        std::optional<LocalDateTime> expected;
    } const rows[] = {
        {"between the third and fourth", AddDays(t.newMoons[2], 15), t.newMoons[2]},
        {"exactly at a new moon", t.newMoons[5], t.newMoons[5]},
        {"one minute before a new moon", {t.newMoons[5].year, t.newMoons[5].month, t.newMoons[5].day, 8, 59}, t.newMoons[4]},
        {"after the last entry", AddDays(t.newMoons[13], 10), t.newMoons[13]},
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
        const char* field;
    } const rows[] = {
        {{{1990, 2, 30, 12, 0}, 3, 55, 37}, "date"},
        {{{1991, 2, 29, 12, 0}, 3, 55, 37}, "date"},
        {{{1990, 3, 8, 24, 0}, 3, 55, 37}, "time"},
        {{{1990, 3, 8, 12, 0}, 14.5, 55, 37}, "zone"},
        {{{1990, 3, 8, 12, 0}, -12.5, 55, 37}, "zone"},
        {{{1990, 3, 8, 12, 0}, 3, 90.5, 37}, "latitude"},
        {{{1990, 3, 8, 12, 0}, 3, 55, -181}, "longitude"},
    };
    for (const Row& r : rows) {
        const auto msg = CheckBirthInput(r.in);
        ASSERT_TRUE(msg) << r.field;
        EXPECT_EQ(msg->rfind(r.field, 0), 0u) << *msg;
    }
    EXPECT_FALSE(CheckBirthInput({{2000, 2, 29, 0, 0}, 14, 90, -180}));
}

// The whole calculation: Moscow, 8 March 1990 12:00, +3.
// New moon 25 February 1990 08:54 UT (11:54 local).
TEST(CalculateLunarDay, MoscowBirth) {
    const BirthInput in{{1990, 3, 8, 12, 0}, 3.0, 55.75, 37.62};
    std::ostringstream os;
    const LunarDayResult r = CalculateLunarDay(in, {.checkListing = true, .print = &os});
    ASSERT_TRUE(r.precedingNewMoon);
    EXPECT_EQ(r.precedingNewMoon->month, 2);
    EXPECT_EQ(r.precedingNewMoon->day, 25);
    EXPECT_NEAR(r.precedingNewMoon->hour * 60 + r.precedingNewMoon->minute, 11 * 60 + 54, 2);
    EXPECT_EQ(r.moonrises.size(), 41u);
    EXPECT_GE(r.lunarDay, 10);
    EXPECT_LE(r.lunarDay, 12);
    // 56 phase texts, then 41 dates each with its rise or a no-rise text.
    EXPECT_EQ(os.str().substr(56 * 16, 10), ListingText(r.moonrises[0].moment, true));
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
        const std::string where = IsoText(in.birth) + " zone " + std::to_string(in.zoneHours) + " lat " +
                                  std::to_string(in.latitudeDeg);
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
    const auto lines = NewMoonListing(t);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "новолуния расчетного года");
    EXPECT_EQ(lines[1], "05.03.2017 6:07:00");
    EXPECT_EQ(lines[2], "04.04.2017");
    EXPECT_EQ(lines[15], " ");

    const auto rises = MoonriseListing(Table({{1, {0, 0}}}, {2}));
    ASSERT_EQ(rises.size(), 43u);
    EXPECT_EQ(rises[0], "восходы лун от ближайшего новолуния");
    EXPECT_EQ(rises[2], "02.03.2017 0:00:00");  // a rise at midnight keeps its time
    EXPECT_EQ(rises[3], "03.03.2017");          // no rise: the date alone
    EXPECT_EQ(rises[42], " ");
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
