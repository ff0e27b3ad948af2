// SPDX-License-Identifier: GPL-3.0-or-later
// The data of a run: the horoscope table and the place list of the data folder, opened
// only when the answer needs them.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "lunovid/base/failure.h"
#include "lunovid/base/read_file.h"
#include "lunovid/birth/birth.h"
#include "lunovid/horoscope/sqlite_table.h"
#include "lunovid/places/place_index.h"

namespace lunovid::cli {

struct Data {
    std::unique_ptr<horoscope::SqliteTable> table;
    std::optional<places::PlaceIndex> places;

    const horoscope::HoroscopeRows* Table() const { return table.get(); }
    const places::PlaceIndex* Places() const { return places ? &*places : nullptr; }
};

// Opens table t of folder/db/bd.sqlite; what failed (the file) and why when it cannot.
std::optional<base::Failure> OpenTable(const std::string& folder, Data& data);

// Reads folder/db/atlas.ini, with the world atlas folder/db/atlas.sqlite when it is
// there; each line left out is named on err, and an atlas that cannot be opened (the
// list is then searched alone). Why the list cannot be read, when it cannot.
std::optional<base::FileProblem> OpenPlaces(const std::string& folder, Data& data, std::ostream& err);

// The zone database of the system.
birth::ZoneLookup SystemZones();

}  // namespace lunovid::cli
