// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoscope.h"

namespace lunovid::horoscope {

namespace {
// Indexed by lunar day minus one, so day 5 reads entry 4, "h". Each entry must be a code that
// WorldIndex knows, or CombineWorlds returns empty text for that day.
constexpr const char* kLunarDayWorlds[30] = {
    "c", "b", "b", "c", "h", "b", "b", "c", "c", "c",  // 1-10
    "c", "h", "c", "b", "b", "b", "h", "c", "b", "c",  // 11-20
    "b", "c", "c", "b", "h", "h", "c", "b", "b", "c",  // 21-30
};

// The number is a row or column of kCombined and a case in WorldName, so all three must keep the
// order b, c, h. Empty text also gives -1.
int WorldIndex(const QString& w) {
    if (w == QLatin1String("b")) return 0;
    if (w == QLatin1String("c")) return 1;
    if (w == QLatin1String("h")) return 2;
    return -1;
}

// Rows: world of the birth date; columns: world of the lunar day.
constexpr const char* kCombined[3][3] = {
    {"b", "c", "b"},
    {"c", "c", "h"},
    {"b", "h", "h"},
};
}  // namespace

// The check comes before the subtraction, because day 0 would otherwise read entry -1.
QString LunarDayWorld(int lunarDay) {
    if (lunarDay < 1 || lunarDay > 30) return {};
    return QString::fromLatin1(kLunarDayWorlds[lunarDay - 1]);
}

// Birth world "c" with the "h" of lunar day 5 reads row 1, column 2, which is "h". A birth date
// without a table row has an empty world and so gets an empty result.
QString CombineWorlds(const QString& birthDateWorld, const QString& lunarDayWorld) {
    const int a = WorldIndex(birthDateWorld);
    const int b = WorldIndex(lunarDayWorld);
    if (a < 0 || b < 0) return {};
    return QString::fromLatin1(kCombined[a][b]);
}

QString WorldName(const QString& world) {
    switch (WorldIndex(world)) {
        case 0:
            return QStringLiteral("Верхнего мира (Прави)");
        case 1:
            return QStringLiteral("Среднего мира (Яви)");
        case 2:
            return QStringLiteral("Нижнего мира (Нави)");
        default:
            return {};
    }
}

// lunarDayWorld must be filled before resultWorld, which is computed from it.
HoroscopeResult Interpret(const QString& birthDateWorld, const QString& circle, int lunarDay) {
    HoroscopeResult r;
    r.lunarDay = lunarDay;
    r.birthDateWorld = birthDateWorld;
    r.circle = circle;
    r.lunarDayWorld = LunarDayWorld(lunarDay);
    r.resultWorld = CombineWorlds(r.birthDateWorld, r.lunarDayWorld);
    return r;
}

// The mask keeps the low 24 bits, so the number never exceeds six digits; 0xff is padded to
// "#0000ff".
QString ColorName(Rgb color) {
    return QStringLiteral("#%1").arg(color & 0xffffffu, 6, 16, QLatin1Char('0'));
}

// userLunarDay only chooses the wording of the first line; the last line prints r.lunarDay. The
// leading spaces are part of the text.
std::array<ResultLine, 4> ResultLines(const HoroscopeResult& r, int userLunarDay) {
    const Rgb black = 0x000000;
    const QString first =
        userLunarDay != 0
            ? QStringLiteral(" вы указали, что расчетная дата является ") + QString::number(userLunarDay) +
                  QStringLiteral(" лунным днем, что соответствует ")
            : QString(45, QLatin1Char(' ')) + QStringLiteral("расчетный период соответствует");
    return {{
        {first, 12, black, true},
        {QString(37, QLatin1Char(' ')) + r.circle + QStringLiteral(" кругу ") + WorldName(r.resultWorld), 16,
         0xff0000, true},
        {QString(52, QLatin1Char(' ')) + QStringLiteral("Славянского Мироздания"), 12, black, true},
        {QString(49, QLatin1Char(' ')) + QString::number(r.lunarDay) + QStringLiteral(" лунный день"), 15,
         0xff00ff, true},
    }};
}

}  // namespace lunovid::horoscope
