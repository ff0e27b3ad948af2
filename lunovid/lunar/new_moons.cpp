// SPDX-License-Identifier: GPL-3.0-or-later
#include "new_moons.h"

#include <array>
#include <cmath>
#include <optional>

#include "lunovid/astro/moon.h"
#include "lunovid/astro/numeric.h"
#include "lunovid/astro/sun.h"
#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

namespace {
using astro::DaysPerJulianCentury;
using astro::J2000Mjd;
using astro::Pi;
using astro::TwoPi;

constexpr double kStepCenturies = 7.0 / DaysPerJulianCentury;                 // seven days
constexpr double kAccuracyCenturies = 0.5 / (1440.0 * DaysPerJulianCentury);  // half a minute
// The light time from the Sun at its mean distance, 8.32 minutes (499.0 s for 1 AU,
// IAU 1976 system of constants). The geometric Sun of that much earlier stands where
// the Sun is seen, aberration included; its distance moves the light time by 8 s,
// the phases by under a second. The Moon's own 1.3 s of light time (0.7", 1.4 s of the
// phases) is left out; the nutation drops out of the difference of the longitudes.
constexpr double kSunLightTimeCenturies = 8.32 / (1440.0 * DaysPerJulianCentury);
}  // namespace

namespace {

// The Moon's longitude less the Sun's, light-time corrected, radians.
double Elongation(double T) {
    return astro::PreciseMoonLongitude(T) - astro::PreciseSunLongitude(T - kSunLightTimeCenturies);
}

double PhaseOffset(double elongation, LunarPhase target) {
    return astro::ReduceModulo(elongation - static_cast<int>(target) * Pi / 2.0 + Pi, TwoPi) - Pi;
}

}  // namespace

double PhaseFunction(double T, LunarPhase target) { return PhaseOffset(Elongation(T), target); }

namespace {

// A short model of the elongation, a fit of ours for the first guess of each phase and
// the slope for the first step: the mean elongation with the largest periodic terms of
// the Moon's longitude (equation of the centre, evection, variation, ...) and of the
// Sun's (the equation of the centre, -1.915 sin M, joined with the Moon's annual
// equation, -0.186 sin M, into -2.101 sin M). Measured against the theories' elongation
// it stays within 0.19 degrees over 1900-2100 (at 200,000 moments; within 0.65 degrees
// up to 9999): the guess is within half an hour of the phase, as the elongation gains
// 11 to 14 degrees a day.
struct ModelTerm {
    double amplitudeDeg;
    int d, m, mm, f;  // multiples of D, M, M', F
};
// Units: degrees; multiples integers.
constexpr std::array<ModelTerm, 11> kModelTerms{{
    /* 1-10 */
    {6.289, 0, 0, 1, 0},   // equation of the centre
    {1.274, 2, 0, -1, 0},  // evection
    {0.658, 2, 0, 0, 0},   // variation
    {0.214, 0, 0, 2, 0},
    {-2.101, 0, 1, 0, 0},  // the Moon's annual equation and the Sun's centre
    {-0.114, 0, 0, 0, 2},  // reduction to the ecliptic
    {-0.020, 0, 2, 0, 0},  // the Sun's centre, second term
    {0.059, 2, 0, -2, 0},
    {0.057, 2, -1, -1, 0},
    {0.053, 2, 0, 1, 0},
    /* 11 */
    {0.046, 2, -1, 0, 0},
}};

struct ModelValue {
    double deg = 0.0;
    double degPerCentury = 0.0;
};

// The model at T, Julian centuries of ephemeris time from J2000.
ModelValue ElongationModel(double T) {
    // D, M, M', F in turns and turns per century, with the lunar theory's own mean motions.
    const double T2 = T * T;
    const double args[4] = {
        0.82736186 + 1236.85308708 * T - 0.00000397 * T2, 0.99312619 + 99.99735956 * T - 0.00000044 * T2,
        0.37489701 + 1325.55240982 * T + 0.00002565 * T2, 0.25909118 + 1342.2278298 * T - 0.00000892 * T2};
    const double rates[4] = {1236.85308708 - 0.00000794 * T, 99.99735956 - 0.00000088 * T,
                             1325.55240982 + 0.0000513 * T, 1342.2278298 - 0.00001784 * T};
    ModelValue v{360.0 * args[0], 360.0 * rates[0]};
    for (const ModelTerm& t : kModelTerms) {
        const double arg = TwoPi * (t.d * args[0] + t.m * args[1] + t.mm * args[2] + t.f * args[3]);
        const double rate = TwoPi * (t.d * rates[0] + t.m * rates[1] + t.mm * rates[2] + t.f * rates[3]);
        v.deg += t.amplitudeDeg * std::sin(arg);
        v.degPerCentury += t.amplitudeDeg * std::cos(arg) * rate;
    }
    return v;
}

// The moment T the model reaches quarter number n (elongation 90 n degrees); returns
// the model's slope there in radians per century.
double ModelQuarter(long long n, double& T) {
    // The mean elongation's moment of n quarter turns, then Newton steps on the model.
    T = (0.25 * static_cast<double>(n) - 0.82736186) / 1236.85308708;
    ModelValue v;
    for (int i = 0; i < 3; ++i) {
        v = ElongationModel(T);
        T -= (v.deg - 90.0 * static_cast<double>(n)) / v.degPerCentury;
    }
    return v.degPerCentury * astro::RadiansPerDegree;  // degrees to radians
}

constexpr double kDayCenturies = 1.0 / DaysPerJulianCentury;

// The phase from the model's guess by secant steps, to well under a millisecond: the
// steps end when one is below 10 ms after one below 2 minutes, and the next would be
// smaller by a factor of a million. Nothing when the steps do not settle there, or
// settle more than a day from the guess (which lies within half an hour of its phase).
template <typename F>
std::optional<double> SettlePhase(F&& f, double guess, double slope) {
    double x0 = guess, f0 = f(x0);
    double x1 = x0 - f0 / slope;
    double lastStep = std::fabs(x1 - x0);
    for (int i = 0; i < 12; ++i) {
        const double f1 = f(x1);
        if (f1 == f0) return x1;
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        const double step = std::fabs(x2 - x1);
        if (step < 1e-7 * kDayCenturies && lastStep < 1e-3 * kDayCenturies) {
            if (std::fabs(x2 - guess) > kDayCenturies) return std::nullopt;
            return x2;
        }
        x0 = x1;
        f0 = f1;
        x1 = x2;
        lastStep = step;
    }
    return std::nullopt;
}

// The first rising zero of f after t1 by seven-day windows and regula falsi: slower,
// kept for a guess that does not settle.
template <typename F>
double BracketedPhase(F&& f, double t1) {
    double t2 = t1 + kStepCenturies;
    double d1 = f(t1);
    double d2 = f(t2);
    // Skip windows without a sign change and the one where the function wraps from +pi to -pi.
    while (d1 * d2 > 0.0 || d2 < d1) {
        t1 = t2;
        d1 = d2;
        t2 += kStepCenturies;
        d2 = f(t2);
    }
    return astro::FindRootInBracket(f, t1, t2, d1, d2, kAccuracyCenturies).root;
}

}  // namespace

PhaseMoments FindPhaseMoments(int year) {
    PhaseMoments out;
    const double start = (astro::CalendarToMjd(year - 1, 12, 1, 0, 0, 0.0) - J2000Mjd) / DaysPerJulianCentury;
    auto functionOf = [](long long n) {
        const auto phase = static_cast<LunarPhase>(((n % 4) + 4) % 4);
        return [phase](double T) { return PhaseOffset(Elongation(T), phase); };
    };
    // Quarter number n (its kind is n mod 4) from the model's guess.
    auto settled = [&](long long n) {
        double guess = 0.0;
        const double slope = ModelQuarter(n, guess);
        return SettlePhase(functionOf(n), guess, slope);
    };
    // The first new moon after 1 December: the model's, checked against its neighbours.
    long long n = 4 * static_cast<long long>(std::ceil(ElongationModel(start).deg / 360.0));
    std::optional<double> root = settled(n);
    if (root && *root <= start) {
        n += 4;
        root = settled(n);
    } else if (root && *root - start > 28.0 * kDayCenturies) {
        if (const auto earlier = settled(n - 4); earlier && *earlier > start) {
            n -= 4;
            root = earlier;
        }
    }
    if (!root || *root <= start) root = BracketedPhase(functionOf(0), start);
    double last = *root;
    for (int i = 0; i < kLunations * kPhasesPerLunation; ++i) {
        if (i > 0) {
            // Quarters follow each other after 6 to 9 days; anything else is searched afresh.
            const auto next = settled(n + i);
            last = next && *next > last && *next - last < 10.0 * kDayCenturies
                       ? *next
                       : BracketedPhase(functionOf(n + i), last);
        }
        // Theories run on ephemeris time; Delta T takes it back to universal time.
        out.mjdUT[i] = last * DaysPerJulianCentury + J2000Mjd - astro::DeltaTSeconds(last) / 86400.0;
    }
    return out;
}

NewMoonTable LocalNewMoons(const PhaseMoments& moments, double zoneOffsetDays) {
    NewMoonTable table;
    for (std::size_t i = 0; i < table.phases.size(); ++i) {
        const DateTimeFields f = RoundedDateTime(moments.mjdUT[i] + zoneOffsetDays);
        table.phases[i] = {f.year, f.month, f.day, f.hour, f.minute};
        if (i % kPhasesPerLunation == 0) {
            table.newMoons[i / kPhasesPerLunation] = table.phases[i];
            table.exact[i / kPhasesPerLunation] = ExactLocal(moments.mjdUT[i], zoneOffsetDays);
        }
    }
    return table;
}

NewMoonTable NewMoonsOfYear(int year, double zoneOffsetDays) {
    return LocalNewMoons(FindPhaseMoments(year), zoneOffsetDays);
}

}  // namespace lunovid::lunar
