// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the world atlas db/atlas.sqlite from data/atlas/*.tsv, and with --web the same
// parts as a folder of files for the web page (one file a part, named by the hex of
// its key's UTF-8 bytes). Fails when a zone is not in the system's tzdata.
//
//   make_atlas [--zoneinfo DIR] [--web DIR] [--findable] SOURCE_FOLDER ATLAS.sqlite
//
// --findable prints, per country, how many places of 1,000 people or more the search
// finds (among its rows) by typing the place's name as the atlas has it.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"
#include "lunovid/places/atlas_tsv.h"

namespace {

using namespace lunovid::places;

std::string Hex(const std::string& key) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : key) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::optional<lunovid::base::Failure> WriteWebParts(const std::map<std::string, std::string>& parts,
                                                    const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return lunovid::base::Failure{folder, ec.message()};
    for (const auto& [key, bytes] : parts) {
        const std::string path = folder + "/" + Hex(key) + ".bin";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return lunovid::base::Failure{path, "cannot be written"};
    }
    return std::nullopt;
}

void PrintFindable(const std::vector<AtlasPlace>& places, const std::map<std::string, std::string>& parts) {
    MemoryAtlasSource source;
    for (const auto& [key, bytes] : parts) source.Add(key, bytes);
    AtlasSearch search(source);
    struct Count {
        long places = 0, found = 0, cyrillic = 0;
    };
    std::map<std::string, Count> counts;
    for (const AtlasPlace& p : places) {
        if (p.population < 1000) continue;
        Count& c = counts[p.country.empty() ? "(disputed)" : p.country];
        ++c.places;
        if (static_cast<unsigned char>(p.name[0]) == 0xD0 || static_cast<unsigned char>(p.name[0]) == 0xD1)
            ++c.cyrillic;
        for (const AtlasMatch& m : search.Find(p.name).matches)
            if (m.place.id == p.id) {
                ++c.found;
                break;
            }
    }
    std::printf("country\tplaces\tfound\t%%\tRussian name %%\n");
    for (const auto& [country, c] : counts)
        std::printf("%s\t%ld\t%ld\t%.1f\t%.1f\n", country.c_str(), c.places, c.found, 100.0 * c.found / c.places,
                    100.0 * c.cyrillic / c.places);
}

}  // namespace

int main(int argc, char** argv) {
    std::string zoneinfo = "/usr/share/zoneinfo", web;
    bool findable = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--findable")
            findable = true;
        else if ((arg == "--zoneinfo" || arg == "--web") && i + 1 < argc)
            (arg == "--web" ? web : zoneinfo) = argv[++i];
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2) {
        std::fprintf(stderr,
                     "usage: make_atlas [--zoneinfo DIR] [--web DIR] [--findable] SOURCE_FOLDER ATLAS.sqlite\n");
        return 2;
    }
    AtlasTsv source = ReadAtlasTsv(positional[0]);
    if (!source.error.empty()) {
        std::fprintf(stderr, "make_atlas: %s\n", source.error.c_str());
        return 1;
    }
    const std::vector<std::string> missing = ZonesMissingFrom(source.places, zoneinfo);
    if (!missing.empty()) {
        for (const std::string& zone : missing)
            std::fprintf(stderr, "make_atlas: the zone %s is not in %s\n", zone.c_str(), zoneinfo.c_str());
        return 1;
    }
    TellApart(source.places);
    const auto parts = BuildParts(source.places);
    auto failure = WriteSqliteAtlas(positional[1], parts, static_cast<long>(source.places.size()));
    if (!failure && !web.empty()) failure = WriteWebParts(parts, web);
    if (failure) {
        std::fprintf(stderr, "make_atlas: %s\n", lunovid::base::Describe(*failure).c_str());
        return 1;
    }
    if (findable) PrintFindable(source.places, parts);
    return 0;
}
