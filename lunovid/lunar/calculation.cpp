// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculation.h"

#include <algorithm>
#include <cmath>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"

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

namespace {

// The rises strictly between two moonrises (universal time, MJD) at latitude latRad
// within kOneRiseLatitudeDeg: the Moon rises whenever its hour angle comes round to
// minus the hour angle of rising, so the rises are the whole turns of the sidereal
// angle, less the Moon's right ascension, plus that hour angle. Nothing when the
// turns are not plainly whole: more than 0.05 turn (72 minutes of hour angle) from a
// whole number. Between rises found by the search they lie within 0.0004 turn of a
// whole number (46,650 pairs 2 to 31 days apart, 1900-2100, within 58 degrees), and
// the count was right every time. The limit 0.99 on the cosine of the hour angle of rising is never
// reached within 58 degrees (it stays under 0.89) and only guards.
std::optional<int> RisesBetween(double mjdA, double mjdB, double latRad) {
    const double sinLat = std::sin(latRad), cosLat = std::cos(latRad);
    auto at = [&](double mjd) {
        return RisingOf(astro::ApproximateMoonVector((mjd - astro::J2000Mjd) / astro::DaysPerJulianCentury), cosLat,
                        sinLat, 0.99);
    };
    const auto a = at(mjdA), b = at(mjdB);
    if (!a || !b) return std::nullopt;
    const double days = mjdB - mjdA;
    // The right ascension's advance: its remainder of a turn, with the whole turns of
    // the mean motion (a tropical month of 27.3216 days), which it never strays from by
    // half a turn.
    const double advanced = astro::ReduceModulo(b->rightAscension - a->rightAscension, astro::TwoPi);
    const double mean = astro::TwoPi * days / 27.321582;
    const double rightAscension = advanced + astro::TwoPi * std::round((mean - advanced) / astro::TwoPi);
    const double sidereal = astro::TwoPi * astro::kSiderealPerSolar * days;
    const double turns =
        (sidereal - rightAscension + b->hourAngle - a->hourAngle) / astro::TwoPi;
    const double whole = std::round(turns);
    if (std::fabs(turns - whole) > 0.05) return std::nullopt;
    return static_cast<int>(whole) - 1;
}

}  // namespace

LunarDayResult CalculateLunarDay(const BirthInput& in, const CalculationOptions& options) {
    const double zoneOffsetDays = in.zoneHours / 24.0;
    LunarDayResult r;
    if (options.newMoons) {
        r.newMoons = *options.newMoons;
    } else {
        r.newMoons = options.phases ? LocalNewMoons(*options.phases, zoneOffsetDays)
                                    : NewMoonsOfYear(in.birth.year, zoneOffsetDays);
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
    auto add = [&](int i, RiseTracker& tracker) {
        const MoonriseEntry e = MoonriseOfDate(search, i, tracker);
        r.moonrises.push_back(e);
        if (e.rose && e.exact >= birth && e.exact > r.precedingNewMoonExact) ended = true;
        return e.rose;
    };
    const bool predict = options.predictRises;
    RiseTracker rises(search.dayStartMjdUT, search.lonRad, search.latRad, predict);
    // Counting alone takes a few dates round the new moon and the birth at most latitudes.
    r.moonrises.reserve(static_cast<std::size_t>(options.countOnly ? std::min(lastDate + 1, 8) : std::max(listed, lastDate + 1)));
    int i = 0;
    // Counting alone, within 58 degrees of the equator: the dates from the new moon's
    // up to its first rise and from two dates before the birth on; the rises of the
    // dates between are counted from the Moon's hour angle.
    if (options.countOnly && predict && listed == 0 && std::fabs(in.latitudeDeg) <= kOneRiseLatitudeDeg) {
        int first = -1;
        for (; i <= lastDate && !ended && first < 0; ++i) {
            if (add(i, rises)) first = i;
        }
        const int tailStart = DaysBetween(newMoon, in.birth) - 2;
        if (first >= 0 && !ended && tailStart > first + 1 && tailStart <= lastDate) {
            const std::size_t front = r.moonrises.size();
            // The moment of the only rise of a date, universal time.
            auto riseMjd = [&](int date, const MoonriseEntry& e) { return search.dayStartMjdUT + date + e.riseHours[0] / 24.0; };
            const double firstRise = riseMjd(first, r.moonrises.back());
            RiseTracker tail(search.dayStartMjdUT, search.lonRad, search.latRad, true);
            int next = -1;
            double nextRise = 0.0;
            for (int j = tailStart; j <= lastDate && !ended; ++j) {
                if (add(j, tail) && next < 0) {
                    next = j;
                    nextRise = riseMjd(j, r.moonrises.back());
                }
            }
            const std::optional<int> between =
                next < 0 ? std::nullopt : RisesBetween(firstRise, nextRise, search.latRad);
            if (between && *between >= 0 && *between <= next - first - 1) {
                r.risesLeftOut = *between;
                r.lunarDay = CountLunarDay(r.moonrises, r.precedingNewMoonExact, in.birth) + *between;
                return r;
            }
            // Unsure of the count: the dates between are searched after all.
            r.moonrises.resize(front);
            ended = false;
        }
    }
    for (; i < std::max(listed, lastDate + 1) && (i < listed || !ended); ++i) add(i, rises);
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

}  // namespace lunovid::lunar
