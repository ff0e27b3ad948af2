// SPDX-License-Identifier: GPL-3.0-or-later
// Interpretation: the world of the lunar day, the combination of two worlds, and the
// four formatted result lines.
#pragma once

#include <array>
#include <string>

namespace lunovid::horoscope {

// World codes: "b" upper, "c" middle, "h" lower; any other text is no world (compared
// byte for byte: "B" is none).
std::string LunarDayWorld(int lunarDay);  // empty outside 1..30
std::string CombineWorlds(const std::string& birthDateWorld, const std::string& lunarDayWorld);
std::string WorldName(const std::string& world);  // "Верхнего мира (Прави)", ...; empty for no world
// "Верхний мир (Правь)", ... as a title; empty for no world.
std::string WorldTitle(const std::string& world);
// The circle of a table row ("Талому", the dative the result line needs) as a title in
// the nominative: "Талый круг". The table's twelve circles by name; another adjective
// by its ending (-ому to -ый, -ий after г, к, х; -ему to -ий); any other text as it is.
std::string CircleTitle(const std::string& circle);

struct HoroscopeResult {
    int lunarDay = 0;
    std::string birthDateWorld;
    std::string circle;
    std::string lunarDayWorld;
    std::string resultWorld;
};

// birthDateWorld and circle come from the table row (empty when none matched).
HoroscopeResult Interpret(const std::string& birthDateWorld, const std::string& circle, int lunarDay);

// A colour as 0xRRGGBB; the interpretation needs no painting library.
using Rgb = unsigned int;
std::string ColorName(Rgb color);  // "#rrggbb"

struct ResultLine {
    std::string text;
    int pointSize = 12;
    Rgb color = 0x000000;
    bool bold = true;
};

// userLunarDay 0 means the lunar day was computed.
std::array<ResultLine, 4> ResultLines(const HoroscopeResult& r, int userLunarDay);

}  // namespace lunovid::horoscope
