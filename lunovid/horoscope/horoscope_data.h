// SPDX-License-Identifier: GPL-3.0-or-later
// The horoscope table and the place list of a data folder, read into memory once so
// that any number of births (and threads) can use them without the database.
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lunovid/horoscope/horoscope_table.h"

namespace lunovid::horoscope {

struct PlaceInfo {
    std::string name;
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    std::string zone;  // IANA name, empty when the list has none
};

// The interpretation of one birth in plain texts, for the command line.
struct Interpretation {
    bool found = false;  // a table row matched the birth date with a world
    std::string birthWorld, circle, lunarDayWorld, resultWorld;
    std::vector<std::string> lines;  // the four result lines, padded as in the window
};

class HoroscopeData {
public:
    // Reads dataDir/db/atlas.ini. Lines that cannot be read are left out and described
    // in *skipped. An error text naming the file when it cannot be read at all.
    std::optional<std::string> OpenPlaces(const std::string& dataDir, std::vector<std::string>* skipped);
    // Reads table t of dataDir/db/bd.sqlite; an error text naming the file and the reason.
    std::optional<std::string> OpenTable(const std::string& dataDir);
    bool HasPlaces() const { return placesOpen_; }
    bool HasTable() const { return tableOpen_; }

    // A place by name, regardless of case and of ё/е.
    std::optional<PlaceInfo> FindPlace(const std::string& name) const;
    // The names nearest to one that is not in the list, best first.
    std::vector<std::string> Suggestions(const std::string& name, std::size_t count = 3) const;

    // userLunarDay 0 means lunarDay was computed. Safe from several threads.
    Interpretation Interpret(int month, int day, int lunarDay, int userLunarDay) const;

private:
    QList<DateRow> rows_;
    std::vector<PlaceInfo> places_;
    std::unordered_map<std::string, std::size_t> index_;  // normalized name -> first place
    bool placesOpen_ = false;
    bool tableOpen_ = false;
};

}  // namespace lunovid::horoscope
