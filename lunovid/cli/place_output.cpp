// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_output.h"

#include <algorithm>
#include <cstdio>

#include "lunovid/birth/json.h"
#include "lunovid/cli/csv.h"
#include "lunovid/places/fold.h"

namespace lunovid::cli {

namespace {

// Searches places by a typed name and writes the matches as text, JSON or CSV. ListPlaces checks
// the name, searches once and sends the matches to out, while complaints go to err, so that out
// holds nothing but the list. Text and CSV share Degrees, which gives four decimals, or an empty
// text for a missing coordinate; with decimalComma 54.0979 becomes 54,0979. JSON takes the numbers
// unrounded by Degrees.
std::string Degrees(const std::optional<double>& v, bool decimalComma = false) {
    if (!v) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", *v);
    std::string out = text;
    if (decimalComma) std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

// The places under `key`: name, label, region, country, near, coordinates, zone, id.
void PlacesJson(birth::JsonWriter& j, const char* key, const std::vector<places::FoundPlace>& found) {
    j.Key(key).BeginArray();
    for (const places::FoundPlace& p : found) {
        // Missing values are written as null instead of being left out, so each object has the
        // same keys.
        j.BeginObject().Key("name").String(p.name).Key("label").String(p.label);
        j.Key("region").StringOrNull(!p.region.empty(), p.region);
        j.Key("country").StringOrNull(!p.country.empty(), p.country);
        j.Key("near").StringOrNull(!p.near.empty(), p.near);
        j.Key("lat");
        p.latitudeDeg ? j.Number(*p.latitudeDeg) : j.Null();
        j.Key("lon");
        p.longitudeDeg ? j.Number(*p.longitudeDeg) : j.Null();
        j.Key("zone").StringOrNull(!p.zone.empty(), p.zone);
        j.Key("geonamesId");
        p.geonamesId ? j.Integer(p.geonamesId) : j.Null();
        j.Key("own").Bool(p.own).EndObject();
    }
    j.EndArray();
}

}  // namespace

std::string PlaceLine(const places::FoundPlace& p) {
    std::string line = p.label;
    if (p.latitudeDeg && p.longitudeDeg)
        line += "  " + Degrees(p.latitudeDeg) + ", " + Degrees(p.longitudeDeg);
    else
        line += "  (no coordinates)";
    if (!p.zone.empty()) line += "  " + p.zone;
    if (p.geonamesId != 0)
        line += "  id " + std::to_string(p.geonamesId);
    else if (p.own)
        line += "  atlas.ini, line " + std::to_string(p.line);
    return line;
}

int ListPlaces(const std::string& typed, PlacesFormat format, const CsvFlavour& flavour, const Data& data,
               std::ostream& out, std::ostream& err) {
    // The test is on the folded key, not on the typed length, so a text that folds to nothing is
    // refused before the search.
    if (places::PartKey(places::FoldName(typed)).empty()) {
        err << "lunovid-cli: --places: give at least two letters of a name\n";
        return 2;
    }
    const places::PlaceSearch found = data.Places()->Find(typed);
    // An unreadable atlas is only a warning: the matches found without it are still printed and
    // the status stays 0.
    if (!found.atlasError.empty()) {
        err << "lunovid-cli: the world atlas cannot be read, only the place list is searched: " << found.atlasError
            << '\n';
    }
    switch (format) {
        case PlacesFormat::Text:
            // No match is not a failure either. JSON shows it as an empty array and CSV as a
            // header alone.
            if (found.places.empty()) err << "lunovid-cli: --places: no place's name begins with '" << typed << "'\n";
            for (const places::FoundPlace& p : found.places) out << PlaceLine(p) << '\n';
            break;
        // The braces keep j local to this case; without them the jump to the Csv case would cross
        // its initialisation, which C++ forbids.
        case PlacesFormat::Json: {
            birth::JsonWriter j;
            j.BeginObject().Key("schemaVersion").Integer(1).Key("query").String(typed);
            PlacesJson(j, "places", found.places);
            PlacesJson(j, "nearest", found.nearest);
            j.EndObject();
            out << j.Text() << '\n';
            break;
        }
        case PlacesFormat::Csv:
            // The mark counts only as the very first bytes, so it goes out before the header.
            if (flavour.bom) out << kUtf8Bom;
            out << JoinCsv({"name", "region", "country", "near", "lat", "lon", "zone", "geonames_id", "own"},
                           flavour.separator)
                << '\n';
            for (const places::FoundPlace& p : found.places) {
                // The nine cells must keep the order of the header above; a missing value leaves
                // its cell empty, so that the columns stay aligned.
                out << JoinCsv({p.name, p.region, p.country, p.near, Degrees(p.latitudeDeg, flavour.decimalComma),
                                Degrees(p.longitudeDeg, flavour.decimalComma), p.zone,
                                p.geonamesId ? std::to_string(p.geonamesId) : std::string(), p.own ? "yes" : "no"},
                               flavour.separator)
                    << '\n';
            }
            break;
    }
    // The JSON already carries these under "nearest".
    if (!found.nearest.empty() && format != PlacesFormat::Json) {
        err << "lunovid-cli: --places: did you mean:\n";
        for (const places::FoundPlace& p : found.nearest) err << "  " << PlaceLine(p) << '\n';
    }
    return 0;
}

}  // namespace lunovid::cli
