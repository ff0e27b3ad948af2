// SPDX-License-Identifier: GPL-3.0-or-later
// Moonrise and moonset of one local day at one place, with the low-precision Moon.
// Universal time throughout; hours count from the day start.
#pragma once

#include <array>

#include <optional>

#include "lunovid/astro/moon.h"
#include "lunovid/lunar/civil_dates.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::lunar {

// Sine of the Moon's geocentric altitude at dayStartMjdUT + hour/24.
// lonRad positive east; the latitude comes as its cosine and sine.
double SineAltitude(double dayStartMjdUT, double hour, double lonRad, double cosLat, double sinLat);

// Sine of the standard altitude of the Moon's centre, +8 arcminutes (the almanac
// convention for the Moon's rising; see rise_set.cpp).
double SineStandardAltitude();

// Where the Moon in direction v rises at the standard altitude: its right ascension and
// its hour angle of rising (radians), at a latitude given by its cosine and sine. Nothing
// when the cosine of that hour angle is not within +-limit: the Moon is near to staying
// up or down all day.
struct Rising {
    double rightAscension = 0.0;  // radians, (-pi, pi]
    double hourAngle = 0.0;       // radians, (0, pi): rising at minus this
};
std::optional<Rising> RisingOf(const astro::UnitVector& v, double cosLat, double sinLat, double limit);

inline constexpr int kWindowsPerDay = 12;
// The rises kept for a date: one a window, and a 25-hour date has a window more. A
// longer date (the clocks put back by a whole day) has more windows, but the Moon rises
// at most twice in a day, even where it grazes the horizon.
inline constexpr int kMaxRisesPerDate = kWindowsPerDay + 1;

// Within this latitude the Moon rises at least 24 hours after its last rise, so a date
// has one rise at most. Measured over 1900-2100 (every date at longitude 0, both
// hemispheres): the least interval is 24.020 hours at 58 degrees, 23.996 hours at 59.
inline constexpr double kOneRiseLatitudeDeg = 58.0;

// The rises and sets of one day, in hours from the day start (universal time), [0, 24]
// (to the date's length, for a date of another length).
struct RiseSet {
    double riseHour = 0.0;  // the first rise, meaningful only when riseFound
    double setHour = 0.0;   // the first set, meaningful only when setFound
    bool riseFound = false;
    bool setFound = false;
    bool aboveAtStart = false;
    // Every rise of the day in order: at high latitudes the Moon can rise shortly after
    // midnight, set, and rise again before the next midnight. One at most per window.
    int riseCount = 0;
    std::array<double, kMaxRisesPerDate> riseHours{};
};

// Crossings of the standard altitude +8' in twelve two-hour windows covering the
// whole day, so that no rise of the day is lost.
RiseSet FindRiseSet(double dayStartMjdUT, double lonRad, double latRad);

// The same over a date of any length in hours (23 or 25 where the clocks change): for
// 24 hours FindRiseSet itself, else windows of equal length, at most two hours each, all
// sampled exactly. A date ends where the next begins, and both sample that moment, so a
// rise there belongs to one of them.
RiseSet FindRiseSetOver(double dayStartMjdUT, double hours, double lonRad, double latRad);

// The rises of consecutive dates, each predicted from the ones before: where the Moon
// rises at most once a date (within 58 degrees of the equator) and the prediction holds,
// only the two-hour window round the predicted rise is sampled, with the same samples
// and the same parabola as the full scan, so the rise is the same number. Before any rise
// is seen there, the rise is foretold from the Moon's hour angle at noon. Any doubt (no
// rise where predicted, a rise near midnight, high latitudes) gets the full scan. Dates
// must be asked in order. Sets are left out on dates with a predicted rise; a date
// without a rise still says whether the Moon set or stayed up or down. The dates are the
// days of 24 hours from the first day start, or those of a place's civil clock, where a
// date of another length gets the full scan of FindRiseSetOver.
class RiseTracker {
public:
    RiseTracker(double firstDayStartMjdUT, double lonRad, double latRad, bool predict);
    RiseTracker(CivilDates& dates, double lonRad, double latRad, bool predict);
    RiseSet Date(int i);
    int FullScans() const { return fullScans_; }

private:
    struct Day {
        double start;   // universal time, ModifiedJulianDate
        double before;  // hours from the first day start
        double hours;   // its length
        bool ordinary;  // 24 hours on one offset
    };
    Day DayOf(int i);
    // The date's rise from the ones before, when they tell it for sure.
    std::optional<RiseSet> Predicted(const Day& day) const;
    RiseSet Remember(const Day& day, const RiseSet& r);

    CivilDates* dates_ = nullptr;
    double dayStart_, lonRad_, latRad_, cosLat_, sinLat_;
    bool predict_;
    bool haveLast_ = false, haveInterval_ = false;
    double lastRise_ = 0.0;  // hours from the first day start
    double interval_ = 0.0;  // hours between the last two rises
    int fullScans_ = 0;
};

struct MoonriseSearch {
    double dayStartMjdUT = 0.0;   // local midnight that begins the new moon's date
    double lonRad = 0.0;          // east positive, [-pi, pi]
    double latRad = 0.0;          // north positive, [-pi/2, pi/2]
    double zoneOffsetDays = 0.0;  // the birth's clock = UT + this
    double zoneHours = 0.0;       // the same in hours, east positive, -12 to +14
    LocalDateTime firstDate;      // the new moon's local date, 00:00
    double newMoonExact = 0.0;    // the new moon on the birth's clock, TDateTime days
    // The dates on the place's civil clock from firstDate on, when its history is known;
    // else every date is 24 hours on the birth's clock.
    CivilDates* civil = nullptr;
};

// latitudeDeg north positive, longitudeDeg east positive; zoneOffsetDays as above.
// newMoonExact is the new moon's minute until the caller sets the exact moment, and
// zoneHours comes from zoneOffsetDays until the caller sets the hours it was made of.
MoonriseSearch PrepareMoonriseSearch(const LocalDateTime& precedingNewMoon, double latitudeDeg, double longitudeDeg,
                                     double zoneOffsetDays);

}  // namespace lunovid::lunar
