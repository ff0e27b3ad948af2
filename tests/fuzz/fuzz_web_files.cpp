// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page's module reads from outside: the page's requests, and the files it
// fetches (the horoscope table's source, a zone table, a part of the world atlas). The
// first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lunovid/horoscope/table.h"
#include "lunovid/places/atlas.h"
#include "lunovid/zones/zone_table.h"
#include "request.h"

namespace {

// The names of regions, countries and zones the seed's part of the atlas refers to: the
// part kStringsPartKey of an atlas of two places.
const std::string& SharedNames() {
    static const std::string names = [] {
        std::vector<lunovid::places::AtlasPlace> places(2);
        places[0] = {1, "Москва", "Москва", "Россия", "", 55.75, 37.62, "Europe/Moscow", 10381222, true, {"Moscow"}};
        places[1] = {2, "Мосс", "Эстфолл", "Норвегия", "", 59.43, 10.66, "Europe/Oslo", 2000, false, {"Moss", "Мос"}};
        places[0].formerNames = {{"Московь", 0, 1600}};
        return lunovid::places::BuildParts(places).at(lunovid::places::kStringsPartKey);
    }();
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            std::string why;
            const auto r = web::ParseRequest(text, &why);
            // Refused with a reason, or read.
            if (!r && why.empty()) __builtin_trap();
            break;
        }
        case 1: {
            const horoscope::RowsReading r = horoscope::ReadHoroscopeCsv(text);
            if (r.error.empty() == r.rows.empty()) __builtin_trap();
            for (const horoscope::DateRow& row : r.rows) {
                if (row.row.world != "b" && row.row.world != "c" && row.row.world != "h") __builtin_trap();
            }
            break;
        }
        case 2: {
            const zones::ZoneTableReading r = zones::ReadZoneTable(text);
            if (r.error && !r.zones.empty()) __builtin_trap();
            for (const auto& [name, zone] : r.zones) {
                if (!zone || zone->Name() != name || !zones::IsZoneName(name)) __builtin_trap();
            }
            break;
        }
        default: {
            // A part of the atlas for "мо": searched as typed, for a whole name and for typos;
            // what it finds is whole, or it is damaged.
            places::MemoryAtlasSource source;
            source.Add(places::kStringsPartKey, SharedNames());
            source.Add("мо", std::string(text));
            places::AtlasSearch search(source);
            const places::SearchResult typed = search.Find("мос", 5), near = search.Near("мосвка", 2, 5);
            if (typed.matches.size() > 5 || near.matches.size() > 5) __builtin_trap();
            for (const places::SearchResult& r : {typed, near, search.Find("москва", 5, true)}) {
                if (!r.error.empty() && !r.matches.empty()) __builtin_trap();
                for (const places::AtlasMatch& m : r.matches)
                    if (m.label.compare(0, m.place.name.size(), m.place.name) != 0) __builtin_trap();
            }
            break;
        }
    }
    return 0;
}
