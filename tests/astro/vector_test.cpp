// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunovid/astro/vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lunovid/astro/numeric.h"

namespace lunovid::astro {
namespace {

using SC = SphericalComponent;

// Checks both ways into a Vector3: from x, y, z, where the spherical values are derived, and from
// SphericalCoords, where the given values are read back as they were. A rotation joins the two,
// since its result derives its angles afresh from the rotated x, y, z.
TEST(Vector3, SphericalFromCartesian) {
    struct Row {
        double x, y, z, longitude, latitude, radius;
    } const rows[] = {
        {0, 0, 0, 0, 0, 0},   {0, 0, 5, 0, Pi / 2, 5},      {0, 0, -5, 0, -Pi / 2, 5},
        {-1, 0, 0, Pi, 0, 1}, {0, -1, 0, 3 * Pi / 2, 0, 1}, {1, 0, 0, 0, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << "," << r.z);
        const Vector3 v(r.x, r.y, r.z);
        EXPECT_DOUBLE_EQ(v.Spherical(SC::Longitude), r.longitude);
        EXPECT_DOUBLE_EQ(v.Spherical(SC::Latitude), r.latitude);
        EXPECT_DOUBLE_EQ(v.Spherical(SC::Radius), r.radius);
    }
    EXPECT_DOUBLE_EQ(Vector3().Spherical(static_cast<SC>(7)), 0.0);
}

TEST(Vector3, CacheKeepsGivenValuesUntilRecomputed) {
    const Vector3 v(SphericalCoords{7.0, 0.1, 2.0});
    EXPECT_EQ(v.Spherical(SC::Longitude), 7.0);
    EXPECT_EQ(v.Spherical(static_cast<SC>(5)), 7.0);  // unknown selector: longitude
    // Turning by zero keeps x, y, z exactly but drops the given longitude, so 7.0 comes back
    // folded into one turn, about 0.717.
    const Vector3 w = RotationX(0.0) * v;
    EXPECT_NEAR(w.Spherical(SC::Longitude), 7.0 - TwoPi, 1e-12);
    EXPECT_EQ(w.x, v.x);
    EXPECT_EQ(w.y, v.y);
    EXPECT_EQ(w.z, v.z);

    // Deriving the radius from x = -2 would give +2, so the sign shows that the given value was
    // kept.
    const Vector3 negative(SphericalCoords{0.0, 0.0, -2.0});
    EXPECT_EQ(negative.Spherical(SC::Radius), -2.0);
    EXPECT_EQ(negative.x, -2.0);
}

TEST(RotationX, EclipticToEquator) {
    const double eps = 23.43929111 * RadiansPerDegree;
    // At longitude 90 degrees the ecliptic stands highest above the equator, so the latitude must
    // equal eps; the negative angle turns +y towards +z.
    const Vector3 eq = RotationX(-eps) * Vector3(SphericalCoords{Pi / 2, 0.0, 1.0});
    EXPECT_NEAR(eq.Spherical(SC::Longitude), Pi / 2, 1e-12);
    EXPECT_NEAR(eq.Spherical(SC::Latitude), eps, 1e-12);
}

}  // namespace
}  // namespace lunovid::astro
