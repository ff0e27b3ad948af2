// SPDX-License-Identifier: GPL-3.0-or-later
#include "timescale.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "numeric.h"

namespace lunovid::astro {

double MjdOfUnixSeconds(std::int64_t seconds) { return static_cast<double>(seconds) / 86400.0 + kUnixEpochMjd; }

std::int64_t UnixMillisecondsOfMjd(double mjdUT) { return std::llround((mjdUT - kUnixEpochMjd) * 86400000.0); }

double CalendarToMjd(int year, int month, int day, int hour, int minute, double second) {
    int y = year;
    int m = month;
    if (m <= 2) {
        m += 12;
        y -= 1;
    }
    int b;
    if (10000L * y + 100L * m + day <= 15821004L) {
        b = (y + 4716) / 4 - 1181;  // Julian calendar
    } else {
        b = y / 400 - y / 100 + y / 4;  // Gregorian calendar
    }
    const long midnight = 365L * y - 679004L + b + static_cast<long>(30.6001 * (m + 1)) + day;
    // The time of day, hours to days.
    return static_cast<double>(midnight) + DmsToDegrees(hour, minute, second) / 24.0;
}

CalendarDate MjdToCalendar(double mjd) {
    const long a = static_cast<long>(mjd + 2400001.0);
    long c;
    if (a < 2299161L) {
        c = a + 1524;
    } else {
        const long b = static_cast<long>((a - 1867216.25) / 36524.25);
        c = a + b - b / 4 + 1525;
    }
    const long d = static_cast<long>((c - 122.1) / 365.25);
    const long e = 365 * d + d / 4;
    const long f = static_cast<long>((c - e) / 30.6001);

    CalendarDate out;
    out.day = static_cast<int>(c - e - static_cast<long>(30.6001 * f));
    out.month = static_cast<int>(f - 1 - 12 * (f / 14));
    out.year = static_cast<int>(d - 4715 - (7 + out.month) / 10);
    out.hour = 24.0 * (mjd - std::floor(mjd));  // the day's fraction to hours
    return out;
}

CalendarDateHms MjdToCalendarHms(double mjd) {
    const CalendarDate date = MjdToCalendar(mjd);
    const Dms hms = DegreesToDms(date.hour);
    return {date.year, date.month, date.day, hms.d, hms.m, hms.s};
}

namespace {

// One quarter century of ET - UT as the cubic ((c3 t + c2) t + c1) t + c0.
struct DeltaTSegment {
    int index;  // floor(4 T)
    double c3, c2, c1, c0;
};

// ET - UT from 1825 to 2000, one cubic per quarter century (ephemeris time, ET, runs
// on as terrestrial time, TT). Units: seconds; t in Julian centuries from the start of
// the segment, 0 to 0.25. Where the cubics were first fitted is not recorded, so they
// were checked against the Espenak-Meeus expressions below, which follow the observed
// Delta T: within 1 s from 1825 to 1998; at 2000 the last cubic has run ahead to
// 65.97 s against their 63.86 s. DeltaTSeconds takes the expressions from 2000 on; the
// last cubic's stretch to 2005 serves EphemerisMinusUniversal alone.

constexpr std::array<DeltaTSegment, 7> kDeltaTSegments{{
    {-7, -572.3, 413.9, -80.8, 10.4},   // 1825-1850
    {-6, 18.8, -358.4, 46.3, 6.6},      // 1850-1875
    {-5, 867.4, -166.2, -10.8, -3.9},   // 1875-1900
    {-4, -1467.4, 327.5, 114.1, -2.6},  // 1900-1925
    {-3, 483.4, -8.2, -6.3, 24.2},      // 1925-1950
    {-2, 550.7, -3.8, 32.5, 29.3},      // 1950-1975
    {-1, 1516.7, -570.5, 130.5, 45.3},  // 1975-2000, stretched to 2005
}};
static_assert(kDeltaTSegments.size() == 7);

// Delta T = TT - UT in seconds, y a decimal year: the polynomial expressions of
// F. Espenak and J. Meeus, Five Millennium Canon of Solar Eclipses: -1999 to +3000,
// NASA Technical Publication TP-2006-214141 (2006), one per span of years, each in the
// years (or centuries) from its own origin. Before -500 and after 2150 the long-term
// parabola -20 + 32 u^2 (u in centuries from 1820) of L. V. Morrison and
// F. R. Stephenson, J. Hist. Astron. 35, 327 (2004); from 2050 to 2150 a linear term
// brings the 2005-2050 extrapolation onto it.
double EspenakMeeusDeltaT(double y) {
    auto poly = [](double t, std::initializer_list<double> c) {
        double sum = 0.0;
        double power = 1.0;
        for (double k : c) {
            sum += k * power;
            power *= t;
        }
        return sum;
    };
    if (y < -500.0) {
        const double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    }
    if (y < 500.0) {
        return poly(y / 100.0, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
    }
    if (y < 1600.0) {
        return poly((y - 1000.0) / 100.0,
                    {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073});
    }
    if (y < 1700.0) {
        const double t = y - 1600.0;
        return 120.0 - 0.9808 * t - 0.01532 * t * t + t * t * t / 7129.0;
    }
    if (y < 1800.0) {
        const double t = y - 1700.0;
        return poly(t, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0});
    }
    if (y < 1860.0) {
        return poly(y - 1800.0,
                    {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875});
    }
    if (y < 1900.0) {
        return poly(y - 1860.0, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174.0});
    }
    if (y < 1920.0) {
        return poly(y - 1900.0, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
    }
    if (y < 1941.0) {
        return poly(y - 1920.0, {21.20, 0.84493, -0.076100, 0.0020936});
    }
    if (y < 1961.0) {
        return poly(y - 1950.0, {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0});
    }
    if (y < 1986.0) {
        return poly(y - 1975.0, {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0});
    }
    if (y < 2005.0) {
        return poly(y - 2000.0, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
    }
    if (y < 2050.0) {
        return poly(y - 2000.0, {62.92, 0.32217, 0.005589});
    }
    const double u = (y - 1820.0) / 100.0;
    if (y < 2150.0) return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - y);
    return -20.0 + 32.0 * u * u;
}

}  // namespace

ClockCorrection EphemerisMinusUniversal(double T) {
    int i = static_cast<int>(std::floor(4.0 * T));
    double t = T - i / 4.0;
    if (T < -1.75 || T > 0.05) return {0.0, false};
    if (i == 0) {
        // 2000-2005 continues the last segment.
        t += 0.25;
        i = -1;
    }
    const DeltaTSegment& s = kDeltaTSegments[static_cast<std::size_t>(i + 7)];
    return {((s.c3 * t + s.c2) * t + s.c1) * t + s.c0, true};
}

double DeltaTSeconds(double T) {
    if (T >= -1.75 && T < 0.0) return EphemerisMinusUniversal(T).seconds;
    return EspenakMeeusDeltaT(2000.0 + 100.0 * T);
}

// The IAU 1982 expression (Aoki et al., Astron. Astrophys. 105, 359, 1982): at 0h UT1,
// GMST = 24110.54841 s + 8640184.812866 s Tu + 0.093104 s Tu^2 - 6.2e-6 s Tu^3, Tu in
// Julian centuries of UT1 from J2000; the time since 0h adds kSiderealPerSolar times
// itself. The square and cube are taken at the moment rather than at 0h, which moves
// the result by under 6 microseconds over 1900-2100. UTC stands for UT1 (they differ
// by under 0.9 s).
double GreenwichSiderealTime(double mjdUT) {
    const double mjd0 = std::floor(mjdUT);
    const double ut = SecondsPerDay * (mjdUT - mjd0);  // seconds since 0h
    const double t0 = (mjd0 - J2000Mjd) / DaysPerJulianCentury;
    const double t = (mjdUT - J2000Mjd) / DaysPerJulianCentury;
    const double gmstSeconds =
        24110.54841 + 8640184.812866 * t0 + kSiderealPerSolar * ut + (0.093104 - 0.0000062 * t) * t * t;
    // Seconds of sidereal time to radians.
    return (TwoPi / SecondsPerDay) * ReduceModulo(gmstSeconds, SecondsPerDay);
}

double DmsToDegrees(double d, double m, double s) {
    const double sign = (d < 0.0 || m < 0.0 || s < 0.0) ? -1.0 : 1.0;
    return sign * (std::fabs(d) + std::fabs(m) / 60.0 + std::fabs(s) / 3600.0);
}

Dms DegreesToDms(double x) {
    double y = std::fabs(x);
    Dms r;
    r.d = static_cast<int>(y);
    y = (y - r.d) * 60.0;
    r.m = static_cast<int>(y);
    r.s = (y - r.m) * 60.0;
    if (x < 0.0) {
        if (r.d != 0) {
            r.d = -r.d;
        } else if (r.m != 0) {
            r.m = -r.m;
        } else {
            r.s = -r.s;
        }
    }
    return r;
}

}  // namespace lunovid::astro
