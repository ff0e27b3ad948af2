// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lunovid/lunar/limits.h"
#include "lunovid/wording/fill.h"
#include "lunovid/wording/texts.h"

namespace lunovid::wording {

namespace {

using birth::Field;
using birth::Problem;

// Words in Russian what is wrong with a field, a place name, a zone or a data file. FieldErrorText
// chooses by field and then by problem, leaving places to PlaceText, coordinates to RangeText and
// zones to UnknownZoneText and ZoneRangeText. PlaceNameText starts from a PlaceMeaning but uses
// the same helpers, so both routes describe several places or none in the same words. Typed text
// is cut and escaped by Typed on its way into a pattern, while place labels go in as they stand.
std::string Number(long long v) { return std::to_string(v); }

// 200 000: thousands apart by a no-break space, as Russian prints large numbers.
std::string GroupedNumber(unsigned long long v) {
    std::string digits = std::to_string(v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes before digit i when the digits left from it make whole groups of three:
        // 1234567 breaks at i = 1 (six left) and i = 4 (three left). Testing i > 0 keeps 200000
        // from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u00a0";
        out += digits[i];
    }
    return out;
}

std::string DateText(int year, int month, int day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
    return buf;
}

// The reading of a skipped time, "YYYY-MM-DD HH:MM", as the window shows a moment.
std::string ReadingText(std::string_view iso) {
    // The length and the separators are checked first, so the fixed positions below exist. Text of
    // another shape is quoted as typed text.
    if (iso.size() != 16 || iso[4] != '-' || iso[7] != '-' || iso[10] != ' ') return Typed(iso);
    std::string out;
    // "2011-03-27 02:30" becomes "27.03.2011", and the rest from position 10 brings " 02:30" with
    // its space.
    out.append(iso.substr(8, 2)).append(".").append(iso.substr(5, 2)).append(".").append(iso.substr(0, 4));
    return out.append(iso.substr(10));
}

// The labels of the places of a name, as many as a message names, then how many more.
std::string PlacesText(const std::vector<std::string>& labels) {
    std::string out;
    // Labels past kPlacesNamed are only counted: three too many end the list with "и ещё 3".
    const std::size_t shown = std::min(labels.size(), places::kPlacesNamed);
    for (std::size_t k = 0; k < shown; ++k) out.append(k ? "; " : "").append(labels[k]);
    if (labels.size() > shown) out.append("; ").append(Fill(text::kMorePlaces, {Number(labels.size() - shown)}));
    return out;
}

std::string SeveralPlacesText(std::string_view typed, const std::vector<std::string>& labels) {
    return Fill(text::kSeveralPlaces, {Typed(typed), PlacesText(labels)});
}

std::string NotFoundText(std::string_view typed, const std::vector<std::string>& nearest) {
    // Without near names the shorter pattern is used, as the other would offer an empty list of
    // suggestions.
    if (nearest.empty()) return Fill(text::kPlaceNotFound, {Typed(typed)});
    std::string names;
    for (std::size_t k = 0; k < nearest.size(); ++k) names.append(k ? "; " : "").append(nearest[k]);
    return Fill(text::kPlaceNotFoundNearest, {Typed(typed), names});
}

std::string PlaceText(const birth::FieldError& e) {
    switch (e.problem) {
        case Problem::SeveralPlaces: {
            std::vector<std::string> labels;
            for (const places::FoundPlace& p : e.places) labels.push_back(p.label);
            // The found places supply the labels when there are any; otherwise e.candidates is
            // taken to hold them.
            return SeveralPlacesText(e.typed, labels.empty() ? e.candidates : labels);
        }
        case Problem::NoPlaceList:
            return std::string(text::kNoPlaceList);
        case Problem::PlaceWithoutCoordinates:
            return Fill(text::kPlaceWithoutCoordinates, {Typed(e.typed)});
        case Problem::PlaceAndCoordinates:
            return std::string(text::kPlaceAndCoordinates);
        case Problem::Missing:
            return std::string(text::kNoPlace);
        // Any other problem is treated as a name that matched nothing, and here e.candidates holds
        // the nearest names.
        default:
            return NotFoundText(e.typed, e.candidates);
    }
}

std::string RangeText(Problem problem, std::string_view typed, text::Text notANumber, text::Text outOfRange,
                      int limit) {
    // Every problem except NotAValue is worded as out of range, so a missing value must be dealt
    // with before this call.
    if (problem == Problem::NotAValue) return Fill(notANumber, {Typed(typed)});
    // One limit gives both ends of the range: 60 reads as "-60" and "60". The views point at
    // temporary strings, which live until Fill has copied them into its result.
    return Fill(outOfRange, {"-" + Number(limit), Number(limit), Typed(typed)});
}

}  // namespace

std::string ZoneRangeText(std::string_view typed) {
    return Fill(text::kZoneOutOfRange,
                {zones::OffsetText(lunar::kMinZoneMinutes), zones::OffsetText(lunar::kMaxZoneMinutes), Typed(typed)});
}

std::string FieldErrorText(const birth::FieldError& e) {
    // Missing coordinates are caught ahead of the switch, since RangeText would call them out of
    // range. A missing place goes on to PlaceText.
    if (e.problem == Problem::Missing) {
        if (e.field == Field::Latitude) return std::string(text::kNoLatitude);
        if (e.field == Field::Longitude) return std::string(text::kNoLongitude);
    }
    switch (e.field) {
        case Field::Date:
            if (e.problem == Problem::OutOfRange) {
                return Fill(text::kDateOutOfRange,
                            {Typed(e.typed), DateText(lunar::kFirstYear, 1, 1), DateText(lunar::kLastYear, 12, 31)});
            }
            if (e.problem == Problem::NotAValue) return Fill(text::kDateIncomplete, {Typed(e.typed)});
            return Fill(text::kNoSuchDate, {Typed(e.typed)});
        case Field::Time:
            // For a skipped time e.typed is expected to hold the whole reading, date included,
            // which ReadingText puts in the window's order.
            if (e.problem == Problem::TimeSkipped) return Fill(text::kTimeSkipped, {ReadingText(e.typed), e.zoneName});
            return Fill(text::kNoSuchTime, {Typed(e.typed)});
        case Field::Zone:
            if (e.problem == Problem::UnknownZone) return UnknownZoneText(e.zoneName);
            if (e.problem == Problem::PlaceWithoutZone) return std::string(text::kPlaceWithoutZone);
            // Text that is not an offset at all also ends here; the message gives examples of how
            // to write one.
            return ZoneRangeText(e.typed);
        case Field::LunarDay:
            if (e.problem == Problem::NotAValue) return Fill(text::kLunarDayNotANumber, {Typed(e.typed)});
            return Fill(text::kLunarDayOutOfRange,
                        {Number(lunar::kFirstLunarDay), Number(lunar::kLastLunarDay), Typed(e.typed)});
        case Field::Latitude:
            return RangeText(e.problem, e.typed, text::kLatitudeNotANumber, text::kLatitudeOutOfRange,
                             lunar::kMaxLatitudeDeg);
        case Field::Longitude:
            return RangeText(e.problem, e.typed, text::kLongitudeNotANumber, text::kLongitudeOutOfRange,
                             lunar::kMaxLongitudeDeg);
        case Field::Place:
        case Field::PlaceId:
            return PlaceText(e);
    }
    return {};
}

std::optional<PlaceNameProblem> PlaceNameText(std::string_view typed, const places::PlaceMeaning& meaning) {
    switch (meaning.kind) {
        case places::PlaceMeaning::Kind::One:
            return std::nullopt;
        case places::PlaceMeaning::Kind::Several: {
            std::vector<std::string> labels;
            for (const places::FoundPlace& p : meaning.places) labels.push_back(p.label);
            // The message lists the places, while the note quotes only the name.
            return PlaceNameProblem{SeveralPlacesText(typed, labels), Fill(text::kSeveralPlacesNote, {Typed(typed)})};
        }
        case places::PlaceMeaning::Kind::None:
            break;
    }
    // None leaves the switch to reach this return, which suggests the nearest names if there are
    // any.
    return PlaceNameProblem{NotFoundText(typed, meaning.nearest), Fill(text::kPlaceNotFoundNote, {Typed(typed)})};
}

std::string ZoneText(const zones::PlaceZone& z) {
    const std::string offset = zones::OffsetText(z.offsetMinutes);
    // The text is built in layers: the season's wording comes first, a skipped or repeated reading
    // replaces it, and the doubt about old dates is added last to whichever remains.
    std::string out = Fill(z.summerTime ? text::kSummerTime : text::kStandardTime, {z.name});
    if (z.kind == zones::LocalTimeKind::Skipped) out = Fill(text::kTimeDidNotExist, {z.name});
    if (z.kind == zones::LocalTimeKind::Repeated)
        out = Fill(z.summerTime ? text::kTimeTwiceSummer : text::kTimeTwiceFirst, {z.name, offset});
    // The finished text becomes %1 of the last pattern, so the warning follows it and replaces
    // nothing.
    return z.uncertain ? Fill(text::kZoneUncertain, {out}) : out;
}

std::string UnknownZoneText(std::string_view zoneName) { return Fill(text::kUnknownZone, {Typed(zoneName)}); }

namespace {
std::string_view Why(bool damaged) { return damaged ? text::kDamagedDownload : text::kNoConnection; }
}  // namespace

std::string ZoneNotLoadedText(std::string_view zoneName, bool damaged) {
    return Fill(text::kZoneNotLoaded, {Typed(zoneName), std::string(Why(damaged))});
}

// Here what is itself the pattern and needs a %1 for the reason. It must be one of the fixed
// texts, because markers in quoted text would be filled too.
std::string NotLoadedText(std::string_view what, bool damaged) { return Fill(what, {std::string(Why(damaged))}); }

std::string PlaceListUnreadableText(std::string_view path, const base::FileProblem& p) {
    std::string why;
    switch (p.kind) {
        case base::FileProblem::Kind::CannotOpen:
        case base::FileProblem::Kind::ReadFailed:
            // For these two kinds p.error is read as an errno value, and the system's own words
            // give the reason.
            why = std::strerror(p.error);
            break;
        case base::FileProblem::Kind::NotARegularFile:
            why = text::kNotARegularFile;
            break;
        case base::FileProblem::Kind::TooBig:
            // The limit is in bytes here and is shown in whole megabytes: 52428800 / 1048576 gives
            // 50, and any remainder is dropped.
            why = Fill(text::kFileTooBig, {Number(static_cast<long long>(p.limit / (1024 * 1024)))});
            break;
        case base::FileProblem::Kind::TooManyLines:
            // For this kind the same field counts lines, so it is printed undivided and grouped by
            // thousands.
            why = Fill(text::kFileTooManyLines, {GroupedNumber(p.limit)});
            break;
    }
    // The path does not go through Typed, so a long one is shown in full and not cut at
    // kTypedShown characters.
    return Fill(text::kPlaceListUnreadable, {path, why});
}

}  // namespace lunovid::wording
