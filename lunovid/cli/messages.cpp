// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include <algorithm>
#include <cstdio>

#include "lunovid/base/text.h"
#include "lunovid/cli/place_output.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::cli {

namespace {

// Bare names without dashes, so that the same word serves an option and a batch column; the
// callers add the dashes.
const char* Name(birth::Field f) {
    switch (f) {
        case birth::Field::Date:
            return "date";
        case birth::Field::Time:
            return "time";
        case birth::Field::Zone:
            return "zone";
        case birth::Field::Latitude:
            return "lat";
        case birth::Field::Longitude:
            return "lon";
        case birth::Field::Place:
            return "place";
        case birth::Field::PlaceId:
            return "place-id";
        case birth::Field::LunarDay:
            return "lunar-day";
    }
    return "";
}

std::string Joined(const std::vector<std::string>& names, const char* separator) {
    std::string out;
    // The separator goes before each name but the first, so an empty list gives an empty text.
    for (std::size_t k = 0; k < names.size(); ++k) out += (k ? separator : "") + base::Excerpt(names[k]);
    return out;
}

std::string Typed(const birth::FieldError& e) { return Quoted(e.typed); }

// Gives the part of the message after the field name, which Describe puts in front. The typed text
// is repeated so that the user sees what was read, together with the form that is expected.
std::string NotAValue(const birth::FieldError& e) {
    const std::string typed = Typed(e);
    switch (e.field) {
        case birth::Field::Date:
            return typed + " is not a date DD.MM.YYYY";
        case birth::Field::Time:
            return typed + " is not a time HH:MM";
        case birth::Field::Zone:
            return typed + " is not an offset in hours (3, -5, 5.5 or +05:30)";
        case birth::Field::Latitude:
        case birth::Field::Longitude:
            return typed + " is not a decimal number";
        case birth::Field::LunarDay:
            return typed + " is not a lunar day: give a whole number from " + LunarDayRange();
        case birth::Field::Place:
            return typed + " is not a place";
        case birth::Field::PlaceId:
            return typed + " is not a GeoNames id (a whole number)";
    }
    return typed;
}

std::string OutOfRange(const birth::FieldError& e) {
    switch (e.field) {
        case birth::Field::Date:
            return "no such date (" + YearRange() + ")";
        case birth::Field::Zone:
            return "must lie between " + ZoneRange(" and ") + " hours";
        case birth::Field::Latitude:
            return "must lie between " + LatitudeRange(" and ") + " degrees";
        case birth::Field::Longitude:
            return "must lie between " + LongitudeRange(" and ") + " degrees";
        case birth::Field::LunarDay:
            return Typed(e) + " is not a lunar day: give a whole number from " + LunarDayRange();
        // The fields without a case here have no range text of their own.
        default:
            return "out of range";
    }
}

// The candidates one a line on the command line, in one line in a batch's column.
std::string SeveralPlaces(const birth::FieldError& e, bool dashed) {
    constexpr std::size_t kShown = places::kPlacesNamed;
    // The two lists may differ in length, and the longer one sets the count. With 2 places and 5
    // candidates the count is 5: entries 0 and 1 come from places, and from entry 2 on the
    // candidates fill in, as far as kShown allows.
    const std::size_t count = std::max(e.places.size(), e.candidates.size());
    std::string m = std::string(dashed ? "--" : "") + "place: '" + e.typed + "' names " + std::to_string(count) +
                    " places" + (dashed ? ":\n" : ": ");
    for (std::size_t k = 0; k < std::min(count, kShown); ++k) {
        if (k < e.places.size()) {
            const places::FoundPlace& p = e.places[k];
            m += dashed ? "  " + PlaceLine(p) + "\n" : (k ? "; " : "") + p.label;
            // In the single-line form the coordinates tell places with the same label apart. They
            // are added when both are known, since the optionals are dereferenced below; 55.75 and
            // 37.6166 give (55.7500, 37.6166).
            if (!dashed && p.latitudeDeg && p.longitudeDeg) {
                char at[48];
                std::snprintf(at, sizeof at, " (%.4f, %.4f)", *p.latitudeDeg, *p.longitudeDeg);
                m += at;
            }
        } else {
            m += dashed ? "  " + e.candidates[k] + "\n" : (k ? "; " : "") + e.candidates[k];
        }
    }
    // The count covers the entries that were not listed too, so 3 beyond kShown end the list with
    // "and 3 more".
    if (count > kShown)
        m += (dashed ? "  and " : "; and ") + std::to_string(count - kShown) + " more" + (dashed ? "\n" : "");
    if (dashed) return m + "give a place as written here, its --place-id, or --lat and --lon";
    return m + "; write the place as one of these, or give lat and lon";
}

}  // namespace

// Appended piece by piece: GCC 12 at -O3 warns falsely of an overlap in "'" + text.
std::string Quoted(std::string_view text) {
    std::string out(1, '\'');
    out += base::Excerpt(text);
    out += '\'';
    return out;
}

// Builds the message as field name, colon and explanation. With dashed the names are written as
// options, otherwise as columns: a missing latitude gives "--lat: missing" or "lat: missing". The
// advice inside the messages follows the same switch, so a new text that names a field must use p
// as well.
std::string Describe(const birth::FieldError& e, bool dashed) {
    const std::string p = dashed ? "--" : "";
    const std::string name = p + Name(e.field) + ": ";
    const std::string place = Typed(e);
    switch (e.problem) {
        case birth::Problem::Missing:
            // A missing place has its own text because coordinates can stand in for it; a bare
            // "missing" would hide that choice.
            if (e.field == birth::Field::Place) return p + "place: give a place or " + p + "lat and " + p + "lon";
            return name + "missing";
        case birth::Problem::NotAValue:
            return name + NotAValue(e);
        case birth::Problem::NoSuchDate:
            return name + "no such date (" + YearRange() + ")";
        case birth::Problem::OutOfRange:
            return name + OutOfRange(e);
        case birth::Problem::NotInPlaceList: {
            // An id is said to be absent from the world atlas alone, while a name is said to be
            // absent from the place list as well.
            std::string m = name + place +
                            (e.field == birth::Field::PlaceId ? " is the id of no place of the world atlas"
                                                              : " is not in the place list or the world atlas");
            // Without candidates the message ends here, so no empty "nearest" is shown.
            if (!e.candidates.empty()) m += "; nearest: " + Joined(e.candidates, "; ");
            return m;
        }
        case birth::Problem::SeveralPlaces:
            return SeveralPlaces(e, dashed);
        case birth::Problem::NoPlaceList:
            return name + "the place list db/atlas.ini was not found (see --data)";
        case birth::Problem::PlaceWithoutCoordinates:
            return name + place + " has no latitude or longitude in the place list";
        case birth::Problem::PlaceAndCoordinates:
            return name + "give either a place or lat and lon, not both";
        case birth::Problem::UnknownZone:
            return name + "the time zone '" + e.zoneName + "' of the place is unknown here";
        case birth::Problem::PlaceWithoutZone:
            return name + "missing";
        case birth::Problem::TimeSkipped:
            return name + e.typed + " did not exist in " + e.zoneName +
                   " (the clocks were put forward over it); give " + p + "zone to choose the offset";
    }
    // Reached by a problem that no case handles: the bare field name is returned.
    return name;
}

// An empty text means that there is nothing to note. b.zone is dereferenced once RepeatedTime has
// returned true, so that function must hold only for a birth whose zone is set.
std::string RepeatedTimeNote(const birth::Birth& b, bool dashed) {
    if (!birth::RepeatedTime(b)) return {};
    return lunar::IsoText(b.moment, ' ') + " occurred twice in " + b.zone->name + " (the clocks were put back); " +
           (b.zone->summerTime ? "summer time " : "the first ") + zones::OffsetText(b.zone->offsetMinutes) +
           " was taken; give " + (dashed ? "--" : "") + "zone to choose the other";
}

std::string UncertainZoneNote(const birth::Birth& b, bool dashed) {
    if (!b.zone || !b.zone->uncertain) return {};
    // The offset shown is b.zoneMinutes, the one held by the birth itself, not the offsetMinutes
    // of the zone.
    return "before 1970 the time zone database is uncertain for " + b.zone->name + ": check the offset " +
           zones::OffsetText(b.zoneMinutes) + " (" + (dashed ? "--" : "") + "zone gives another)";
}

// The range texts from here on are built from the constants in lunar, so a changed limit shows in
// the messages without an edit here.
std::string YearRange() {
    return "years " + std::to_string(lunar::kFirstYear) + " to " + std::to_string(lunar::kLastYear);
}

std::string ZoneRange(const char* between) {
    // The division drops any part of an hour, so the text is exact for limits in whole hours. The
    // minimum brings its own minus, while the plus is added by hand: limits of -720 and 840
    // minutes with " and " between them would read "-12 and +14".
    return std::to_string(lunar::kMinZoneMinutes / 60) + between + "+" + std::to_string(lunar::kMaxZoneMinutes / 60);
}

std::string LatitudeRange(const char* between) {
    // One constant serves both ends, as the range is symmetric about zero; the minus is written in
    // front of the first.
    return "-" + std::to_string(lunar::kMaxLatitudeDeg) + between + std::to_string(lunar::kMaxLatitudeDeg);
}

std::string LongitudeRange(const char* between) {
    return "-" + std::to_string(lunar::kMaxLongitudeDeg) + between + std::to_string(lunar::kMaxLongitudeDeg);
}

std::string LunarDayRange() {
    return std::to_string(lunar::kFirstLunarDay) + " to " + std::to_string(lunar::kLastLunarDay);
}

// This overload names a line left out of a place list by file, line number, reason and excerpt, so
// that the user can find it.
std::string Describe(const std::string& path, const places::SkippedLine& s) {
    return path + ", line " + std::to_string(s.line) + ": " + places::Describe(s.problem) + ": '" + s.excerpt + "'";
}

}  // namespace lunovid::cli
