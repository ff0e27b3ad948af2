// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar's texts, in Russian: the month's title and the lines of each date
// in its grid (the legend, weekdays and captions are in texts.h), the place and clock it
// is for, the lunar day now, and the calendar's refusals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lunovid/birth/calendar.h"

namespace lunovid::wording {

// "Март 2027".
std::string MonthTitle(int year, int month);

// The lines of one date of the month's grid: "● новолуние 12:29" before the lunar day it
// begins, "1 — 12:29"; "18 — весь день" when none begins. narrow: the word may break
// where a phone's cell is too narrow for it.
std::vector<std::string> DayLines(const birth::GridDay& day, bool narrow = false);

// "Москва, Россия, широта 55,75, долгота 37,6167, часовой пояс Europe/Moscow": the label
// of the place picked (empty when none), the coordinates as shown, and the clock, a
// zone's history by its name or, when zoneName is empty, the fixed offset.
std::string CalendarPlace(std::string_view label, std::string_view latitude, std::string_view longitude,
                          std::string_view zoneName, int offsetMinutes);

// The calendar asked for beyond the years the program computes.
std::string CalendarYearsText();

// "Сейчас 11-й лунный день: с ... до ...; 12-й лунный день начнётся ...".
std::string NowText(const lunar::LunarDayNow& now);

// The name of a month's file, without its extension: "лунный-календарь-2027-03".
std::string CalendarFileName(int year, int month);

// The printed month's heading: "Лунный календарь: Март 2027".
std::string PrintedMonthTitle(int year, int month);

}  // namespace lunovid::wording
