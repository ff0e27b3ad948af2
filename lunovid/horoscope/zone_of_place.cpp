// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_of_place.h"

#include <QDateTime>
#include <QTimeZone>

namespace lunovid::horoscope {

namespace {
// Works out a zone's offset and summer time at a local birth time, and words the result for
// display. ZoneOfPlace asks Qt's zone data and marks the answer uncertain by the birth year and
// the zone's territory, for which this list is used; ZoneDescription turns that mark into a
// warning.
bool FormerUssr(QLocale::Territory t) {
    switch (t) {
        case QLocale::Russia: case QLocale::Ukraine: case QLocale::Belarus: case QLocale::Kazakhstan:
        case QLocale::Uzbekistan: case QLocale::Kyrgyzstan: case QLocale::Tajikistan: case QLocale::Turkmenistan:
        case QLocale::Azerbaijan: case QLocale::Georgia: case QLocale::Armenia: case QLocale::Moldova:
        case QLocale::Latvia: case QLocale::Lithuania: case QLocale::Estonia:
            return true;
        default:
            return false;
    }
}
}  // namespace

std::optional<PlaceZone> ZoneOfPlace(const QString& ianaName, const lunar::LocalDateTime& local) {
    if (ianaName.isEmpty()) return std::nullopt;
    const QTimeZone zone(ianaName.toUtf8());
    if (!zone.isValid()) return std::nullopt;
    const QDateTime moment(QDate(local.year, local.month, local.day), QTime(local.hour, local.minute), zone);
    PlaceZone z;
    z.name = ianaName;
    // Qt gives seconds, and the division drops what is left of a minute: 9017 s becomes 150
    // minutes.
    z.offsetMinutes = zone.offsetFromUtc(moment) / 60;
    z.summerTime = zone.isDaylightTime(moment);
    // The year is that of the local date: 31 December 1969 is still marked, 1 January 1970 is not.
    z.uncertain = local.year < 1970 && FormerUssr(zone.territory());
    return z;
}

QString ZoneDescription(const PlaceZone& z) {
    QString text = z.name + (z.summerTime ? QStringLiteral(", летнее время") : QStringLiteral(", зимнее (стандартное) время"));
    if (z.uncertain) text += QStringLiteral("; до 1970 года база часовых поясов здесь неточна, проверьте");
    return text;
}

}  // namespace lunovid::horoscope
