// SPDX-License-Identifier: GPL-3.0-or-later
// The reference positions below are values of the theories themselves, kept as the check
// that every row of the series stays typed right: each tolerance lies far below what
// one changed digit of the smallest coefficient moves. The theories against the sky
// are checked elsewhere: every new moon of 2000-2030 against Astronomy Engine
// (tests/lunar/new_moons_test.cpp), moonrises against PyEphem (rise_set_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/numeric.h"
#include "lunovid/astro/sun.h"

namespace lunovid::astro {
namespace {

using SC = SphericalComponent;

TEST(PreciseMoon, ReferencePositions) {
    // Radians; 1e-10 rad is 2e-5", below the 0.001" of the coefficients' last digit.
    struct Row {
        double T, longitude, latitude, tolerance;
    } const rows[] = {
        {0.0, 3.8976502141, 0.0902495945, 1e-10},  // the theory's own value at J2000
        {0.1, 1.8016678245, 0.0126390917, 1e-10},  // the theory's own value at 2010
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.T);
        const Vector3 m = PreciseMoon(r.T);
        EXPECT_NEAR(m.Spherical(SC::Longitude), r.longitude, r.tolerance);
        EXPECT_NEAR(m.Spherical(SC::Latitude), r.latitude, r.tolerance);
        // The distance stays within the Moon's extreme perigee and apogee (356,400 and
        // 406,700 km), in kilometres.
        EXPECT_GT(m.Spherical(SC::Radius), 356000.0);
        EXPECT_LT(m.Spherical(SC::Radius), 407000.0);
    }
    // The first row's longitude in degrees, to its last digit.
    EXPECT_NEAR(PreciseMoon(0.0).Spherical(SC::Longitude) / RadiansPerDegree, 223.3189073, 1e-7);
}

TEST(PreciseMoon, LongitudeAlwaysInOneTurn) {
    for (double T = -1.0; T < 1.0; T += 0.000731) {
        const double l = PreciseMoon(T).Spherical(SC::Longitude);
        ASSERT_GE(l, 0.0);
        ASSERT_LT(l, TwoPi);
    }
}

TEST(PreciseSun, ReferencePositions) {
    // The theory's own values (latitude not kept at 2010). Tolerances: 1e-9 rad
    // (0.0002") and 1e-9 AU, below the 0.01" and 0.01e-6 AU of the coefficients' last
    // digit; 0.001" for the latitude.
    struct Row {
        double T, longitude, latitudeArcsec, radiusAu;
    } const rows[] = {
        {0.0, 4.893509906, 3.711e-6 * ArcsecondsPerRadian, 0.983326847},  // J2000
        {0.1, 4.894795357, NAN, 0.983302461},                             // 2010
        {-0.25, 4.890231854, -0.77766, 0.983293282},                      // 1975
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.T);
        const Vector3 s = PreciseSun(r.T);
        EXPECT_NEAR(s.Spherical(SC::Longitude), r.longitude, 1e-9);
        EXPECT_NEAR(s.Spherical(SC::Radius), r.radiusAu, 1e-9);
        if (!std::isnan(r.latitudeArcsec)) {
            EXPECT_NEAR(s.Spherical(SC::Latitude) * ArcsecondsPerRadian, r.latitudeArcsec, 1e-3);
        }
    }
    // At T = 0: latitude +0.76546" from the planets and the Moon's 0.576 sin G, the
    // theory's own value to its last digit.
    EXPECT_NEAR(PreciseSun(0.0).Spherical(SC::Latitude) * ArcsecondsPerRadian, 0.76546, 1e-5);
}

TEST(ApproximateMoon, ReferenceDirections) {
    // The short series' own values, radians. Tolerance 1e-9 rad (0.0002"), below the
    // 1" of its coefficients.
    struct Row {
        double T, ra, dec;
    } const rows[] = {
        {0.0, 3.882474546, -0.190302121},
        {0.1, 1.822620166, 0.410293598},
        {-0.25, 2.505944200, 0.160261994},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.T);
        const EquatorialDirection d = ApproximateMoon(r.T);
        EXPECT_NEAR(d.rightAscension, r.ra, 1e-9);
        EXPECT_NEAR(d.declination, r.dec, 1e-9);
    }
    for (double T = -1.0; T < 1.0; T += 0.000917) {
        const double ra = ApproximateMoon(T).rightAscension;
        ASSERT_GE(ra, 0.0);
        ASSERT_LT(ra, TwoPi);
    }
}

}  // namespace
}  // namespace lunovid::astro
