// SPDX-License-Identifier: GPL-3.0-or-later
#include "ranking.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lunovid::places {

namespace {

// The bonus of each source: matched whole, from the name's start or by whole words,
// from a later word's start. Powers of ten of weight.
struct Bonus {
    double exact, start, word;
};
constexpr std::array<Bonus, kNameSources> kBonus = {{
    {3.0, 2.0, 1.0},  // the shown name
    {2.5, 1.5, 0.5},  // a former name
    {1.0, 1.0, 0.5},  // another Cyrillic form: no more for being whole
    {0.5, 0.5, 0.0},  // a Latin form
    {0.5, 0.5, 0.0},  // a common Latin spelling
    {1.0, 0.5, 0.0},  // the shown name in Latin letters
}};

// Our own list's places are the ones most asked for; the user's own the user asks for.
constexpr double kCuratedBonus = 1.0;
constexpr double kOwnBonus = 2.0;

}  // namespace

NameSource ShownNameSource(std::string_view folded) {
    // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0 to 0xD3.
    const bool cyrillic = std::any_of(folded.begin(), folded.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
    return cyrillic ? NameSource::kName : NameSource::kLatinName;
}

bool MatchKey(std::string_view key, std::string_view query, bool keyStartsName, NameSource source, NameMatch& match) {
    if (query.empty() || key.size() < query.size() || key.compare(0, query.size(), query) != 0) return false;
    match.source = source;
    match.startsName = keyStartsName;
    match.wholeWord = key.size() == query.size() || key[query.size()] == ' ';
    match.exact = keyStartsName && key.size() == query.size();
    return true;
}

bool MatchName(std::string_view folded, std::string_view query, NameSource source, NameMatch& match) {
    bool found = false;
    for (std::size_t start = 0; start < folded.size();) {
        NameMatch m;
        if (MatchKey(folded.substr(start), query, start == 0, source, m) &&
            (!found || MatchBonus(m) > MatchBonus(match))) {
            match = m;
            found = true;
        }
        const std::size_t space = folded.find(' ', start);
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return found;
}

double MatchBonus(const NameMatch& m) {
    const Bonus& b = kBonus[static_cast<std::size_t>(m.source)];
    if (m.exact) return b.exact;
    return m.startsName || m.wholeWord ? b.start : b.word;
}

double PlaceWeight(std::uint32_t population, double russianShare, bool curated, bool own) {
    const double speakers = population * std::max(russianShare, kLeastShare);
    return std::log10(1.0 + speakers) + (own ? kOwnBonus : curated ? kCuratedBonus : 0.0);
}

int TypoEdits(std::size_t letters) { return letters < 4 ? 0 : letters < 7 ? 1 : 2; }

}  // namespace lunovid::places
