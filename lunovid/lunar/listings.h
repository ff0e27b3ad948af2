// SPDX-License-Identifier: GPL-3.0-or-later
// The check listings of a calculation, built from its results: the lines a reader
// compares with an almanac. Their headings belong to whoever shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lunovid/lunar/moonrise_sequence.h"
#include "lunovid/lunar/new_moons.h"

namespace lunovid::lunar {

// The 14 new moons, "dd.mm.yyyy H:mm:00" (the date alone at exactly midnight).
std::vector<std::string> NewMoonLines(const NewMoonTable& table);

// One line per date: the date alone without a moonrise, else the date and every rise of
// the date, "dd.mm.yyyy 0:54:00, 23:30:00". Given the birth's offset in minutes, a rise
// on a clock of another offset says so: "27.03.1989 1:15:00 (+04:00)".
std::vector<std::string> MoonriseLines(const std::vector<MoonriseEntry>& table,
                                       std::optional<int> birthZoneMinutes = std::nullopt);

// The 56 phases as "dd.mm.yyyy hh:mm", lunation by lunation.
std::vector<std::string> PhaseTexts(const NewMoonTable& table);

// Each date as "dd.mm.yyyy" followed by each rise as "hh:mm" (24:00 for a rise in the
// date's last half minute), or by " ----- " (the Moon only set), "   always visible "
// or "  always invisible".
std::vector<std::string> DateRiseTexts(const std::vector<MoonriseEntry>& table);

}  // namespace lunovid::lunar
