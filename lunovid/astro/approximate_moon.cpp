// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's direction for the moonrise search: the largest terms of the same lunar
// theory as moon.cpp (E. W. Brown's), rounded to whole arcseconds, with mean arguments
// to a millionth of a turn (1.3"). Over 1900-2100 its direction stays within 5.8' of
// the full theory's (measured at 19,000 moments against PreciseMoon, both on the
// same equator); with the +8' standard altitude it finds the rises of 60 cities within
// 0.6 minutes of PyEphem's (tests/lunar/rise_set_test.cpp).
#include <array>
#include <cmath>
#include <utility>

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

// Perturbations of the ecliptic longitude, the 14 largest of the theory's. Units:
// arcseconds; l, l', D, F integers.
constexpr std::array<ShortTerm, 14> kLongitudeTerms{{
    /* 1-10 */
    {22640, 1, 0, 0, 0},   // equation of the centre
    {-4586, 1, 0, -2, 0},  // evection
    {2370, 0, 0, 2, 0},    // variation
    {769, 2, 0, 0, 0},
    {-668, 0, 1, 0, 0},  // annual equation
    {-412, 0, 0, 0, 2},  // reduction to the ecliptic
    {-212, 2, 0, -2, 0},
    {-206, 1, 1, -2, 0},
    {192, 1, 0, 2, 0},
    {-165, 0, 1, -2, 0},
    /* 11-14 */
    {-125, 0, 0, 1, 0},  // parallactic inequality
    {-110, 1, 1, 0, 0},
    {148, 1, -1, 0, 0},
    {-55, 0, 0, -2, 2},
}};
static_assert(kLongitudeTerms.size() == 14);

// The N series of the latitude, its 7 largest terms (h = F - 2D written out). Units:
// arcseconds; l, l', D, F integers.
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

using Multiples = CosSin[4][5];  // l, l', D, F times -2..+2

// The sine of one term's argument, unrolled for that term: a zero multiple costs
// nothing, and the last factor needs only the sine of the sum.
template <ShortTerm kTerm>
double SineOfTerm(const Multiples& multiple) {
    constexpr int kMultiples[4] = {kTerm.l, kTerm.ls, kTerm.d, kTerm.f};
    constexpr int kLast = kMultiples[3] != 0 ? 3 : kMultiples[2] != 0 ? 2 : kMultiples[1] != 0 ? 1 : 0;
    CosSin cs{1.0, 0.0};
    bool started = false;
    for (int k = 0; k < kLast; ++k) {
        if (kMultiples[k] == 0) continue;
        const CosSin& f = multiple[k][kMultiples[k] + 2];
        cs = started ? SumCosSin(cs, f) : f;
        started = true;
    }
    const CosSin& f = multiple[kLast][kMultiples[kLast] + 2];
    return started ? cs.s * f.c + cs.c * f.s : f.s;
}

template <const auto& kTerms, std::size_t... I>
double SeriesSum(const Multiples& multiple, std::index_sequence<I...>) {
    return (0.0 + ... + (kTerms[I].sinArcsec * SineOfTerm<kTerms[I]>(multiple)));
}

// The mean arguments L0, l, l', D, F of the theory, to a millionth of a turn: turns at
// J2000 and turns per Julian century.
constexpr double kArgumentTurns[5] = {0.606433, 0.374897, 0.993133, 0.827361, 0.259086};
constexpr double kArgumentRates[5] = {1336.855225, 1325.552410, 99.997361, 1236.853086, 1342.227825};

// The direction from the cosines and sines of the mean arguments. The perturbations
// are small angles (under 0.15 rad), taken by their series. The latitude is the
// theory's 18520" sin S + N with S = F + (dL + 412" sin 2F + 541" sin l') in arcseconds.
UnitVector DirectionFromArguments(const CosSin (&argument)[5]) {
    // Ecliptic to equator for the fixed obliquity of J2000, 84381.448" = 23.43929111
    // degrees (IAU 1976: Lieske et al., Astron. Astrophys. 58, 1, 1977); it changes by
    // 47" a century, under 0.8' of declination over 1900-2100.
    static const CosSin kObliquity = CosSinOf(23.43929111 * RadiansPerDegree);

    // Cosines and sines of the multiples -2..+2 of l, l', D, F, by angle sums, so
    // that the 21 terms cost no trigonometric call of their own.
    CosSin multiple[4][5];
    for (int k = 0; k < 4; ++k) {
        const CosSin one = argument[k + 1];
        const CosSin two = SumCosSin(one, one);
        multiple[k][0] = {two.c, -two.s};
        multiple[k][1] = {one.c, -one.s};
        multiple[k][2] = {1.0, 0.0};
        multiple[k][3] = one;
        multiple[k][4] = two;
    }
    const double dL =
        SeriesSum<kLongitudeTerms>(multiple, std::make_index_sequence<kLongitudeTerms.size()>{});  // arcsec

    // S = F + a small angle, arcseconds to radians.
    const double dS = (dL + 412.0 * multiple[3][4].s + 541.0 * multiple[1][3].s) / ArcsecondsPerRadian;
    const double sinS = SumCosSin(argument[4], SmallAngleCosSin(dS)).s;

    const double N = SeriesSum<kLatitudeTerms>(multiple, std::make_index_sequence<kLatitudeTerms.size()>{});  // arcsec

    // Longitude and latitude, arcseconds to radians; then ecliptic to equator.
    const CosSin lambda = SumCosSin(argument[0], SmallAngleCosSin(dL / ArcsecondsPerRadian));
    const CosSin beta = SmallAngleCosSin((18520.0 * sinS + N) / ArcsecondsPerRadian);

    const double x = beta.c * lambda.c, y = beta.c * lambda.s, z = beta.s;
    return {x, kObliquity.c * y - kObliquity.s * z, kObliquity.s * y + kObliquity.c * z};
}

// The arguments' motion in a whole number of hours 0..24, turned once.
struct HourTurns {
    CosSin turn[25][5];
    HourTurns() {
        for (int h = 0; h <= 24; ++h) {
            for (int k = 0; k < 5; ++k) turn[h][k] = Turn(k, h);
        }
    }
    static CosSin Turn(int k, double hour) {
        // Hours to Julian centuries, times turns per century, to radians.
        return CosSinOf(TwoPi * kArgumentRates[k] * (hour / 24.0 / DaysPerJulianCentury));
    }
};

}  // namespace

UnitVector ApproximateMoonVector(double T) {
    CosSin argument[5];
    for (int k = 0; k < 5; ++k)
        argument[k] = CosSinOf(TwoPi * FractionalPart(kArgumentTurns[k] + kArgumentRates[k] * T));
    return DirectionFromArguments(argument);
}

ApproximateMoonDay::ApproximateMoonDay(double dayStartMjdUT) {
    const double T = (dayStartMjdUT - J2000Mjd) / DaysPerJulianCentury;
    for (int k = 0; k < 5; ++k) start_[k] = CosSinOf(TwoPi * FractionalPart(kArgumentTurns[k] + kArgumentRates[k] * T));
}

UnitVector ApproximateMoonDay::At(double hour) const {
    static const HourTurns kHours;
    CosSin argument[5];
    const bool tabled = hour >= 0.0 && hour <= 24.0 && hour == std::floor(hour);
    for (int k = 0; k < 5; ++k) {
        const CosSin turn = tabled ? kHours.turn[static_cast<int>(hour)][k] : HourTurns::Turn(k, hour);
        argument[k] = SumCosSin(start_[k], turn);
    }
    return DirectionFromArguments(argument);
}

EquatorialDirection ApproximateMoon(double T) {
    const UnitVector v = ApproximateMoonVector(T);
    return {ReduceModulo(std::atan2(v.y, v.x), TwoPi), std::atan2(v.z, std::hypot(v.x, v.y))};
}

}  // namespace lunovid::astro
