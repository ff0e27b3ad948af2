// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place on the command line: a month or a year as a table,
// JSON or CSV, the lunar day now, and an iCalendar file.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lunovid/cli/arguments.h"
#include "lunovid/lunar/calendar.h"

namespace lunovid::cli {

// "2027-03" (a month) or "2027" (a year): the first and last dates; nothing for other text.
std::optional<std::pair<lunar::LocalDateTime, lunar::LocalDateTime>> ParseCalendarSpan(const std::string& text);

// The iCalendar text (RFC 5545): one event per lunar day, times in UTC, CRLF line ends,
// lines folded at 75 octets. placeKey makes the UIDs stable for one place.
std::string IcsText(const std::vector<lunar::LunarDaySpan>& days, const std::string& calendarName,
                    const std::string& placeKey, const std::string& stamp);

// Runs --calendar / --today; returns the exit status.
int RunCalendar(const Options& o, const horoscope::HoroscopeData* data, std::ostream& out, std::ostream& err);

}  // namespace lunovid::cli
