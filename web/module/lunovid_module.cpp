// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's entry points: plain C functions over the birth domain. The page
// writes a request (JSON, or the bytes of a data file) into the buffer lunovid_input
// gives, calls a function, and reads its answer (JSON, or a file's text) from
// lunovid_output until the next call. The domain reads and checks every field, and the
// wording room words every answer and error: the page shows the texts it is handed.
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
#include "lunovid/wording/answer.h"
#include "lunovid/wording/calendar.h"
#include "lunovid/wording/problems.h"
#include "lunovid/wording/texts.h"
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

// The error with the message the page shows at its field.
std::string ErrorJson(const birth::FieldError& e, std::string_view message) {
    JsonWriter j;
    j.BeginObject().Key("error").BeginObject();
    j.Key("field").String(FieldName(e.field)).Key("problem").String(ProblemName(e.problem));
    j.Key("typed").String(e.typed);
    j.Key("candidates").BeginArray();
    for (const std::string& c : e.candidates) j.String(c);
    j.EndArray().Key("zoneName").String(e.zoneName).Key("message").String(message);
    j.EndObject().EndObject();
    return j.Text();
}
std::string ErrorJson(const birth::FieldError& e) { return ErrorJson(e, wording::FieldErrorText(e)); }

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
    j.BeginObject().Key("title").String(wording::LunationTitle(c));
    j.Key("legend").BeginArray();
    for (const std::string_view text : wording::text::kLunationLegend) j.String(text);
    j.EndArray().Key("birthLabel").String(wording::text::kLunationBirth);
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

// The place as the page's boxes show it: "shownLabel" (the label of the place picked, while
// its coordinates are as filled in), "shownLat", "shownLon".
struct Shown {
    std::string label, latitude, longitude;
};
Shown ShownOf(const web::Request& r) {
    return {r.Text("shownLabel").value_or(""), r.Text("shownLat").value_or(""), r.Text("shownLon").value_or("")};
}

// The page's view of an answer: the answer itself and what the window shows with it.
std::string BirthView(const birth::Answer& a, const web::Request& r) {
    const Shown shown = ShownOf(r);
    JsonWriter j;
    j.BeginObject();
    j.Key("heading").String(
        wording::BirthLine(a.birth, wording::PlaceShown(shown.label, shown.latitude, shown.longitude)));
    j.Key("lunarDay").Integer(a.LunarDay());
    j.Key("lines").BeginArray();
    if (a.horoscope) {
        for (const horoscope::ResultLine& l : a.horoscope->lines) {
            j.BeginObject().Key("text").String(l.text).Key("pointSize").Integer(l.pointSize);
            j.Key("color").String(horoscope::ColorName(l.color)).Key("bold").Bool(l.bold).EndObject();
        }
    }
    j.EndArray();
    const auto warning = wording::BoundaryWarning(a);
    j.Key("warning").StringOrNull(warning.has_value(), warning.value_or(""));
    // Without the table (it did not come), the lunar day alone, and why.
    j.Key("withoutTable");
    if (!a.horoscope) {
        j.BeginArray().String(wording::LunarDayLine(a.LunarDay())).String(wording::text::kTableNotLoaded).EndArray();
    } else {
        j.Null();
    }
    j.Key("notFound").StringOrNull(a.horoscope && !a.horoscope->found, wording::text::kNoTableRow);
    j.Key("listing");
    if (r.Flag("checkListing") && a.birth.userLunarDay == 0) {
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

// The place of a calendar. Coordinates half given are asked for as the window asks for
// them, before anything else is read.
std::variant<birth::CalendarWhere, std::string> WhereOf(const web::Request& r) {
    const birth::CalendarText t = CalendarTextOf(r);
    auto given = [](const std::optional<std::string>& f) { return f && !base::TrimBlanks(*f).empty(); };
    if (!given(t.place) && !given(t.placeId) && (!given(t.latitude) || !given(t.longitude))) {
        const birth::Field missing = given(t.latitude) ? birth::Field::Longitude : birth::Field::Latitude;
        return ErrorJson({missing, birth::Problem::Missing, {}, {}, {}, {}}, wording::text::kCalendarNeedsPlace);
    }
    auto read = birth::ReadCalendarPlace(t, Places(), Zones());
    if (const auto* e = std::get_if<birth::FieldError>(&read)) return ErrorJson(*e);
    return std::get<birth::CalendarWhere>(std::move(read));
}

// "Москва, Россия, широта 55,75, долгота 37,6167, часовой пояс Europe/Moscow".
std::string CalendarPlaceShown(const birth::CalendarWhere& w, const web::Request& r, bool fixed) {
    const Shown shown = ShownOf(r);
    // A fixed offset's clock reads the same at any moment.
    const int minutes = static_cast<int>(std::lround(w.where.zone(0.0) * 60.0));
    return wording::CalendarPlace(shown.label, shown.latitude, shown.longitude, fixed ? "" : w.zoneName, minutes);
}

void WriteMonthTexts(JsonWriter& j) {
    j.Key("weekdays").BeginArray();
    for (const std::string_view name : wording::text::kWeekdays) j.String(name);
    j.EndArray().Key("legend").String(wording::text::kMonthLegend).Key("todayMark").String(wording::text::kToday);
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

// One exported call over a JSON request: the request read, the answer left in output for
// the page. A request that does not read is a fault of the page, said in English.
template <typename Answering>
void Answer(Answering answering) {
    std::string why;
    const std::optional<web::Request> request = web::ParseRequest(input, &why);
    output = request ? answering(*request) : Fault("the request is not a JSON object of texts: " + why);
}

// The same for a call about a calendar's place: a place that cannot be read is the answer.
template <typename Answering>
void AnswerAtPlace(Answering answering) {
    Answer([&](const web::Request& r) {
        auto where = WhereOf(r);
        if (auto* error = std::get_if<std::string>(&where)) return std::move(*error);
        return answering(r, std::get<birth::CalendarWhere>(where));
    });
}

// The texts the page shows for what only it sees, by name: a difference typed by hand,
// a place picked without a zone, data that did not come ("zone": the zone's name;
// "damaged": true when what came was not the site's file, else the network failed).
std::string PageText(const web::Request& r) {
    namespace text = wording::text;
    const std::string name = r.Text("name").value_or("");
    const std::string zone = r.Text("zone").value_or("");
    const bool damaged = r.Flag("damaged");
    const std::pair<std::string_view, std::string> texts[] = {
        {"zoneTyped", std::string(text::kZoneTyped)},
        {"placeWithoutZone", std::string(text::kPlaceWithoutZone)},
        {"placeListNotLoaded", wording::NotLoadedText(text::kPlaceListNotLoaded, damaged)},
        {"placePartNotLoaded", wording::NotLoadedText(text::kPlacePartNotLoaded, damaged)},
        {"maybeMeant", std::string(text::kMaybeMeant)},
        {"unknownZone", wording::UnknownZoneText(zone)},
        {"zoneNotLoaded", wording::ZoneNotLoadedText(zone, damaged)},
    };
    for (const auto& [key, text] : texts) {
        if (key == name) return JsonWriter().BeginObject().Key("text").String(text).EndObject().Text();
    }
    return Fault("no text is named \"" + name + "\"");
}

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

// {"name", "zone"}: a text of the page's own situations (PageText): {"text"}.
LUNOVID_EXPORT(lunovid_text) void LunovidText() { Answer(PageText); }

// {"text"}: the places found as the user types, through the one index of the place list
// and the world atlas, best first, and "nearest": names a typo away that are likelier.
LUNOVID_EXPORT(lunovid_search) void LunovidSearch() {
    Answer([](const web::Request& r) {
        const places::PlaceSearch found = TheData().places.Find(r.Text("text").value_or(""));
        JsonWriter j;
        j.BeginObject();
        WritePlaces(j, found.places);
        WritePlaces(j, found.nearest, "nearest");
        return j.EndObject().Text();
    });
}

// {"text"}: what a name left in the place box means, as the window reads it before a
// calculation: {"kind": "one", "several" or "none", "places", "nearest", "message"}, the
// message null for one place.
LUNOVID_EXPORT(lunovid_meaning) void LunovidMeaning() {
    Answer([](const web::Request& r) {
        const std::string typed = r.Text("text").value_or("");
        const places::PlaceMeaning meaning = TheData().places.Meaning(typed);
        JsonWriter j;
        j.BeginObject().Key("kind").String(meaning.kind == places::PlaceMeaning::Kind::One       ? "one"
                                           : meaning.kind == places::PlaceMeaning::Kind::Several ? "several"
                                                                                                 : "none");
        WritePlaces(j, meaning.places);
        j.Key("nearest").BeginArray();
        for (const std::string& n : meaning.nearest) j.String(n);
        const auto problem = wording::PlaceNameText(base::TrimBlanks(typed), meaning);
        j.EndArray().Key("message").StringOrNull(problem.has_value(), problem ? problem->message : "");
        return j.EndObject().Text();
    });
}

// {"zone", "date", "time"}: the offset of a place's clock for that reading, as the
// window shows it beside the difference to Greenwich, and that text. "known" is false
// for a zone not handed in, "read" false for a date or time that cannot be read.
LUNOVID_EXPORT(lunovid_zone_of_place) void LunovidZoneOfPlace() {
    Answer([](const web::Request& r) {
        const std::string name = r.Text("zone").value_or("");
        const auto zone = Zones()(name);
        JsonWriter j;
        j.BeginObject().Key("known").Bool(zone != nullptr);
        if (!zone) {
            j.Key("text").String(wording::UnknownZoneText(name));
        } else {
            // The date and time read as a birth's are; the offset from the history at them.
            const auto date = birth::ReadDate(r.Text("date").value_or(""));
            const auto time = birth::ReadTime(r.Text("time").value_or(""));
            const bool read = date && time && date->year >= birth::kFirstYear && date->year <= birth::kLastYear &&
                              lunar::IsValidDate(date->year, date->month, date->day);
            j.Key("read").Bool(read);
            if (read) {
                const zones::PlaceZone z =
                    zones::ZoneOfPlace(*zone, {date->year, date->month, date->day, time->hour, time->minute});
                j.Key("zone");
                WriteZone(j, z);
                j.Key("text").String(wording::ZoneText(z));
            }
        }
        return j.EndObject().Text();
    });
}

// A birth's texts → the answer JSON of the command line's --json, or {"error"}.
LUNOVID_EXPORT(lunovid_answer) void LunovidAnswer() {
    Answer([](const web::Request& r) {
        const auto a = AnswerOf(r);
        const auto* e = std::get_if<birth::FieldError>(&a);
        return e ? ErrorJson(*e) : birth::AnswerJson(std::get<birth::Answer>(a));
    });
}

// A birth's texts, with the place as the boxes show it ("shownLabel", "shownLat",
// "shownLon") → what the page shows: {"answer", "heading", "lunarDay", "lines",
// "warning", "withoutTable", "notFound", "listing", "hasLunation"}, or {"error"}.
LUNOVID_EXPORT(lunovid_birth) void LunovidBirth() {
    Answer([](const web::Request& r) {
        const auto a = AnswerOf(r);
        const auto* e = std::get_if<birth::FieldError>(&a);
        return e ? ErrorJson(*e) : BirthView(std::get<birth::Answer>(a), r);
    });
}

// The same texts → the numbers and texts of the lunation's picture, or null (a typed
// lunar day); asked for when the picture is shown.
LUNOVID_EXPORT(lunovid_lunation) void LunovidLunation() {
    Answer([](const web::Request& r) {
        const auto a = AnswerOf(r);
        JsonWriter j;
        if (const auto* answer = std::get_if<birth::Answer>(&a); answer && answer->birth.userLunarDay == 0) {
            WriteLunation(j, *answer);
        } else {
            j.Null();
        }
        return j.Text();
    });
}

// A place ({"place"} or {"lat", "lon", "zone"}, "zoneName") and a span ("2027-03",
// "2027") → the calendar JSON of the command line's --calendar --json.
LUNOVID_EXPORT(lunovid_calendar) void LunovidCalendar() {
    AnswerAtPlace([](const web::Request& r, const birth::CalendarWhere& w) {
        const auto span = birth::ParseCalendarSpan(r.Text("span").value_or(""));
        if (!span) return Fault("the span is neither YYYY-MM nor YYYY");
        return birth::CalendarJson(w, span->first, span->second,
                                   lunar::LunarDaysOfSpan(w.where, span->first, span->second));
    });
}

// The same place, shown as the boxes show it ("shownLabel", "shownLat", "shownLon"), and
// a month ("span": "2027-03"; or the month of "date", a birth's date as typed, else of
// "today") → its grid and texts: {"place", "placeShown", "zoneName", "fixedOffset",
// "year", "month", "title", "fileName", "weekdays", "legend", "todayMark",
// "firstWeekday", "days"}, each day with its "lines".
LUNOVID_EXPORT(lunovid_month) void LunovidMonth() {
    AnswerAtPlace([](const web::Request& r, const birth::CalendarWhere& w) {
        std::string month = r.Text("span").value_or("");
        if (month.empty()) {
            // The month of the date typed, when it is a date; else "today" (the page's clock).
            const auto d = birth::ReadDate(r.Text("date").value_or(""));
            if (d && d->year >= birth::kFirstYear && d->year <= birth::kLastYear &&
                lunar::IsValidDate(d->year, d->month, d->day)) {
                month = lunar::IsoText(*d).substr(0, 7);
            } else {
                month = r.Text("today").value_or("");
            }
        }
        const auto span = birth::ParseCalendarSpan(month);
        if (!span || month.size() != 7) {
            // Beyond the calendar's years (turning the months), or no month at all.
            return ErrorJson({birth::Field::Date, birth::Problem::OutOfRange, month, {}, {}, {}},
                             wording::CalendarYearsText());
        }
        const int year = span->first.year, monthNumber = span->first.month;
        const std::vector<birth::GridDay> grid =
            birth::MonthGrid(lunar::LunarDaysOfSpan(w.where, span->first, span->second), year, monthNumber);
        // A zone typed is a fixed offset ("UTC+03:00"); without one the history's name.
        const auto typedZone = r.Text("zone");
        const bool fixed = typedZone && !base::TrimBlanks(*typedZone).empty();
        JsonWriter j;
        j.BeginObject().Key("place").String(w.Description()).Key("placeShown").String(CalendarPlaceShown(w, r, fixed));
        j.Key("zoneName").String(w.zoneName).Key("fixedOffset").StringOrNull(fixed, fixed ? w.zoneName.substr(3) : "");
        j.Key("year").Integer(year).Key("month").Integer(monthNumber);
        j.Key("title").String(wording::MonthTitle(year, monthNumber));
        j.Key("fileName").String(wording::CalendarFileName(year, monthNumber));
        WriteMonthTexts(j);
        // Monday 0 ... Sunday 6: where the month's first date stands in a week's row.
        const double mjd = astro::CalendarToMjd(year, monthNumber, 1, 0, 0, 0.0);
        j.Key("firstWeekday").Integer(((static_cast<long long>(std::floor(mjd)) + 2) % 7 + 7) % 7);
        j.Key("days").BeginArray();
        for (const birth::GridDay& d : grid) {
            j.BeginObject().Key("day").Integer(d.day).Key("inForce").Integer(d.inForce).Key("starts").BeginArray();
            for (const birth::GridDay::Start& s : d.starts) {
                j.BeginObject().Key("number").Integer(s.number);
                j.Key("time").String(TwoDigits(s.hour) + ":" + TwoDigits(s.minute)).Key("newMoon").Bool(s.newMoon);
                j.EndObject();
            }
            j.EndArray().Key("lines").BeginArray();
            for (const std::string& line : wording::DayLines(d, true)) j.String(line);
            j.EndArray().EndObject();
        }
        return j.EndArray().EndObject().Text();
    });
}

// The same place, a span and "now" (seconds since 1970, the stamp) → the iCalendar
// text, or {"error"}.
LUNOVID_EXPORT(lunovid_ics) void LunovidIcs() {
    AnswerAtPlace([](const web::Request& r, const birth::CalendarWhere& w) {
        const auto span = birth::ParseCalendarSpan(r.Text("span").value_or(""));
        const auto now = Seconds(r, "now");
        if (!span || !now) return Fault("a span YYYY-MM or YYYY and now (seconds) are needed");
        return birth::IcsText(lunar::LunarDaysOfSpan(w.where, span->first, span->second), birth::IcsCalendarName(w),
                              birth::PlaceKey(w), birth::UtcStamp(astro::MjdOfUnixSeconds(*now)));
    });
}

// The same place and "now" → {"text", "today"}: the lunar day now in words, and as the
// command line's --today --json.
LUNOVID_EXPORT(lunovid_today) void LunovidToday() {
    AnswerAtPlace([](const web::Request& r, const birth::CalendarWhere& w) {
        const auto nowSeconds = Seconds(r, "now");
        if (!nowSeconds) return Fault("now (seconds since 1970) is needed");
        const auto day = birth::LunarDayAtNow(w, *nowSeconds);
        if (!day) return Fault("the lunar day could not be found");
        JsonWriter j;
        j.BeginObject().Key("text").String(wording::NowText(*day)).EndObject();
        std::string view = j.Text();
        view.insert(view.size() - 1, ",\"today\":" + birth::TodayJson(w, *nowSeconds, *day));
        return view;
    });
}
