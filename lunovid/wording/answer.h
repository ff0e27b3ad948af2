// SPDX-License-Identifier: GPL-3.0-or-later
// The texts around a birth's answer, in Russian: what was calculated, the warning of a
// birth near the change of its lunar day, the answer without its table, the printed
// result's captions (texts.h) and the lunation picture's title.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lunovid/birth/birth.h"
#include "lunovid/birth/lunation.h"

namespace lunovid::wording {

// The place as the boxes show it: the label of the place picked (empty when none, or
// when the coordinates were changed since) with the coordinates as typed.
std::string PlaceShown(std::string_view label, std::string_view latitude, std::string_view longitude);

// "Рождение: 08.03.1990 12:00, <place shown>, разница с Гринвичем +03:00"; the date alone
// and "не указана" for what a typed lunar day let the user leave out.
std::string BirthLine(const birth::Birth& b, std::string_view placeShown);

// The warning of a birth within minutes of the new moon or moonrise that begins or ends
// its lunar day; nothing for a birth farther from both.
std::optional<std::string> BoundaryWarning(const birth::Answer& a);

// "11 лунный день": the answer where the horoscope table is missing.
std::string LunarDayLine(int lunarDay);

// "Лунация с новолуния 25.02.1990 11:54 — лунный день 11".
std::string LunationTitle(const birth::LunationChart& c);

}  // namespace lunovid::wording
