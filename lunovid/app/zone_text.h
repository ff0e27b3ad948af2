// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for zones, from the one Russian wording of the window and the page.
#pragma once

#include <QString>

#include "lunovid/zones/zone_history.h"

namespace lunovid::app {

// "Europe/Moscow, летнее время" and the like, for the label beside the offset; says
// when the time did not exist or occurred twice.
QString ZoneDescription(const zones::PlaceZone& z);

}  // namespace lunovid::app
