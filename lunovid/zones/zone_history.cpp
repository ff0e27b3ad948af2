// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_history.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "lunovid/astro/timescale.h"

namespace lunovid::zones {

namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int month, int day) {
    y -= month <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool FormerUssr(std::string_view territory) {
    static constexpr std::array<std::string_view, 15> kRepublics = {"RU", "UA", "BY", "KZ", "UZ", "KG", "TJ", "TM",
                                                                    "AZ", "GE", "AM", "MD", "LV", "LT", "EE"};
    return std::find(kRepublics.begin(), kRepublics.end(), territory) != kRepublics.end();
}

class TableZoneHistory final : public ZoneHistory {
public:
    TableZoneHistory(std::string name, std::string territory, std::vector<Transition> transitions)
        : name_(std::move(name)), territory_(std::move(territory)), transitions_(std::move(transitions)) {}

    ClockState StateAt(std::int64_t unixSeconds) const override {
        auto it = After(unixSeconds);
        if (it != transitions_.begin()) --it;
        return {it->offsetSeconds, it->summerTime};
    }
    std::optional<std::int64_t> NextChangeAfter(std::int64_t unixSeconds) const override {
        const auto it = After(unixSeconds);
        if (it == transitions_.end()) return std::nullopt;
        return it->fromUnixSeconds;
    }
    const std::string& Name() const override { return name_; }
    const std::string& Territory() const override { return territory_; }

private:
    std::vector<Transition>::const_iterator After(std::int64_t unixSeconds) const {
        return std::upper_bound(transitions_.begin(), transitions_.end(), unixSeconds,
                                [](std::int64_t t, const Transition& tr) { return t < tr.fromUnixSeconds; });
    }

    std::string name_;
    std::string territory_;
    std::vector<Transition> transitions_;
};

}  // namespace

bool IsZoneName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    bool partStart = true;
    for (const char c : name) {
        if (c == '/') {
            if (partStart) return false;
            partStart = true;
            continue;
        }
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool allowed = letter || (c >= '0' && c <= '9') || c == '_' || c == '+' || c == '-';
        if (!allowed || (partStart && c == '-')) return false;
        partStart = false;
    }
    return !partStart;
}

std::shared_ptr<const ZoneHistory> TableZone(std::string name, std::string territory,
                                             std::vector<Transition> transitions) {
    if (transitions.empty()) return nullptr;
    const auto disorder = std::adjacent_find(
        transitions.begin(), transitions.end(),
        [](const Transition& a, const Transition& b) { return a.fromUnixSeconds >= b.fromUnixSeconds; });
    if (disorder != transitions.end()) return nullptr;
    return std::make_shared<TableZoneHistory>(std::move(name), std::move(territory), std::move(transitions));
}

std::vector<Transition> ZoneTransitions(const ZoneHistory& zone, std::int64_t from, std::int64_t to) {
    std::vector<Transition> out;
    if (from >= to) return out;
    ClockState state = zone.StateAt(from);
    out.push_back({from, state.offsetSeconds, state.summerTime});
    std::int64_t t = from;
    while (const auto next = zone.NextChangeAfter(t)) {
        if (*next <= t || *next >= to) break;
        t = *next;
        const ClockState now = zone.StateAt(t);
        // A change of the abbreviation alone is no change of the clock.
        if (now == state) continue;
        out.push_back({t, now.offsetSeconds, now.summerTime});
        state = now;
    }
    return out;
}

std::int64_t ReadingSeconds(const lunar::LocalDateTime& local) {
    return DaysFromCivil(local.year, local.month, local.day) * kDay + local.hour * 3600 + local.minute * 60;
}

PlaceZone ZoneOfPlace(const ZoneHistory& zone, const lunar::LocalDateTime& local) {
    // The reading taken as universal time: an offset o fits it when the zone has
    // offset o at the instant (reading - o).
    const std::int64_t reading = ReadingSeconds(local);
    // Clocks change at most once within a day round the reading.
    const int before = zone.OffsetAt(reading - kDay);
    const int after = zone.OffsetAt(reading + kDay);
    const bool beforeFits = zone.OffsetAt(reading - before) == before;
    const bool afterFits = after != before && zone.OffsetAt(reading - after) == after;

    PlaceZone z;
    z.name = zone.Name();
    z.uncertain = local.year < 1970 && FormerUssr(zone.Territory());
    int offset = before;
    if (!beforeFits && !afterFits) {
        z.kind = LocalTimeKind::Skipped;
    } else if (beforeFits && afterFits) {
        z.kind = LocalTimeKind::Repeated;
        // The summer time when one of the two is; otherwise the first occurrence.
        const bool firstSummer = zone.SummerTimeAt(reading - before);
        const bool secondSummer = zone.SummerTimeAt(reading - after);
        offset = firstSummer != secondSummer ? (firstSummer ? before : after) : std::max(before, after);
    } else {
        offset = beforeFits ? before : after;
    }
    z.offsetMinutes = offset / 60;
    // A skipped reading keeps the offset, and the flag, in force before the change.
    z.summerTime = zone.SummerTimeAt(z.kind == LocalTimeKind::Skipped ? reading - kDay : reading - offset);
    return z;
}

namespace {

// A moment of universal time (ModifiedJulianDate) to the second it falls in: a change at
// second s holds from its first millisecond on.
std::int64_t SecondOf(double mjdUT) {
    const std::int64_t ms = astro::UnixMillisecondsOfMjd(mjdUT);
    return ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
}

}  // namespace

lunar::ZoneAt ZoneAtOf(std::shared_ptr<const ZoneHistory> zone) {
    if (!zone) return {};
    return [zone = std::move(zone)](double mjdUT) { return zone->OffsetAt(SecondOf(mjdUT)) / 3600.0; };
}

lunar::ZoneAt CivilClockOf(std::shared_ptr<const ZoneHistory> zone) {
    if (!zone) return {};
    return [zone = std::move(zone)](double mjdUT) {
        // The dates of a lunation are asked for one after another, mostly within one
        // offset's time: each thread keeps the last offset with the span it holds for
        // (and the zone alive, so that its address names it).
        struct Held {
            std::shared_ptr<const ZoneHistory> zone;
            std::int64_t from = 0, until = 0;
            int minutes = 0;
        };
#if defined(__wasi__)
        // WebAssembly runs one thread here, and its C library ends no thread's objects.
        static Held held;
#else
        thread_local Held held;
#endif
        const std::int64_t second = SecondOf(mjdUT);
        if (held.zone != zone || second < held.from || second >= held.until) {
            held.zone = zone;
            held.from = second;
            held.until = zone->NextChangeAfter(second).value_or(std::numeric_limits<std::int64_t>::max());
            held.minutes = zone->OffsetAt(second) / 60;
        }
        return held.minutes / 60.0;
    };
}

std::string OffsetText(int minutes) { return lunar::OffsetText(minutes); }

}  // namespace lunovid::zones
