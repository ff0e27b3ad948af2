// SPDX-License-Identifier: GPL-3.0-or-later
// One index of places for every front end: the user's own place list (db/atlas.ini)
// and the world atlas together, the user's places first and their names winning. The
// window's search as the user types, the command line's --place, --place-id and
// --places, the batch's place column and the calendar all go through it, with one rule
// for what a typed name means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lunovid/places/atlas.h"
#include "lunovid/places/place_list.h"

namespace lunovid::places {

// A place as the front ends show and use it: one of the user's list, of the world
// atlas, or both (a place of the list that the atlas has too takes its region, country
// and id; its own name, coordinates and zone win).
struct FoundPlace {
    std::string name;  // as a box shows it once picked: "Петропавловск"
    std::string label;  // "Петропавловск, Северо-Казахстанская область, Казахстан"
    std::string region, country, near;
    std::optional<double> latitudeDeg, longitudeDeg;
    std::string zone;              // IANA; empty when neither list nor atlas gives one
    std::uint32_t geonamesId = 0;  // 0 for a place of the user's list alone
    std::uint32_t population = 0;
    bool own = false;      // from the user's list
    int line = 0;          // its line there
    bool curated = false;  // one of the user's or of the list the atlas was made with
    bool exact = false;    // the typed text is one of its names
};

struct PlaceSearch {
    std::vector<FoundPlace> places;   // best first
    std::vector<FoundPlace> nearest;  // names a typo or two away that are likelier meant, best first
    std::string atlasError;           // the atlas could not be read: the list alone was searched
};

// What a typed name means: one place, several (the candidates, best first), or none
// (the nearest names).
struct PlaceMeaning {
    enum class Kind { One, Several, None };
    Kind kind = Kind::None;
    std::vector<FoundPlace> places;    // One: the place; Several: the candidates
    std::vector<std::string> nearest;  // None: labels of the nearest places, best first
    std::string atlasError;
};

// A message about a name of several places names this many of them, then how many more:
// enough to find one's own, few enough to read.
inline constexpr std::size_t kPlacesNamed = 10;

class PlaceIndex {
public:
    static constexpr std::size_t kRows = AtlasSearch::kRows;
    // How many names a typo away are offered.
    static constexpr std::size_t kNearest = 3;

    PlaceIndex();
    // The user's list and, when there is one, the world atlas.
    explicit PlaceIndex(std::vector<Place> places, std::unique_ptr<AtlasSource> atlas = nullptr);
    ~PlaceIndex();
    PlaceIndex(PlaceIndex&&) noexcept;
    PlaceIndex& operator=(PlaceIndex&&) noexcept;

    // The user's list, in its order.
    const std::vector<Place>& Places() const { return places_; }
    bool HasAtlas() const;

    // As the user types, from the second letter: by the start of any word of any name
    // (shown, former, other forms, Latin spellings; case, ё/е, hyphens aside), the typed
    // words within one name, and in the user's list by any part of a name from the third
    // letter on (after the others). The place a user most likely means first
    // (ranking.h): how it matched, its Russian speakers, the user's and our own list's
    // places. From the fourth letter, unless a name is typed whole, also the names one
    // or two typos away that are likelier than any found (`nearest`), never among the
    // places. Safe from several threads.
    PlaceSearch Find(std::string_view typed, std::size_t limit = kRows) const;

    // What a typed name means. A label as Find gives it ("Троицк, Челябинская область,
    // Россия", "Бишкек (Фрунзе, до 1991), Киргизия") names that one place. Otherwise the
    // places with that name: one is that place; of several, those whose shown or former
    // name it is (not another form), and when none bore it formerly the one place of the
    // user's list or of the curated ones (Москва is the capital, not the town in Idaho);
    // else the candidates (a renamed city and a village of its old name alike). Part of
    // a name: the places Find gives for it, several, or one found by its shown or former
    // name, unless a name a typo away is likelier. Else none, with the names a typo or
    // two away and those found.
    PlaceMeaning Meaning(std::string_view typed) const;

    // The atlas's place of a GeoNames id, as the user's list has it when it has it.
    PlaceMeaning ById(std::uint32_t id) const;

    // The user's place i as Find gives it.
    FoundPlace Own(std::size_t i) const;

    // Every place of the user's list whose name is the text, case and ё/е aside, in list
    // order: none, one, or several when a name repeats.
    std::vector<const Place*> Named(std::string_view name) const;

    // Every place of the user's list whose name holds the text anywhere, case and ё/е
    // aside, in list order; nothing for an empty text.
    std::vector<const Place*> Containing(std::string_view text) const;

    // The names of the user's list nearest to a text that names no place, best first:
    // those that hold it, then those a few edits away.
    std::vector<std::string> Nearest(std::string_view text, std::size_t count = 3) const;

private:
    struct Atlas;
    struct Match {
        FoundPlace place;
        NameMatch how;
        double score = 0;   // ranking.h
        bool part = false;  // found by a part of a name of the user's list: after the others
        std::size_t order = 0;
    };
    std::vector<Match> Matches(std::string_view typed, std::size_t limit, bool exactOnly, std::string* error) const;
    // The places a typo or two from the typed text whose scores pass `above`, best first.
    std::vector<Match> Typos(std::string_view typed, double above, std::size_t count, std::string* error) const;
    PlaceMeaning Lookup(std::string_view typed) const;  // Meaning, without its memory
    static void Narrow(std::vector<Match>& named);
    // The place of the user's list that is this place of the atlas.
    std::optional<std::size_t> TwinOf(const AtlasPlace& p) const;
    // The user's place i with its place of the atlas, found by the former name given (as
    // FormerNote gives it) when not empty; the atlas's lock held.
    FoundPlace OwnWithTwin(std::size_t i, std::string* error, const std::string& former = {}) const;
    // The score of the user's place i matched so; its twin looked up already.
    double OwnScore(std::size_t i, const NameMatch& how, int edits) const;

    std::vector<Place> places_;
    std::vector<std::string> folded_;  // the names as written
    // Without a trailing "(...)", as the atlas has them; empty where that is the name.
    std::vector<std::string> shown_;
    std::vector<std::string> foldedShown_;
    const std::string& Shown(std::size_t i) const { return shown_[i].empty() ? places_[i].name : shown_[i]; }
    const std::string& FoldedShown(std::size_t i) const { return shown_[i].empty() ? folded_[i] : foldedShown_[i]; }
    std::vector<int> lengths_;  // of the folded names, in code points
    std::unordered_multimap<std::string, std::size_t> byName_;
    std::unique_ptr<Atlas> atlas_;
};

}  // namespace lunovid::places
