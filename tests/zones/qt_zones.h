// SPDX-License-Identifier: GPL-3.0-or-later
// The zones as the programs read them over QTimeZone before the zone history had a room
// of its own: the reference the new history is compared with, every zone, every month.
#pragma once

#include <QString>

#include <optional>

#include "lunovid/lunar/calendar.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::qtzones {

// Whether the clocks of the place showed the local time once, never (put forward over
// it) or twice (put back over it).
enum class LocalTimeKind { Ordinary, Skipped, Repeated };

struct PlaceZone {
    QString name;           // IANA name
    int offsetMinutes = 0;  // east positive; for a repeated time the summer (or earlier) one
    bool summerTime = false;
    bool uncertain = false;  // before 1970 in the former USSR the database is less sure
    LocalTimeKind kind = LocalTimeKind::Ordinary;
};

// Nothing for a zone the system does not know.
std::optional<PlaceZone> ZoneOfPlace(const QString& ianaName, const lunar::LocalDateTime& local);

// The zone's history as the lunar calendar takes it: hours east of Greenwich at any
// moment of universal time. Nothing for a zone the system does not know.
std::optional<lunar::ZoneAt> ZoneHistory(const QString& ianaName);

}  // namespace lunovid::qtzones
