// Interpretation: the world of the lunar day, the combination of two worlds, and the
// four formatted result lines.
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace lunovid::app {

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

struct ResultLine {
    QString text;
    int pointSize = 12;
    QColor color;
    bool bold = true;
};

// userLunarDay 0 means the lunar day was computed.
std::array<ResultLine, 4> ResultLines(const HoroscopeResult& r, int userLunarDay);

}  // namespace lunovid::app
