// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_index.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "lunovid/base/text.h"
#include "lunovid/places/distance.h"
#include "lunovid/places/fold.h"

namespace lunovid::places {

namespace {

// The generator took a place of the list for the atlas's within 30 km; a curated place
// of the atlas that the user renamed is still the user's within 10 km.
constexpr double kSameNameKm = 30.0;
constexpr double kCuratedKm = 10.0;
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
// How many places of the typed text's first two letters are compared for a typo.
constexpr std::size_t kTypoCandidates = 400;

// "Петропавловск (Казахстан)": the list tells its repeated names apart in brackets,
// the atlas by region.
std::string WithoutBracket(const std::string& name) {
    std::string s(base::TrimBlanks(name));
    if (s.size() > 2 && s.back() == ')') {
        const auto open = s.rfind('(');
        if (open != std::string::npos && open > 0)
            s = std::string(base::TrimBlanks(std::string_view(s).substr(0, open)));
    }
    return s.empty() ? name : s;
}

bool StartsAWord(const std::string& folded, const std::string& query) {
    for (std::size_t start = 0; start < folded.size();) {
        if (folded.compare(start, query.size(), query) == 0) return true;
        const std::size_t space = folded.find(' ', start);
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return false;
}

std::size_t Letters(std::string_view folded) { return base::ToCodePoints(folded).size(); }

FoundPlace FromAtlas(const AtlasPlace& p, const std::string& label, bool exact) {
    FoundPlace f;
    f.name = p.name;
    f.label = label;
    f.region = p.region;
    f.country = p.country;
    f.near = p.near;
    f.latitudeDeg = p.latitude;
    f.longitudeDeg = p.longitude;
    f.zone = p.zone;
    f.geonamesId = p.id;
    f.population = p.population;
    f.curated = p.curated;
    f.exact = exact;
    return f;
}

#if defined(_LIBCPP_HAS_NO_THREADS)
// WebAssembly without threads: one caller at a time by nature.
struct AtlasMutex {
    void lock() {}
    void unlock() {}
};
#else
using AtlasMutex = std::mutex;
#endif

// Holds the atlas's lock, when there is an atlas.
class AtlasLock {
public:
    explicit AtlasLock(AtlasMutex* m) : m_(m) {
        if (m_) m_->lock();
    }
    ~AtlasLock() {
        if (m_) m_->unlock();
    }
    AtlasLock(const AtlasLock&) = delete;
    AtlasLock& operator=(const AtlasLock&) = delete;

private:
    AtlasMutex* m_;
};

}  // namespace

struct PlaceIndex::Atlas {
    explicit Atlas(std::unique_ptr<AtlasSource> s) : source(std::move(s)), search(*source) {}
    std::unique_ptr<AtlasSource> source;
    AtlasSearch search;
    // The search reads one part at a time into its cache.
    AtlasMutex mutex;
    // The atlas's place of each place of the list, once looked up.
    std::vector<bool> looked;
    std::vector<std::optional<AtlasPlace>> twins;
    // What the texts typed last meant: a batch names the same places again and again.
    AtlasMutex meaningsMutex;
    std::unordered_map<std::string, PlaceMeaning> meanings;
};

// Enough for the places of a large batch; emptied when full.
constexpr std::size_t kMeaningsKept = 4096;

PlaceIndex::PlaceIndex() = default;
PlaceIndex::~PlaceIndex() = default;
PlaceIndex::PlaceIndex(PlaceIndex&&) noexcept = default;
PlaceIndex& PlaceIndex::operator=(PlaceIndex&&) noexcept = default;

PlaceIndex::PlaceIndex(std::vector<Place> places, std::unique_ptr<AtlasSource> atlas) : places_(std::move(places)) {
    folded_.reserve(places_.size());
    lengths_.reserve(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        folded_.push_back(FoldName(places_[i].name));
        shown_.push_back(WithoutBracket(places_[i].name));
        foldedShown_.push_back(FoldName(shown_.back()));
        lengths_.push_back(static_cast<int>(base::ToCodePoints(folded_.back()).size()));
        byName_.emplace(folded_.back(), i);
    }
    if (atlas) {
        atlas_ = std::make_unique<Atlas>(std::move(atlas));
        atlas_->looked.assign(places_.size(), false);
        atlas_->twins.resize(places_.size());
    }
}

bool PlaceIndex::HasAtlas() const { return atlas_ != nullptr; }

std::optional<std::size_t> PlaceIndex::TwinOf(const AtlasPlace& p) const {
    // The same name near by; else, for a curated place, the user's nearest place.
    const std::string name = FoldName(p.name);
    for (const bool byName : {true, false}) {
        if (!byName && !p.curated) break;
        std::optional<std::size_t> best;
        double bestKm = byName ? kSameNameKm : kCuratedKm;
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const Place& own = places_[i];
            if (!own.latitudeDeg || !own.longitudeDeg || std::abs(*own.latitudeDeg - p.latitude) > 1.0) continue;
            if (byName && foldedShown_[i] != name) continue;
            const double km = DistanceKm(*own.latitudeDeg, *own.longitudeDeg, p.latitude, p.longitude);
            if (km < bestKm) {
                best = i;
                bestKm = km;
            }
        }
        if (best) return best;
    }
    return std::nullopt;
}

FoundPlace PlaceIndex::OwnWithTwin(std::size_t i, std::string* error) const {
    const Place& own = places_[i];
    std::optional<AtlasPlace> twin;
    if (atlas_ && own.latitudeDeg && own.longitudeDeg) {
        if (!atlas_->looked[i]) {
            const SearchResult r = atlas_->search.Find(shown_[i], kAll, true);
            if (!r.error.empty()) {
                if (error) *error = r.error;
            } else {
                atlas_->looked[i] = true;
                for (const AtlasMatch& m : r.matches)
                    if (TwinOf(m.place) == i) {
                        atlas_->twins[i] = m.place;
                        break;
                    }
            }
        }
        twin = atlas_->twins[i];
    }
    FoundPlace f;
    f.own = true;
    f.curated = true;
    f.line = own.line;
    f.latitudeDeg = own.latitudeDeg;
    f.longitudeDeg = own.longitudeDeg;
    f.zone = own.zone;
    if (!twin) {
        f.name = f.label = own.name;
        return f;
    }
    f.name = shown_[i];
    f.region = twin->region;
    f.country = twin->country;
    f.near = twin->near;
    f.geonamesId = twin->id;
    f.population = twin->population;
    if (f.zone.empty()) f.zone = twin->zone;
    AtlasPlace shown = *twin;
    shown.name = f.name;
    f.label = PlaceLabel(shown);
    return f;
}

FoundPlace PlaceIndex::Own(std::size_t i) const {
    if (!atlas_) return OwnWithTwin(i, nullptr);
    const AtlasLock lock(&atlas_->mutex);
    return OwnWithTwin(i, nullptr);
}

std::vector<PlaceIndex::Match> PlaceIndex::Matches(std::string_view typed, std::size_t limit, bool exactOnly,
                                                   std::string* error) const {
    std::vector<Match> out;
    const std::string query = FoldName(typed);
    if (PartKey(query).empty() || limit == 0) return out;
    const AtlasLock lock(atlas_ ? &atlas_->mutex : nullptr);

    const bool parts = !exactOnly && Letters(query) >= 3;
    std::vector<int> ownRank(places_.size(), -1);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (query == folded_[i] || query == foldedShown_[i])
            ownRank[i] = 0;
        else if (exactOnly)
            continue;
        else if (StartsAWord(folded_[i], query))
            ownRank[i] = 1;
        else if (parts && folded_[i].find(query) != std::string::npos)
            ownRank[i] = 2;
    }
    if (atlas_) {
        SearchResult r = atlas_->search.Find(query, limit, exactOnly);
        if (!r.error.empty() && error) *error = r.error;
        for (std::size_t k = 0; k < r.matches.size(); ++k) {
            const AtlasMatch& m = r.matches[k];
            const int rank = m.exact ? 0 : 1;
            if (const auto twin = TwinOf(m.place)) {
                // The user's place: found by the atlas's names too (Київ finds Киев).
                atlas_->looked[*twin] = true;
                atlas_->twins[*twin] = m.place;
                if (ownRank[*twin] < 0 || rank < ownRank[*twin]) ownRank[*twin] = rank;
                continue;
            }
            out.push_back({FromAtlas(m.place, m.label, m.exact), rank, places_.size() + k});
        }
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (ownRank[i] < 0) continue;
        FoundPlace f = OwnWithTwin(i, error);
        f.exact = ownRank[i] == 0;
        out.push_back({std::move(f), ownRank[i], i});
    }
    std::sort(out.begin(), out.end(), [](const Match& a, const Match& b) {
        return std::tuple(a.rank, !a.place.curated, -static_cast<std::int64_t>(a.place.population), a.order) <
               std::tuple(b.rank, !b.place.curated, -static_cast<std::int64_t>(b.place.population), b.order);
    });
    if (!exactOnly && out.size() > limit) out.resize(limit);
    return out;
}

PlaceSearch PlaceIndex::Find(std::string_view typed, std::size_t limit) const {
    PlaceSearch result;
    for (Match& m : Matches(typed, limit, false, &result.atlasError)) result.places.push_back(std::move(m.place));
    return result;
}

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

    // A label: the places of its name, and the one whose label it is.
    if (const auto cut = text.find_first_of(",("); cut != std::string_view::npos) {
        for (Match& m : Matches(text.substr(0, cut), kAll, true, &meaning.atlasError)) {
            if (FoldName(m.place.label) == query) {
                meaning.kind = PlaceMeaning::Kind::One;
                meaning.places = {std::move(m.place)};
                return meaning;
            }
        }
    }
    std::vector<Match> named = Matches(text, kAll, true, &meaning.atlasError);
    Narrow(named, query);
    for (Match& m : named) meaning.places.push_back(std::move(m.place));
    if (!meaning.places.empty()) {
        meaning.kind = meaning.places.size() == 1 ? PlaceMeaning::Kind::One : PlaceMeaning::Kind::Several;
        return meaning;
    }

    AddNearest(meaning, text, query);
    return meaning;
}

// Of several places of a name: those whose own name it is, not a former or other name
// (Ставрополь is the city of that name, not Тольятти that once bore it); of those the
// one of the user's list or the curated ones, when there is one.
void PlaceIndex::Narrow(std::vector<Match>& named, const std::string& query) {
    if (named.size() > 1) {
        const auto byOwnName = [&query](const Match& m) { return FoldName(m.place.name) == query; };
        const auto own = std::count_if(named.begin(), named.end(), byOwnName);
        if (own > 0) named.erase(std::stable_partition(named.begin(), named.end(), byOwnName), named.end());
    }
    if (named.size() > 1) {
        const auto curated = std::count_if(named.begin(), named.end(), [](const Match& m) { return m.place.curated; });
        if (curated == 1) {
            std::stable_partition(named.begin(), named.end(), [](const Match& m) { return m.place.curated; });
            named.resize(1);
        }
    }
}

// Nothing of that name: the places whose names begin so, then the list's names a few
// edits away, then the atlas's of the same first two letters.
void PlaceIndex::AddNearest(PlaceMeaning& meaning, std::string_view text, const std::string& query) const {
    auto add = [&](const std::string& label) {
        if (meaning.nearest.size() < 3 &&
            std::find(meaning.nearest.begin(), meaning.nearest.end(), label) == meaning.nearest.end())
            meaning.nearest.push_back(label);
    };
    for (const Match& m : Matches(text, 3, false, &meaning.atlasError)) add(m.place.label);
    // A twin's part that could not be read is an error too: the meaning is not kept.
    for (const std::string& name : Nearest(text)) {
        const auto i = static_cast<std::size_t>(Named(name).front() - places_.data());
        if (!atlas_) {
            add(OwnWithTwin(i, nullptr).label);
            continue;
        }
        const AtlasLock lock(&atlas_->mutex);
        add(OwnWithTwin(i, &meaning.atlasError).label);
    }
    if (atlas_ && meaning.nearest.size() < 3) {
        const AtlasLock lock(&atlas_->mutex);
        const SearchResult r = atlas_->search.Find(PartKey(query), kTypoCandidates);
        if (!r.error.empty()) meaning.atlasError = r.error;
        const auto letters = static_cast<int>(Letters(query));
        std::vector<std::pair<int, const AtlasMatch*>> near;
        const int limit = std::max(2, letters / 3);
        for (const AtlasMatch& m : r.matches) {
            const std::string name = FoldName(m.place.name);
            // Lengths farther apart than the limit: never compared in full.
            if (std::abs(letters - static_cast<int>(Letters(name))) > limit) continue;
            const int d = base::EditDistance(query, name);
            if (d <= limit) near.emplace_back(d, &m);
        }
        std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, m] : near) {
            const auto twin = TwinOf(m->place);
            add(twin ? OwnWithTwin(*twin, &meaning.atlasError).label : m->label);
        }
    }
}

PlaceMeaning PlaceIndex::ById(std::uint32_t id) const {
    PlaceMeaning meaning;
    if (!atlas_) return meaning;
    const AtlasLock lock(&atlas_->mutex);
    const SearchResult r = atlas_->search.FindId(id);
    meaning.atlasError = r.error;
    if (r.matches.empty()) return meaning;
    const AtlasMatch& m = r.matches.front();
    meaning.kind = PlaceMeaning::Kind::One;
    if (const auto twin = TwinOf(m.place)) {
        atlas_->looked[*twin] = true;
        atlas_->twins[*twin] = m.place;
        meaning.places.push_back(OwnWithTwin(*twin, nullptr));
    } else {
        meaning.places.push_back(FromAtlas(m.place, m.label, false));
    }
    return meaning;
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
