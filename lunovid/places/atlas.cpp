// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas.h"

#include <algorithm>
#include <cstring>

#include "atlas_part.h"
#include "fold.h"

namespace lunovid::places {

namespace {

// A place of the part that matched: where its record begins, and how it matched.
struct Candidate {
    double score;
    // Lets Scan keep only an offset while it ranks; ReadPlace decodes the record again for the
    // places that are returned.
    std::size_t at;
    std::uint32_t order;  // in the part
    NameMatch how;
    int former;  // the record's former name it matched, or -1
    int edits;
};

// Equal scores fall back to the order in the part, which is unique, so the unstable sorts in Scan
// still give the same list each time.
bool Better(const Candidate& a, const Candidate& b) {
    return a.score != b.score ? a.score > b.score : a.order < b.order;
}

// The record at `at` as a place, with the former names it holds.
AtlasPlace ReadPlace(std::string_view bytes, std::size_t at, const std::vector<std::string>& strings) {
    // Reads the fields in the same order as the walk in Scan, so a change of the record layout
    // must be made in both. The string indices are not tested here: Scan has compared them with
    // the table before it keeps a candidate.
    part::Reader in(bytes, at);
    AtlasPlace p;
    p.id = in.U32();
    // Stored in hundred-thousandths of a degree; the cast to signed brings back south and west.
    // 5575000 becomes 55.75, and 4294967295 becomes -0.00001.
    p.latitude = static_cast<std::int32_t>(in.U32()) / 1e5;
    p.longitude = static_cast<std::int32_t>(in.U32()) / 1e5;
    p.population = in.U32();
    const std::uint32_t flags = in.U8();
    p.curated = (flags & part::kCurated) != 0;
    p.russianSpeakers = in.U8() / part::kShareSteps;
    p.name = in.Text();
    p.region = strings[in.U16()];
    p.country = strings[in.U16()];
    p.zone = strings[in.U16()];
    p.near = in.Text();
    if (flags & part::kFormerNames) {
        for (std::uint32_t n = in.U8(); n > 0; --n) {
            FormerName f;
            f.name = in.Text();
            f.from = static_cast<int>(in.U16());
            f.until = static_cast<int>(in.U16());
            p.formerNames.push_back(std::move(f));
        }
    }
    return p;
}

}  // namespace

std::string FormerNote(const FormerName& f) {
    if (f.until != 0) return f.name + ", до " + std::to_string(f.until);
    return f.name;
}

std::string PlaceLabel(const AtlasPlace& p, std::string_view former) {
    std::string label = p.name;
    if (!former.empty()) {
        label += " (";
        label += former;
        label += ')';
    }
    if (!p.region.empty() && p.region != p.name) label += ", " + p.region;
    if (!p.country.empty()) label += ", " + p.country;
    if (!p.near.empty()) label += " (" + p.near + ")";
    return label;
}

PartResult MemoryAtlasSource::Part(const std::string& key) {
    const auto it = parts_.find(key);
    if (it == parts_.end()) return {};
    return {PartResult::Status::kFound, it->second, {}};
}

// Folds and cuts the key exactly as Find and Near do, so the part fetched by this key is the one
// they load.
std::string AtlasSearch::KeyFor(std::string_view typed) { return PartKey(FoldName(typed)); }

std::string AtlasSearch::LoadStrings() {
    if (!strings_.empty()) return {};
    // Asked of the source directly, not through Load, so the part held in the one-part cache is
    // not displaced.
    const PartResult part = source_.Part(kStringsPartKey);
    if (part.status == PartResult::Status::kError) return part.error;
    part::Reader in(part.bytes);
    // A wrong magic gives a table of no strings, which the test below reports as damage. strings_
    // is set only after every check, so after a failure it stays empty and the next search reads
    // the part again.
    std::vector<std::string> strings(in.Magic(part::kStringsMagic) ? in.U16() : 0);
    for (std::string& s : strings) s = in.Text();
    if (part.status == PartResult::Status::kNone || !in.ok() || !in.AtEnd() || strings.empty())
        return std::string("the atlas part \"") + kStringsPartKey + "\" is damaged or missing";
    strings_ = std::move(strings);
    return {};
}

PartResult AtlasSearch::Load(const std::string& key) {
    if (key != cachedKey_) {
        PartResult part = source_.Part(key);
        if (part.status == PartResult::Status::kError) {
            // A failure is not remembered: with the key cleared, the next call asks the source
            // again. A part that the source does not have is remembered, through cachedFound_.
            cachedKey_.clear();
            return {PartResult::Status::kError, {}, std::move(part.error)};
        }
        cachedKey_ = key;
        cachedFound_ = part.status == PartResult::Status::kFound;
        cachedBytes_ = std::move(part.bytes);
    }
    return {cachedFound_ ? PartResult::Status::kFound : PartResult::Status::kNone, {}, {}};
}

SearchResult AtlasSearch::Find(std::string_view typed, std::size_t limit, bool exactOnly) {
    const std::string query = FoldName(typed);
    const std::string key = PartKey(query);
    if (key.empty() || limit == 0) return {};
    return Scan(key, exactOnly ? Mode::kExact : Mode::kFind, query, 0, 0, limit);
}

SearchResult AtlasSearch::Near(std::string_view typed, int edits, std::size_t limit) {
    const std::string query = FoldName(typed);
    const std::string key = PartKey(query);
    if (key.empty() || limit == 0 || edits <= 0) return {};
    return Scan(key, Mode::kNear, query, 0, edits, limit);
}

// Two steps: a binary search in the id part gives the key of the part that holds the place, then
// Scan walks that part for the id. The second load replaces the id part in the cache.
SearchResult AtlasSearch::FindId(std::uint32_t id) {
    if (id == 0) return {};
    const PartResult loaded = Load(kIdPartKey);
    if (loaded.status == PartResult::Status::kError) return {{}, loaded.error};
    if (loaded.status == PartResult::Status::kNone) return {};
    constexpr std::size_t kHead = 8, kEntry = 12;
    const std::string_view bytes = cachedBytes_;
    part::Reader head(bytes);
    const bool magic = head.Magic(part::kIdMagic);
    const std::uint32_t count = head.U32();
    // The reader's state is tested before the subtraction, which would wrap round for fewer than 8
    // bytes. Dividing the size avoids multiplying an untested count: 32 bytes have room for (32 -
    // 8) / 12 = 2 entries.
    if (!magic || !head.ok() || (bytes.size() - kHead) / kEntry < count) {
        cachedKey_.clear();
        return {{}, std::string("the atlas part \"") + kIdPartKey + "\" is damaged"};
    }
    std::size_t lo = 0, hi = count;
    // Finds the first entry whose id is not below the wanted one, which needs the entries in
    // ascending order. For 20 among 10, 20, 30: mid 1 sets hi to 1, mid 0 sets lo to 1, and entry
    // 1 is then compared.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        part::Reader at(bytes.substr(kHead + mid * kEntry, 4));
        if (at.U32() < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == count) return {};
    part::Reader at(bytes.substr(kHead + lo * kEntry, kEntry));
    if (at.U32() != id) return {};
    const std::string_view padded = bytes.substr(kHead + lo * kEntry + 4, kEntry - 4);
    // Must be a copy, since the view points into cachedBytes_, which Scan overwrites. A key that
    // fills all 8 bytes has no zero, and substr then takes the whole field.
    const std::string key(padded.substr(0, padded.find('\0')));
    return Scan(key, Mode::kId, {}, id, 0, 1);
}

SearchResult AtlasSearch::Scan(const std::string& key, Mode mode, std::string_view query, std::uint32_t id, int edits,
                               std::size_t limit) {
    // Both parts asked for at once: a web page fetches what it lacks in one round.
    const std::string sharedError = LoadStrings();
    const PartResult loaded = Load(key);
    if (loaded.status == PartResult::Status::kError) return {{}, loaded.error};
    // Held back until the place part has been asked for too; that part's own error comes first.
    if (!sharedError.empty()) return {{}, sharedError};
    if (loaded.status == PartResult::Status::kNone) return {};

    // Drops whatever was matched so far and forgets the cached key, so the next search reads the
    // part afresh.
    const auto damaged = [&] {
        cachedKey_.clear();
        return SearchResult{{}, "the atlas part \"" + key + "\" is damaged"};
    };
    const std::vector<std::string>& strings = strings_;
    // A view into the cache: nothing may call Load until the last ReadPlace below is done.
    const std::string_view bytes = cachedBytes_;
    part::Reader in(bytes);
    if (!in.Magic(part::kMagic)) return damaged();
    const std::uint32_t count = in.U32();
    if (!in.ok()) return damaged();

    TypoMeter typos(query, edits);
    std::vector<Candidate> found;
    // Records vary in length and carry no size, so every field has to be read, even an unused one,
    // to reach the next record.
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::size_t at = in.Position();
        const std::uint32_t placeId = in.U32();
        in.U32();
        in.U32();
        const std::uint32_t population = in.U32();
        const std::uint32_t flags = in.U8();
        const std::uint32_t share = in.U8();
        in.Text();
        const std::uint32_t region = in.U16(), country = in.U16(), zone = in.U16();
        in.Text();
        std::uint32_t formers = 0;
        if (flags & part::kFormerNames) {
            formers = in.U8();
            for (std::uint32_t f = 0; f < formers; ++f) {
                in.Text();
                // Steps over both 16-bit years at once.
                in.U32();
            }
        }
        Candidate best{0, at, n, {}, -1, 0};
        // In a search by id this alone decides; the keys are then read only to get past them.
        bool matched = mode == Mode::kId && placeId == id, prefixed = false;
        for (std::uint32_t k = in.U8(); k > 0; --k) {
            const std::uint32_t keyFlags = in.U8();
            const auto source = static_cast<NameSource>(keyFlags & part::kSourceBits);
            const int former = source == NameSource::kFormer ? static_cast<int>(in.U8()) : -1;
            const std::string_view text = in.Text();
            // The former index is used later to pick from formerNames, so it must be below the
            // record's own count: with two former names, 0 and 1 pass.
            if (static_cast<int>(source) >= kNameSources || former >= static_cast<int>(formers)) return damaged();
            if (mode == Mode::kId) continue;
            NameMatch m;
            int typo = 0;
            if (MatchKey(text, query, (keyFlags & part::kStartsName) != 0, source, m)) {
                prefixed = true;
                if (mode == Mode::kExact && !m.exact) continue;
            } else if (mode == Mode::kNear && (typo = typos.Edits(text)) <= edits) {
                // Scored as the name typed right: whole, from where the key begins.
                m = {source, (keyFlags & part::kStartsName) != 0, (keyFlags & part::kStartsName) != 0, true};
            } else {
                continue;
            }
            const double bonus = MatchBonus(m) - typo * kEditCost;
            // The first match is taken whatever its score, since the cost of typos can bring it
            // below the starting 0. After that only a higher score replaces it, so among equals
            // the earlier key stays.
            if (!matched || bonus > best.score) best = {bonus, at, n, m, former, typo};
            matched = true;
        }
        // One test covers all reads of the record, and a count larger than the data ends here at
        // the first record that runs past the end.
        if (!in.ok() || region >= strings.size() || country >= strings.size() || zone >= strings.size())
            return damaged();
        // A typo search leaves the places that begin so to Find.
        if (!matched || (mode == Mode::kNear && prefixed)) continue;
        // Added after the best key is chosen, because it is the same for all keys of the place and
        // cannot change which one wins.
        best.score += PlaceWeight(population, share / part::kShareSteps, (flags & part::kCurated) != 0, false);
        found.push_back(best);
    }
    if (!in.AtEnd()) return damaged();

    // An exact search ignores the limit. Otherwise only the rows to be returned are put in order:
    // of 500 found with a limit of 30, the best 30 are sorted and the rest dropped.
    if (mode != Mode::kExact && found.size() > limit) {
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(limit), found.end(), Better);
        found.resize(limit);
    } else {
        std::sort(found.begin(), found.end(), Better);
    }
    SearchResult result;
    for (const Candidate& c : found) {
        AtlasMatch m;
        m.place = ReadPlace(bytes, c.at, strings);
        // ReadPlace keeps the former names in stored order, so the index read with the key fits.
        if (c.former >= 0) m.former = FormerNote(m.place.formerNames[static_cast<std::size_t>(c.former)]);
        m.label = PlaceLabel(m.place, m.former);
        // A typo match is scored as a whole name, so the edits must be zero as well.
        m.exact = c.how.exact && c.edits == 0;
        m.how = c.how;
        m.score = c.score;
        m.edits = c.edits;
        result.matches.push_back(std::move(m));
    }
    return result;
}

}  // namespace lunovid::places
