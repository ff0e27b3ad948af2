// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar file read back by a real iCalendar parser (libical): its restrictions
// checked as calendar programs check them, each event at the minute the program's own
// outputs show.
#include <gtest/gtest.h>

#include <libical/ical.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "lunovid/birth/calendar.h"
#include "lunovid/cli/cli.h"
#include "lunovid/cli/data.h"
#include "lunovid/lunar/text_output.h"
#include "temp_dir.h"

namespace lunovid::birth {
namespace {

using test::ReadAll;
using test::TempDir;

// libical's check of the properties each component must, may or may not have (RFC 5545
// and, with a METHOD, RFC 5546): true when it added no X-LIC-ERROR anywhere.
bool PassesRestrictions(icalcomponent* calendar, std::string& errors) {
    const bool valid = icalrestriction_check(calendar) != 0;
    auto collect = [&](icalcomponent* c) {
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
            errors += std::string(icalproperty_get_xlicerror(p)) + "\n";
        }
    };
    collect(calendar);
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        collect(c);
    }
    return valid && errors.empty();
}

// "YYYY-MM-DD HH:MM" of a UTC time of the file on a clock of that offset.
std::string OnClock(const icaltimetype& utc, int offsetSeconds) {
    const std::time_t t = icaltime_as_timet(utc) + offsetSeconds;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

TEST(Ics, EveryLunarDayIsAnEventAParserReads) {
    const lunar::CalendarPlace norilsk{69.3558, 88.1893, lunar::FixedZone(7)};
    const auto days = lunar::LunarDaysOfSpan(norilsk, {2027, 6, 1, 0, 0}, {2027, 6, 30, 0, 0});
    ASSERT_GE(days.size(), 10u);  // some lunar days here last several dates
    const std::string text = IcsText(days, "Лунные дни, Норильск; тест", "69.3558+88.1893", "20261216T000000Z");

    // CRLF everywhere, and no line longer than 75 octets.
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
    }
    EXPECT_EQ(start, text.size());
    // A file of our own, not a scheduling message: no METHOD.
    EXPECT_NE(text.find("\r\nPRODID:-//Lunovid//Lunovid " LUNOVID_VERSION "//RU\r\n"), std::string::npos);
    EXPECT_EQ(text.find("METHOD"), std::string::npos);

    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    std::set<std::string> uids;
    std::size_t i = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++i) {
        ASSERT_LT(i, days.size());
        const icaltimetype begin = icalcomponent_get_dtstart(e);
        const icaltimetype end = icalcomponent_get_dtend(e);
        EXPECT_TRUE(icaltime_is_utc(begin));
        // The minutes the text, CSV and JSON show, to the second.
        EXPECT_EQ(OnClock(begin, 7 * 3600), lunar::IsoText(days[i].begin.local, ' '));
        EXPECT_EQ(OnClock(end, 7 * 3600), lunar::IsoText(days[i].end.local, ' '));
        EXPECT_EQ(begin.second, 0);
        EXPECT_EQ(end.second, 0);
        EXPECT_LT(icaltime_compare(begin, end), 0);
        EXPECT_EQ(std::string(icalcomponent_get_summary(e)), std::to_string(days[i].number) + " лунный день");
        const std::string description = icalcomponent_get_description(e);
        EXPECT_NE(description.find("Начало: "), std::string::npos);
        if (days[i].number <= 30) {
            EXPECT_NE(description.find("Мир лунного дня: "), std::string::npos) << description;
        }
        uids.insert(icalcomponent_get_uid(e));
    }
    EXPECT_EQ(i, days.size());
    EXPECT_EQ(uids.size(), days.size());
    // The escaped name reads back as it was.
    icalproperty* name = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY);
    ASSERT_NE(name, nullptr);
    std::string errors;
    EXPECT_TRUE(PassesRestrictions(calendar, errors)) << errors;
    icalcomponent_free(calendar);

    // The same span at the same place gives the same UIDs.
    const std::string again = IcsText(days, "x", "69.3558+88.1893", "20301231T000000Z");
    EXPECT_NE(again.find(*uids.begin()), std::string::npos);
}

// The calendar's last lunar day, cut at the program's last moment, is still an event a
// parser reads, every time of it within the year 9999 (west of Greenwich the universal
// time of the last local minute would lie in the year 10000).
TEST(Ics, TheLastLunarDayEndsWithinTheYear9999) {
    const lunar::CalendarPlace west{40.7, -74.0, lunar::FixedZone(-5)};
    const auto days = lunar::LunarDaysOfSpan(west, {9999, 12, 1, 0, 0}, {9999, 12, 31, 0, 0});
    ASSERT_FALSE(days.empty());
    EXPECT_TRUE(days.back().endsAtCalendarEnd);
    EXPECT_EQ(days.back().end.local, (lunar::LocalDateTime{9999, 12, 31, 18, 59}));
    const std::string text = IcsText(days, "Лунные дни", "40.7000-74.0000", "20261216T000000Z");
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    std::size_t events = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++events) {
        EXPECT_LE(icalcomponent_get_dtend(e).year, 9999);
        EXPECT_LT(icaltime_compare(icalcomponent_get_dtstart(e), icalcomponent_get_dtend(e)), 0);
    }
    EXPECT_EQ(events, days.size());
    icalcomponent_free(calendar);
}

// A lunar day shorter than the minute both its ends round to (a moonrise seconds after
// the new moon) has no DTEND, which may not equal DTSTART: the event ends as it begins.
TEST(Ics, ALunarDayWithinOneMinuteHasNoEnd) {
    lunar::LunarDaySpan first;
    first.number = 1;
    first.begin.mjdUT = 61000.5 + 10.0 / 86400.0;  // 12:00:10 UTC
    first.begin.local = {2025, 11, 3, 15, 0};      // on a clock of +03:00
    first.begin.zoneHours = 3.0;
    first.end = first.begin;
    first.end.mjdUT += 15.0 / 86400.0;
    first.beginsAtNewMoon = true;
    lunar::LunarDaySpan second = first;
    second.number = 2;
    second.begin = first.end;
    second.end.mjdUT = second.begin.mjdUT + 1.0;
    second.end.local = {2025, 11, 4, 15, 1};
    second.beginsAtNewMoon = false;
    const std::string text = IcsText({first, second}, "x", "0+0", "20251101T000000Z");
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    ASSERT_NE(calendar, nullptr);
    icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY), nullptr);
    EXPECT_EQ(OnClock(icalcomponent_get_dtstart(e), 3 * 3600), "2025-11-03 15:00");
    e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(OnClock(icalcomponent_get_dtend(e), 3 * 3600), "2025-11-04 15:01");
    std::string errors;
    EXPECT_TRUE(PassesRestrictions(calendar, errors)) << errors;
    icalcomponent_free(calendar);
}

// The file the command line writes against the CSV it prints for the same calendar:
// every event begins and ends at the CSV's minutes, across clock changes (Moscow in
// March 1990 and March 1981, Berlin in March and October 2027), at a quarter-hour
// offset, and in the month the clients showed a minute early (Moscow, March 2027: 25
// of 32 events).
TEST(Ics, EachEventAsTheCsvShowsIt) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    std::filesystem::create_directories(dir.File("db"));
    {
        std::ofstream atlas(dir.File("db/atlas.ini"), std::ios::binary);
        atlas << "Москва;55°45';37°37'30'';Europe/Moscow\nБерлин;52°31';13°24';Europe/Berlin\n";
    }
    const auto zones = cli::SystemZones();
    struct Case {
        std::vector<std::string> where;
        const char* span;
        const char* zone;  // the zone's history, or nothing for a fixed offset
        int fixedOffsetSeconds;
    } const cases[] = {
        {{"--place", "Москва"}, "2027-03", "Europe/Moscow", 0},
        {{"--place", "Москва"}, "1990-03", "Europe/Moscow", 0},
        {{"--place", "Москва"}, "1981-03", "Europe/Moscow", 0},
        {{"--place", "Берлин"}, "2027-03", "Europe/Berlin", 0},
        {{"--place", "Берлин"}, "2027-10", "Europe/Berlin", 0},
        {{"--lat", "27.7", "--lon", "85.3", "--zone", "5:45"}, "2027-03", nullptr, 5 * 3600 + 45 * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where[1] + " " + c.span);
        std::vector<std::string> args = {"--calendar",      c.span,   "--csv",   "--ics",
                                         dir.File("x.ics"), "--data", dir.Path()};
        args.insert(args.end(), c.where.begin(), c.where.end());
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(cli::Run(args, in, out, err, "/nonexistent"), 0) << err.str();
        std::vector<std::pair<std::string, std::string>> rows;  // begins, ends
        std::istringstream csv(out.str());
        std::string line;
        std::getline(csv, line);
        while (std::getline(csv, line)) {
            const auto a = line.find(','), b = line.find(',', a + 1), e = line.find(',', b + 1);
            rows.emplace_back(line.substr(a + 1, b - a - 1), line.substr(b + 1, e - b - 1));
        }
        const std::string text = ReadAll(dir.File("x.ics"));
        icalcomponent* calendar = icalparser_parse_string(text.c_str());
        ASSERT_NE(calendar, nullptr);
        std::string errors;
        EXPECT_TRUE(PassesRestrictions(calendar, errors)) << errors;
        const auto history = c.zone ? zones(c.zone) : nullptr;
        ASSERT_TRUE(!c.zone || history);
        auto offset = [&](const icaltimetype& t) {
            return history ? history->OffsetAt(icaltime_as_timet(t)) : c.fixedOffsetSeconds;
        };
        std::size_t i = 0;
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++i) {
            ASSERT_LT(i, rows.size());
            const icaltimetype begin = icalcomponent_get_dtstart(e), end = icalcomponent_get_dtend(e);
            EXPECT_EQ(OnClock(begin, offset(begin)), rows[i].first) << "event " << i;
            EXPECT_EQ(OnClock(end, offset(end)), rows[i].second) << "event " << i;
        }
        EXPECT_EQ(i, rows.size());
        EXPECT_GE(i, 28u);
        icalcomponent_free(calendar);
    }
}

TEST(Ics, SpansOfTheCommandLine) {
    const auto month = ParseCalendarSpan("2027-02");
    ASSERT_TRUE(month);
    EXPECT_EQ(month->second.day, 28);
    const auto year = ParseCalendarSpan("2028");
    ASSERT_TRUE(year);
    EXPECT_EQ(year->second.month, 12);
    for (const char* bad : {"2027-13", "27-03", "2027-3", "march", "2027-03-01", ""})
        EXPECT_FALSE(ParseCalendarSpan(bad)) << bad;
}

}  // namespace
}  // namespace lunovid::birth
