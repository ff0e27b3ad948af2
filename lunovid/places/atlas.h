// SPDX-License-Identifier: GPL-3.0-or-later
// The world atlas's search: a place is found from the second letter typed by the start
// of any word of any of its names. The atlas comes in parts, one for each two-letter
// start of a folded word (fold.h); a source hands them over as bytes: the SQLite file
// on the desktop (atlas_sqlite.h), parts fetched by a web page (MemoryAtlasSource).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lunovid::places {

struct AtlasPlace {
    std::uint32_t id = 0;  // GeoNames id
    std::string name;      // Russian
    std::string region;    // Russian, or empty
    std::string country;   // Russian; empty for a disputed territory
    std::string near;      // a big town near it when name and region repeat ("Подольск, 12 км")
    double latitude = 0;
    double longitude = 0;
    std::string zone;  // IANA
    std::uint32_t population = 0;
    bool curated = false;                 // one of our own place list's
    std::vector<std::string> alternates;  // other names it is found by
};

// "Name, region, country (near)": the region left out when empty or the name itself.
std::string PlaceLabel(const AtlasPlace& place);

// --- building the parts (the build tool) -----------------------------------------------

// Fills in `near` for the places whose name and region (and country) repeat: the nearest
// town of at least 20,000 people with another name, and how far it is.
void TellApart(std::vector<AtlasPlace>& places);

// Every part of the atlas, by its key, and the part kIdPartKey that finds a place by its
// GeoNames id. Alternates, names and labels longer than 65,535 bytes are not expected;
// the places are taken as they are.
std::map<std::string, std::string> BuildParts(const std::vector<AtlasPlace>& places);

// No folded text holds '#': this key is no two-letter start.
inline constexpr char kIdPartKey[] = "#ids";

// --- where parts come from -------------------------------------------------------------

struct PartResult {
    enum class Status { kFound, kNone, kError };
    Status status = Status::kNone;
    std::string bytes;
    std::string error;  // with kError: why, for the front end to word
};

class AtlasSource {
public:
    virtual ~AtlasSource() = default;
    virtual PartResult Part(const std::string& key) = 0;
};

// Parts handed in from outside (the web page fetches them as the user types).
class MemoryAtlasSource : public AtlasSource {
public:
    void Add(std::string key, std::string bytes) { parts_[std::move(key)] = std::move(bytes); }
    bool Has(const std::string& key) const { return parts_.count(key) != 0; }
    PartResult Part(const std::string& key) override;

private:
    std::map<std::string, std::string> parts_;
};

// --- the search ------------------------------------------------------------------------

struct AtlasMatch {
    AtlasPlace place;  // without alternates
    std::string label;
    bool exact = false;  // the typed text is one of its names
};

struct SearchResult {
    std::vector<AtlasMatch> matches;  // best first
    std::string error;                // a part could not be read; matches then empty
};

class AtlasSearch {
public:
    static constexpr std::size_t kRows = 30;
    explicit AtlasSearch(AtlasSource& source) : source_(source) {}

    // Exact names first, then our own place list's, then by population. Nothing for
    // fewer than two letters. With exactOnly, the places of which the text is a whole
    // name (or alternate), however many.
    SearchResult Find(std::string_view typed, std::size_t limit = kRows, bool exactOnly = false);

    // The place of a GeoNames id (reading the parts kIdPartKey and the one of its name);
    // no match when there is none.
    SearchResult FindId(std::uint32_t id);

    // The key of the part a typed text needs (empty for fewer than two letters): what a
    // web page fetches before calling Find.
    static std::string KeyFor(std::string_view typed);

private:
    // Reads the part into the one-part cache (cachedBytes_): its status, with why it
    // could not be read; the bytes stay in the cache.
    PartResult Load(const std::string& key);
    // The places of the loaded part that match `query` (or, when id is not 0, that id).
    SearchResult Scan(const std::string& key, std::string_view query, std::uint32_t id, std::size_t limit,
                      bool exactOnly);

    AtlasSource& source_;
    // The last part read: typing on within the same two letters reads nothing more.
    std::string cachedKey_;
    bool cachedFound_ = false;
    std::string cachedBytes_;
};

}  // namespace lunovid::places
