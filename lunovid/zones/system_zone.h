// SPDX-License-Identifier: GPL-3.0-or-later
// Zones from the system's zone database (zoneinfo under TZDIR or /usr/share/zoneinfo).
// Builds without that database use TableZone instead and leave this file out.
#pragma once

#include <memory>
#include <string_view>

#include "lunovid/zones/zone_history.h"

namespace lunovid::zones {

// The system's zone of that name; null for a name of the wrong form or one the
// database does not list. Zones are loaded once and shared; any thread may call this.
// The territory is zone.tab's code of the name or, for an old name zone.tab does not
// list, of the zone it links to.
std::shared_ptr<const ZoneHistory> SystemZone(std::string_view name);

}  // namespace lunovid::zones
