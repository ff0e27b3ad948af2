// SPDX-License-Identifier: GPL-3.0-or-later
#include "rise_set.h"

#include <cmath>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/numeric.h"
#include "lunovid/astro/timescale.h"

namespace lunovid::lunar {

using astro::RadiansPerDegree;

double SineAltitude(double dayStartMjdUT, double hour, double lonRad, double cosLat, double sinLat) {
    const double mjd = dayStartMjdUT + hour / 24.0;
    const double T = (mjd - astro::J2000Mjd) / astro::DaysPerJulianCentury;
    const astro::EquatorialDirection moon = astro::ApproximateMoon(T);
    const double hourAngle = astro::GreenwichSiderealTime(mjd) + lonRad - moon.rightAscension;
    return std::sin(moon.declination) * sinLat +
           std::cos(moon.declination) * cosLat * std::cos(hourAngle);
}

RiseSet FindRiseSet(double dayStartMjdUT, double lonRad, double latRad) {
    // Standard altitude of the Moon's centre: +8 arcminutes.
    static const double sinStandardAltitude = std::sin(0.13333333333333333 * RadiansPerDegree);

    const double cosLat = std::cos(latRad);
    const double sinLat = std::sin(latRad);
    auto y = [&](double hour) {
        return SineAltitude(dayStartMjdUT, hour, lonRad, cosLat, sinLat) - sinStandardAltitude;
    };

    RiseSet r;
    auto rise = [&r](double hour) {
        if (!r.riseFound) r.riseHour = hour;
        r.riseFound = true;
        r.riseHours[static_cast<std::size_t>(r.riseCount++)] = hour;
    };
    auto set = [&r](double hour) {
        if (!r.setFound) r.setHour = hour;
        r.setFound = true;
    };
    double yMinus = y(0.0);
    r.aboveAtStart = yMinus > 0.0;
    astro::Quadratic q;
    for (double hour = 1.0; hour < 25.0; hour += 2.0) {
        const double y0 = y(hour);
        const double yPlus = y(hour + 1.0);
        astro::QuadraticThroughThree(yMinus, y0, yPlus, q);
        if (q.count == 1) {
            if (yMinus < 0.0) {
                rise(hour + q.root1);
            } else {
                set(hour + q.root1);
            }
        } else if (q.count == 2) {
            // Below the threshold at the extremum: it sets first and rises again.
            if (q.ye < 0.0) {
                set(hour + q.root1);
                rise(hour + q.root2);
            } else {
                rise(hour + q.root1);
                set(hour + q.root2);
            }
        }
        yMinus = yPlus;
    }
    return r;
}

MoonriseSearch PrepareMoonriseSearch(const LocalDateTime& precedingNewMoon, double latitudeDeg,
                                     double longitudeDeg, double zoneOffsetDays) {
    MoonriseSearch s;
    s.firstDate = {precedingNewMoon.year, precedingNewMoon.month, precedingNewMoon.day, 0, 0};
    s.newMoonExact = precedingNewMoon.ToTDateTime().days;
    s.zoneOffsetDays = zoneOffsetDays;
    s.lonRad = longitudeDeg * RadiansPerDegree;
    s.latRad = latitudeDeg * RadiansPerDegree;
    s.dayStartMjdUT = astro::CalendarToMjd(s.firstDate.year, s.firstDate.month, s.firstDate.day, 0, 0, 0.0) -
                      zoneOffsetDays;
    return s;
}

}  // namespace lunovid::lunar
