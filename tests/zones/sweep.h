// SPDX-License-Identifier: GPL-3.0-or-later
// What the sweeps over every zone go through: the zone names of the place list and
// those the world atlas may use, a moment of every month of 1900-2100, and the clock
// readings round a change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lunovid/lunar/local_time.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::zones::test {

// The fourth field of every line of the place list, and every line of the world list
// that is not a comment; sorted, once each.
inline std::vector<std::string> EveryZoneName() {
    std::set<std::string> names;
    std::ifstream atlas(LUNOVID_ATLAS, std::ios::binary);
    std::string line;
    while (std::getline(atlas, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::stringstream fields(line);
        std::string field;
        for (int i = 0; i < 4 && std::getline(fields, field, ';'); ++i) {
            if (i == 3) names.insert(field);
        }
    }
    std::ifstream world(LUNOVID_TEST_DATA "/world_zones.txt");
    while (std::getline(world, line)) {
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    return {names.begin(), names.end()};
}

// The clock reading at `seconds` since 1970-01-01 00:00 of that clock, to the minute
// below.
inline lunar::LocalDateTime ReadingAt(std::int64_t seconds) {
    std::int64_t days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    const std::int64_t ofDay = seconds - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day, static_cast<int>(ofDay / 3600), static_cast<int>(ofDay % 3600 / 60)};
}

// Moments of every month 1900-2100, on days and at hours that move round the month
// and the day.
inline std::vector<std::int64_t> EveryMonth() {
    std::vector<std::int64_t> out;
    for (int k = 0; k < 201 * 12; ++k)
        out.push_back(ReadingSeconds({1900 + k / 12, 1 + k % 12, 1 + (k * 7) % 28, (k * 5) % 24, (k * 13) % 60}));
    return out;
}

// Readings either side of both edges of the span that a change at `t` from offset
// `before` to `after` skips or repeats.
inline std::vector<lunar::LocalDateTime> ReadingsRoundChange(std::int64_t t, int before, int after) {
    std::vector<lunar::LocalDateTime> out;
    for (const std::int64_t local : {t + before - 60, t + before, t + after - 60, t + after})
        out.push_back(ReadingAt(local));
    return out;
}

constexpr std::int64_t kFrom1900 = -2208988800;  // 1900-01-01 00:00 UTC
constexpr std::int64_t kTo2101 = 4133980800;     // 2101-01-01 00:00 UTC

}  // namespace lunovid::zones::test
