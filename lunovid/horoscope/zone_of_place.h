// SPDX-License-Identifier: GPL-3.0-or-later
// The birth place's difference to Greenwich at the birth, from the system's time-zone
// database (summer time and historical changes included).
#pragma once

#include <QString>

#include <optional>

#include "lunovid/lunar/local_time.h"

namespace lunovid::horoscope {

struct PlaceZone {
    QString name;            // IANA name
    int offsetMinutes = 0;   // east positive
    bool summerTime = false;
    bool uncertain = false;  // before 1970 in the former USSR the database is less sure
};

// Nothing for a zone the system does not know.
std::optional<PlaceZone> ZoneOfPlace(const QString& ianaName, const lunar::LocalDateTime& local);

// "Europe/Moscow, летнее время" and the like, for the label beside the offset.
QString ZoneDescription(const PlaceZone& z);

}  // namespace lunovid::horoscope
