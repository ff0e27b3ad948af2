// SPDX-License-Identifier: GPL-3.0-or-later
// The place list reader: any bytes, any line; every place kept has a name, coordinates
// in range and a zone of the zone database's form, and the index finds it by its name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lunovid/base/text.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/zone_history.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid::places;
    using lunovid::base::IsUtf8;
    using lunovid::zones::IsZoneName;
    PlaceList list = ReadPlaceList(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const Place& p : list.places) {
        if (p.name.empty() || !IsUtf8(p.name)) __builtin_trap();
        if (p.latitudeDeg && !(std::fabs(*p.latitudeDeg) <= lunovid::lunar::kMaxLatitudeDeg)) __builtin_trap();
        if (p.longitudeDeg && !(std::fabs(*p.longitudeDeg) <= lunovid::lunar::kMaxLongitudeDeg)) __builtin_trap();
        if (!p.zone.empty() && !IsZoneName(p.zone)) __builtin_trap();
    }
    for (const SkippedLine& s : list.skipped) {
        if (!IsUtf8(s.excerpt)) __builtin_trap();
    }
    const PlaceIndex index(std::move(list.places));
    for (const Place& p : index.Places()) {
        if (index.Named(p.name).empty()) __builtin_trap();
    }
    if (!index.Places().empty()) (void)index.Nearest(index.Places().front().name + "x");
    return 0;
}
