// SPDX-License-Identifier: GPL-3.0-or-later
// One index of places for every front end: the window's list and search, the command
// line's --place, the batch's place column.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lunovid/places/place_list.h"

namespace lunovid::places {

class PlaceIndex {
public:
    PlaceIndex() = default;
    explicit PlaceIndex(std::vector<Place> places);

    const std::vector<Place>& Places() const { return places_; }

    // Every place whose name is the text, case and ё/е aside, in list order: none, one,
    // or several when a name repeats.
    std::vector<const Place*> Named(std::string_view name) const;

    // Every place whose name holds the text anywhere, case and ё/е aside, in list order;
    // nothing for an empty text.
    std::vector<const Place*> Containing(std::string_view text) const;

    // The names nearest to a text that names no place, best first: those that hold it,
    // then those a few edits away.
    std::vector<std::string> Nearest(std::string_view text, std::size_t count = 3) const;

private:
    std::vector<Place> places_;
    std::vector<std::string> folded_;
    std::vector<int> lengths_;  // of the folded names, in code points
    std::unordered_multimap<std::string, std::size_t> byName_;
};

}  // namespace lunovid::places
