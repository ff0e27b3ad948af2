// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line calculator: one birth in text or JSON, or a CSV batch.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lunovid::cli {

// Runs the program with argv[1..]; returns the exit status (0, or 2 for bad input).
// The horoscope comes from db/ under --data, else under defaultDataDir; without it
// only the lunar day is computed.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& defaultDataDir = ".");

}  // namespace lunovid::cli
