// SPDX-License-Identifier: GPL-3.0-or-later
// The index's search as the user types, and places by id; what a typed name means is in
// place_meaning.cpp.
#include "place_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "lunovid/base/text.h"
#include "lunovid/places/distance.h"
#include "lunovid/places/fold.h"
#include "lunovid/places/index_atlas.h"

namespace lunovid::places {

namespace {

// The generator took a place of the list for the atlas's within 30 km; a curated place
// of the atlas that the user renamed is still the user's within 10 km.
constexpr double kSameNameKm = 30.0;
constexpr double kCuratedKm = 10.0;
// No cap on the candidates when a place's twin is looked up: the right one may stand far down a
// list of places with the same name.
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

// "Петропавловск (Казахстан)": the list tells its repeated names apart in brackets,
// the atlas by region.
std::string WithoutBracket(const std::string& name) {
    std::string s(base::TrimBlanks(name));
    if (s.size() > 2 && s.back() == ')') {
        const auto open = s.rfind('(');
        // A bracket that opens the name stays, since nothing would be left of the name without it.
        // With several brackets the last pair alone goes: "A (B) (C)" becomes "A (B)".
        if (open != std::string::npos && open > 0)
            s = std::string(base::TrimBlanks(std::string_view(s).substr(0, open)));
    }
    return s.empty() ? name : s;
}

// Counts code points rather than bytes: a Cyrillic letter takes two bytes in UTF-8, so size()
// would let two letters pass for four.
std::size_t Letters(std::string_view folded) { return base::ToCodePoints(folded).size(); }

// Leaves `own` false and `line` 0, which mark a place that is not in the user's list.
FoundPlace FromAtlas(const AtlasMatch& m) {
    const AtlasPlace& p = m.place;
    FoundPlace f;
    f.name = p.name;
    f.label = m.label;
    f.region = p.region;
    f.country = p.country;
    f.near = p.near;
    f.latitudeDeg = p.latitude;
    f.longitudeDeg = p.longitude;
    f.zone = p.zone;
    f.geonamesId = p.id;
    f.population = p.population;
    f.curated = p.curated;
    f.exact = m.exact;
    return f;
}

// Sorts places found by part of a name last, then by falling score (hence the minus), then by
// `order`. The user's places have their list index as order and the atlas's begin at
// places_.size(), so at equal scores the user's place comes first. No two orders in one result are
// equal, so the outcome does not depend on std::sort being unstable.
bool ByScore(const auto& a, const auto& b) {
    return std::tuple(a.part, -a.score, a.order) < std::tuple(b.part, -b.score, b.order);
}

}  // namespace

// These are defaulted here and not in the header because Atlas is an incomplete type there, and
// unique_ptr needs the complete one to delete it.
PlaceIndex::PlaceIndex() = default;
PlaceIndex::~PlaceIndex() = default;
PlaceIndex::PlaceIndex(PlaceIndex&&) noexcept = default;
PlaceIndex& PlaceIndex::operator=(PlaceIndex&&) noexcept = default;

// The vectors filled here run parallel to places_: index i means the same place in each, and in
// the atlas's `looked` and `twins`. A change to one must keep them all in step.
PlaceIndex::PlaceIndex(std::vector<Place> places, std::unique_ptr<AtlasSource> atlas) : places_(std::move(places)) {
    folded_.reserve(places_.size());
    shown_.reserve(places_.size());
    foldedShown_.reserve(places_.size());
    lengths_.reserve(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        folded_.push_back(FoldName(places_[i].name));
        // Most names have no bracket: theirs are kept once, in places_ and folded_.
        std::string shown = WithoutBracket(places_[i].name);
        const bool same = shown == places_[i].name;
        // Must come before the next line, which moves `shown` away. An empty shown_[i] is the sign
        // that the name has no bracket; FoldedShown tests shown_ and not foldedShown_, as a name
        // of punctuation alone folds to nothing.
        foldedShown_.push_back(same ? std::string() : FoldName(shown));
        shown_.push_back(same ? std::string() : std::move(shown));
        lengths_.push_back(static_cast<int>(base::ToCodePoints(folded_.back()).size()));
        byName_.emplace(folded_.back(), i);
    }
    if (atlas) {
        atlas_ = std::make_unique<Atlas>(std::move(atlas));
        // Twins are not looked up here but on first need, in OwnWithTwin, or noted when a search
        // comes across them.
        atlas_->looked.assign(places_.size(), false);
        atlas_->twins.resize(places_.size());
    }
}

bool PlaceIndex::HasAtlas() const { return atlas_ != nullptr; }

std::optional<std::size_t> PlaceIndex::TwinOf(const AtlasPlace& p) const {
    // The same name near by; else, for a curated place, the user's nearest place.
    const std::string name = FoldName(p.name);
    // The first pass goes by name and the second, for curated places alone, by distance. A place
    // of the same name 25 km away therefore wins over one of another name 2 km away.
    for (const bool byName : {true, false}) {
        if (!byName && !p.curated) break;
        std::optional<std::size_t> best;
        // The limit serves as the first distance to beat. As the test below is strict, a place at
        // exactly 30 km is no twin, and of two equally near the earlier in the list stays.
        double bestKm = byName ? kSameNameKm : kCuratedKm;
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const Place& own = places_[i];
            // A degree of latitude is about 111 km, well over both limits, so this cheap test
            // drops no possible twin and spares most of the trigonometry. A place without both
            // coordinates has no twin.
            if (!own.latitudeDeg || !own.longitudeDeg || std::abs(*own.latitudeDeg - p.latitude) > 1.0) continue;
            if (byName && FoldedShown(i) != name) continue;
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

FoundPlace PlaceIndex::OwnWithTwin(std::size_t i, std::string* error, const std::string& former) const {
    const Place& own = places_[i];
    std::optional<AtlasPlace> twin;
    if (atlas_ && own.latitudeDeg && own.longitudeDeg) {
        // The search runs once for a place, even when it finds no twin. After a read error
        // `looked` stays false, so the next call tries again.
        if (!atlas_->looked[i]) {
            const SearchResult r = atlas_->search.Find(Shown(i), kAll, true);
            if (!r.error.empty()) {
                if (error) *error = r.error;
            } else {
                atlas_->looked[i] = true;
                // The atlas may hold many places of this name. The twin is the first whose own
                // nearest match in the list is place i, which keeps two places of the list with
                // one name apart.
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
    // Without a twin there is no region to tell repeated names apart, so the label keeps the name
    // as written, bracket included.
    if (!twin) {
        f.name = f.label = own.name;
        return f;
    }
    f.name = Shown(i);
    f.region = twin->region;
    f.country = twin->country;
    f.near = twin->near;
    f.geonamesId = twin->id;
    f.population = twin->population;
    if (f.zone.empty()) f.zone = twin->zone;
    // The label is built from the atlas's region and country but with the user's name, so a copy
    // of the twin is renamed first.
    AtlasPlace shown = *twin;
    shown.name = f.name;
    f.label = PlaceLabel(shown, former);
    return f;
}

double PlaceIndex::OwnScore(std::size_t i, const NameMatch& how, int edits) const {
    // A place the user added that the atlas lacks weighs as a town of Russian speakers.
    constexpr std::uint32_t kUnknownTown = 10000;
    // Reads the twin without looking it up, so OwnWithTwin has to run for this place before;
    // otherwise a known city would be weighed as an unknown town.
    const AtlasPlace* twin = atlas_ && atlas_->twins[i] ? &*atlas_->twins[i] : nullptr;
    return MatchBonus(how) - edits * kEditCost +
           PlaceWeight(twin ? twin->population : kUnknownTown, twin ? twin->russianSpeakers : 1, true, true);
}

FoundPlace PlaceIndex::Own(std::size_t i) const {
    if (!atlas_) return OwnWithTwin(i, nullptr);
    // OwnWithTwin fills the twin cache even though these methods are const, hence the lock. Code
    // that already holds it must call OwnWithTwin and not Own: the mutex is not recursive.
    const AtlasLock lock(&atlas_->mutex);
    return OwnWithTwin(i, nullptr);
}

std::vector<PlaceIndex::Match> PlaceIndex::Matches(std::string_view typed, std::size_t limit, bool exactOnly,
                                                   std::string* error) const {
    std::vector<Match> out;
    const std::string query = FoldName(typed);
    // PartKey is empty for fewer than two letters, and the atlas is kept in parts by the first
    // two.
    if (PartKey(query).empty() || limit == 0) return out;
    // Held to the end, since both the search and the twin cache are used until the last place is
    // built. Without an atlas the pointer is null and nothing is locked.
    const AtlasLock lock(atlas_ ? &atlas_->mutex : nullptr);

    // How each place of the user's list matched: by its own name (the words of a
    // bracket tell repeated names apart and are no words of the name), or through its
    // place of the atlas; by a part of its name from the third letter on, after all.
    struct Own {
        bool found = false, part = false;
        NameMatch how;
        std::string former;
    };
    std::vector<Own> own(places_.size());
    const bool parts = !exactOnly && Letters(query) >= 3;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        Own& o = own[i];
        const NameSource shown = ShownNameSource(FoldedShown(i));
        // The name counts as typed whole with its bracket or without it.
        if (query == folded_[i] || query == FoldedShown(i))
            o = {true, false, {shown, true, true, true}, {}};
        else if (exactOnly)
            continue;
        else if (MatchName(FoldedShown(i), query, shown, o.how))
            o.found = true;
        else if (parts && FoldedShown(i).find(query) != std::string::npos)
            o = {true, true, {}, {}};
    }
    if (atlas_) {
        SearchResult r = atlas_->search.Find(query, limit, exactOnly);
        if (!r.error.empty() && error) *error = r.error;
        for (std::size_t k = 0; k < r.matches.size(); ++k) {
            AtlasMatch& m = r.matches[k];
            // An atlas place with a twin is not listed by itself: its match goes to the user's
            // place, so one town does not appear twice.
            if (const auto twin = TwinOf(m.place)) {
                // The user's place: found by the atlas's names too (Київ finds Киев).
                atlas_->looked[*twin] = true;
                atlas_->twins[*twin] = m.place;
                Own& o = own[*twin];
                // The atlas's match replaces the list's when there was none, when it was by part
                // of a name, or when it earns a higher bonus. The former name goes with it, for
                // the label.
                if (!o.found || o.part || MatchBonus(m.how) > MatchBonus(o.how)) o = {true, false, m.how, m.former};
                continue;
            }
            out.push_back({FromAtlas(m), m.how, m.score, false, places_.size() + k});
        }
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const Own& o = own[i];
        if (!o.found) continue;
        FoundPlace f = OwnWithTwin(i, error, o.former);
        f.exact = o.how.exact;
        // OwnScore needs the twin that OwnWithTwin has just looked up, so the order of these lines
        // matters.
        out.push_back({std::move(f), o.how, OwnScore(i, o.how, 0), o.part, i});
    }
    std::sort(out.begin(), out.end(), [](const Match& a, const Match& b) { return ByScore(a, b); });
    // Exact matches are not cut here, so with the user's places added they may number more than
    // the limit.
    if (!exactOnly && out.size() > limit) out.resize(limit);
    return out;
}

std::vector<PlaceIndex::Match> PlaceIndex::Typos(std::string_view typed, double above, std::size_t count,
                                                 std::string* error) const {
    std::vector<Match> out;
    const std::string query = FoldName(typed);
    TypoMeter meter(query, TypoEdits(Letters(query)));
    // A limit of 0 edits means the text is too short for typos to be told from other names.
    if (meter.Limit() == 0 || PartKey(query).empty()) return out;
    const AtlasLock lock(atlas_ ? &atlas_->mutex : nullptr);

    // The user's places a typo or two away (those that begin so are found as typed).
    struct Own {
        // -1 means not found; 0 would be a real count.
        int edits = -1;
        NameMatch how;
    };
    std::vector<Own> own(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        NameMatch m;
        if (MatchName(FoldedShown(i), query, NameSource::kName, m)) continue;
        // Edits gives Limit() + 1 for anything farther, so the next test drops it. The nearer of
        // the two spellings, with and without the bracket, counts.
        const int d = std::min(meter.Edits(FoldedShown(i)), meter.Edits(folded_[i]));
        if (d <= meter.Limit()) own[i] = {d, {ShownNameSource(FoldedShown(i)), true, true, true}};
    }
    if (atlas_) {
        SearchResult r = atlas_->search.Near(query, meter.Limit());
        if (!r.error.empty() && error) *error = r.error;
        for (std::size_t k = 0; k < r.matches.size(); ++k) {
            const AtlasMatch& m = r.matches[k];
            if (const auto twin = TwinOf(m.place)) {
                atlas_->looked[*twin] = true;
                atlas_->twins[*twin] = m.place;
                NameMatch typedSo;
                // The atlas can reach by a typo a place whose name in the list begins as typed.
                // Matches has found that one already.
                if (MatchName(FoldedShown(*twin), query, NameSource::kName, typedSo)) continue;
                Own& o = own[*twin];
                if (o.edits < 0 || m.edits < o.edits) o = {m.edits, m.how};
                continue;
            }
            if (m.score > above) out.push_back({FromAtlas(m), m.how, m.score, false, places_.size() + k});
        }
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (own[i].edits < 0) continue;
        FoundPlace f = OwnWithTwin(i, error);
        const double score = OwnScore(i, own[i].how, own[i].edits);
        if (score > above) out.push_back({std::move(f), own[i].how, score, false, i});
    }
    std::sort(out.begin(), out.end(), [](const Match& a, const Match& b) { return ByScore(a, b); });
    // Names a thousand times less likely than the likeliest are no help beside it.
    constexpr double kFarBehind = 3.0;
    // Reads the front while remove_if shifts the others. That works because the front has the
    // highest score, is never behind itself and so stays where it is. With a best score of 5.0,
    // 2.0 is kept and 1.9 goes.
    const auto behind = [&out](const Match& m) { return m.score < out.front().score - kFarBehind; };
    if (!out.empty()) out.erase(std::remove_if(out.begin(), out.end(), behind), out.end());
    if (out.size() > count) out.resize(count);
    return out;
}

PlaceSearch PlaceIndex::Find(std::string_view typed, std::size_t limit) const {
    PlaceSearch result;
    std::vector<Match> found = Matches(typed, limit, false, &result.atlasError);
    // A name typed whole is what is meant: no typo is offered beside it.
    double best = -std::numeric_limits<double>::infinity();
    bool whole = false;
    for (const Match& m : found) {
        if (m.part) continue;
        best = std::max(best, m.score);
        whole = whole || (m.how.exact && IsOwnName(m.how.source));
    }
    for (Match& m : found) result.places.push_back(std::move(m.place));
    if (whole) return result;
    // Matches has released the lock by now, and Typos takes it anew. An error noted by the first
    // call stays unless the second has one of its own.
    for (Match& m : Typos(typed, best, kNearest, &result.atlasError)) {
        const auto same = [&m](const FoundPlace& f) { return f.label == m.place.label; };
        if (std::none_of(result.places.begin(), result.places.end(), same))
            result.nearest.push_back(std::move(m.place));
    }
    return result;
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
        // The twin was stored just above, so no search runs here and there is no error to pass on.
        meaning.places.push_back(OwnWithTwin(*twin, nullptr));
    } else {
        FoundPlace f = FromAtlas(m);
        // No text was typed, so none can be one of its names.
        f.exact = false;
        meaning.places.push_back(std::move(f));
    }
    return meaning;
}

}  // namespace lunovid::places
