// SPDX-License-Identifier: GPL-3.0-or-later
// The horoscope table and the place list of a data folder, read into memory once so
// that any number of births (and threads) can use them without the database.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include "lunovid/horoscope/horoscope_table.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::horoscope {

struct PlaceInfo {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    std::string zone;  // IANA name, empty when the list has none
};

// The interpretation of one birth in plain texts, for the command line.
struct Interpretation {
    bool found = false;  // a table row matched the birth date with a world
    std::string birthWorld, circle, lunarDayWorld, resultWorld;
    std::vector<std::string> lines;  // the four result lines
};

class HoroscopeData {
public:
    // Reads db/atlas.ini and db/bd.sqlite under dataDir; an error text when it cannot.
    std::optional<std::string> Open(const std::string& dataDir);

    // A place of the list by name, regardless of case.
    std::optional<PlaceInfo> FindPlace(const std::string& name) const;

    // userLunarDay 0 means lunarDay was computed. Safe from several threads.
    Interpretation Interpret(int month, int day, int lunarDay, int userLunarDay) const;

private:
    QList<DateRow> rows_;
    QStringList places_;
};

// The zone's difference to Greenwich in hours at a local moment; nothing for a zone the
// system does not know.
std::optional<double> ZoneOffsetHours(const std::string& zone, const lunar::LocalDateTime& local);

}  // namespace lunovid::horoscope
