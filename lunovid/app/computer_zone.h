// SPDX-License-Identifier: GPL-3.0-or-later
// The computer's own difference to Greenwich, as the main window shows it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace lunovid::app {

// Universal time of a local wall-clock moment of the given zone.
QDateTime LocalToUniversal(const QDateTime& local, const QTimeZone& zone);

struct ComputerOffset {
    double days = 0.0;  // east positive
    QString label;      // "на компьютере разница ... составляет + 3:00:00"
};

// Measured at 1 January 2011 at the given time of day, as the window does at start.
ComputerOffset MeasureComputerOffset(const QTimeZone& zone, const QTime& timeOfDay);

}  // namespace lunovid::app
