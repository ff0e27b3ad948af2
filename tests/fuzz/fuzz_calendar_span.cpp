// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar's span: what is accepted is a whole month or a whole year of the
// calculation's calendar, written in the one form that gives it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lunovid/base/text.h"
#include "lunovid/birth/calendar.h"
#include "lunovid/birth/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lunovid;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto span = birth::ParseCalendarSpan(text);
    if (!span) return 0;
    const auto& [first, last] = *span;
    if (first.year < birth::kFirstYear || first.year > birth::kLastYear || last.year != first.year) __builtin_trap();
    if (first.day != 1 || !lunar::IsValidDate(last.year, last.month, last.day)) __builtin_trap();
    if (lunar::IsValidDate(last.year, last.month, last.day + 1)) __builtin_trap();  // the month's last day
    char form[16];
    const bool year = first.month == 1 && last.month == 12;
    if (year) {
        std::snprintf(form, sizeof form, "%04d", first.year);
    } else {
        if (last.month != first.month) __builtin_trap();
        std::snprintf(form, sizeof form, "%04d-%02d", first.year, first.month);
    }
    // A year has only the form YYYY, a month only YYYY-MM, blanks aside.
    if (base::TrimBlanks(text) != form) __builtin_trap();
    return 0;
}
