// SPDX-License-Identifier: GPL-3.0-or-later
#include "new_moons.h"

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
using astro::SphericalComponent;
using astro::TwoPi;

constexpr double kStepCenturies = 7.0 / DaysPerJulianCentury;                  // seven days
constexpr double kAccuracyCenturies = 0.5 / (1440.0 * DaysPerJulianCentury);  // half a minute
constexpr double kSunLightTimeCenturies = 8.32 / (1440.0 * DaysPerJulianCentury);
}  // namespace

double PhaseFunction(double T, LunarPhase target) {
    const double moon = astro::PreciseMoon(T).Spherical(SphericalComponent::Longitude);
    const double sun =
        astro::PreciseSun(T - kSunLightTimeCenturies).Spherical(SphericalComponent::Longitude);
    return astro::ReduceModulo(moon - sun - static_cast<int>(target) * Pi / 2.0 + Pi, TwoPi) - Pi;
}

PhaseMoments FindPhaseMoments(int year) {
    PhaseMoments out;
    double t1 = (astro::CalendarToMjd(year - 1, 12, 1, 0, 0, 0.0) - J2000Mjd) / DaysPerJulianCentury;
    double t2 = t1 + kStepCenturies;
    for (int k = 0; k < kLunations; ++k) {
        for (int p = 0; p < kPhasesPerLunation; ++p) {
            const auto phase = static_cast<LunarPhase>(p);
            auto f = [phase](double T) { return PhaseFunction(T, phase); };
            double d1 = f(t1);
            double d2 = f(t2);
            // Skip windows without a sign change and the one where the function wraps from +pi to -pi.
            while (d1 * d2 > 0.0 || d2 < d1) {
                t1 = t2;
                d1 = d2;
                t2 += kStepCenturies;
                d2 = f(t2);
            }
            // Within a rising bracket the secant search settles well inside 30 steps;
            // its best end is used either way.
            const double root = astro::FindRootInBracket(f, t1, t2, kAccuracyCenturies).root;
            // Theories run on ephemeris time; Delta T takes it back to universal time.
            out.mjdUT[k * kPhasesPerLunation + p] =
                root * DaysPerJulianCentury + J2000Mjd - astro::DeltaTSeconds(root) / 86400.0;
            t1 = root;
            t2 = root + kStepCenturies;
        }
    }
    return out;
}

NewMoonTable LocalNewMoons(const PhaseMoments& moments, double zoneOffsetDays, std::ostream* out) {
    NewMoonTable table;
    for (int i = 0; i < kLunations * kPhasesPerLunation; ++i) {
        const double local = moments.mjdUT[i] + zoneOffsetDays;
        DateTimeFields f;
        if (out) {
            *out << DateTimeText{local, DateTimeFormat::DateHoursMinutes};
            f = Printed().lastDateTime;
        } else {
            f = RoundedDateTime(local);
        }
        if (i % kPhasesPerLunation == 0) {
            table.newMoons[i / kPhasesPerLunation] = {f.year, f.month, f.day, f.hour, f.minute};
            table.exact[i / kPhasesPerLunation] = ExactLocal(moments.mjdUT[i], zoneOffsetDays);
        }
    }
    return table;
}

NewMoonTable NewMoonsOfYear(int year, double zoneOffsetDays, std::ostream* out) {
    return LocalNewMoons(FindPhaseMoments(year), zoneOffsetDays, out);
}

}  // namespace lunovid::lunar
