// SPDX-License-Identifier: GPL-3.0-or-later
// What one birth gives, and its text and JSON forms.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "lunovid/horoscope/horoscope_data.h"
#include "lunovid/lunar/calculation.h"

namespace lunovid::cli {

// Everything one birth gives.
struct Answer {
    lunar::BirthInput input;
    int userLunarDay = 0;
    bool hasTime = true, hasZone = true, hasPlace = true;  // given, or found from the place
    std::string placeName;                                 // --place, as given
    lunar::LunarDayResult result;  // empty when the lunar day was typed
    std::optional<lunar::Boundary> boundary;
    std::optional<horoscope::Interpretation> horoscope;
    int LunarDay() const { return userLunarDay != 0 ? userLunarDay : result.lunarDay; }
};

void PrintText(const Answer& a, bool checkDates, std::ostream& out);

// Writes out everything still buffered; false, with the reason on err after the prefix
// ("lunovid-cli: "), when the output could not take it: a full disk, a closed pipe.
bool Flushed(std::ostream& out, std::ostream& err, const std::string& prefix = "lunovid-cli: ");
void PrintJson(const Answer& a, std::ostream& out);

}  // namespace lunovid::cli
