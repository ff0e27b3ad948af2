// SPDX-License-Identifier: GPL-3.0-or-later
// Moonrise and moonset of one local day at one place, with the low-precision Moon.
// Universal time throughout; hours count from the day start.
#pragma once

#include "lunovid/lunar/local_time.h"

namespace lunovid::lunar {

// Sine of the Moon's geocentric altitude at dayStartMjdUT + hour/24.
// lonRad positive east; the latitude comes as its cosine and sine.
double SineAltitude(double dayStartMjdUT, double hour, double lonRad, double cosLat, double sinLat);

struct RiseSet {
    double riseHour = 0.0;  // meaningful only when riseFound
    double setHour = 0.0;   // meaningful only when setFound
    bool riseFound = false;
    bool setFound = false;
    bool aboveAtStart = false;
};

// Crossings of the standard altitude +8' in twelve two-hour windows; stops once both
// a rise and a set are found.
RiseSet FindRiseSet(double dayStartMjdUT, double lonRad, double latRad);

struct MoonriseSearch {
    double dayStartMjdUT = 0.0;  // local midnight that begins the new moon's date
    double lonRad = 0.0;
    double latRad = 0.0;
    double zoneOffsetDays = 0.0;  // local clock = UT + this
    LocalDateTime firstDate;      // the new moon's local date, 00:00
};

// latitudeDeg north positive, longitudeDeg east positive; zoneOffsetDays as above.
MoonriseSearch PrepareMoonriseSearch(const LocalDateTime& precedingNewMoon, double latitudeDeg,
                                     double longitudeDeg, double zoneOffsetDays);

}  // namespace lunovid::lunar
