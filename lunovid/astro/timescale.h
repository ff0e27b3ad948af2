// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar dates, Modified Julian Dates, the clock correction ET - UT and sidereal time.
// The calendar is Julian up to 1582-10-04 and Gregorian from 1582-10-15; years are astronomical.
// Every double-to-int conversion here truncates toward zero.
#pragma once

#include <cstdint>

namespace lunovid::astro {

// Mean sidereal time gained per unit of mean solar (UT1) time: the IAU 1982 ratio
// 1.002737909350795 + 5.9006e-11 Tu - 5.9e-15 Tu^2 (Aoki et al., "The new definition
// of universal time", Astron. Astrophys. 105, 359, 1982; Tu in Julian centuries from
// J2000), cut after ten decimals: over 1900-2100 it falls short by at most 1.1e-10,
// 10 microseconds of sidereal time in a day.
inline constexpr double kSiderealPerSolar = 1.0027379093;

// The Unix epoch, 1970-01-01 00:00 UTC, as a Modified Julian Date (JD 2440587.5 less
// 2400000.5). Unix time in days plus this is the MJD of UTC.
inline constexpr double kUnixEpochMjd = 40587.0;

// Unix time (seconds from that epoch, leap seconds not counted) as the MJD of UTC, and
// the MJD of UTC as Unix time in milliseconds, to the nearest.
double MjdOfUnixSeconds(std::int64_t seconds);
std::int64_t UnixMillisecondsOfMjd(double mjdUT);

// Days since 1858-11-17 00:00 (Julian Date - 2400000.5); the fraction is the time of day.
double CalendarToMjd(int year, int month, int day, int hour, int minute, double second);

struct CalendarDate {
    int year = 0;       // astronomical: 0 is 1 BC
    int month = 0;      // 1 to 12
    int day = 0;        // 1 to 31
    double hour = 0.0;  // decimal hours of the day, [0, 24)
};
CalendarDate MjdToCalendar(double mjd);

struct CalendarDateHms {
    int year = 0;
    int month = 0;        // 1 to 12
    int day = 0;          // 1 to 31
    int hour = 0;         // 0 to 23
    int minute = 0;       // 0 to 59
    double second = 0.0;  // [0, 60)
};
// Nothing is rounded: 23:59:59.9 stays 23 h 59 min 59.9 s.
CalendarDateHms MjdToCalendarHms(double mjd);

struct ClockCorrection {
    double seconds = 0.0;  // ET - UT, seconds; 0 when not valid
    bool valid = false;
};
// ET - UT in seconds from the cubic table for 1825 to 2005 (T in Julian centuries of
// ephemeris time from J2000). Outside T in [-1.75, 0.05]: 0 s, not valid. The table's
// source and check are beside it in timescale.cpp.
ClockCorrection EphemerisMinusUniversal(double T);

// Delta T = TT - UT in seconds for any date from -1999 to +3000 and beyond:
// the cubic table above from 1825 to the start of 2000, the polynomial expressions
// of Espenak and Meeus elsewhere (their extrapolation -20 + 32 u^2 far outside).
double DeltaTSeconds(double T);

// Greenwich mean sidereal time for a universal-time MJD, radians in [0, 2 pi), by the
// IAU 1982 expression (Aoki et al. 1982).
double GreenwichSiderealTime(double mjdUT);

// sign * (|d| + |m|/60 + |s|/3600); one negative part makes the whole value negative.
double DmsToDegrees(double d, double m, double s);

struct Dms {
    int d = 0;       // whole degrees (or hours)
    int m = 0;       // 0 to 59 in size
    double s = 0.0;  // [0, 60) in size
};
// The sign of a negative value goes on its first non-zero part.
Dms DegreesToDms(double x);

}  // namespace lunovid::astro
