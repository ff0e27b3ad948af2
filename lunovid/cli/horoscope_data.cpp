/*
 * Answers what the command line asks about places, horoscopes, zones and pictures by calling the
 * Qt code of app, converting strings between std::string and QString on the way. Open comes first:
 * it copies the place list and the table's rows into the object, and FindPlace and Interpret then
 * search those copies without touching the files. ZoneOffsetHours and WriteChart use neither copy
 * and depend on their arguments alone.
 */
#include "horoscope_data.h"

#include <QDir>
#include <QTimeZone>

#include "lunovid/app/horoscope.h"
#include "lunovid/app/lunation_chart.h"
#include "lunovid/app/place_list.h"
#include "lunovid/app/zone_of_place.h"

namespace lunovid::cli {

std::optional<std::string> QtHoroscopeData::Open(const std::string& dataDir) {
    const QDir dir(QString::fromStdString(dataDir));
    QString error;
    const auto places = app::LoadPlaceList(dir.filePath(QStringLiteral("db/atlas.ini")), &error);
    if (!places) return error.toStdString();
    app::HoroscopeTable table;
    if (!table.Open(dir.filePath(QStringLiteral("db/bd.sqlite")), &error)) {
        return "the horoscope table db/bd.sqlite cannot be read: " + error.toStdString();
    }
    const auto rows = table.Rows(&error);
    if (!rows) return error.toStdString();
    // Both members are set after both reads have succeeded, so a failed Open leaves the object as
    // it was.
    rows_ = *rows;
    places_ = *places;
    return std::nullopt;
}

std::optional<PlaceInfo> QtHoroscopeData::FindPlace(const std::string& name) const {
    const QString wanted = QString::fromStdString(name).trimmed();
    for (const QString& line : places_) {
        const app::PlaceFields f = app::ParsePlaceLine(line, QLatin1Char('.'));
        if (f.name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        const auto lat = app::ReadCoordinate(f.latitude);
        const auto lon = app::ReadCoordinate(f.longitude);
        // The first line with the wanted name decides: if its coordinates cannot be read the
        // search ends, even if a later line has the same name.
        if (!lat || !lon) return std::nullopt;
        return PlaceInfo{*lat, *lon, f.zone.toStdString()};
    }
    return std::nullopt;
}

Interpretation QtHoroscopeData::Interpret(int month, int day, int lunarDay, int userLunarDay) const {
    const auto row = app::FindInRows(rows_, month, day);
    // A date without a row goes on with empty texts, so that the lunar day is still interpreted;
    // found tells the two cases apart.
    const app::HoroscopeResult r =
        app::Interpret(row ? row->world : QString(), row ? row->circle : QString(), lunarDay);
    Interpretation out;
    out.found = !r.birthDateWorld.isEmpty();
    out.birthWorld = r.birthDateWorld.toStdString();
    out.circle = r.circle.toStdString();
    out.lunarDayWorld = r.lunarDayWorld.toStdString();
    out.resultWorld = r.resultWorld.toStdString();
    for (const app::ResultLine& l : app::ResultLines(r, userLunarDay)) out.lines.push_back(l.text.toStdString());
    return out;
}

std::optional<double> QtHoroscopeData::ZoneOffsetHours(const std::string& zone, const lunar::LocalDateTime& local) const {
    const auto z = app::ZoneOfPlace(QString::fromStdString(zone), local);
    if (!z) return std::nullopt;
    // Dividing by 60.0 keeps part hours: 330 minutes give 5.5.
    return z->offsetMinutes / 60.0;
}

std::optional<std::string> QtHoroscopeData::WriteChart(const lunar::BirthInput& in, const lunar::LunarDayResult& r,
                                                       const std::string& path) const {
    const QImage image = app::DrawLunation(in, r);
    // A null image is caught before save, which would otherwise blame the path.
    if (image.isNull()) return std::string("no lunation was found for this birth");
    if (!image.save(QString::fromStdString(path), "PNG")) return "cannot write '" + path + "'";
    return std::nullopt;
}

}  // namespace lunovid::cli
