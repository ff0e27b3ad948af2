// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_list.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "lunovid/base/text.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::places {

namespace {

constexpr std::string_view kDegreeSign = "\xC2\xB0";  // °

// The value of a decimal written as digits with an optional '.' and more digits, or
// nothing when the text is not all of one. WebAssembly's C++ library (libc++ 14) reads
// no double with from_chars; its C library's strtod rounds as exactly.
std::optional<double> DecimalValue(std::string_view text) {
    double v = 0.0;
#if defined(__cpp_lib_to_chars)
    // Reaching the end of the text is part of the test: from_chars alone would take "12x" as 12.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
    // strtod needs a closing NUL, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // For an empty text strtod stops at its start, which is also its end, so emptiness is tested
    // by itself.
    if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
#endif
    return v;
}

// Digits with an optional fraction (comma or point) at text[i]; advances i.
std::optional<double> Number(std::string_view text, std::size_t& i, int maxIntegerDigits) {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    const std::size_t digits = i - start;
    // On failure i has already moved past the digits; callers give up then and do not use it.
    if (digits == 0 || digits > static_cast<std::size_t>(maxIntegerDigits)) return std::nullopt;
    std::string s(text.substr(start, digits));
    // The separator belongs to the number only when a digit follows. Of "30." this reads 30 and
    // leaves i at the point, for the caller to refuse.
    if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && text[i + 1] >= '0' && text[i + 1] <= '9') {
        s += '.';
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') s += text[i++];
    }
    return DecimalValue(s);
}

void SkipSpaces(std::string_view text, std::size_t& i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
}

// [+-] D° [M[.m] ' [S[.s] ('' | ")]], blanks allowed between the parts.
std::optional<double> DegreesMinutesSeconds(std::string_view text) {
    std::size_t i = 0;
    SkipSpaces(text, i);
    // The sign is kept apart from the degrees, or "-0°30'" would lose it: it reads as -0.5.
    double sign = 1.0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1.0 : 1.0;
    SkipSpaces(text, i);
    std::size_t d = i;
    while (d < text.size() && text[d] >= '0' && text[d] <= '9') ++d;
    // Whole degrees only, one to three digits. A plain decimal such as "55.75" fails at the degree
    // sign below and is left to ReadPlaceCoordinate's second reading.
    if (d == i || d - i > 3) return std::nullopt;
    const double degrees = DecimalValue(text.substr(i, d - i)).value_or(0.0);
    i = d;
    SkipSpaces(text, i);
    if (text.substr(i, kDegreeSign.size()) != kDegreeSign) return std::nullopt;
    i += kDegreeSign.size();
    SkipSpaces(text, i);
    double minutes = 0.0, seconds = 0.0;
    // Minutes may be absent, and their apostrophe too: "55°" is 55 and "55°45" is 55 + 45/60 =
    // 55.75.
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const auto m = Number(text, i, 2);
        if (!m) return std::nullopt;
        minutes = *m;
        SkipSpaces(text, i);
        if (i < text.size() && text[i] == '\'') {
            ++i;
            SkipSpaces(text, i);
            if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                const auto s = Number(text, i, 2);
                if (!s) return std::nullopt;
                seconds = *s;
                SkipSpaces(text, i);
                // Seconds must have their closing mark, either two apostrophes or a double quote;
                // without it the whole text is refused.
                if (text.substr(i, 2) == "''") {
                    i += 2;
                } else if (i < text.size() && text[i] == '"') {
                    ++i;
                } else {
                    return std::nullopt;
                }
            }
        }
    }
    SkipSpaces(text, i);
    // Anything left over refuses the text, as do 60 minutes or seconds and more. So "55°75'" is
    // not read as degrees and minutes but falls to the old reading, which makes it 55.75.
    if (i != text.size() || minutes >= 60.0 || seconds >= 60.0) return std::nullopt;
    // To a millionth of a degree (about 0.1 m), as the list has always been read.
    return sign * std::round((degrees + minutes / 60.0 + seconds / 3600.0) * 1e6) / 1e6;
}

bool Blank(std::string_view s) { return base::TrimBlanks(s).empty(); }

}  // namespace

// A plain decimal with point or comma, read whole or not at all. A second separator, an exponent
// or a blank inside gives nothing. The range is not checked here; ReadPlaceList does that.
std::optional<double> ReadCoordinate(std::string_view text) {
    const std::string_view t = base::TrimBlanks(text);
    std::size_t i = 0;
    double sign = 1.0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) sign = t[i++] == '-' ? -1.0 : 1.0;
    std::string s;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            s += c;
            digits = true;
        } else if ((c == '.' || c == ',') && !point) {
            s += '.';
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    // At least one digit is known to be there, so s is not empty. ".5" becomes "0.5".
    if (s.front() == '.') s.insert(s.begin(), '0');
    const auto v = DecimalValue(s);
    // For a number too large for a double from_chars reports an error, while strtod returns
    // infinity; both end as nothing.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return sign * *v;
}

std::optional<double> ReadPlaceCoordinate(std::string_view field) {
    // Degrees and minutes come first because the old reading would accept many of the same texts
    // with another value: "55°30'" is 55.5 here but 55.30 there.
    if (const auto v = DegreesMinutesSeconds(field)) return v;
    // The old reading: the degree sign is the decimal separator, the text ends at the
    // first apostrophe that follows something else.
    std::string s;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field.substr(i, kDegreeSign.size()) == kDegreeSign) {
            s += '.';
            // The loop's own ++i steps over the last byte of the sign.
            i += kDegreeSign.size() - 1;
        } else if (field[i] == '\'' && i > 0 && field[i - 1] != '\'') {
            break;
        } else {
            s += field[i];
        }
    }
    return ReadCoordinate(s);
}

// Empty fields are left out and later ones move up: "A;;B" gives "A" and "B". A field of blanks
// keeps its position, so "A; ;B" gives three.
std::vector<std::string> PlaceFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // At start == line.size() the last round adds nothing and sets start past the end, which ends
    // the loop.
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(';', start), line.size());
        if (end > start) fields.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// A bad line does not stop the reading: it goes to `skipped` with its number and one reason, and
// the next line is tried.
PlaceList ReadPlaceList(std::string_view bytes) {
    PlaceList list;
    const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) bytes.remove_prefix(3);
    // As many places as lines at most: the list grows once, not by doubling.
    list.places.reserve(base::CountLines(bytes));
    int number = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view raw = bytes.substr(pos, end - pos);
        // CR, LF and CRLF each end one line. Taking CRLF as two ends would count an extra line and
        // put the numbers off.
        pos = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
        // Counted before blank lines are passed over, so that the numbers agree with those a text
        // editor shows.
        ++number;
        if (Blank(raw)) continue;
        auto skip = [&](LineProblem p, std::string_view text) {
            list.skipped.push_back({number, p, base::Excerpt(text)});
        };
        // Tested before decoding, so that an overlong line costs no more than its first 200 bytes.
        if (raw.size() > kMaxLineBytes) {
            skip(LineProblem::TooLong, base::DecodeLine(raw.substr(0, 200)));
            continue;
        }
        if (raw.find('\0') != std::string_view::npos) {
            skip(LineProblem::HoldsNul, base::DecodeLine(raw));
            continue;
        }
        // 0x98 is the one byte Windows-1251 leaves undefined.
        if ((bom && !base::IsUtf8(raw)) || (!base::IsUtf8(raw) && raw.find('\x98') != std::string_view::npos)) {
            // After a byte order mark the line has to be UTF-8. Without one, a line that is not
            // UTF-8 is taken for Windows-1251 unless it holds the undefined byte. The raw bytes
            // are passed on, as there is no decoding to show.
            skip(LineProblem::NotText, raw);
            continue;
        }
        const std::string line = base::DecodeLine(raw);
        const std::vector<std::string> f = PlaceFields(line);
        // A field that is missing or blank reads as empty. Those after the fourth are ignored.
        auto field = [&](std::size_t i) { return i < f.size() ? std::string(base::TrimBlanks(f[i])) : std::string(); };
        Place p;
        p.name = field(0);
        p.line = number;
        p.zone = field(3);
        if (p.name.empty()) {
            skip(LineProblem::NoName, line);
            continue;
        }
        const std::string lat = field(1), lon = field(2);
        // Coordinates and zone are optional: an empty one stays unset and the place is still kept.
        if (!lat.empty()) p.latitudeDeg = ReadPlaceCoordinate(lat);
        if (!lon.empty()) p.longitudeDeg = ReadPlaceCoordinate(lon);
        // The first problem found is the one reported. Unreadable values are ruled out before the
        // ranges are compared; a value exactly at the limit passes.
        if (!lat.empty() && !p.latitudeDeg) {
            skip(LineProblem::BadLatitude, line);
        } else if (!lon.empty() && !p.longitudeDeg) {
            skip(LineProblem::BadLongitude, line);
        } else if (p.latitudeDeg && std::fabs(*p.latitudeDeg) > lunar::kMaxLatitudeDeg) {
            skip(LineProblem::LatitudeOutOfRange, line);
        } else if (p.longitudeDeg && std::fabs(*p.longitudeDeg) > lunar::kMaxLongitudeDeg) {
            skip(LineProblem::LongitudeOutOfRange, line);
        } else if (!p.zone.empty() && !zones::IsZoneName(p.zone)) {
            skip(LineProblem::BadZoneName, line);
        } else {
            list.places.push_back(std::move(p));
        }
    }
    return list;
}

std::variant<PlaceList, base::FileProblem> LoadPlaceList(const std::string& path) {
    auto bytes = base::ReadRegularFile(path, kMaxPlaceListBytes);
    if (auto* problem = std::get_if<base::FileProblem>(&bytes)) return *problem;
    // Counted before parsing, so a file of very many short lines is turned down before any place
    // is built.
    if (base::CountLines(std::get<std::string>(bytes)) > kMaxPlaceListLines) {
        return base::FileProblem{base::FileProblem::Kind::TooManyLines, 0, kMaxPlaceListLines, path};
    }
    return ReadPlaceList(std::get<std::string>(bytes));
}

std::string Describe(LineProblem p) {
    switch (p) {
        case LineProblem::TooLong:
            // The size is written out by hand here, unlike the ranges below: a change of
            // kMaxLineBytes has to be repeated in this text.
            return "the line is longer than 64 KB";
        case LineProblem::NotText:
            return "the text is neither UTF-8 nor Windows-1251";
        case LineProblem::HoldsNul:
            return "the line holds a NUL byte";
        case LineProblem::NoName:
            return "the line has no name";
        case LineProblem::BadLatitude:
            return "the latitude cannot be read";
        case LineProblem::BadLongitude:
            return "the longitude cannot be read";
        case LineProblem::LatitudeOutOfRange:
            return "the latitude lies outside -" + std::to_string(lunar::kMaxLatitudeDeg) + ".." +
                   std::to_string(lunar::kMaxLatitudeDeg);
        case LineProblem::LongitudeOutOfRange:
            return "the longitude lies outside -" + std::to_string(lunar::kMaxLongitudeDeg) + ".." +
                   std::to_string(lunar::kMaxLongitudeDeg);
        case LineProblem::BadZoneName:
            return "the time zone is not a zone name";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new problem lacks its text.
    return {};
}

}  // namespace lunovid::places
