// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "lunovid/astro/timescale.h"
#include "lunovid/birth/birth.h"
#include "lunovid/birth/calendar.h"
#include "lunovid/birth/fields.h"
#include "lunovid/birth/json.h"
#include "lunovid/birth/lunation.h"
#include "test_zones.h"

namespace lunovid::birth {
namespace {

ZoneLookup Zones() {
    return [](std::string_view name) { return zones::test::TestZone(name); };
}

const places::PlaceIndex& Places() {
    static const places::PlaceIndex index(places::ReadPlaceList("Москва;55°45';37°37'30'';Europe/Moscow\n"
                                                                "Троицк;55°29';37°18';Europe/Moscow\n"
                                                                "Троицк;54°05';61°34';Asia/Yekaterinburg\n"
                                                                "Без долготы;55°45'\n"
                                                                "Марс;10°;10°;Mars/Olympus\n")
                                              .places);
    return index;
}

BirthText Moscow() {
    BirthText t;
    t.date = "08.03.1990";
    t.time = "12:00";
    t.zone = "3";
    t.latitude = "55.75";
    t.longitude = "37.62";
    return t;
}

TEST(Readers, FormsPeopleType) {
    struct TimeRow {
        const char* text;
        int hour, minute;
    } const times[] = {{"10:30", 10, 30}, {"9:05", 9, 5}, {"9:5", 9, 5}, {"10.30", 10, 30},
                       {"1030", 10, 30},  {"930", 9, 30}, {"10", 10, 0}, {" 23:59 ", 23, 59}};
    for (const TimeRow& r : times) {
        const auto t = ReadTime(r.text);
        ASSERT_TRUE(t) << r.text;
        EXPECT_EQ(t->hour * 60 + t->minute, r.hour * 60 + r.minute) << r.text;
    }
    for (const char* bad : {"24:00", "12:60", "", "ab", "12345", "1:2:3", "-1:00"}) EXPECT_FALSE(ReadTime(bad)) << bad;
    EXPECT_EQ(*ReadZoneMinutes("5,5", true), 330);
    EXPECT_FALSE(ReadZoneMinutes("5,5", false));
    EXPECT_FALSE(ReadZoneMinutes("+-5"));
    EXPECT_FALSE(ReadDegrees("55,75"));
    EXPECT_DOUBLE_EQ(*ReadDegrees("55,75", true), 55.75);
    EXPECT_EQ(*ReadLunarDay(" 07 "), 7);
    EXPECT_EQ(*ReadLunarDay("-5"), -5);
    EXPECT_FALSE(ReadLunarDay("x"));
}

// Each faulty field is named with what was wrong and what was typed, in the command
// line's order of the fields.
TEST(ReadBirth, ErrorsNameTheField) {
    struct Row {
        const char* name;
        std::function<void(BirthText&)> change;
        Field field;
        Problem problem;
        const char* typed;
    } const rows[] = {
        {"no date", [](BirthText& t) { t.date.reset(); }, Field::Date, Problem::Missing, ""},
        {"not a date", [](BirthText& t) { t.date = "1990-03-08"; }, Field::Date, Problem::NotAValue, "1990-03-08"},
        {"31 February", [](BirthText& t) { t.date = "31.02.1990"; }, Field::Date, Problem::NoSuchDate, "31.02.1990"},
        {"before the calendar", [](BirthText& t) { t.date = "01.01.1500"; }, Field::Date, Problem::OutOfRange,
         "01.01.1500"},
        {"no time", [](BirthText& t) { t.time.reset(); }, Field::Time, Problem::Missing, ""},
        {"25 o'clock", [](BirthText& t) { t.time = "25:00"; }, Field::Time, Problem::NotAValue, "25:00"},
        {"zone text", [](BirthText& t) { t.zone = "abc"; }, Field::Zone, Problem::NotAValue, "abc"},
        {"zone range", [](BirthText& t) { t.zone = "15"; }, Field::Zone, Problem::OutOfRange, "15"},
        {"no zone", [](BirthText& t) { t.zone.reset(); }, Field::Zone, Problem::Missing, ""},
        {"latitude text", [](BirthText& t) { t.latitude = "55,75"; }, Field::Latitude, Problem::NotAValue, "55,75"},
        {"latitude range", [](BirthText& t) { t.latitude = "91"; }, Field::Latitude, Problem::OutOfRange, "91"},
        {"longitude range", [](BirthText& t) { t.longitude = "-180.5"; }, Field::Longitude, Problem::OutOfRange,
         "-180.5"},
        {"no longitude", [](BirthText& t) { t.longitude.reset(); }, Field::Longitude, Problem::Missing, ""},
        {"lunar day 31", [](BirthText& t) { t.lunarDay = "31"; }, Field::LunarDay, Problem::OutOfRange, "31"},
        {"lunar day 0", [](BirthText& t) { t.lunarDay = "0"; }, Field::LunarDay, Problem::OutOfRange, "0"},
        {"place and coordinates", [](BirthText& t) { t.place = "Москва"; }, Field::Place, Problem::PlaceAndCoordinates,
         "Москва"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BirthText t = Moscow();
        r.change(t);
        const auto read = ReadBirth(t, &Places(), Zones());
        ASSERT_TRUE(std::holds_alternative<FieldError>(read));
        const FieldError& e = std::get<FieldError>(read);
        EXPECT_EQ(e.field, r.field);
        EXPECT_EQ(e.problem, r.problem);
        EXPECT_EQ(e.typed, r.typed);
    }
}

TEST(ReadBirth, PlacesOfTheList) {
    auto byPlace = [](const char* place, const char* date = "15.07.1985", const char* time = "12:00") {
        BirthText t;
        t.date = date;
        t.time = time;
        t.place = place;
        return ReadBirth(t, &Places(), Zones());
    };
    const auto moscow = byPlace("москва");
    ASSERT_TRUE(std::holds_alternative<Birth>(moscow));
    const Birth& b = std::get<Birth>(moscow);
    EXPECT_EQ(b.zoneMinutes, 240);  // summer time 1985
    EXPECT_NEAR(b.longitudeDeg, 37.625, 1e-9);
    ASSERT_TRUE(b.zoneHistory);
    EXPECT_EQ(b.zoneHistory->Name(), "Europe/Moscow");
    EXPECT_EQ(b.placeAsGiven, "москва");

    const auto several = byPlace("Троицк");
    ASSERT_TRUE(std::holds_alternative<FieldError>(several));
    EXPECT_EQ(std::get<FieldError>(several).problem, Problem::SeveralPlaces);
    EXPECT_EQ(std::get<FieldError>(several).candidates.size(), 2u);
    const auto typo = byPlace("Маосква");
    EXPECT_EQ(std::get<FieldError>(typo).problem, Problem::NotInPlaceList);
    EXPECT_EQ(std::get<FieldError>(typo).candidates, std::vector<std::string>{"Москва"});
    EXPECT_EQ(std::get<FieldError>(byPlace("Без долготы")).problem, Problem::PlaceWithoutCoordinates);
    const auto mars = byPlace("Марс");
    EXPECT_EQ(std::get<FieldError>(mars).problem, Problem::UnknownZone);
    EXPECT_EQ(std::get<FieldError>(mars).zoneName, "Mars/Olympus");
    // The clocks went from 02:00 to 03:00 on 31 March 1985 and back on 29 September.
    const auto skipped = byPlace("Москва", "31.03.1985", "02:30");
    EXPECT_EQ(std::get<FieldError>(skipped).problem, Problem::TimeSkipped);
    EXPECT_EQ(std::get<FieldError>(skipped).typed, "1985-03-31 02:30");
    const auto twice = byPlace("Москва", "29.09.1985", "02:30");
    ASSERT_TRUE(std::holds_alternative<Birth>(twice));
    EXPECT_TRUE(RepeatedTime(std::get<Birth>(twice)));
    EXPECT_EQ(std::get<Birth>(twice).zoneMinutes, 240);
    BirthText none;
    none.date = "01.01.2000";
    none.time = "12:00";
    none.place = "Москва";
    EXPECT_EQ(std::get<FieldError>(ReadBirth(none, nullptr, Zones())).problem, Problem::NoPlaceList);
}

// The window asks for the place first, even with a typed lunar day; the command line
// needs no place then.
TEST(ReadBirth, WhatATypedLunarDayNeeds) {
    BirthText t;
    t.date = "08.03.2001";
    t.lunarDay = "5";
    const auto cli = ReadBirth(t, nullptr, Zones());
    ASSERT_TRUE(std::holds_alternative<Birth>(cli));
    EXPECT_FALSE(std::get<Birth>(cli).hasPlace);
    EXPECT_FALSE(std::get<Birth>(cli).hasTime);
    const auto window = ReadBirth(t, nullptr, Zones(), {.placeFirst = true});
    EXPECT_EQ(std::get<FieldError>(window).field, Field::Place);
    t.latitude = "abc";  // typed coordinates are checked whatever the lunar day
    t.longitude = "37";
    EXPECT_EQ(std::get<FieldError>(ReadBirth(t, nullptr, Zones(), {.placeFirst = true})).field, Field::Latitude);
    t.latitude = "55";
    t.longitude = "999";
    EXPECT_EQ(std::get<FieldError>(ReadBirth(t, nullptr, Zones())).problem, Problem::OutOfRange);
}

// A zone shown beside a picked place keeps that place's history; a zone typed alone is
// one fixed clock.
TEST(ReadBirth, ZoneShownFromAHistory) {
    BirthText t = Moscow();
    t.zoneName = "Europe/Moscow";
    const Birth shown = std::get<Birth>(ReadBirth(t, nullptr, Zones()));
    EXPECT_EQ(shown.zoneMinutes, 180);
    ASSERT_TRUE(shown.zoneHistory);
    t.zoneName.reset();
    EXPECT_FALSE(std::get<Birth>(ReadBirth(t, nullptr, Zones())).zoneHistory);
}

TEST(Calculate, AnswerListingAndJson) {
    const Birth b = std::get<Birth>(ReadBirth(Moscow(), nullptr, Zones()));
    const horoscope::RowsInMemory table({{"3", "8", {"c", "Талому"}}});
    const Answer a = Calculate(b, &table);
    EXPECT_EQ(a.LunarDay(), 11);
    ASSERT_TRUE(a.horoscope);
    EXPECT_TRUE(a.horoscope->found);
    EXPECT_EQ(a.horoscope->result.resultWorld, "c");
    const std::vector<std::string> listing = CheckListing(a.result);
    EXPECT_EQ(listing.front(), "новолуния расчетного года");
    EXPECT_EQ(listing[15], " ");
    EXPECT_EQ(listing[16], "восходы лун от ближайшего новолуния");
    EXPECT_EQ(listing[17], "25.02.1990 7:24:00");
    const nlohmann::json j = nlohmann::json::parse(AnswerJson(a));
    EXPECT_EQ(j["lunarDay"], 11);
    EXPECT_EQ(j["precedingNewMoon"], "1990-02-25T11:54");
    EXPECT_EQ(j["moonrises"].size(), 41u);
    EXPECT_EQ(j["resultLines"][1], "Талому кругу Среднего мира (Яви)");
    EXPECT_TRUE(j["input"]["place"].is_null());
}

// Every text a user owns goes into JSON escaped: quotes, backslashes, control
// characters, Cyrillic, and bytes that are not UTF-8.
TEST(JsonWriter, TextsAParserReads) {
    const std::string name = "Test \"Q\" town\\ \x01\t Орёл \xFF";
    JsonWriter w;
    w.BeginObject().Key("place").String(name).Key("list").BeginArray().Integer(1).Number(5.5).Null().Bool(true);
    w.EndArray().Key("hours").Decimal(25.1, 2).EndObject();
    const nlohmann::json j = nlohmann::json::parse(w.Text());
    EXPECT_EQ(j["place"], "Test \"Q\" town\\ \x01\t Орёл \xEF\xBF\xBD");
    EXPECT_EQ(w.Text().substr(w.Text().find("\"hours\"")), "\"hours\":25.10}");
    EXPECT_EQ(j["list"][1], 5.5);
}

TEST(Calendar, SpanPlaceAndGrid) {
    EXPECT_FALSE(ParseCalendarSpan("2027-13"));
    const auto span = ParseCalendarSpan("2027-02");
    ASSERT_TRUE(span);
    EXPECT_EQ(span->second.day, 28);
    const auto where = ReadCalendarPlace({"Москва", {}, {}, {}, {}, {}, false}, &Places(), Zones());
    ASSERT_TRUE(std::holds_alternative<CalendarWhere>(where));
    const CalendarWhere& w = std::get<CalendarWhere>(where);
    EXPECT_EQ(w.zoneName, "Europe/Moscow");
    EXPECT_EQ(w.Description(), "Москва, 55.7500, 37.6250, Europe/Moscow");
    const auto fixed = ReadCalendarPlace({{}, "55.75", "37.62", "+03:00", {}, {}, false}, &Places(), Zones());
    EXPECT_EQ(std::get<CalendarWhere>(fixed).zoneName, "UTC+03:00");
    EXPECT_EQ(
        std::get<FieldError>(ReadCalendarPlace({{}, "55.75", "37.62", {}, {}, {}, false}, &Places(), Zones())).field,
        Field::Zone);

    const auto days = lunar::LunarDaysOfSpan(w.where, span->first, span->second);
    const std::vector<GridDay> grid = MonthGrid(days, 2027, 2);
    ASSERT_EQ(grid.size(), 28u);
    for (const GridDay& g : grid) {
        EXPECT_GE(g.inForce, 1) << g.day;  // every date starts inside some lunar day
        for (const GridDay::Start& s : g.starts) EXPECT_GE(s.number, 1);
    }
    // The day in force at a date's start is the one that began last before it.
    for (std::size_t i = 1; i < grid.size(); ++i) {
        if (!grid[i - 1].starts.empty()) {
            EXPECT_EQ(grid[i].inForce, grid[i - 1].starts.back().number) << i;
        }
    }
}

// The calendar of a month with a clock change, from the zone's history: each moment's
// lunar day equals the birth calculation with the offset of that moment.
TEST(Calendar, AcrossASummerTimeChange) {
    const auto zone = zones::test::TestZone("Europe/Moscow");
    ASSERT_TRUE(zone);
    const lunar::CalendarPlace moscow{55.75, 37.62, zones::ZoneAtOf(zone)};
    int checked = 0;
    for (int day = 20; day <= 40; ++day) {
        for (int hour : {1, 7, 13, 19}) {
            lunar::LocalDateTime birth = lunar::AddDays({1985, 3, 20, 0, 0}, day - 20);
            birth.hour = hour;
            birth.minute = 17;
            const zones::PlaceZone offset = zones::ZoneOfPlace(*zone, birth);
            const auto r = lunar::CalculateLunarDay({birth, offset.offsetMinutes / 60.0, 55.75, 37.62});
            const auto now = lunar::LunarDayAt(moscow, birth);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->current.number, r.lunarDay) << lunar::IsoText(birth);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 21 * 4);
}

// A front end that filled coordinates and the zone from a pick asks for the calendar
// of that zone's history, its coordinates with a decimal comma.
TEST(Calendar, ZoneOfAPickAndDecimalCommas) {
    CalendarText t;
    t.latitude = "55,75";
    t.longitude = "37,62";
    t.zoneName = "Europe/Moscow";
    EXPECT_EQ(std::get<FieldError>(ReadCalendarPlace(t, nullptr, Zones())).field, Field::Latitude);
    t.decimalComma = true;
    const auto picked = ReadCalendarPlace(t, nullptr, Zones());
    ASSERT_TRUE(std::holds_alternative<CalendarWhere>(picked));
    const CalendarWhere& w = std::get<CalendarWhere>(picked);
    EXPECT_EQ(w.zoneName, "Europe/Moscow");
    EXPECT_DOUBLE_EQ(w.where.latitudeDeg, 55.75);
    // Summer time of 1985 from the history, not the offset of 01.01.2000.
    EXPECT_EQ(w.where.zone(astro::CalendarToMjd(1985, 7, 1, 12, 0, 0.0)), 4.0);
    t.zone = "+03:00";  // a zone typed wins: one fixed clock
    EXPECT_EQ(std::get<CalendarWhere>(ReadCalendarPlace(t, nullptr, Zones())).zoneName, "UTC+03:00");
}

TEST(Calendar, NowOnThePlacesClock) {
    const CalendarWhere moscow =
        std::get<CalendarWhere>(ReadCalendarPlace({"Москва", {}, {}, {}, {}, {}, false}, &Places(), Zones()));
    struct Row {
        std::int64_t unixSeconds;
        lunar::LocalDateTime local;
    } const rows[] = {
        {481071590, {1985, 3, 31, 1, 59}},   // 22:59:50 UTC, winter time
        {481071610, {1985, 3, 31, 3, 0}},    // 23:00:10 UTC, summer time from 23:00
        {1800000029, {2027, 1, 15, 11, 0}},  // 08:00:29 UTC: the minute it is in
        {1800000059, {2027, 1, 15, 11, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unixSeconds);
        EXPECT_EQ(LocalNow(moscow, r.unixSeconds), r.local);
    }
}

// The lunation picture's numbers: a band for every lunar day from the new moon to the
// next, each beginning at the rise that begins it; the birth's band is its lunar day.
TEST(Lunation, BandsDatesAndTheBirth) {
    const Birth b = std::get<Birth>(ReadBirth(Moscow(), nullptr, Zones()));
    const Answer a = Calculate(b, nullptr);
    const auto chart = Lunation(b.Input(), a.result);
    ASSERT_TRUE(chart);
    const LunationChart& c = *chart;
    EXPECT_EQ(c.newMoon, (lunar::LocalDateTime{1990, 2, 25, 11, 54}));
    EXPECT_EQ(c.lunarDay, 11);
    EXPECT_EQ(c.start, (lunar::LocalDateTime{1990, 2, 25, 0, 0}.ToTDateTime().days));
    EXPECT_EQ(c.birthAt, (lunar::LocalDateTime{1990, 3, 8, 12, 0}.ToTDateTime().days));
    EXPECT_EQ(c.nextNewMoonAt, (lunar::LocalDateTime{1990, 3, 26, 22, 48}.ToTDateTime().days));
    EXPECT_EQ(c.end, c.start + 30);  // whole dates past the next new moon
    ASSERT_FALSE(c.bands.empty());
    EXPECT_EQ(c.bands.front().from, c.newMoonAt);
    EXPECT_EQ(c.bands.back().to, c.nextNewMoonAt);
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.bands[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(c.bands[i].birth, c.bands[i].number == 11);
        if (i > 0) {
            EXPECT_EQ(c.bands[i].from, c.bands[i - 1].to);
        }
        if (c.bands[i].birth) {
            EXPECT_TRUE(c.bands[i].from <= c.birthAt && c.birthAt < c.bands[i].to);
        }
    }
    // Every date of the listing before the axis ends, at its midnight.
    ASSERT_FALSE(c.dates.empty());
    EXPECT_EQ(c.dates.front().at, c.start);
    EXPECT_EQ(c.dates.front().day, 25);
    for (const LunationChart::Date& d : c.dates) EXPECT_LT(d.at, c.end);
    EXPECT_FALSE(Lunation(b.Input(), lunar::LunarDayResult{}));
}

// Murmansk, 21 June 2025 at noon (+03:00): the Moon rose on 20 June at 00:28 and again at
// 23:59, and each rise began a lunar day, 13 and 14 (an independent library's rises and
// lunar day). The picture gives each its band, the birth's the 14th.
TEST(Lunation, TwoRisesOnADateBeginTwoBands) {
    BirthText t;
    t.date = "21.06.2025";
    t.time = "12:00";
    t.zone = "3";
    t.latitude = "68.9667";
    t.longitude = "33.0833";
    const Birth b = std::get<Birth>(ReadBirth(t, nullptr, Zones()));
    const Answer a = Calculate(b, nullptr);
    EXPECT_EQ(a.LunarDay(), 14);
    const auto chart = Lunation(b.Input(), a.result);
    ASSERT_TRUE(chart);
    const LunationChart& c = *chart;
    EXPECT_EQ(c.lunarDay, 14);
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
        EXPECT_EQ(c.bands[i].number, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_EQ(c.bands[i].from, c.bands[i - 1].to);
        }
    }
    ASSERT_GE(c.bands.size(), 15u);
    // Within the minute the answer shows of its moments.
    const double minute = 1.0 / 1440.0;
    EXPECT_NEAR(c.bands[12].from, (lunar::LocalDateTime{2025, 6, 20, 0, 28}.ToTDateTime().days), minute);
    EXPECT_NEAR(c.bands[13].from, (lunar::LocalDateTime{2025, 6, 20, 23, 59}.ToTDateTime().days), minute);
    EXPECT_TRUE(c.bands[13].birth);
    EXPECT_TRUE(c.bands[13].from <= c.birthAt && c.birthAt < c.bands[13].to);
    // Both rises of the date are marked.
    const double midnight = lunar::LocalDateTime{2025, 6, 20, 0, 0}.ToTDateTime().days;
    EXPECT_EQ(
        std::count_if(c.rises.begin(), c.rises.end(), [&](double r) { return r >= midnight && r < midnight + 1; }), 2);
}

}  // namespace
}  // namespace lunovid::birth
