// SPDX-License-Identifier: GPL-3.0-or-later
// One birth end to end, for every front end: the texts of a birth read and checked into
// a birth, the birth calculated into an answer. Errors are values: the field, what was
// wrong with it and what was typed; each front end words them in its own language.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lunovid/horoscope/interpretation.h"
#include "lunovid/horoscope/table.h"
#include "lunovid/lunar/calculation.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/places/place_index.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::birth {

enum class Field { Date, Time, Zone, Latitude, Longitude, Place, LunarDay, PlaceId };

enum class Problem {
    Missing,         // the field is needed and was not given
    NotAValue,       // not a date, time, offset, number or lunar day at all
    NoSuchDate,      // a date the calendar does not have (31.02)
    OutOfRange,      // a date, offset, latitude, longitude or lunar day outside its
                     // range (lunar/limits.h)
    NotInPlaceList,  // candidates: the nearest places' labels
    SeveralPlaces,   // candidates and places: the places of that name, told apart
    NoPlaceList,
    PlaceWithoutCoordinates,
    PlaceAndCoordinates,  // a place and coordinates given at once
    UnknownZone,          // the place's zone is not in the zone database
    PlaceWithoutZone,     // the place has no zone and none was given
    TimeSkipped,          // the place's clocks were put forward over this time
};

struct FieldError {
    Field field = Field::Date;
    Problem problem = Problem::Missing;
    std::string typed;                       // as given; for TimeSkipped the reading, YYYY-MM-DD HH:MM
    std::vector<std::string> candidates;     // places, for NotInPlaceList and SeveralPlaces
    std::string zoneName;                    // for UnknownZone and TimeSkipped
    std::vector<places::FoundPlace> places;  // for SeveralPlaces: the places themselves, best first
};

// What a front end read, as typed. Fields not given are empty optionals.
struct BirthText {
    std::optional<std::string> date, time, zone, latitude, longitude, lunarDay;
    // A place of the place list or the world atlas, by name (PlaceIndex::Meaning) or by
    // GeoNames id: gives the coordinates, and the zone's history unless a zone is given.
    std::optional<std::string> place;
    std::optional<std::string> placeId;
    // A zone's history by name, for coordinates typed or shown (the window fills the
    // boxes from a pick): it gives the offset at the birth unless a zone is given; with a
    // zone given too, that zone was filled from this history.
    std::optional<std::string> zoneName;
    // "55,75" as a decimal number: files that ";" separates, and the window.
    bool decimalComma = false;
};

struct ReadOptions {
    // The window checks the place before anything else and asks for it even with a typed
    // lunar day; the command line reads the fields in their order and needs no place then.
    bool placeFirst = false;
};

// The zone database: a zone's history by its name; null when it has none.
using ZoneLookup = std::function<std::shared_ptr<const zones::ZoneHistory>(std::string_view name)>;

struct Birth {
    lunar::LocalDateTime moment;  // the birth place's clock, seconds zero
    int zoneMinutes = 0;          // the clock minus Greenwich, east positive
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    int userLunarDay = 0;                                   // typed; 0 means computed
    bool hasTime = true, hasZone = true, hasPlace = true;   // given, or found from the place
    std::optional<places::FoundPlace> place;                // from the place list or the atlas
    std::string placeAsGiven;                               // the name as typed, for the answer's input
    std::optional<zones::PlaceZone> zone;                   // when the offset came from a zone's history
    std::shared_ptr<const zones::ZoneHistory> zoneHistory;  // the same zone, for the calendar

    double ZoneHours() const { return zoneMinutes / 60.0; }
    // The calculation's input: with a zone's history, each date of the lunation on the
    // place's civil clock of that date; else every date on the birth's offset.
    lunar::BirthInput Input() const;
};

// Reads and checks the texts. places may be null when there is no place list; zones may
// be empty when there is no zone database.
std::variant<Birth, FieldError> ReadBirth(const BirthText& text, const places::PlaceIndex* places,
                                          const ZoneLookup& zones, const ReadOptions& options = {});

// A repeated local time: the offset taken ("summer time +04:00 was taken").
bool RepeatedTime(const Birth& b);

struct Interpretation {
    bool found = false;  // a table row gave the birth date a world
    horoscope::HoroscopeResult result;
    std::array<horoscope::ResultLine, 4> lines;
};

// The table's row for the birth's date, interpreted with the lunar day.
Interpretation Interpret(const horoscope::HoroscopeRows& table, int month, int day, int lunarDay, int userLunarDay);

struct Answer {
    Birth birth;
    lunar::LunarDayResult result;             // empty when the lunar day was typed
    std::optional<lunar::Boundary> boundary;  // the nearest event that begins or ends the day
    std::optional<Interpretation> horoscope;  // with a table
    int LunarDay() const { return birth.userLunarDay != 0 ? birth.userLunarDay : result.lunarDay; }
    // The new moon or moonrise that begins or ends the lunar day lies within
    // kBoundaryWarningMinutes.
    bool NearBoundary() const { return boundary && boundary->minutes <= lunar::kBoundaryWarningMinutes; }
};

// The whole calculation: the lunar day with its check listing (unless typed), the
// boundary, and with a table the interpretation.
Answer Calculate(const Birth& birth, const horoscope::HoroscopeRows* table);

// The check listing as the window and the command line show it: the new moons of the
// year and the moonrises from the new moon on, each under its heading; a rise on a
// clock of another offset than the birth's with that offset, "1:15:00 (+04:00)".
std::vector<std::string> CheckListing(const lunar::LunarDayResult& r);

// The answer as one JSON object, "schemaVersion": 1.
std::string AnswerJson(const Answer& a);

}  // namespace lunovid::birth
