// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place: every lunar day of a span of dates, with its
// beginning (the new moon or a moonrise), its end and its length, counted as the birth
// calculation counts them.
#pragma once

#include <optional>
#include <vector>

#include "lunovid/lunar/civil_dates.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::lunar {

struct CalendarPlace {
    double latitudeDeg = 0.0;      // degrees, north positive, [-90, 90]
    double longitudeDeg = 0.0;     // degrees, east positive, [-180, 180]
    ZoneAt zone = FixedZone(0.0);  // the place's clock: a fixed offset, or its zone's history
};

struct CalendarMoment {
    double mjdUT = 0.0;      // universal time, ModifiedJulianDate
    LocalDateTime local;     // the place's clock at that moment, rounded to the minute
    double zoneHours = 0.0;  // that clock minus Greenwich then, hours east, -12 to +14 (local mean times to +-16)
};

struct LunarDaySpan {
    int number = 0;             // 1 from the new moon, one more at each moonrise after it: 1 to 30, 31 near the poles
    CalendarMoment begin, end;  // end: the next lunar day's beginning, always after begin
    bool beginsAtNewMoon = false;
    bool endsAtNewMoon = false;
    // Cut at the calendar's last moment (31.12.9999 23:59): the lunar day goes on.
    bool endsAtCalendarEnd = false;
    // The length in hours: about 24, less on the new moon's or the next new moon's date
    // and between two rises of one date near the poles, days where the Moon stays below
    // the horizon.
    double Hours() const { return (end.mjdUT - begin.mjdUT) * 24.0; }
};

// The lunar days that overlap the local dates first..last (inclusive, dates only), in
// order: from the one in force at the first date's local midnight to the one in force
// at the last date's end, whatever years their new moons and moonrises fall in. Each
// date runs from its local midnight to the next on the place's civil clock (23, 24 or 25
// hours); every rise after the new moon begins a lunar day, two on one date included.
// Empty for dates out of order or outside the calendar. Nothing runs past the calendar's
// last moment, 31.12.9999 23:59 on the place's clock and in universal time alike (west of
// Greenwich the second comes first): the lunar day in force then ends there,
// endsAtCalendarEnd.
std::vector<LunarDaySpan> LunarDaysOfSpan(const CalendarPlace& place, const LocalDateTime& first,
                                          const LocalDateTime& last);

// The lunar day in force at a moment, with the one after it; nothing when the span
// could not be computed. As at birth, a moment exactly at a new moon lies in the day it
// begins, one exactly at a moonrise in the day that moonrise ends.
struct LunarDayNow {
    LunarDaySpan current;
    LunarDaySpan next;
};
// The moment in universal time (ModifiedJulianDate).
std::optional<LunarDayNow> LunarDayAt(const CalendarPlace& place, double mjdUT);
// A reading of the place's clock; in an hour the clocks showed twice, the first.
std::optional<LunarDayNow> LunarDayAt(const CalendarPlace& place, const LocalDateTime& moment);

}  // namespace lunovid::lunar
