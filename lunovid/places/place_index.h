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
    std::vector<FoundPlace> places;  // best first
    std::string atlasError;          // the atlas could not be read: the list alone was searched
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
    // (case, ё/е, hyphens aside), and in the user's list by any part of a name from the
    // third letter on. Exact names first, then the user's and curated places, then by
    // population. Safe from several threads.
    PlaceSearch Find(std::string_view typed, std::size_t limit = kRows) const;

    // What a typed name means. A label as Find gives it ("Троицк, Челябинская область,
    // Россия") names that one place. Otherwise the places with that name: one is that
    // place; of several, those whose own name it is (not a former or other name), and of
    // those the one place of the user's list or of the curated ones (Москва is the
    // capital, not the town in Idaho); else the candidates. No place of that name: the
    // nearest.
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
        int rank = 0;  // by how it matched: a whole name, a word's start, a part
        std::size_t order = 0;
    };
    std::vector<Match> Matches(std::string_view typed, std::size_t limit, bool exactOnly, std::string* error) const;
    PlaceMeaning Lookup(std::string_view typed) const;  // Meaning, without its memory
    static void Narrow(std::vector<Match>& named, const std::string& query);
    void AddNearest(PlaceMeaning& meaning, std::string_view text, const std::string& query) const;
    // The place of the user's list that is this place of the atlas.
    std::optional<std::size_t> TwinOf(const AtlasPlace& p) const;
    // The user's place i with its place of the atlas; the atlas's lock held.
    FoundPlace OwnWithTwin(std::size_t i, std::string* error) const;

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
