// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's position: a truncated Brown lunar theory for the new-moon search,
// and a short series for the moonrise search.
#pragma once

#include "vector.h"

namespace lunovid::astro {

// Geocentric ecliptic position, mean ecliptic and equinox of date.
// T: Julian centuries of ephemeris time from J2000.
// Result built from (longitude rad in [0, 2 pi), latitude rad, distance km).
Vector3 PreciseMoon(double T);

struct EquatorialDirection {
    double rightAscension = 0.0;  // radians, [0, 2 pi)
    double declination = 0.0;    // radians, [-pi/2, pi/2]
};

// Low-precision direction of the Moon (no distance), mean equator of date with a fixed
// obliquity. T: Julian centuries of universal time from J2000.
EquatorialDirection ApproximateMoon(double T);

}  // namespace lunovid::astro
