// SPDX-License-Identifier: GPL-3.0-or-later
// The place list db/atlas.ini, the user's own file: one place a line,
// "name;latitude;longitude[;zone]", coordinates as degrees and minutes (55°45'),
// Windows-1251 or UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lunovid/base/read_file.h"

namespace lunovid::places {

struct Place {
    std::string name;                    // as the list shows it
    std::optional<double> latitudeDeg;   // north positive, [-90, 90]; nothing when the line has none
    std::optional<double> longitudeDeg;  // east positive, [-180, 180]; nothing when the line has none
    std::string zone;                    // IANA name; empty when the line gives none
    int line = 0;                        // where it stands in its file, from 1
};

// Why a line was left out of the list.
enum class LineProblem {
    TooLong,   // longer than kMaxLineBytes
    NotText,   // neither UTF-8 nor Windows-1251
    HoldsNul,  // a NUL byte, which would cut the name where it is shown
    NoName,
    BadLatitude,  // there, but not degrees or a decimal number
    BadLongitude,
    LatitudeOutOfRange,   // outside -90..90
    LongitudeOutOfRange,  // outside -180..180
    BadZoneName,          // not of the form the zone database uses
};
struct SkippedLine {
    int line = 0;
    LineProblem problem = LineProblem::NoName;
    std::string excerpt;  // the start of the line, safe to show
};

struct PlaceList {
    std::vector<Place> places;
    std::vector<SkippedLine> skipped;
};

inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
// A list of every town of a country stays well below these (the program's own has 326
// lines and 12 kB); each line read takes about ten times its bytes.
inline constexpr std::size_t kMaxPlaceListBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxPlaceListLines = 200'000;

// The places of the file's bytes. A file that begins with a UTF-8 byte-order mark is
// UTF-8; otherwise each line is UTF-8 when it is valid UTF-8, else Windows-1251, so that
// one bad line costs only itself. Lines end at CR LF, LF or CR; blank lines are dropped.
// A line with a name whose coordinate fields are missing stays (its coordinates empty);
// a line whose coordinate or zone cannot be read, or lies out of range, is left out.
PlaceList ReadPlaceList(std::string_view bytes);

// The same from a file of at most kMaxPlaceListBytes and kMaxPlaceListLines lines.
std::variant<PlaceList, base::FileProblem> LoadPlaceList(const std::string& path);

// A coordinate field in degrees: "55°45'" and "37°37'30''" (degrees, minutes, seconds)
// or a decimal number with a comma or a point ("55,75"); nothing for anything else.
// A field that is not of the first form is read as the list was read of old: the degree
// sign becomes the decimal separator and the text ends at its first apostrophe.
std::optional<double> ReadPlaceCoordinate(std::string_view field);

// A decimal number with a comma or a point and one sign at most, blanks allowed at the
// ends: the coordinate boxes of the window.
std::optional<double> ReadCoordinate(std::string_view text);

// The fields of a line: ";" separates, runs of ";" count as one, a leading ";" is skipped.
std::vector<std::string> PlaceFields(std::string_view line);

// "the line is longer than 64 KB", ... in English, for the command line's messages.
std::string Describe(LineProblem p);

}  // namespace lunovid::places
