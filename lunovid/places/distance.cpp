// SPDX-License-Identifier: GPL-3.0-or-later
#include "distance.h"

#include <algorithm>
#include <cmath>

namespace lunovid::places {

double DistanceKm(double latitude1Deg, double longitude1Deg, double latitude2Deg, double longitude2Deg) {
    constexpr double kRad = 3.14159265358979323846 / 180;
    constexpr double kEarthRadiusKm = 6371.0;
    const double a = std::pow(std::sin((latitude2Deg - latitude1Deg) * kRad / 2), 2) +
                     std::cos(latitude1Deg * kRad) * std::cos(latitude2Deg * kRad) *
                         std::pow(std::sin((longitude2Deg - longitude1Deg) * kRad / 2), 2);
    // Rounding can put a just past 1 for points opposite each other.
    return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::min(1.0, a)));
}

}  // namespace lunovid::places
