// SPDX-License-Identifier: GPL-3.0-or-later
// The moonrise of each local day from the new moon's date on, and the lunar day of a
// birth moment counted from them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "lunovid/lunar/local_time.h"
#include "lunovid/lunar/rise_set.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

inline constexpr int kMoonriseDays = 41;     // dates in the check listing
inline constexpr int kMaxMoonriseDays = 60;  // more than any lunation and its next date

// One local date. When the Moon rose, moment holds the date and the rise rounded to the
// minute (a rise in the last half minute of the day is kept as 23:59 of that date);
// otherwise the date at 00:00.
struct MoonriseEntry {
    LocalDateTime moment;
    bool rose = false;
};

// The time a rounded rise is stored at: a rise in the last half minute of the day
// rounds to 24:00 and is kept as 23:59 of its own date.
TimeFields StoredRiseTime(TimeFields rounded);

// The moonrise of the local date i days after search.firstDate. When out is given,
// prints the date, then its rise as hh:mm or " ----- ", "   always visible ",
// "  always invisible".
MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i, std::ostream* out);

// Finds the moonrises of `days` local dates from search.firstDate. When out is given,
// prints each date, then its rise as hh:mm or " ----- ", "   always visible ",
// "  always invisible".
std::vector<MoonriseEntry> BuildMoonriseTable(const MoonriseSearch& search, int days,
                                              std::ostream* out);

// Lunar day = 1 + the moonrises strictly after the new moon and strictly before the birth.
int CountLunarDay(const std::vector<MoonriseEntry>& table, const LocalDateTime& newMoon,
                  const LocalDateTime& birth);

// The check listing: heading, one line per date (a date without moonrise alone), " ".
std::vector<std::string> MoonriseListing(const std::vector<MoonriseEntry>& table);

}  // namespace lunovid::lunar
