// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the web page's data from the desktop's sources, for the page's module to read
// with the desktop's own readers:
//   OUT/atlas.ini      the place list, as it is
//   OUT/horoscope.csv  the horoscope table's source, checked as the database build checks it
//   OUT/zones/NAME     each zone the place list and the world atlas use, from the
//                      system's zone database: every transition of 1800-2199, the years
//                      the desktop reads from its own table of the database (zone_table.h)
//
//   make_web_data PLACE_LIST ATLAS_SOURCE_FOLDER HOROSCOPE_CSV OUT
//
// Fails on a horoscope source that cannot be read and on an atlas zone the system does
// not have; a zone of the place list the system does not have is named and left out
// (the page then asks for the difference to Greenwich, as the window does).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "lunovid/base/read_file.h"
#include "lunovid/horoscope/table.h"
#include "lunovid/places/atlas_tsv.h"
#include "lunovid/places/place_list.h"
#include "lunovid/zones/system_zone.h"
#include "lunovid/zones/zone_table.h"

namespace {

using namespace lunovid;

constexpr std::int64_t kFrom1800 = -5364662400;  // 1800-01-01 00:00 UTC
constexpr std::int64_t kTo2200 = 7258118400;     // 2200-01-01 00:00 UTC

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make_web_data: %s\n", message.c_str());
    std::exit(1);
}

std::string ReadWhole(const std::string& path) {
    auto read = base::ReadRegularFile(path, places::kMaxPlaceListBytes);
    if (const auto* problem = std::get_if<base::FileProblem>(&read)) Fail(path + ": " + base::Describe(*problem));
    return std::get<std::string>(std::move(read));
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) Fail(path.parent_path().string() + ": " + ec.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) Fail(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_web_data PLACE_LIST ATLAS_SOURCE_FOLDER HOROSCOPE_CSV OUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[4];

    const std::string csv = ReadWhole(argv[3]);
    const horoscope::RowsReading rows = horoscope::ReadHoroscopeCsv(csv);
    if (!rows.error.empty()) Fail(std::string(argv[3]) + ", " + rows.error);
    WriteWhole(out / "horoscope.csv", csv);

    const std::string list = ReadWhole(argv[1]);
    WriteWhole(out / "atlas.ini", list);
    std::set<std::string> listZones, atlasZones;
    for (const places::Place& p : places::ReadPlaceList(list).places)
        if (!p.zone.empty()) listZones.insert(p.zone);

    const places::AtlasTsv atlas = places::ReadAtlasTsv(argv[2]);
    if (!atlas.error.empty()) Fail(atlas.error);
    for (const places::AtlasPlace& p : atlas.places) atlasZones.insert(p.zone);

    std::set<std::string> zones = atlasZones;
    zones.insert(listZones.begin(), listZones.end());
    std::error_code ec;
    std::filesystem::remove_all(out / "zones", ec);
    for (const std::string& name : zones) {
        const auto zone = zones::SystemZone(name);
        if (!zone) {
            if (atlasZones.count(name)) Fail("the atlas's zone " + name + " is not in the system's zone database");
            std::fprintf(stderr,
                         "make_web_data: the place list's zone %s is not in the system's zone database: left out\n",
                         name.c_str());
            continue;
        }
        // IsZoneName holds for every name SystemZone opens: a safe relative path.
        WriteWhole(out / "zones" / name, zones::WriteZoneTable({zone}, kFrom1800, kTo2200));
    }
    return 0;
}
