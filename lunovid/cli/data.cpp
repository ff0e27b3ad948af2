// SPDX-License-Identifier: GPL-3.0-or-later
#include "data.h"

#include <filesystem>
#include <variant>

#include "lunovid/cli/messages.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/zones/system_zone.h"

namespace lunovid::cli {

// Opens the files of a data folder into Data: the horoscope table, and the places with the world
// atlas behind them. Each opener fills its part of Data only on success and otherwise returns the
// problem for the caller to judge. Zones come from the system, so SystemZones works without a data
// folder.
std::optional<base::Failure> OpenTable(const std::string& folder, Data& data) {
    auto opened = horoscope::SqliteTable::Open(folder + "/db/bd.sqlite");
    if (auto* failure = std::get_if<base::Failure>(&opened)) return *failure;
    data.table = std::move(std::get<std::unique_ptr<horoscope::SqliteTable>>(opened));
    return std::nullopt;
}

std::optional<base::FileProblem> OpenPlaces(const std::string& folder, Data& data, std::ostream& err) {
    const std::string path = folder + "/db/atlas.ini";
    auto list = places::LoadPlaceList(path);
    if (auto* problem = std::get_if<base::FileProblem>(&list)) return *problem;
    places::PlaceList& l = std::get<places::PlaceList>(list);
    for (const places::SkippedLine& s : l.skipped)
        err << "lunovid-cli: left out of the place list: " << Describe(path, s) << '\n';
    std::unique_ptr<places::AtlasSource> atlas;
    const std::string atlasPath = folder + "/db/atlas.sqlite";
    std::error_code ec;
    // The atlas is optional: when the file is absent, or cannot be looked up, atlas stays null and
    // the place list serves alone. One that exists but does not open is reported on err, and the
    // run goes on.
    if (std::filesystem::exists(atlasPath, ec)) {
        auto opened = places::SqliteAtlasSource::Open(atlasPath);
        if (auto* file = std::get_if<std::unique_ptr<places::SqliteAtlasSource>>(&opened)) {
            atlas = std::move(*file);
        } else {
            err << "lunovid-cli: the world atlas cannot be read, only the place list is searched: "
                << base::Describe(std::get<base::Failure>(opened)) << '\n';
        }
    }
    data.places.emplace(std::move(l.places), std::move(atlas));
    return std::nullopt;
}

birth::ZoneLookup SystemZones() {
    return [](std::string_view name) { return zones::SystemZone(name); };
}

}  // namespace lunovid::cli
