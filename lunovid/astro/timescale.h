// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar dates, Modified Julian Dates, the clock correction ET - UT and sidereal time.
// The calendar is Julian up to 1582-10-04 and Gregorian from 1582-10-15; years are astronomical.
// Every double-to-int conversion here truncates toward zero.
#pragma once

namespace lunovid::astro {

// 1970-01-01 00:00 UTC, the epoch of the system's clock and of zone files, as a
// ModifiedJulianDate.
inline constexpr double kUnixEpochMjd = 40587.0;

// Days since 1858-11-17 00:00 (Julian Date - 2400000.5); the fraction is the time of day.
double CalendarToMjd(int year, int month, int day, int hour, int minute, double second);

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    double hour = 0.0;  // decimal hours of the day, [0, 24)
};
CalendarDate MjdToCalendar(double mjd);

struct CalendarDateHms {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    double second = 0.0;
};
// Nothing is rounded: 23:59:59.9 stays 23 h 59 min 59.9 s.
CalendarDateHms MjdToCalendarHms(double mjd);

struct ClockCorrection {
    double seconds = 0.0;
    bool valid = false;
};
// ET - UT in seconds from the cubic table for 1825 to 2005 (T in Julian centuries of
// ephemeris time from J2000). Outside T in [-1.75, 0.05]: 0 s, not valid.
ClockCorrection EphemerisMinusUniversal(double T);

// Delta T = TT - UT in seconds for any date from -1999 to +3000 and beyond:
// the cubic table above from 1825 to the start of 2000, the polynomial expressions
// of Espenak and Meeus elsewhere (their extrapolation -20 + 32 u^2 far outside).
double DeltaTSeconds(double T);

// Greenwich mean sidereal time for a universal-time MJD, radians in [0, 2 pi).
double GreenwichSiderealTime(double mjdUT);

// sign * (|d| + |m|/60 + |s|/3600); one negative part makes the whole value negative.
double DmsToDegrees(double d, double m, double s);

struct Dms {
    int d = 0;
    int m = 0;
    double s = 0.0;
};
// The sign of a negative value goes on its first non-zero part.
Dms DegreesToDms(double x);

}  // namespace lunovid::astro
