// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpretation.h"

#include <cstdio>

namespace lunovid::horoscope {

namespace {
constexpr const char* kLunarDayWorlds[30] = {
    "c", "b", "b", "c", "h", "b", "b", "c", "c", "c",  // 1-10
    "c", "h", "c", "b", "b", "b", "h", "c", "b", "c",  // 11-20
    "b", "c", "c", "b", "h", "h", "c", "b", "b", "c",  // 21-30
};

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

constexpr const char* kNames[3] = {"Верхнего мира (Прави)", "Среднего мира (Яви)", "Нижнего мира (Нави)"};
constexpr const char* kTitles[3] = {"Верхний мир (Правь)", "Средний мир (Явь)", "Нижний мир (Навь)"};
}  // namespace

std::string LunarDayWorld(int lunarDay) {
    if (lunarDay < 1 || lunarDay > 30) return {};
    return kLunarDayWorlds[lunarDay - 1];
}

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
    std::snprintf(buf, sizeof buf, "#%06x", color & 0xffffffu);
    return buf;
}

std::array<ResultLine, 4> ResultLines(const HoroscopeResult& r, int userLunarDay) {
    const Rgb black = 0x000000;
    const std::string first = userLunarDay != 0 ? " вы указали, что расчетная дата является " +
                                                      std::to_string(userLunarDay) + " лунным днем, что соответствует "
                                                : std::string(45, ' ') + "расчетный период соответствует";
    return {{
        {first, 12, black, true},
        {std::string(37, ' ') + r.circle + " кругу " + WorldName(r.resultWorld), 16, 0xff0000, true},
        {std::string(52, ' ') + "Славянского Мироздания", 12, black, true},
        {std::string(49, ' ') + std::to_string(r.lunarDay) + " лунный день", 15, 0xff00ff, true},
    }};
}

}  // namespace lunovid::horoscope
