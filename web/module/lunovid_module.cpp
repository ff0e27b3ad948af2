// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's entry points: plain C functions over the birth domain. The page
// writes a request (JSON, or the bytes of a data file) into the buffer lunovid_input
// gives, calls a function, and reads its answer (JSON, or a file's text) from
// lunovid_output until the next call. The domain reads and checks every field; the page
// only words what comes back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lunovid/astro/timescale.h"
#include "lunovid/base/text.h"
#include "lunovid/birth/birth.h"
#include "lunovid/birth/calendar.h"
#include "lunovid/birth/fields.h"
#include "lunovid/birth/json.h"
#include "lunovid/birth/lunation.h"
#include "lunovid/horoscope/table.h"
#include "lunovid/lunar/local_time.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/place_index.h"
#include "lunovid/places/place_list.h"
#include "lunovid/zones/zone_table.h"
#include "request.h"

#define LUNOVID_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

using namespace lunovid;
using birth::JsonWriter;

std::string input;
std::string output;

// The world atlas's parts as the page fetches them: a part not fetched yet is an error
// (the index asks again later, and keeps nothing of it), and is noted for the page to
// fetch; a part the site does not have is no part.
class FetchedParts : public places::AtlasSource {
public:
    void Add(std::string key, std::string bytes) { parts_[std::move(key)] = std::move(bytes); }
    void Absent(std::string key) { absent_.insert(std::move(key)); }
    places::PartResult Part(const std::string& key) override {
        if (const auto it = parts_.find(key); it != parts_.end())
            return {places::PartResult::Status::kFound, it->second, {}};
        if (absent_.count(key)) return {};
        wanted_.insert(key);
        return {places::PartResult::Status::kError, {}, "the part \"" + key + "\" is not fetched yet"};
    }
    // The parts asked for and not here since the last call.
    std::set<std::string> TakeWanted() { return std::exchange(wanted_, {}); }

private:
    std::map<std::string, std::string> parts_;
    std::set<std::string> absent_;
    std::set<std::string> wanted_;
};

// What the page has handed in so far. The index is remade when the place list comes;
// the parts stay with the module.
struct Data {
    FetchedParts parts;
    places::PlaceIndex places{{}, std::make_unique<Forwarder>(parts)};
    std::optional<horoscope::RowsInMemory> rows;
    std::map<std::string, std::shared_ptr<const zones::ZoneHistory>, std::less<>> zones;

    // The index owns its source: this one hands on to the module's parts.
    struct Forwarder : places::AtlasSource {
        explicit Forwarder(FetchedParts& p) : parts(p) {}
        places::PartResult Part(const std::string& key) override { return parts.Part(key); }
        FetchedParts& parts;
    };
};
Data& TheData() {
    static Data data;
    return data;
}

birth::ZoneLookup Zones() {
    return [](std::string_view name) -> std::shared_ptr<const zones::ZoneHistory> {
        const auto& zones = TheData().zones;
        const auto it = zones.find(name);
        return it == zones.end() ? nullptr : it->second;
    };
}

const places::PlaceIndex* Places() { return &TheData().places; }

const char* FieldName(birth::Field f) {
    switch (f) {
        case birth::Field::Date:
            return "date";
        case birth::Field::Time:
            return "time";
        case birth::Field::Zone:
            return "zone";
        case birth::Field::Latitude:
            return "latitude";
        case birth::Field::Longitude:
            return "longitude";
        case birth::Field::Place:
            return "place";
        case birth::Field::LunarDay:
            return "lunarDay";
        case birth::Field::PlaceId:
            return "placeId";
    }
    return "";
}

const char* ProblemName(birth::Problem p) {
    switch (p) {
        case birth::Problem::Missing:
            return "missing";
        case birth::Problem::NotAValue:
            return "notAValue";
        case birth::Problem::NoSuchDate:
            return "noSuchDate";
        case birth::Problem::OutOfRange:
            return "outOfRange";
        case birth::Problem::NotInPlaceList:
            return "notInPlaceList";
        case birth::Problem::SeveralPlaces:
            return "severalPlaces";
        case birth::Problem::NoPlaceList:
            return "noPlaceList";
        case birth::Problem::PlaceWithoutCoordinates:
            return "placeWithoutCoordinates";
        case birth::Problem::PlaceAndCoordinates:
            return "placeAndCoordinates";
        case birth::Problem::UnknownZone:
            return "unknownZone";
        case birth::Problem::PlaceWithoutZone:
            return "placeWithoutZone";
        case birth::Problem::TimeSkipped:
            return "timeSkipped";
    }
    return "";
}

const char* KindName(zones::LocalTimeKind k) {
    switch (k) {
        case zones::LocalTimeKind::Ordinary:
            return "ordinary";
        case zones::LocalTimeKind::Skipped:
            return "skipped";
        case zones::LocalTimeKind::Repeated:
            return "repeated";
    }
    return "";
}

std::string ErrorJson(const birth::FieldError& e) {
    JsonWriter j;
    j.BeginObject().Key("error").BeginObject();
    j.Key("field").String(FieldName(e.field)).Key("problem").String(ProblemName(e.problem));
    j.Key("typed").String(e.typed);
    j.Key("candidates").BeginArray();
    for (const std::string& c : e.candidates) j.String(c);
    j.EndArray().Key("zoneName").String(e.zoneName);
    j.EndObject().EndObject();
    return j.Text();
}

// A request the page could not have meant: a fault of the page, said in English.
std::string Fault(const std::string& why) {
    JsonWriter j;
    j.BeginObject().Key("fault").String(why).EndObject();
    return j.Text();
}

void WriteZone(JsonWriter& j, const zones::PlaceZone& z) {
    j.BeginObject().Key("name").String(z.name).Key("offsetMinutes").Integer(z.offsetMinutes);
    j.Key("offset").String(zones::OffsetText(z.offsetMinutes)).Key("summerTime").Bool(z.summerTime);
    j.Key("uncertain").Bool(z.uncertain).Key("kind").String(KindName(z.kind)).EndObject();
}

// Four decimals at most, a comma between (as the window fills its boxes from a pick).
std::string CoordinateText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string t = buf;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
    for (char& c : t)
        if (c == '.') c = ',';
    return t;
}

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Places as the page lists them and fills its boxes from a pick.
void WritePlaces(JsonWriter& j, const std::vector<places::FoundPlace>& found, const char* key = "places") {
    j.Key(key).BeginArray();
    for (const places::FoundPlace& p : found) {
        j.BeginObject().Key("name").String(p.name).Key("label").String(p.label);
        j.Key("lat").StringOrNull(p.latitudeDeg.has_value(), p.latitudeDeg ? CoordinateText(*p.latitudeDeg) : "");
        j.Key("lon").StringOrNull(p.longitudeDeg.has_value(), p.longitudeDeg ? CoordinateText(*p.longitudeDeg) : "");
        j.Key("zone").String(p.zone).Key("own").Bool(p.own);
        j.Key("id").StringOrNull(p.geonamesId != 0, std::to_string(p.geonamesId)).EndObject();
    }
    j.EndArray();
}

birth::BirthText BirthTextOf(const web::Request& r) {
    birth::BirthText t;
    t.date = r.Text("date");
    t.time = r.Text("time");
    t.zone = r.Text("zone");
    t.latitude = r.Text("lat");
    t.longitude = r.Text("lon");
    t.lunarDay = r.Text("lunarDay");
    t.place = r.Text("place");
    t.placeId = r.Text("placeId");
    t.zoneName = r.Text("zoneName");
    t.decimalComma = r.Flag("decimalComma");
    if (r.Flag("asWindow")) {
        // The window's boxes: a comma in numbers, and a lunar day box holding 0 is empty.
        t.decimalComma = true;
        if (t.lunarDay && birth::ReadLunarDay(*t.lunarDay) == 0) t.lunarDay.reset();
    }
    return t;
}

birth::CalendarText CalendarTextOf(const web::Request& r) {
    birth::CalendarText t;
    t.place = r.Text("place");
    t.placeId = r.Text("placeId");
    t.latitude = r.Text("lat");
    t.longitude = r.Text("lon");
    t.zone = r.Text("zone");
    t.zoneName = r.Text("zoneName");
    t.decimalComma = r.Flag("decimalComma") || r.Flag("asWindow");
    return t;
}

struct Reading {
    std::optional<web::Request> request;
    std::string fault;
};
Reading ReadInput() {
    Reading out;
    std::string why;
    out.request = web::ParseRequest(input, &why);
    if (!out.request) out.fault = Fault("the request is not a JSON object of texts: " + why);
    return out;
}

std::variant<birth::Answer, birth::FieldError> AnswerOf(const web::Request& r) {
    const auto read = birth::ReadBirth(BirthTextOf(r), Places(), Zones(), {.placeFirst = r.Flag("asWindow")});
    if (const auto* e = std::get_if<birth::FieldError>(&read)) return *e;
    const auto& rows = TheData().rows;
    return birth::Calculate(std::get<birth::Birth>(read), rows ? &*rows : nullptr);
}

void WriteLunation(JsonWriter& j, const birth::Answer& a) {
    const auto chart = birth::Lunation(a.birth.Input(), a.result);
    if (!chart) {
        j.Null();
        return;
    }
    const birth::LunationChart& c = *chart;
    // Days from the midnight that begins the new moon's date.
    auto at = [&](double days) { return days - c.start; };
    j.BeginObject().Key("newMoon").String(lunar::MinuteText(c.newMoon));
    j.Key("lunarDay").Integer(c.lunarDay);
    j.Key("length").Number(at(c.end)).Key("newMoonAt").Number(at(c.newMoonAt));
    j.Key("nextNewMoonAt").Number(at(c.nextNewMoonAt)).Key("birthAt").Number(at(c.birthAt));
    j.Key("bands").BeginArray();
    for (const auto& b : c.bands) {
        j.BeginObject().Key("from").Number(at(b.from)).Key("to").Number(at(b.to)).Key("number").Integer(b.number);
        j.Key("birth").Bool(b.birth).EndObject();
    }
    j.EndArray().Key("dates").BeginArray();
    for (const auto& d : c.dates) {
        j.BeginObject().Key("at").Number(at(d.at)).Key("label").String(TwoDigits(d.day) + "." + TwoDigits(d.month));
        j.Key("rose").Bool(d.rose).EndObject();
    }
    j.EndArray().Key("rises").BeginArray();
    for (double r : c.rises) j.Number(at(r));
    j.EndArray().EndObject();
}

// The page's view of an answer: the answer itself and what the window shows beside it.
std::string BirthView(const birth::Answer& a, bool checkListing) {
    JsonWriter j;
    j.BeginObject();
    const lunar::LocalDateTime& m = a.birth.moment;
    // A typed lunar day needs neither a time nor a zone: what was not given is not shown.
    j.Key("birth").String(a.birth.hasTime ? lunar::MinuteText(m) : lunar::ListingText(m, true));
    j.Key("offset").StringOrNull(a.birth.hasZone, zones::OffsetText(a.birth.zoneMinutes));
    j.Key("lunarDay").Integer(a.LunarDay());
    j.Key("found").Bool(a.horoscope && a.horoscope->found);
    j.Key("lines").BeginArray();
    if (a.horoscope) {
        for (const horoscope::ResultLine& l : a.horoscope->lines) {
            j.BeginObject().Key("text").String(l.text).Key("pointSize").Integer(l.pointSize);
            j.Key("color").String(horoscope::ColorName(l.color)).Key("bold").Bool(l.bold).EndObject();
        }
    }
    j.EndArray();
    j.Key("boundary");
    if (a.NearBoundary()) {
        const lunar::Boundary& b = *a.boundary;
        j.BeginObject().Key("minutes").Integer(b.minutes);
        j.Key("event").String(b.event == lunar::Boundary::Event::NewMoon ? "newMoon" : "moonrise");
        j.Key("when").String(lunar::MinuteText(b.moment));
        j.EndObject();
    } else {
        j.Null();
    }
    j.Key("listing");
    if (checkListing && a.birth.userLunarDay == 0) {
        j.BeginArray();
        for (const std::string& l : birth::CheckListing(a.result)) j.String(l);
        j.EndArray();
    } else {
        j.Null();
    }
    j.Key("hasLunation").Bool(a.birth.userLunarDay == 0 && a.result.precedingNewMoon.has_value());
    j.EndObject();
    // The answer as the command line's --json gives it, whole.
    std::string view = j.Text();
    view.insert(1, "\"answer\":" + birth::AnswerJson(a) + ",");
    return view;
}

std::variant<birth::CalendarWhere, birth::FieldError> WhereOf(const web::Request& r) {
    return birth::ReadCalendarPlace(CalendarTextOf(r), Places(), Zones());
}

std::optional<std::int64_t> Seconds(const web::Request& r, std::string_view key) {
    const auto t = r.Text(key);
    if (!t || t->empty() || t->size() > 15) return std::nullopt;
    std::int64_t v = 0;
    for (char c : *t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

double MjdOfUnix(std::int64_t seconds) { return static_cast<double>(seconds) / 86400.0 + astro::kUnixEpochMjd; }

}  // namespace

// A buffer of `size` bytes for the next request.
LUNOVID_EXPORT(lunovid_input) char* LunovidInput(std::int32_t size) {
    input.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return input.data();
}
LUNOVID_EXPORT(lunovid_output) const char* LunovidOutput() { return output.data(); }
LUNOVID_EXPORT(lunovid_output_size) std::int32_t LunovidOutputSize() {
    return static_cast<std::int32_t>(output.size());
}

// The place list: the bytes of atlas.ini.
LUNOVID_EXPORT(lunovid_load_places) void LunovidLoadPlaces() {
    places::PlaceList list = places::ReadPlaceList(input);
    JsonWriter j;
    j.BeginObject().Key("places").Integer(static_cast<long long>(list.places.size())).Key("skipped").BeginArray();
    for (const places::SkippedLine& s : list.skipped) j.BeginObject().Key("line").Integer(s.line).EndObject();
    j.EndArray().EndObject();
    TheData().places = places::PlaceIndex(std::move(list.places), std::make_unique<Data::Forwarder>(TheData().parts));
    output = j.Text();
}

// The horoscope table's rows: the text of horoscope.csv.
LUNOVID_EXPORT(lunovid_load_rows) void LunovidLoadRows() {
    horoscope::RowsReading reading = horoscope::ReadHoroscopeCsv(input);
    JsonWriter j;
    if (!reading.error.empty()) {
        output = j.BeginObject().Key("error").String(reading.error).EndObject().Text();
        return;
    }
    j.BeginObject().Key("rows").Integer(static_cast<long long>(reading.rows.size())).EndObject();
    TheData().rows.emplace(std::move(reading.rows));
    output = j.Text();
}

// Zone histories: a zone table's text (zone_table.h).
LUNOVID_EXPORT(lunovid_load_zones) void LunovidLoadZones() {
    zones::ZoneTableReading reading = zones::ReadZoneTable(input);
    JsonWriter j;
    j.BeginObject();
    if (reading.error) {
        j.Key("error").BeginObject().Key("problem").Integer(static_cast<int>(reading.error->problem));
        j.Key("line").Integer(reading.error->line).EndObject();
    } else {
        j.Key("zones").BeginArray();
        for (auto& [name, zone] : reading.zones) {
            j.String(name);
            TheData().zones[name] = std::move(zone);
        }
        j.EndArray();
    }
    output = j.EndObject().Text();
}

// A part of the world atlas: the input holds its key (keyLength bytes), then its bytes;
// with absent, the site has no such part.
LUNOVID_EXPORT(lunovid_add_part) void LunovidAddPart(std::int32_t keyLength, std::int32_t absent) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(keyLength < 0 ? 0 : keyLength), input.size());
    if (absent != 0) {
        TheData().parts.Absent(input.substr(0, n));
    } else {
        TheData().parts.Add(input.substr(0, n), input.substr(n));
    }
    output.clear();
}

// The atlas's parts the calls since the last time asked for and did not have: a JSON
// array of keys. The page fetches them and asks again; until then a place of the atlas
// may be missing from an answer.
LUNOVID_EXPORT(lunovid_wanted_parts) void LunovidWantedParts() {
    JsonWriter j;
    j.BeginArray();
    for (const std::string& key : TheData().parts.TakeWanted()) j.String(key);
    output = j.EndArray().Text();
}

// {"text"}: the places found as the user types, through the one index of the place list
// and the world atlas, best first, and "nearest": names a typo away that are likelier.
LUNOVID_EXPORT(lunovid_search) void LunovidSearch() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const places::PlaceSearch found = TheData().places.Find(in.request->Text("text").value_or(""));
    JsonWriter j;
    j.BeginObject();
    WritePlaces(j, found.places);
    WritePlaces(j, found.nearest, "nearest");
    output = j.EndObject().Text();
}

// {"text"}: what a name left in the place box means, as the window reads it before a
// calculation: {"kind": "one", "several" or "none", "places", "nearest"}.
LUNOVID_EXPORT(lunovid_meaning) void LunovidMeaning() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const places::PlaceMeaning meaning = TheData().places.Meaning(in.request->Text("text").value_or(""));
    JsonWriter j;
    j.BeginObject().Key("kind").String(meaning.kind == places::PlaceMeaning::Kind::One       ? "one"
                                       : meaning.kind == places::PlaceMeaning::Kind::Several ? "several"
                                                                                             : "none");
    WritePlaces(j, meaning.places);
    j.Key("nearest").BeginArray();
    for (const std::string& n : meaning.nearest) j.String(n);
    output = j.EndArray().EndObject().Text();
}

// {"zone", "date", "time"}: the offset of a place's clock for that reading, as the
// window shows it beside the difference to Greenwich. "known" is false for a zone not
// handed in, "read" false for a date or time that cannot be read.
LUNOVID_EXPORT(lunovid_zone_of_place) void LunovidZoneOfPlace() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const web::Request& r = *in.request;
    const auto zone = Zones()(r.Text("zone").value_or(""));
    JsonWriter j;
    j.BeginObject().Key("known").Bool(zone != nullptr);
    if (zone) {
        // The date and time read as a birth's are; the offset from the history at them.
        const auto date = birth::ReadDate(r.Text("date").value_or(""));
        const auto time = birth::ReadTime(r.Text("time").value_or(""));
        const bool read = date && time && date->year >= birth::kFirstYear && date->year <= birth::kLastYear &&
                          lunar::IsValidDate(date->year, date->month, date->day);
        j.Key("read").Bool(read);
        if (read) {
            j.Key("zone");
            WriteZone(j, zones::ZoneOfPlace(*zone, {date->year, date->month, date->day, time->hour, time->minute}));
        }
    }
    output = j.EndObject().Text();
}

// A birth's texts → the answer JSON of the command line's --json, or {"error"}.
LUNOVID_EXPORT(lunovid_answer) void LunovidAnswer() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto a = AnswerOf(*in.request);
    output = std::holds_alternative<birth::FieldError>(a) ? ErrorJson(std::get<birth::FieldError>(a))
                                                          : birth::AnswerJson(std::get<birth::Answer>(a));
}

// A birth's texts → what the page shows: {"answer", "birth", "offset", "lunarDay",
// "found", "lines", "boundary", "listing", "hasLunation"}.
LUNOVID_EXPORT(lunovid_birth) void LunovidBirth() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto a = AnswerOf(*in.request);
    output = std::holds_alternative<birth::FieldError>(a)
                 ? ErrorJson(std::get<birth::FieldError>(a))
                 : BirthView(std::get<birth::Answer>(a), in.request->Flag("checkListing"));
}

// The same texts → the numbers of the lunation's picture, or null (a typed lunar day);
// asked for when the picture is shown.
LUNOVID_EXPORT(lunovid_lunation) void LunovidLunation() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto a = AnswerOf(*in.request);
    JsonWriter j;
    if (const auto* answer = std::get_if<birth::Answer>(&a); answer && answer->birth.userLunarDay == 0) {
        WriteLunation(j, *answer);
    } else {
        j.Null();
    }
    output = j.Text();
}

// A place ({"place"} or {"lat", "lon", "zone"}, "zoneName") and a span ("2027-03",
// "2027") → the calendar JSON of the command line's --calendar --json.
LUNOVID_EXPORT(lunovid_calendar) void LunovidCalendar() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto where = WhereOf(*in.request);
    if (const auto* e = std::get_if<birth::FieldError>(&where)) {
        output = ErrorJson(*e);
        return;
    }
    const auto& w = std::get<birth::CalendarWhere>(where);
    const auto span = birth::ParseCalendarSpan(in.request->Text("span").value_or(""));
    if (!span) {
        output = Fault("the span is neither YYYY-MM nor YYYY");
        return;
    }
    output =
        birth::CalendarJson(w, span->first, span->second, lunar::LunarDaysOfSpan(w.where, span->first, span->second));
}

// The same place and a month ("span": "2027-03"; or the month of "date", a birth's date
// as typed, else of "today") → its grid: {"place", "zoneName", "fixedOffset", "year",
// "month", "firstWeekday", "days"}.
LUNOVID_EXPORT(lunovid_month) void LunovidMonth() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto where = WhereOf(*in.request);
    if (const auto* e = std::get_if<birth::FieldError>(&where)) {
        output = ErrorJson(*e);
        return;
    }
    const auto& w = std::get<birth::CalendarWhere>(where);
    std::string month = in.request->Text("span").value_or("");
    if (month.empty()) {
        // The month of the date typed, when it is a date; else "today" (the page's clock).
        const auto d = birth::ReadDate(in.request->Text("date").value_or(""));
        if (d && d->year >= birth::kFirstYear && d->year <= birth::kLastYear &&
            lunar::IsValidDate(d->year, d->month, d->day)) {
            month = lunar::IsoText(*d).substr(0, 7);
        } else {
            month = in.request->Text("today").value_or("");
        }
    }
    const auto span = birth::ParseCalendarSpan(month);
    if (!span || month.size() != 7) {
        // Beyond the calendar's years (turning the months), or no month at all.
        output = ErrorJson({birth::Field::Date, birth::Problem::OutOfRange, month, {}, {}, {}});
        return;
    }
    const std::vector<birth::GridDay> grid = birth::MonthGrid(
        lunar::LunarDaysOfSpan(w.where, span->first, span->second), span->first.year, span->first.month);
    JsonWriter j;
    j.BeginObject().Key("place").String(w.Description()).Key("zoneName").String(w.zoneName);
    // A zone typed is a fixed offset ("UTC+03:00"); without one the history's name.
    const auto typedZone = in.request->Text("zone");
    const bool fixed = typedZone && !base::TrimBlanks(*typedZone).empty();
    j.Key("fixedOffset").StringOrNull(fixed, fixed ? w.zoneName.substr(3) : "");
    j.Key("year").Integer(span->first.year).Key("month").Integer(span->first.month);
    // Monday 0 ... Sunday 6: where the month's first date stands in a week's row.
    const double mjd = astro::CalendarToMjd(span->first.year, span->first.month, 1, 0, 0, 0.0);
    j.Key("firstWeekday").Integer(((static_cast<long long>(std::floor(mjd)) + 2) % 7 + 7) % 7);
    j.Key("days").BeginArray();
    for (const birth::GridDay& d : grid) {
        j.BeginObject().Key("day").Integer(d.day).Key("inForce").Integer(d.inForce).Key("starts").BeginArray();
        for (const birth::GridDay::Start& s : d.starts) {
            j.BeginObject().Key("number").Integer(s.number);
            j.Key("time").String(TwoDigits(s.hour) + ":" + TwoDigits(s.minute)).Key("newMoon").Bool(s.newMoon);
            j.EndObject();
        }
        j.EndArray().EndObject();
    }
    output = j.EndArray().EndObject().Text();
}

// The same place, a span and "now" (seconds since 1970, the stamp) → the iCalendar
// text, or {"error"}.
LUNOVID_EXPORT(lunovid_ics) void LunovidIcs() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto where = WhereOf(*in.request);
    if (const auto* e = std::get_if<birth::FieldError>(&where)) {
        output = ErrorJson(*e);
        return;
    }
    const auto& w = std::get<birth::CalendarWhere>(where);
    const auto span = birth::ParseCalendarSpan(in.request->Text("span").value_or(""));
    const auto now = Seconds(*in.request, "now");
    if (!span || !now) {
        output = Fault("a span YYYY-MM or YYYY and now (seconds) are needed");
        return;
    }
    output = birth::IcsText(lunar::LunarDaysOfSpan(w.where, span->first, span->second),
                            "Лунные дни: " + w.Description(), birth::PlaceKey(w), birth::UtcStamp(MjdOfUnix(*now)));
}

// The same place and "now" → the lunar day now, as the command line's --today --json.
LUNOVID_EXPORT(lunovid_today) void LunovidToday() {
    const Reading in = ReadInput();
    if (!in.request) {
        output = in.fault;
        return;
    }
    const auto where = WhereOf(*in.request);
    if (const auto* e = std::get_if<birth::FieldError>(&where)) {
        output = ErrorJson(*e);
        return;
    }
    const auto& w = std::get<birth::CalendarWhere>(where);
    const auto nowSeconds = Seconds(*in.request, "now");
    if (!nowSeconds) {
        output = Fault("now (seconds since 1970) is needed");
        return;
    }
    const auto day = birth::LunarDayAtNow(w, *nowSeconds);
    output = day ? birth::TodayJson(w, *nowSeconds, *day) : Fault("the lunar day could not be found");
}
