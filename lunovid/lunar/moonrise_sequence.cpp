// SPDX-License-Identifier: GPL-3.0-or-later
#include "moonrise_sequence.h"

#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

TimeFields StoredRiseTime(TimeFields rounded) {
    if (rounded.hour >= 24) return {23, 59};
    return rounded;
}

MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i, std::ostream* out) {
    MoonriseEntry entry;
    // The date comes from calendar arithmetic, not from (UT midnight + zone), which
    // can land a rounding error before local midnight.
    entry.moment = AddDays(search.firstDate, i);
    if (out) {
        const double localMidnight = search.dayStartMjdUT + search.zoneOffsetDays + i;
        *out << DateTimeText{localMidnight + 0.5, DateTimeFormat::DateOnly};
    }
    const RiseSet rs = FindRiseSet(search.dayStartMjdUT + i, search.lonRad, search.latRad);
    if (rs.riseFound) {
        TimeFields t;
        if (out) {
            *out << TimeText{rs.riseHour, TimeFormat::HoursMinutes};
            t = Printed().lastTime;
        } else {
            t = RoundedTime(rs.riseHour);
        }
        t = StoredRiseTime(t);
        entry.moment.hour = t.hour;
        entry.moment.minute = t.minute;
        entry.rose = true;
    } else if (out) {
        if (rs.setFound) {
            *out << " ----- ";
        } else if (rs.aboveAtStart) {
            *out << "   always visible ";
        } else {
            *out << "  always invisible";
        }
    }
    return entry;
}

std::vector<MoonriseEntry> BuildMoonriseTable(const MoonriseSearch& search, int days, std::ostream* out) {
    std::vector<MoonriseEntry> table;
    table.reserve(static_cast<std::size_t>(days));
    for (int i = 0; i < days; ++i) table.push_back(MoonriseOfDate(search, i, out));
    return table;
}

int CountLunarDay(const std::vector<MoonriseEntry>& table, const LocalDateTime& newMoon,
                  const LocalDateTime& birth) {
    const TDateTime n = newMoon.ToTDateTime();
    const TDateTime b = birth.ToTDateTime();
    int day = 1;
    for (const MoonriseEntry& e : table) {
        if (!e.rose) continue;
        const TDateTime rise = e.moment.ToTDateTime();
        if (rise >= b) break;
        if (rise > n) ++day;
    }
    return day;
}

std::vector<std::string> MoonriseListing(const std::vector<MoonriseEntry>& table) {
    std::vector<std::string> lines;
    lines.reserve(table.size() + 2);
    lines.emplace_back("восходы лун от ближайшего новолуния");
    for (const MoonriseEntry& e : table) lines.push_back(ListingText(e.moment, !e.rose));
    lines.emplace_back(" ");
    return lines;
}

}  // namespace lunovid::lunar
