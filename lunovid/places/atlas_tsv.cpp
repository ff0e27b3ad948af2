// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas_tsv.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "lunovid/lunar/limits.h"

namespace lunovid::places {

namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// The data lines of a table with their line numbers; false when it cannot be read.
bool ReadTable(const std::string& path, std::vector<std::pair<int, std::vector<std::string>>>& rows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        rows.emplace_back(number, Split(line, '\t'));
    }
    return !in.bad();
}

template <typename T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

bool Degrees(const std::string& text, double& value, double limit) {
    // from_chars for double is there in GCC 11 on; the text is a plain decimal.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return in && in.eof() && std::isfinite(value) && std::abs(value) <= limit;
}

bool SafeZoneName(const std::string& zone) {
    if (zone.empty() || zone.front() == '/' || zone.find("..") != std::string::npos) return false;
    return zone.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/_-+") ==
           std::string::npos;
}

}  // namespace

AtlasTsv ReadAtlasTsv(const std::string& folder) {
    AtlasTsv result;
    const auto fail = [&](const std::string& file, int line, const std::string& why) {
        result.places.clear();
        result.error = folder + "/" + file + (line ? ", line " + std::to_string(line) : "") + ": " + why;
        return result;
    };
    std::vector<std::pair<int, std::vector<std::string>>> places, regions, countries;
    if (!ReadTable(folder + "/countries.tsv", countries)) return fail("countries.tsv", 0, "cannot be read");
    if (!ReadTable(folder + "/regions.tsv", regions)) return fail("regions.tsv", 0, "cannot be read");
    if (!ReadTable(folder + "/places.tsv", places)) return fail("places.tsv", 0, "cannot be read");

    std::map<std::string, std::string> countryNames;
    for (const auto& [line, f] : countries) {
        // Columns past the ones read here are newer files' additions.
        if (f.size() < 2 || f[0].size() != 2 || f[1].empty())
            return fail("countries.tsv", line, "expected CC<tab>name");
        countryNames[f[0]] = f[1];
    }
    struct Region {
        std::string name;
        bool countryShown;
    };
    std::map<std::string, Region> regionNames;
    for (const auto& [line, f] : regions) {
        if (f.size() < 3 || f[1].empty() || (f[2] != "0" && f[2] != "1"))
            return fail("regions.tsv", line, "expected CC.code<tab>name<tab>0 or 1");
        regionNames[f[0]] = {f[1], f[2] == "1"};
    }
    std::set<std::uint32_t> ids;
    for (const auto& [line, f] : places) {
        if (f.size() < 10)
            return fail("places.tsv", line, "expected 10 fields or more, found " + std::to_string(f.size()));
        AtlasPlace p;
        if (!Number(f[0], p.id) || !ids.insert(p.id).second) return fail("places.tsv", line, "bad or repeated id");
        p.name = f[1];
        if (p.name.empty()) return fail("places.tsv", line, "no name");
        if (!Degrees(f[2], p.latitude, lunar::kMaxLatitudeDeg) || !Degrees(f[3], p.longitude, lunar::kMaxLongitudeDeg))
            return fail("places.tsv", line, "bad coordinates");
        const auto country = countryNames.find(f[4]);
        if (country == countryNames.end()) return fail("places.tsv", line, "unknown country " + f[4]);
        p.country = country->second;
        const auto region = regionNames.find(f[4] + "." + f[5]);
        if (region != regionNames.end()) {
            p.region = region->second.name;
            if (!region->second.countryShown) p.country.clear();
        }
        if (!Number(f[6], p.population)) return fail("places.tsv", line, "bad population");
        p.zone = f[7];
        if (!SafeZoneName(p.zone)) return fail("places.tsv", line, "bad zone name \"" + p.zone + "\"");
        if (f[8] != "0" && f[8] != "1") return fail("places.tsv", line, "curated must be 0 or 1");
        p.curated = f[8] == "1";
        if (!f[9].empty()) p.alternates = Split(f[9], ',');
        result.places.push_back(std::move(p));
    }
    if (result.places.empty()) return fail("places.tsv", 0, "no places");
    return result;
}

std::vector<std::string> ZonesMissingFrom(const std::vector<AtlasPlace>& places, const std::string& zoneinfo) {
    std::set<std::string> zones;
    for (const AtlasPlace& p : places) zones.insert(p.zone);
    std::vector<std::string> missing;
    for (const std::string& zone : zones) {
        std::ifstream in(zoneinfo + "/" + zone, std::ios::binary);
        char magic[4] = {};
        if (!SafeZoneName(zone) || !in.read(magic, 4) || std::string(magic, 4) != "TZif") missing.push_back(zone);
    }
    return missing;
}

}  // namespace lunovid::places
