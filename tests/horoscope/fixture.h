// SPDX-License-Identifier: GPL-3.0-or-later
// A small data folder for the window tests: db/atlas.ini and db/bd.sqlite.
#pragma once

#include <QString>

namespace lunovid::test {

struct FixtureOptions {
    bool atlas = true;
    bool database = true;
    bool tableT = true;  // a database without table t when false
    bool emptyFemaleAmulet = false;
};

// Writes the folder under dir and returns it.
QString MakeDataFolder(const QString& dir, const FixtureOptions& options = {});

// How long a test waits for a program that answers within a second or two: only a hang
// takes this long, however busy the machine (a loaded machine took 40 s for some).
inline constexpr int kHangMs = 120000;

}  // namespace lunovid::test
