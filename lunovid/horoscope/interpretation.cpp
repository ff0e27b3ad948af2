// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpretation.h"

#include <cstdio>
#include <iterator>
#include <string_view>

namespace lunovid::horoscope {

namespace {
// Day 12 reads entry 11, "h". horoscope.cpp holds the same thirty values, so a change to one table
// alone makes the two give different worlds for the same day.
constexpr const char* kLunarDayWorlds[30] = {
    "c", "b", "b", "c", "h", "b", "b", "c", "c", "c",  // 1-10
    "c", "h", "c", "b", "b", "b", "h", "c", "b", "c",  // 11-20
    "b", "c", "c", "b", "h", "h", "c", "b", "b", "c",  // 21-30
};

// The result indexes kCombined, kNames and kTitles, so the order b, c, h must be the same in all
// of them. Callers check for -1 before indexing.
int WorldIndex(const std::string& w) {
    if (w == "b") return 0;
    if (w == "c") return 1;
    if (w == "h") return 2;
    return -1;
}

// Rows: world of the birth date; columns: world of the lunar day.
constexpr const char* kCombined[3][3] = {
    {"b", "c", "b"},
    {"c", "c", "h"},
    {"b", "h", "h"},
};

// The genitive, to follow "кругу" in the second result line; kTitles holds the nominative, which
// stands alone.
constexpr const char* kNames[3] = {"Верхнего мира (Прави)", "Среднего мира (Яви)", "Нижнего мира (Нави)"};
constexpr const char* kTitles[3] = {"Верхний мир (Правь)", "Средний мир (Явь)", "Нижний мир (Навь)"};

// The circles of the table that ships with the program, dative and nominative: the
// stressed ending (Ледяной, not Ледяный) cannot be told from the spelling.
struct CircleForms {
    // Compared byte for byte with the circle text, so it must be spelled and capitalized as in the
    // table.
    const char* dative;
    const char* nominative;
};
constexpr CircleForms kCircles[] = {
    {"Морозному", "Морозный"}, {"Ледяному", "Ледяной"},       {"Талому", "Талый"},         {"Водному", "Водный"},
    {"Травяному", "Травяной"}, {"Цветущему", "Цветущий"},     {"Солнечному", "Солнечный"}, {"Огненному", "Огненный"},
    {"Хлебному", "Хлебный"},   {"Лиственному", "Лиственный"}, {"Дождевому", "Дождевой"},   {"Туманному", "Туманный"},
};
// Stops the build when a circle is added or removed without changing the number here.
static_assert(std::size(kCircles) == 12);
}  // namespace

std::string LunarDayWorld(int lunarDay) {
    if (lunarDay < 1 || lunarDay > 30) return {};
    return kLunarDayWorlds[lunarDay - 1];
}

// Birth world "h" with the "c" of lunar day 1 reads row 2, column 1, which is "h". The check for
// -1 must come before the table is read.
std::string CombineWorlds(const std::string& birthDateWorld, const std::string& lunarDayWorld) {
    const int a = WorldIndex(birthDateWorld);
    const int b = WorldIndex(lunarDayWorld);
    if (a < 0 || b < 0) return {};
    return kCombined[a][b];
}

std::string WorldName(const std::string& world) {
    const int i = WorldIndex(world);
    return i < 0 ? std::string() : kNames[i];
}

std::string WorldTitle(const std::string& world) {
    const int i = WorldIndex(world);
    return i < 0 ? std::string() : kTitles[i];
}

// The named circles are tried first, because the ending rules would turn "Ледяному" into
// "Ледяный".
std::string CircleTitle(const std::string& circle) {
    for (const CircleForms& c : kCircles) {
        if (circle == c.dative) return std::string(c.nominative) + " круг";
    }
    const std::string_view s = circle;
    // Sizes are in bytes, and a Cyrillic letter takes two in UTF-8, so the three-letter ending is
    // 6 bytes. Requiring more than 6 leaves a stem before it. "Зимнему" becomes "Зимний круг".
    if (s.size() > 6 && s.ends_with("ему")) return std::string(s.substr(0, s.size() - 6)) + "ий круг";
    if (s.size() > 6 && s.ends_with("ому")) {
        const std::string_view stem = s.substr(0, s.size() - 6);
        // Russian spelling has и, not ы, after these letters: "Тихому" gives "Тихий", "Белому"
        // gives "Белый".
        const bool velar = stem.ends_with("г") || stem.ends_with("к") || stem.ends_with("х");
        return std::string(stem) + (velar ? "ий" : "ый") + " круг";
    }
    // Empty text comes back empty, without "круг", so a birth date with no table row gets no
    // title.
    return circle;
}

// The lunar day's world is needed before the two worlds can be combined. A day outside 1 to 30 is
// still stored, but both worlds derived from it are empty.
HoroscopeResult Interpret(const std::string& birthDateWorld, const std::string& circle, int lunarDay) {
    HoroscopeResult r;
    r.lunarDay = lunarDay;
    r.birthDateWorld = birthDateWorld;
    r.circle = circle;
    r.lunarDayWorld = LunarDayWorld(lunarDay);
    r.resultWorld = CombineWorlds(r.birthDateWorld, r.lunarDayWorld);
    return r;
}

std::string ColorName(Rgb color) {
    char buf[16];
    // The mask limits the number to six digits, so the text with its sign and final zero takes 8
    // of the 16 bytes.
    std::snprintf(buf, sizeof buf, "#%06x", color & 0xffffffu);
    return buf;
}

std::array<ResultLine, 4> ResultLines(const HoroscopeResult& r, int userLunarDay) {
    const Rgb black = 0x000000;
    // The parentheses in std::string(45, ' ') matter: with braces it would be a string of two
    // characters instead of 45 spaces.
    const std::string first = userLunarDay != 0 ? " вы указали, что расчетная дата является " +
                                                      std::to_string(userLunarDay) + " лунным днем, что соответствует "
                                                : std::string(45, ' ') + "расчетный период соответствует";
    // When resultWorld is empty, the second line is still produced and simply ends after "кругу".
    return {{
        {first, 12, black, true},
        {std::string(37, ' ') + r.circle + " кругу " + WorldName(r.resultWorld), 16, 0xff0000, true},
        {std::string(52, ' ') + "Славянского Мироздания", 12, black, true},
        {std::string(49, ' ') + std::to_string(r.lunarDay) + " лунный день", 15, 0xff00ff, true},
    }};
}

}  // namespace lunovid::horoscope
