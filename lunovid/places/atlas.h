// SPDX-License-Identifier: GPL-3.0-or-later
// The world atlas's search: a place is found from the second letter typed by the start
// of any word of any of its names (shown, former, other forms, Latin spellings), the
// place a user most likely means first (ranking.h); names one or two typos away are
// found too. The atlas comes in parts, one for each two-letter start of a folded word
// (fold.h); a source hands them over as bytes: the SQLite file on the desktop
// (atlas_sqlite.h), parts fetched by a web page (MemoryAtlasSource).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lunovid/places/ranking.h"

namespace lunovid::places {

// How the shown name was got.
enum class NameKind : std::uint8_t {
    kUnknown,      // the source does not say (an atlas of before it did)
    kRussian,      // a source's Russian form
    kMade,         // made by our rule from a Ukrainian, Belarusian or Kazakh form or a romanisation
    kTranscribed,  // by our practical transcription from the source language
    kLatin,        // no Russian name: in Latin letters
    kBelarusian,   // no Russian name: the Belarusian form, in Cyrillic
};

// A name the place bore before, in Russian, with the years it was in use.
struct FormerName {
    std::string name;
    int from = 0;   // first year in use; 0 when not known
    int until = 0;  // last year in use; 0 when not known
};

// "Фрунзе, до 1991": a former name as a label shows it.
std::string FormerNote(const FormerName& former);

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
    bool curated = false;                  // one of our own place list's
    std::vector<std::string> alternates;   // other names it is found by
    std::vector<std::string> spellings{};  // Latin spellings it is found by, after Russian names
    std::vector<FormerName> formerNames{};
    double russianSpeakers = 0;  // the country's share of Russian speakers, 0 to 1 (0: not known)
    NameKind nameKind = NameKind::kUnknown;
};

// "Name, region, country (near)": the region left out when empty or the name itself;
// with a former name the place was found by, "Бишкек (Фрунзе, до 1991), Киргизия".
std::string PlaceLabel(const AtlasPlace& place, std::string_view former = {});

// --- building the parts (the build tool) -----------------------------------------------

// Fills in `near` for the places whose name and region (and country) repeat: the nearest
// town of at least 20,000 people with another name, and how far it is.
void TellApart(std::vector<AtlasPlace>& places);

// Every part of the atlas, by its key, the part kIdPartKey that finds a place by its
// GeoNames id and the part kStringsPartKey of the names of regions and countries and of
// the zones that all parts share. Alternates, names and labels longer than 65,535 bytes,
// and more than 65,535 regions, countries and zones, are not expected; the places are
// taken as they are.
std::map<std::string, std::string> BuildParts(const std::vector<AtlasPlace>& places);

// No folded text holds '#': these keys are no two-letter starts.
inline constexpr char kIdPartKey[] = "#ids";
inline constexpr char kStringsPartKey[] = "#strings";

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
    AtlasPlace place;  // without its other names
    std::string label;
    bool exact = false;  // the typed text is one of its names
    NameMatch how;       // its best match: the name it was found by, and how
    std::string former;  // that name when it is a former one, as FormerNote gives it
    double score = 0;    // how likely it is meant (ranking.h); higher first
    int edits = 0;       // of a typo: how many
};

struct SearchResult {
    std::vector<AtlasMatch> matches;  // best first
    std::string error;                // a part could not be read; matches then empty
};

class AtlasSearch {
public:
    static constexpr std::size_t kRows = 30;
    explicit AtlasSearch(AtlasSource& source) : source_(source) {}

    // The places a user most likely means first (ranking.h). Nothing for fewer than two
    // letters. With exactOnly, the places of which the text is a whole name (shown,
    // former or another), however many.
    SearchResult Find(std::string_view typed, std::size_t limit = kRows, bool exactOnly = false);

    // The places with a name `edits` typos or fewer from the typed text (a letter added,
    // dropped or changed, two neighbours swapped; TypoEdits), the likeliest first, each
    // scored as if typed right less kEditCost an edit. Names that begin with the typed
    // text are left to Find.
    SearchResult Near(std::string_view typed, int edits, std::size_t limit = kRows);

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
    // Reads the shared names of regions, countries and zones once: why they could not
    // be read, or nothing.
    std::string LoadStrings();
    enum class Mode { kFind, kExact, kId, kNear };
    // The places of the loaded part that match `query` as the mode asks (kId: the place
    // of that id; kNear: within `edits` typos).
    SearchResult Scan(const std::string& key, Mode mode, std::string_view query, std::uint32_t id, int edits,
                      std::size_t limit);

    AtlasSource& source_;
    // The last part read: typing on within the same two letters reads nothing more.
    std::string cachedKey_;
    bool cachedFound_ = false;
    std::string cachedBytes_;
    std::vector<std::string> strings_;  // empty until read
};

}  // namespace lunovid::places
