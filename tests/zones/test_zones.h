// SPDX-License-Identifier: GPL-3.0-or-later
// The zones the tests read: the system's zone database on the desktop; in the
// WebAssembly build, which has none, the table the build wrote from that database for
// every zone name (LUNOVID_ZONE_TABLE), as the web page gets its zones.
#pragma once

#include <memory>
#include <string_view>

#include "lunovid/zones/zone_history.h"

#ifdef LUNOVID_ZONE_TABLE
#include <fstream>
#include <sstream>

#include "lunovid/zones/zone_table.h"
#else
#include "lunovid/zones/system_zone.h"
#endif

namespace lunovid::zones::test {

inline std::shared_ptr<const ZoneHistory> TestZone(std::string_view name) {
#ifdef LUNOVID_ZONE_TABLE
    static const ZoneTableReading table = [] {
        std::ifstream in(LUNOVID_ZONE_TABLE, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return ReadZoneTable(text.str());
    }();
    const auto it = table.zones.find(name);
    return it == table.zones.end() ? nullptr : it->second;
#else
    return SystemZone(name);
#endif
}

}  // namespace lunovid::zones::test
