// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculation.h"

#include <algorithm>
#include <cmath>

namespace lunovid::lunar {

std::optional<std::string> CheckBirthInput(const BirthInput& in) {
    const LocalDateTime& b = in.birth;
    if (!IsValidDate(b.year, b.month, b.day)) return "date: no such date (years 1583 to 9999)";
    if (b.hour < 0 || b.hour > 23 || b.minute < 0 || b.minute > 59) return "time: no such time of day";
    if (!std::isfinite(in.zoneHours) || in.zoneHours < -12.0 || in.zoneHours > 14.0)
        return "zone: must lie between -12 and +14 hours";
    if (!std::isfinite(in.latitudeDeg) || std::fabs(in.latitudeDeg) > 90.0)
        return "latitude: must lie between -90 and 90 degrees";
    if (!std::isfinite(in.longitudeDeg) || std::fabs(in.longitudeDeg) > 180.0)
        return "longitude: must lie between -180 and 180 degrees";
    return std::nullopt;
}

std::optional<LocalDateTime> PrecedingNewMoon(const NewMoonTable& table, const LocalDateTime& birth) {
    std::optional<LocalDateTime> found;
    const TDateTime b = birth.ToTDateTime();
    for (const LocalDateTime& n : table.newMoons) {
        if (n.ToTDateTime() <= b) found = n;
    }
    return found;
}

LunarDayResult CalculateLunarDay(const BirthInput& in, const CalculationOptions& options) {
    const double zoneOffsetDays = in.zoneHours / 24.0;
    LunarDayResult r;
    r.newMoons = options.phases ? LocalNewMoons(*options.phases, zoneOffsetDays, options.print)
                                : NewMoonsOfYear(in.birth.year, zoneOffsetDays, options.print);
    r.precedingNewMoon = PrecedingNewMoon(r.newMoons, in.birth);
    if (!r.precedingNewMoon) return r;
    const LocalDateTime& newMoon = *r.precedingNewMoon;
    const TDateTime birth = in.birth.ToTDateTime();

    // The dates run on until the first moonrise after the birth, or past the date of
    // the next new moon: either ends the birth's lunar day. At high latitudes that can
    // be many days away.
    int lastDate = kMaxMoonriseDays - 1;
    for (const LocalDateTime& next : r.newMoons.newMoons) {
        if (next.ToTDateTime() > birth) {
            lastDate = std::min(lastDate, DaysBetween(newMoon, next));
            break;
        }
    }
    const int listed = options.checkListing ? kMoonriseDays : 0;
    const MoonriseSearch search = PrepareMoonriseSearch(newMoon, in.latitudeDeg, in.longitudeDeg, zoneOffsetDays);
    bool ended = false;
    for (int i = 0; i < std::max(listed, lastDate + 1) && (i < listed || !ended); ++i) {
        const MoonriseEntry e = MoonriseOfDate(search, i, options.print);
        r.moonrises.push_back(e);
        if (e.rose && e.moment.ToTDateTime() >= birth && e.moment.ToTDateTime() > newMoon.ToTDateTime()) ended = true;
    }
    r.lunarDay = CountLunarDay(r.moonrises, newMoon, in.birth);
    return r;
}

std::optional<Boundary> NearestBoundary(const LunarDayResult& r, const LocalDateTime& birth) {
    if (!r.precedingNewMoon) return std::nullopt;
    const LocalDateTime& n = *r.precedingNewMoon;
    const TDateTime b = birth.ToTDateTime();
    Boundary start{Boundary::Event::NewMoon, n, 0};
    std::optional<Boundary> end;
    for (const MoonriseEntry& e : r.moonrises) {
        if (!e.rose || e.moment.ToTDateTime() <= n.ToTDateTime()) continue;
        if (e.moment.ToTDateTime() < b) {
            start = {Boundary::Event::Moonrise, e.moment, 0};
        } else {
            end = Boundary{Boundary::Event::Moonrise, e.moment, 0};
            break;
        }
    }
    for (const LocalDateTime& next : r.newMoons.newMoons) {
        if (next.ToTDateTime() > b && (!end || next.ToTDateTime() < end->moment.ToTDateTime())) {
            end = Boundary{Boundary::Event::NewMoon, next, 0};
            break;
        }
    }
    auto minutesTo = [&](const LocalDateTime& t) {
        return static_cast<int>(std::lround(std::fabs(t.ToTDateTime().days - b.days) * 1440.0));
    };
    start.minutes = minutesTo(start.moment);
    if (end) {
        end->minutes = minutesTo(end->moment);
        if (end->minutes < start.minutes) return end;
    }
    return start;
}

std::vector<std::string> NewMoonListing(const NewMoonTable& table) {
    std::vector<std::string> lines;
    lines.emplace_back("новолуния расчетного года");
    for (const LocalDateTime& n : table.newMoons) {
        lines.push_back(ListingText(n, n.hour == 0 && n.minute == 0));
    }
    lines.emplace_back(" ");
    return lines;
}

}  // namespace lunovid::lunar
