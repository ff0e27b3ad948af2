// SPDX-License-Identifier: GPL-3.0-or-later
#include "moonrise_sequence.h"

#include <cmath>

#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

TimeFields StoredRiseTime(TimeFields rounded) {
    if (rounded.hour >= 24) return {23, 59};
    return rounded;
}

MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i) {
    RiseTracker scan = search.civil ? RiseTracker(*search.civil, search.lonRad, search.latRad, false)
                                    : RiseTracker(search.dayStartMjdUT, search.lonRad, search.latRad, false);
    return MoonriseOfDate(search, i, scan);
}

namespace {

// One rise as a date shows it: the clock's reading, hours past the date's 00:00; the
// rise on the birth's clock (TDateTime days) and in universal time; the clock's offset.
struct ShownRise {
    double reading = 0.0;
    double exact = 0.0;
    double mjdUT = 0.0;
    int zoneMinutes = 0;
};

// The date's rises into its entry, each shown as riseOf shows the rise `hours` after
// the date's start; the moment shows the first after the new moon.
template <class RiseOf>
void TakeRises(MoonriseEntry& entry, const RiseSet& rs, double newMoonExact, RiseOf&& riseOf) {
    entry.setFound = rs.setFound;
    entry.aboveAtStart = rs.aboveAtStart;
    if (!rs.riseFound) return;
    entry.rose = true;
    entry.riseCount = rs.riseCount;
    bool found = false;
    for (int k = 0; k < rs.riseCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const ShownRise rise = riseOf(rs.riseHours[slot]);
        entry.riseHours[slot] = rise.reading;
        entry.riseExact[slot] = rise.exact;
        entry.riseMjdUT[slot] = rise.mjdUT;
        entry.riseZoneMinutes[slot] = static_cast<std::int16_t>(rise.zoneMinutes);
        if (!found && rise.exact > newMoonExact) {
            found = true;
            entry.counting = k;
        }
    }
    const TimeFields t = StoredRiseTime(RoundedTime(entry.riseHours[static_cast<std::size_t>(entry.counting)]));
    entry.moment.hour = t.hour;
    entry.moment.minute = t.minute;
}

}  // namespace

MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i, RiseTracker& rises) {
    MoonriseEntry entry;
    if (!search.civil) {
        // The date comes from calendar arithmetic, not from (UT midnight + zone), which
        // can land a rounding error before local midnight.
        entry.moment = AddDays(search.firstDate, i);
        const RiseSet rs = rises.Date(i);
        if (!rs.riseFound) {
            TakeRises(entry, rs, search.newMoonExact, [](double) { return ShownRise{}; });
            return entry;
        }
        const double midnight = entry.moment.ToTDateTime().days;
        const double dayStart = search.dayStartMjdUT + i;
        const int zoneMinutes = static_cast<int>(std::lround(search.zoneHours * 60.0));
        TakeRises(entry, rs, search.newMoonExact, [&](double hour) {
            return ShownRise{hour, midnight + hour / 24.0, dayStart + hour / 24.0, zoneMinutes};
        });
        return entry;
    }
    const CivilDate& date = (*search.civil)[i];
    entry.moment = date.date;
    const double midnight = date.date.ToTDateTime().days;
    TakeRises(entry, rises.Date(i), search.newMoonExact, [&](double hours) {
        const double mjdUT = date.startMjdUT + hours / 24.0;
        const double zone = date.ordinary ? date.zoneHours : search.civil->ZoneHoursAt(mjdUT);
        const double reading = date.ReadingAt(hours, zone);
        // On the birth's own offset the reading is the birth's clock, as for a fixed one.
        const double exact =
            zone == search.zoneHours ? midnight + reading / 24.0 : ExactLocal(mjdUT, search.zoneOffsetDays);
        return ShownRise{reading, exact, mjdUT, static_cast<int>(std::lround(zone * 60.0))};
    });
    return entry;
}

std::vector<MoonriseEntry> BuildMoonriseTable(const MoonriseSearch& search, int days) {
    std::vector<MoonriseEntry> table;
    table.reserve(static_cast<std::size_t>(days));
    for (int i = 0; i < days; ++i) table.push_back(MoonriseOfDate(search, i));
    return table;
}

LocalDateTime RiseMoment(const MoonriseEntry& e, int k) {
    const TimeFields t = StoredRiseTime(RoundedTime(e.riseHours[static_cast<std::size_t>(k)]));
    return {e.moment.year, e.moment.month, e.moment.day, t.hour, t.minute};
}

int CountLunarDay(const std::vector<MoonriseEntry>& table, double newMoonExact, const LocalDateTime& birth) {
    const double b = birth.ToTDateTime().days;
    int day = 1;
    for (const MoonriseEntry& e : table) {
        for (int k = 0; k < e.riseCount; ++k) {
            const double rise = e.riseExact[static_cast<std::size_t>(k)];
            if (rise >= b) return day;
            if (rise > newMoonExact) ++day;
        }
    }
    return day;
}

}  // namespace lunovid::lunar
