// SPDX-License-Identifier: GPL-3.0-or-later
// The zones' rules over a zone's history, whichever way the history comes: from the
// system's zone database on the desktop, from the tables written for the web page in
// the WebAssembly build (test_zones.h).
#include <gtest/gtest.h>

#include <string>

#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/calendar.h"
#include "lunovid/zones/zone_history.h"
#include "lunovid/zones/zone_table.h"
#include "sweep.h"
#include "test_zones.h"

namespace lunovid::zones {
namespace {

using test::kFrom1900;
using test::kTo2101;
using test::TestZone;

// Checks the rules that hold for a zone's history wherever it comes from: the form of names, local
// readings turned into offsets, lists of changes, the text table and the hours handed to the lunar
// calendar. Expected values are mostly fixed rows of known history. TestZone supplies real zones
// from the system or from a table, while TableZone and ReadZoneTable build small ones from values
// given here. The last calendar test joins the two routes, one offset per reading and a whole
// history, and wants the same lunar day from both.
TEST(IsZoneName, TheDatabaseFormOnly) {
    struct Row {
        // A std::string, because one name holds a zero byte. As a plain C string it would end at
        // "Europe/Mos", which has a good form, and the row would test nothing.
        std::string name;
        bool good;
    } const rows[] = {
        {"Europe/Moscow", true},
        {"Etc/GMT+3", true},
        {"Etc/GMT-14", true},
        {"America/Port-au-Prince", true},
        {"America/Argentina/Buenos_Aires", true},
        {"UTC", true},
        {"W-SU", true},
        {"", false},
        {"../../etc/localtime", false},
        {"/etc/localtime", false},
        {"Europe/../../x", false},
        {"Europe/./Moscow", false},
        {"Europe//Moscow", false},
        {"Europe/Moscow/", false},
        {"Europe/-Moscow", false},
        {"Europe/Moscow ", false},
        {"Europe\\Moscow", false},
        {"file:Europe/Moscow", false},
        {"Fixed/UTC+03:00:00", false},
        {"Europe/Mos\ncow", false},
        {std::string("Europe/Mos\0cow", 14), false},
        {"Европа/Москва", false},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {std::string(200, 'a'), false},
    };
    // Only the form is judged, not whether the zone exists: 64 letters "a" pass and 65 do not.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(IsZoneName(r.name), r.good);
    }
}

// The zone database (tzdata 2025b, files "europe", "asia", "northamerica") on the
// offsets, summer time, skipped and repeated readings of these places.
TEST(ZoneOfPlace, KnownHistory) {
    struct Row {
        const char* zone;
        lunar::LocalDateTime local;
        int minutes;
        bool summer;
        // Rows that leave out the last two fields expect an ordinary reading with a sure offset.
        LocalTimeKind kind = LocalTimeKind::Ordinary;
        bool uncertain = false;
    } const rows[] = {
        {"Europe/Moscow", {1985, 7, 15, 12, 0}, 240, true},
        {"Europe/Moscow", {1985, 1, 15, 12, 0}, 180, false},
        // Clocks went from 02:00 to 03:00 on 31 March 1985: 02:30 never was; the offset
        // before the change is kept.
        {"Europe/Moscow", {1985, 3, 31, 1, 59}, 180, false},
        {"Europe/Moscow", {1985, 3, 31, 2, 30}, 180, false, LocalTimeKind::Skipped},
        {"Europe/Moscow", {1985, 3, 31, 3, 0}, 240, true},
        // And from 03:00 back to 02:00 on 29 September: 02:30 was twice; summer time taken.
        {"Europe/Moscow", {1985, 9, 29, 1, 59}, 240, true},
        {"Europe/Moscow", {1985, 9, 29, 2, 30}, 240, true, LocalTimeKind::Repeated},
        {"Europe/Moscow", {1985, 9, 29, 3, 0}, 180, false},
        // Back from +04 to +03 on 26 October 2014, neither summer time: the first 01:30.
        {"Europe/Moscow", {2014, 10, 26, 1, 30}, 240, false, LocalTimeKind::Repeated},
        {"Europe/Moscow", {2015, 7, 15, 12, 0}, 180, false},
        {"Europe/Moscow", {1960, 7, 15, 12, 0}, 180, false, LocalTimeKind::Ordinary, true},
        {"Europe/Kyiv", {1969, 12, 31, 23, 59}, 180, false, LocalTimeKind::Ordinary, true},
        {"Europe/Kiev", {1960, 7, 15, 12, 0}, 180, false, LocalTimeKind::Ordinary, true},
        {"Europe/Kyiv", {1970, 1, 1, 0, 0}, 180, false},
        {"Europe/Berlin", {1960, 7, 15, 12, 0}, 60, false},
        {"Asia/Kolkata", {2000, 1, 1, 12, 0}, 330, false},
        {"Asia/Kolkata", {1942, 9, 15, 12, 0}, 390, true},  // war time
        // Barnaul went from +06 to +07 at 02:00 on 27 March 2016, Saratov from +03 to
        // +04 at 02:00 on 4 December 2016, both for good.
        {"Asia/Barnaul", {2016, 3, 26, 12, 0}, 360, false},
        {"Asia/Barnaul", {2016, 3, 27, 2, 30}, 360, false, LocalTimeKind::Skipped},
        {"Asia/Barnaul", {2016, 3, 27, 3, 0}, 420, false},
        {"Europe/Saratov", {2016, 12, 3, 12, 0}, 180, false},
        {"Europe/Saratov", {2016, 12, 4, 2, 30}, 180, false, LocalTimeKind::Skipped},
        {"Europe/Saratov", {2016, 12, 5, 12, 0}, 240, false},
        {"Asia/Kathmandu", {2000, 1, 1, 12, 0}, 345, false},
        {"America/St_Johns", {2000, 1, 1, 12, 0}, -210, false},
        {"America/St_Johns", {2020, 7, 1, 12, 0}, -150, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + " " + lunar::IsoText(r.local));
        const auto zone = TestZone(r.zone);
        ASSERT_TRUE(zone);
        const PlaceZone z = ZoneOfPlace(*zone, r.local);
        // The name comes back as it was asked for: Europe/Kiev stays Europe/Kiev and is not
        // replaced by the newer Europe/Kyiv.
        EXPECT_EQ(z.name, r.zone);
        // A repeated 02:30 on 29 September 1985 takes 240 minutes, which is 22:30 UTC, its first
        // passing; with 180 it would be 23:30 UTC, the second. A skipped 02:30 on 31 March keeps
        // 180 and so lands at 23:30 UTC, half an hour after the change.
        EXPECT_EQ(z.offsetMinutes, r.minutes);
        EXPECT_EQ(z.summerTime, r.summer);
        EXPECT_EQ(z.kind, r.kind);
        // The limit of 1970 goes by the local reading: 1970-01-01 00:00 in Kyiv is already sure,
        // though it is still 21:00 UTC on 31 December 1969. Berlin in 1960 is sure because the
        // doubt concerns the former USSR alone.
        EXPECT_EQ(z.uncertain, r.uncertain);
    }
}

TEST(ZoneTransitions, EveryChangeOfTheSpanAndTheStateAtItsStart) {
    const auto moscow = TestZone("Europe/Moscow");
    ASSERT_TRUE(moscow);
    // The first entry carries the start of the span as its time, although the winter offset was in
    // force before it. The other two carry the moments of real changes.
    const std::vector<Transition> year1985 = {
        {473385600, 10800, false},  // 1985-01-01 00:00 UTC
        {481071600, 14400, true},   // 1985-03-30 23:00 UTC
        {496796400, 10800, false},  // 1985-09-28 23:00 UTC
    };
    EXPECT_EQ(ZoneTransitions(*moscow, 473385600, 504921600), year1985);
    // The span ends before its end: the change at 23:00 is left out.
    EXPECT_EQ(ZoneTransitions(*moscow, 473385600, 481071600).size(), 1u);
    // When the span starts exactly on a change, the state at the start and the change are one
    // entry, with the new offset.
    EXPECT_EQ(ZoneTransitions(*moscow, 481071600, 481071601), std::vector<Transition>({{481071600, 14400, true}}));
    // An empty span gives no entries, not even the state at its start.
    EXPECT_TRUE(ZoneTransitions(*moscow, 504921600, 504921600).empty());
    // A zone that never changes: its state alone.
    EXPECT_EQ(ZoneTransitions(*TestZone("Etc/GMT-3"), kFrom1900, kTo2101),
              std::vector<Transition>({{kFrom1900, 10800, false}}));
}

TEST(TableZone, AnswersFromItsTransitions) {
    // The times are small made-up seconds, so that each boundary can be asked directly.
    const auto zone = TableZone("Europe/Moscow", "RU", {{100, 10800, false}, {200, 14400, true}, {300, 10800, false}});
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->Name(), "Europe/Moscow");
    EXPECT_EQ(zone->Territory(), "RU");
    struct Row {
        std::int64_t t;
        ClockState state;
        // The next change is strictly later than the moment asked: at 99 it is 100, but at 100 it
        // is already 200. After the last entry there is none.
        std::optional<std::int64_t> next;
    } const rows[] = {
        {-1000000, {10800, false}, 100},  // before the table: its first state
        {99, {10800, false}, 100},
        {100, {10800, false}, 200},
        {199, {10800, false}, 200},
        {200, {14400, true}, 300},
        {299, {14400, true}, 300},
        {300, {10800, false}, std::nullopt},
        {1000000, {10800, false}, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_EQ(zone->StateAt(r.t), r.state);
        EXPECT_EQ(zone->NextChangeAfter(r.t), r.next);
    }
    // A table needs at least one entry, and its times must rise strictly. No entries, falling
    // times and equal times each give a null zone.
    EXPECT_EQ(TableZone("x", "", {}), nullptr);
    EXPECT_EQ(TableZone("x", "", {{200, 0, false}, {100, 0, false}}), nullptr);
    EXPECT_EQ(TableZone("x", "", {{100, 0, false}, {100, 3600, false}}), nullptr);
}

TEST(ZoneTable, ReadsWhatItWrites) {
    // The text mixes both line endings, a comment, an empty line and a double space, all of which
    // the reader must accept. S marks summer time, and a dash stands for no country.
    const std::string text =
        "lunovid-zones 1\r\n"
        "# a comment\r\n"
        "\r\n"
        "zone Europe/Moscow RU\r\n"
        "473385600 10800\r\n"
        "481071600  14400 S\r\n"
        "496796400 10800\r\n"
        "zone Etc/GMT-3 -\n"
        "-2208988800 10800\n";
    const ZoneTableReading r = ReadZoneTable(text);
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.zones.size(), 2u);
    const ZoneHistory& moscow = *r.zones.at("Europe/Moscow");
    EXPECT_EQ(moscow.Territory(), "RU");
    // A zone read from text must list the same changes of 1985 as the zone the tests normally
    // read.
    EXPECT_EQ(ZoneTransitions(moscow, 473385600, 504921600),
              ZoneTransitions(*TestZone("Europe/Moscow"), 473385600, 504921600));
    EXPECT_EQ(r.zones.at("Etc/GMT-3")->Territory(), "");
    // The null zone in the middle is left out without an error, and the others keep the order
    // given.
    const std::string again =
        WriteZoneTable({r.zones.at("Europe/Moscow"), nullptr, r.zones.at("Etc/GMT-3")}, 473385600, 504921600);
    // The writer uses one form, single spaces and plain line ends, without the comment. Etc/GMT-3
    // had its only entry in 1900, so its state is written again at the start of the new span,
    // 473385600.
    EXPECT_EQ(again,
              "lunovid-zones 1\n"
              "zone Europe/Moscow RU\n"
              "473385600 10800\n"
              "481071600 14400 S\n"
              "496796400 10800\n"
              "zone Etc/GMT-3 -\n"
              "473385600 10800\n");
}

TEST(ZoneTable, NamesTheFirstProblemAndKeepsNothing) {
    const std::string head = "lunovid-zones 1\nzone Europe/Moscow RU\n100 10800\n";
    struct Row {
        std::string text;
        ZoneTableProblem problem;
        int line;
    } const rows[] = {
        {"", ZoneTableProblem::NotAZoneTable, 1},
        {"lunovid-zones 2\n", ZoneTableProblem::NotAZoneTable, 1},
        {"zone Europe/Moscow RU\n100 10800\n", ZoneTableProblem::NotAZoneTable, 1},
        {head + "zone ../../etc/localtime RU\n", ZoneTableProblem::BadZoneLine, 4},
        {head + "zone Europe/Samara\n", ZoneTableProblem::BadZoneLine, 4},
        {head + "zone Europe/Samara ru\n", ZoneTableProblem::BadZoneLine, 4},
        {head + "zone Europe/Samara RUS\n", ZoneTableProblem::BadZoneLine, 4},
        {head + "zone Europe/Moscow RU\n1 0\n", ZoneTableProblem::DuplicateZone, 4},
        {"lunovid-zones 1\n100 10800\n", ZoneTableProblem::TransitionOutsideZone, 2},
        {head + "200\n", ZoneTableProblem::BadTransition, 4},
        {head + "200 14400 D\n", ZoneTableProblem::BadTransition, 4},
        {head + "200 14400 S S\n", ZoneTableProblem::BadTransition, 4},
        {head + "200 +14400\n", ZoneTableProblem::BadTransition, 4},
        {head + "2e2 14400\n", ZoneTableProblem::BadTransition, 4},
        {head + "200 86400\n", ZoneTableProblem::BadTransition, 4},
        {head + "200 -86400\n", ZoneTableProblem::BadTransition, 4},
        {head + "99999999999999999999 3600\n", ZoneTableProblem::BadTransition, 4},
        {head + "100 14400\n", ZoneTableProblem::NotAscending, 4},
        {head + "50 14400\n", ZoneTableProblem::NotAscending, 4},
        {head + "zone Europe/Samara RU\nzone Asia/Omsk RU\n1 0\n", ZoneTableProblem::ZoneWithoutTransitions, 4},
        {head + "zone Europe/Samara RU\n", ZoneTableProblem::ZoneWithoutTransitions, 4},
    };
    // The offset must be less than a day either way, so 86400 and -86400 both fail. The time of
    // twenty nines does not fit in 64 bits and must be refused, not wrapped round.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const ZoneTableReading reading = ReadZoneTable(r.text);
        ASSERT_TRUE(reading.error);
        EXPECT_EQ(reading.error->problem, r.problem);
        EXPECT_EQ(reading.error->line, r.line);
        // The good zone in the opening lines is dropped too, so a caller never gets part of a
        // table.
        EXPECT_TRUE(reading.zones.empty());
    }
}

// 40587 is the Modified Julian Date of 1970-01-01. 946684800000 milliseconds are 10957 days, which
// gives 51544 for 2000-01-01.
double Mjd(std::int64_t unixMilliseconds) { return 40587.0 + unixMilliseconds / 86400000.0; }

TEST(ZoneAtOf, HoursAsTheCalendarTakesThem) {
    const lunar::ZoneAt moscow = ZoneAtOf(TestZone("Europe/Moscow"));
    ASSERT_TRUE(moscow);
    // The change to summer time at 1985-03-30 23:00:00 UTC holds from its first millisecond.
    EXPECT_EQ(moscow(Mjd(481071600000 - 1)), 3.0);
    // The change lies 5567.9583... days after 1970, which a double cannot hold exactly. Rounding
    // in the conversion back to seconds must not push the moment before the change.
    EXPECT_EQ(moscow(Mjd(481071600000)), 4.0);
    EXPECT_EQ(moscow(Mjd(496796400000 - 1)), 4.0);
    EXPECT_EQ(moscow(Mjd(496796400000)), 3.0);
    // 345 minutes are 5.75 hours, a value a double holds exactly, so plain equality works.
    EXPECT_EQ(ZoneAtOf(TestZone("Asia/Kathmandu"))(Mjd(946684800000)), 5.75);
    // No zone gives an empty function, which the caller can test before calling it.
    EXPECT_FALSE(ZoneAtOf(nullptr));
}

// The calendar of a month with a clock change: each moment's lunar day equals the
// birth calculation with the offset the zone gives that reading.
TEST(ZoneAtOf, CalendarAcrossASummerTimeChange) {
    const auto zone = TestZone("Europe/Moscow");
    ASSERT_TRUE(zone);
    const lunar::CalendarPlace moscow{55.75, 37.62, ZoneAtOf(zone)};
    // Twenty days after 20 March is 9 April, so the change of 31 March lies inside the range.
    for (int day = 0; day <= 20; ++day) {
        // On 31 March, 01:17 comes before the change at 02:00 and 13:17 after it, so that day is
        // checked with both offsets. Neither reading is skipped or repeated.
        for (const int hour : {1, 13}) {
            lunar::LocalDateTime birth = lunar::AddDays({1985, 3, 20, 0, 0}, day);
            birth.hour = hour;
            birth.minute = 17;
            SCOPED_TRACE(lunar::IsoText(birth));
            const PlaceZone offset = ZoneOfPlace(*zone, birth);
            // This side gets one fixed offset for the birth, while LunarDayAt below works from the
            // whole history. The division is by 60.0 because whole-number division would lose the
            // minutes of an offset such as 345.
            const auto r = lunar::CalculateLunarDay({birth, offset.offsetMinutes / 60.0, 55.75, 37.62});
            const auto now = lunar::LunarDayAt(moscow, birth);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->current.number, r.lunarDay);
        }
    }
}

TEST(OffsetText, HoursAndMinutesWithTheSign) {
    struct Row {
        int minutes;
        const char* text;
    } const rows[] = {{240, "+04:00"}, {-210, "-03:30"}, {345, "+05:45"}, {0, "+00:00"},
                      {-30, "-00:30"}, {-720, "-12:00"}, {840, "+14:00"}, {150, "+02:30"}};
    // The sign belongs to the whole offset: -30 has zero hours and still needs its minus, and -210
    // is three hours and thirty minutes west, "-03:30".
    for (const Row& r : rows) EXPECT_EQ(OffsetText(r.minutes), r.text) << r.minutes;
}

}  // namespace
}  // namespace lunovid::zones
