// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "lunovid/cli/messages.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::cli {

namespace {

// Prints one birth's answer as plain lines of text. PrintText goes through the answer in a fixed
// order and leaves out the lines that have nothing behind them, while the helpers format numbers,
// moments and the boundary warning for it. Numbers keep up to ten significant digits without
// padding, so 55.75 prints as 55.75. Flushed belongs after the last write, since buffered text can
// still fail to go out.
std::string Number(double v) {
    std::ostringstream os;
    os.precision(10);
    os << v;
    return os.str();
}

// Skips 11 characters of the ISO text, the length of YYYY-MM-DD and a separator, so that only the
// time follows the listing's date.
std::string DateTimeText(const lunar::LocalDateTime& t) {
    return lunar::ListingText(t, true) + ' ' + lunar::IsoText(t).substr(11);
}

std::string BoundaryLine(const lunar::Boundary& b) {
    return std::string("the lunar day changes ") + std::to_string(b.minutes) + " min from the birth, at the " +
           (b.event == lunar::Boundary::Event::NewMoon ? "new moon" : "moonrise") + " of " + DateTimeText(b.moment) +
           ": check the birth time";
}

}  // namespace

void PrintText(const birth::Answer& a, bool checkDates, std::ostream& out) {
    const lunar::LunarDayResult& r = a.result;
    const birth::Birth& b = a.birth;
    // A userLunarDay of 0 means that none was typed. With a typed one the listing is left out even
    // when checkDates is set.
    if (checkDates && b.userLunarDay == 0) {
        for (const std::string& l : birth::CheckListing(r)) out << l << '\n';
    }
    // Only what was given: a typed lunar day needs neither time nor place.
    out << "birth: " << (b.hasTime ? DateTimeText(b.moment) : lunar::ListingText(b.moment, true));
    if (b.hasZone) out << " (UTC" << zones::OffsetText(b.zoneMinutes) << ")";
    if (b.hasPlace) out << ", " << Number(b.latitudeDeg) << ", " << Number(b.longitudeDeg);
    out << '\n';
    // Which place a name was taken for: never a silent guess.
    if (b.place) out << "place: " << b.place->label << '\n';
    if (const std::string note = UncertainZoneNote(b, true); !note.empty()) out << "note: " << note << '\n';
    if (b.userLunarDay == 0) {
        out << "preceding new moon: " << (r.precedingNewMoon ? DateTimeText(*r.precedingNewMoon) : "not found") << '\n';
    }
    out << "lunar day: " << a.LunarDay() << (b.userLunarDay ? " (given)" : "") << '\n';
    // The boundary is dereferenced on the word of NearBoundary() alone, so that may be true only
    // when one is set.
    if (a.NearBoundary()) out << BoundaryLine(*a.boundary) << '\n';
    if (a.horoscope) {
        const horoscope::HoroscopeResult& h = a.horoscope->result;
        out << "birth date world: " << (h.birthDateWorld.empty() ? "-" : h.birthDateWorld)
            << ", circle: " << (h.circle.empty() ? "-" : h.circle) << '\n';
        if (!a.horoscope->found) out << "the birth date is not in the horoscope table\n";
        out << "lunar day world: " << (h.lunarDayWorld.empty() ? "-" : h.lunarDayWorld) << '\n';
        out << "result world: " << (h.resultWorld.empty() ? "-" : h.resultWorld) << '\n';
        for (const horoscope::ResultLine& l : a.horoscope->lines) out << l.text << '\n';
    }
}

bool Flushed(std::ostream& out, std::ostream& err, const std::string& prefix) {
    out.flush();
    // The stream keeps its error state, so a write that failed earlier is reported here too.
    if (out) return true;
    err << prefix << "the output cannot be written" << (errno ? std::string(": ") + std::strerror(errno) : "") << '\n';
    return false;
}

}  // namespace lunovid::cli
