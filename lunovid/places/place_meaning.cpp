// SPDX-License-Identifier: GPL-3.0-or-later
// What a typed name means, and the user's list by name.
#include <algorithm>
#include <limits>

#include "lunovid/base/text.h"
#include "lunovid/places/fold.h"
#include "lunovid/places/index_atlas.h"
#include "lunovid/places/place_index.h"

namespace lunovid::places {

namespace {

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
// Enough for the places of a large batch; emptied when full.
constexpr std::size_t kMeaningsKept = 4096;

}  // namespace

PlaceMeaning PlaceIndex::Meaning(std::string_view typed) const {
    if (!atlas_) return Lookup(typed);
    const std::string key(typed);
    {
        const AtlasLock lock(&atlas_->meaningsMutex);
        if (const auto it = atlas_->meanings.find(key); it != atlas_->meanings.end()) return it->second;
    }
    PlaceMeaning meaning = Lookup(typed);
    // A part that could not be read may read next time.
    if (meaning.atlasError.empty()) {
        const AtlasLock lock(&atlas_->meaningsMutex);
        if (atlas_->meanings.size() >= kMeaningsKept) atlas_->meanings.clear();
        atlas_->meanings.emplace(key, meaning);
    }
    return meaning;
}

PlaceMeaning PlaceIndex::Lookup(std::string_view typed) const {
    PlaceMeaning meaning;
    const std::string_view text = base::TrimBlanks(typed);
    const std::string query = FoldName(text);
    if (query.empty()) return meaning;
    const auto settle = [&meaning](std::vector<Match>& found) {
        for (Match& m : found) meaning.places.push_back(std::move(m.place));
        meaning.kind = meaning.places.size() == 1 ? PlaceMeaning::Kind::One : PlaceMeaning::Kind::Several;
        return meaning;
    };

    // A label: the places of its name, or of the former name in the bracket after it,
    // and the one whose label it is.
    if (const auto cut = text.find_first_of(",("); cut != std::string_view::npos) {
        std::vector<std::string_view> names{text.substr(0, cut)};
        if (text[cut] == '(') {
            const std::string_view inside = text.substr(cut + 1);
            names.push_back(inside.substr(0, inside.find_first_of(",)")));
        }
        for (const std::string_view name : names)
            for (Match& m : Matches(name, kAll, true, &meaning.atlasError))
                if (FoldName(m.place.label) == query) {
                    std::vector<Match> one{std::move(m)};
                    return settle(one);
                }
    }
    std::vector<Match> named = Matches(text, kAll, true, &meaning.atlasError);
    Narrow(named);
    if (!named.empty()) return settle(named);

    // Part of a name: the places found so, unless a name a typo away is likelier.
    std::vector<Match> found = Matches(text, kRows, false, &meaning.atlasError);
    found.erase(std::remove_if(found.begin(), found.end(), [](const Match& m) { return m.part; }), found.end());
    double best = -std::numeric_limits<double>::infinity();
    for (const Match& m : found) best = std::max(best, m.score);
    std::vector<Match> typos = Typos(text, best, kNearest, &meaning.atlasError);
    // One place is taken by the start of its own name, never of another form of it
    // ("Ворошилов" is no start of Луганск, which was Ворошиловград): that one is offered.
    const bool byOwnName = found.size() > 1 || (found.size() == 1 && IsOwnName(found.front().how.source));
    if (typos.empty() && byOwnName) return settle(found);
    for (const auto* list : {&typos, &found})
        for (const Match& m : *list)
            if (meaning.nearest.size() < kNearest &&
                std::find(meaning.nearest.begin(), meaning.nearest.end(), m.place.label) == meaning.nearest.end())
                meaning.nearest.push_back(m.place.label);
    return meaning;
}

// Of several places of a name: those whose shown or former name it is, not another
// form (Ставрополь is the city of that name, not a place with it among its other
// forms). When none bore it formerly, the one place of the user's list or the curated
// ones, if there is one; a renamed city beside places of its old name is the user's to
// choose (Фрунзе is Бишкек or a village in Crimea).
void PlaceIndex::Narrow(std::vector<Match>& named) {
    const auto byName = [](const Match& m) { return IsOwnName(m.how.source); };
    if (std::any_of(named.begin(), named.end(), byName))
        named.erase(std::stable_partition(named.begin(), named.end(), byName), named.end());
    const bool former =
        std::any_of(named.begin(), named.end(), [](const Match& m) { return m.how.source == NameSource::kFormer; });
    if (named.size() > 1 && !former) {
        const auto curated = std::count_if(named.begin(), named.end(), [](const Match& m) { return m.place.curated; });
        if (curated == 1) {
            std::stable_partition(named.begin(), named.end(), [](const Match& m) { return m.place.curated; });
            named.resize(1);
        }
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
    const auto length = static_cast<int>(base::ToCodePoints(wanted).size());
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
        const int d = base::EditDistance(wanted, folded_[i]);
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
