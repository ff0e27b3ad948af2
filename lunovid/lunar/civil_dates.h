// SPDX-License-Identifier: GPL-3.0-or-later
// The dates of a place's civil clock. A local date runs from the first moment its clock
// reads the date's 00:00 to the first moment it reads the next date's 00:00: 24 hours,
// 23 or 25 on the dates the clocks change, none for a date the clocks skipped. Every
// moment, and so every moonrise, belongs to exactly one date.
#pragma once

#include <functional>
#include <vector>

#include "lunovid/lunar/local_time.h"

namespace lunovid::lunar {

// The place's clock minus Greenwich, in hours, east positive, in force at a moment of
// universal time (a ModifiedJulianDate): a fixed offset, or a time zone's history whose
// changes take effect at whole seconds.
using ZoneAt = std::function<double(double mjdUT)>;
ZoneAt FixedZone(double hours);

struct CivilDate {
    LocalDateTime date;       // at 00:00
    double startMjdUT = 0.0;  // its first moment, universal time (ModifiedJulianDate)
    double hours = 24.0;      // its length, 0 to 48: 24 exactly on an ordinary date
    double zoneHours = 0.0;   // the offset in force at its start, hours east
    // What the clock shows at the start, hours past the date's 00:00: 0, unless the
    // clocks were put forward over midnight.
    double startReading = 0.0;
    // 24 hours on one offset: searched exactly as a date of a fixed clock.
    bool ordinary = true;

    // The clock's reading `hours` after the date's start, hours past its 00:00, given
    // the offset in force then.
    double ReadingAt(double hours, double zoneHoursThen) const;
};

// The dates from `first` on, each found from the one before when first asked for.
class CivilDates {
public:
    CivilDates(ZoneAt zone, const LocalDateTime& first);

    // The date i days after the first, i >= 0.
    const CivilDate& operator[](int i);
    // The offset at a moment, hours east.
    double ZoneHoursAt(double mjdUT) const { return zone_(mjdUT); }
    const ZoneAt& Zone() const { return zone_; }

private:
    struct Start {
        double mjdUT = 0.0;
        double zoneHours = 0.0;
        double reading = 0.0;        // hours past midnight on the clock at that moment
        bool atMidnight = true;      // the clock showed 00:00 then, not a later time it was put to
        bool changedBefore = false;  // the offset changed since the moment the search began at
    };
    Start StartOf(double midnightMjd, double fromMjdUT, double fromZoneHours) const;
    double FirstChange(double fromMjdUT, double toMjdUT, double zoneHours) const;

    ZoneAt zone_;
    double firstMidnight_;  // the first date's 00:00 read as universal time, a whole MJD
    std::vector<CivilDate> dates_;
    LocalDateTime nextDate_;  // the date after the last one found
    Start next_;              // and its start
};

// The local date whose span holds a moment: the date its clock showed.
LocalDateTime CivilDateAt(const ZoneAt& zone, double mjdUT);

}  // namespace lunovid::lunar
