// SPDX-License-Identifier: GPL-3.0-or-later
// Which place a user most likely means by what they typed: every found place gets a
// score, the higher the likelier. The score is a weight (how many Russian speakers live
// there, in powers of ten) plus a bonus for how the text matched one of its names, in
// the same unit: a bonus of 1 outweighs a place ten times as large.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lunovid::places {

// Where a name the search compares comes from.
enum class NameSource : std::uint8_t {
    kName,       // the shown name
    kFormer,     // a former name, with the years it was in use
    kCyrillic,   // another Cyrillic form: Ukrainian, Belarusian, a minority language's
    kLatin,      // a Latin or ASCII form of the sources
    kSpelling,   // a common Latin spelling a user may type (Kharkov, Odessa)
    kLatinName,  // the shown name when it is in Latin letters (no Russian name is known)
};
inline constexpr int kNameSources = 6;

// The place's own name, shown or former, not another form of it.
inline bool IsOwnName(NameSource s) {
    return s == NameSource::kName || s == NameSource::kLatinName || s == NameSource::kFormer;
}

// How a folded text matched a folded name (or a name from one of its words on).
struct NameMatch {
    NameSource source = NameSource::kName;
    bool startsName = false;  // matched from the name's first word
    bool exact = false;       // the whole name
    bool wholeWord = false;   // the text ends where a word of the name ends
};

// The source of a shown name: kName, or kLatinName for a name in Latin letters.
NameSource ShownNameSource(std::string_view folded);

// The match of `query` with `key`, a folded name from one of its words on, or false
// when the key does not begin with the query.
bool MatchKey(std::string_view key, std::string_view query, bool keyStartsName, NameSource source, NameMatch& match);

// The best match of `query` with a word or words of a folded name, or false.
bool MatchName(std::string_view folded, std::string_view query, NameSource source, NameMatch& match);

// The bonus of a match: the shown name matched whole counts most, then from its start
// or by whole words; a former name a little less; another form of the name little, and
// never more for being matched whole (a minority language's "Мос" is not Москва's
// rival); Latin forms least, a shown name in Latin letters among them, so that they
// come after Russian ones.
double MatchBonus(const NameMatch& m);

// log10 of the people who may type the place's Russian name: its population times its
// country's share of Russian speakers (at least kLeastShare, so that the world's large
// cities still weigh), and a bonus for our own list's places and more for the user's.
double PlaceWeight(std::uint32_t population, double russianShare, bool curated, bool own);

// The share below which a country's Russian speakers are taken as this many: a guess
// for the countries the table does not know, and a floor so that Paris outweighs a
// hamlet of the same name.
inline constexpr double kLeastShare = 0.01;

// What each edit of a typo costs: a name one edit away is offered beside the places
// found as typed when it is some thirty times as likely, two edits away a thousand.
inline constexpr double kEditCost = 1.5;

// The most edits a typo of this many letters is allowed: none below 4 letters (too
// many names are that near), 1 up to 6, 2 from 7 on.
int TypoEdits(std::size_t letters);

}  // namespace lunovid::places
