// SPDX-License-Identifier: GPL-3.0-or-later
// The new moons (and the other main phases) that follow 1 December of the year
// before a birth year, from the precise lunar and solar theories.
#pragma once

#include <array>
#include <ostream>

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
// shown, and exact for every decision.
struct NewMoonTable {
    std::array<LocalDateTime, kLunations> newMoons{};
    std::array<double, kLunations> exact{};  // TDateTime days
};

// Rounds the moments to the local clock. When out is given, prints every phase as
// dd.mm.yyyy hh:mm, with nothing between them.
NewMoonTable LocalNewMoons(const PhaseMoments& moments, double zoneOffsetDays, std::ostream* out);

// Both steps in one.
NewMoonTable NewMoonsOfYear(int year, double zoneOffsetDays, std::ostream* out);

}  // namespace lunovid::lunar
