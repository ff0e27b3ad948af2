#include "cli.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>
#include <variant>

#include "lunovid/lunar/local_time.h"

namespace lunovid::cli {

namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A whole number of exactly `digits` digits (or 1..digits when digits is negative).
std::optional<int> ParseDigits(const std::string& s, int minDigits, int maxDigits) {
    const int n = static_cast<int>(s.size());
    if (n < minDigits || n > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

const char kHelp[] =
    "Usage: lunovid-cli --date DD.MM.YYYY --time HH:MM --zone HOURS --lat DEG --lon DEG\n"
    "                   [--place NAME] [--lunar-day N] [--data DIR] [--check-dates] [--json]\n"
    "                   [--chart FILE.png]\n"
    "       lunovid-cli --batch FILE|- [--data DIR]\n"
    "\n"
    "Finds the lunar day in force at a moment of birth: the new moon before it and the\n"
    "moonrises seen from the birth place since; then the horoscope of the birth date.\n"
    "\n"
    "  --date DD.MM.YYYY   birth date (years 1583 to 9999)\n"
    "  --time HH:MM        birth time on the birth place's clock\n"
    "  --zone HOURS        the birth place's clock minus Greenwich, east positive, -12 to +14:\n"
    "                      3, -5, 5.5, 5:30 and +05:30 are all accepted\n"
    "  --lat DEG           latitude in decimal degrees, north positive (-90 to 90)\n"
    "  --lon DEG           longitude in decimal degrees, east positive (-180 to 180)\n"
    "  --place NAME        a place of the place list instead of --lat/--lon; its time zone\n"
    "                      gives the difference to Greenwich at the birth unless --zone is given\n"
    "  --lunar-day N       use this lunar day instead of computing it (as typed in the window)\n"
    "  --data DIR          the folder that holds db/ (default: the current directory, or the\n"
    "                      program's own folder when the current one has no db/)\n"
    "  --check-dates       also list the new moons of the year and the moonrises\n"
    "  --json              print one JSON object instead of text\n"
    "  --chart FILE.png    draw the birth's lunation into a picture\n"
    "  --batch FILE        compute every row of a CSV file ('-' reads standard input);\n"
    "                      its header names date,time and either zone,lat,lon or place\n"
    "                      (zone optional with place), in any order; other columns are\n"
    "                      carried through; adds lunar_day,preceding_new_moon,\n"
    "                      boundary_minutes,birth_world,circle,lunar_day_world,result_world,error\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 on success, 2 for a bad argument (in batch, bad rows get an error column).\n";

struct Options {
    std::optional<std::string> date, time, zone, lat, lon, batch, place, lunarDay, data, chart;
    bool checkDates = false;
    bool json = false;
    bool help = false;
};

struct ArgumentError {
    std::string message;
};

std::optional<ArgumentError> ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& slot) -> std::optional<ArgumentError> {
            if (i + 1 >= args.size()) return ArgumentError{a + ": a value is missing"};
            if (slot) return ArgumentError{a + ": given twice"};
            slot = args[++i];
            return std::nullopt;
        };
        std::optional<ArgumentError> e;
        if (a == "--date") e = value(o.date);
        else if (a == "--time") e = value(o.time);
        else if (a == "--zone") e = value(o.zone);
        else if (a == "--lat") e = value(o.lat);
        else if (a == "--lon") e = value(o.lon);
        else if (a == "--batch") e = value(o.batch);
        else if (a == "--place") e = value(o.place);
        else if (a == "--lunar-day") e = value(o.lunarDay);
        else if (a == "--data") e = value(o.data);
        else if (a == "--chart") e = value(o.chart);
        else if (a == "--check-dates") o.checkDates = true;
        else if (a == "--json") o.json = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else return ArgumentError{a + ": unknown argument (see --help)"};
        if (e) return e;
    }
    return std::nullopt;
}

// The text fields of one birth, from the arguments or from a batch row.
struct BirthFields {
    std::optional<std::string> date, time, zone, lat, lon, place;
    bool userLunarDay = false;  // place, zone and time may be left out
};

// Reads the fields into a birth, or says which one is wrong. Names carry "--" for arguments.
std::variant<lunar::BirthInput, std::string> ReadBirth(const BirthFields& f, const HoroscopeData* data,
                                                       bool dashed) {
    const std::string p = dashed ? "--" : "";
    auto missing = [&](const char* name) { return p + name + ": missing"; };
    lunar::BirthInput in;
    if (!f.date) return missing("date");
    const auto d = ParseDate(*f.date);
    if (!d) return p + "date: '" + *f.date + "' is not a date DD.MM.YYYY";
    in.birth = *d;
    if (f.time) {
        const auto t = ParseTime(*f.time);
        if (!t) return p + "time: '" + *f.time + "' is not a time HH:MM";
        in.birth.hour = t->first;
        in.birth.minute = t->second;
    } else if (!f.userLunarDay) {
        return missing("time");
    }
    std::optional<PlaceInfo> place;
    if (f.place) {
        if (f.lat || f.lon) return p + "place: give either a place or lat and lon, not both";
        if (!data) return p + "place: the place list db/atlas.ini was not found (see --data)";
        place = data->FindPlace(*f.place);
        if (!place) return p + "place: '" + *f.place + "' is not in the place list";
        in.latitudeDeg = place->latitudeDeg;
        in.longitudeDeg = place->longitudeDeg;
    } else if (f.lat || f.lon || !f.userLunarDay) {
        if (!f.lat) return missing("lat");
        if (!f.lon) return missing("lon");
        const auto la = ParseDecimal(*f.lat);
        if (!la) return p + "lat: '" + *f.lat + "' is not a decimal number";
        in.latitudeDeg = *la;
        const auto lo = ParseDecimal(*f.lon);
        if (!lo) return p + "lon: '" + *f.lon + "' is not a decimal number";
        in.longitudeDeg = *lo;
    }
    if (f.zone) {
        const auto z = ParseZone(*f.zone);
        if (!z) return p + "zone: '" + *f.zone + "' is not an offset in hours (3, -5, 5.5 or +05:30)";
        in.zoneHours = *z;
    } else if (place && !place->zone.empty() && data) {
        const auto z = data->ZoneOffsetHours(place->zone, in.birth);
        if (!z) return p + "zone: the time zone '" + place->zone + "' of the place is unknown here";
        in.zoneHours = *z;
    } else if (!f.userLunarDay) {
        return missing("zone");
    }
    if (auto problem = lunar::CheckBirthInput(in)) {
        std::string m = *problem;
        if (m.rfind("latitude", 0) == 0) m = "lat" + m.substr(8);
        if (m.rfind("longitude", 0) == 0) m = "lon" + m.substr(9);
        return p + m;
    }
    return in;
}

std::optional<int> ParseLunarDay(const std::string& text) {
    const std::string s = Trim(text);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > 99) return std::nullopt;
    return v;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Number(double v) {
    std::ostringstream os;
    os.precision(10);
    os << v;
    return os.str();
}

std::string ZoneText(double hours) {
    const int minutes = static_cast<int>(std::lround(std::fabs(hours) * 60.0));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", hours < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return buf;
}

std::string DateTimeText(const lunar::LocalDateTime& t) {
    return lunar::ListingText(t, true) + ' ' + lunar::IsoText(t).substr(11);
}

// Everything one birth gives.
struct Answer {
    lunar::BirthInput input;
    int userLunarDay = 0;
    lunar::LunarDayResult result;   // empty when the lunar day was typed
    std::optional<lunar::Boundary> boundary;
    std::optional<Interpretation> horoscope;
    int LunarDay() const { return userLunarDay != 0 ? userLunarDay : result.lunarDay; }
};

std::string BoundaryLine(const lunar::Boundary& b) {
    return std::string("the lunar day changes ") + std::to_string(b.minutes) + " min from the birth, at the " +
           (b.event == lunar::Boundary::Event::NewMoon ? "new moon" : "moonrise") + " of " +
           DateTimeText(b.moment) + ": check the birth time";
}

void PrintText(const Answer& a, bool checkDates, std::ostream& out) {
    const lunar::LunarDayResult& r = a.result;
    if (checkDates && a.userLunarDay == 0) {
        for (const std::string& l : lunar::NewMoonListing(r.newMoons)) out << l << '\n';
        for (const std::string& l : lunar::MoonriseListing(r.moonrises)) out << l << '\n';
    }
    const lunar::BirthInput& in = a.input;
    out << "birth: " << DateTimeText(in.birth) << " (UTC" << ZoneText(in.zoneHours) << "), "
        << Number(in.latitudeDeg) << ", " << Number(in.longitudeDeg) << '\n';
    if (a.userLunarDay == 0) {
        out << "preceding new moon: " << (r.precedingNewMoon ? DateTimeText(*r.precedingNewMoon) : "not found") << '\n';
    }
    out << "lunar day: " << a.LunarDay() << (a.userLunarDay ? " (given)" : "") << '\n';
    if (a.boundary && a.boundary->minutes <= 5) out << BoundaryLine(*a.boundary) << '\n';
    if (a.horoscope) {
        const Interpretation& h = *a.horoscope;
        out << "birth date world: " << (h.birthWorld.empty() ? "-" : h.birthWorld)
            << ", circle: " << (h.circle.empty() ? "-" : h.circle) << '\n';
        if (!h.found) out << "the birth date is not in the horoscope table\n";
        out << "lunar day world: " << (h.lunarDayWorld.empty() ? "-" : h.lunarDayWorld) << '\n';
        out << "result world: " << (h.resultWorld.empty() ? "-" : h.resultWorld) << '\n';
        for (const std::string& l : h.lines) out << l << '\n';
    }
}

void PrintJson(const Answer& a, std::ostream& out) {
    const lunar::BirthInput& in = a.input;
    const lunar::LunarDayResult& r = a.result;
    out << "{\"input\":{\"birth\":" << JsonString(lunar::IsoText(in.birth)) << ",\"zone\":" << Number(in.zoneHours)
        << ",\"lat\":" << Number(in.latitudeDeg) << ",\"lon\":" << Number(in.longitudeDeg)
        << ",\"lunarDay\":" << (a.userLunarDay ? std::to_string(a.userLunarDay) : "null") << "}";
    if (a.userLunarDay == 0) {
        out << ",\"newMoons\":[";
        for (std::size_t i = 0; i < r.newMoons.newMoons.size(); ++i) {
            out << (i ? "," : "") << JsonString(lunar::IsoText(r.newMoons.newMoons[i]));
        }
        out << "],\"precedingNewMoon\":"
            << (r.precedingNewMoon ? JsonString(lunar::IsoText(*r.precedingNewMoon)) : "null") << ",\"moonrises\":[";
        for (std::size_t i = 0; i < r.moonrises.size(); ++i) {
            const auto& e = r.moonrises[i];
            const std::string iso = lunar::IsoText(e.moment);
            out << (i ? "," : "") << "{\"date\":" << JsonString(iso.substr(0, 10))
                << ",\"time\":" << (e.rose ? JsonString(iso.substr(11)) : "null") << "}";
        }
        out << "],\"boundaryMinutes\":" << (a.boundary ? std::to_string(a.boundary->minutes) : "null");
    }
    out << ",\"lunarDay\":" << a.LunarDay();
    if (a.horoscope) {
        const Interpretation& h = *a.horoscope;
        out << ",\"birthWorld\":" << JsonString(h.birthWorld) << ",\"circle\":" << JsonString(h.circle)
            << ",\"lunarDayWorld\":" << JsonString(h.lunarDayWorld) << ",\"resultWorld\":" << JsonString(h.resultWorld)
            << ",\"resultLines\":[";
        for (std::size_t i = 0; i < h.lines.size(); ++i) out << (i ? "," : "") << JsonString(h.lines[i]);
        out << "]";
    }
    out << "}\n";
}

int RunSingle(const Options& o, HoroscopeData* data, std::ostream& out, std::ostream& err) {
    Answer a;
    BirthFields f{o.date, o.time, o.zone, o.lat, o.lon, o.place, false};
    if (o.lunarDay) {
        const auto day = ParseLunarDay(*o.lunarDay);
        if (!day) {
            err << "lunovid-cli: --lunar-day: '" << *o.lunarDay << "' is not a whole number from 0 to 99\n";
            return 2;
        }
        a.userLunarDay = *day;
        f.userLunarDay = a.userLunarDay != 0;
    }
    auto birth = ReadBirth(f, data, true);
    if (auto* msg = std::get_if<std::string>(&birth)) {
        err << "lunovid-cli: " << *msg << '\n';
        return 2;
    }
    a.input = std::get<lunar::BirthInput>(birth);
    if (a.userLunarDay == 0) {
        a.result = lunar::CalculateLunarDay(a.input, nullptr);
        a.boundary = lunar::NearestBoundary(a.result, a.input.birth);
    }
    if (data) a.horoscope = data->Interpret(a.input.birth.month, a.input.birth.day, a.LunarDay(), a.userLunarDay);
    if (o.chart) {
        if (a.userLunarDay != 0) {
            err << "lunovid-cli: --chart: a typed lunar day has no lunation to draw\n";
            return 2;
        }
        if (!data) {
            err << "lunovid-cli: --chart: this build draws no pictures\n";
            return 2;
        }
        if (auto e = data->WriteChart(a.input, a.result, *o.chart)) {
            err << "lunovid-cli: --chart: " << *e << '\n';
            return 2;
        }
    }
    if (o.json) {
        PrintJson(a, out);
    } else {
        PrintText(a, o.checkDates, out);
    }
    return 0;
}

int RunBatch(const std::string& source, HoroscopeData* data, std::istream& stdinStream, std::ostream& out,
             std::ostream& err) {
    std::ifstream file;
    std::istream* in = &stdinStream;
    if (source != "-") {
        file.open(source, std::ios::binary);
        if (!file) {
            err << "lunovid-cli: --batch: cannot open '" << source << "'\n";
            return 2;
        }
        in = &file;
    }
    std::string line;
    if (!std::getline(*in, line)) {
        err << "lunovid-cli: --batch: the file is empty; it needs a header date,time,zone,lat,lon\n";
        return 2;
    }
    if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> header = SplitCsv(line);
    auto column = [&](const char* name) -> int {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (Trim(header[i]) == name) return static_cast<int>(i);
        }
        return -1;
    };
    const int cDate = column("date"), cTime = column("time"), cZone = column("zone"), cLat = column("lat"),
              cLon = column("lon"), cPlace = column("place");
    const bool byPlace = cPlace >= 0 && (cLat < 0 || cLon < 0);
    for (const auto& [name, index] : std::initializer_list<std::pair<const char*, int>>{
             {"date", cDate}, {"time", cTime}, {"zone", byPlace ? 0 : cZone}, {"lat", byPlace ? 0 : cLat},
             {"lon", byPlace ? 0 : cLon}}) {
        if (index < 0) {
            err << "lunovid-cli: --batch: the header has no column '" << name << "'\n";
            return 2;
        }
    }

    struct Row {
        std::vector<std::string> fields;
        std::optional<Answer> answer;
        std::string error;
    };
    std::vector<Row> rows;
    while (std::getline(*in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Trim(line).empty()) continue;
        Row row;
        row.fields = SplitCsv(line);
        if (row.fields.size() < header.size()) {
            row.error = "the row has " + std::to_string(row.fields.size()) + " columns, the header " +
                        std::to_string(header.size());
        } else {
            auto field = [&](int c) -> std::optional<std::string> {
                if (c < 0) return std::nullopt;
                const std::string v = Trim(row.fields[static_cast<std::size_t>(c)]);
                if (v.empty()) return std::nullopt;
                return v;
            };
            BirthFields f{field(cDate), field(cTime), field(cZone), byPlace ? std::nullopt : field(cLat),
                          byPlace ? std::nullopt : field(cLon), byPlace ? field(cPlace) : std::nullopt, false};
            if (!f.date) f.date = "";
            auto b = ReadBirth(f, data, false);
            if (auto* msg = std::get_if<std::string>(&b)) {
                row.error = *msg;
            } else {
                row.answer = Answer{};
                row.answer->input = std::get<lunar::BirthInput>(b);
            }
        }
        row.fields.resize(header.size());
        rows.push_back(std::move(row));
    }

    // The phases of a year serve every birth of that year, whatever its zone.
    std::map<int, lunar::PhaseMoments> phases;
    for (const Row& r : rows) {
        if (r.answer) phases[r.answer->input.birth.year];
    }
    std::vector<int> years;
    for (const auto& [y, m] : phases) years.push_back(y);

    const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    auto parallel = [workers](std::size_t count, auto&& job) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < workers; ++w) {
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < count; i = next++) job(i);
            });
        }
        for (auto& t : pool) t.join();
    };
    parallel(years.size(), [&](std::size_t i) { phases.at(years[i]) = lunar::FindPhaseMoments(years[i]); });
    parallel(rows.size(), [&](std::size_t i) {
        Row& r = rows[i];
        if (!r.answer) return;
        Answer& a = *r.answer;
        a.result = lunar::CalculateLunarDayFast(a.input, phases.at(a.input.birth.year));
        if (!a.result.precedingNewMoon) {
            r.error = "no new moon precedes the birth";
            r.answer.reset();
            return;
        }
        a.boundary = lunar::NearestBoundary(a.result, a.input.birth);
        if (data) a.horoscope = data->Interpret(a.input.birth.month, a.input.birth.day, a.LunarDay(), 0);
    });

    std::vector<std::string> outHeader = header;
    outHeader.insert(outHeader.end(), {"lunar_day", "preceding_new_moon", "boundary_minutes", "birth_world",
                                       "circle", "lunar_day_world", "result_world", "error"});
    out << JoinCsv(outHeader) << '\n';
    for (Row& r : rows) {
        std::vector<std::string> f = std::move(r.fields);
        if (r.answer) {
            const Answer& a = *r.answer;
            f.push_back(std::to_string(a.LunarDay()));
            f.push_back(lunar::IsoText(*a.result.precedingNewMoon, ' '));
            f.push_back(a.boundary ? std::to_string(a.boundary->minutes) : "");
            const Interpretation h = a.horoscope.value_or(Interpretation{});
            f.insert(f.end(), {h.birthWorld, h.circle, h.lunarDayWorld, h.resultWorld});
            f.push_back(a.horoscope && !h.found ? "the birth date is not in the horoscope table" : "");
        } else {
            f.insert(f.end(), 7, "");
            f.push_back(r.error);
        }
        out << JoinCsv(f) << '\n';
    }
    return 0;
}

}  // namespace

std::optional<lunar::LocalDateTime> ParseDate(const std::string& text) {
    const std::string s = Trim(text);
    const auto p1 = s.find('.');
    const auto p2 = s.find('.', p1 == std::string::npos ? p1 : p1 + 1);
    if (p1 == std::string::npos || p2 == std::string::npos) return std::nullopt;
    const auto d = ParseDigits(s.substr(0, p1), 1, 2);
    const auto m = ParseDigits(s.substr(p1 + 1, p2 - p1 - 1), 1, 2);
    const auto y = ParseDigits(s.substr(p2 + 1), 4, 4);
    if (!d || !m || !y) return std::nullopt;
    return lunar::LocalDateTime{*y, *m, *d, 0, 0};
}

std::optional<std::pair<int, int>> ParseTime(const std::string& text) {
    const std::string s = Trim(text);
    const auto colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto h = ParseDigits(s.substr(0, colon), 1, 2);
    const auto m = ParseDigits(s.substr(colon + 1), 2, 2);
    if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
    return std::make_pair(*h, *m);
}

std::optional<double> ParseZone(const std::string& text) {
    std::string s = Trim(text);
    if (s.empty()) return std::nullopt;
    const auto colon = s.find(':');
    if (colon == std::string::npos) return ParseDecimal(s);
    double sign = 1.0;
    if (s[0] == '+' || s[0] == '-') {
        sign = s[0] == '-' ? -1.0 : 1.0;
        s.erase(0, 1);
    }
    const auto h = ParseDigits(s.substr(0, s.find(':')), 1, 2);
    const auto m = ParseDigits(s.substr(s.find(':') + 1), 2, 2);
    if (!h || !m || *m > 59) return std::nullopt;
    return sign * (*h + *m / 60.0);
}

std::optional<double> ParseDecimal(const std::string& text) {
    std::string s = Trim(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    if (s.empty()) return std::nullopt;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    fields.push_back(std::move(cur));
    return fields;
}

std::string JoinCsv(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const std::string& f = fields[i];
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            out += f;
        } else {
            out += '"';
            for (char c : f) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
    }
    return out;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        HoroscopeData* horoscope, const std::string& defaultDataDir) {
    Options o;
    if (auto e = ParseOptions(args, o)) {
        err << "lunovid-cli: " << e->message << '\n';
        return 2;
    }
    if (o.help || args.empty()) {
        out << kHelp;
        return 0;
    }
    HoroscopeData* data = nullptr;
    if (horoscope) {
        const std::string dir = o.data.value_or(defaultDataDir);
        if (auto e = horoscope->Open(dir)) {
            // Without --data the lunar day alone is still worth giving.
            if (o.data || o.place) {
                err << "lunovid-cli: --data: " << *e << '\n';
                return 2;
            }
        } else {
            data = horoscope;
        }
    } else if (o.data) {
        err << "lunovid-cli: --data: this build has no horoscope table\n";
        return 2;
    }
    if (o.batch) {
        if (o.date || o.time || o.zone || o.lat || o.lon || o.place || o.lunarDay || o.json || o.checkDates ||
            o.chart) {
            err << "lunovid-cli: --batch: takes its births from the file; leave out the other arguments\n";
            return 2;
        }
        return RunBatch(*o.batch, data, in, out, err);
    }
    return RunSingle(o, data, out, err);
}

}  // namespace lunovid::cli
