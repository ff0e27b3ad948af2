// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place: every lunar day of a span of dates, with its
// beginning (the new moon or a moonrise), its end and its length, counted as the birth
// calculation counts them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "lunovid/lunar/local_time.h"

namespace lunovid::lunar {

// The place's clock minus Greenwich, in hours, in force at a moment of universal time
// (a ModifiedJulianDate): a fixed offset, or a time zone's history.
using ZoneAt = std::function<double(double mjdUT)>;
ZoneAt FixedZone(double hours);

struct CalendarPlace {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    ZoneAt zone = FixedZone(0.0);
};

struct CalendarMoment {
    double mjdUT = 0.0;
    LocalDateTime local;  // on the place's clock at that moment, to the minute
    double zoneHours = 0.0;
};

struct LunarDaySpan {
    int number = 0;               // 1 from the new moon, one more at each counting moonrise
    CalendarMoment begin, end;    // end: the next lunar day's beginning
    bool beginsAtNewMoon = false;
    bool endsAtNewMoon = false;
    double Hours() const { return (end.mjdUT - begin.mjdUT) * 24.0; }
};

// The lunar days that overlap the local dates first..last (inclusive, dates only), in
// order. Each date's moonrises are searched from its local midnight in the zone in force
// that day; a date counts once, from its first rise after the new moon.
std::vector<LunarDaySpan> LunarDaysOfSpan(const CalendarPlace& place, const LocalDateTime& first,
                                          const LocalDateTime& last);

// The lunar day in force at a local moment, with the one after it; nothing when the
// span could not be computed.
struct LunarDayNow {
    LunarDaySpan current;
    LunarDaySpan next;
};
std::optional<LunarDayNow> LunarDayAt(const CalendarPlace& place, const LocalDateTime& moment);

}  // namespace lunovid::lunar
