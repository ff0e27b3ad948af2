// SPDX-License-Identifier: GPL-3.0-or-later
// How far apart two places are, as the atlas and the place index compare them.
#pragma once

namespace lunovid::places {

// The great-circle distance in kilometres between two points given in degrees, on a
// sphere of the Earth's mean radius, 6371 km (haversine formula): within about 0.5 % of the
// distance on the ellipsoid, enough to tell whether two places are the same town.
double DistanceKm(double latitude1Deg, double longitude1Deg, double latitude2Deg, double longitude2Deg);

}  // namespace lunovid::places
