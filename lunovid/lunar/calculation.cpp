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

namespace {

LunarDayResult CountFrom(const BirthInput& in, const NewMoonTable& table, int days, std::ostream* out) {
    LunarDayResult r;
    r.newMoons = table;
    r.precedingNewMoon = PrecedingNewMoon(table, in.birth);
    if (!r.precedingNewMoon) return r;
    const MoonriseSearch search = PrepareMoonriseSearch(*r.precedingNewMoon, in.latitudeDeg,
                                                        in.longitudeDeg, in.zoneHours / 24.0);
    // The dates up to the day after the birth hold every rise the count and the
    // boundary of the birth's lunar day can need.
    if (days <= 0) days = std::min(DaysBetween(*r.precedingNewMoon, in.birth) + 2, kMoonriseDays);
    r.moonrises = BuildMoonriseTable(search, days, out);
    r.lunarDay = CountLunarDay(r.moonrises, *r.precedingNewMoon, in.birth);
    return r;
}

}  // namespace

LunarDayResult CalculateLunarDay(const BirthInput& in, std::ostream* out) {
    const NewMoonTable table = NewMoonsOfYear(in.birth.year, in.zoneHours / 24.0, out);
    return CountFrom(in, table, kMoonriseDays, out);
}

LunarDayResult CalculateLunarDayFast(const BirthInput& in, const PhaseMoments& moments) {
    // Moonrises after the birth date cannot enter the count.
    return CountFrom(in, LocalNewMoons(moments, in.zoneHours / 24.0, nullptr), 0, nullptr);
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
