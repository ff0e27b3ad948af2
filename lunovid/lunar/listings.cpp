// SPDX-License-Identifier: GPL-3.0-or-later
#include "listings.h"

#include <cstdio>

#include "lunovid/lunar/text_output.h"

namespace lunovid::lunar {

// Turns calculated new moons, phases and moonrises into plain text, one string per table entry in
// table order, so a line's index is also its entry's. The functions share no state and only read
// their tables; the date and time layouts come from the text helpers they call.
std::vector<std::string> NewMoonLines(const NewMoonTable& table) {
    std::vector<std::string> lines;
    lines.reserve(table.newMoons.size());
    for (const LocalDateTime& n : table.newMoons) lines.push_back(ListingText(n, n.hour == 0 && n.minute == 0));
    return lines;
}

std::vector<std::string> MoonriseLines(const std::vector<MoonriseEntry>& table, std::optional<int> birthZoneMinutes) {
    std::vector<std::string> lines;
    lines.reserve(table.size());
    for (const MoonriseEntry& e : table) {
        std::string line = ListingText(e.moment, true);
        // Testing e.rose in the loop condition leaves a date without a moonrise as the bare date,
        // whatever riseCount holds.
        for (int k = 0; e.rose && k < e.riseCount; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            const TimeFields t = StoredRiseTime(RoundedTime(e.riseHours[slot]));
            LocalDateTime at = e.moment;
            at.hour = t.hour;
            at.minute = t.minute;
            // The date and its space fill 11 characters, so "27.03.1989 1:15:00" is cut to
            // "1:15:00"; this relies on a four-digit year.
            line += (k == 0 ? " " : ", ") + ListingText(at, false).substr(11);
            if (birthZoneMinutes && e.riseZoneMinutes[slot] != *birthZoneMinutes) {
                line += " (" + OffsetText(e.riseZoneMinutes[slot]) + ")";
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> PhaseTexts(const NewMoonTable& table) {
    std::vector<std::string> texts;
    texts.reserve(table.phases.size());
    for (const LocalDateTime& p : table.phases) texts.push_back(MinuteText(p));
    return texts;
}

std::vector<std::string> DateRiseTexts(const std::vector<MoonriseEntry>& table) {
    std::vector<std::string> texts;
    texts.reserve(table.size());
    for (const MoonriseEntry& e : table) {
        std::string text = ListingText(e.moment, true);
        if (e.rose) {
            for (int k = 0; k < e.riseCount; ++k) text += TimeText(e.riseHours[static_cast<std::size_t>(k)]);
        } else if (e.setFound) {
            // Tested before aboveAtStart, because a Moon that was up at the date's start and then
            // set would otherwise be listed as always visible.
            text += " ----- ";
        } else if (e.aboveAtStart) {
            text += "   always visible ";
        } else {
            text += "  always invisible";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace lunovid::lunar
