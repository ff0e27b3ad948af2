// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar_output.h"

#include <QDateTime>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

#include "lunovid/astro/timescale.h"
#include "lunovid/cli/fields.h"
#include "lunovid/horoscope/horoscope.h"
#include "lunovid/horoscope/zone_of_place.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::cli {

namespace {

std::string Iso(const lunar::LocalDateTime& t) { return lunar::IsoText(t); }

std::string Hours(double h) {
    const long minutes = std::lround(h * 60.0);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", minutes / 60, minutes % 60);
    return buf;
}

std::string WorldOf(int lunarDay) {
    const QString w = horoscope::LunarDayWorld(lunarDay);
    if (w == QLatin1String("b")) return "Верхний мир (Правь)";
    if (w == QLatin1String("c")) return "Средний мир (Явь)";
    if (w == QLatin1String("h")) return "Нижний мир (Навь)";
    return "";
}

std::string UtcStamp(double mjdUT) {
    const astro::CalendarDateHms t = astro::MjdToCalendarHms(mjdUT + 0.5 / 86400.0);  // to the nearest second
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  static_cast<int>(t.second));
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
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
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

struct Place {
    std::string name;  // empty for coordinates
    lunar::CalendarPlace where;
    std::string zoneName;  // IANA, or "UTC+03:00"
};

}  // namespace

std::optional<std::pair<lunar::LocalDateTime, lunar::LocalDateTime>> ParseCalendarSpan(const std::string& text) {
    const std::string s = Trim(text);
    int year = 0, month = 0;
    char tail = 0;
    if (s.size() == 4 && std::sscanf(s.c_str(), "%4d%c", &year, &tail) == 1) {
        if (!lunar::IsValidDate(year, 1, 1)) return std::nullopt;
        return std::make_pair(lunar::LocalDateTime{year, 1, 1, 0, 0}, lunar::LocalDateTime{year, 12, 31, 0, 0});
    }
    if (s.size() == 7 && s[4] == '-' && std::sscanf(s.c_str(), "%4d-%2d%c", &year, &month, &tail) == 2) {
        if (!lunar::IsValidDate(year, month, 1)) return std::nullopt;
        const lunar::LocalDateTime first{year, month, 1, 0, 0};
        const lunar::LocalDateTime next = month == 12 ? lunar::LocalDateTime{year + 1, 1, 1, 0, 0}
                                                      : lunar::LocalDateTime{year, month + 1, 1, 0, 0};
        return std::make_pair(first, lunar::AddDays(next, -1));
    }
    return std::nullopt;
}

std::string IcsText(const std::vector<lunar::LunarDaySpan>& days, const std::string& calendarName,
                    const std::string& placeKey, const std::string& stamp) {
    std::string ics;
    ics += Fold("BEGIN:VCALENDAR");
    ics += Fold("VERSION:2.0");
    ics += Fold(std::string("PRODID:-//Lunovid//lunovid-cli ") + LUNOVID_VERSION + "//RU");
    ics += Fold("CALSCALE:GREGORIAN");
    ics += Fold("METHOD:PUBLISH");
    ics += Fold("X-WR-CALNAME:" + IcsEscape(calendarName));
    for (const lunar::LunarDaySpan& d : days) {
        const std::string begin = UtcStamp(d.begin.mjdUT);
        ics += Fold("BEGIN:VEVENT");
        // The same lunar day at the same place keeps its UID from one export to the next.
        ics += Fold("UID:" + begin + "-" + std::to_string(d.number) + "-" + placeKey + "@lunovid");
        ics += Fold("DTSTAMP:" + stamp);
        ics += Fold("DTSTART:" + begin);
        ics += Fold("DTEND:" + UtcStamp(d.end.mjdUT));
        ics += Fold("SUMMARY:" + IcsEscape(std::to_string(d.number) + " лунный день"));
        std::string text = "Начало: " + Iso(d.begin.local) + (d.beginsAtNewMoon ? " (новолуние)" : " (восход Луны)") +
                           "\nКонец: " + Iso(d.end.local) + "\nДлительность: " + Hours(d.Hours());
        if (const std::string w = WorldOf(d.number); !w.empty()) text += "\nМир лунного дня: " + w;
        ics += Fold("DESCRIPTION:" + IcsEscape(text));
        ics += Fold("TRANSP:TRANSPARENT");
        ics += Fold("END:VEVENT");
    }
    ics += Fold("END:VCALENDAR");
    return ics;
}

int RunCalendar(const Options& o, const horoscope::HoroscopeData* data, std::ostream& out, std::ostream& err) {
    // The place: from the list (its zone's history unless --zone), or coordinates and a zone.
    Place place;
    if (o.place) {
        if (o.lat || o.lon) {
            err << "lunovid-cli: --place: give either a place or --lat and --lon, not both\n";
            return 2;
        }
        const auto p = data && data->HasPlaces() ? data->FindPlace(*o.place) : std::nullopt;
        if (!p) {
            err << "lunovid-cli: --place: '" << *o.place << "' is not in the place list\n";
            return 2;
        }
        place.name = p->name;
        place.where.latitudeDeg = p->latitudeDeg;
        place.where.longitudeDeg = p->longitudeDeg;
        if (!o.zone) {
            const auto history = horoscope::ZoneHistory(QString::fromStdString(p->zone));
            if (!history) {
                err << "lunovid-cli: --zone: the place has no known time zone; give --zone\n";
                return 2;
            }
            place.where.zone = *history;
            place.zoneName = p->zone;
        }
    } else {
        if (!o.lat || !o.lon) {
            err << "lunovid-cli: --calendar: give --place, or --lat, --lon and --zone\n";
            return 2;
        }
        const auto la = ParseDecimal(*o.lat), lo = ParseDecimal(*o.lon);
        if (!la || std::fabs(*la) > 90.0) {
            err << "lunovid-cli: --lat: '" << *o.lat << "' is not a latitude from -90 to 90\n";
            return 2;
        }
        if (!lo || std::fabs(*lo) > 180.0) {
            err << "lunovid-cli: --lon: '" << *o.lon << "' is not a longitude from -180 to 180\n";
            return 2;
        }
        place.where.latitudeDeg = *la;
        place.where.longitudeDeg = *lo;
        if (!o.zone) {
            err << "lunovid-cli: --zone: missing\n";
            return 2;
        }
    }
    if (o.zone) {
        const auto z = ParseZone(*o.zone);
        if (!z || *z < -12.0 || *z > 14.0) {
            err << "lunovid-cli: --zone: '" << *o.zone << "' is not an offset from -12 to +14 hours\n";
            return 2;
        }
        place.where.zone = lunar::FixedZone(*z);
        const int minutes = static_cast<int>(std::lround(*z * 60.0));
        place.zoneName = "UTC" + horoscope::OffsetText(minutes).toStdString();
    }
    char coordinates[64];
    std::snprintf(coordinates, sizeof coordinates, "%.4f, %.4f", place.where.latitudeDeg, place.where.longitudeDeg);
    const std::string where = (place.name.empty() ? std::string() : place.name + ", ") + coordinates + ", " + place.zoneName;

    if (o.today) {
        // Now, on the place's clock.
        const QDateTime utc = QDateTime::currentDateTimeUtc();
        const double mjd = utc.toMSecsSinceEpoch() / 86400000.0 + 40587.0;
        const lunar::DateTimeFields f = lunar::RoundedDateTime(mjd + place.where.zone(mjd) / 24.0 - 0.5 / 1440.0);
        const lunar::LocalDateTime now{f.year, f.month, f.day, f.hour, f.minute};
        const auto day = lunar::LunarDayAt(place.where, now);
        if (!day) {
            err << "lunovid-cli: --today: the lunar day could not be found\n";
            return 2;
        }
        if (o.json) {
            out << "{\"schemaVersion\":1,\"place\":\"" << where << "\",\"now\":\"" << Iso(now)
                << "\",\"lunarDay\":" << day->current.number << ",\"begins\":\"" << Iso(day->current.begin.local)
                << "\",\"ends\":\"" << Iso(day->current.end.local) << "\",\"nextLunarDay\":" << day->next.number
                << ",\"nextBegins\":\"" << Iso(day->next.begin.local) << "\"}\n";
        } else {
            out << where << '\n'
                << "now " << Iso(now) << ": lunar day " << day->current.number << ", since "
                << Iso(day->current.begin.local) << (day->current.beginsAtNewMoon ? " (new moon)" : " (moonrise)")
                << ", until " << Iso(day->current.end.local) << '\n'
                << "next: lunar day " << day->next.number << " begins " << Iso(day->next.begin.local) << '\n';
        }
        return 0;
    }

    const auto span = ParseCalendarSpan(*o.calendar);
    if (!span) {
        err << "lunovid-cli: --calendar: '" << *o.calendar << "' is neither a month YYYY-MM nor a year YYYY\n";
        return 2;
    }
    const std::vector<lunar::LunarDaySpan> days = lunar::LunarDaysOfSpan(place.where, span->first, span->second);
    if (o.ics) {
        const std::string stamp = UtcStamp(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() / 86400000.0 + 40587.0);
        char key[64];
        std::snprintf(key, sizeof key, "%.4f%+.4f", place.where.latitudeDeg, place.where.longitudeDeg);
        const std::string text = IcsText(days, "Лунные дни: " + where, key, stamp);
        QSaveFile file(QString::fromStdString(*o.ics));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
            !file.commit()) {
            err << "lunovid-cli: --ics: cannot write '" << *o.ics << "': " << file.errorString().toStdString() << '\n';
            return 1;
        }
    }
    if (o.json) {
        out << "{\"schemaVersion\":1,\"place\":\"" << where << "\",\"from\":\"" << Iso(span->first).substr(0, 10)
            << "\",\"to\":\"" << Iso(span->second).substr(0, 10) << "\",\"lunarDays\":[";
        for (std::size_t i = 0; i < days.size(); ++i) {
            const lunar::LunarDaySpan& d = days[i];
            char hours[32];
            std::snprintf(hours, sizeof hours, "%.2f", d.Hours());
            out << (i ? "," : "") << "{\"number\":" << d.number << ",\"begins\":\"" << Iso(d.begin.local)
                << "\",\"ends\":\"" << Iso(d.end.local) << "\",\"hours\":" << hours
                << ",\"beginsAtNewMoon\":" << (d.beginsAtNewMoon ? "true" : "false") << "}";
        }
        out << "]}\n";
    } else if (o.csv) {
        out << "lunar_day,begins,ends,length,begins_at_new_moon\n";
        for (const lunar::LunarDaySpan& d : days) {
            out << d.number << ',' << lunar::IsoText(d.begin.local, ' ') << ',' << lunar::IsoText(d.end.local, ' ') << ','
                << Hours(d.Hours()) << ',' << (d.beginsAtNewMoon ? "yes" : "no") << '\n';
        }
    } else {
        out << "Lunar days, " << where << ", " << Iso(span->first).substr(0, 10) << " to "
            << Iso(span->second).substr(0, 10) << '\n'
            << "day  begins            ends              length\n";
        for (const lunar::LunarDaySpan& d : days) {
            char line[128];
            std::snprintf(line, sizeof line, "%3d  %s  %s  %6s%s\n", d.number, lunar::IsoText(d.begin.local, ' ').c_str(),
                          lunar::IsoText(d.end.local, ' ').c_str(), Hours(d.Hours()).c_str(),
                          d.beginsAtNewMoon ? "  new moon" : "");
            out << line;
        }
    }
    return 0;
}

}  // namespace lunovid::cli
