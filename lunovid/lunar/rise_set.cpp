// SPDX-License-Identifier: GPL-3.0-or-later
#include "rise_set.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {

using astro::RadiansPerDegree;

namespace {

double MjdOf(double dayStartMjdUT, double hour) { return dayStartMjdUT + hour / 24.0; }

// meridian: cosine and sine of the local sidereal angle. cos(declination) cos(hour angle)
// is the Moon's component along the local meridian.
double SineAltitudeOf(const astro::UnitVector& moon, astro::CosSin meridian, double cosLat, double sinLat) {
    return moon.z * sinLat + cosLat * (moon.x * meridian.c + moon.y * meridian.s);
}

double SineAltitudeOf(const astro::UnitVector& moon, double mjd, double lonRad, double cosLat, double sinLat) {
    return SineAltitudeOf(moon, astro::CosSinOf(astro::GreenwichSiderealTime(mjd) + lonRad), cosLat, sinLat);
}

// The geocentric altitude of the Moon's centre when its upper limb touches the
// horizon, by the almanac convention for the Moon's rising (Explanatory Supplement to
// the Astronomical Almanac, 1992): h0 = -34' (refraction) - s (semi-diameter) + pi
// (horizontal parallax) = 0.7275 pi - 34', as s = 0.2725 pi. The mean parallax,
// 57.0', gives +7.5', taken as +8' (0.1333 degrees) for every date; the parallax runs
// from 54' to 61.5' (h0 from +5' to +11'), which the comparison with PyEphem's
// topocentric upper limb includes (tests/lunar/rise_set_test.cpp).
const double kSinStandardAltitude = std::sin(0.13333333333333333 * RadiansPerDegree);

// The Moon's altitude above the standard altitude at hours of one local date, as sines.
// Every search samples through this, so a given hour of a given date is always the
// same number, whichever search asks.
class DaySamples {
public:
    DaySamples(double dayStartMjdUT, double lonRad, double cosLat, double sinLat)
        : moon_(dayStartMjdUT), dayStart_(dayStartMjdUT), lon_(lonRad), cosLat_(cosLat), sinLat_(sinLat) {}

    double operator()(double hour) const { return Of(moon_.At(hour), hour); }
    double Of(const astro::UnitVector& v, double hour) const { return SineOf(v, hour) - kSinStandardAltitude; }
    double SineOf(const astro::UnitVector& v, double hour) const {
        return SineAltitudeOf(v, MjdOf(dayStart_, hour), lon_, cosLat_, sinLat_);
    }
    const astro::ApproximateMoonDay& Moon() const { return moon_; }
    double Longitude() const { return lon_; }
    double CosLat() const { return cosLat_; }
    double SinLat() const { return sinLat_; }

private:
    astro::ApproximateMoonDay moon_;
    double dayStart_, lon_, cosLat_, sinLat_;
};

// The Moon's unit vector interpolated through its values at 0, 12 and 24 hours of a
// date stays within 3.0e-4 (sum of the components' errors) of the series: measured at
// every hour of every date of 1900-2100, and of every third date of 1583-9999. An
// error e in the components moves a sample (a sine of altitude) by at most e, so ten
// times that, 3e-3, bounds the error of an interpolated sample. A parabola through
// three samples at -1, 0, +1 errs by at most 1.25 times their error (the Lebesgue
// constant of three equally spaced nodes).
constexpr double kInterpolationError = 3e-3;
constexpr double kParabolaError = 1.25 * kInterpolationError;

// The mean time from one moonrise to the next: the mean lunar day, 24 h times the
// synodic month (29.530589 days) over itself less one day, 24.8412 h.
constexpr double kMeanRiseIntervalHours = 24.84;

// A rise predicted from the last rises, or from the Moon's hour angle at noon, is
// taken when the rise found lies within this of the prediction. Within 58 degrees of
// the equator the interval between rises changes by 0.67 h at most from one to the
// next, and the noon forecast errs by 0.42 h at most (1900-2100); anything farther off
// goes to the full scan.
constexpr double kPredictionWindowHours = 1.5;

// How much shorter than the last intervals (and the mean) the next one may be: a rise
// this much before the date's end could be followed by a second one on the date. Over
// 1900-2100, where the rhythm is steady (two intervals of 23 to 27 h within 1.5 h of
// each other), the next interval falls short by at most 0.36 h within 55 degrees and
// 1.76 h beyond (up to 80; nearer the poles the rhythm is never steady).
constexpr double kIntervalMarginHours = 1.0;
constexpr double kFarIntervalMarginHours = 4.0;
constexpr double kSteadyIntervalLatitudeDeg = 55.0;

}  // namespace

double SineStandardAltitude() { return kSinStandardAltitude; }

std::optional<Rising> RisingOf(const astro::UnitVector& v, double cosLat, double sinLat, double limit) {
    const double c = (kSinStandardAltitude - sinLat * v.z) / (cosLat * std::hypot(v.x, v.y));
    if (!(std::fabs(c) < limit)) return std::nullopt;
    return Rising{std::atan2(v.y, v.x), std::acos(c)};
}

double SineAltitude(double dayStartMjdUT, double hour, double lonRad, double cosLat, double sinLat) {
    const DaySamples samples(dayStartMjdUT, lonRad, cosLat, sinLat);
    return samples.SineOf(samples.Moon().At(hour), hour);
}

namespace {

void AddRise(RiseSet& r, double hour) {
    if (!r.riseFound) r.riseHour = hour;
    r.riseFound = true;
    if (r.riseCount < kMaxRisesPerDate) r.riseHours[static_cast<std::size_t>(r.riseCount++)] = hour;
}

void AddSet(RiseSet& r, double hour) {
    if (!r.setFound) r.setHour = hour;
    r.setFound = true;
}

// The crossings of one window's parabola q through yMinus, y0, yPlus: its one root, a
// rise when the window starts below; or its two, set then rise when it dips below between
// them. hourOf turns a root in [-1, 1] into hours from the day start.
template <class HourOf>
void AddCrossings(const astro::Quadratic& q, double yMinus, HourOf hourOf, RiseSet& r) {
    if (q.count == 1) {
        if (yMinus < 0.0) {
            AddRise(r, hourOf(q.root1));
        } else {
            AddSet(r, hourOf(q.root1));
        }
    } else if (q.count == 2) {
        if (q.ye < 0.0) {
            AddSet(r, hourOf(q.root1));
            AddRise(r, hourOf(q.root2));
        } else {
            AddRise(r, hourOf(q.root1));
            AddSet(r, hourOf(q.root2));
        }
    }
}

// The crossings of the standard altitude in twelve two-hour windows, each window's
// parabola through the samples at its start, middle and end. A window whose parabola
// stays clear of the horizon by more than the interpolation error even through samples
// interpolated from the Moon's vectors at 0, 12 and 24 hours has no crossing with the
// exact samples either, and is passed over; every other window gets the exact samples,
// so the result is the same as with every sample exact. Without exactSets a window that
// plainly sets (above at its start, below at its end) is counted as a set without its
// moment.
RiseSet ScanDay(double dayStartMjdUT, double lonRad, double cosLat, double sinLat, bool exactSets) {
    const DaySamples samples(dayStartMjdUT, lonRad, cosLat, sinLat);
    std::array<double, 25> exact{};
    std::array<bool, 25> known{};
    std::array<double, 25> approx{};
    const astro::UnitVector anchors[3] = {samples.Moon().At(0.0), samples.Moon().At(12.0), samples.Moon().At(24.0)};
    for (int k = 0; k < 3; ++k) {
        exact[12 * k] = samples.Of(anchors[k], 12.0 * k);
        known[12 * k] = true;
    }
    // The meridian turns at the sidereal rate: one rotation per hour from midnight's.
    static const astro::CosSin kSiderealHour = astro::CosSinOf(astro::TwoPi * astro::kSiderealPerSolar / 24.0);
    astro::CosSin meridian = astro::CosSinOf(astro::GreenwichSiderealTime(MjdOf(dayStartMjdUT, 0.0)) + lonRad);
    for (int h = 0; h <= 24; ++h) {
        if (h > 0) meridian = astro::SumCosSin(meridian, kSiderealHour);
        if (known[h]) {
            approx[h] = exact[h];
            continue;
        }
        const double s = h / 12.0 - 1.0;
        auto q = [s](double a, double b, double c) { return b + 0.5 * s * (c - a) + 0.5 * s * s * (a - 2.0 * b + c); };
        const astro::UnitVector v{q(anchors[0].x, anchors[1].x, anchors[2].x),
                                  q(anchors[0].y, anchors[1].y, anchors[2].y),
                                  q(anchors[0].z, anchors[1].z, anchors[2].z)};
        approx[h] = SineAltitudeOf(v, meridian, cosLat, sinLat) - kSinStandardAltitude;
    }
    auto y = [&](int h) {
        if (!known[h]) {
            exact[h] = samples(h);
            known[h] = true;
        }
        return exact[h];
    };

    RiseSet r;
    r.aboveAtStart = exact[0] > 0.0;
    astro::Quadratic q;
    for (int k = 0; k < kWindowsPerDay; ++k) {
        const int h = 2 * k;
        // The interpolated parabola's least and greatest value on the window.
        const double a = approx[h], b = approx[h + 1], c = approx[h + 2];
        double low = std::min(a, c), high = std::max(a, c);
        const double curvature = 0.5 * (a + c) - b;
        if (curvature != 0.0) {
            const double xe = -0.25 * (c - a) / curvature;
            if (std::fabs(xe) < 1.0) {
                const double ye = b + 0.5 * xe * (c - a) + curvature * xe * xe;
                low = std::min(low, ye);
                high = std::max(high, ye);
            }
        }
        if (low > kParabolaError || high < -kParabolaError) continue;
        if (!exactSets && a > kInterpolationError && c < -kInterpolationError) {
            r.setFound = true;
            continue;
        }
        const double yMinus = y(h), y0 = y(h + 1), yPlus = y(h + 2);
        astro::QuadraticThroughThree(yMinus, y0, yPlus, q);
        const double hour = h + 1.0;
        AddCrossings(
            q, yMinus, [hour](double x) { return hour + x; }, r);
    }
    return r;
}

// A date of another length than 24 hours: windows of equal length, every sample exact.
RiseSet ScanDate(double dayStartMjdUT, double hours, double lonRad, double cosLat, double sinLat) {
    const DaySamples samples(dayStartMjdUT, lonRad, cosLat, sinLat);
    RiseSet r;
    double yMinus = samples(0.0);
    r.aboveAtStart = yMinus > 0.0;
    if (!(hours > 0.0)) return r;
    const int windows = std::max(1, static_cast<int>(std::ceil(hours / 2.0)));
    const double half = hours / (2.0 * windows);
    astro::Quadratic q;
    for (int k = 0; k < windows; ++k) {
        const double middle = (2 * k + 1) * half;
        const double y0 = samples(middle);
        const double yPlus = samples(k + 1 == windows ? hours : middle + half);
        astro::QuadraticThroughThree(yMinus, y0, yPlus, q);
        AddCrossings(
            q, yMinus, [middle, half](double x) { return middle + half * x; }, r);
        yMinus = yPlus;
    }
    return r;
}

}  // namespace

RiseSet FindRiseSet(double dayStartMjdUT, double lonRad, double latRad) {
    return ScanDay(dayStartMjdUT, lonRad, std::cos(latRad), std::sin(latRad), true);
}

RiseSet FindRiseSetOver(double dayStartMjdUT, double hours, double lonRad, double latRad) {
    if (hours == 24.0) return FindRiseSet(dayStartMjdUT, lonRad, latRad);
    return ScanDate(dayStartMjdUT, hours, lonRad, std::cos(latRad), std::sin(latRad));
}

namespace {

RiseSet OneRise(double hour) {
    RiseSet r;
    r.riseFound = true;
    r.riseHour = hour;
    r.riseCount = 1;
    r.riseHours[0] = hour;
    return r;
}

// The hour of the date's rise nearest its noon, from the Moon's hour angle then: the
// hour angle of rising comes round once in a mean lunar day. Within 58 degrees it is
// within 0.42 h of the rise found (200,000 dates of 1900-2100). Nothing when the cosine
// of the hour angle of rising exceeds 0.95, the Moon near to staying up or down all
// day: never within 58 degrees, where it stays under 0.89 (declinations to 28.7
// degrees), so that limit only guards.
std::optional<double> RiseNearNoon(const DaySamples& samples, double dayStartMjdUT) {
    const auto rising = RisingOf(samples.Moon().At(12.0), samples.CosLat(), samples.SinLat(), 0.95);
    if (!rising) return std::nullopt;
    const double hourAngle =
        astro::GreenwichSiderealTime(MjdOf(dayStartMjdUT, 12.0)) + samples.Longitude() - rising->rightAscension;
    const double untilRise = astro::ReduceModulo(-rising->hourAngle - hourAngle + astro::Pi, astro::TwoPi) - astro::Pi;
    // Radians of hour angle to hours after noon.
    return 12.0 + untilRise / astro::TwoPi * kMeanRiseIntervalHours;
}

}  // namespace

RiseTracker::RiseTracker(double firstDayStartMjdUT, double lonRad, double latRad, bool predict)
    : dayStart_(firstDayStartMjdUT),
      lonRad_(lonRad),
      latRad_(latRad),
      cosLat_(std::cos(latRad)),
      sinLat_(std::sin(latRad)),
      predict_(predict) {}

RiseTracker::RiseTracker(CivilDates& dates, double lonRad, double latRad, bool predict)
    : RiseTracker(dates[0].startMjdUT, lonRad, latRad, predict) {
    dates_ = &dates;
}

namespace {

// One two-hour window of a date, from hour 2k, with its parabola.
struct Window {
    int k = 0;
    double yMinus = 0.0, y0 = 0.0, yPlus = 0.0;
    astro::Quadratic q;

    bool Below() const { return yMinus < 0.0 && y0 < 0.0 && yPlus < 0.0; }
    bool Above() const { return yMinus > 0.0 && y0 > 0.0 && yPlus > 0.0; }
    bool Rises() const { return q.count == 1 && yMinus < 0.0; }
    double RiseHour() const { return 2.0 * k + 1.0 + q.root1; }
};

// The window from hour 2k, its ends already known or sampled.
Window WindowAt(const DaySamples& y, int k, std::optional<double> start, std::optional<double> end) {
    Window w;
    w.k = k;
    w.yMinus = start ? *start : y(2.0 * k);
    w.y0 = y(2.0 * k + 1.0);
    w.yPlus = end ? *end : y(2.0 * k + 2.0);
    astro::QuadraticThroughThree(w.yMinus, w.y0, w.yPlus, w.q);
    return w;
}

// The window of the predicted hour; when the Moon is still below there and climbing,
// the rise lies later, when it is already above, earlier: then the one next door.
Window WindowAround(const DaySamples& y, double predicted) {
    const int k = std::clamp(static_cast<int>(std::floor(predicted / 2.0)), 0, kWindowsPerDay - 1);
    const Window w = WindowAt(y, k, std::nullopt, std::nullopt);
    if (w.q.count == 0 && w.Below() && w.yPlus > w.yMinus && k + 1 < kWindowsPerDay) {
        return WindowAt(y, k + 1, w.yPlus, std::nullopt);
    }
    if (w.q.count == 0 && w.Above() && k > 0) return WindowAt(y, k - 1, std::nullopt, w.yMinus);
    return w;
}

}  // namespace

RiseTracker::Day RiseTracker::DayOf(int i) {
    if (!dates_) return {dayStart_ + i, i * 24.0, 24.0, true};
    const CivilDate& d = (*dates_)[i];
    return {d.startMjdUT, (d.startMjdUT - dayStart_) * 24.0, d.hours, d.ordinary};
}

RiseSet RiseTracker::Remember(const Day& day, const RiseSet& r) {
    // The Moon rose twice within 24 hours: no simple rhythm here.
    if (r.riseCount > 1 && day.ordinary) predict_ = false;
    for (int k = 0; k < r.riseCount; ++k) {
        const double rise = day.before + r.riseHours[static_cast<std::size_t>(k)];
        if (haveLast_) {
            interval_ = rise - lastRise_;
            haveInterval_ = true;
        }
        lastRise_ = rise;
        haveLast_ = true;
    }
    return r;
}

std::optional<RiseSet> RiseTracker::Predicted(const Day& day) const {
    // The mean time from one moonrise to the next, until two rises have been seen.
    const double interval = haveInterval_ ? interval_ : kMeanRiseIntervalHours;
    const bool fromHistory = predict_ && haveLast_ && interval > 23.0 && interval < 27.0;
    // Without a rise seen yet, within the latitudes of one rise a date at most, the rise
    // is foretold from the Moon's hour angle at noon.
    const bool fromNoon = predict_ && !haveLast_ && std::fabs(latRad_) <= kOneRiseLatitudeDeg * RadiansPerDegree;
    if (!fromHistory && !fromNoon) return std::nullopt;
    // Exactly the samples of the full scan: the same day start, the same hours.
    const DaySamples y(day.start, lonRad_, cosLat_, sinLat_);
    double predicted = 0.0;
    if (fromHistory) {
        predicted = lastRise_ + interval - day.before;
    } else {
        const std::optional<double> noon = RiseNearNoon(y, day.start);
        if (!noon) return std::nullopt;
        predicted = *noon;
    }
    const Window w = WindowAround(y, predicted);
    if (fromNoon) {
        // One rise a date at most here: the rise found is the date's.
        if (w.Rises() && std::fabs(w.RiseHour() - predicted) < kPredictionWindowHours) return OneRise(w.RiseHour());
        return std::nullopt;
    }
    // A second rise the same date needs less than a day from this one; any doubt of
    // that, or of the rhythm, goes to the full scan.
    // Far from the equator the interval changes by hours from one day to the next.
    const double margin = std::fabs(latRad_) > kSteadyIntervalLatitudeDeg * RadiansPerDegree ? kFarIntervalMarginHours
                                                                                             : kIntervalMarginHours;
    if (w.Rises()) {
        const double rise = w.RiseHour();
        const double now = day.before + rise - lastRise_;
        const double shortest = std::min({interval, now, kMeanRiseIntervalHours}) - margin;
        if (std::fabs(rise - predicted) < kPredictionWindowHours && rise + shortest >= 24.0 &&
            std::fabs(now - interval) < kPredictionWindowHours && now > 23.0) {
            return OneRise(rise);
        }
    } else if (w.q.count == 0 && w.k == kWindowsPerDay - 1 && w.Below() && w.yPlus > w.yMinus && predicted > 23.0 &&
               interval > 24.3 && std::fabs(latRad_) < 60.0 * RadiansPerDegree) {
        // Still below and climbing at midnight, the last rise more than a day back: the
        // Moon rises after this date, which has none. Up at the date's start, it set.
        RiseSet none;
        none.aboveAtStart = y(0.0) > 0.0;
        none.setFound = none.aboveAtStart;
        return none;
    }
    return std::nullopt;
}

RiseSet RiseTracker::Date(int i) {
    const Day day = DayOf(i);
    if (day.ordinary) {
        if (const std::optional<RiseSet> predicted = Predicted(day)) return Remember(day, *predicted);
    }
    ++fullScans_;
    if (!day.ordinary) return Remember(day, FindRiseSetOver(day.start, day.hours, lonRad_, latRad_));
    return Remember(day, ScanDay(day.start, lonRad_, cosLat_, sinLat_, false));
}

MoonriseSearch PrepareMoonriseSearch(const LocalDateTime& precedingNewMoon, double latitudeDeg, double longitudeDeg,
                                     double zoneOffsetDays) {
    MoonriseSearch s;
    s.firstDate = {precedingNewMoon.year, precedingNewMoon.month, precedingNewMoon.day, 0, 0};
    s.newMoonExact = precedingNewMoon.ToTDateTime().days;
    s.zoneOffsetDays = zoneOffsetDays;
    s.zoneHours = zoneOffsetDays * 24.0;
    s.lonRad = longitudeDeg * RadiansPerDegree;
    s.latRad = latitudeDeg * RadiansPerDegree;
    s.dayStartMjdUT =
        astro::CalendarToMjd(s.firstDate.year, s.firstDate.month, s.firstDate.day, 0, 0, 0.0) - zoneOffsetDays;
    return s;
}

}  // namespace lunovid::lunar
