// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <sstream>

#include "lunovid/lunar/listings.h"

namespace lunovid::cli {

namespace {

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double v) {
    std::ostringstream os;
    os.precision(10);
    os << v;
    return os.str();
}

std::string ZoneText(double hours) {
    const int minutes = static_cast<int>(std::lround(std::fabs(hours) * 60.0));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", hours < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return buf;
}

std::string DateTimeText(const lunar::LocalDateTime& t) {
    return lunar::ListingText(t, true) + ' ' + lunar::IsoText(t).substr(11);
}

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string BoundaryLine(const lunar::Boundary& b) {
    return std::string("the lunar day changes ") + std::to_string(b.minutes) + " min from the birth, at the " +
           (b.event == lunar::Boundary::Event::NewMoon ? "new moon" : "moonrise") + " of " +
           DateTimeText(b.moment) + ": check the birth time";
}

}  // namespace

void PrintText(const Answer& a, bool checkDates, std::ostream& out) {
    const lunar::LunarDayResult& r = a.result;
    if (checkDates && a.userLunarDay == 0) {
        out << "новолуния расчетного года\n";
        for (const std::string& l : lunar::NewMoonLines(r.newMoons)) out << l << '\n';
        out << " \nвосходы лун от ближайшего новолуния\n";
        for (const std::string& l : lunar::MoonriseLines(r.moonrises)) out << l << '\n';
        out << " \n";
    }
    const lunar::BirthInput& in = a.input;
    // Only what was given: a typed lunar day needs neither time nor place.
    out << "birth: " << (a.hasTime ? DateTimeText(in.birth) : lunar::ListingText(in.birth, true));
    if (a.hasZone) out << " (UTC" << ZoneText(in.zoneHours) << ")";
    if (a.hasPlace) out << ", " << Number(in.latitudeDeg) << ", " << Number(in.longitudeDeg);
    out << '\n';
    if (a.userLunarDay == 0) {
        out << "preceding new moon: " << (r.precedingNewMoon ? DateTimeText(*r.precedingNewMoon) : "not found") << '\n';
    }
    out << "lunar day: " << a.LunarDay() << (a.userLunarDay ? " (given)" : "") << '\n';
    if (a.boundary && a.boundary->minutes <= 5) out << BoundaryLine(*a.boundary) << '\n';
    if (a.horoscope) {
        const horoscope::Interpretation& h = *a.horoscope;
        out << "birth date world: " << (h.birthWorld.empty() ? "-" : h.birthWorld)
            << ", circle: " << (h.circle.empty() ? "-" : h.circle) << '\n';
        if (!h.found) out << "the birth date is not in the horoscope table\n";
        out << "lunar day world: " << (h.lunarDayWorld.empty() ? "-" : h.lunarDayWorld) << '\n';
        out << "result world: " << (h.resultWorld.empty() ? "-" : h.resultWorld) << '\n';
        for (const std::string& l : h.lines) out << l << '\n';
    }
}

void PrintJson(const Answer& a, std::ostream& out) {
    const lunar::BirthInput& in = a.input;
    const lunar::LunarDayResult& r = a.result;
    auto orNull = [](bool given, const std::string& text) { return given ? text : std::string("null"); };
    const std::string iso = lunar::IsoText(in.birth);
    out << "{\"schemaVersion\":1,\"input\":{\"date\":" << JsonString(iso.substr(0, 10))
        << ",\"time\":" << orNull(a.hasTime, JsonString(iso.substr(11)))
        << ",\"birth\":" << orNull(a.hasTime, JsonString(iso))
        << ",\"zone\":" << orNull(a.hasZone, Number(in.zoneHours))
        << ",\"lat\":" << orNull(a.hasPlace, Number(in.latitudeDeg))
        << ",\"lon\":" << orNull(a.hasPlace, Number(in.longitudeDeg))
        << ",\"place\":" << orNull(!a.placeName.empty(), JsonString(a.placeName))
        << ",\"lunarDay\":" << (a.userLunarDay ? std::to_string(a.userLunarDay) : "null") << "}";
    if (a.userLunarDay == 0) {
        out << ",\"newMoons\":[";
        for (std::size_t i = 0; i < r.newMoons.newMoons.size(); ++i) {
            out << (i ? "," : "") << JsonString(lunar::IsoText(r.newMoons.newMoons[i]));
        }
        out << "],\"precedingNewMoon\":"
            << (r.precedingNewMoon ? JsonString(lunar::IsoText(*r.precedingNewMoon)) : "null") << ",\"moonrises\":[";
        for (std::size_t i = 0; i < r.moonrises.size(); ++i) {
            const auto& e = r.moonrises[i];
            const std::string iso = lunar::IsoText(e.moment);
            out << (i ? "," : "") << "{\"date\":" << JsonString(iso.substr(0, 10))
                << ",\"time\":" << (e.rose ? JsonString(iso.substr(11)) : "null") << ",\"rises\":[";
            // Every rise of the date; "time" is the one that counts.
            for (int k = 0; k < e.riseCount; ++k) {
                const lunar::TimeFields t = lunar::StoredRiseTime(lunar::RoundedTime(e.riseHours[static_cast<std::size_t>(k)]));
                char hm[8];
                std::snprintf(hm, sizeof hm, "%02d:%02d", t.hour, t.minute);
                out << (k ? "," : "") << JsonString(hm);
            }
            out << "]}";
        }
        out << "],\"boundaryMinutes\":" << (a.boundary ? std::to_string(a.boundary->minutes) : "null");
    }
    out << ",\"lunarDay\":" << a.LunarDay();
    if (a.horoscope) {
        const horoscope::Interpretation& h = *a.horoscope;
        out << ",\"birthWorld\":" << JsonString(h.birthWorld) << ",\"circle\":" << JsonString(h.circle)
            << ",\"lunarDayWorld\":" << JsonString(h.lunarDayWorld) << ",\"resultWorld\":" << JsonString(h.resultWorld)
            << ",\"resultLines\":[";
        // The texts without the window's padding.
        for (std::size_t i = 0; i < h.lines.size(); ++i) out << (i ? "," : "") << JsonString(Trimmed(h.lines[i]));
        out << "]";
    }
    out << "}\n";
}

bool Flushed(std::ostream& out, std::ostream& err, const std::string& prefix) {
    out.flush();
    if (out) return true;
    err << prefix << "the output cannot be written" << (errno ? std::string(": ") + std::strerror(errno) : "") << '\n';
    return false;
}

}  // namespace lunovid::cli
