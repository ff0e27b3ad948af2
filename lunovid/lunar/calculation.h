// SPDX-License-Identifier: GPL-3.0-or-later
// One lunar-day calculation: the new moons of the birth year, the new moon that begins
// the birth's lunation, the moonrises from it on, and the count.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lunovid/lunar/civil_dates.h"
#include "lunovid/lunar/local_time.h"
#include "lunovid/lunar/moonrise_sequence.h"
#include "lunovid/lunar/new_moons.h"

namespace lunovid::lunar {

struct BirthInput {
    LocalDateTime birth;       // the birth place's clock, seconds zero; years 1583 to 9999
    double zoneHours = 0.0;    // the birth place's clock minus Greenwich at the birth, hours, east positive, -12 to +14
    double latitudeDeg = 0.0;  // degrees, north positive, [-90, 90]
    double longitudeDeg = 0.0;  // degrees, east positive, [-180, 180]
    // The place's civil clock through history, when its zone is known: each date of the
    // lunation runs from its own local midnight to the next, 23, 24 or 25 hours, as in
    // the calendar. Empty: every date is 24 hours on zoneHours.
    ZoneAt civilClock{};
};

// The first field of an input that cannot be computed: a date that does not exist or
// lies outside 1583 to 9999, a time of day past 23:59, a zone outside -12 to +14 hours,
// a latitude past 90 or a longitude past 180 degrees (or a value that is not finite).
enum class BadInput { Date, Time, Zone, Latitude, Longitude };
// Nothing when the input can be computed.
std::optional<BadInput> CheckBirthInput(const BirthInput& in);

// The index of the latest new moon at or before the birth, on exact moments: a birth
// exactly at a new moon lies in its lunation, one 28 s before it in the previous one.
// Nothing when the birth precedes the whole table.
std::optional<int> PrecedingNewMoon(const NewMoonTable& table, const LocalDateTime& birth);

struct LunarDayResult {
    int zoneMinutes = 0;                            // the birth's clock minus Greenwich, east positive
    NewMoonTable newMoons;                          // on the birth's clock
    std::optional<LocalDateTime> precedingNewMoon;  // as shown, to the minute
    double precedingNewMoonExact = 0.0;             // TDateTime days
    std::vector<MoonriseEntry> moonrises;           // the dates from the new moon's date on, each on its own clock
    int risesLeftOut = 0;                           // with countOnly: rises counted, their dates not in moonrises
    int lunarDay = 0;                               // 0 when no preceding new moon was found
};

struct CalculationOptions {
    const PhaseMoments* phases = nullptr;    // the birth year's, when already found
    const NewMoonTable* newMoons = nullptr;  // the same on the birth's clock, when already rounded
    bool checkListing = false;               // at least the 41 dates of the check listing
    bool predictRises = true;                // false: the full scan on every date (for tests)
    // The lunar day and its boundaries alone: moonrises may leave out a run of dates
    // between the new moon's and the birth's, their rises counted in risesLeftOut.
    bool countOnly = false;
};

// The one calculation of the lunar day, for the window, the command line and the batch:
// the new moons of the birth year, the preceding one, and the moonrises from its date
// up to the first rise (or new moon) after the birth, so that the count and the
// nearest boundary have all they need.
LunarDayResult CalculateLunarDay(const BirthInput& in, const CalculationOptions& options = {});

// The event nearest to the birth among those that begin or end its lunar day: the new
// moon before it, the moonrise that began it, the moonrise or new moon that ends it.
struct Boundary {
    enum class Event { NewMoon, Moonrise };
    Event event = Event::NewMoon;
    LocalDateTime moment;  // on the birth's clock, to the minute
    int minutes = 0;       // |birth - moment| from the exact moment, rounded
};
std::optional<Boundary> NearestBoundary(const LunarDayResult& r, const LocalDateTime& birth);

}  // namespace lunovid::lunar
