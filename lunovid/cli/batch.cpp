// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <thread>

#include "lunovid/cli/arguments.h"
#include "lunovid/cli/csv.h"
#include "lunovid/cli/fields.h"
#include "lunovid/cli/output.h"

namespace lunovid::cli {

namespace {

constexpr std::size_t kChunkRecords = 4096;
constexpr std::size_t kSniffBytes = 64 * 1024;

const std::vector<std::string> kAddedColumns = {"lunar_day", "preceding_new_moon", "boundary_minutes", "birth_world",
                                                "circle",    "lunar_day_world",    "result_world",     "error"};

struct Columns {
    int date = -1, time = -1, zone = -1, lat = -1, lon = -1, place = -1;
    bool byPlace = false;
};

struct Row {
    std::vector<std::string> fields;  // as read, UTF-8, as many as the header
    std::optional<Answer> answer;
    const horoscope::Interpretation* horoscope = nullptr;  // the batch's own copy, shared
    std::string error;
};

// Runs job(i) for i in [0, count) on every core, the calling thread included.
template <typename Job>
void Parallel(std::size_t count, Job&& job) {
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers && w < count; ++w) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

class Batch {
public:
    Batch(const horoscope::HoroscopeData* data, char separator, bool decimalComma, const Columns& c, std::size_t width)
        : data_(data), separator_(separator), decimalComma_(decimalComma), c_(c), width_(width) {}

    Row Read(std::vector<std::string> fields, bool unclosedQuote) const {
        Row row;
        if (unclosedQuote) {
            row.error = "a quoted field is not closed before the end of the input";
        } else if (fields.size() < width_) {
            row.error = "the record has " + std::to_string(fields.size()) + " fields, the header " + std::to_string(width_);
        } else if (fields.size() > width_) {
            row.error = "the record has " + std::to_string(fields.size()) + " fields, the header " +
                        std::to_string(width_) + ": the fields after the " + std::to_string(width_) + "th are left out";
        } else {
            auto field = [&](int c) -> std::optional<std::string> {
                if (c < 0) return std::nullopt;
                std::string v = Trim(fields[static_cast<std::size_t>(c)]);
                if (v.empty()) return std::nullopt;
                return v;
            };
            BirthFields f{field(c_.date),
                          field(c_.time),
                          field(c_.zone),
                          c_.byPlace ? std::nullopt : field(c_.lat),
                          c_.byPlace ? std::nullopt : field(c_.lon),
                          c_.byPlace ? field(c_.place) : std::nullopt,
                          false,
                          decimalComma_};
            if (!f.date) f.date = "";
            std::string note;
            auto b = ReadBirth(f, data_, false, &note);
            if (!note.empty()) row.error = "note: " + note;
            if (auto* msg = std::get_if<std::string>(&b)) {
                row.error = *msg;
            } else {
                row.answer = Answer{};
                row.answer->input = std::get<lunar::BirthInput>(b);
            }
        }
        fields.resize(width_);
        row.fields = std::move(fields);
        return row;
    }

    void Compute(std::vector<Row>& rows) {
        // The phases of a year serve every birth of that year, whatever its zone; the new
        // moons on one clock serve every birth of that year and zone.
        std::vector<int> newYears;
        std::vector<std::pair<int, int>> newClocks;
        for (const Row& r : rows) {
            if (!r.answer) continue;
            const lunar::BirthInput& in = r.answer->input;
            if (!phases_.count(in.birth.year)) {
                phases_[in.birth.year];
                newYears.push_back(in.birth.year);
            }
            const std::pair<int, int> clock{in.birth.year, static_cast<int>(std::lround(in.zoneHours * 60.0))};
            if (!clocks_.count(clock)) {
                clocks_[clock];
                newClocks.push_back(clock);
            }
        }
        Parallel(newYears.size(), [&](std::size_t i) { phases_.at(newYears[i]) = lunar::FindPhaseMoments(newYears[i]); });
        for (const auto& clock : newClocks) {
            clocks_.at(clock) = lunar::LocalNewMoons(phases_.at(clock.first), clock.second / 1440.0, nullptr);
        }
        Parallel(rows.size(), [&](std::size_t i) {
            Row& r = rows[i];
            if (!r.answer) return;
            Answer& a = *r.answer;
            const lunar::LocalDateTime& b = a.input.birth;
            a.result = lunar::CalculateLunarDay(
                a.input, {.phases = &phases_.at(b.year),
                          .newMoons = &clocks_.at({b.year, static_cast<int>(std::lround(a.input.zoneHours * 60.0))}),
                          .countOnly = true});
            if (!a.result.precedingNewMoon) {
                r.error = "no new moon precedes the birth";
                r.answer.reset();
                return;
            }
            a.boundary = lunar::NearestBoundary(a.result, a.input.birth);
            a.result.moonrises = {};  // only the day and the boundary are written
        });
        // The horoscope of a date and a lunar day, once each.
        if (!data_ || !data_->HasTable()) return;
        for (Row& r : rows) {
            if (!r.answer) continue;
            Answer& a = *r.answer;
            const std::array<int, 3> key{a.input.birth.month, a.input.birth.day, a.LunarDay()};
            auto it = interpretations_.find(key);
            if (it == interpretations_.end()) {
                it = interpretations_.emplace(key, data_->Interpret(key[0], key[1], key[2], 0)).first;
            }
            r.horoscope = &it->second;
        }
    }

    // The row as one line of output, without its line end.
    void Write(const Row& r, std::string& line) const {
        line.clear();
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            if (i) line += separator_;
            AppendCsvField(line, r.fields[i], separator_);
        }
        auto add = [&](std::string_view field) {
            line += separator_;
            AppendCsvField(line, field, separator_);
        };
        if (!r.answer) {
            for (std::size_t i = 0; i + 1 < kAddedColumns.size(); ++i) line += separator_;
            add(r.error);
            return;
        }
        const Answer& a = *r.answer;
        add(std::to_string(a.LunarDay()));
        add(lunar::IsoText(*a.result.precedingNewMoon, ' '));
        add(a.boundary ? std::to_string(a.boundary->minutes) : "");
        static const horoscope::Interpretation kNone;
        const horoscope::Interpretation& h = r.horoscope ? *r.horoscope : kNone;
        for (const std::string* f : {&h.birthWorld, &h.circle, &h.lunarDayWorld, &h.resultWorld}) add(*f);
        if (r.horoscope && !h.found) {
            add(r.error + (r.error.empty() ? "" : "; ") + "the birth date is not in the horoscope table");
        } else {
            add(r.error);
        }
    }

private:
    const horoscope::HoroscopeData* data_;
    char separator_;
    bool decimalComma_;
    Columns c_;
    std::size_t width_;
    std::map<int, lunar::PhaseMoments> phases_;
    std::map<std::pair<int, int>, lunar::NewMoonTable> clocks_;  // (year, zone minutes)
    std::map<std::array<int, 3>, horoscope::Interpretation> interpretations_;
};

}  // namespace

int RunBatch(const std::string& source, const horoscope::HoroscopeData* data, std::istream& stdinStream,
             std::ostream& out, std::ostream& err) {
    std::ifstream file;
    std::istream* in = &stdinStream;
    if (source != "-") {
        file.open(source, std::ios::binary);
        if (!file) {
            err << "lunovid-cli: --batch: cannot open '" << source << "': " << std::strerror(errno) << '\n';
            return 2;
        }
        in = &file;
    }
    const std::string name = source == "-" ? "standard input" : "'" + source + "'";

    // The head of the input tells its encoding: a byte-order mark, UTF-8, or else the
    // Windows-1251 of Russian spreadsheets.
    std::string head(kSniffBytes, '\0');
    in->read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in->gcount()));
    const bool bom = head.rfind("\xEF\xBB\xBF", 0) == 0;
    if (bom) head.erase(0, 3);
    const bool cp1251 = !bom && !IsUtf8(head, !in->eof());
    auto decode = [cp1251](std::vector<std::string>& fields) {
        for (std::string& f : fields) {
            if (cp1251 || !IsUtf8(f)) f = Cp1251ToUtf8(f);
        }
    };

    CsvReader reader(std::move(head), *in);
    const char separator = DetectSeparator(reader.PeekLine());
    reader.SetSeparator(separator);
    CsvReader::Record record;
    if (!reader.Next(record)) {
        err << "lunovid-cli: --batch: " << name << " is empty; it needs a header such as date,time,zone,lat,lon\n";
        return 2;
    }
    std::vector<std::string> header = record.fields;
    decode(header);
    auto column = [&](const char* wanted) -> int {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (Trim(header[i]) == wanted) return static_cast<int>(i);
        }
        return -1;
    };
    Columns c{column("date"), column("time"), column("zone"), column("lat"), column("lon"), column("place"), false};
    c.byPlace = c.place >= 0 && (c.lat < 0 || c.lon < 0);
    for (const auto& [wanted, index] : std::initializer_list<std::pair<const char*, int>>{
             {"date", c.date}, {"time", c.time}, {"zone", c.byPlace ? 0 : c.zone}, {"lat", c.byPlace ? 0 : c.lat},
             {"lon", c.byPlace ? 0 : c.lon}}) {
        if (index < 0) {
            err << "lunovid-cli: --batch: the header of " << name << " has no column '" << wanted << "'\n";
            return 2;
        }
    }
    if (c.byPlace && (!data || !data->HasPlaces())) {
        err << "lunovid-cli: --batch: the column 'place' needs the place list db/atlas.ini (see --data)\n";
        return 2;
    }

    // Output as the input came: the same separator, UTF-8, with a byte-order mark when
    // the input had one or was Windows-1251, so that it opens back in the same spreadsheet.
    if (bom || cp1251) out << "\xEF\xBB\xBF";
    std::vector<std::string> outHeader = header;
    outHeader.insert(outHeader.end(), kAddedColumns.begin(), kAddedColumns.end());
    out << JoinCsv(outHeader, separator) << '\n';

    Batch batch(data, separator, separator == ';', c, header.size());
    bool more = true;
    auto read = [&](std::vector<Row>& rows) {
        rows.clear();
        while (more && rows.size() < kChunkRecords && (more = reader.Next(record))) {
            decode(record.fields);
            rows.push_back(batch.Read(std::move(record.fields), record.unclosedQuote));
        }
    };
    // A pipeline of three chunks: while one is computed, this thread writes the one
    // before it and reads the one after. Each finished chunk is written out, in order,
    // before the next one is.
    std::vector<Row> computing, reading, writing;
    std::string line;
    read(computing);
    while (!computing.empty()) {
        std::future<void> computed = std::async(std::launch::async, [&] { batch.Compute(computing); });
        bool written = true;
        if (!writing.empty()) {
            for (const Row& r : writing) {
                batch.Write(r, line);
                out << line << '\n';
            }
            written = Flushed(out, err, "lunovid-cli: --batch: ");
        }
        if (written) read(reading);
        computed.get();
        if (!written) return 1;
        std::swap(writing, computing);
        std::swap(computing, reading);
    }
    for (const Row& r : writing) {
        batch.Write(r, line);
        out << line << '\n';
    }
    if (!Flushed(out, err, "lunovid-cli: --batch: ")) return 1;
    if (reader.ReadFailed()) {
        err << "lunovid-cli: --batch: reading " << name << " failed\n";
        return 2;
    }
    return 0;
}

}  // namespace lunovid::cli
