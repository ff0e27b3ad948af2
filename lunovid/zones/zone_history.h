// SPDX-License-Identifier: GPL-3.0-or-later
// The offsets of a place's clock through history, and what a reading of that clock
// means: one set of rules whether the history comes from the system's zone database or
// from a table written at build time.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lunovid/lunar/calendar.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::zones {

// The place's clock at one moment.
struct ClockState {
    int offsetSeconds = 0;  // east of Greenwich
    // The database's daylight-saving flag: also set in Irish winter, which the
    // database counts as negative summer time.
    bool summerTime = false;
    auto operator<=>(const ClockState&) const = default;
};

// Moments are seconds since 1970-01-01 00:00 UTC. Implementations are immutable, so
// one zone serves any number of threads at once.
class ZoneHistory {
public:
    virtual ~ZoneHistory() = default;

    virtual ClockState StateAt(std::int64_t unixSeconds) const = 0;
    // The first moment after unixSeconds at which the state may change; nothing when
    // the history holds no further change.
    virtual std::optional<std::int64_t> NextChangeAfter(std::int64_t unixSeconds) const = 0;
    virtual const std::string& Name() const = 0;       // IANA name
    virtual const std::string& Territory() const = 0;  // ISO 3166 code, "" if none

    int OffsetAt(std::int64_t unixSeconds) const { return StateAt(unixSeconds).offsetSeconds; }
    bool SummerTimeAt(std::int64_t unixSeconds) const { return StateAt(unixSeconds).summerTime; }
};

// True for a name of the zone database's form: ASCII letters, digits, '_', '+', '-'
// in parts joined by '/', no empty part, no part starting with '-', at most 64 bytes.
// Names come from files the user edits: only such a name is ever used to open a file.
bool IsZoneName(std::string_view name);

// From fromUnixSeconds on (until the next transition) the clock is in this state.
struct Transition {
    std::int64_t fromUnixSeconds = 0;
    int offsetSeconds = 0;
    bool summerTime = false;
    auto operator<=>(const Transition&) const = default;
};

// A zone from its transitions, for builds without the system's zone database. Before
// the first transition the first state holds. Null when the list is empty or its times
// are not strictly ascending.
std::shared_ptr<const ZoneHistory> TableZone(std::string name, std::string territory,
                                             std::vector<Transition> transitions);

// The state at `from`, then every change of offset or summer-time flag in (from, to).
// Empty when from >= to.
std::vector<Transition> ZoneTransitions(const ZoneHistory& zone, std::int64_t from, std::int64_t to);

// Whether the clocks of the place showed the local time once, never (put forward over
// it) or twice (put back over it).
enum class LocalTimeKind { Ordinary, Skipped, Repeated };

struct PlaceZone {
    std::string name;       // IANA name
    int offsetMinutes = 0;  // east positive; a repeated time takes the summer (or the earlier) one,
                            // a skipped time keeps the offset in force before the change
    bool summerTime = false;
    bool uncertain = false;  // before 1970 in the former USSR the database is less sure
    LocalTimeKind kind = LocalTimeKind::Ordinary;
};

// The offset to take for a reading of the place's clock.
PlaceZone ZoneOfPlace(const ZoneHistory& zone, const lunar::LocalDateTime& local);

// The zone's history as hours east of Greenwich at a moment of universal time. An empty
// function for a null zone.
lunar::ZoneAt ZoneAtOf(std::shared_ptr<const ZoneHistory> zone);

// The same to the whole minute, as a birth's offset is read (ZoneOfPlace): the clock of
// the birth calculation and of the lunar calendar, so that both count on one clock even
// where local mean time had seconds.
lunar::ZoneAt CivilClockOf(std::shared_ptr<const ZoneHistory> zone);

// "+04:00", "-03:30".
std::string OffsetText(int minutes);

// The reading of a clock as seconds since 1970-01-01 00:00 on that clock.
std::int64_t ReadingSeconds(const lunar::LocalDateTime& local);

}  // namespace lunovid::zones
