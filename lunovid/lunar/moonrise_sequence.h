// SPDX-License-Identifier: GPL-3.0-or-later
// The moonrise of each local day from the new moon's date on, and the lunar day of a
// birth moment counted from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lunovid/lunar/local_time.h"
#include "lunovid/lunar/rise_set.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

inline constexpr int kMoonriseDays = 41;     // dates in the check listing
inline constexpr int kMaxMoonriseDays = 60;  // more than any lunation and its next date

// One local date and its moonrises. Every rise after the new moon begins a lunar day,
// two on one date included. When the Moon rose, moment holds the date and its first rise
// after the new moon (or its first rise, when all of them came before) rounded to the
// minute (a rise in the last half minute of the day is kept as 23:59 of that date), and
// counting says which rise that is; otherwise moment is the date at 00:00. Each rise is
// kept on the date's own clock (the birth's, or with a zone's history the place's civil
// clock of that date, whose offset riseZoneMinutes gives), on the birth's clock and in
// universal time.
struct MoonriseEntry {
    LocalDateTime moment;
    bool rose = false;
    bool setFound = false;      // on a date without a rise: the Moon set that date
    bool aboveAtStart = false;  // on a date without a rise or set: up all day
    int riseCount = 0;
    int counting = 0;                                  // the rise that moment shows
    std::array<double, kMaxRisesPerDate> riseHours{};  // the clock's reading, hours after the date's 00:00
    std::array<double, kMaxRisesPerDate> riseExact{};  // on the birth's clock, TDateTime days
    std::array<double, kMaxRisesPerDate> riseMjdUT{};  // universal time, ModifiedJulianDate
    std::array<std::int16_t, kMaxRisesPerDate>
        riseZoneMinutes{};  // the clock minus Greenwich at each rise, east positive
};

// The time a rounded rise is stored at: a rise in the last half minute of the day
// rounds to 24:00 and is kept as 23:59 of its own date.
TimeFields StoredRiseTime(TimeFields rounded);

// The moonrise of the local date i days after search.firstDate.
MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i);
// The same with the rises from a tracker that runs over the dates in order.
MoonriseEntry MoonriseOfDate(const MoonriseSearch& search, int i, RiseTracker& rises);

// Finds the moonrises of `days` local dates from search.firstDate.
std::vector<MoonriseEntry> BuildMoonriseTable(const MoonriseSearch& search, int days);

// Rise k of a date as its own clock shows it, to the minute.
LocalDateTime RiseMoment(const MoonriseEntry& e, int k);

// Lunar day = 1 + the rises strictly after the new moon and strictly before the birth,
// on exact moments (newMoonExact in TDateTime days).
int CountLunarDay(const std::vector<MoonriseEntry>& table, double newMoonExact, const LocalDateTime& birth);

}  // namespace lunovid::lunar
