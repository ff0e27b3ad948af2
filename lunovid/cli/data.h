// SPDX-License-Identifier: GPL-3.0-or-later
// The data of a run: the horoscope table and the place list of the data folder, opened
// only when the answer needs them.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "lunovid/birth/birth.h"
#include "lunovid/horoscope/sqlite_table.h"
#include "lunovid/places/place_index.h"

namespace lunovid::cli {

struct Data {
    std::unique_ptr<horoscope::SqliteTable> table;
    std::optional<places::PlaceIndex> places;
    std::optional<std::string> placesError;  // why the place list could not be read

    const horoscope::HoroscopeRows* Table() const { return table.get(); }
    const places::PlaceIndex* Places() const { return places ? &*places : nullptr; }
};

// Opens table t of folder/db/bd.sqlite; an error text naming the file and the reason.
std::optional<std::string> OpenTable(const std::string& folder, Data& data);

// Reads folder/db/atlas.ini, with the world atlas folder/db/atlas.sqlite when it is
// there; each line left out is named on err, and an atlas that cannot be opened (the
// list is then searched alone). An error text when the list cannot be read at all.
std::optional<std::string> OpenPlaces(const std::string& folder, Data& data, std::ostream& err);

// The zone database of the system.
birth::ZoneLookup SystemZones();

}  // namespace lunovid::cli
