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

std::optional<int> PrecedingNewMoon(const NewMoonTable& table, const LocalDateTime& birth) {
    std::optional<int> found;
    const double b = birth.ToTDateTime().days;
    for (int i = 0; i < kLunations; ++i) {
        if (table.exact[static_cast<std::size_t>(i)] <= b) found = i;
    }
    return found;
}

LunarDayResult CalculateLunarDay(const BirthInput& in, const CalculationOptions& options) {
    const double zoneOffsetDays = in.zoneHours / 24.0;
    LunarDayResult r;
    if (options.newMoons && !options.print) {
        r.newMoons = *options.newMoons;
    } else {
        r.newMoons = options.phases ? LocalNewMoons(*options.phases, zoneOffsetDays, options.print)
                                    : NewMoonsOfYear(in.birth.year, zoneOffsetDays, options.print);
    }
    const auto preceding = PrecedingNewMoon(r.newMoons, in.birth);
    if (!preceding) return r;
    r.precedingNewMoon = r.newMoons.newMoons[static_cast<std::size_t>(*preceding)];
    r.precedingNewMoonExact = r.newMoons.exact[static_cast<std::size_t>(*preceding)];
    const LocalDateTime& newMoon = *r.precedingNewMoon;
    const double birth = in.birth.ToTDateTime().days;

    // The dates run on until the first moonrise after the birth, or past the date of
    // the next new moon: either ends the birth's lunar day. At high latitudes that can
    // be many days away.
    int lastDate = kMaxMoonriseDays - 1;
    if (*preceding + 1 < kLunations) {
        const LocalDateTime& next = r.newMoons.newMoons[static_cast<std::size_t>(*preceding + 1)];
        lastDate = std::min(lastDate, DaysBetween(newMoon, next));
    }
    const int listed = options.checkListing ? kMoonriseDays : 0;
    MoonriseSearch search = PrepareMoonriseSearch(newMoon, in.latitudeDeg, in.longitudeDeg, zoneOffsetDays);
    search.newMoonExact = r.precedingNewMoonExact;
    bool ended = false;
    // Printing needs every date's full story (sets, always visible); counting needs rises.
    RiseTracker rises(search.dayStartMjdUT, search.lonRad, search.latRad, options.predictRises && !options.print);
    r.moonrises.reserve(static_cast<std::size_t>(std::max(listed, lastDate + 1)));
    for (int i = 0; i < std::max(listed, lastDate + 1) && (i < listed || !ended); ++i) {
        const MoonriseEntry e = MoonriseOfDate(search, i, rises, options.print);
        r.moonrises.push_back(e);
        if (e.rose && e.exact >= birth && e.exact > r.precedingNewMoonExact) ended = true;
    }
    r.lunarDay = CountLunarDay(r.moonrises, r.precedingNewMoonExact, in.birth);
    return r;
}

std::optional<Boundary> NearestBoundary(const LunarDayResult& r, const LocalDateTime& birth) {
    if (!r.precedingNewMoon) return std::nullopt;
    const double b = birth.ToTDateTime().days;
    struct Event {
        Boundary::Event kind;
        LocalDateTime shown;
        double exact;
    };
    Event start{Boundary::Event::NewMoon, *r.precedingNewMoon, r.precedingNewMoonExact};
    std::optional<Event> end;
    for (const MoonriseEntry& e : r.moonrises) {
        if (!e.rose || e.exact <= r.precedingNewMoonExact) continue;
        if (e.exact < b) {
            start = {Boundary::Event::Moonrise, e.moment, e.exact};
        } else {
            end = Event{Boundary::Event::Moonrise, e.moment, e.exact};
            break;
        }
    }
    for (int i = 0; i < kLunations; ++i) {
        const double next = r.newMoons.exact[static_cast<std::size_t>(i)];
        if (next > b && (!end || next < end->exact)) {
            end = Event{Boundary::Event::NewMoon, r.newMoons.newMoons[static_cast<std::size_t>(i)], next};
            break;
        }
    }
    auto boundary = [b](const Event& e) {
        return Boundary{e.kind, e.shown, static_cast<int>(std::lround(std::fabs(e.exact - b) * 1440.0))};
    };
    if (end && std::fabs(end->exact - b) < std::fabs(start.exact - b)) return boundary(*end);
    return boundary(start);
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
