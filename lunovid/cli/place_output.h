// SPDX-License-Identifier: GPL-3.0-or-later
// Places on the command line: the list of --places as text, JSON or CSV, and one place
// as a line of a message.
#pragma once

#include <ostream>
#include <string>

#include "lunovid/cli/csv.h"
#include "lunovid/cli/data.h"
#include "lunovid/places/place_index.h"

namespace lunovid::cli {

enum class PlacesFormat { Text, Json, Csv };

// "Троицк, Челябинская область, Россия  54.0979, 61.5773  Asia/Yekaterinburg  id 1489246"
std::string PlaceLine(const places::FoundPlace& p);

// Runs --places: the places found for the text, best first; returns the exit status.
// The places whose names begin with typed; a CSV laid out as flavour says.
int ListPlaces(const std::string& typed, PlacesFormat format, const CsvFlavour& flavour, const Data& data,
               std::ostream& out, std::ostream& err);

}  // namespace lunovid::cli
