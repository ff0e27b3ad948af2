// SPDX-License-Identifier: GPL-3.0-or-later
#include "computer_zone.h"

#include <cmath>

namespace lunovid::app {

// Links a zone's wall clock with Greenwich: one function turns a local moment into UTC, the other
// measures the zone's offset and words it for display.
QDateTime LocalToUniversal(const QDateTime& local, const QTimeZone& zone) {
    const QDateTime zoned(local.date(), local.time(), zone);
    return zoned.toUTC();
}

ComputerOffset MeasureComputerOffset(const QTimeZone& zone, const QTime& timeOfDay) {
    // The date is fixed, so summer time in force today does not change the result.
    const QDateTime reference(QDate(2011, 1, 1), timeOfDay, zone);
    const int offsetSeconds = zone.offsetFromUtc(reference);
    ComputerOffset r;
    r.days = offsetSeconds / 86400.0;
    r.label = QStringLiteral("на компьютере разница по времени с гринвичем составляет ");
    if (offsetSeconds < 0) r.label += QStringLiteral("- ");
    if (offsetSeconds > 0) r.label += QStringLiteral("+ ");
    // The sign is already in the label: -12600 s gives "- 3:30:00".
    const int magnitude = std::abs(offsetSeconds);
    r.label += QStringLiteral("%1:%2:%3")
                   .arg(magnitude / 3600)
                   .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'))
                   .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return r;
}

}  // namespace lunovid::app
