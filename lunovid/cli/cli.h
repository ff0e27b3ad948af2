// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line calculator: one birth in text or JSON, or a CSV batch.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lunovid::cli {

// Runs the program with argv[1..]; returns the exit status: 0, 1 when the output or a
// file cannot be written, 2 for bad input or unreadable data. The data comes from
// --data, else db/ in the current folder, else the program's own (programDir is the
// folder of the executable).
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& programDir);

}  // namespace lunovid::cli
