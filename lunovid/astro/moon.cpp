// SPDX-License-Identifier: GPL-3.0-or-later
// The Moon's geocentric position from E. W. Brown's lunar theory (Theory of the Motion
// of the Moon, Memoirs of the Royal Astronomical Society 53, 54, 57, 59, 1897-1908;
// Tables of the Motion of the Moon, Yale University Press, 1919), in the form of its
// series: the longitude, the argument of latitude S, the latitude
// (18519.7" + ...) sin S - 6.24" sin 3S + N, and the sine parallax, each a sum of
// terms in the Delaunay arguments l, l', F, D, with planetary and long-period terms
// added. Truncated to the terms below: 104 solar-perturbation terms (the smallest
// 0.025" in longitude), 10 terms of the N series and 11 planetary and
// long-period terms. The mean arguments are referred to J2000.
//
// Which printing the truncated coefficients were taken from is not recorded; the
// whole was checked instead. Every new moon of 2000-2030 agrees with an independent
// ephemeris (Astronomy Engine) within 6 s of time, the Moon less the Sun within about
// 3" (tests/lunar/new_moons_test.cpp); the distances of 1900-2100 run from 356,543 to
// 406,684 km, mean 384,989 km, as the Moon's do.
#include <array>
#include <cmath>

#include "moon.h"
#include "numeric.h"

namespace lunovid::astro {

namespace {

// sin(2 pi x) for an angle x in revolutions.
double SineOfTurns(double x) { return std::sin(TwoPi * FractionalPart(x)); }

// One solar-perturbation term. The longitude and argument-of-latitude coefficients
// multiply the sine of p l + q l' + r F + s D, the latitude-amplitude and parallax
// coefficients its cosine.
struct SolarTerm {
    double longitudeSinArcsec;
    double latitudeArgumentSinArcsec;
    double latitudeAmplitudeCosArcsec;
    double parallaxCosArcsec;
    int p, q, r, s;
};

// The solar perturbations of Brown's theory. Units: arcseconds (longitude, argument of
// latitude, amplitude of the latitude's sin S, sine parallax); p, q, r, s integers.
constexpr std::array<SolarTerm, 104> kSolarTerms{{
    /* 1-10 */
    {13.902, 14.06, -0.001, 0.2607, 0, 0, 0, 4},
    {0.403, -4.01, 0.394, 0.0023, 0, 0, 0, 3},
    {2369.912, 2373.36, 0.601, 28.2333, 0, 0, 0, 2},
    {-125.154, -112.79, -0.725, -0.9781, 0, 0, 0, 1},
    {1.979, 6.98, -0.445, 0.0433, 1, 0, 0, 4},
    {191.953, 192.72, 0.029, 3.0861, 1, 0, 0, 2},
    {-8.466, -13.51, 0.455, -0.1093, 1, 0, 0, 1},
    {22639.5, 22609.07, 0.079, 186.5398, 1, 0, 0, 0},
    {18.609, 3.59, -0.094, 0.0118, 1, 0, 0, -1},
    {-4586.465, -4578.13, -0.077, 34.3117, 1, 0, 0, -2},
    /* 11-20 */
    {3.215, 5.44, 0.192, -0.0386, 1, 0, 0, -3},
    {-38.428, -38.64, 0.001, 0.6008, 1, 0, 0, -4},
    {-0.393, -1.43, -0.092, 0.0086, 1, 0, 0, -6},
    {-0.289, -1.59, 0.123, -0.0053, 0, 1, 0, 4},
    {-24.42, -25.1, 0.04, -0.3, 0, 1, 0, 2},
    {18.023, 17.93, 0.007, 0.1494, 0, 1, 0, 1},
    {-668.146, -126.98, -1.302, -0.3997, 0, 1, 0, 0},
    {0.56, 0.32, -0.001, -0.0037, 0, 1, 0, -1},
    {-165.145, -165.06, 0.054, 1.9178, 0, 1, 0, -2},
    {-1.877, -6.46, -0.416, 0.0339, 0, 1, 0, -4},
    /* 21-30 */
    {0.213, 1.02, -0.074, 0.0054, 2, 0, 0, 4},
    {14.387, 14.78, -0.017, 0.2833, 2, 0, 0, 2},
    {-0.586, -1.2, 0.054, -0.01, 2, 0, 0, 1},
    {769.016, 767.96, 0.107, 10.1657, 2, 0, 0, 0},
    {1.75, 2.01, -0.018, 0.0155, 2, 0, 0, -1},
    {-211.656, -152.53, 5.679, -0.3039, 2, 0, 0, -2},
    {1.225, 0.91, -0.03, -0.0088, 2, 0, 0, -3},
    {-30.773, -34.07, -0.308, 0.3722, 2, 0, 0, -4},
    {-0.57, -1.4, -0.074, 0.0109, 2, 0, 0, -6},
    {-2.921, -11.75, 0.787, -0.0484, 1, 1, 0, 2},
    /* 31-40 */
    {1.267, 1.52, -0.022, 0.0164, 1, 1, 0, 1},
    {-109.673, -115.18, 0.461, -0.949, 1, 1, 0, 0},
    {-205.962, -182.36, 2.056, 1.4437, 1, 1, 0, -2},
    {0.233, 0.36, 0.012, -0.0025, 1, 1, 0, -3},
    {-4.391, -9.66, -0.471, 0.0673, 1, 1, 0, -4},
    {0.283, 1.53, -0.111, 0.006, 1, -1, 0, 4},
    {14.577, 31.7, -1.54, 0.2302, 1, -1, 0, 2},
    {147.687, 138.76, 0.679, 1.1528, 1, -1, 0, 0},
    {-1.089, 0.55, 0.021, 0, 1, -1, 0, -1},
    {28.475, 23.59, -0.443, -0.2257, 1, -1, 0, -2},
    /* 41-50 */
    {-0.276, -0.38, -0.006, -0.0036, 1, -1, 0, -3},
    {0.636, 2.27, 0.146, -0.0102, 1, -1, 0, -4},
    {-0.189, -1.68, 0.131, -0.0028, 0, 2, 0, 2},
    {-7.486, -0.66, -0.037, -0.0086, 0, 2, 0, 0},
    {-8.096, -16.35, -0.74, 0.0918, 0, 2, 0, -2},
    {-5.741, -0.04, 0, -0.0009, 0, 0, 2, 2},
    {0.255, 0, 0, 0, 0, 0, 2, 1},
    {-411.608, -0.2, 0, -0.0124, 0, 0, 2, 0},
    {0.584, 0.84, 0, 0.0071, 0, 0, 2, -1},
    {-55.173, -52.14, 0, -0.1052, 0, 0, 2, -2},
    /* 51-60 */
    {0.254, 0.25, 0, -0.0017, 0, 0, 2, -3},
    {0.025, -1.67, 0, 0.0031, 0, 0, 2, -4},
    {1.06, 2.96, -0.166, 0.0243, 3, 0, 0, 2},
    {36.124, 50.64, -1.3, 0.6215, 3, 0, 0, 0},
    {-13.193, -16.4, 0.258, -0.1187, 3, 0, 0, -2},
    {-1.187, -0.74, 0.042, 0.0074, 3, 0, 0, -4},
    {-0.293, -0.31, -0.002, 0.0046, 3, 0, 0, -6},
    {-0.29, -1.45, 0.116, -0.0051, 2, 1, 0, 2},
    {-7.649, -10.56, 0.259, -0.1038, 2, 1, 0, 0},
    {-8.627, -7.59, 0.078, -0.0192, 2, 1, 0, -2},
    /* 61-70 */
    {-2.74, -2.54, 0.022, 0.0324, 2, 1, 0, -4},
    {1.181, 3.32, -0.212, 0.0213, 2, -1, 0, 2},
    {9.703, 11.67, -0.151, 0.1268, 2, -1, 0, 0},
    {-0.352, -0.37, 0.001, -0.0028, 2, -1, 0, -1},
    {-2.494, -1.17, -0.003, -0.0017, 2, -1, 0, -2},
    {0.36, 0.2, -0.012, -0.0043, 2, -1, 0, -4},
    {-1.167, -1.25, 0.008, -0.0106, 1, 2, 0, 0},
    {-7.412, -6.12, 0.117, 0.0484, 1, 2, 0, -2},
    {-0.311, -0.65, -0.032, 0.0044, 1, 2, 0, -4},
    {0.757, 1.82, -0.105, 0.0112, 1, -2, 0, 2},
    /* 71-80 */
    {2.58, 2.32, 0.027, 0.0196, 1, -2, 0, 0},
    {2.533, 2.4, -0.014, -0.0212, 1, -2, 0, -2},
    {-0.344, -0.57, -0.025, 0.0036, 0, 3, 0, -2},
    {-0.992, -0.02, 0, 0, 1, 0, 2, 2},
    {-45.099, -0.02, 0, -0.001, 1, 0, 2, 0},
    {-0.179, -9.52, 0, -0.0833, 1, 0, 2, -2},
    {-0.301, -0.33, 0, 0.0014, 1, 0, 2, -4},
    {-6.382, -3.37, 0, -0.0481, 1, 0, -2, 2},
    {39.528, 85.13, 0, -0.7136, 1, 0, -2, 0},
    {9.366, 0.71, 0, -0.0112, 1, 0, -2, -2},
    /* 81-90 */
    {0.202, 0.02, 0, 0, 1, 0, -2, -4},
    {0.415, 0.1, 0, 0.0013, 0, 1, 2, 0},
    {-2.152, -2.26, 0, -0.0066, 0, 1, 2, -2},
    {-1.44, -1.3, 0, 0.0014, 0, 1, -2, 2},
    {0.384, -0.04, 0, 0, 0, 1, -2, -2},
    {1.938, 3.6, -0.145, 0.0401, 4, 0, 0, 0},
    {-0.952, -1.58, 0.052, -0.013, 4, 0, 0, -2},
    {-0.551, -0.94, 0.032, -0.0097, 3, 1, 0, 0},
    {-0.482, -0.57, 0.005, -0.0045, 3, 1, 0, -2},
    {0.681, 0.96, -0.026, 0.0115, 3, -1, 0, 0},
    /* 91-100 */
    {-0.297, -0.27, 0.002, -0.0009, 2, 2, 0, -2},
    {0.254, 0.21, -0.003, 0, 2, -2, 0, -2},
    {-0.25, -0.22, 0.004, 0.0014, 1, 3, 0, -2},
    {-3.996, 0, 0, 0.0004, 2, 0, 2, 0},
    {0.557, -0.75, 0, -0.009, 2, 0, 2, -2},
    {-0.459, -0.38, 0, -0.0053, 2, 0, -2, 2},
    {-1.298, 0.74, 0, 0.0004, 2, 0, -2, 0},
    {0.538, 1.14, 0, -0.0141, 2, 0, -2, -2},
    {0.263, 0.02, 0, 0, 1, 1, 2, 0},
    {0.426, 0.07, 0, -0.0006, 1, 1, -2, -2},
    /* 101-110 */
    {-0.304, 0.03, 0, 0.0003, 1, -1, 2, 0},
    {-0.372, -0.19, 0, -0.0027, 1, -1, -2, 2},
    {0.418, 0, 0, 0, 0, 0, 4, 0},
    {-0.33, -0.04, 0, 0, 3, 0, 2, 0},
}};
static_assert(kSolarTerms.size() == 104);

// One term of the N series of the latitude: times the sine of p l + q l' + r F + s D.
struct LatitudeTerm {
    double sinArcsec;
    int p, q, r, s;
};

// Terms of the N series of Brown's latitude. Units: arcseconds.
constexpr std::array<LatitudeTerm, 10> kLatitudeTerms{{
    /* 1-10 */
    {-526.069, 0, 0, 1, -2},
    {-3.352, 0, 0, 1, -4},
    {44.297, 1, 0, 1, -2},
    {-6, 1, 0, 1, -4},
    {20.599, -1, 0, 1, 0},
    {-30.598, -1, 0, 1, -2},
    {-24.649, -2, 0, 1, 0},
    {-2, -2, 0, 1, -2},
    {-22.571, 0, 1, 1, -2},
    {10.985, 0, -1, 1, -2},
}};
static_assert(kLatitudeTerms.size() == 10);

// One planetary or long-period term of the longitude: times sin(2 pi (phase + rate T)).
struct PlanetaryTerm {
    double sinArcsec;
    double phaseTurns;
    double rateTurnsPerCentury;
};

// Planetary and long-period terms added to Brown's longitude.
// Units: arcseconds; phase in turns at J2000; rate in turns per Julian century.
constexpr std::array<PlanetaryTerm, 11> kPlanetaryTerms{{
    /* 1-10 */
    {0.82, 0.7736, -62.5512},
    {0.31, 0.0466, -125.1025},
    {0.35, 0.5785, -25.1042},
    {0.66, 0.4591, 1335.8075},
    {0.64, 0.313, -91.568},
    {1.14, 0.148, 1331.2898},
    {0.21, 0.5918, 1056.5859},
    {0.44, 0.5784, 1322.8595},
    {0.24, 0.2275, -5.7374},
    {0.28, 0.2965, 2.6929},
    /* 11 */
    {0.33, 0.3132, 6.3368},
}};
static_assert(kPlanetaryTerms.size() == 11);

constexpr int kMaxMultiple = 6;

// Working record of one evaluation. Columns: 0 = l, 1 = l', 2 = F, 3 = D.
struct LunarSeries {
    double inclinationCorrection = 0.0;
    double longitudeSum = 0.0;          // arcsec
    double latitudeArgumentSum = 0.0;   // arcsec
    double latitudeAmplitudeSum = 0.0;  // arcsec
    double parallaxSum = 0.0;           // arcsec
    double latitudeSeriesSum = 0.0;     // arcsec
    double meanLongitude = 0.0;         // rad
    double moonAnomaly = 0.0;           // rad
    double sunAnomaly = 0.0;            // rad
    double argumentOfLatitude = 0.0;    // rad
    double elongation = 0.0;            // rad
    double cosMultiple[2 * kMaxMultiple + 1][4] = {};
    double sinMultiple[2 * kMaxMultiple + 1][4] = {};

    void Initialize(double T);
    CosSin MultipleAngleTerm(int p, int q, int r, int s) const;
    void AddSolarTerm(const SolarTerm& t);
    void AddSolarLongitude(const SolarTerm& t);
    void AddLatitudeTerm(const LatitudeTerm& t);
    void AddPlanetaryTerms(double T);
    double GeocentricDistance() const;
    double EclipticLatitude() const;
    double EclipticLongitude() const;
};

// The mean arguments with their long-period perturbations, and the cosines and sines
// of their multiples. The mean arguments are in turns (constant, per Julian century,
// per century squared), T in Julian centuries of ephemeris time from J2000. The
// perturbations s1 to s7 are long-period terms of the theory, among them the 271-year
// term of Venus (14.27") and terms with the 18.6-year period of the node. Each column's
// multiples carry a factor for the eccentricity (or inclination) the coefficients
// assume; the one of l' follows the slow decrease of the Earth's eccentricity.
void LunarSeries::Initialize(double T) {
    longitudeSum = 0.0;
    latitudeArgumentSum = 0.0;
    latitudeAmplitudeSum = 0.0;
    latitudeSeriesSum = 0.0;
    parallaxSum = 3422.7;  // arcsec, the constant term of the sine parallax

    const double T2 = T * T;

    // Long-period perturbations of the mean arguments, arcseconds.
    const double s1 = SineOfTurns(0.19833 + 0.05611 * T);
    const double s2 = SineOfTurns(0.27869 + 0.04508 * T);
    const double s3 = SineOfTurns(0.16827 - 0.36903 * T);
    const double s4 = SineOfTurns(0.34734 - 5.37261 * T);
    const double s5 = SineOfTurns(0.10498 - 5.37899 * T);
    const double s6 = SineOfTurns(0.42681 - 0.41855 * T);
    const double s7 = SineOfTurns(0.14943 - 5.37511 * T);
    const double dL0 = 0.84 * s1 + 0.31 * s2 + 14.27 * s3 + 7.26 * s4 + 0.28 * s5 + 0.24 * s6;
    const double dl = 2.94 * s1 + 0.31 * s2 + 14.27 * s3 + 9.34 * s4 + 1.12 * s5 + 0.83 * s6;
    const double dls = -6.40 * s1 - 1.89 * s6;
    const double dF = 0.21 * s1 + 0.31 * s2 + 14.27 * s3 - 88.70 * s4 - 15.30 * s5 + 0.24 * s6 - 1.86 * s7;
    const double dD = dL0 - dls;

    inclinationCorrection = -0.000003332 * SineOfTurns(0.59734 - 5.37261 * T) -
                            0.000000539 * SineOfTurns(0.35498 - 5.37899 * T) -
                            0.000000064 * SineOfTurns(0.39943 - 5.37511 * T);

    // Mean arguments: turns reduced to one turn, to radians, then the correction from
    // arcseconds to radians.
    meanLongitude =
        TwoPi * FractionalPart(0.60643382 + 1336.85522467 * T - 0.00000313 * T2) + dL0 / ArcsecondsPerRadian;
    moonAnomaly = TwoPi * FractionalPart(0.37489701 + 1325.55240982 * T + 0.00002565 * T2) + dl / ArcsecondsPerRadian;
    sunAnomaly = TwoPi * FractionalPart(0.99312619 + 99.99735956 * T - 0.00000044 * T2) + dls / ArcsecondsPerRadian;
    argumentOfLatitude =
        TwoPi * FractionalPart(0.25909118 + 1342.2278298 * T - 0.00000892 * T2) + dF / ArcsecondsPerRadian;
    elongation = TwoPi * FractionalPart(0.82736186 + 1236.85308708 * T - 0.00000397 * T2) + dD / ArcsecondsPerRadian;

    struct Column {
        double angle;
        int highest;
        double scale;
    };
    const Column columns[4] = {
        {moonAnomaly, 4, 1.000002208},
        {sunAnomaly, 3, 0.997504612 - 0.002495388 * T},
        {argumentOfLatitude, 4, 1.000002708 + 139.978 * inclinationCorrection},
        {elongation, 6, 1.0},
    };
    for (int k = 0; k < 4; ++k) {
        const Column& col = columns[k];
        const int zero = kMaxMultiple;
        cosMultiple[zero][k] = 1.0;
        sinMultiple[zero][k] = 0.0;
        const CosSin one = CosSinOf(col.angle);
        cosMultiple[zero + 1][k] = col.scale * one.c;
        sinMultiple[zero + 1][k] = col.scale * one.s;
        cosMultiple[zero - 1][k] = cosMultiple[zero + 1][k];
        sinMultiple[zero - 1][k] = -sinMultiple[zero + 1][k];
        for (int j = 2; j <= col.highest; ++j) {
            const CosSin next = SumCosSin(cosMultiple[zero + j - 1][k], sinMultiple[zero + j - 1][k],
                                          cosMultiple[zero + 1][k], sinMultiple[zero + 1][k]);
            cosMultiple[zero + j][k] = next.c;
            sinMultiple[zero + j][k] = next.s;
            cosMultiple[zero - j][k] = next.c;
            sinMultiple[zero - j][k] = -next.s;
        }
    }
}

CosSin LunarSeries::MultipleAngleTerm(int p, int q, int r, int s) const {
    CosSin xy{1.0, 0.0};
    const int multipliers[4] = {p, q, r, s};
    for (int k = 0; k < 4; ++k) {
        const int j = multipliers[k];
        if (j != 0) {
            xy = SumCosSin(xy.c, xy.s, cosMultiple[kMaxMultiple + j][k], sinMultiple[kMaxMultiple + j][k]);
        }
    }
    return xy;
}

void LunarSeries::AddSolarTerm(const SolarTerm& t) {
    const CosSin xy = MultipleAngleTerm(t.p, t.q, t.r, t.s);
    longitudeSum += t.longitudeSinArcsec * xy.s;
    latitudeArgumentSum += t.latitudeArgumentSinArcsec * xy.s;
    latitudeAmplitudeSum += t.latitudeAmplitudeCosArcsec * xy.c;
    parallaxSum += t.parallaxCosArcsec * xy.c;
}

void LunarSeries::AddSolarLongitude(const SolarTerm& t) {
    longitudeSum += t.longitudeSinArcsec * MultipleAngleTerm(t.p, t.q, t.r, t.s).s;
}

void LunarSeries::AddLatitudeTerm(const LatitudeTerm& t) {
    const CosSin xy = MultipleAngleTerm(t.p, t.q, t.r, t.s);
    latitudeSeriesSum += t.sinArcsec * xy.s;
}

void LunarSeries::AddPlanetaryTerms(double T) {
    double sum = 0.0;
    for (const PlanetaryTerm& t : kPlanetaryTerms) {
        sum += t.sinArcsec * SineOfTurns(t.phaseTurns + t.rateTurnsPerCentury * T);
    }
    longitudeSum += sum;
}

double LunarSeries::GeocentricDistance() const {
    // Kilometres from the sine parallax in arcseconds (with the theory's factor; the
    // distances were checked, see the head of this file).
    return EarthRadiusKm * ArcsecondsPerRadian / (parallaxSum * 0.999953253);
}

double LunarSeries::EclipticLatitude() const {
    // Arcseconds to radians.
    const double S = argumentOfLatitude + latitudeArgumentSum / ArcsecondsPerRadian;
    const double g = 1.000002708 + 139.978 * inclinationCorrection;
    // 18519.699999999997 is one unit in the last place below the double nearest 18519.7.
    return (std::sin(S) * ((18519.699999999997 + latitudeAmplitudeSum) * g) - 6.24 * std::sin(3.0 * S) +
            latitudeSeriesSum) /
           ArcsecondsPerRadian;
}

double LunarSeries::EclipticLongitude() const {
    // The perturbations, arcseconds to radians, on the mean longitude.
    return ReduceModulo(longitudeSum / ArcsecondsPerRadian + meanLongitude, TwoPi);
}

}  // namespace

Vector3 PreciseMoon(double T) {
    LunarSeries series;
    series.Initialize(T);
    for (const SolarTerm& t : kSolarTerms) series.AddSolarTerm(t);
    for (const LatitudeTerm& t : kLatitudeTerms) series.AddLatitudeTerm(t);
    series.AddPlanetaryTerms(T);
    const double r = series.GeocentricDistance();
    const double beta = series.EclipticLatitude();
    const double lambda = series.EclipticLongitude();
    return Vector3(SphericalCoords{lambda, beta, r});
}

double PreciseMoonLongitude(double T) {
    LunarSeries series;
    series.Initialize(T);
    for (const SolarTerm& t : kSolarTerms) series.AddSolarLongitude(t);
    series.AddPlanetaryTerms(T);
    return series.EclipticLongitude();
}

}  // namespace lunovid::astro
