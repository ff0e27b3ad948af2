// SPDX-License-Identifier: GPL-3.0-or-later
#include "horoscope_data.h"

#include <QDir>

#include "lunovid/horoscope/horoscope.h"
#include "lunovid/horoscope/place_list.h"
#include "lunovid/horoscope/zone_of_place.h"

namespace lunovid::horoscope {

std::optional<std::string> HoroscopeData::Open(const std::string& dataDir) {
    const QDir dir(QString::fromStdString(dataDir));
    QString error;
    const auto places = LoadPlaceList(dir.filePath(QStringLiteral("db/atlas.ini")), &error);
    if (!places) return error.toStdString();
    HoroscopeTable table;
    if (!table.Open(dir.filePath(QStringLiteral("db/bd.sqlite")), &error)) {
        return "the horoscope table db/bd.sqlite cannot be read: " + error.toStdString();
    }
    const auto rows = table.Rows(&error);
    if (!rows) return error.toStdString();
    rows_ = *rows;
    places_ = *places;
    return std::nullopt;
}

std::optional<PlaceInfo> HoroscopeData::FindPlace(const std::string& name) const {
    const QString wanted = QString::fromStdString(name).trimmed();
    for (const QString& line : places_) {
        const PlaceFields f = ParsePlaceLine(line, QLatin1Char('.'));
        if (f.name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        const auto lat = ReadCoordinate(f.latitude);
        const auto lon = ReadCoordinate(f.longitude);
        if (!lat || !lon) return std::nullopt;
        return PlaceInfo{*lat, *lon, f.zone.toStdString()};
    }
    return std::nullopt;
}

Interpretation HoroscopeData::Interpret(int month, int day, int lunarDay, int userLunarDay) const {
    const auto row = FindInRows(rows_, month, day);
    const HoroscopeResult r =
        horoscope::Interpret(row ? row->world : QString(), row ? row->circle : QString(), lunarDay);
    Interpretation out;
    out.found = !r.birthDateWorld.isEmpty();
    out.birthWorld = r.birthDateWorld.toStdString();
    out.circle = r.circle.toStdString();
    out.lunarDayWorld = r.lunarDayWorld.toStdString();
    out.resultWorld = r.resultWorld.toStdString();
    for (const ResultLine& l : ResultLines(r, userLunarDay)) out.lines.push_back(l.text.toStdString());
    return out;
}

std::optional<double> ZoneOffsetHours(const std::string& zone, const lunar::LocalDateTime& local) {
    const auto z = ZoneOfPlace(QString::fromStdString(zone), local);
    if (!z) return std::nullopt;
    return z->offsetMinutes / 60.0;
}

}  // namespace lunovid::horoscope
