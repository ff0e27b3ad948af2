// SPDX-License-Identifier: GPL-3.0-or-later
// The interpretation and the table's rows without a database: what the web page has.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "lunovid/horoscope/interpretation.h"
#include "lunovid/horoscope/table.h"

namespace lunovid::horoscope {
namespace {

// Checks the path from a table row to the text shown, on values in memory. Interpret combines the
// row's world with the world of the lunar day, and ResultLines turns its result into four styled
// lines. ReadHoroscopeCsv supplies rows or an error naming the line, and RowsInMemory looks dates
// up in such rows. Worlds are the letters b, c and h throughout, and an empty string means no
// world.
TEST(Worlds, LunarDayTableAndCombination) {
    EXPECT_EQ(LunarDayWorld(1), "c");
    EXPECT_EQ(LunarDayWorld(5), "h");
    EXPECT_EQ(LunarDayWorld(21), "b");
    EXPECT_EQ(LunarDayWorld(30), "c");
    // Days outside 1..30 give an empty world; they do not wrap round, so 31 is not day 1.
    EXPECT_EQ(LunarDayWorld(0), "");
    EXPECT_EQ(LunarDayWorld(31), "");
    EXPECT_EQ(LunarDayWorld(-5), "");
    // Rows are the first world, columns the second, both in the order of w. Equal worlds stay, and
    // the order of the two does not matter. The pairs form a ring, not a ranking: c wins over b, h
    // over c, and b over h.
    const char* expected[3][3] = {{"b", "c", "b"}, {"c", "c", "h"}, {"b", "h", "h"}};
    const std::string w[3] = {"b", "c", "h"};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(CombineWorlds(w[i], w[j]), expected[i][j]);
    EXPECT_EQ(CombineWorlds("B", "c"), "");  // compared byte for byte
    // An empty world, such as day 31 gives, leaves the combination empty as well.
    EXPECT_EQ(CombineWorlds("", "c"), "");
}

// The nominatives as the document on worlds and circles lists them
// (data/docs/03-miry-i-krugi.md), for the datives of the shipped table; then circles of
// a table of one's own, read by their ending.
TEST(Worlds, CircleTitlesInTheNominative) {
    // The dative ending does not settle the nominative: "Морозному" gives "Морозный" but
    // "Ледяному" gives "Ледяной". A word without such an ending, like "Весна", comes back
    // unchanged and without "круг", and so does "ому", which is an ending with no stem before it.
    const std::pair<const char*, const char*> rows[] = {
        {"Морозному", "Морозный круг"},
        {"Ледяному", "Ледяной круг"},
        {"Талому", "Талый круг"},
        {"Водному", "Водный круг"},
        {"Травяному", "Травяной круг"},
        {"Цветущему", "Цветущий круг"},
        {"Солнечному", "Солнечный круг"},
        {"Огненному", "Огненный круг"},
        {"Хлебному", "Хлебный круг"},
        {"Лиственному", "Лиственный круг"},
        {"Дождевому", "Дождевой круг"},
        {"Туманному", "Туманный круг"},
        {"Синему", "Синий круг"},
        {"Строгому", "Строгий круг"},
        {"Звёздному", "Звёздный круг"},
        {"Весна", "Весна"},
        {"", ""},
        {"ому", "ому"},
    };
    for (const auto& [dative, nominative] : rows) EXPECT_EQ(CircleTitle(dative), nominative) << dative;
}

TEST(ResultLines, TextsSizesAndColours) {
    // Day 5 has world h, and c with h gives h, which the second line below spells out as the Lower
    // world.
    const HoroscopeResult r = Interpret("c", "Огненному", 5);
    EXPECT_EQ(r.resultWorld, "h");
    // The second argument chooses the wording of the first line: 0 for a calculated day, another
    // number for a day the user stated. The day in the last line comes from the result, here 5.
    auto lines = ResultLines(r, 0);
    // The leading spaces are part of the text, so their number is checked exactly.
    EXPECT_EQ(lines[0].text, std::string(45, ' ') + "расчетный период соответствует");
    EXPECT_EQ(lines[1].text, std::string(37, ' ') + "Огненному кругу Нижнего мира (Нави)");
    EXPECT_EQ(lines[2].text, std::string(52, ' ') + "Славянского Мироздания");
    EXPECT_EQ(lines[3].text, std::string(49, ' ') + "5 лунный день");
    const int sizes[4] = {12, 16, 12, 15};
    const Rgb colours[4] = {0x000000, 0xff0000, 0x000000, 0xff00ff};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].pointSize, sizes[i]);
        EXPECT_EQ(lines[i].color, colours[i]);
        // Room for "#", six digits and the closing zero.
        char name[8];
        // Padding to six digits matters for black, which would otherwise print as "#0".
        std::snprintf(name, sizeof name, "#%06x", colours[i]);
        EXPECT_EQ(ColorName(lines[i].color), name);
        EXPECT_TRUE(lines[i].bold);
    }
    lines = ResultLines(Interpret("c", "Огненному", 12), 12);
    EXPECT_EQ(lines[0].text, " вы указали, что расчетная дата является 12 лунным днем, что соответствует ");
    // A lunar day outside 1..30 has no world; the number is shown unchanged.
    lines = ResultLines(Interpret("c", "Огненному", 45), 45);
    // With no world the line stops after "кругу", and the space before the missing name stays.
    EXPECT_EQ(lines[1].text, std::string(37, ' ') + "Огненному кругу ");
    EXPECT_EQ(lines[3].text, std::string(49, ' ') + "45 лунный день");
}

// The rows as the database build and the web page read data/horoscope.csv.
TEST(ReadHoroscopeCsv, RowsAndTheFirstBadLine) {
    // One input mixes a byte order mark, both kinds of line end, a blank line and a last line
    // without a line end; three rows must come out.
    const RowsReading ok = ReadHoroscopeCsv(
        "\xEF\xBB\xBFMont,Day,Mir,Krug\r\n"
        "1,1,b,Морозному\r\n"
        "\r\n"
        "3,8,c,Талому\n"
        "3,8,h,Второму");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.rows.size(), 3u);
    EXPECT_EQ(ok.rows[1].month, "3");
    EXPECT_EQ(ok.rows[1].day, "8");
    EXPECT_EQ(ok.rows[1].row.world, "c");
    EXPECT_EQ(ok.rows[1].row.circle, "Талому");
    // The first row of a date wins, as in the table file.
    EXPECT_EQ(RowsInMemory(ok.rows).Find(3, 8)->circle, "Талому");
    // Month and day are not interchangeable.
    EXPECT_FALSE(RowsInMemory(ok.rows).Find(8, 3));

    struct Row {
        const char* text;
        const char* error;
    } const rows[] = {
        {"", "line 1: the header must be Mont,Day,Mir,Krug"},
        {"Month,Day,Mir,Krug\n1,1,b,X\n", "line 1: the header must be Mont,Day,Mir,Krug"},
        {"Mont,Day,Mir,Krug\n", "line 1: no rows"},
        {"Mont,Day,Mir,Krug\n1,1,b,X\n1,2,c\n", "line 3: four fields expected"},
        {"Mont,Day,Mir,Krug\n1,1,b,X,Y\n", "line 2: four fields expected"},
        {"Mont,Day,Mir,Krug\n1,1,B,X\n", "line 2: the world must be b, c or h"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const RowsReading bad = ReadHoroscopeCsv(r.text);
        EXPECT_EQ(bad.error, r.error);
        // An error leaves no rows at all, not even the good ones before it, such as "1,1,b,X"
        // ahead of the short row.
        EXPECT_TRUE(bad.rows.empty());
    }
}

TEST(RowsInMemory, PlainDecimalMonthAndDayNoPictures) {
    // The "03" row stands first on purpose: a comparison by number would return its "b".
    const RowsInMemory rows({{"03", "8", {"b", "X"}}, {"3", "8", {"c", "Талому"}}});
    ASSERT_TRUE(rows.Find(3, 8));
    EXPECT_EQ(rows.Find(3, 8)->world, "c");  // "03" is not month 3
    // Rows in memory carry no pictures, so asking for one gives a Failure, not an empty string.
    EXPECT_TRUE(std::holds_alternative<base::Failure>(rows.Picture(PictureField::Period)));
}

}  // namespace
}  // namespace lunovid::horoscope
