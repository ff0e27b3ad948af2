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

// Turns the tab-separated tables of an atlas folder into places, and checks their time zones
// against a tzdata folder. Countries and regions are loaded into maps first, each place row is
// resolved against them, and former names are attached last through a map from id to position. The
// first bad row ends the read with an error naming file and line, and no places are returned.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        // Empty fields are kept, so columns hold their positions: "a,,b" gives "a", "" and "b",
        // and an empty text gives one empty field.
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// The data lines of a table with their line numbers; false when it cannot be read. A
// header line (its first column named `header`) is no data.
bool ReadTable(const std::string& path, const char* header,
               std::vector<std::pair<int, std::vector<std::string>>>& rows) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    // Skipped lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = Split(line, '\t');
        // Split returns at least one field, so fields[0] exists. The test is made on each line,
        // not just the first.
        if (fields[0] == header) continue;
        rows.emplace_back(number, std::move(fields));
    }
    // Reaching the end of the file also stops getline, but sets no badbit; only a real read error
    // does.
    return !in.bad();
}

// The whole text must be the number: "12x" stops before the x and is refused, as are an empty
// text, a leading plus and a value too large for T.
template <typename T>
bool Number(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

bool Decimal(const std::string& text, double& value, double limit) {
    // from_chars for double is there in GCC 11 on; the text is a plain decimal.
    if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string::npos) return false;
    std::istringstream in(text);
    // The classic locale fixes the point as the decimal sign, whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> value;
    // Demanding the end of the text refuses leftovers: "1.2.3" passes the character test above,
    // but reading stops at the second point.
    return in && in.eof() && std::isfinite(value) && std::abs(value) <= limit;
}

// A year of a former name: empty (0) when `optional`, else 1 to 9999.
bool Year(const std::string& text, int& year, bool optional) {
    year = 0;
    if (text.empty()) return optional;
    // A written "0" is refused even when the year is optional; only an empty field means not
    // known.
    return Number(text, year) && year >= 1 && year <= 9999;
}

bool NameKindOf(const std::string& text, NameKind& kind) {
    static const std::map<std::string, NameKind> kKinds = {
        {"", NameKind::kUnknown},    {"ru", NameKind::kRussian},
        {"made", NameKind::kMade},   {"transcribed", NameKind::kTranscribed},
        {"latin", NameKind::kLatin}, {"belarusian", NameKind::kBelarusian}};
    const auto it = kKinds.find(text);
    if (it == kKinds.end()) return false;
    kind = it->second;
    return true;
}

// The name is later appended to a folder to form a path, so it must stay below that folder:
// "Europe/Moscow" passes, while "/etc" and "a/../b" do not.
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
    std::vector<std::pair<int, std::vector<std::string>>> places, regions, countries, formers;
    if (!ReadTable(folder + "/countries.tsv", "code", countries)) return fail("countries.tsv", 0, "cannot be read");
    if (!ReadTable(folder + "/regions.tsv", "code", regions)) return fail("regions.tsv", 0, "cannot be read");
    if (!ReadTable(folder + "/places.tsv", "id", places)) return fail("places.tsv", 0, "cannot be read");
    // An atlas of before former names has no such table.
    if (const std::string path = folder + "/former_names.tsv";
        std::ifstream(path).good() && !ReadTable(path, "id", formers))
        return fail("former_names.tsv", 0, "cannot be read");

    struct Country {
        std::string name;
        double russianSpeakers = 0;
    };
    std::map<std::string, Country> countryNames;
    for (const auto& [line, f] : countries) {
        // Columns past the ones read here are newer files' additions.
        Country c;
        // Decimal bounds the share on both sides, -1 to 1, so the negative half is excluded
        // separately. A file without the third column leaves the share at 0, but a column that is
        // there and empty is an error.
        if (f.size() < 2 || f[0].size() != 2 || f[1].empty() ||
            (f.size() >= 3 && (!Decimal(f[2], c.russianSpeakers, 1) || c.russianSpeakers < 0)))
            return fail("countries.tsv", line, "expected CC<tab>name, and the share of Russian speakers 0 to 1");
        c.name = f[1];
        countryNames[f[0]] = std::move(c);
    }
    struct Region {
        std::string name;
        bool countryShown;
    };
    // Keyed by country and region code joined with a point, the form in which the places look it
    // up.
    std::map<std::string, Region> regionNames;
    for (const auto& [line, f] : regions) {
        if (f.size() < 3 || f[1].empty() || (f[2] != "0" && f[2] != "1"))
            return fail("regions.tsv", line, "expected CC.code<tab>name<tab>0 or 1");
        regionNames[f[0]] = {f[1], f[2] == "1"};
    }
    // Maps an id to its index in result.places. The size before the push is the right index,
    // because a row that passes this test is either appended or ends the whole read.
    std::map<std::uint32_t, std::size_t> ids;
    for (const auto& [line, f] : places) {
        if (f.size() < 10)
            return fail("places.tsv", line, "expected 10 fields or more, found " + std::to_string(f.size()));
        AtlasPlace p;
        if (!Number(f[0], p.id) || !ids.emplace(p.id, result.places.size()).second)
            return fail("places.tsv", line, "bad or repeated id");
        p.name = f[1];
        if (p.name.empty()) return fail("places.tsv", line, "no name");
        if (!Decimal(f[2], p.latitude, lunar::kMaxLatitudeDeg) || !Decimal(f[3], p.longitude, lunar::kMaxLongitudeDeg))
            return fail("places.tsv", line, "bad coordinates");
        const auto country = countryNames.find(f[4]);
        if (country == countryNames.end()) return fail("places.tsv", line, "unknown country " + f[4]);
        p.country = country->second.name;
        p.russianSpeakers = country->second.russianSpeakers;
        // Country "RU" with region "48" looks up "RU.48". An unknown region is no error, unlike an
        // unknown country: the region stays empty and the country is still shown.
        const auto region = regionNames.find(f[4] + "." + f[5]);
        if (region != regionNames.end()) {
            p.region = region->second.name;
            // Only the shown name is cleared; the share of Russian speakers was taken from the
            // country above and stays.
            if (!region->second.countryShown) p.country.clear();
        }
        if (!Number(f[6], p.population)) return fail("places.tsv", line, "bad population");
        p.zone = f[7];
        if (!SafeZoneName(p.zone)) return fail("places.tsv", line, "bad zone name \"" + p.zone + "\"");
        if (f[8] != "0" && f[8] != "1") return fail("places.tsv", line, "curated must be 0 or 1");
        p.curated = f[8] == "1";
        // Without the test an empty field would become one empty alternate, since Split never
        // returns an empty list.
        if (!f[9].empty()) p.alternates = Split(f[9], ',');
        if (f.size() > 10 && !NameKindOf(f[10], p.nameKind))
            return fail("places.tsv", line, "name_kind must be ru, made, transcribed, latin or belarusian");
        if (f.size() > 11 && !f[11].empty()) p.spellings = Split(f[11], ',');
        result.places.push_back(std::move(p));
    }
    if (result.places.empty()) return fail("places.tsv", 0, "no places");
    // Runs after all places are in, so former names may be listed in any order of ids. Names of
    // one place keep the order of their rows.
    for (const auto& [line, f] : formers) {
        std::uint32_t id = 0;
        FormerName former;
        if (f.size() < 5) return fail("former_names.tsv", line, "expected id, name, from, until, source");
        const auto place = Number(f[0], id) ? ids.find(id) : ids.end();
        if (place == ids.end()) return fail("former_names.tsv", line, "no place has the id " + f[0]);
        former.name = f[1];
        // The source must be filled in, but it is only checked here and not stored.
        if (former.name.empty() || f[4].empty()) return fail("former_names.tsv", line, "a name and its source needed");
        // Both years may be equal, as 1935 to 1935. An unknown first year is 0 and skips the order
        // test.
        if (!Year(f[2], former.from, true) || !Year(f[3], former.until, false) ||
            (former.from != 0 && former.from > former.until))
            return fail("former_names.tsv", line, "years: from (or empty) up to until, 1 to 9999");
        result.places[place->second].formerNames.push_back(std::move(former));
    }
    return result;
}

std::vector<std::string> ZonesMissingFrom(const std::vector<AtlasPlace>& places, const std::string& zoneinfo) {
    // The set gives both the sorting and the removal of repeats.
    std::set<std::string> zones;
    for (const AtlasPlace& p : places) zones.insert(p.zone);
    std::vector<std::string> missing;
    for (const std::string& zone : zones) {
        std::ifstream in(zoneinfo + "/" + zone, std::ios::binary);
        char magic[4] = {};
        // A zone counts as missing when its name is malformed, its file cannot be opened or has
        // under four bytes, or it lacks the "TZif" mark that compiled zone files begin with.
        if (!SafeZoneName(zone) || !in.read(magic, 4) || std::string(magic, 4) != "TZif") missing.push_back(zone);
    }
    return missing;
}

}  // namespace lunovid::places
