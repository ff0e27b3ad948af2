// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's zones for the web page's checks.
//
//   zone_probe < NAMES
// For each zone named on standard input (one a line), the readings of its clock that
// tell a zone history apart: the minute before and the minute of both readings of every
// change of 1800-2199 (either side of where a skipped or doubled hour begins and ends),
// and a reading every fifth year; for each, what the system's zone database makes of it, as the window shows it:
//   ZONE YYYY-MM-DDTHH:MM OFFSET_MINUTES KIND SUMMER UNCERTAIN
// KIND is ordinary, skipped or repeated; SUMMER and UNCERTAIN are 0 or 1. A zone the
// database does not have is written as "ZONE unknown".
//
//   zone_probe --table OUT NAME_LIST...
// The zone table (zone_table.h) of every zone named in the lists (one a line, '#'
// comments), 1800-2199 and two days either side: the tests' zones where there is no
// zone database.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include <memory>

#include "lunovid/astro/timescale.h"
#include "lunovid/lunar/local_time.h"
#include "lunovid/lunar/text_output.h"
#include "lunovid/zones/system_zone.h"
#include "lunovid/zones/zone_history.h"
#include "lunovid/zones/zone_table.h"

namespace {

using namespace lunovid;

// The span of the page's zone files, 1800-2199, two days inside either end.
constexpr std::int64_t kFrom = -5364662400 + 2 * 86400;  // 1800-01-03 UTC
constexpr std::int64_t kTo = 7258118400 - 2 * 86400;     // 2199-12-30 UTC

// The reading of a clock (seconds since 1970 on that clock), to the minute below.
lunar::LocalDateTime Reading(std::int64_t seconds) {
    const std::int64_t minutes = (seconds >= 0 ? seconds : seconds - 59) / 60;
    const double mjd = static_cast<double>(minutes) / 1440.0 + astro::kUnixEpochMjd;
    const lunar::DateTimeFields f = lunar::RoundedDateTime(mjd);
    return {f.year, f.month, f.day, f.hour, f.minute};
}

const char* Kind(zones::LocalTimeKind k) {
    switch (k) {
        case zones::LocalTimeKind::Ordinary:
            return "ordinary";
        case zones::LocalTimeKind::Skipped:
            return "skipped";
        case zones::LocalTimeKind::Repeated:
            return "repeated";
    }
    return "";
}

int WriteTable(int argc, char** argv) {
    std::vector<std::shared_ptr<const zones::ZoneHistory>> zones;
    for (int i = 3; i < argc; ++i) {
        std::ifstream list(argv[i]);
        if (!list) {
            std::fprintf(stderr, "zone_probe: %s cannot be read\n", argv[i]);
            return 1;
        }
        for (std::string name; std::getline(list, name);) {
            if (name.empty() || name[0] == '#') continue;
            auto zone = zones::SystemZone(name);
            if (!zone) {
                std::fprintf(stderr, "zone_probe: %s is not in the system's zone database\n", name.c_str());
                return 1;
            }
            zones.push_back(std::move(zone));
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << zones::WriteZoneTable(zones, kFrom - 4 * 86400, kTo + 4 * 86400);
    return out.flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--table") return WriteTable(argc, argv);
    if (argc != 1) {
        std::fprintf(stderr, "usage: zone_probe < NAMES, or zone_probe --table OUT NAME_LIST...\n");
        return 2;
    }
    std::string name;
    while (std::getline(std::cin, name)) {
        if (name.empty()) continue;
        const auto zone = zones::SystemZone(name);
        if (!zone) {
            std::printf("%s unknown\n", name.c_str());
            continue;
        }
        std::set<lunar::LocalDateTime> readings;
        const auto changes = zones::ZoneTransitions(*zone, kFrom, kTo);
        for (std::size_t i = 1; i < changes.size(); ++i) {
            const std::int64_t at = changes[i].fromUnixSeconds;
            for (const int offset : {changes[i - 1].offsetSeconds, changes[i].offsetSeconds}) {
                for (const std::int64_t step : {-60, 0}) readings.insert(Reading(at + offset + step));
            }
        }
        // A reading every fifth year, its day and hour drifting, for the stretches without changes.
        for (int year = 1801; year <= 2199; year += 5) {
            readings.insert({year, 1 + year % 12, 1 + (year * 7) % 28, (year * 5) % 24, (year * 13) % 60});
        }
        for (const lunar::LocalDateTime& r : readings) {
            const zones::PlaceZone z = zones::ZoneOfPlace(*zone, r);
            std::printf("%s %s %d %s %d %d\n", name.c_str(), lunar::IsoText(r).c_str(), z.offsetMinutes, Kind(z.kind),
                        z.summerTime ? 1 : 0, z.uncertain ? 1 : 0);
        }
    }
    return 0;
}
