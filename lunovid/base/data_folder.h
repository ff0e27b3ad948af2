// SPDX-License-Identifier: GPL-3.0-or-later
// Where the place list and the horoscope table are: one rule for the calculator, the
// launcher and the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lunovid::base {

// True when dir/db holds both atlas.ini and bd.sqlite as regular files.
bool HoldsData(const std::string& dir);

struct DataSearch {
    std::optional<std::string> folder;  // the folder that holds db/
    std::vector<std::string> looked;    // every folder tried, in order
};

// The current folder when its db/ holds both files (the launcher starts the calculator
// there); else the program's own data: beside the program (the assembled folder) or the
// installed data folder (share/lunovid, installedDir when given).
DataSearch FindDataFolder(const std::string& currentDir, const std::string& programDir,
                          const std::string& installedDir = {});

// The folder of the running program (from /proc/self/exe); empty when unknown.
std::string ProgramFolder();

// The installed data folder the build was configured with.
std::string InstalledDataFolder();

}  // namespace lunovid::base
