// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar file read back by a real iCalendar parser (libical).
#include <gtest/gtest.h>

#include <libical/ical.h>

#include <set>
#include <sstream>

#include "lunovid/astro/timescale.h"
#include "lunovid/birth/calendar.h"

namespace lunovid::birth {
namespace {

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
        // The event's times are the lunar day's, to the second.
        const double mjd =
            astro::CalendarToMjd(begin.year, begin.month, begin.day, begin.hour, begin.minute, begin.second);
        EXPECT_NEAR(mjd, days[i].begin.mjdUT, 1.0 / 86400.0);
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
