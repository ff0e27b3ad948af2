// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <memory>
#include <unordered_map>
#include <variant>
#include <thread>

#include "lunovid/cli/csv.h"
#include "lunovid/cli/messages.h"
#include "lunovid/cli/output.h"
#include "lunovid/cli/workers.h"
#include "lunovid/places/text.h"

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
    std::vector<std::string> fields;  // as read; then UTF-8, as many as the header
    bool unclosedQuote = false;
    std::string line;                 // the output, without its line end
    std::optional<birth::Answer> answer;
    const birth::Interpretation* horoscope = nullptr;  // the batch's own copy, shared
    std::string error;
};

// Fields to UTF-8: all of them from Windows-1251, or each one that is not UTF-8.
void Decode(std::vector<std::string>& fields, bool cp1251) {
    for (std::string& f : fields) {
        if (cp1251 || !places::IsUtf8(f)) f = places::Cp1251ToUtf8(f);
    }
}

class Batch {
public:
    Batch(const Data& data, char separator, bool decimalComma, bool cp1251, const Columns& c,
          std::size_t width, WorkerPool& workers)
        : data_(data), separator_(separator), decimalComma_(decimalComma), cp1251_(cp1251), c_(c), width_(width),
          workers_(workers) {}

    // Decodes and reads the record of a row in place.
    void Read(Row& row) const {
        std::vector<std::string>& fields = row.fields;
        Decode(fields, cp1251_);
        if (row.unclosedQuote) {
            row.error = "a quoted field is not closed before the end of the input";
        } else if (fields.size() < width_) {
            row.error = "the record has " + std::to_string(fields.size()) + " fields, the header " + std::to_string(width_);
        } else if (fields.size() > width_) {
            row.error = "the record has " + std::to_string(fields.size()) + " fields, the header " +
                        std::to_string(width_) + ": the fields after the " + std::to_string(width_) + "th are left out";
        } else {
            auto field = [&](int c) -> std::optional<std::string> {
                if (c < 0) return std::nullopt;
                std::string v(places::TrimBlanks(fields[static_cast<std::size_t>(c)]));
                if (v.empty()) return std::nullopt;
                return v;
            };
            birth::BirthText t;
            t.date = field(c_.date);
            t.time = field(c_.time);
            t.zone = field(c_.zone);
            if (c_.byPlace) {
                t.place = field(c_.place);
            } else {
                t.latitude = field(c_.lat);
                t.longitude = field(c_.lon);
            }
            t.decimalComma = decimalComma_;
            auto b = birth::ReadBirth(t, data_.Places(), zones_);
            if (auto* e = std::get_if<birth::FieldError>(&b)) {
                row.error = Describe(*e, false);
            } else {
                const birth::Birth& birth = std::get<birth::Birth>(b);
                if (const std::string note = RepeatedTimeNote(birth, false); !note.empty()) row.error = "note: " + note;
                row.answer = birth::Answer{};
                row.answer->birth = birth;
            }
        }
        fields.resize(width_);
    }

    // Reads, computes and writes the rows of one chunk; everything but the shared
    // tables runs on every core.
    void Compute(std::vector<Row>& rows) {
        workers_.Run(rows.size(), [&](std::size_t i) { Read(rows[i]); });
        Calculate(rows);
        workers_.Run(rows.size(), [&](std::size_t i) {
            Write(rows[i], rows[i].line);
            rows[i].fields = {};
            rows[i].answer.reset();
        });
    }

private:
    void Calculate(std::vector<Row>& rows) {
        // The phases of a year serve every birth of that year, whatever its zone; the new
        // moons on one clock serve every birth of that year and zone. Each row learns
        // where its clock is before the parallel part, which looks nothing up.
        std::vector<int> newYears;
        std::vector<std::pair<long long, lunar::NewMoonTable*>> newClocks;
        std::vector<const lunar::NewMoonTable*> clockOf(rows.size(), nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].answer) continue;
            const birth::Birth& in = rows[i].answer->birth;
            if (phases_.try_emplace(in.moment.year).second) newYears.push_back(in.moment.year);
            // Years are positive and zone minutes lie within -720..+840.
            const long long key = in.moment.year * 10000LL + in.zoneMinutes + 5000;
            auto [clock, fresh] = clocks_.try_emplace(key);
            if (fresh) newClocks.emplace_back(key, &clock->second);
            clockOf[i] = &clock->second;
        }
        workers_.Run(newYears.size(), [&](std::size_t i) { phases_.at(newYears[i]) = lunar::FindPhaseMoments(newYears[i]); });
        workers_.Run(newClocks.size(), [&](std::size_t i) {
            const auto [key, table] = newClocks[i];
            const auto year = static_cast<int>(key / 10000);
            *table = lunar::LocalNewMoons(phases_.at(year), static_cast<double>(key % 10000 - 5000) / 1440.0);
        });
        workers_.Run(rows.size(), [&](std::size_t i) {
            Row& r = rows[i];
            if (!r.answer) return;
            birth::Answer& a = *r.answer;
            a.result = lunar::CalculateLunarDay(a.birth.Input(), {.newMoons = clockOf[i], .countOnly = true});
            if (!a.result.precedingNewMoon) {
                r.error = "no new moon precedes the birth";
                r.answer.reset();
                return;
            }
            a.boundary = lunar::NearestBoundary(a.result, a.birth.moment);
            a.result.moonrises = {};  // only the day and the boundary are written
        });
        // The horoscope of a date and a lunar day, once each: the new ones on every core.
        if (!data_.Table()) return;
        std::vector<std::size_t> slotOf(rows.size(), 0), fresh;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].answer) continue;
            const birth::Answer& a = *rows[i].answer;
            slotOf[i] = static_cast<std::size_t>((a.birth.moment.month * 32 + a.birth.moment.day) * 31 + a.LunarDay());
            if (!interpretations_[slotOf[i]] && !pending_[slotOf[i]]) {
                pending_[slotOf[i]] = true;
                fresh.push_back(slotOf[i]);
            }
        }
        workers_.Run(fresh.size(), [&](std::size_t k) {
            const std::size_t slot = fresh[k];
            const int lunarDay = static_cast<int>(slot % 31), date = static_cast<int>(slot / 31);
            interpretations_[slot] =
                std::make_unique<birth::Interpretation>(birth::Interpret(*data_.Table(), date / 32, date % 32, lunarDay, 0));
        });
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].answer) rows[i].horoscope = interpretations_[slotOf[i]].get();
        }
    }

    // The row as one line of output.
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
        const birth::Answer& a = *r.answer;
        add(std::to_string(a.LunarDay()));
        add(lunar::IsoText(*a.result.precedingNewMoon, ' '));
        add(a.boundary ? std::to_string(a.boundary->minutes) : "");
        static const birth::Interpretation kNone;
        const horoscope::HoroscopeResult& h = (r.horoscope ? *r.horoscope : kNone).result;
        for (const std::string* f : {&h.birthDateWorld, &h.circle, &h.lunarDayWorld, &h.resultWorld}) add(*f);
        if (r.horoscope && !r.horoscope->found) {
            add(r.error + (r.error.empty() ? "" : "; ") + "the birth date is not in the horoscope table");
        } else {
            add(r.error);
        }
    }

    const Data& data_;
    birth::ZoneLookup zones_ = SystemZones();
    char separator_;
    bool decimalComma_;
    bool cp1251_;
    Columns c_;
    std::size_t width_;
    WorkerPool& workers_;
    std::unordered_map<int, lunar::PhaseMoments> phases_;
    std::unordered_map<long long, lunar::NewMoonTable> clocks_;  // year * 10000 + zone minutes + 5000
    // By (month * 32 + day) * 31 + lunar day.
    std::vector<std::unique_ptr<birth::Interpretation>> interpretations_ =
        std::vector<std::unique_ptr<birth::Interpretation>>(13 * 32 * 31);
    std::vector<bool> pending_ = std::vector<bool>(13 * 32 * 31);
};

// The header's columns; an error text when a needed one is missing.
std::variant<Columns, std::string> FindColumns(const std::vector<std::string>& header, const Data& data,
                                              const std::string& name) {
    auto column = [&](const char* wanted) -> int {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (places::TrimBlanks(header[i]) == wanted) return static_cast<int>(i);
        }
        return -1;
    };
    Columns c{column("date"), column("time"), column("zone"), column("lat"), column("lon"), column("place"), false};
    c.byPlace = c.place >= 0 && (c.lat < 0 || c.lon < 0);
    for (const auto& [wanted, index] : std::initializer_list<std::pair<const char*, int>>{
             {"date", c.date}, {"time", c.time}, {"zone", c.byPlace ? 0 : c.zone}, {"lat", c.byPlace ? 0 : c.lat},
             {"lon", c.byPlace ? 0 : c.lon}}) {
        if (index < 0) return "the header of " + name + " has no column '" + wanted + "'";
    }
    if (c.byPlace && !data.Places()) return "the column 'place' needs the place list db/atlas.ini (see --data)";
    return c;
}

// Three stages, each chunk through them in order: a thread reads records, this one
// computes with every core, a thread writes. Each finished chunk is written out before
// the next one is; at most a few chunks are held at a time. False when the output
// failed (the reason on err).
bool RunStages(CsvReader& reader, Batch& batch, std::ostream& out, std::ostream& err) {
    BoundedQueue<std::vector<Row>> toCompute(2), toWrite(2);
    // Written chunks go back to the reader: a chunk's rows take megabytes, which the
    // system would otherwise map afresh, page by page, for every chunk.
    BoundedQueue<std::vector<Row>> spare(4);
    std::atomic<bool> writeFailed{false};
    std::thread readThread([&] {
        CsvReader::Record record;
        bool more = true;
        while (more && !writeFailed) {
            std::vector<Row> rows = spare.TryPop().value_or(std::vector<Row>{});
            rows.reserve(kChunkRecords);
            while (rows.size() < kChunkRecords && (more = reader.Next(record))) {
                rows.emplace_back();
                rows.back().fields = std::move(record.fields);
                rows.back().unclosedQuote = record.unclosedQuote;
            }
            if (rows.empty() || !toCompute.Push(std::move(rows))) break;
        }
        toCompute.Close();
    });
    std::ostringstream writeError;
    std::thread writeThread([&] {
        while (auto rows = toWrite.Pop()) {
            for (const Row& r : *rows) out << r.line << '\n';
            rows->clear();
            spare.TryPush(std::move(*rows));
            if (!Flushed(out, writeError, "lunovid-cli: --batch: ")) {
                writeFailed = true;
                toCompute.Close();
                toWrite.Close();
                break;
            }
        }
    });
    auto stop = [&] {
        toCompute.Close();
        toWrite.Close();
        readThread.join();
        writeThread.join();
    };
    try {
        while (auto rows = toCompute.Pop()) {
            batch.Compute(*rows);
            if (!toWrite.Push(std::move(*rows))) break;
        }
    } catch (...) {
        writeFailed = true;  // the reader stops at its next chunk
        stop();
        throw;
    }
    // The writer takes what is queued before it sees the queue closed.
    stop();
    err << writeError.str();
    return !writeFailed;
}

}  // namespace

int RunBatch(const std::string& source, const Data& data, std::istream& stdinStream, std::ostream& out,
             std::ostream& err) {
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
    const bool cp1251 = !bom && !places::IsUtf8(head, !in->eof());

    CsvReader reader(std::move(head), *in);
    const char separator = DetectSeparator(reader.PeekLine());
    reader.SetSeparator(separator);
    CsvReader::Record record;
    if (!reader.Next(record)) {
        err << "lunovid-cli: --batch: " << name << " is empty; it needs a header such as date,time,zone,lat,lon\n";
        return 2;
    }
    std::vector<std::string> header = record.fields;
    Decode(header, cp1251);
    const auto columns = FindColumns(header, data, name);
    if (const auto* problem = std::get_if<std::string>(&columns)) {
        err << "lunovid-cli: --batch: " << *problem << '\n';
        return 2;
    }

    // Output as the input came: the same separator, UTF-8, with a byte-order mark when
    // the input had one or was Windows-1251, so that it opens back in the same spreadsheet.
    if (bom || cp1251) out << "\xEF\xBB\xBF";
    std::vector<std::string> outHeader = header;
    outHeader.insert(outHeader.end(), kAddedColumns.begin(), kAddedColumns.end());
    out << JoinCsv(outHeader, separator) << '\n';

    WorkerPool workers(std::max(1u, std::min(8u, std::thread::hardware_concurrency())) - 1);
    Batch batch(data, separator, separator == ';', cp1251, std::get<Columns>(columns), header.size(), workers);
    if (!RunStages(reader, batch, out, err)) return 1;
    if (reader.ReadFailed()) {
        err << "lunovid-cli: --batch: reading " << name << " failed\n";
        return 2;
    }
    return 0;
}

}  // namespace lunovid::cli
