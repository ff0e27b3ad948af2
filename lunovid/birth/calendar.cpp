// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar.h"

#include <cmath>
#include <cstdio>

#include "lunovid/astro/timescale.h"
#include "lunovid/base/text.h"
#include "lunovid/birth/fields.h"
#include "lunovid/birth/json.h"
#include "lunovid/horoscope/interpretation.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::birth {

namespace {

std::string Iso(const lunar::LocalDateTime& t) { return lunar::IsoText(t); }

// The clock's offset at a moment of the calendar, in whole minutes as the clock reads.
int OffsetMinutes(const lunar::CalendarMoment& m) { return static_cast<int>(std::lround(m.zoneHours * 60.0)); }

// "2027-03-14T02:00+03:00": the minute every output shows, with the offset it was read on.
std::string IsoWithOffset(const lunar::CalendarMoment& m) { return Iso(m.local) + lunar::OffsetText(OffsetMinutes(m)); }

// YYYYMMDDTHHMM00Z of the minute the place's clock shows (the texts, CSV and JSON),
// less the clock's offset: a calendar client shows the same minute as the program.
std::string UtcMinuteStamp(const lunar::CalendarMoment& m) {
    int minutes = m.local.hour * 60 + m.local.minute - OffsetMinutes(m);
    int days = 0;
    for (; minutes < 0; minutes += 1440) --days;
    for (; minutes >= 1440; minutes -= 1440) ++days;
    const lunar::LocalDateTime date = lunar::AddDays(m.local, days);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d00Z", date.year, date.month, date.day, minutes / 60,
                  minutes % 60);
    return buf;
}

// TEXT values of RFC 5545: backslash, semicolon, comma and line breaks escaped.
std::string IcsEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Folds a content line at 75 octets, never inside a UTF-8 character.
std::string Fold(const std::string& line) {
    std::string out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (used + len > 75) {
            out += "\r\n ";
            used = 1;
        }
        out.append(line, i, len);
        used += len;
        i += len;
    }
    return out + "\r\n";
}

}  // namespace

std::optional<std::pair<lunar::LocalDateTime, lunar::LocalDateTime>> ParseCalendarSpan(std::string_view text) {
    const std::string_view s = base::TrimBlanks(text);
    auto digits = [](std::string_view d) {
        int v = 0;
        for (char c : d) {
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return d.empty() ? -1 : v;
    };
    if (s.size() == 4) {
        const int year = digits(s);
        if (year < 0 || !lunar::IsValidDate(year, 1, 1)) return std::nullopt;
        return std::make_pair(lunar::LocalDateTime{year, 1, 1, 0, 0}, lunar::LocalDateTime{year, 12, 31, 0, 0});
    }
    if (s.size() == 7 && s[4] == '-') {
        const int year = digits(s.substr(0, 4)), month = digits(s.substr(5, 2));
        if (year < 0 || month < 0 || !lunar::IsValidDate(year, month, 1)) return std::nullopt;
        const lunar::LocalDateTime first{year, month, 1, 0, 0};
        const lunar::LocalDateTime next =
            month == 12 ? lunar::LocalDateTime{year + 1, 1, 1, 0, 0} : lunar::LocalDateTime{year, month + 1, 1, 0, 0};
        return std::make_pair(first, lunar::AddDays(next, -1));
    }
    return std::nullopt;
}

std::string CalendarWhere::Description() const {
    char coordinates[64];
    std::snprintf(coordinates, sizeof coordinates, "%.4f, %.4f", where.latitudeDeg, where.longitudeDeg);
    return (name.empty() ? std::string() : name + ", ") + coordinates + ", " + zoneName;
}

std::variant<CalendarWhere, FieldError> ReadCalendarPlace(const CalendarText& text, const places::PlaceIndex* index,
                                                          const ZoneLookup& zones) {
    // The same readers and checks as a birth's, at a noon of no consequence.
    BirthText t;
    t.date = "01.01.2000";
    t.time = "12:00";
    t.place = text.place;
    t.placeId = text.placeId;
    t.latitude = text.latitude;
    t.longitude = text.longitude;
    t.zone = text.zone;
    t.zoneName = text.zoneName;
    t.decimalComma = text.decimalComma;
    auto read = ReadBirth(t, index, zones);
    if (auto* e = std::get_if<FieldError>(&read)) {
        if (e->field == Field::Time) *e = {Field::Zone, Problem::Missing, {}, {}, {}, {}};
        return *e;
    }
    const Birth& b = std::get<Birth>(read);
    CalendarWhere w;
    if (b.place) w.name = b.place->name;
    w.where.latitudeDeg = b.latitudeDeg;
    w.where.longitudeDeg = b.longitudeDeg;
    if (text.zone || !b.zoneHistory) {
        w.where.zone = lunar::FixedZone(b.ZoneHours());
        w.zoneName = "UTC" + zones::OffsetText(b.zoneMinutes);
    } else {
        w.where.zone = zones::CivilClockOf(b.zoneHistory);
        w.zoneName = b.zoneHistory->Name();
    }
    return w;
}

std::vector<GridDay> MonthGrid(const std::vector<lunar::LunarDaySpan>& days, int year, int month) {
    std::vector<GridDay> grid;
    const int length =
        lunar::DaysBetween({year, month, 1, 0, 0}, month == 12 ? lunar::LocalDateTime{year + 1, 1, 1, 0, 0}
                                                               : lunar::LocalDateTime{year, month + 1, 1, 0, 0});
    for (int d = 1; d <= length; ++d) {
        GridDay g;
        g.day = d;
        const lunar::LocalDateTime midnight{year, month, d, 0, 0};
        for (const lunar::LunarDaySpan& s : days) {
            if (s.begin.local <= midnight && midnight < s.end.local) g.inForce = s.number;
        }
        grid.push_back(g);
    }
    for (const lunar::LunarDaySpan& s : days) {
        const lunar::LocalDateTime& b = s.begin.local;
        if (b.year != year || b.month != month) continue;
        grid[static_cast<std::size_t>(b.day - 1)].starts.push_back({s.number, b.hour, b.minute, s.beginsAtNewMoon});
    }
    return grid;
}

std::string CalendarJson(const CalendarWhere& where, const lunar::LocalDateTime& first,
                         const lunar::LocalDateTime& last, const std::vector<lunar::LunarDaySpan>& days) {
    JsonWriter j;
    j.BeginObject().Key("schemaVersion").Integer(1).Key("place").String(where.Description());
    j.Key("from").String(Iso(first).substr(0, 10)).Key("to").String(Iso(last).substr(0, 10));
    j.Key("lunarDays").BeginArray();
    for (const lunar::LunarDaySpan& d : days) {
        j.BeginObject().Key("number").Integer(d.number);
        j.Key("begins").String(Iso(d.begin.local)).Key("ends").String(Iso(d.end.local));
        j.Key("hours").Decimal(d.Hours(), 2);
        j.Key("beginsAtNewMoon").Bool(d.beginsAtNewMoon);
        // The same minutes with the clock's offset: across a clock change "begins" alone
        // does not say which offset it was read on.
        j.Key("beginsWithOffset").String(IsoWithOffset(d.begin)).Key("endsWithOffset").String(IsoWithOffset(d.end));
        // Only where the calendar cuts the day: the lunar day goes on past its last moment.
        if (d.endsAtCalendarEnd) j.Key("endsAtCalendarEnd").Bool(true);
        j.EndObject();
    }
    j.EndArray().EndObject();
    return j.Text();
}

lunar::LocalDateTime LocalNow(const CalendarWhere& where, std::int64_t unixSeconds) {
    const double mjd = astro::MjdOfUnixSeconds(unixSeconds);
    const lunar::DateTimeFields f = lunar::RoundedDateTime(mjd + where.where.zone(mjd) / 24.0 - 0.5 / 1440.0);
    return {f.year, f.month, f.day, f.hour, f.minute};
}

std::optional<lunar::LunarDayNow> LunarDayAtNow(const CalendarWhere& where, std::int64_t unixSeconds) {
    return lunar::LunarDayAt(where.where, astro::MjdOfUnixSeconds(unixSeconds));
}

std::string TodayJson(const CalendarWhere& where, std::int64_t unixSeconds, const lunar::LunarDayNow& day) {
    const double mjd = static_cast<double>(unixSeconds) / 86400.0 + astro::kUnixEpochMjd;
    lunar::CalendarMoment now;
    now.mjdUT = mjd;
    now.local = LocalNow(where, unixSeconds);
    now.zoneHours = where.where.zone(mjd);
    JsonWriter j;
    j.BeginObject().Key("schemaVersion").Integer(1).Key("place").String(where.Description());
    j.Key("now").String(Iso(now.local)).Key("lunarDay").Integer(day.current.number);
    j.Key("begins").String(Iso(day.current.begin.local)).Key("ends").String(Iso(day.current.end.local));
    j.Key("nextLunarDay").Integer(day.next.number).Key("nextBegins").String(Iso(day.next.begin.local));
    j.Key("nowWithOffset").String(IsoWithOffset(now));
    j.Key("beginsWithOffset").String(IsoWithOffset(day.current.begin));
    j.Key("endsWithOffset").String(IsoWithOffset(day.current.end));
    j.Key("nextBeginsWithOffset").String(IsoWithOffset(day.next.begin));
    j.EndObject();
    return j.Text();
}

std::string HoursText(double h) {
    const long minutes = std::lround(h * 60.0);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", minutes / 60, minutes % 60);
    return buf;
}

std::string UtcStamp(double mjdUT) {
    const astro::CalendarDateHms t = astro::MjdToCalendarHms(mjdUT + 0.5 / 86400.0);  // to the nearest second
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(t.second));
    return buf;
}

std::string IcsCalendarName(const CalendarWhere& where) { return "Лунные дни: " + where.Description(); }

std::string PlaceKey(const CalendarWhere& where) {
    char key[64];
    std::snprintf(key, sizeof key, "%.4f%+.4f", where.where.latitudeDeg, where.where.longitudeDeg);
    return key;
}

std::string IcsText(const std::vector<lunar::LunarDaySpan>& days, const std::string& calendarName,
                    const std::string& placeKey, const std::string& stamp) {
    std::string ics;
    ics += Fold("BEGIN:VCALENDAR");
    ics += Fold("VERSION:2.0");
    // The same file from the command line and the page: the program, not one front end.
    ics += Fold(std::string("PRODID:-//Lunovid//Lunovid ") + LUNOVID_VERSION + "//RU");
    ics += Fold("CALSCALE:GREGORIAN");
    // No METHOD: a plain calendar file is no scheduling message (iTIP), and PUBLISH
    // would ask for an ORGANIZER.
    ics += Fold("X-WR-CALNAME:" + IcsEscape(calendarName));
    for (const lunar::LunarDaySpan& d : days) {
        ics += Fold("BEGIN:VEVENT");
        // The same lunar day at the same place keeps its UID from one export to the next,
        // and from the files written before the times were given to the minute.
        ics += Fold("UID:" + UtcStamp(d.begin.mjdUT) + "-" + std::to_string(d.number) + "-" + placeKey + "@lunovid");
        ics += Fold("DTSTAMP:" + stamp);
        const std::string begin = UtcMinuteStamp(d.begin), end = UtcMinuteStamp(d.end);
        ics += Fold("DTSTART:" + begin);
        // A lunar day shorter than the minute it rounds to has no DTEND: an event without
        // one ends as it begins, where DTEND may not equal DTSTART.
        if (end != begin) ics += Fold("DTEND:" + end);
        ics += Fold("SUMMARY:" + IcsEscape(std::to_string(d.number) + " лунный день"));
        std::string text =
            "Начало: " + Iso(d.begin.local) + (d.beginsAtNewMoon ? " (новолуние)" : " (восход Луны)") +
            "\nКонец: " + Iso(d.end.local) +
            (d.endsAtCalendarEnd ? " (здесь кончается календарь программы, лунный день длится дольше)" : "") +
            "\nДлительность: " + HoursText(d.Hours());
        if (const std::string w = horoscope::WorldTitle(horoscope::LunarDayWorld(d.number)); !w.empty()) {
            text += "\nМир лунного дня: " + w;
        }
        ics += Fold("DESCRIPTION:" + IcsEscape(text));
        ics += Fold("TRANSP:TRANSPARENT");
        ics += Fold("END:VEVENT");
    }
    ics += Fold("END:VCALENDAR");
    return ics;
}

}  // namespace lunovid::birth
