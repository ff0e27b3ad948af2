// SPDX-License-Identifier: GPL-3.0-or-later
// Shared constants and small numeric routines of the astronomy.
// Angles are radians unless a name says otherwise; nothing here keeps state.
#pragma once

#include <cmath>

namespace lunovid::astro {

inline constexpr double Pi = 3.141592653589793;
inline constexpr double TwoPi = 2.0 * Pi;
inline constexpr double RadiansPerDegree = Pi / 180.0;
inline constexpr double ArcsecondsPerRadian = 648000.0 / Pi;
inline constexpr double EarthRadiusKm = 6378.137;  // equatorial radius, GRS 80 (IUGG 1979)
inline constexpr double J2000Mjd = 51544.5;        // J2000.0, 2000-01-01 12:00 TT
inline constexpr double DaysPerJulianCentury = 36525.0;
inline constexpr double SecondsPerDay = 86400.0;

// x - floor(x), in [0, 1).
inline double FractionalPart(double x) { return x - std::floor(x); }

// y * FractionalPart(x / y): in [0, y) for y > 0, in (y, 0] for y < 0.
inline double ReduceModulo(double x, double y) { return y * FractionalPart(x / y); }

struct CosSin {
    double c = 1.0;  // cosine, [-1, 1]
    double s = 0.0;  // sine, [-1, 1]
};

inline CosSin CosSinOf(double radians) { return {std::cos(radians), std::sin(radians)}; }

// Cosine and sine of a small angle, |x| <= 0.2 rad, by their series: to an ulp, without
// a library call.
inline CosSin SmallAngleCosSin(double x) {
    const double x2 = x * x;
    const double s =
        x + x * x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800)))));
    const double c =
        1.0 +
        x2 * (-0.5 + x2 * (1.0 / 24 + x2 * (-1.0 / 720 + x2 * (1.0 / 40320 + x2 * (-1.0 / 3628800 + x2 / 479001600)))));
    return {c, s};
}

// Cosine and sine of a + b from those of a and b.
inline CosSin SumCosSin(double c1, double s1, double c2, double s2) { return {c1 * c2 - s1 * s2, s1 * c2 + c1 * s2}; }
inline CosSin SumCosSin(CosSin a, CosSin b) { return SumCosSin(a.c, a.s, b.c, b.s); }

// Parabola through samples at x = -1, 0, +1.
// count is the number of roots in [-1, +1]; when exactly one qualifies it is root1.
// root1/root2 are left as passed in when there is no real root.
// hasExtremum is false for three samples on a straight line: xe and ye are then 0.
struct Quadratic {
    double xe = 0.0;     // the extremum's x, any value (outside [-1, +1] too)
    double ye = 0.0;     // the parabola there, in the unit of the samples
    double root1 = 0.0;  // the root in [-1, +1] when count is 1, the lower when 2
    double root2 = 0.0;  // the higher root, in [-1, +1] when count is 2
    int count = 0;       // 0, 1 or 2
    bool hasExtremum = true;
};
void QuadraticThroughThree(double yMinus, double y0, double yPlus, Quadratic& q);

struct RootResult {
    double root = 0.0;  // in the unit of x, within [x1, x2]
    bool converged = false;
};

// Pegasus regula falsi on [x1, x2]; accuracy in the unit of x.
// No sign change between the ends (an end that is a root included) gives root = x1, not converged.
// At most 30 steps, so f is evaluated at most 32 times.
template <typename F>
RootResult FindRootInBracket(F&& f, double x1, double x2, double f1, double f2, double accuracy);

template <typename F>
RootResult FindRootInBracket(F&& f, double x1, double x2, double accuracy) {
    const double f1 = f(x1);
    return FindRootInBracket(f, x1, x2, f1, f(x2), accuracy);
}

// The same with f1 = f(x1) and f2 = f(x2) already known.
template <typename F>
RootResult FindRootInBracket(F&& f, double x1, double x2, double f1, double f2, double accuracy) {
    RootResult r{x1, false};
    if (f1 * f2 >= 0.0) return r;
    for (int step = 0; step < 30; ++step) {
        const double x3 = x2 - f2 / ((f2 - f1) / (x2 - x1));
        const double f3 = f(x3);
        if (f3 * f2 > 0.0) {
            f1 = f1 * f2 / (f2 + f3);
        } else {
            x1 = x2;
            f1 = f2;
        }
        x2 = x3;
        f2 = f3;
        r.root = std::fabs(f1) < std::fabs(f2) ? x1 : x2;
        r.converged = std::fabs(x2 - x1) <= accuracy;
        if (r.converged) break;
    }
    return r;
}

}  // namespace lunovid::astro
