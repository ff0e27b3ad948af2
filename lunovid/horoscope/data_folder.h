// SPDX-License-Identifier: GPL-3.0-or-later
// Where the place list and the horoscope table are: one rule for the calculator, the
// launcher and the command line.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lunovid::horoscope {

// True when dir/db holds both atlas.ini and bd.sqlite.
bool HoldsData(const QString& dir);

struct DataSearch {
    std::optional<QString> folder;  // the folder that holds db/
    QStringList looked;             // every folder tried, in order
};

// The current folder when its db/ holds both files (the launcher starts the calculator
// there); else the program's own data: beside the program (the assembled folder) or the
// installed data folder (share/lunovid).
DataSearch FindDataFolder(const QString& currentDir, const QString& programDir);

}  // namespace lunovid::horoscope
