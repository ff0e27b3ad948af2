// SPDX-License-Identifier: GPL-3.0-or-later
// The Sun's geocentric position from S. Newcomb's theory of the Sun (Tables of the Sun,
// Astronomical Papers prepared for the use of the American Ephemeris and Nautical
// Almanac, vol. VI, part I, Washington, 1895): the Earth's elliptic motion with the
// perturbations by Venus, Mars, Jupiter and Saturn, the terms of the Moon and the
// long-period terms, truncated to the terms below (coefficients to 0.01" and
// 0.01e-6 AU) and referred to J2000. Which printing the truncated coefficients were
// taken from is not recorded; the whole was checked with the Moon: every new moon of
// 2000-2030 agrees with an independent ephemeris (Astronomy Engine) within 6 s of time
// (tests/lunar/new_moons_test.cpp).
#include "sun.h"

#include <array>
#include <cmath>

#include "numeric.h"

namespace lunovid::astro {

namespace {

// One perturbation term: coefficients of cos and sin of i E + j P, where E is the
// Earth's mean anomaly and P the planet's. A row with p != 0 continues the row before
// it, times T (Julian centuries from J2000).
struct PlanetTerm {
    int i, j, p;
    double lonCosArcsec, lonSinArcsec;
    double radCosMicroAu, radSinMicroAu;
    double latCosArcsec, latSinArcsec;
};

// The tables of the perturbing planets. Units: longitude and latitude in arcseconds,
// radius in 0.000001 AU; i, j, p integers.

// Venus, with the equation of centre and its secular change (the rows with j = 0).
constexpr std::array<PlanetTerm, 23> kVenusTerms{{
    /* 1-10 */
    {1, 0, 0, -0.22, 6892.76, -16707.37, -0.54, 0, 0},
    {1, 0, 1, -0.06, -17.35, 42.04, -0.15, 0, 0},
    {1, 0, 2, -0.01, -0.05, 0.13, -0.02, 0, 0},
    {2, 0, 0, 0, 71.98, -139.57, 0, 0, 0},
    {2, 0, 1, 0, -0.36, 0.70, 0, 0, 0},
    {3, 0, 0, 0, 1.04, -1.75, 0, 0, 0},
    {0, -1, 0, 0.03, -0.07, -0.16, -0.07, 0.02, -0.02},
    {1, -1, 0, 2.35, -4.23, -4.75, -2.64, 0, 0},
    {1, -2, 0, -0.10, 0.06, 0.12, 0.20, 0.02, 0},
    {2, -1, 0, -0.06, -0.03, 0.20, -0.01, 0.01, -0.09},
    /* 11-20 */
    {2, -2, 0, -4.70, 2.90, 8.28, 13.42, 0.01, -0.01},
    {3, -2, 0, 1.80, -1.74, -1.44, -1.57, 0.04, -0.06},
    {3, -3, 0, -0.67, 0.03, 0.11, 2.43, 0.01, 0},
    {4, -2, 0, 0.03, -0.03, 0.10, 0.09, 0.01, -0.01},
    {4, -3, 0, 1.51, -0.40, -0.88, -3.36, 0.18, -0.10},
    {4, -4, 0, -0.19, -0.09, -0.38, 0.77, 0, 0},
    {5, -3, 0, 0.76, -0.68, 0.30, 0.37, 0.01, 0},
    {5, -4, 0, -0.14, -0.04, -0.11, 0.43, -0.03, 0},
    {5, -5, 0, -0.05, -0.07, -0.31, 0.21, 0, 0},
    {6, -4, 0, 0.15, -0.04, -0.06, -0.21, 0.01, 0},
    /* 21-30 */
    {6, -5, 0, -0.03, -0.03, -0.09, 0.09, -0.01, 0},
    {6, -6, 0, 0, -0.04, -0.18, 0.02, 0, 0},
    {7, -5, 0, -0.12, -0.03, -0.08, 0.31, -0.02, -0.01},
}};
static_assert(kVenusTerms.size() == 23);

constexpr std::array<PlanetTerm, 13> kMarsTerms{{
    /* 1-10 */
    {1, -1, 0, -0.22, 0.17, -0.21, -0.27, 0, 0},
    {1, -2, 0, -1.66, 0.62, 0.16, 0.28, 0, 0},
    {2, -2, 0, 1.96, 0.57, -1.32, 4.55, 0, 0.01},
    {2, -3, 0, 0.40, 0.15, -0.17, 0.46, 0, 0},
    {2, -4, 0, 0.53, 0.26, 0.09, -0.22, 0, 0},
    {3, -3, 0, 0.05, 0.12, -0.35, 0.15, 0, 0},
    {3, -4, 0, -0.13, -0.48, 1.06, -0.29, 0.01, 0},
    {3, -5, 0, -0.04, -0.20, 0.20, -0.04, 0, 0},
    {4, -4, 0, 0, -0.03, 0.10, 0.04, 0, 0},
    {4, -5, 0, 0.05, -0.07, 0.20, 0.14, 0, 0},
    /* 11-20 */
    {4, -6, 0, -0.10, 0.11, -0.23, -0.22, 0, 0},
    {5, -7, 0, -0.05, 0, 0.01, -0.14, 0, 0},
    {5, -8, 0, 0.05, 0.01, -0.02, 0.10, 0, 0},
}};
static_assert(kMarsTerms.size() == 13);

constexpr std::array<PlanetTerm, 12> kJupiterTerms{{
    /* 1-10 */
    {-1, -1, 0, 0.01, 0.07, 0.18, -0.02, 0, -0.02},
    {0, -1, 0, -0.31, 2.58, 0.52, 0.34, 0.02, 0},
    {1, -1, 0, -7.21, -0.06, 0.13, -16.27, 0, -0.02},
    {1, -2, 0, -0.54, -1.52, 3.09, -1.12, 0.01, -0.17},
    {1, -3, 0, -0.03, -0.21, 0.38, -0.06, 0, -0.02},
    {2, -1, 0, -0.16, 0.05, -0.18, -0.31, 0.01, 0},
    {2, -2, 0, 0.14, -2.73, 9.23, 0.48, 0, 0},
    {2, -3, 0, 0.07, -0.55, 1.83, 0.25, 0.01, 0},
    {2, -4, 0, 0.02, -0.08, 0.25, 0.06, 0, 0},
    {3, -2, 0, 0.01, -0.07, 0.16, 0.04, 0, 0},
    /* 11-20 */
    {3, -3, 0, -0.16, -0.03, 0.08, -0.64, 0, 0},
    {3, -4, 0, -0.04, -0.01, 0.03, -0.17, 0, 0},
}};
static_assert(kJupiterTerms.size() == 12);

constexpr std::array<PlanetTerm, 4> kSaturnTerms{{
    /* 1-10 */
    {0, -1, 0, 0, 0.32, 0.01, 0, 0, 0},
    {1, -1, 0, -0.08, -0.41, 0.97, -0.18, 0, -0.01},
    {1, -2, 0, 0.04, 0.10, -0.23, 0.10, 0, 0},
    {2, -2, 0, 0.04, 0.10, -0.35, 0.13, 0, 0},
}};
static_assert(kSaturnTerms.size() == 4);

constexpr int kMaxMultiple = 10;

// Cosines and sines of the multiples lowest..highest of an angle, by angle sums.
struct Multiples {
    double c[2 * kMaxMultiple + 1];
    double s[2 * kMaxMultiple + 1];

    Multiples(double angle, int lowest, int highest) {
        const int zero = kMaxMultiple;
        c[zero] = 1.0;
        s[zero] = 0.0;
        c[zero + 1] = std::cos(angle);
        s[zero + 1] = std::sin(angle);
        c[zero - 1] = c[zero + 1];
        s[zero - 1] = -s[zero + 1];
        for (int k = 1; k < highest; ++k) {
            const CosSin next = SumCosSin(c[zero + k], s[zero + k], c[zero + 1], s[zero + 1]);
            c[zero + k + 1] = next.c;
            s[zero + k + 1] = next.s;
        }
        for (int k = -1; k > lowest; --k) {
            const CosSin next = SumCosSin(c[zero + k], s[zero + k], c[zero - 1], s[zero - 1]);
            c[zero + k - 1] = next.c;
            s[zero + k - 1] = next.s;
        }
    }
};

// Sums the terms of one perturbing planet; E's multiples serve all four planets.
class PerturbationSum {
public:
    PerturbationSum(double T, const Multiples& E, double P, int lowP, int highP) : T_(T), e_(E), p_(P, lowP, highP) {}

    void AddTerm(const PlanetTerm& t) {
        if (t.p == 0) {
            const CosSin uv = SumCosSin(e_.c[kMaxMultiple + t.i], e_.s[kMaxMultiple + t.i], p_.c[kMaxMultiple + t.j],
                                        p_.s[kMaxMultiple + t.j]);
            u_ = uv.c;
            v_ = uv.s;
        } else {
            u_ *= T_;
            v_ *= T_;
        }
        longitude_ += t.lonCosArcsec * u_ + t.lonSinArcsec * v_;
        radius_ += t.radCosMicroAu * u_ + t.radSinMicroAu * v_;
        latitude_ += t.latCosArcsec * u_ + t.latSinArcsec * v_;
    }

    template <std::size_t N>
    void AddTerms(const std::array<PlanetTerm, N>& terms) {
        for (const PlanetTerm& t : terms) AddTerm(t);
    }

    double LongitudeSum() const { return longitude_; }
    double RadiusSum() const { return radius_; }
    double LatitudeSum() const { return latitude_; }

private:
    double T_;
    const Multiples& e_;
    Multiples p_;
    double longitude_ = 0.0;
    double latitude_ = 0.0;
    double radius_ = 0.0;
    double u_ = 0.0;
    double v_ = 0.0;
};

}  // namespace

namespace {

struct SunSums {
    double L = 0.0;   // longitude, rad in [0, 2 pi)
    double dR = 0.0;  // 0.000001 AU, only with the whole position
    double dB = 0.0;  // arcsec, only with the whole position
};

template <bool kWhole>
SunSums SunSeries(double T) {
    // Mean anomalies of Venus, the Earth, Mars, Jupiter and Saturn and the Moon's D, l
    // and F: turns at J2000 and per Julian century, to radians.
    const double m2 = TwoPi * FractionalPart(0.1387306 + 162.5485917 * T);
    const double m3 = TwoPi * FractionalPart(0.9931266 + 99.9973604 * T);
    const double m4 = TwoPi * FractionalPart(0.054325 + 53.1666028 * T);
    const double m5 = TwoPi * FractionalPart(0.055175 + 8.4293972 * T);
    const double m6 = TwoPi * FractionalPart(0.88165 + 3.3938722 * T);
    const double d = TwoPi * FractionalPart(0.8274 + 1236.8531 * T);
    const double a = TwoPi * FractionalPart(0.3749 + 1325.5524 * T);
    const double g = TwoPi * FractionalPart(0.2591 + 1342.2278 * T);

    const Multiples earth(m3, -1, 7);
    PerturbationSum venus(T, earth, m2, -6, 0);
    venus.AddTerms(kVenusTerms);
    PerturbationSum mars(T, earth, m4, -8, -1);
    mars.AddTerms(kMarsTerms);
    PerturbationSum jupiter(T, earth, m5, -4, -1);
    jupiter.AddTerms(kJupiterTerms);
    PerturbationSum saturn(T, earth, m6, -2, -1);
    saturn.AddTerms(kSaturnTerms);

    SunSums out;
    double dL = venus.LongitudeSum() + mars.LongitudeSum() + jupiter.LongitudeSum() + saturn.LongitudeSum();  // arcsec
    // Perturbations by the Moon, arcseconds (longitude, latitude) and 0.000001 AU.
    dL += 6.45 * std::sin(d) - 0.42 * std::sin(d - a) + 0.18 * std::sin(d + a) + 0.17 * std::sin(d - m3) -
          0.06 * std::sin(d + m3);
    if constexpr (kWhole) {
        out.dR = venus.RadiusSum() + mars.RadiusSum() + jupiter.RadiusSum() + saturn.RadiusSum();
        out.dB = venus.LatitudeSum() + mars.LatitudeSum() + jupiter.LatitudeSum() + saturn.LatitudeSum();
        out.dR += 30.76 * std::cos(d) - 3.06 * std::cos(d - a) + 0.85 * std::cos(d + a) - 0.58 * std::cos(d + m3) +
                  0.57 * std::cos(d - m3);
        out.dB += 0.576 * std::sin(g);
    }

    // Long-period terms of the longitude, arcseconds; arguments in turns, not reduced.
    dL += 6.40 * std::sin(TwoPi * (0.6983 + 0.0561 * T)) + 1.87 * std::sin(TwoPi * (0.5764 + 0.4174 * T)) +
          0.27 * std::sin(TwoPi * (0.4189 + 0.3306 * T)) + 0.20 * std::sin(TwoPi * (0.3581 + 2.4814 * T));

    // Longitude = the perigee's longitude (0.7859453 turn = 282.94 degrees at J2000,
    // moving 6191.2" a century with the precession and the apsidal motion) + the mean
    // anomaly + the perturbations; arcseconds to turns, turns to radians.
    out.L = TwoPi * FractionalPart(0.7859453 + m3 / TwoPi + ((6191.2 + 1.1 * T) * T + dL) / 1296000.0);
    return out;
}

}  // namespace

Vector3 PreciseSun(double T) {
    const SunSums s = SunSeries<true>(T);
    // The radius: its constant and secular part in AU, the perturbations from 0.000001 AU.
    const double R = 1.0001398 - 0.0000007 * T + 0.000001 * s.dR;
    const double B = s.dB / ArcsecondsPerRadian;  // arcseconds to radians
    return Vector3(SphericalCoords{s.L, B, R});
}

double PreciseSunLongitude(double T) { return SunSeries<false>(T).L; }

}  // namespace lunovid::astro
