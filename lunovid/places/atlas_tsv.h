// SPDX-License-Identifier: GPL-3.0-or-later
// The atlas's source in the repository, data/atlas/: places.tsv (id, name, latitude,
// longitude, country code, region code, population, zone, curated 0/1, alternates
// separated by commas, and in newer files name_kind ru/made/transcribed/latin and
// Latin spellings separated by commas), regions.tsv (CC.region, name, country shown
// 0/1), countries.tsv (CC, name, and in newer files the share of Russian speakers 0 to
// 1) and, when there is one, former_names.tsv (id, former name, first year or empty,
// last year, source). Lines starting with '#' are comments, as is a header line;
// columns after these are read past.
#pragma once

#include <string>
#include <vector>

#include "atlas.h"

namespace lunovid::places {

struct AtlasTsv {
    std::vector<AtlasPlace> places;  // regions and countries in Russian, `near` empty
    std::string error;               // "places.tsv, line 12: why"; places then empty
};

AtlasTsv ReadAtlasTsv(const std::string& folder);

// The zones of `places` that are not in the tzdata at `zoneinfo`, each once, sorted.
std::vector<std::string> ZonesMissingFrom(const std::vector<AtlasPlace>& places, const std::string& zoneinfo);

}  // namespace lunovid::places
