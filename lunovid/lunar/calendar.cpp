// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/new_moons.h"
#include "lunovid/lunar/rise_set.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

namespace {

double MidnightMjd(const LocalDateTime& d) { return astro::CalendarToMjd(d.year, d.month, d.day, 0, 0, 0.0); }

// The offset in force through a local date: the one at its local noon.
double ZoneOfDate(const ZoneAt& zone, const LocalDateTime& date) {
    const double noon = MidnightMjd(date) + 0.5;
    const double guess = zone(noon);
    return zone(noon - guess / 24.0);
}

CalendarMoment MomentOf(const ZoneAt& zone, double mjdUT) {
    CalendarMoment m;
    m.mjdUT = mjdUT;
    m.zoneHours = zone(mjdUT);
    const DateTimeFields f = RoundedDateTime(mjdUT + m.zoneHours / 24.0);
    m.local = {f.year, f.month, f.day, f.hour, f.minute};
    return m;
}

struct Rise {
    double mjdUT;
    LocalDateTime date;
};

}  // namespace

ZoneAt FixedZone(double hours) {
    return [hours](double) { return hours; };
}

std::vector<LunarDaySpan> LunarDaysOfSpan(const CalendarPlace& place, const LocalDateTime& first,
                                          const LocalDateTime& last) {
    std::vector<LunarDaySpan> days;
    if (!IsValidDate(first.year, first.month, first.day) || !IsValidDate(last.year, last.month, last.day) ||
        DaysBetween(first, last) < 0) {
        return days;
    }
    // The lunation in progress on the first date began up to 30 days before; the last
    // lunar day may end a day or more after the last date (at high latitudes, days).
    const LocalDateTime from = AddDays(first, -32);
    const LocalDateTime to = AddDays(last, 36);

    // New moons: each from the table of its own local year, as a birth that year sees it;
    // a year outside the span lends its table only for what the span's years lack.
    std::map<int, PhaseMoments> tables;
    for (int y = first.year; y <= last.year; ++y) tables.emplace(y, FindPhaseMoments(y));
    std::vector<double> newMoons;
    auto known = [&](double mjd) {
        return std::any_of(newMoons.begin(), newMoons.end(), [mjd](double n) { return std::fabs(n - mjd) < 2.0; });
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [year, table] : tables) {
            for (int k = 0; k < kLunations; ++k) {
                const double n = table.NewMoonUT(k);
                const CalendarMoment m = MomentOf(place.zone, n);
                const bool own = m.local.year == year;
                if ((pass == 0) == own && !known(n)) newMoons.push_back(n);
            }
        }
    }
    std::sort(newMoons.begin(), newMoons.end());

    // Every rise of every local date of the range.
    std::vector<Rise> rises;
    const double lonRad = place.longitudeDeg * astro::RadiansPerDegree;
    const double latRad = place.latitudeDeg * astro::RadiansPerDegree;
    for (LocalDateTime d = from; DaysBetween(d, to) >= 0; d = AddDays(d, 1)) {
        const double dayStart = MidnightMjd(d) - ZoneOfDate(place.zone, d) / 24.0;
        const RiseSet rs = FindRiseSet(dayStart, lonRad, latRad);
        for (int k = 0; k < rs.riseCount; ++k) {
            rises.push_back({dayStart + rs.riseHours[static_cast<std::size_t>(k)] / 24.0, d});
        }
    }

    // Each lunation: day 1 from its new moon, then one more at the first rise after the
    // new moon of each date, up to the next new moon.
    struct Start {
        double mjdUT;
        int number;
        bool newMoon;
    };
    std::vector<Start> starts;
    for (std::size_t i = 0; i + 1 < newMoons.size(); ++i) {
        const double n = newMoons[i], next = newMoons[i + 1];
        starts.push_back({n, 1, true});
        int number = 1;
        const LocalDateTime* lastDate = nullptr;
        for (const Rise& r : rises) {
            if (r.mjdUT <= n || r.mjdUT >= next) continue;
            if (lastDate && lastDate->SameDate(r.date)) continue;  // a date counts once
            lastDate = &r.date;
            starts.push_back({r.mjdUT, ++number, false});
        }
    }
    if (!newMoons.empty()) starts.push_back({newMoons.back(), 1, true});

    const double firstMjd = MidnightMjd(first) - ZoneOfDate(place.zone, first) / 24.0;
    const LocalDateTime afterLast = AddDays(last, 1);
    const double endMjd = MidnightMjd(afterLast) - ZoneOfDate(place.zone, afterLast) / 24.0;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        if (starts[i + 1].mjdUT <= firstMjd || starts[i].mjdUT >= endMjd) continue;
        LunarDaySpan day;
        day.number = starts[i].number;
        day.begin = MomentOf(place.zone, starts[i].mjdUT);
        day.end = MomentOf(place.zone, starts[i + 1].mjdUT);
        day.beginsAtNewMoon = starts[i].newMoon;
        day.endsAtNewMoon = starts[i + 1].newMoon;
        days.push_back(day);
    }
    return days;
}

std::optional<LunarDayNow> LunarDayAt(const CalendarPlace& place, const LocalDateTime& moment) {
    // The moment on the universal clock, with the offset in force then.
    const double local = MidnightMjd(moment) + (moment.hour * 60 + moment.minute) / 1440.0;
    const double mjd = local - place.zone(local - place.zone(local) / 24.0) / 24.0;
    // A few dates round the moment hold the day and the next, but where the Moon stays
    // below the horizon for days the next beginning can be weeks away.
    for (int ahead : {2, 40}) {
        const std::vector<LunarDaySpan> days = LunarDaysOfSpan(place, AddDays(moment, -1), AddDays(moment, ahead));
        for (std::size_t i = 0; i + 1 < days.size(); ++i) {
            // As at birth: a moment exactly at a new moon lies in the day it begins, one
            // exactly at a moonrise in the day that moonrise ends.
            const LunarDaySpan& d = days[i];
            const bool afterBegin = d.beginsAtNewMoon ? mjd >= d.begin.mjdUT : mjd > d.begin.mjdUT;
            const bool beforeEnd = d.endsAtNewMoon ? mjd < d.end.mjdUT : mjd <= d.end.mjdUT;
            if (afterBegin && beforeEnd) return LunarDayNow{days[i], days[i + 1]};
        }
    }
    return std::nullopt;
}

}  // namespace lunovid::lunar
