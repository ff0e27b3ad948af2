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
    double hour = 1.0;
    double yMinus = y(0.0);
    r.aboveAtStart = yMinus > 0.0;
    astro::Quadratic q;
    do {
        const double y0 = y(hour);
        const double yPlus = y(hour + 1.0);
        astro::QuadraticThroughThree(yMinus, y0, yPlus, q);
        if (q.count == 1) {
            if (yMinus < 0.0) {
                r.riseHour = hour + q.root1;
                r.riseFound = true;
            } else {
                r.setHour = hour + q.root1;
                r.setFound = true;
            }
        } else if (q.count == 2) {
            if (q.ye < 0.0) {
                r.riseHour = hour + q.root2;
                r.setHour = hour + q.root1;
            } else {
                r.riseHour = hour + q.root1;
                r.setHour = hour + q.root2;
            }
            r.riseFound = true;
            r.setFound = true;
        }
        yMinus = yPlus;
        hour += 2.0;
    } while (!(hour == 25.0 || (r.riseFound && r.setFound)));
    return r;
}

MoonriseSearch PrepareMoonriseSearch(const LocalDateTime& precedingNewMoon, double latitudeDeg,
                                     double longitudeDeg, double zoneOffsetDays) {
    MoonriseSearch s;
    s.firstDate = {precedingNewMoon.year, precedingNewMoon.month, precedingNewMoon.day, 0, 0};
    s.zoneOffsetDays = zoneOffsetDays;
    s.lonRad = longitudeDeg * RadiansPerDegree;
    s.latRad = latitudeDeg * RadiansPerDegree;
    s.dayStartMjdUT = astro::CalendarToMjd(s.firstDate.year, s.firstDate.month, s.firstDate.day, 0, 0, 0.0) -
                      zoneOffsetDays;
    return s;
}

}  // namespace lunovid::lunar
