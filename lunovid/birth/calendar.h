// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of a place as the front ends give it: the place read from its
// texts, a month or a year, a month's grid, and the calendar as JSON and iCalendar.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lunovid/birth/birth.h"
#include "lunovid/lunar/calendar.h"

namespace lunovid::birth {

// "2027-03" (a month) or "2027" (a year): the first and last dates; nothing for other text.
std::optional<std::pair<lunar::LocalDateTime, lunar::LocalDateTime>> ParseCalendarSpan(std::string_view text);

struct CalendarText {
    std::optional<std::string> place, latitude, longitude, zone, placeId;
    // A zone's history by name for coordinates typed or shown (a front end that fills
    // the boxes from a pick): the calendar follows it unless a zone is given.
    std::optional<std::string> zoneName;
    bool decimalComma = false;  // "55,75" as a decimal number, as in BirthText
};

struct CalendarWhere {
    std::string name;  // the place's name; empty for coordinates
    lunar::CalendarPlace where;
    std::string zoneName;             // IANA name, or "UTC+03:00" for a fixed offset
    std::string Description() const;  // "Москва, 55.7500, 37.6167, Europe/Moscow"
};

// A place of the list (its zone's history unless a zone is given) or coordinates with
// a zone.
std::variant<CalendarWhere, FieldError> ReadCalendarPlace(const CalendarText& text, const places::PlaceIndex* places,
                                                          const ZoneLookup& zones);

// One date of a month's grid: the lunar days that begin on it, and the one in force at
// its start.
struct GridDay {
    int day = 0;  // of the month
    struct Start {
        int number = 0;
        int hour = 0, minute = 0;  // on the place's clock
        bool newMoon = false;
    };
    std::vector<Start> starts;
    int inForce = 0;  // the lunar day at the date's first minute; 0 when unknown
};
std::vector<GridDay> MonthGrid(const std::vector<lunar::LunarDaySpan>& days, int year, int month);

// The calendar as one JSON object: place, span, lunarDays.
std::string CalendarJson(const CalendarWhere& where, const lunar::LocalDateTime& first,
                         const lunar::LocalDateTime& last, const std::vector<lunar::LunarDaySpan>& days);
// A moment of universal time (seconds since 1970) on the place's clock, to the minute.
lunar::LocalDateTime LocalNow(const CalendarWhere& where, std::int64_t unixSeconds);
// The lunar day of that moment itself, which a reading in an hour the clocks showed
// twice would not name.
std::optional<lunar::LunarDayNow> LunarDayAtNow(const CalendarWhere& where, std::int64_t unixSeconds);

// The lunar day at a moment (seconds since 1970 UTC) as one JSON object.
std::string TodayJson(const CalendarWhere& where, std::int64_t unixSeconds, const lunar::LunarDayNow& day);

// The iCalendar text (RFC 5545): one event per lunar day, times in UTC to the minute that
// the other outputs show, CRLF line ends, lines folded at 75 octets. placeKey makes the UIDs stable for one place; stamp is
// the DTSTAMP (YYYYMMDDTHHMMSSZ).
std::string IcsText(const std::vector<lunar::LunarDaySpan>& days, const std::string& calendarName,
                    const std::string& placeKey, const std::string& stamp);
// The calendar's name in the file: "Лунные дни: " and the place's description.
std::string IcsCalendarName(const CalendarWhere& where);
// The UID key of a place: its coordinates.
std::string PlaceKey(const CalendarWhere& where);
// YYYYMMDDTHHMMSSZ of a moment of universal time (MJD), to the nearest second.
std::string UtcStamp(double mjdUT);

// "25:05": hours and minutes of a length in hours.
std::string HoursText(double hours);

}  // namespace lunovid::birth
