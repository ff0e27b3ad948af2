// SPDX-License-Identifier: GPL-3.0-or-later
#include "vector.h"

#include <cmath>

#include "numeric.h"

namespace lunovid::astro {

// Converts between spherical and cartesian coordinates and turns vectors about the x-axis. A
// vector built from spherical input starts with a filled cache; one built from x, y, z, as the
// matrix product builds it, leaves the cache to Spherical, which runs UpdateSpherical on the first
// request and keeps the result in mutable members.
Vector3::Vector3(const SphericalCoords& s)
    : x(std::cos(s.longitude) * s.radius * std::cos(s.latitude)),
      y(std::sin(s.longitude) * s.radius * std::cos(s.latitude)),
      z(std::sin(s.latitude) * s.radius),
      cache_(s),
      sphericalValid_(true) {}

void Vector3::UpdateSpherical() const {
    const double rho2 = x * x + y * y;
    cache_.radius = std::sqrt(rho2 + z * z);
    // On the z-axis atan2 would follow the signs of the zeros: atan2(0, -0.0) is pi. The longitude
    // is fixed at 0 there.
    if (x == 0.0 && y == 0.0) {
        cache_.longitude = 0.0;
    } else {
        cache_.longitude = std::atan2(y, x);
        if (cache_.longitude < 0.0) cache_.longitude += TwoPi;
    }
    const double rho = std::sqrt(rho2);
    cache_.latitude = (z == 0.0 && rho == 0.0) ? 0.0 : std::atan2(z, rho);
}

double Vector3::Spherical(SphericalComponent which) const {
    if (!sphericalValid_) {
        UpdateSpherical();
        sphericalValid_ = true;
    }
    switch (which) {
        case SphericalComponent::Latitude:
            return cache_.latitude;
        case SphericalComponent::Radius:
            return cache_.radius;
        default:
            return cache_.longitude;
    }
}

Matrix3 RotationX(double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Matrix3 r;
    r.m[0][0] = 1.0;
    r.m[1][1] = c;
    // With angle pi/2, c is about 0 and s is 1, so (0, 1, 0) becomes about (0, 0, -1).
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Vector3 operator*(const Matrix3& m, const Vector3& v) {
    const double in[3] = {v.x, v.y, v.z};
    double out[3];
    for (int i = 0; i < 3; ++i) {
        double sum = 0.0;
        for (int j = 0; j < 3; ++j) sum += m.m[i][j] * in[j];
        out[i] = sum;
    }
    return Vector3(out[0], out[1], out[2]);
}

}  // namespace lunovid::astro
