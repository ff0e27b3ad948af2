// SPDX-License-Identifier: GPL-3.0-or-later
#include "moonrise_sequence.h"

#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

TimeFields StoredRiseTime(TimeFields rounded) {
    if (rounded.hour >= 24) return {23, 59};
    return rounded;
}

MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i) {
    RiseTracker scan(search.dayStartMjdUT, search.lonRad, search.latRad, false);
    return MoonriseOfDate(search, i, scan);
}

MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i, RiseTracker& rises) {
    MoonriseEntry entry;
    // The date comes from calendar arithmetic, not from (UT midnight + zone), which
    // can land a rounding error before local midnight.
    entry.moment = AddDays(search.firstDate, i);
    const RiseSet rs = rises.Date(i);
    entry.setFound = rs.setFound;
    entry.aboveAtStart = rs.aboveAtStart;
    if (rs.riseFound) {
        const double midnight = entry.moment.ToTDateTime().days;
        entry.rose = true;
        entry.riseCount = rs.riseCount;
        entry.riseHours = rs.riseHours;
        double hour = rs.riseHours[0];
        for (int k = 0; k < rs.riseCount; ++k) {
            const double h = rs.riseHours[static_cast<std::size_t>(k)];
            if (midnight + h / 24.0 > search.newMoonExact) {
                hour = h;
                break;
            }
        }
        entry.exact = midnight + hour / 24.0;
        const TimeFields t = StoredRiseTime(RoundedTime(hour));
        entry.moment.hour = t.hour;
        entry.moment.minute = t.minute;
    }
    return entry;
}

std::vector<MoonriseEntry> BuildMoonriseTable(const MoonriseSearch& search, int days) {
    std::vector<MoonriseEntry> table;
    table.reserve(static_cast<std::size_t>(days));
    for (int i = 0; i < days; ++i) table.push_back(MoonriseOfDate(search, i));
    return table;
}

int CountLunarDay(const std::vector<MoonriseEntry>& table, double newMoonExact, const LocalDateTime& birth) {
    const double b = birth.ToTDateTime().days;
    int day = 1;
    for (const MoonriseEntry& e : table) {
        if (!e.rose) continue;
        if (e.exact >= b) break;
        if (e.exact > newMoonExact) ++day;
    }
    return day;
}

}  // namespace lunovid::lunar
