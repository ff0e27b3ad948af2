// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_text.h"

#include "lunovid/wording/problems.h"

namespace lunovid::app {

// Converts the shared wording for a place's zone from std::string to QString.
QString ZoneDescription(const zones::PlaceZone& z) { return QString::fromStdString(wording::ZoneText(z)); }

}  // namespace lunovid::app
