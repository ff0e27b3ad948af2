// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's words for what is wrong with a birth's fields, in English.
#pragma once

#include <string>
#include <string_view>

#include "lunovid/birth/birth.h"
#include "lunovid/places/place_list.h"

namespace lunovid::cli {

// "--date: '30.02.1990' is not a date DD.MM.YYYY" (dashed: arguments), "date: ..." (batch
// columns).
std::string Describe(const birth::FieldError& e, bool dashed);

// What was typed, as it may be shown: quoted, short, control characters escaped.
std::string Quoted(std::string_view text);

// A repeated local time: which offset was taken; empty when the time was not repeated.
std::string RepeatedTimeNote(const birth::Birth& b, bool dashed);

// A zone the database is unsure of at the birth (before 1970 in the former USSR), as the
// window says it; empty otherwise.
std::string UncertainZoneNote(const birth::Birth& b, bool dashed);

// "PATH, line N: why: «excerpt»" for a line left out of the place list.
std::string Describe(const std::string& path, const places::SkippedLine& s);

// The ranges as the messages and --help quote them, from the domain's limits:
// "years 1583 to 9999", "-12 to +14" (hours), "-90 to 90", "-180 to 180", "1 to 30".
std::string YearRange();
std::string ZoneRange(const char* between = " to ");
std::string LatitudeRange(const char* between = " to ");
std::string LongitudeRange(const char* between = " to ");
std::string LunarDayRange();

}  // namespace lunovid::cli
