// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's entry points: plain C functions over the lunar-day calculation. Each
// call leaves its answer in records of 32-bit integers and a UTF-8 text inside the
// module's memory, where the page reads them until the next call.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lunovid/birth/birth.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/calendar.h"

#define LUNOVID_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

using namespace lunovid;

// What a call answers: 0, or the first field that cannot be computed (the page words it).
enum Status : std::int32_t {
    kOk = 0,
    kBadDate = 1,
    kBadTime = 2,
    kBadZone = 3,
    kBadLatitude = 4,
    kBadLongitude = 5,
    kNoNewMoon = 6,  // the birth precedes every new moon the calculation has
};

// The birth's answer: lunar day, then the preceding new moon's year, month, day, hour, minute.
std::array<std::int32_t, 6> birthAnswer;
// One record per lunar day that begins in the month: number, year, month, day, hour,
// minute, begins at the new moon (1 or 0).
constexpr int kMonthFields = 7;
std::vector<std::int32_t> monthAnswer;
std::string text;

Status StatusOf(const std::optional<std::string>& problem) {
    if (!problem) return kOk;
    // CheckBirthInput names the field first: "date: ...", "time: ...".
    const std::string_view field = std::string_view(*problem).substr(0, problem->find(':'));
    if (field == "date") return kBadDate;
    if (field == "time") return kBadTime;
    if (field == "zone") return kBadZone;
    if (field == "latitude") return kBadLatitude;
    return kBadLongitude;
}

}  // namespace

// The lunar day of a birth on the birth place's clock; with checkListing the text
// holds the new moons of the year and the moonrises, as the check listing shows them.
LUNOVID_EXPORT(lunovid_lunar_day)
std::int32_t LunovidLunarDay(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                             std::int32_t minute, double zoneHours, double latitudeDeg, double longitudeDeg,
                             std::int32_t checkListing) {
    birthAnswer.fill(0);
    text.clear();
    lunar::BirthInput in;
    in.birth = {year, month, day, hour, minute};
    in.zoneHours = zoneHours;
    in.latitudeDeg = latitudeDeg;
    in.longitudeDeg = longitudeDeg;
    if (const Status s = StatusOf(lunar::CheckBirthInput(in)); s != kOk) return s;
    const lunar::LunarDayResult r = lunar::CalculateLunarDay(in, {.checkListing = checkListing != 0});
    if (!r.precedingNewMoon) return kNoNewMoon;
    const lunar::LocalDateTime& n = *r.precedingNewMoon;
    birthAnswer = {r.lunarDay, n.year, n.month, n.day, n.hour, n.minute};
    if (checkListing != 0) {
        for (const std::string& line : birth::CheckListing(r)) {
            text += line;
            text += '\n';
        }
    }
    return kOk;
}

// 1 when the fields name a date the calculation takes, else 0.
LUNOVID_EXPORT(lunovid_valid_date) std::int32_t LunovidValidDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    return lunar::IsValidDate(year, month, day) ? 1 : 0;
}

LUNOVID_EXPORT(lunovid_birth_answer) const std::int32_t* LunovidBirthAnswer() { return birthAnswer.data(); }

// The lunar days that begin in a month at a place with a fixed difference to Greenwich;
// answers the status, the records in lunovid_month_answer.
LUNOVID_EXPORT(lunovid_month)
std::int32_t LunovidMonth(std::int32_t year, std::int32_t month, double zoneHours, double latitudeDeg,
                          double longitudeDeg) {
    monthAnswer.clear();
    lunar::BirthInput check;
    check.birth = {year, month, 1, 0, 0};
    check.zoneHours = zoneHours;
    check.latitudeDeg = latitudeDeg;
    check.longitudeDeg = longitudeDeg;
    if (const Status s = StatusOf(lunar::CheckBirthInput(check)); s != kOk) return s;
    const lunar::LocalDateTime first{year, month, 1, 0, 0};
    int lastDay = 31;
    while (!lunar::IsValidDate(year, month, lastDay)) --lastDay;
    const lunar::LocalDateTime last{year, month, lastDay, 0, 0};
    const lunar::CalendarPlace place{latitudeDeg, longitudeDeg, lunar::FixedZone(zoneHours)};
    for (const lunar::LunarDaySpan& d : lunar::LunarDaysOfSpan(place, first, last)) {
        const lunar::LocalDateTime& b = d.begin.local;
        if (b.year != year || b.month != month) continue;
        monthAnswer.insert(monthAnswer.end(),
                           {d.number, b.year, b.month, b.day, b.hour, b.minute, d.beginsAtNewMoon ? 1 : 0});
    }
    return kOk;
}

LUNOVID_EXPORT(lunovid_month_answer) const std::int32_t* LunovidMonthAnswer() { return monthAnswer.data(); }
LUNOVID_EXPORT(lunovid_month_count) std::int32_t LunovidMonthCount() {
    return static_cast<std::int32_t>(monthAnswer.size() / kMonthFields);
}
LUNOVID_EXPORT(lunovid_text) const char* LunovidText() { return text.data(); }
LUNOVID_EXPORT(lunovid_text_size) std::int32_t LunovidTextSize() { return static_cast<std::int32_t>(text.size()); }
