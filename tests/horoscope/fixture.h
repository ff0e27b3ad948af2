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

}  // namespace lunovid::test
