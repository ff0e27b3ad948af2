// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/lunar/new_moons.h"
#include "lunovid/lunar/rise_set.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

namespace {

double MidnightMjd(const LocalDateTime& d) { return astro::CalendarToMjd(d.year, d.month, d.day, 0, 0, 0.0); }

CalendarMoment MomentOf(const ZoneAt& zone, double mjdUT) {
    CalendarMoment m;
    m.mjdUT = mjdUT;
    m.zoneHours = zone(mjdUT);
    const DateTimeFields f = RoundedDateTime(mjdUT + m.zoneHours / 24.0);
    m.local = {f.year, f.month, f.day, f.hour, f.minute};
    return m;
}

// The new moons of the tables' years, universal time, in order: each from the table of
// its own local year, as a birth that year sees it; another year's table lends only
// what those lack.
std::vector<double> NewMoonsOfTables(const std::map<int, PhaseMoments>& tables, const ZoneAt& zone) {
    std::vector<double> newMoons;
    auto known = [&](double mjd) {
        return std::any_of(newMoons.begin(), newMoons.end(), [mjd](double n) { return std::fabs(n - mjd) < 2.0; });
    };
    for (bool ownYear : {true, false}) {
        for (const auto& [year, table] : tables) {
            for (int k = 0; k < kLunations; ++k) {
                const double n = table.NewMoonUT(k);
                if ((CivilDateAt(zone, n).year == year) == ownYear && !known(n)) newMoons.push_back(n);
            }
        }
    }
    std::sort(newMoons.begin(), newMoons.end());
    return newMoons;
}

// The new moons from the last one at or before `from` to the first one after `to`
// (universal time): the lunations of the years from firstYear to lastYear, and of the
// years next to them where a lunation runs over. Empty only outside the calendar.
std::vector<double> NewMoonsAround(const ZoneAt& zone, double from, double to, int firstYear, int lastYear) {
    std::map<int, PhaseMoments> tables;
    for (int y = firstYear; y <= lastYear; ++y) tables.emplace(y, FindPhaseMoments(y));
    // A year's table runs from December of the year before to December or January after.
    for (int more = 0; more < 4; ++more) {
        std::vector<double> newMoons = NewMoonsOfTables(tables, zone);
        const auto before = std::find_if(newMoons.rbegin(), newMoons.rend(), [from](double n) { return n <= from; });
        const auto after = std::find_if(newMoons.begin(), newMoons.end(), [to](double n) { return n > to; });
        if (before != newMoons.rend() && after != newMoons.end()) {
            return std::vector<double>(before.base() - 1, after + 1);
        }
        const int year = before == newMoons.rend() ? tables.begin()->first - 1 : tables.rbegin()->first + 1;
        tables.emplace(year, FindPhaseMoments(year));
    }
    return {};
}

// The moonrises of a place's dates in universal time, each date searched once.
class DateRises {
public:
    DateRises(const CalendarPlace& place, const LocalDateTime& first)
        : dates_(place.zone, first),
          lonRad_(place.longitudeDeg * astro::RadiansPerDegree),
          latRad_(place.latitudeDeg * astro::RadiansPerDegree) {}

    const CivilDate& Date(int i) { return dates_[i]; }

    // The date whose span holds a moment, looked for from date `from` on.
    int Holding(double mjdUT, int from) {
        int i = from;
        while (i > 0 && dates_[i].startMjdUT > mjdUT) --i;
        while (dates_[i + 1].startMjdUT <= mjdUT) ++i;
        return i;
    }

    const std::vector<double>& Of(int i) {
        while (static_cast<int>(rises_.size()) <= i) {
            const CivilDate& d = dates_[static_cast<int>(rises_.size())];
            const RiseSet rs = FindRiseSetOver(d.startMjdUT, d.hours, lonRad_, latRad_);
            std::vector<double> rises;
            for (int k = 0; k < rs.riseCount; ++k) {
                rises.push_back(d.startMjdUT + rs.riseHours[static_cast<std::size_t>(k)] / 24.0);
            }
            rises_.push_back(std::move(rises));
        }
        return rises_[static_cast<std::size_t>(i)];
    }

private:
    CivilDates dates_;
    double lonRad_, latRad_;
    std::vector<std::vector<double>> rises_;
};

struct Start {
    double mjdUT;
    int number;
    bool newMoon;
};

// The beginnings of the lunar days: each lunation's day 1 at its new moon, then one
// more at every rise after the new moon, two on one date included, up to the next new
// moon. They stop at the first beginning after `until`, which ends the day in force then.
std::vector<Start> LunarDayStarts(const CalendarPlace& place, const std::vector<double>& newMoons, double until) {
    std::vector<Start> starts;
    DateRises rises(place, CivilDateAt(place.zone, newMoons.front()));
    int date = 0;
    for (std::size_t k = 0; k + 1 < newMoons.size(); ++k) {
        const double newMoon = newMoons[k], next = newMoons[k + 1];
        starts.push_back({newMoon, 1, true});
        date = rises.Holding(newMoon, date);
        for (int i = date; rises.Date(i).startMjdUT < next; ++i) {
            for (const double rise : rises.Of(i)) {
                if (rise >= next) break;
                // A rise on the moment two dates share, once.
                if (rise <= newMoon || rise <= starts.back().mjdUT) continue;
                starts.push_back({rise, starts.back().number + 1, false});
                if (rise > until) return starts;
            }
        }
    }
    starts.push_back({newMoons.back(), 1, true});
    return starts;
}

// The calendar's last moment in universal time: 31.12.9999 23:59 on the place's clock,
// or in universal time where that comes first, so that no moment shown on either clock
// has a year of five digits.
double LastMomentUT(const ZoneAt& zone) {
    const LocalDateTime end{kLastYear + 1, 1, 1, 0, 0};
    return std::min(CivilDates(zone, end)[0].startMjdUT, MidnightMjd(end)) - 1.0 / 1440.0;
}

// The lunar days between the beginnings that overlap from..to (universal time), none
// past the calendar's last moment.
std::vector<LunarDaySpan> DaysOverlapping(const ZoneAt& zone, const std::vector<Start>& starts, double from,
                                          double to) {
    const double last = LastMomentUT(zone);
    std::vector<LunarDaySpan> days;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        if (starts[i + 1].mjdUT <= from || starts[i].mjdUT >= to || starts[i].mjdUT >= last) continue;
        LunarDaySpan day;
        day.number = starts[i].number;
        day.begin = MomentOf(zone, starts[i].mjdUT);
        day.beginsAtNewMoon = starts[i].newMoon;
        if (starts[i + 1].mjdUT > last) {
            day.end = MomentOf(zone, last);
            day.endsAtCalendarEnd = true;
        } else {
            day.end = MomentOf(zone, starts[i + 1].mjdUT);
            day.endsAtNewMoon = starts[i + 1].newMoon;
        }
        days.push_back(day);
    }
    return days;
}

}  // namespace

std::vector<LunarDaySpan> LunarDaysOfSpan(const CalendarPlace& place, const LocalDateTime& first,
                                          const LocalDateTime& last) {
    if (!IsValidDate(first.year, first.month, first.day) || !IsValidDate(last.year, last.month, last.day) ||
        DaysBetween(first, last) < 0) {
        return {};
    }
    // From the first date's local midnight to the one that ends the last date.
    const double from = CivilDates(place.zone, first)[0].startMjdUT;
    const double to = CivilDates(place.zone, AddDays(last, 1))[0].startMjdUT;
    const std::vector<double> newMoons = NewMoonsAround(place.zone, from, to, first.year, last.year);
    if (newMoons.size() < 2) return {};
    return DaysOverlapping(place.zone, LunarDayStarts(place, newMoons, to), from, to);
}

std::optional<LunarDayNow> LunarDayAt(const CalendarPlace& place, double mjdUT) {
    const LocalDateTime date = CivilDateAt(place.zone, mjdUT);
    // The days round the moment hold the day and the next, unless its end lies beyond
    // them, as where the Moon stays below the horizon for days.
    LocalDateTime last = date;
    for (int tries = 0; tries < 2; ++tries) {
        const std::vector<LunarDaySpan> days = LunarDaysOfSpan(place, AddDays(date, -1), last);
        for (std::size_t i = 0; i < days.size(); ++i) {
            const LunarDaySpan& d = days[i];
            const bool afterBegin = d.beginsAtNewMoon ? mjdUT >= d.begin.mjdUT : mjdUT > d.begin.mjdUT;
            const bool beforeEnd = d.endsAtNewMoon ? mjdUT < d.end.mjdUT : mjdUT <= d.end.mjdUT;
            if (!afterBegin || !beforeEnd) continue;
            if (i + 1 < days.size()) return LunarDayNow{d, days[i + 1]};
            last = CivilDateAt(place.zone, d.end.mjdUT);
            break;
        }
    }
    return std::nullopt;
}

std::optional<LunarDayNow> LunarDayAt(const CalendarPlace& place, const LocalDateTime& moment) {
    // The reading on the universal clock: with the offset in force a day before or a day
    // after, whichever fits (both in an hour shown twice: the first; neither in one skipped:
    // the one before).
    const double reading = MidnightMjd(moment) + (moment.hour * 60 + moment.minute) / 1440.0;
    const double before = place.zone(reading - 1.0), after = place.zone(reading + 1.0);
    const double early = reading - before / 24.0, late = reading - after / 24.0;
    const bool earlyFits = place.zone(early) == before, lateFits = place.zone(late) == after;
    double mjd = early;
    if (earlyFits && lateFits) {
        mjd = std::min(early, late);
    } else if (lateFits) {
        mjd = late;
    }
    return LunarDayAt(place, mjd);
}

}  // namespace lunovid::lunar
