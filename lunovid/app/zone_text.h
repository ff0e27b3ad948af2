// SPDX-License-Identifier: GPL-3.0-or-later
// The window's words for zones and for the place list, in Russian.
#pragma once

#include <QString>

#include "lunovid/places/place_list.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::app {

// "Europe/Moscow, летнее время" and the like, for the label beside the offset; says
// when the time did not exist or occurred twice.
QString ZoneDescription(const zones::PlaceZone& z);

// Why the place list cannot be read.
QString PlaceListProblemText(const base::FileProblem& p);

}  // namespace lunovid::app
