// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "lunovid/astro/timescale.h"
#include "lunovid/horoscope/computer_zone.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/calendar.h"
#include "lunovid/horoscope/horoscope.h"
#include "lunovid/horoscope/place_list.h"
#include "lunovid/horoscope/zone_of_place.h"

namespace lunovid::horoscope {
namespace {

TEST(Worlds, LunarDayTableAndCombination) {
    EXPECT_EQ(LunarDayWorld(1), "c");
    EXPECT_EQ(LunarDayWorld(5), "h");
    EXPECT_EQ(LunarDayWorld(21), "b");
    EXPECT_EQ(LunarDayWorld(30), "c");
    EXPECT_EQ(LunarDayWorld(0), "");
    EXPECT_EQ(LunarDayWorld(31), "");
    EXPECT_EQ(LunarDayWorld(-5), "");
    const char* expected[3][3] = {{"b", "c", "b"}, {"c", "c", "h"}, {"b", "h", "h"}};
    const QString w[3] = {"b", "c", "h"};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(CombineWorlds(w[i], w[j]), expected[i][j]);
    EXPECT_EQ(CombineWorlds("B", "c"), "");  // compared byte for byte
    EXPECT_EQ(CombineWorlds("", "c"), "");
}

TEST(ResultLines, TextsSizesAndColours) {
    const HoroscopeResult r = Interpret("c", "Огненному", 5);
    EXPECT_EQ(r.resultWorld, "h");
    auto lines = ResultLines(r, 0);
    EXPECT_EQ(lines[0].text, QString(45, ' ') + "расчетный период соответствует");
    EXPECT_EQ(lines[1].text, QString(37, ' ') + "Огненному кругу Нижнего мира (Нави)");
    EXPECT_EQ(lines[2].text, QString(52, ' ') + "Славянского Мироздания");
    EXPECT_EQ(lines[3].text, QString(49, ' ') + "5 лунный день");
    const int sizes[4] = {12, 16, 12, 15};
    const Rgb colours[4] = {0x000000, 0xff0000, 0x000000, 0xff00ff};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].pointSize, sizes[i]);
        EXPECT_EQ(lines[i].color, colours[i]);
        EXPECT_EQ(ColorName(lines[i].color), QString::asprintf("#%06x", colours[i]));
        EXPECT_TRUE(lines[i].bold);
    }
    lines = ResultLines(Interpret("c", "Огненному", 12), 12);
    EXPECT_EQ(lines[0].text, " вы указали, что расчетная дата является 12 лунным днем, что соответствует ");
    // A lunar day outside 1..30 has no world; the number is shown unchanged.
    lines = ResultLines(Interpret("c", "Огненному", 45), 45);
    EXPECT_EQ(lines[1].text, QString(37, ' ') + "Огненному кругу ");
    EXPECT_EQ(lines[3].text, QString(49, ' ') + "45 лунный день");
}

TEST(CleanCoordinate, DegreesMinutesSeconds) {
    struct Row {
        const char* in;
        const char* comma;
    } const rows[] = {
        {"55°45'", "55,75"},       {" 37°37'30'' ", "37,625"}, {"-33°52'", "-33,866667"},
        {"12°30", "12,5"},         {"0°07'", "0,116667"},      {"90°", "90"},
        {"abc'def", "abc"},        {"''x", "''x"},             {"", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CleanCoordinate(QString::fromUtf8(r.in), ','), QString::fromUtf8(r.comma)) << r.in;
    }
    EXPECT_EQ(CleanCoordinate(QString::fromUtf8("55°45'"), '.'), "55.75");
}

TEST(ParsePlaceLine, TokenRules) {
    struct Row {
        const char *line, *lat, *lon;
    } const rows[] = {
        {"Москва; 55°45'; 37°37'", "55,75", "37,616667"},
        {"A;;55°45';37°37'", "55,75", "37,616667"},
        {";55°45';37°37'", "37,616667", ""},  // a leading ';' is skipped: fields shift
        {"OnlyName", "", ""},
        {"Two;55°45'", "55,75", ""},
    };
    for (const Row& r : rows) {
        const PlaceFields p = ParsePlaceLine(QString::fromUtf8(r.line), ',');
        EXPECT_EQ(p.latitude, QString::fromUtf8(r.lat)) << r.line;
        EXPECT_EQ(p.longitude, QString::fromUtf8(r.lon)) << r.line;
    }
    EXPECT_EQ(ParsePlaceLine(QString::fromUtf8("Москва;55°45';37°37';Europe/Moscow"), '.').zone, "Europe/Moscow");
}

TEST(ReadCoordinate, CommaOrPoint) {
    EXPECT_DOUBLE_EQ(*ReadCoordinate("55,75"), 55.75);
    EXPECT_DOUBLE_EQ(*ReadCoordinate(" 55.75 "), 55.75);
    EXPECT_DOUBLE_EQ(*ReadCoordinate("-0.5"), -0.5);
    for (const char* bad : {"", "abc", "55,7,5", "55°45'", "1e5", "--1"}) EXPECT_FALSE(ReadCoordinate(bad)) << bad;
}

TEST(LoadPlaceList, EncodingsAndLineEnds) {
    QTemporaryDir dir;
    const QString cp = dir.filePath("cp.ini");
    {
        QFile f(cp);
        f.open(QIODevice::WriteOnly);
        f.write("\xCC\xEE\xF1\xEA\xE2\xE0;55\xB0" "45';37\xB0" "37'\r\nA;1;2\rB;3;4\n\n");
    }
    QString error;
    auto lines = LoadPlaceList(cp, &error);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3);
    EXPECT_EQ(lines->at(0), QString::fromUtf8("Москва;55°45';37°37'"));
    EXPECT_EQ(lines->at(2), "B;3;4");

    const QString utf = dir.filePath("utf.ini");
    {
        QFile f(utf);
        f.open(QIODevice::WriteOnly);
        f.write("\xEF\xBB\xBF" "Москва;55°45';37°37'\n");
    }
    lines = LoadPlaceList(utf, &error);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->at(0), QString::fromUtf8("Москва;55°45';37°37'"));

    EXPECT_FALSE(LoadPlaceList(dir.filePath("missing.ini"), &error));
    EXPECT_TRUE(error.contains("missing.ini"));
}

TEST(ComputerOffset, SignAndText) {
    const QString prefix = QString::fromUtf8("на компьютере разница по времени с гринвичем составляет ");
    struct Row {
        QByteArray zone;
        double days;
        const char* tail;
    } const rows[] = {
        {"Europe/Moscow", 0.125, "+ 3:00:00"},  // no summer time in January 2011
        {"America/New_York", -5.0 / 24.0, "- 5:00:00"},
        {"UTC", 0.0, "0:00:00"},
        {"Asia/Kolkata", 5.5 / 24.0, "+ 5:30:00"},
    };
    for (const Row& r : rows) {
        const ComputerOffset o = MeasureComputerOffset(QTimeZone(r.zone), QTime(12, 0));
        EXPECT_DOUBLE_EQ(o.days, r.days) << r.zone.constData();
        EXPECT_EQ(o.label, prefix + QString::fromUtf8(r.tail));
    }
    EXPECT_EQ(LocalToUniversal(QDateTime(QDate(2011, 1, 1), QTime(3, 0)), QTimeZone("Europe/Moscow")),
              QDateTime(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST(ZoneOfPlace, SummerTimeHalfHoursAndHistory) {
    struct Row {
        const char* zone;
        lunar::LocalDateTime local;
        int minutes;
        bool summer, uncertain;
        LocalTimeKind kind = LocalTimeKind::Ordinary;
    } const rows[] = {
        {"Europe/Moscow", {1985, 7, 15, 12, 0}, 240, true, false},
        {"Europe/Moscow", {1985, 1, 15, 12, 0}, 180, false, false},
        {"Europe/Moscow", {2015, 7, 15, 12, 0}, 180, false, false},
        {"Europe/Moscow", {1960, 7, 15, 12, 0}, 180, false, true},
        {"Asia/Kolkata", {2000, 1, 1, 12, 0}, 330, false, false},
        {"Asia/Kathmandu", {2000, 1, 1, 12, 0}, 345, false, false},
        {"America/St_Johns", {2000, 1, 1, 12, 0}, -210, false, false},
        {"Asia/Kolkata", {1942, 9, 15, 12, 0}, 390, true, false},  // war time
        // Clocks went from 02:00 to 03:00 on 31 March 1985: 02:30 never was.
        {"Europe/Moscow", {1985, 3, 31, 2, 30}, 180, false, false, LocalTimeKind::Skipped},
        {"Europe/Moscow", {1985, 3, 31, 3, 0}, 240, true, false},
        // And from 03:00 back to 02:00 on 29 September: 02:30 was twice; summer time taken.
        {"Europe/Moscow", {1985, 9, 29, 2, 30}, 240, true, false, LocalTimeKind::Repeated},
        {"Europe/Moscow", {1985, 9, 29, 3, 0}, 180, false, false},
    };
    for (const Row& r : rows) {
        const auto z = ZoneOfPlace(r.zone, r.local);
        ASSERT_TRUE(z) << r.zone;
        EXPECT_EQ(z->offsetMinutes, r.minutes) << r.zone << " " << r.local.year;
        EXPECT_EQ(z->summerTime, r.summer) << r.zone << " " << r.local.year;
        EXPECT_EQ(z->uncertain, r.uncertain) << r.zone << " " << r.local.year;
        EXPECT_EQ(z->kind, r.kind) << r.zone << " " << r.local.year;
    }
    EXPECT_EQ(ZoneDescription(*ZoneOfPlace("Europe/Moscow", {1985, 3, 31, 2, 30})),
              "Europe/Moscow: такого времени не было: часы переводились");
    EXPECT_EQ(ZoneDescription(*ZoneOfPlace("Europe/Moscow", {1985, 9, 29, 2, 30})),
              "Europe/Moscow: это время было дважды: взято летнее (+04:00)");
    EXPECT_FALSE(ZoneOfPlace("Mars/Olympus", {2000, 1, 1, 0, 0}));
    EXPECT_FALSE(ZoneOfPlace("", {2000, 1, 1, 0, 0}));
}

}  // namespace
}  // namespace lunovid::horoscope

namespace lunovid::horoscope {
namespace {

double astro_mjd(int y, int m, int d, int h) { return astro::CalendarToMjd(y, m, d, h, 0, 0.0); }

// The calendar of a month with a clock change, from the zone's history: each moment's
// lunar day equals the birth calculation with the offset of that moment.
TEST(ZoneHistory, CalendarAcrossASummerTimeChange) {
    const auto zone = ZoneHistory("Europe/Moscow");
    ASSERT_TRUE(zone);
    EXPECT_DOUBLE_EQ((*zone)(astro_mjd(1985, 3, 30, 12)), 3.0);
    EXPECT_DOUBLE_EQ((*zone)(astro_mjd(1985, 4, 1, 12)), 4.0);
    const lunar::CalendarPlace moscow{55.75, 37.62, *zone};
    const auto days = lunar::LunarDaysOfSpan(moscow, {1985, 3, 20, 0, 0}, {1985, 4, 10, 0, 0});
    ASSERT_FALSE(days.empty());
    int checked = 0;
    for (int day = 20; day <= 40; ++day) {
        for (int hour : {1, 7, 13, 19}) {
            const lunar::LocalDateTime local = lunar::AddDays({1985, 3, 20, 0, 0}, day - 20);
            lunar::LocalDateTime birth = local;
            birth.hour = hour;
            birth.minute = 17;
            const auto offset = ZoneOfPlace("Europe/Moscow", birth);
            ASSERT_TRUE(offset);
            const auto r = lunar::CalculateLunarDay({birth, offset->offsetMinutes / 60.0, 55.75, 37.62});
            const auto now = lunar::LunarDayAt(moscow, birth);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->current.number, r.lunarDay) << lunar::IsoText(birth);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 21 * 4);
}

}  // namespace
}  // namespace lunovid::horoscope
