// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the texts of one birth, one for each kind of field, for every front
// end: the window's boxes, the command line's arguments, the batch's columns. Each
// gives nothing for text that is not a value of its kind; ranges are checked apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lunovid/lunar/limits.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::birth {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

// DD.MM.YYYY, day and month of one or two digits: the fields as written, not checked
// against the calendar (see IsValidDate).
std::optional<lunar::LocalDateTime> ReadDate(std::string_view text);

// A time of day as people type it: 10:30, 9:05, 9:5, 10.30, 1030, 930, 10 (hours alone).
// Nothing for an hour above 23 or minutes above 59.
std::optional<TimeOfDay> ReadTime(std::string_view text);

// The birth place's clock minus Greenwich, in minutes east: 3, -5, 5.5, 5,5, 5:30,
// +05:30, -03:30 (hours, with a fraction or minutes). A decimal comma only with
// decimalComma (files that ";" separates, the window). Not range-checked.
std::optional<int> ReadZoneMinutes(std::string_view text, bool decimalComma = false);

// Degrees as a decimal number with a point (or a comma with decimalComma) and one sign
// at most, blanks allowed at the ends.
std::optional<double> ReadDegrees(std::string_view text, bool decimalComma = false);

// A lunar day as typed: a whole number, one sign at most (the range, kFirstLunarDay to
// kLastLunarDay, is checked apart).
std::optional<int> ReadLunarDay(std::string_view text);

// The ranges the readers' values are checked against.
using lunar::kFirstYear;
using lunar::kLastYear;
using lunar::kMaxZoneMinutes;
using lunar::kMinZoneMinutes;

}  // namespace lunovid::birth
