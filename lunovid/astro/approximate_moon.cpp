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
    const double obliquity = 23.43929111 * RadiansPerDegree;

    const double L0 = FractionalPart(0.606433 + 1336.855225 * T);  // revolutions
    const double l = TwoPi * FractionalPart(0.374897 + 1325.552410 * T);
    const double ls = TwoPi * FractionalPart(0.993133 + 99.997361 * T);
    const double D = TwoPi * FractionalPart(0.827361 + 1236.853086 * T);
    const double F = TwoPi * FractionalPart(0.259086 + 1342.227825 * T);

    auto argument = [&](const ShortTerm& t) { return t.l * l + t.ls * ls + t.d * D + t.f * F; };

    double dL = 0.0;  // arcsec
    for (const ShortTerm& t : kLongitudeTerms) dL += t.sinArcsec * std::sin(argument(t));

    const double S = F + (dL + 412.0 * std::sin(2.0 * F) + 541.0 * std::sin(ls)) / ArcsecondsPerRadian;

    double N = 0.0;  // arcsec
    for (const ShortTerm& t : kLatitudeTerms) N += t.sinArcsec * std::sin(argument(t));

    const double lambda = TwoPi * FractionalPart(L0 + dL / 1296000.0);
    const double beta = (18520.0 * std::sin(S) + N) / ArcsecondsPerRadian;

    const Vector3 equatorial = RotationX(-obliquity) * Vector3(SphericalCoords{lambda, beta, 1.0});
    return {equatorial.Spherical(SphericalComponent::Longitude),
            equatorial.Spherical(SphericalComponent::Latitude)};
}

}  // namespace lunovid::astro
