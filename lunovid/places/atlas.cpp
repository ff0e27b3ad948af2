// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <unordered_map>

#include "distance.h"
#include "fold.h"

namespace lunovid::places {

namespace {

// A part, little-endian:
//   "LNA1", u16 string count, strings (u16 length, bytes): the regions, countries and
//   zones its places share, the first one empty;
//   u32 place count, places best first (our own list's, then by population):
//   u32 id, i32 latitude and i32 longitude in 1e-5 degrees, u32 population, u8 flags
//   (1: our own list's), name (u16 length, bytes), u16 region, u16 country, u16 zone
//   (string numbers), near (u16 length, bytes), u8 key count, keys: u8 1 when the key is
//   a whole name, the folded text from a word of a name on (u16 length, bytes).
constexpr char kMagic[4] = {'L', 'N', 'A', '1'};
constexpr char kIdMagic[4] = {'L', 'N', 'I', '1'};
constexpr std::uint8_t kCurated = 1;

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutText(std::string& out, std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
    Put16(out, static_cast<std::uint32_t>(n));
    out.append(s.substr(0, n));
}

// Reads a part with every length checked against what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    std::uint32_t U8() { return Take(1) ? static_cast<unsigned char>(bytes_[pos_ - 1]) : 0; }
    std::uint32_t U16() {
        if (!Take(2)) return 0;
        return Byte(pos_ - 2) | (Byte(pos_ - 1) << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    std::string_view Text() {
        const std::uint32_t n = U16();
        if (!Take(n)) return {};
        return bytes_.substr(pos_ - n, n);
    }
    void Skip(std::size_t n) { Take(n); }

private:
    std::uint32_t Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }
    bool Take(std::size_t n) {
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

std::int32_t Fixed(double degrees) { return static_cast<std::int32_t>(std::lround(degrees * 1e5)); }

// The folded texts from each word of each name on, each once: whole names flagged.
std::vector<std::pair<std::string, bool>> KeysOf(const AtlasPlace& p) {
    std::vector<std::pair<std::string, bool>> keys;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        const std::string folded = FoldName(name);
        for (std::size_t start = 0; start < folded.size();) {
            const std::string key = folded.substr(start);
            if (seen.insert(key).second)
                keys.emplace_back(key, start == 0);
            else if (start == 0)
                for (auto& k : keys)
                    if (k.first == key) k.second = true;
            const std::size_t space = folded.find(' ', start);
            if (space == std::string::npos) break;
            start = space + 1;
        }
    };
    add(p.name);
    for (const std::string& a : p.alternates) add(a);
    return keys;
}

}  // namespace

std::string PlaceLabel(const AtlasPlace& p) {
    std::string label = p.name;
    if (!p.region.empty() && p.region != p.name) label += ", " + p.region;
    if (!p.country.empty()) label += ", " + p.country;
    if (!p.near.empty()) label += " (" + p.near + ")";
    return label;
}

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

namespace {

// One part of the atlas as it is written: its strings once each, then its records.
struct PartWriter {
    std::vector<std::string> strings{""};
    std::unordered_map<std::string, std::uint32_t> numbers{{"", 0}};
    std::string records;
    std::uint32_t count = 0;

    std::uint32_t Number(const std::string& s) {
        auto [it, added] = numbers.emplace(s, static_cast<std::uint32_t>(strings.size()));
        if (added) strings.push_back(s);
        return it->second;
    }

    void Add(const AtlasPlace& p, const std::vector<std::pair<std::string, bool>>& keys) {
        std::string& r = records;
        Put32(r, p.id);
        Put32(r, static_cast<std::uint32_t>(Fixed(p.latitude)));
        Put32(r, static_cast<std::uint32_t>(Fixed(p.longitude)));
        Put32(r, p.population);
        r += static_cast<char>(p.curated ? kCurated : 0);
        PutText(r, p.name);
        Put16(r, Number(p.region));
        Put16(r, Number(p.country));
        Put16(r, Number(p.zone));
        PutText(r, p.near);
        const std::size_t n = std::min<std::size_t>(keys.size(), 255);
        r += static_cast<char>(n);
        for (std::size_t k = 0; k < n; ++k) {
            r += static_cast<char>(keys[k].second ? 1 : 0);
            PutText(r, keys[k].first);
        }
        ++count;
    }

    std::string Bytes() const {
        std::string bytes(kMagic, sizeof kMagic);
        Put16(bytes, static_cast<std::uint32_t>(strings.size()));
        for (const std::string& s : strings) PutText(bytes, s);
        Put32(bytes, count);
        bytes += records;
        return bytes;
    }
};

// Best first within every part: our own list's, then by population.
std::vector<std::size_t> BestFirst(const std::vector<AtlasPlace>& places) {
    std::vector<std::size_t> order(places.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const AtlasPlace& x = places[a];
        const AtlasPlace& y = places[b];
        return std::tuple(!x.curated, -static_cast<std::int64_t>(x.population), x.id) <
               std::tuple(!y.curated, -static_cast<std::int64_t>(y.population), y.id);
    });
    return order;
}

// Each place's id with the part of its name (or, for a name of one letter, of its
// first alternate that has two).
std::string IdIndex(const std::vector<AtlasPlace>& places) {
    std::vector<std::pair<std::uint32_t, std::string>> ids;
    for (const AtlasPlace& p : places)
        for (const auto& k : KeysOf(p))
            if (const std::string partKey = PartKey(k.first); !partKey.empty() && partKey.size() <= 8) {
                ids.emplace_back(p.id, partKey);
                break;
            }
    std::sort(ids.begin(), ids.end());
    std::string index(kIdMagic, sizeof kIdMagic);
    Put32(index, static_cast<std::uint32_t>(ids.size()));
    for (const auto& [id, partKey] : ids) {
        Put32(index, id);
        index += partKey;
        index.append(8 - partKey.size(), '\0');
    }
    return index;
}

}  // namespace

std::map<std::string, std::string> BuildParts(const std::vector<AtlasPlace>& places) {
    std::map<std::string, PartWriter> parts;
    for (std::size_t i : BestFirst(places)) {
        const AtlasPlace& p = places[i];
        std::map<std::string, std::vector<std::pair<std::string, bool>>> byPart;
        for (auto& k : KeysOf(p)) {
            const std::string partKey = PartKey(k.first);
            if (!partKey.empty()) byPart[partKey].push_back(std::move(k));
        }
        for (const auto& [partKey, keys] : byPart) parts[partKey].Add(p, keys);
    }
    std::map<std::string, std::string> out;
    out.emplace(kIdPartKey, IdIndex(places));
    for (const auto& [key, part] : parts) out.emplace(key, part.Bytes());
    return out;
}

PartResult MemoryAtlasSource::Part(const std::string& key) {
    const auto it = parts_.find(key);
    if (it == parts_.end()) return {};
    return {PartResult::Status::kFound, it->second, {}};
}

std::string AtlasSearch::KeyFor(std::string_view typed) { return PartKey(FoldName(typed)); }

PartResult AtlasSearch::Load(const std::string& key) {
    if (key != cachedKey_) {
        PartResult part = source_.Part(key);
        if (part.status == PartResult::Status::kError) {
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
    return Scan(key, query, 0, limit, exactOnly);
}

SearchResult AtlasSearch::FindId(std::uint32_t id) {
    if (id == 0) return {};
    const PartResult loaded = Load(kIdPartKey);
    if (loaded.status == PartResult::Status::kError) return {{}, loaded.error};
    if (loaded.status == PartResult::Status::kNone) return {};
    // "LNI1", u32 count, then by id: u32 id, 8 bytes of the name's part key (zero padded).
    constexpr std::size_t kHead = 8, kEntry = 12;
    const std::string_view bytes = cachedBytes_;
    Reader head(bytes);
    char magic[4];
    for (char& c : magic) c = static_cast<char>(head.U8());
    const std::uint32_t count = head.U32();
    if (!head.ok() || std::memcmp(magic, kIdMagic, sizeof kIdMagic) != 0 || (bytes.size() - kHead) / kEntry < count) {
        cachedKey_.clear();
        return {{}, std::string("the atlas part \"") + kIdPartKey + "\" is damaged"};
    }
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        Reader at(bytes.substr(kHead + mid * kEntry, 4));
        if (at.U32() < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == count) return {};
    Reader at(bytes.substr(kHead + lo * kEntry, kEntry));
    if (at.U32() != id) return {};
    const std::string_view padded = bytes.substr(kHead + lo * kEntry + 4, kEntry - 4);
    const std::string key(padded.substr(0, padded.find('\0')));
    return Scan(key, {}, id, 1, false);
}

SearchResult AtlasSearch::Scan(const std::string& key, std::string_view query, std::uint32_t id, std::size_t limit,
                               bool exactOnly) {
    const PartResult loaded = Load(key);
    if (loaded.status == PartResult::Status::kError) return {{}, loaded.error};
    if (loaded.status == PartResult::Status::kNone) return {};

    const auto damaged = [&] {
        cachedKey_.clear();
        return SearchResult{{}, "the atlas part \"" + key + "\" is damaged"};
    };
    Reader in(cachedBytes_);
    char magic[4];
    for (char& c : magic) c = static_cast<char>(in.U8());
    if (!in.ok() || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return damaged();
    std::vector<std::string_view> strings(in.U16());
    for (auto& s : strings) s = in.Text();
    const std::uint32_t count = in.U32();
    if (!in.ok() || strings.empty()) return damaged();

    struct Found {
        AtlasPlace place;
        bool exact;
    };
    std::vector<Found> exact, other;
    for (std::uint32_t n = 0; n < count; ++n) {
        AtlasPlace p;
        p.id = in.U32();
        p.latitude = static_cast<std::int32_t>(in.U32()) / 1e5;
        p.longitude = static_cast<std::int32_t>(in.U32()) / 1e5;
        p.population = in.U32();
        p.curated = (in.U8() & kCurated) != 0;
        const std::string_view name = in.Text();
        const std::uint32_t region = in.U16(), country = in.U16(), zone = in.U16();
        const std::string_view near = in.Text();
        const std::uint32_t keys = in.U8();
        bool matched = id != 0 && p.id == id, whole = false;
        for (std::uint32_t k = 0; k < keys; ++k) {
            const bool isName = in.U8() == 1;
            const std::string_view text = in.Text();
            if (id == 0 && text.size() >= query.size() && text.compare(0, query.size(), query) == 0) {
                matched = true;
                if (isName && text.size() == query.size()) whole = true;
            }
        }
        if (!in.ok() || region >= strings.size() || country >= strings.size() || zone >= strings.size())
            return damaged();
        if (!matched || (!whole && (exactOnly || other.size() >= limit))) continue;
        p.name = name;
        p.region = strings[region];
        p.country = strings[country];
        p.zone = strings[zone];
        p.near = near;
        (whole ? exact : other).push_back({std::move(p), whole});
    }
    if (!in.AtEnd()) return damaged();

    SearchResult result;
    for (auto* list : {&exact, &other})
        for (Found& f : *list) {
            if (!exactOnly && result.matches.size() >= limit) break;
            std::string label = PlaceLabel(f.place);
            result.matches.push_back({std::move(f.place), std::move(label), f.exact});
        }
    return result;
}

}  // namespace lunovid::places
