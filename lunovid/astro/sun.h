// SPDX-License-Identifier: GPL-3.0-or-later
// The Sun's position from S. Newcomb's theory of the Sun: elliptic motion of the Earth
// with planetary, lunar and long-period perturbations (source and check in sun.cpp).
#pragma once

#include "vector.h"

namespace lunovid::astro {

// Geocentric ecliptic position, mean ecliptic and equinox of date.
// T: Julian centuries from J2000 (the caller picks the time scale).
// Result built from (longitude rad in [0, 2 pi), latitude rad, distance AU).
Vector3 PreciseSun(double T);
// Its longitude alone, the same number, for the phase search.
double PreciseSunLongitude(double T);

}  // namespace lunovid::astro
