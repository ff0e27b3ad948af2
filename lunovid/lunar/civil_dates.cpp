// SPDX-License-Identifier: GPL-3.0-or-later
#include "civil_dates.h"

#include <cmath>

#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// The dates of a lunation and the next one's first: what a birth asks for.
constexpr std::size_t kLunationDates = 48;

double MidnightMjd(const LocalDateTime& d) { return astro::CalendarToMjd(d.year, d.month, d.day, 0, 0, 0.0); }

// The next date by its fields: a date is asked for at every step.
LocalDateTime NextDate(LocalDateTime d) {
    if (IsValidDate(d.year, d.month, d.day + 1)) {
        ++d.day;
    } else if (d.month < 12) {
        d = {d.year, d.month + 1, 1, 0, 0};
    } else {
        d = {d.year + 1, 1, 1, 0, 0};
    }
    return d;
}

}  // namespace

ZoneAt FixedZone(double hours) {
    return [hours](double) { return hours; };
}

double CivilDate::ReadingAt(double hoursFromStart, double zoneHoursThen) const {
    if (ordinary) return hoursFromStart;
    return startReading + hoursFromStart + (zoneHoursThen - zoneHours);
}

CivilDates::CivilDates(ZoneAt zone, const LocalDateTime& first)
    : zone_(std::move(zone)), firstMidnight_(MidnightMjd(first)), nextDate_{first.year, first.month, first.day, 0, 0} {
    // A day before the date's midnight on the universal clock the place's clock (at most
    // 16 hours east, as local mean times were) still shows an earlier date.
    const double from = firstMidnight_ - 1.0;
    next_ = StartOf(firstMidnight_, from, zone_(from));
    dates_.reserve(kLunationDates);
}

const CivilDate& CivilDates::operator[](int i) {
    while (static_cast<int>(dates_.size()) <= i) {
        const Start start = next_;
        CivilDate d;
        d.date = nextDate_;
        nextDate_ = NextDate(nextDate_);
        next_ = StartOf(firstMidnight_ + static_cast<double>(dates_.size() + 1), start.mjdUT, start.zoneHours);
        d.startMjdUT = start.mjdUT;
        d.zoneHours = start.zoneHours;
        d.startReading = start.reading;
        d.ordinary = start.atMidnight && next_.atMidnight && !next_.changedBefore;
        d.hours = d.ordinary ? 24.0 : (next_.mjdUT - start.mjdUT) * 24.0;
        dates_.push_back(d);
    }
    return dates_[static_cast<std::size_t>(i)];
}

// The first moment after `from` (whose clock, at offset fromZoneHours, shows a reading
// before the date) at which the clock shows the date's midnight (an MJD) or later. Each offset's clock reads
// midnight at one moment; the first such moment before which the offset did not change
// is the date's start, or else the change itself when it put the clock past midnight.
CivilDates::Start CivilDates::StartOf(double midnight, double fromMjdUT, double fromZoneHours) const {
    double at = fromMjdUT, zone = fromZoneHours;
    bool changed = false;
    // A few changes at most lie between two midnights; the guard only stops a clock
    // that changes all the time.
    for (int guard = 0; guard < 8; ++guard) {
        const double reads = midnight - zone / 24.0;
        if (reads <= at) {
            const bool exact = reads == at;
            return {at, zone, exact ? 0.0 : (at - reads) * 24.0, exact, changed};
        }
        if (zone_(reads) == zone) return {reads, zone, 0.0, true, changed};
        at = FirstChange(at, reads, zone);
        zone = zone_(at);
        changed = true;
    }
    return {at, zone, 0.0, false, true};
}

// The whole second at which the offset first differs from zoneHours, between from (at
// that offset) and to (at another one).
double CivilDates::FirstChange(double fromMjdUT, double toMjdUT, double zoneHours) const {
    double lo = fromMjdUT, hi = toMjdUT;
    while ((hi - lo) * kSecondsPerDay > 0.25) {
        const double mid = 0.5 * (lo + hi);
        (zone_(mid) == zoneHours ? lo : hi) = mid;
    }
    // Changes fall on whole seconds: the nearest one, found the same from any bracket.
    const double second = std::round(hi * kSecondsPerDay) / kSecondsPerDay;
    return zone_(second) != zoneHours ? second : hi;
}

LocalDateTime CivilDateAt(const ZoneAt& zone, double mjdUT) {
    const DateFields d = DateOf(mjdUT + zone(mjdUT) / 24.0);
    return {d.year, d.month, d.day, 0, 0};
}

}  // namespace lunovid::lunar
