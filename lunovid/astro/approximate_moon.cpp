// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cmath>

#include "moon.h"
#include "numeric.h"

namespace lunovid::astro {

namespace {

// Terms of the short lunar series: arcseconds times the sine of
// l l + ls l' + d D + f F (integer multipliers of the fundamental arguments).
struct ShortTerm {
    double sinArcsec;
    int l, ls, d, f;
};

// Perturbations of the ecliptic longitude.
constexpr std::array<ShortTerm, 14> kLongitudeTerms{{
    /* 1-10 */
    {22640, 1, 0, 0, 0},
    {-4586, 1, 0, -2, 0},
    {2370, 0, 0, 2, 0},
    {769, 2, 0, 0, 0},
    {-668, 0, 1, 0, 0},
    {-412, 0, 0, 0, 2},
    {-212, 2, 0, -2, 0},
    {-206, 1, 1, -2, 0},
    {192, 1, 0, 2, 0},
    {-165, 0, 1, -2, 0},
    /* 11-14 */
    {-125, 0, 0, 1, 0},
    {-110, 1, 1, 0, 0},
    {148, 1, -1, 0, 0},
    {-55, 0, 0, -2, 2},
}};
static_assert(kLongitudeTerms.size() == 14);

// The N series of the latitude (h = F - 2D written out).
constexpr std::array<ShortTerm, 7> kLatitudeTerms{{
    {-526, 0, 0, -2, 1},
    {44, 1, 0, -2, 1},
    {-31, -1, 0, -2, 1},
    {-23, 0, 1, -2, 1},
    {11, 0, -1, -2, 1},
    {-25, -2, 0, 0, 1},
    {21, -1, 0, 0, 1},
}};
static_assert(kLatitudeTerms.size() == 7);

}  // namespace

EquatorialDirection ApproximateMoon(double T) {
    // Ecliptic to equator for the fixed obliquity 23.43929111 degrees.
    static const Matrix3 kEclipticToEquator = RotationX(-23.43929111 * RadiansPerDegree);

    const double L0 = FractionalPart(0.606433 + 1336.855225 * T);  // revolutions
    const double l = TwoPi * FractionalPart(0.374897 + 1325.552410 * T);
    const double ls = TwoPi * FractionalPart(0.993133 + 99.997361 * T);
    const double D = TwoPi * FractionalPart(0.827361 + 1236.853086 * T);
    const double F = TwoPi * FractionalPart(0.259086 + 1342.227825 * T);

    // Cosines and sines of the multiples -2..+2 of each argument, by angle sums, so
    // that the 21 terms cost no trigonometric call of their own.
    CosSin multiple[4][5];
    const double angles[4] = {l, ls, D, F};
    for (int k = 0; k < 4; ++k) {
        const CosSin one{std::cos(angles[k]), std::sin(angles[k])};
        const CosSin two = SumCosSin(one, one);
        multiple[k][0] = {two.c, -two.s};
        multiple[k][1] = {one.c, -one.s};
        multiple[k][2] = {1.0, 0.0};
        multiple[k][3] = one;
        multiple[k][4] = two;
    }
    auto sineOf = [&](const ShortTerm& t) {
        CosSin cs = multiple[0][t.l + 2];
        cs = SumCosSin(cs, multiple[1][t.ls + 2]);
        cs = SumCosSin(cs, multiple[2][t.d + 2]);
        cs = SumCosSin(cs, multiple[3][t.f + 2]);
        return cs.s;
    };

    double dL = 0.0;  // arcsec
    for (const ShortTerm& t : kLongitudeTerms) dL += t.sinArcsec * sineOf(t);

    const double S = F + (dL + 412.0 * multiple[3][4].s + 541.0 * multiple[1][3].s) / ArcsecondsPerRadian;

    double N = 0.0;  // arcsec
    for (const ShortTerm& t : kLatitudeTerms) N += t.sinArcsec * sineOf(t);

    const double lambda = TwoPi * FractionalPart(L0 + dL / 1296000.0);
    const double beta = (18520.0 * std::sin(S) + N) / ArcsecondsPerRadian;

    const Vector3 equatorial = kEclipticToEquator * Vector3(SphericalCoords{lambda, beta, 1.0});
    return {equatorial.Spherical(SphericalComponent::Longitude),
            equatorial.Spherical(SphericalComponent::Latitude)};
}

}  // namespace lunovid::astro
