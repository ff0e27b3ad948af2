// SPDX-License-Identifier: GPL-3.0-or-later
// Cartesian vectors that keep their spherical form, and the rotation about the x-axis.
// Angles in radians; the radius is in whatever unit the vector carries.
#pragma once

namespace lunovid::astro {

struct SphericalCoords {
    double longitude = 0.0;  // radians, not reduced
    double latitude = 0.0;   // radians
    double radius = 0.0;
};

enum class SphericalComponent : int { Longitude = 0, Latitude = 1, Radius = 2 };

class Vector3 {
public:
    Vector3() = default;
    Vector3(double x, double y, double z) : x(x), y(y), z(z) {}
    // The cache keeps s exactly as given; the cartesian components follow from it.
    explicit Vector3(const SphericalCoords& s);

    // Fills the cache from x, y, z on first use. Longitude in [0, 2 pi) when recomputed;
    // any selector other than Latitude or Radius gives the longitude.
    double Spherical(SphericalComponent which) const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

private:
    void UpdateSpherical() const;

    mutable SphericalCoords cache_{};
    mutable bool sphericalValid_ = false;
};

// 3x3, row-major; element (i, j) is row i, column j. Default: all zero.
struct Matrix3 {
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// Coordinates of a fixed vector in a frame turned by +angle about the x-axis.
Matrix3 RotationX(double angle);

// The product's spherical form is computed afresh on first demand.
Vector3 operator*(const Matrix3& m, const Vector3& v);

}  // namespace lunovid::astro
