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
    "                   [--check-dates] [--json]\n"
    "       lunovid-cli --batch FILE|-\n"
    "\n"
    "Finds the lunar day in force at a moment of birth: the new moon before it and the\n"
    "moonrises seen from the birth place since.\n"
    "\n"
    "  --date DD.MM.YYYY   birth date (years 1583 to 9999)\n"
    "  --time HH:MM        birth time on the birth place's clock\n"
    "  --zone HOURS        the birth place's clock minus Greenwich, east positive, -12 to +14:\n"
    "                      3, -5, 5.5, 5:30 and +05:30 are all accepted\n"
    "  --lat DEG           latitude in decimal degrees, north positive (-90 to 90)\n"
    "  --lon DEG           longitude in decimal degrees, east positive (-180 to 180)\n"
    "  --check-dates       also list the new moons of the year and the moonrises\n"
    "  --json              print one JSON object instead of text\n"
    "  --batch FILE        compute every row of a CSV file ('-' reads standard input);\n"
    "                      its header names at least date,time,zone,lat,lon in any order;\n"
    "                      other columns are carried through; writes CSV with the columns\n"
    "                      lunar_day,preceding_new_moon,error added\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 on success, 2 for a bad argument (in batch, bad rows get an error column).\n";

struct Options {
    std::optional<std::string> date, time, zone, lat, lon, batch;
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
        else if (a == "--check-dates") o.checkDates = true;
        else if (a == "--json") o.json = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else return ArgumentError{a + ": unknown argument (see --help)"};
        if (e) return e;
    }
    return std::nullopt;
}

// Reads the five fields into a birth, or says which one is wrong.
std::variant<lunar::BirthInput, std::string> ReadBirth(const std::string& date, const std::string& time,
                                                       const std::string& zone, const std::string& lat,
                                                       const std::string& lon, bool dashed) {
    const std::string p = dashed ? "--" : "";
    lunar::BirthInput in;
    const auto d = ParseDate(date);
    if (!d) return p + "date: '" + date + "' is not a date DD.MM.YYYY";
    in.birth = *d;
    const auto t = ParseTime(time);
    if (!t) return p + "time: '" + time + "' is not a time HH:MM";
    in.birth.hour = t->first;
    in.birth.minute = t->second;
    const auto z = ParseZone(zone);
    if (!z) return p + "zone: '" + zone + "' is not an offset in hours (3, -5, 5.5 or +05:30)";
    in.zoneHours = *z;
    const auto la = ParseDecimal(lat);
    if (!la) return p + "lat: '" + lat + "' is not a decimal number";
    in.latitudeDeg = *la;
    const auto lo = ParseDecimal(lon);
    if (!lo) return p + "lon: '" + lon + "' is not a decimal number";
    in.longitudeDeg = *lo;
    if (auto problem = lunar::CheckBirthInput(in)) {
        std::string m = *problem;
        if (m.rfind("latitude", 0) == 0) m = "lat" + m.substr(8);
        if (m.rfind("longitude", 0) == 0) m = "lon" + m.substr(9);
        return p + m;
    }
    return in;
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

std::string DateText(const lunar::LocalDateTime& t) { return lunar::ListingText(t, true); }

void PrintText(const lunar::BirthInput& in, const lunar::LunarDayResult& r, bool checkDates, std::ostream& out) {
    if (checkDates) {
        for (const std::string& l : lunar::NewMoonListing(r.newMoons)) out << l << '\n';
        for (const std::string& l : lunar::MoonriseListing(r.moonrises)) out << l << '\n';
    }
    out << "birth: " << DateText(in.birth) << ' ' << lunar::IsoText(in.birth).substr(11) << " (UTC"
        << (in.zoneHours >= 0 ? "+" : "") << Number(in.zoneHours) << "), " << Number(in.latitudeDeg)
        << ", " << Number(in.longitudeDeg) << '\n';
    if (r.precedingNewMoon) {
        out << "preceding new moon: " << DateText(*r.precedingNewMoon) << ' '
            << lunar::IsoText(*r.precedingNewMoon).substr(11) << '\n';
    } else {
        out << "preceding new moon: not found\n";
    }
    out << "lunar day: " << r.lunarDay << '\n';
}

void PrintJson(const lunar::BirthInput& in, const lunar::LunarDayResult& r, std::ostream& out) {
    out << "{\"input\":{\"birth\":" << JsonString(lunar::IsoText(in.birth))
        << ",\"zone\":" << Number(in.zoneHours) << ",\"lat\":" << Number(in.latitudeDeg)
        << ",\"lon\":" << Number(in.longitudeDeg) << "},\"newMoons\":[";
    for (std::size_t i = 0; i < r.newMoons.newMoons.size(); ++i) {
        out << (i ? "," : "") << JsonString(lunar::IsoText(r.newMoons.newMoons[i]));
    }
    out << "],\"precedingNewMoon\":"
        << (r.precedingNewMoon ? JsonString(lunar::IsoText(*r.precedingNewMoon)) : "null")
        << ",\"moonrises\":[";
    for (std::size_t i = 0; i < r.moonrises.size(); ++i) {
        const auto& e = r.moonrises[i];
        const std::string iso = lunar::IsoText(e.moment);
        out << (i ? "," : "") << "{\"date\":" << JsonString(iso.substr(0, 10))
            << ",\"time\":" << (e.rose ? JsonString(iso.substr(11)) : "null") << "}";
    }
    out << "],\"lunarDay\":" << r.lunarDay << "}\n";
}

int RunSingle(const Options& o, std::ostream& out, std::ostream& err) {
    const char* names[] = {"--date", "--time", "--zone", "--lat", "--lon"};
    const std::optional<std::string>* values[] = {&o.date, &o.time, &o.zone, &o.lat, &o.lon};
    for (int i = 0; i < 5; ++i) {
        if (!*values[i]) {
            err << "lunovid-cli: " << names[i] << ": missing (see --help)\n";
            return 2;
        }
    }
    auto birth = ReadBirth(*o.date, *o.time, *o.zone, *o.lat, *o.lon, true);
    if (auto* msg = std::get_if<std::string>(&birth)) {
        err << "lunovid-cli: " << *msg << '\n';
        return 2;
    }
    const auto& in = std::get<lunar::BirthInput>(birth);
    const lunar::LunarDayResult r = lunar::CalculateLunarDay(in, nullptr);
    if (o.json) {
        PrintJson(in, r, out);
    } else {
        PrintText(in, r, o.checkDates, out);
    }
    return 0;
}

int RunBatch(const std::string& source, std::istream& stdinStream, std::ostream& out, std::ostream& err) {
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
    const char* required[] = {"date", "time", "zone", "lat", "lon"};
    int column[5];
    for (int k = 0; k < 5; ++k) {
        std::vector<std::string> trimmed(header.size());
        std::transform(header.begin(), header.end(), trimmed.begin(), Trim);
        const auto it = std::find(trimmed.begin(), trimmed.end(), required[k]);
        if (it == trimmed.end()) {
            err << "lunovid-cli: --batch: the header has no column '" << required[k] << "'\n";
            return 2;
        }
        column[k] = static_cast<int>(it - trimmed.begin());
    }

    struct Row {
        std::vector<std::string> fields;
        std::optional<lunar::BirthInput> birth;
        std::string error;
        int lunarDay = 0;
        std::string preceding;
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
            auto b = ReadBirth(Trim(row.fields[column[0]]), Trim(row.fields[column[1]]), Trim(row.fields[column[2]]),
                               Trim(row.fields[column[3]]), Trim(row.fields[column[4]]), false);
            if (auto* msg = std::get_if<std::string>(&b)) {
                row.error = *msg;
            } else {
                row.birth = std::get<lunar::BirthInput>(b);
            }
        }
        row.fields.resize(header.size());
        rows.push_back(std::move(row));
    }

    // The phases of a year serve every birth of that year, whatever its zone.
    std::map<int, lunar::PhaseMoments> phases;
    for (const Row& r : rows) {
        if (r.birth) phases[r.birth->birth.year];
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
        if (!r.birth) return;
        const lunar::LunarDayResult res = lunar::CalculateLunarDayFast(*r.birth, phases.at(r.birth->birth.year));
        r.lunarDay = res.lunarDay;
        if (res.precedingNewMoon) {
            r.preceding = lunar::IsoText(*res.precedingNewMoon, ' ');
        } else {
            r.error = "no new moon precedes the birth";
        }
    });

    std::vector<std::string> outHeader = header;
    outHeader.insert(outHeader.end(), {"lunar_day", "preceding_new_moon", "error"});
    out << JoinCsv(outHeader) << '\n';
    for (Row& r : rows) {
        std::vector<std::string> f = std::move(r.fields);
        const bool ok = r.birth && r.error.empty();
        f.push_back(ok ? std::to_string(r.lunarDay) : "");
        f.push_back(ok ? r.preceding : "");
        f.push_back(r.error);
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

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options o;
    if (auto e = ParseOptions(args, o)) {
        err << "lunovid-cli: " << e->message << '\n';
        return 2;
    }
    if (o.help || args.empty()) {
        out << kHelp;
        return 0;
    }
    if (o.batch) {
        if (o.date || o.time || o.zone || o.lat || o.lon || o.json || o.checkDates) {
            err << "lunovid-cli: --batch: takes its births from the file; leave out the other arguments\n";
            return 2;
        }
        return RunBatch(*o.batch, in, out, err);
    }
    return RunSingle(o, out, err);
}

}  // namespace lunovid::cli
