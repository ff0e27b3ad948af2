// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_zones.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lunovid::qtzones {

namespace {
bool FormerUssr(QLocale::Territory t) {
    switch (t) {
        case QLocale::Russia:
        case QLocale::Ukraine:
        case QLocale::Belarus:
        case QLocale::Kazakhstan:
        case QLocale::Uzbekistan:
        case QLocale::Kyrgyzstan:
        case QLocale::Tajikistan:
        case QLocale::Turkmenistan:
        case QLocale::Azerbaijan:
        case QLocale::Georgia:
        case QLocale::Armenia:
        case QLocale::Moldova:
        case QLocale::Latvia:
        case QLocale::Lithuania:
        case QLocale::Estonia:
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
    // The wall-clock reading as if it were universal time; an offset o fits it when the
    // zone has offset o at the instant (reading - o).
    const qint64 reading =
        QDateTime(QDate(local.year, local.month, local.day), QTime(local.hour, local.minute), Qt::UTC)
            .toSecsSinceEpoch();
    auto offsetAt = [&zone](qint64 utc) { return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utc, Qt::UTC)); };
    // Clocks change at most once within a day round the reading.
    const int before = offsetAt(reading - 86400);
    const int after = offsetAt(reading + 86400);
    QList<int> fitting;
    for (int o : {before, after}) {
        if (offsetAt(reading - o) == o && !fitting.contains(o)) fitting << o;
    }
    PlaceZone z;
    z.name = ianaName;
    z.uncertain = local.year < 1970 && FormerUssr(zone.territory());
    int offset = before;
    if (fitting.isEmpty()) {
        z.kind = LocalTimeKind::Skipped;
    } else if (fitting.size() == 1) {
        offset = fitting.first();
    } else {
        z.kind = LocalTimeKind::Repeated;
        // The summer time when one of the two is; otherwise the first occurrence.
        const bool firstSummer = zone.isDaylightTime(QDateTime::fromSecsSinceEpoch(reading - fitting[0], Qt::UTC));
        const bool secondSummer = zone.isDaylightTime(QDateTime::fromSecsSinceEpoch(reading - fitting[1], Qt::UTC));
        if (firstSummer != secondSummer) {
            offset = firstSummer ? fitting[0] : fitting[1];
        } else {
            offset = std::max(fitting[0], fitting[1]);
        }
    }
    z.offsetMinutes = offset / 60;
    // A skipped reading keeps the offset in force before the change.
    const qint64 instant = z.kind == LocalTimeKind::Skipped ? reading - 86400 : reading - offset;
    z.summerTime = zone.isDaylightTime(QDateTime::fromSecsSinceEpoch(instant, Qt::UTC));
    return z;
}

std::optional<lunar::ZoneAt> ZoneHistory(const QString& ianaName) {
    if (ianaName.isEmpty()) return std::nullopt;
    const QTimeZone zone(ianaName.toUtf8());
    if (!zone.isValid()) return std::nullopt;
    return lunar::ZoneAt([zone](double mjdUT) {
        constexpr double kUnixEpochMjd = 40587.0;
        const auto ms = static_cast<qint64>(std::llround((mjdUT - kUnixEpochMjd) * 86400000.0));
        return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)) / 3600.0;
    });
}

}  // namespace lunovid::qtzones
