// SPDX-License-Identifier: GPL-3.0-or-later
// Interpretation: the world of the lunar day, the combination of two worlds, and the
// four formatted result lines.
#pragma once

#include <QString>

#include <array>

namespace lunovid::horoscope {

// World codes: "b" upper, "c" middle, "h" lower; any other text is no world.
QString LunarDayWorld(int lunarDay);  // empty outside 1..30
QString CombineWorlds(const QString& birthDateWorld, const QString& lunarDayWorld);
QString WorldName(const QString& world);  // "Верхнего мира (Прави)", ...; empty for no world

struct HoroscopeResult {
    int lunarDay = 0;
    QString birthDateWorld;
    QString circle;
    QString lunarDayWorld;
    QString resultWorld;
};

// birthDateWorld/circle come from the table row (empty when none matched).
HoroscopeResult Interpret(const QString& birthDateWorld, const QString& circle, int lunarDay);

// A colour as 0xRRGGBB; the interpretation needs no painting library.
using Rgb = unsigned int;
QString ColorName(Rgb color);  // "#rrggbb"

struct ResultLine {
    QString text;
    int pointSize = 12;
    Rgb color = 0x000000;
    bool bold = true;
};

// userLunarDay 0 means the lunar day was computed.
std::array<ResultLine, 4> ResultLines(const HoroscopeResult& r, int userLunarDay);

}  // namespace lunovid::horoscope
