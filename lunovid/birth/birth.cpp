// SPDX-License-Identifier: GPL-3.0-or-later
#include "birth.h"

#include <charconv>
#include <cmath>

#include "lunovid/base/text.h"
#include "lunovid/birth/fields.h"
#include "lunovid/birth/json.h"
#include "lunovid/lunar/listings.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::birth {

namespace {

using Reading = std::variant<Birth, FieldError>;

bool Given(const std::optional<std::string>& f) { return f && !base::TrimBlanks(*f).empty(); }

FieldError Error(Field field, Problem problem, const std::optional<std::string>& typed = std::nullopt) {
    return {field, problem, typed ? std::string(base::TrimBlanks(*typed)) : std::string(), {}, {}, {}};
}

// A coordinate box: missing, not a number, or outside its range.
std::optional<FieldError> ReadCoordinateField(const std::optional<std::string>& text, Field field, double limit,
                                              bool decimalComma, double& out) {
    if (!Given(text)) return Error(field, Problem::Missing);
    const auto v = ReadDegrees(*text, decimalComma);
    if (!v) return Error(field, Problem::NotAValue, text);
    // The limits themselves are allowed. out is written after the last check, so a refused box
    // leaves it as it was.
    if (std::fabs(*v) > limit) return Error(field, Problem::OutOfRange, text);
    out = *v;
    return std::nullopt;
}

// The place of the list or the atlas by its name or id: its coordinates, and its zone
// for what follows.
std::optional<FieldError> ReadPlace(const BirthText& t, const places::PlaceIndex* index, Birth& b) {
    const std::optional<std::string>& typed = Given(t.place) ? t.place : t.placeId;
    const Field field = Given(t.place) ? Field::Place : Field::PlaceId;
    // Two sources for one place are refused, whether coordinates beside a name or an id, or a name
    // beside an id, instead of letting one silently win over the other.
    if (Given(t.latitude) || Given(t.longitude)) return Error(field, Problem::PlaceAndCoordinates, typed);
    if (Given(t.place) && Given(t.placeId)) return Error(field, Problem::PlaceAndCoordinates, typed);
    if (!index) return Error(field, Problem::NoPlaceList, typed);
    places::PlaceMeaning meaning;
    if (Given(t.placeId)) {
        const std::string_view digits = base::TrimBlanks(*t.placeId);
        std::uint32_t id = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // The id must be digits to its last character: 12a stops at a, +5 does not start a number,
        // 5000000000 overflows 32 bits, and 0 is refused as an id.
        if (ec != std::errc() || end != digits.data() + digits.size() || id == 0)
            return Error(field, Problem::NotAValue, typed);
        meaning = index->ById(id);
    } else {
        meaning = index->Meaning(*t.place);
    }
    if (meaning.kind == places::PlaceMeaning::Kind::None) {
        FieldError e = Error(field, Problem::NotInPlaceList, typed);
        e.candidates = std::move(meaning.nearest);
        return e;
    }
    if (meaning.kind == places::PlaceMeaning::Kind::Several) {
        FieldError e = Error(field, Problem::SeveralPlaces, typed);
        for (const places::FoundPlace& p : meaning.places) e.candidates.push_back(p.label);
        e.places = std::move(meaning.places);
        return e;
    }
    places::FoundPlace& p = meaning.places.front();
    if (!p.latitudeDeg || !p.longitudeDeg) return Error(field, Problem::PlaceWithoutCoordinates, typed);
    b.latitudeDeg = *p.latitudeDeg;
    b.longitudeDeg = *p.longitudeDeg;
    b.placeAsGiven = *typed;
    b.place = std::move(p);
    return std::nullopt;
}

// The offset: typed, or from the zone's history at the birth.
std::optional<FieldError> ReadZone(const BirthText& t, const ZoneLookup& zones, Birth& b) {
    std::string history = t.zoneName ? *t.zoneName : std::string();
    // The zone of a place found in the list or the atlas wins over the name in zoneName, which is
    // why ReadWhere has to run first.
    if (b.place && !b.place->zone.empty()) history = b.place->zone;
    // A typed offset is used as it is, without ZoneOfPlace, so b.zone stays unset: AnswerJson then
    // writes no placeZone and RepeatedTime is false.
    if (Given(t.zone)) {
        const auto minutes = ReadZoneMinutes(*t.zone, t.decimalComma);
        if (!minutes) return Error(Field::Zone, Problem::NotAValue, t.zone);
        if (*minutes < kMinZoneMinutes || *minutes > kMaxZoneMinutes)
            return Error(Field::Zone, Problem::OutOfRange, t.zone);
        b.zoneMinutes = *minutes;
        // A zone shown beside a picked place was filled from its history: keep the history.
        if (t.zoneName && zones) b.zoneHistory = zones(*t.zoneName);
        return std::nullopt;
    }
    if (history.empty()) {
        // With a typed lunar day Calculate skips the astronomy, so the offset may be missing;
        // hasZone then makes InputJson write null.
        if (b.userLunarDay != 0) {
            b.hasZone = false;
            return std::nullopt;
        }
        return Error(Field::Zone, Problem::Missing);
    }
    auto zone = zones ? zones(history) : nullptr;
    if (!zone) {
        FieldError e = Error(Field::Zone, Problem::UnknownZone);
        e.zoneName = history;
        return e;
    }
    // Looks the offset up at the birth's date and time, so b.moment must be complete before this.
    const zones::PlaceZone z = zones::ZoneOfPlace(*zone, b.moment);
    // A clock time that the zone jumped over is refused when it was typed. Without a typed time
    // the hour in the moment is not something the user stated, so the offset found is used.
    if (z.kind == zones::LocalTimeKind::Skipped && b.hasTime) {
        FieldError e = Error(Field::Time, Problem::TimeSkipped);
        e.typed = lunar::IsoText(b.moment, ' ');
        e.zoneName = history;
        return e;
    }
    b.zoneMinutes = z.offsetMinutes;
    b.zone = z;
    b.zoneHistory = std::move(zone);
    return std::nullopt;
}

// An empty box leaves userLunarDay untouched, and the other steps read 0 as not typed. It is read
// before the other fields because the time, the place and the zone can be left out once it is set.
std::optional<FieldError> ReadLunarDayField(const BirthText& t, Birth& b) {
    if (!Given(t.lunarDay)) return std::nullopt;
    const auto day = ReadLunarDay(*t.lunarDay);
    if (!day) return Error(Field::LunarDay, Problem::NotAValue, t.lunarDay);
    // A lunar day that does not exist has no world: never shown as a result.
    if (*day < lunar::kFirstLunarDay || *day > lunar::kLastLunarDay)
        return Error(Field::LunarDay, Problem::OutOfRange, t.lunarDay);
    b.userLunarDay = *day;
    return std::nullopt;
}

std::optional<FieldError> ReadDateField(const BirthText& t, Birth& b) {
    if (!Given(t.date)) return Error(Field::Date, Problem::Missing);
    const auto d = ReadDate(*t.date);
    if (!d) return Error(Field::Date, Problem::NotAValue, t.date);
    // Checked in order of how much was understood: unreadable text, then a year outside the range,
    // then a day the month lacks, such as 30 February.
    if (d->year < kFirstYear || d->year > kLastYear) return Error(Field::Date, Problem::OutOfRange, t.date);
    if (!lunar::IsValidDate(d->year, d->month, d->day)) return Error(Field::Date, Problem::NoSuchDate, t.date);
    // Replaces the whole moment, hour and minute included, so the time has to be read after the
    // date.
    b.moment = *d;
    return std::nullopt;
}

std::optional<FieldError> ReadTimeField(const BirthText& t, Birth& b) {
    if (!Given(t.time)) {
        if (b.userLunarDay != 0) {
            b.hasTime = false;
            return std::nullopt;
        }
        return Error(Field::Time, Problem::Missing);
    }
    const auto time = ReadTime(*t.time);
    if (!time) return Error(Field::Time, Problem::NotAValue, t.time);
    b.moment.hour = time->hour;
    b.moment.minute = time->minute;
    return std::nullopt;
}

// The place: a name of the list, or both coordinates. Without either, a typed lunar
// day needs none.
std::optional<FieldError> ReadWhere(const BirthText& t, const places::PlaceIndex* index, Birth& b) {
    if (Given(t.place) || Given(t.placeId)) return ReadPlace(t, index, b);
    // Both boxes must be empty for this: a readable latitude alone, even with a typed lunar day,
    // goes on to the checks below and is answered with a missing longitude.
    if (!Given(t.latitude) && !Given(t.longitude) && b.userLunarDay != 0) {
        b.hasPlace = false;
        return std::nullopt;
    }
    if (auto e =
            ReadCoordinateField(t.latitude, Field::Latitude, lunar::kMaxLatitudeDeg, t.decimalComma, b.latitudeDeg))
        return e;
    return ReadCoordinateField(t.longitude, Field::Longitude, lunar::kMaxLongitudeDeg, t.decimalComma, b.longitudeDeg);
}

}  // namespace

// Fills the birth field by field and returns the first error. The order matters: the lunar day
// decides what may be left out, the date sets the moment, the time completes it, the place may
// supply a zone, and ReadZone needs the moment and the place together.
std::variant<Birth, FieldError> ReadBirth(const BirthText& text, const places::PlaceIndex* places,
                                          const ZoneLookup& zones, const ReadOptions& options) {
    Birth b;
    // With placeFirst a place or both coordinates are demanded even when a lunar day is typed,
    // which ReadWhere alone would let pass without them.
    if (options.placeFirst && !Given(text.place) && !Given(text.placeId)) {
        // Both boxes empty, then each: the place is asked for before anything else.
        if (!Given(text.latitude) && !Given(text.longitude)) return Error(Field::Place, Problem::Missing);
        if (!Given(text.latitude)) return Error(Field::Latitude, Problem::Missing);
        if (!Given(text.longitude)) return Error(Field::Longitude, Problem::Missing);
    }
    if (auto e = ReadLunarDayField(text, b)) return *e;
    if (auto e = ReadDateField(text, b)) return *e;
    if (auto e = ReadTimeField(text, b)) return *e;
    if (auto e = ReadWhere(text, places, b)) return *e;
    if (auto e = ReadZone(text, zones, b)) return *e;
    return b;
}

lunar::BirthInput Birth::Input() const {
    return {moment, ZoneHours(), latitudeDeg, longitudeDeg,
            zoneHistory ? zones::CivilClockOf(zoneHistory) : lunar::ZoneAt()};
}

bool RepeatedTime(const Birth& b) { return b.zone && b.zone->kind == zones::LocalTimeKind::Repeated; }

Interpretation Interpret(const horoscope::HoroscopeRows& table, int month, int day, int lunarDay, int userLunarDay) {
    const auto row = table.Find(month, day);
    Interpretation out;
    // A date without a row goes on with empty texts. found then follows the birth world in the
    // result, so a row whose world comes out empty counts as not found as well.
    out.result = horoscope::Interpret(row ? row->world : std::string(), row ? row->circle : std::string(), lunarDay);
    out.found = !out.result.birthDateWorld.empty();
    out.lines = horoscope::ResultLines(out.result, userLunarDay);
    return out;
}

// Computes the lunar day when userLunarDay is 0; a typed one skips the astronomy and leaves result
// and boundary at their defaults. The horoscope comes last because it takes LunarDay() from the
// filled answer, and a null table leaves it out.
Answer Calculate(const Birth& birth, const horoscope::HoroscopeRows* table) {
    Answer a;
    a.birth = birth;
    if (birth.userLunarDay == 0) {
        a.result = lunar::CalculateLunarDay(birth.Input(), {.checkListing = true});
        a.boundary = lunar::NearestBoundary(a.result, birth.moment);
    }
    if (table) a.horoscope = Interpret(*table, birth.moment.month, birth.moment.day, a.LunarDay(), birth.userLunarDay);
    return a;
}

// The lines run as a heading, the values under it and a line of one space, first for the new
// moons, then for the moonrises.
std::vector<std::string> CheckListing(const lunar::LunarDayResult& r) {
    std::vector<std::string> lines{"новолуния расчетного года"};
    for (std::string& l : lunar::NewMoonLines(r.newMoons)) lines.push_back(std::move(l));
    lines.emplace_back(" ");
    lines.emplace_back("восходы лун от ближайшего новолуния");
    for (std::string& l : lunar::MoonriseLines(r.moonrises, r.zoneMinutes)) lines.push_back(std::move(l));
    lines.emplace_back(" ");
    return lines;
}

namespace {

// What was given, each input not given null.
void InputJson(JsonWriter& j, const Birth& b) {
    // The slices rely on a ten-character date and one separator: 1985-03-07T14:05 gives 1985-03-07
    // and, from index 11, 14:05.
    const std::string iso = lunar::IsoText(b.moment);
    j.Key("input").BeginObject();
    j.Key("date").String(iso.substr(0, 10));
    j.Key("time").StringOrNull(b.hasTime, iso.substr(11));
    j.Key("birth").StringOrNull(b.hasTime, iso);
    j.Key("zone");
    b.hasZone ? j.Number(b.ZoneHours()) : j.Null();
    j.Key("lat");
    b.hasPlace ? j.Number(b.latitudeDeg) : j.Null();
    j.Key("lon");
    b.hasPlace ? j.Number(b.longitudeDeg) : j.Null();
    j.Key("place").StringOrNull(!b.placeAsGiven.empty(), b.placeAsGiven);
    j.Key("lunarDay");
    b.userLunarDay ? j.Integer(b.userLunarDay) : j.Null();
    j.EndObject();
}

// The offset's source when it came from the place's zone: which zone, summer time or
// not, and whether the database is sure of it there (before 1970 in the former USSR).
void PlaceZoneJson(JsonWriter& j, const zones::PlaceZone& z) {
    j.Key("placeZone").BeginObject().Key("name").String(z.name);
    j.Key("summerTime").Bool(z.summerTime).Key("uncertain").Bool(z.uncertain).EndObject();
}

// One date of the listing: every rise of the date, "time" the one that counts. Each on
// the date's own clock: where that is not the birth's, "zones" gives its offsets.
void MoonriseJson(JsonWriter& j, const lunar::MoonriseEntry& e, int birthZoneMinutes) {
    const std::string at = lunar::IsoText(e.moment);
    j.BeginObject().Key("date").String(at.substr(0, 10));
    j.Key("time").StringOrNull(e.rose, at.substr(11));
    j.Key("rises").BeginArray();
    bool otherClock = false;
    for (int k = 0; k < e.riseCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        const lunar::TimeFields t = lunar::StoredRiseTime(lunar::RoundedTime(e.riseHours[slot]));
        char hm[8];
        std::snprintf(hm, sizeof hm, "%02d:%02d", t.hour, t.minute);
        j.String(hm);
        // One rise on a different offset is enough to write zones, which then has an entry for
        // each rise, at the same index.
        otherClock |= e.riseZoneMinutes[slot] != birthZoneMinutes;
    }
    j.EndArray();
    if (otherClock) {
        j.Key("zones").BeginArray();
        for (int k = 0; k < e.riseCount; ++k) j.Number(e.riseZoneMinutes[static_cast<std::size_t>(k)] / 60.0);
        j.EndArray();
    }
    j.EndObject();
}

// The new moons, the moonrises and the boundary of a computed lunar day.
void AstronomyJson(JsonWriter& j, const Answer& a) {
    const lunar::LunarDayResult& r = a.result;
    j.Key("newMoons").BeginArray();
    for (const lunar::LocalDateTime& n : r.newMoons.newMoons) j.String(lunar::IsoText(n));
    j.EndArray();
    // Both arguments are evaluated before the call, so the optional is tested again before it is
    // dereferenced.
    j.Key("precedingNewMoon")
        .StringOrNull(r.precedingNewMoon.has_value(), r.precedingNewMoon ? lunar::IsoText(*r.precedingNewMoon) : "");
    j.Key("moonrises").BeginArray();
    for (const lunar::MoonriseEntry& e : r.moonrises) MoonriseJson(j, e, r.zoneMinutes);
    j.EndArray();
    j.Key("boundaryMinutes");
    a.boundary ? j.Integer(a.boundary->minutes) : j.Null();
}

void HoroscopeJson(JsonWriter& j, const Interpretation& i) {
    const horoscope::HoroscopeResult& h = i.result;
    j.Key("birthWorld").String(h.birthDateWorld).Key("circle").String(h.circle);
    j.Key("lunarDayWorld").String(h.lunarDayWorld).Key("resultWorld").String(h.resultWorld);
    // The texts without the window's padding.
    j.Key("resultLines").BeginArray();
    for (const horoscope::ResultLine& l : i.lines) {
        const std::string_view t = l.text;
        // A line of spaces stays in the array as an empty string. For two spaces followed by ab,
        // first is 2 and the last position is 3, so 3 - 2 + 1 = 2 characters are kept.
        const auto first = t.find_first_not_of(' ');
        j.String(first == std::string_view::npos ? std::string_view()
                                                 : t.substr(first, t.find_last_not_of(' ') - first + 1));
    }
    j.EndArray();
}

}  // namespace

// The helpers write into the object opened here, so their calls must stay between BeginObject and
// EndObject, and their order is the order of the keys. placeZone and the horoscope's keys are left
// out when there is nothing to show, whereas InputJson writes null for a missing input.
std::string AnswerJson(const Answer& a) {
    JsonWriter j;
    j.BeginObject().Key("schemaVersion").Integer(1);
    InputJson(j, a.birth);
    if (a.birth.zone) PlaceZoneJson(j, *a.birth.zone);
    // The same test as in Calculate: with a typed lunar day the result was not computed, so its
    // keys are left out.
    if (a.birth.userLunarDay == 0) AstronomyJson(j, a);
    j.Key("lunarDay").Integer(a.LunarDay());
    if (a.horoscope) HoroscopeJson(j, *a.horoscope);
    j.EndObject();
    return j.Text();
}

}  // namespace lunovid::birth
