// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_index.h"

#include <algorithm>
#include <cstdlib>

#include "lunovid/places/fold.h"
#include "lunovid/places/text.h"

namespace lunovid::places {

PlaceIndex::PlaceIndex(std::vector<Place> places) : places_(std::move(places)) {
    folded_.reserve(places_.size());
    lengths_.reserve(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        folded_.push_back(FoldName(places_[i].name));
        lengths_.push_back(static_cast<int>(ToCodePoints(folded_.back()).size()));
        byName_.emplace(folded_.back(), i);
    }
}

std::vector<const Place*> PlaceIndex::Named(std::string_view name) const {
    std::vector<std::size_t> found;
    const auto [first, last] = byName_.equal_range(FoldName(name));
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    std::sort(found.begin(), found.end());
    std::vector<const Place*> out;
    for (std::size_t i : found) out.push_back(&places_[i]);
    return out;
}

std::vector<const Place*> PlaceIndex::Containing(std::string_view text) const {
    std::vector<const Place*> out;
    const std::string wanted = FoldName(text);
    if (wanted.empty()) return out;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (folded_[i].find(wanted) != std::string::npos) out.push_back(&places_[i]);
    }
    return out;
}

std::vector<std::string> PlaceIndex::Nearest(std::string_view text, std::size_t count) const {
    const std::string wanted = FoldName(text);
    const auto length = static_cast<int>(ToCodePoints(wanted).size());
    const int limit = std::max(2, length / 3);
    std::vector<std::pair<int, std::size_t>> scored;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        // A name that holds what was typed is as near as one edit.
        if (folded_[i].find(wanted) != std::string::npos) {
            scored.emplace_back(1, i);
            continue;
        }
        // Lengths that differ by more than the limit are farther than it: a long text is
        // never compared in full with every name.
        if (std::abs(length - lengths_[i]) > limit) continue;
        const int d = EditDistance(wanted, folded_[i]);
        if (d <= limit) scored.emplace_back(d, i);
    }
    std::sort(scored.begin(), scored.end(), [this](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : places_[a.second].name < places_[b.second].name;
    });
    std::vector<std::string> out;
    for (std::size_t k = 0; k < scored.size() && out.size() < count; ++k) {
        const std::string& name = places_[scored[k].second].name;
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

}  // namespace lunovid::places
