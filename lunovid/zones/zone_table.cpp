// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_table.h"

#include <charconv>

namespace lunovid::zones {

namespace {

// Writes zone histories as lines of text and reads them back. The writer takes each history's
// changes from ZoneTransitions. The reader goes line by line, gathers one zone at a time in a
// PendingZone and hands it to TableZone when the next zone line or the end of the text closes it.
// The first error ends the reading.
constexpr std::string_view kFirstLine = "lunovid-zones 1";

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

template <typename Int>
bool ParseInteger(std::string_view text, Int& value) {
    // The whole word must be the number: "3600x" stops short of the end and fails, as does a value
    // too large for Int.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool IsTerritory(std::string_view code) {
    if (code == "-") return true;
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// A zone being read: its line, name, code and transitions so far.
struct PendingZone {
    int line = 0;
    std::string name, territory;
    std::vector<Transition> transitions;
};

}  // namespace

std::string WriteZoneTable(const std::vector<std::shared_ptr<const ZoneHistory>>& zones, std::int64_t from,
                           std::int64_t to) {
    std::string text(kFirstLine);
    text += '\n';
    for (const auto& zone : zones) {
        if (!zone) continue;
        // The "-" keeps the line at three words, as the reader demands; the reader turns it back
        // into an empty code.
        text += "zone " + zone->Name() + ' ' + (zone->Territory().empty() ? "-" : zone->Territory()) + '\n';
        // The first line gives the state at from, so a zone without changes still gets one. With
        // from >= to there is none, and the reader refuses such a zone.
        for (const Transition& t : ZoneTransitions(*zone, from, to)) {
            text += std::to_string(t.fromUnixSeconds) + ' ' + std::to_string(t.offsetSeconds) +
                    (t.summerTime ? " S\n" : "\n");
        }
    }
    return text;
}

ZoneTableReading ReadZoneTable(std::string_view text) {
    ZoneTableReading reading;
    auto fail = [&reading](ZoneTableProblem problem, int line) {
        // Zones already read are dropped, so an error never comes with part of a table.
        reading.zones.clear();
        reading.error = ZoneTableError{problem, line};
        return reading;
    };
    std::optional<PendingZone> pending;
    // Ends the zone being read; false when it has no transition.
    auto finish = [&reading, &pending] {
        if (!pending) return true;
        // The zone stays pending here, since the caller still reads its line number for the error.
        if (pending->transitions.empty()) return false;
        const std::string territory = pending->territory == "-" ? std::string() : pending->territory;
        // Never null: the list is not empty, and its order was checked as each line was added.
        reading.zones.emplace(pending->name, TableZone(pending->name, territory, std::move(pending->transitions)));
        pending.reset();
        return true;
    };

    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        std::string_view line = text.substr(start, end - start);
        // Without a final newline this passes the size, which also ends the loop.
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (line != kFirstLine) return fail(ZoneTableProblem::NotAZoneTable, number);
            continue;
        }
        const auto words = Words(line);
        if (words.empty() || words[0].front() == '#') continue;
        if (words[0] == "zone") {
            // Closing the previous zone first puts it in reading.zones, where the duplicate check
            // below can find it.
            if (!finish()) return fail(ZoneTableProblem::ZoneWithoutTransitions, pending->line);
            if (words.size() != 3 || !IsZoneName(words[1]) || !IsTerritory(words[2]))
                return fail(ZoneTableProblem::BadZoneLine, number);
            if (reading.zones.count(words[1]) != 0) return fail(ZoneTableProblem::DuplicateZone, number);
            pending = PendingZone{number, std::string(words[1]), std::string(words[2]), {}};
            continue;
        }
        if (!pending) return fail(ZoneTableProblem::TransitionOutsideZone, number);
        Transition t;
        const bool summerOk = words.size() == 2 || (words.size() == 3 && words[2] == "S");
        // Offsets stay under a day either way: 86399 passes, 86400 does not.
        if (!summerOk || !ParseInteger(words[0], t.fromUnixSeconds) || !ParseInteger(words[1], t.offsetSeconds) ||
            t.offsetSeconds <= -86400 || t.offsetSeconds >= 86400)
            return fail(ZoneTableProblem::BadTransition, number);
        t.summerTime = words.size() == 3;
        // Equal times fail too, as TableZone needs strictly ascending ones.
        if (!pending->transitions.empty() && pending->transitions.back().fromUnixSeconds >= t.fromUnixSeconds)
            return fail(ZoneTableProblem::NotAscending, number);
        pending->transitions.push_back(t);
    }
    if (number == 0) return fail(ZoneTableProblem::NotAZoneTable, 1);
    // No zone line follows the last zone, so it is closed here.
    if (!finish()) return fail(ZoneTableProblem::ZoneWithoutTransitions, pending->line);
    return reading;
}

}  // namespace lunovid::zones
