// SPDX-License-Identifier: GPL-3.0-or-later
// Zone histories as text, written at build time from the system's database and read
// where there is none (the web build). The text, one item a line:
//
//   lunovid-zones 1                 the first line
//   # ...                           a comment; blank lines are passed over
//   zone Europe/Moscow RU           a zone and its ISO 3166 code ("-" for none)
//   -1688265017 10800               from that moment (seconds since 1970 UTC) on,
//   483228000 14400 S               that offset (seconds east); S: summer time
//
// Each zone has at least one transition, in ascending order of time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lunovid/zones/zone_history.h"

namespace lunovid::zones {

// Each zone's transitions in [from, to), with its state at `from`; null zones are left out.
std::string WriteZoneTable(const std::vector<std::shared_ptr<const ZoneHistory>>& zones, std::int64_t from,
                           std::int64_t to);

enum class ZoneTableProblem {
    NotAZoneTable,           // the first line is not "lunovid-zones 1"
    BadZoneLine,             // not "zone NAME CODE" with a zone name and "-" or two capitals
    DuplicateZone,           // the zone was already given
    TransitionOutsideZone,   // a transition before the first zone line
    BadTransition,           // not "SECONDS OFFSET" or "SECONDS OFFSET S", offset under a day
    NotAscending,            // a transition not later than the one before it
    ZoneWithoutTransitions,  // a zone line with no transition after it
};

struct ZoneTableError {
    ZoneTableProblem problem = ZoneTableProblem::NotAZoneTable;
    int line = 0;  // from 1
};

struct ZoneTableReading {
    std::map<std::string, std::shared_ptr<const ZoneHistory>, std::less<>> zones;  // by name
    std::optional<ZoneTableError> error;  // the first problem; zones is then empty
};

ZoneTableReading ReadZoneTable(std::string_view text);

}  // namespace lunovid::zones
