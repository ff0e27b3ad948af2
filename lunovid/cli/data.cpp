// SPDX-License-Identifier: GPL-3.0-or-later
#include "data.h"

#include <filesystem>
#include <variant>

#include "lunovid/cli/messages.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/zones/system_zone.h"

namespace lunovid::cli {

std::optional<std::string> OpenTable(const std::string& folder, Data& data) {
    auto opened = horoscope::SqliteTable::Open(folder + "/db/bd.sqlite");
    if (auto* error = std::get_if<std::string>(&opened)) return *error;
    data.table = std::move(std::get<std::unique_ptr<horoscope::SqliteTable>>(opened));
    return std::nullopt;
}

std::optional<std::string> OpenPlaces(const std::string& folder, Data& data, std::ostream& err) {
    const std::string path = folder + "/db/atlas.ini";
    auto list = places::LoadPlaceList(path);
    if (auto* problem = std::get_if<base::FileProblem>(&list)) {
        data.placesError = path + " " + base::Describe(*problem);
        return data.placesError;
    }
    places::PlaceList& l = std::get<places::PlaceList>(list);
    for (const places::SkippedLine& s : l.skipped)
        err << "lunovid-cli: left out of the place list: " << Describe(path, s) << '\n';
    std::unique_ptr<places::AtlasSource> atlas;
    const std::string atlasPath = folder + "/db/atlas.sqlite";
    std::error_code ec;
    if (std::filesystem::exists(atlasPath, ec)) {
        std::string error;
        atlas = places::SqliteAtlasSource::Open(atlasPath, &error);
        if (!atlas)
            err << "lunovid-cli: the world atlas cannot be read, only the place list is searched: " << error << '\n';
    }
    data.places.emplace(std::move(l.places), std::move(atlas));
    return std::nullopt;
}

birth::ZoneLookup SystemZones() {
    return [](std::string_view name) { return zones::SystemZone(name); };
}

}  // namespace lunovid::cli
