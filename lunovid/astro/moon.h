// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's position: E. W. Brown's lunar theory, truncated, for the new-moon search,
// and its largest terms for the moonrise search (sources and checks in moon.cpp and
// approximate_moon.cpp).
#pragma once

#include "numeric.h"
#include "vector.h"

namespace lunovid::astro {

// Geocentric ecliptic position, mean ecliptic and equinox of date.
// T: Julian centuries of ephemeris time from J2000.
// Result built from (longitude rad in [0, 2 pi), latitude rad, distance km).
Vector3 PreciseMoon(double T);
// Its longitude alone, the same number, for the phase search.
double PreciseMoonLongitude(double T);

struct EquatorialDirection {
    double rightAscension = 0.0;  // radians, [0, 2 pi)
    double declination = 0.0;     // radians, [-pi/2, pi/2]
};

// Low-precision direction of the Moon (no distance), mean equator of date with a fixed
// obliquity. T: Julian centuries of universal time from J2000.
EquatorialDirection ApproximateMoon(double T);

// The same direction as a unit vector: x towards the equinox, z towards the pole. The
// moonrise search needs no angles, so it skips their arc tangents.
struct UnitVector {
    double x = 0.0, y = 0.0, z = 0.0;  // each in [-1, 1], x^2 + y^2 + z^2 = 1
};
UnitVector ApproximateMoonVector(double T);

// The same at hours of one day: the arguments' cosines and sines at the day's start,
// turned by each hour's motion, spare the moonrise search most trigonometric calls.
// Agrees with ApproximateMoonVector to a few units in the last place.
class ApproximateMoonDay {
public:
    explicit ApproximateMoonDay(double dayStartMjdUT);
    UnitVector At(double hour) const;  // hours of universal time from the day's start

private:
    CosSin start_[5];  // L0, l, l', D, F at the day's start
};

}  // namespace lunovid::astro
