// SPDX-License-Identifier: GPL-3.0-or-later
// The place list reader: any bytes, any line, the coordinates of every kept line.
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "lunovid/horoscope/place_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid::horoscope;
    QStringList skipped;
    QList<int> numbers;
    const QStringList lines = PlaceListFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                                                 QStringLiteral("atlas.ini"), &skipped, &numbers);
    if (lines.size() != numbers.size()) __builtin_trap();
    for (const QString& line : lines) {
        for (QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
            const PlaceFields f = ParsePlaceLine(line, separator);
            if (const auto v = ReadCoordinate(f.latitude); v && !std::isfinite(*v)) __builtin_trap();
            if (const auto v = ReadCoordinate(f.longitude); v && !std::isfinite(*v)) __builtin_trap();
        }
        (void)NormalizedPlaceName(line);
    }
    return 0;
}
