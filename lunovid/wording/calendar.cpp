// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar.h"

#include <cstdio>

#include "lunovid/lunar/limits.h"
#include "lunovid/lunar/local_time.h"
#include "lunovid/wording/fill.h"
#include "lunovid/wording/texts.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::wording {

namespace {

// Formats the lunar calendar's texts: month titles, the lines of a date, the place with its clock,
// the current lunar day and file names. The public functions pick a pattern from texts.h and give
// Fill the arguments in the order of its markers. PrintedMonthTitle wraps MonthTitle, so both name
// a month alike, and clock times and file names take their leading zeros from TwoDigits.
std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string MonthTitle(int year, int month) {
    // Months count from 1 and the array from 0, so month 3 reads kMonths[2]. A month outside 1 to
    // 12 gets an empty name and reads nothing past the array.
    const std::string_view name = month >= 1 && month <= 12 ? text::kMonths[static_cast<std::size_t>(month - 1)] : "";
    return Fill(text::kMonthTitle, {name, std::to_string(year)});
}

// The lines keep the order of day.starts. The list is empty when no lunar day begins and inForce
// is not positive, so callers must accept a date without lines.
std::vector<std::string> DayLines(const birth::GridDay& day, bool narrow) {
    std::vector<std::string> lines;
    for (const birth::GridDay::Start& s : day.starts) {
        const std::string time = TwoDigits(s.hour) + ":" + TwoDigits(s.minute);
        if (s.newMoon) lines.push_back(Fill(narrow ? text::kNewMoonAtNarrow : text::kNewMoonAt, {time}));
        lines.push_back(Fill(text::kDayBegins, {std::to_string(s.number), time}));
    }
    // No lunar day begins: the one in force goes on the whole date.
    if (day.starts.empty() && day.inForce > 0) lines.push_back(Fill(text::kWholeDay, {std::to_string(day.inForce)}));
    return lines;
}

std::string CalendarPlace(std::string_view label, std::string_view latitude, std::string_view longitude,
                          std::string_view zoneName, int offsetMinutes) {
    // A zone name takes precedence; offsetMinutes is then ignored.
    const std::string clock = zoneName.empty() ? Fill(text::kCalendarOffset, {zones::OffsetText(offsetMinutes)})
                                               : Fill(text::kCalendarZone, {zoneName});
    // Only the coordinates are cut and escaped here; the label and the zone name go in as given.
    const std::string where = Fill(text::kCalendarPlace, {Typed(latitude), Typed(longitude), clock});
    return label.empty() ? where : Fill(text::kCalendarPickedPlace, {label, where});
}

std::string CalendarYearsText() {
    return Fill(text::kCalendarYears, {std::to_string(lunar::kFirstYear), std::to_string(lunar::kLastYear)});
}

std::string NowText(const lunar::LunarDayNow& now) {
    return Fill(text::kNow, {std::to_string(now.current.number), lunar::MinuteText(now.current.begin.local),
                             lunar::MinuteText(now.current.end.local), std::to_string(now.next.number),
                             lunar::MinuteText(now.next.begin.local)});
}

std::string CalendarFileName(int year, int month) {
    // The padded month keeps sorted names in date order: "03" comes before "11", where a bare "3"
    // would follow it.
    return Fill(text::kCalendarFile, {std::to_string(year), TwoDigits(month)});
}

std::string PrintedMonthTitle(int year, int month) { return Fill(text::kPrintedMonth, {MonthTitle(year, month)}); }

}  // namespace lunovid::wording
