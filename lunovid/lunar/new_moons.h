// SPDX-License-Identifier: GPL-3.0-or-later
// The new moons (and the other main phases) that follow 1 December of the year
// before a birth year, from the precise lunar and solar theories.
#pragma once

#include <array>

#include "lunovid/lunar/local_time.h"

namespace lunovid::lunar {

enum class LunarPhase : signed char { NewMoon = 0, FirstQuarter = 1, FullMoon = 2, LastQuarter = 3 };

// Moon's ecliptic longitude less the Sun's (light-time corrected) less phase * pi/2,
// radians in [-pi, pi). T: Julian centuries of ephemeris time from J2000.
double PhaseFunction(double T, LunarPhase target);

inline constexpr int kLunations = 14;
inline constexpr int kPhasesPerLunation = 4;

// The 56 phase moments in universal time (ModifiedJulianDate), lunation by lunation,
// new moon first. Depends on the year alone, so births that share a year share it.
struct PhaseMoments {
    std::array<double, kLunations * kPhasesPerLunation> mjdUT{};
    double NewMoonUT(int lunation) const { return mjdUT[lunation * kPhasesPerLunation]; }
};
PhaseMoments FindPhaseMoments(int year);

// The 14 new moons on the local clock (UT + zoneOffsetDays): rounded to the minute as
// shown, and exact for every decision; and all 56 phases as shown, for the check texts.
struct NewMoonTable {
    std::array<LocalDateTime, kLunations> newMoons{};
    std::array<double, kLunations> exact{};  // TDateTime days
    std::array<LocalDateTime, kLunations * kPhasesPerLunation> phases{};
};

// Rounds the moments to the local clock.
NewMoonTable LocalNewMoons(const PhaseMoments& moments, double zoneOffsetDays);

// Both steps in one.
NewMoonTable NewMoonsOfYear(int year, double zoneOffsetDays);

}  // namespace lunovid::lunar
