// SPDX-License-Identifier: GPL-3.0-or-later
// Building the atlas's parts from its places (the build tool): atlas_part.h says how
// they are laid out.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <unordered_map>

#include "atlas.h"
#include "atlas_part.h"
#include "distance.h"
#include "fold.h"

namespace lunovid::places {

namespace {

using part::Put16;
using part::Put32;
using part::PutText;

std::int32_t Fixed(double degrees) { return static_cast<std::int32_t>(std::lround(degrees * 1e5)); }

// A folded text a place is found by: from a word of one of its names on.
struct Key {
    std::string text;
    NameSource source;
    bool startsName;
    int former;     // the number of the former name, or -1
    int until = 0;  // of that former name
};

// The bonus a key gives a text typed whole: of two keys of the same text the better one
// is kept.
double KeyBonus(const Key& k) { return MatchBonus({k.source, k.startsName, k.startsName, true}); }

// A name borne twice (Луганск was Ворошиловград twice) is shown with its last years.
bool LaterFormer(const Key& a, const Key& b) { return a.former >= 0 && b.former >= 0 && a.until > b.until; }

// The keys of a place, each text once: its name's, its former names', its other forms',
// its Latin spellings'.
std::vector<Key> KeysOf(const AtlasPlace& p) {
    std::vector<Key> keys;
    std::unordered_map<std::string, std::size_t> seen;
    auto add = [&](const std::string& name, NameSource source, int former, int until) {
        const std::string folded = FoldName(name);
        // The other names: Cyrillic forms or Latin ones; a shown name in Latin letters
        // ranks near the Latin forms.
        if (source == NameSource::kLatin && ShownNameSource(folded) == NameSource::kName)
            source = NameSource::kCyrillic;
        else if (source == NameSource::kName)
            source = ShownNameSource(folded);
        for (std::size_t start = 0; start < folded.size();) {
            Key key{folded.substr(start), source, start == 0, former, until};
            const auto [it, added] = seen.emplace(key.text, keys.size());
            if (added) {
                keys.push_back(std::move(key));
            } else {
                Key& kept = keys[it->second];
                const double bonus = KeyBonus(key), keptBonus = KeyBonus(kept);
                if (bonus > keptBonus || (bonus == keptBonus && LaterFormer(key, kept))) kept = std::move(key);
            }
            const std::size_t space = folded.find(' ', start);
            if (space == std::string::npos) break;
            start = space + 1;
        }
    };
    add(p.name, NameSource::kName, -1, 0);
    for (std::size_t i = 0; i < p.formerNames.size() && i < 255; ++i)
        add(p.formerNames[i].name, NameSource::kFormer, static_cast<int>(i), p.formerNames[i].until);
    for (const std::string& a : p.alternates) add(a, NameSource::kLatin, -1, 0);
    for (const std::string& s : p.spellings) add(s, NameSource::kSpelling, -1, 0);
    return keys;
}

// The names of regions and countries and the zones, each once, for all parts.
struct StringsWriter {
    std::vector<std::string> strings{""};
    std::unordered_map<std::string, std::uint32_t> numbers{{"", 0}};

    std::uint32_t Number(const std::string& s) {
        auto [it, added] = numbers.emplace(s, static_cast<std::uint32_t>(strings.size()));
        if (added) strings.push_back(s);
        return it->second;
    }

    std::string Bytes() const {
        std::string bytes(part::kStringsMagic, sizeof part::kStringsMagic);
        Put16(bytes, static_cast<std::uint32_t>(strings.size()));
        for (const std::string& s : strings) PutText(bytes, s);
        return bytes;
    }
};

// One part of the atlas as it is written: its records.
struct PartWriter {
    StringsWriter* shared = nullptr;
    std::string records;
    std::uint32_t count = 0;

    std::uint32_t Number(const std::string& s) { return shared->Number(s); }

    void Add(const AtlasPlace& p, std::vector<const Key*> keys) {
        if (keys.size() > 255) keys.resize(255);
        // The former names these keys come from, numbered anew within the record.
        std::vector<int> formers;
        for (const Key* k : keys)
            if (k->former >= 0 && std::find(formers.begin(), formers.end(), k->former) == formers.end())
                formers.push_back(k->former);
        std::string& r = records;
        Put32(r, p.id);
        Put32(r, static_cast<std::uint32_t>(Fixed(p.latitude)));
        Put32(r, static_cast<std::uint32_t>(Fixed(p.longitude)));
        Put32(r, p.population);
        r += static_cast<char>((p.curated ? part::kCurated : 0) | (formers.empty() ? 0 : part::kFormerNames));
        r += static_cast<char>(std::lround(std::clamp(p.russianSpeakers, 0.0, 1.0) * part::kShareSteps));
        PutText(r, p.name);
        Put16(r, Number(p.region));
        Put16(r, Number(p.country));
        Put16(r, Number(p.zone));
        PutText(r, p.near);
        if (!formers.empty()) {
            r += static_cast<char>(formers.size());
            for (int f : formers) {
                const FormerName& former = p.formerNames[static_cast<std::size_t>(f)];
                PutText(r, former.name);
                Put16(r, static_cast<std::uint32_t>(std::clamp(former.from, 0, 0xFFFF)));
                Put16(r, static_cast<std::uint32_t>(std::clamp(former.until, 0, 0xFFFF)));
            }
        }
        r += static_cast<char>(keys.size());
        for (const Key* k : keys) {
            r += static_cast<char>(static_cast<std::uint8_t>(k->source) | (k->startsName ? part::kStartsName : 0));
            if (k->source == NameSource::kFormer)
                r += static_cast<char>(std::find(formers.begin(), formers.end(), k->former) - formers.begin());
            PutText(r, k->text);
        }
        ++count;
    }

    std::string Bytes() const {
        std::string bytes(part::kMagic, sizeof part::kMagic);
        Put32(bytes, count);
        bytes += records;
        return bytes;
    }
};

// Heaviest first within every part, as the search ranks places of equal matches.
std::vector<std::size_t> BestFirst(const std::vector<AtlasPlace>& places) {
    std::vector<double> weight(places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        weight[i] = PlaceWeight(places[i].population, places[i].russianSpeakers, places[i].curated, false);
    std::vector<std::size_t> order(places.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tuple(-weight[a], places[a].id) < std::tuple(-weight[b], places[b].id);
    });
    return order;
}

// Each place's id with the part of its name (or, for a name of one letter, of its
// first other name that has two).
std::string IdIndex(const std::vector<AtlasPlace>& places) {
    std::vector<std::pair<std::uint32_t, std::string>> ids;
    for (const AtlasPlace& p : places)
        for (const Key& k : KeysOf(p))
            if (const std::string partKey = PartKey(k.text); !partKey.empty() && partKey.size() <= 8) {
                ids.emplace_back(p.id, partKey);
                break;
            }
    std::sort(ids.begin(), ids.end());
    std::string index(part::kIdMagic, sizeof part::kIdMagic);
    Put32(index, static_cast<std::uint32_t>(ids.size()));
    for (const auto& [id, partKey] : ids) {
        Put32(index, id);
        index += partKey;
        index.append(8 - partKey.size(), '\0');
    }
    return index;
}

}  // namespace

void TellApart(std::vector<AtlasPlace>& places) {
    constexpr std::uint32_t kBigTown = 20000;
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<std::size_t>> same;
    for (std::size_t i = 0; i < places.size(); ++i)
        same[{FoldName(places[i].name), places[i].region, places[i].country}].push_back(i);
    std::vector<std::size_t> big;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].population >= kBigTown) big.push_back(i);
    for (const auto& [key, group] : same) {
        if (group.size() < 2) continue;
        for (std::size_t i : group) {
            AtlasPlace& p = places[i];
            const std::string& name = std::get<0>(key);
            double best = 1e9;
            std::size_t town = places.size();
            for (std::size_t b : big) {
                const AtlasPlace& q = places[b];
                // A cheap bound first: a degree of latitude is 111 km.
                if (std::abs(q.latitude - p.latitude) * 111.0 > best) continue;
                const double km = DistanceKm(p.latitude, p.longitude, q.latitude, q.longitude);
                if (km < best && FoldName(q.name) != name) {
                    best = km;
                    town = b;
                }
            }
            p.near.clear();
            if (town < places.size())
                p.near = places[town].name + ", " + std::to_string(std::max(1L, std::lround(best))) + " км";
        }
    }
}

std::map<std::string, std::string> BuildParts(const std::vector<AtlasPlace>& places) {
    StringsWriter strings;
    std::map<std::string, PartWriter> parts;
    for (std::size_t i : BestFirst(places)) {
        const AtlasPlace& p = places[i];
        const std::vector<Key> keys = KeysOf(p);
        std::map<std::string, std::vector<const Key*>> byPart;
        for (const Key& k : keys)
            if (std::string partKey = PartKey(k.text); !partKey.empty()) byPart[std::move(partKey)].push_back(&k);
        for (auto& [partKey, ofPart] : byPart) {
            PartWriter& part = parts[partKey];
            part.shared = &strings;
            part.Add(p, std::move(ofPart));
        }
    }
    std::map<std::string, std::string> out;
    out.emplace(kIdPartKey, IdIndex(places));
    out.emplace(kStringsPartKey, strings.Bytes());
    for (const auto& [key, part] : parts) out.emplace(key, part.Bytes());
    return out;
}

}  // namespace lunovid::places
