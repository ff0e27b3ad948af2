// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of dates, times, zones, numbers and lunar days: what they accept is a value
// of its kind. A spreadsheet's cell that the batch turns into a date or a time is one of
// those the readers take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lunovid/birth/fields.h"
#include "lunovid/cli/batch_columns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid::birth;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto d = ReadDate(text); d && (d->day < 0 || d->day > 99 || d->month < 0 || d->month > 99))
        __builtin_trap();
    if (const auto t = ReadTime(text); t && (t->hour < 0 || t->hour > 23 || t->minute < 0 || t->minute > 59))
        __builtin_trap();
    for (bool comma : {false, true}) {
        if (const auto z = ReadZoneMinutes(text, comma); z && std::abs(*z) > 100 * 60) __builtin_trap();
        if (const auto v = ReadDegrees(text, comma); v && !std::isfinite(*v)) __builtin_trap();
    }
    if (const auto l = ReadLunarDay(text); l && std::abs(*l) > 999) __builtin_trap();
    if (const auto d = lunovid::cli::SheetDate(text); d.text != text && (d.text.size() != 10 || !ReadDate(d.text)))
        __builtin_trap();
    // HH:MM:00 loses its seconds and nothing else.
    if (const auto t = lunovid::cli::SheetTime(text); t.text != text && text.find(t.text + ":00") == std::string::npos)
        __builtin_trap();
    return 0;
}
