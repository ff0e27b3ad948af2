// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of dates, times, zones, numbers and lunar days: what they accept is in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lunovid/cli/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid::cli;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto d = ParseDate(text); d && (d->day < 0 || d->day > 99 || d->month < 0 || d->month > 99)) __builtin_trap();
    if (const auto t = ParseTime(text); t && (t->first > 23 || t->second > 59)) __builtin_trap();
    for (bool comma : {false, true}) {
        if (const auto z = ParseZone(text, comma); z && !std::isfinite(*z)) __builtin_trap();
        if (const auto v = ParseDecimal(text, comma); v && !std::isfinite(*v)) __builtin_trap();
    }
    if (const auto l = ParseLunarDay(text); l && (*l < 1 || *l > 30)) __builtin_trap();
    (void)Trim(text);
    return 0;
}
