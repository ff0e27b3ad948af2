// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <variant>

#include "lunovid/base/text.h"
#include "lunovid/cli/batch_columns.h"
#include "lunovid/cli/csv.h"
#include "lunovid/cli/input.h"
#include "lunovid/cli/messages.h"
#include "lunovid/cli/output.h"
#include "lunovid/cli/workers.h"

namespace lunovid::cli {

namespace {

constexpr std::size_t kChunkRecords = 4096;
// Records may be long, or the header wide: a chunk also ends at this many bytes of
// fields and answers.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;
constexpr std::size_t kSniffBytes = 64 * 1024;
// The new moons kept between chunks: about 12 MB, the years 1900-2100 on some forty
// clocks.
constexpr std::size_t kClocksKept = 8192;
constexpr std::size_t kYearsKept = 2048;

// The answer's columns for scripts, then the same answer for a reader: the result
// world's and the circle's names, and the four result lines as the window shows them.
const std::vector<std::string> kAddedColumns = {
    "lunar_day",     "preceding_new_moon", "boundary_minutes", "birth_world",
    "circle",        "lunar_day_world",    "result_world",     "error",
    "world_name",    "circle_name",        "result_line_1",    "result_line_2",
    "result_line_3", "result_line_4"};
constexpr std::size_t kErrorColumn = 7;

// A horoscope's columns, each after its separator, escaped once for all the rows that
// share it: the worlds before the error column, the names and result lines after it.
struct HoroscopeColumns {
    bool found = false;    // a table row gave the birth date a world
    std::string worlds;    // birth_world, circle, lunar_day_world, result_world
    std::string readable;  // world_name to result_line_4; empty fields without a row
};

HoroscopeColumns ColumnsOf(const birth::Interpretation& in, char separator) {
    HoroscopeColumns c;
    c.found = in.found;
    auto add = [separator](std::string& to, std::string_view field) {
        to += separator;
        AppendCsvField(to, field, separator);
    };
    const horoscope::HoroscopeResult& h = in.result;
    for (const std::string* f : {&h.birthDateWorld, &h.circle, &h.lunarDayWorld, &h.resultWorld}) add(c.worlds, *f);
    if (!in.found) {
        c.readable.assign(kAddedColumns.size() - kErrorColumn - 1, separator);
        return c;
    }
    add(c.readable, horoscope::WorldTitle(h.resultWorld));
    add(c.readable, horoscope::CircleTitle(h.circle));
    // Without the window's padding, as the JSON has them.
    for (const horoscope::ResultLine& l : in.lines) add(c.readable, base::TrimBlanks(l.text));
    return c;
}

// A record from its reading to its line. Chunks of rows are held at every stage of the
// batch, so a row keeps only what its line needs: the birth as the count takes it, then
// the columns of the answer.
struct Row {
    std::vector<std::string> fields;  // as read; then UTF-8, as many as the header
    std::size_t fieldCount = 0;       // in the record, kept or not
    int inputLine = 0;                // where the record begins
    CsvReader::Problem problem = CsvReader::Problem::None;
    std::string line;                                      // the output, without its line end
    std::optional<lunar::BirthInput> birth;                // read; kept until the line is written
    int zoneMinutes = 0;                                   // of the birth's clock, east positive
    int userLunarDay = 0;                                  // given in the record; 0 to count it
    int lunarDay = 0;                                      // the answer's; 0 without an answer
    std::optional<lunar::LocalDateTime> precedingNewMoon;  // to the minute, when counted
    std::optional<int> boundaryMinutes;
    const HoroscopeColumns* horoscope = nullptr;  // the batch's own copy, shared
    // A lunar day past the batch's shared slots (none the count has given) has its own.
    std::unique_ptr<HoroscopeColumns> ownHoroscope;
    std::string error;

    bool Counts() const { return birth && userLunarDay == 0; }
};

// The fields of a record to UTF-8, the record judged as a whole: a file may mix records
// of both encodings, and one record must not decide how another reads. A note when the
// record was neither encoding cleanly.
std::string Decode(std::vector<std::string>& fields) {
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return base::IsUtf8(f); })) return {};
    std::string all;
    for (const std::string& f : fields) all += f + '\n';
    const base::TextKind kind = base::JudgeText(all);
    for (std::string& f : fields) f = base::DecodeAs(f, kind);
    switch (kind) {
        case base::TextKind::MostlyUtf8:
            return "the record is UTF-8 but for a few bytes, shown as \xEF\xBF\xBD";
        case base::TextKind::Cp1251Undefined:
            return "the record is neither UTF-8 nor Windows-1251 (the byte 0x98), read as Windows-1251";
        default:
            return {};
    }
}

std::string ProblemText(const Row& row) {
    const std::string at = "line " + std::to_string(row.inputLine) + ": ";
    switch (row.problem) {
        case CsvReader::Problem::UnclosedQuote:
            return at +
                   "a quoted field is not closed (within 64 KB or before the end of the input); the record is "
                   "taken to the end of its line, its quotes as text";
        case CsvReader::Problem::TooLong:
            return at + "the record is longer than 64 KB; the rest of it is left out";
        case CsvReader::Problem::NotText:
            return at + "the record holds NUL bytes: it is not text";
        case CsvReader::Problem::None:
            break;
    }
    return {};
}

class Batch {
public:
    Batch(const Data& data, char inputSeparator, char separator, const BatchColumns& c, std::size_t width,
          WorkerPool& workers)
        : data_(data),
          separator_(separator),
          decimalComma_(inputSeparator == ';'),
          c_(c),
          width_(width),
          workers_(workers) {
        noTable_.worlds.assign(kErrorColumn - 3, separator);
        noTable_.readable.assign(kAddedColumns.size() - kErrorColumn - 1, separator);
        noTable_.found = true;  // nothing to say of the date
    }

    // Decodes and reads the record of a row in place.
    void Read(Row& row) const {
        std::vector<std::string>& fields = row.fields;
        const std::string note = Decode(fields);
        if (row.problem != CsvReader::Problem::None) {
            // What is shown of a record that cannot be read is safe to show.
            for (std::string& f : fields) f = base::Excerpt(f);
            row.error = ProblemText(row);
        } else if (row.fieldCount < width_) {
            row.error =
                "the record has " + std::to_string(row.fieldCount) + " fields, the header " + std::to_string(width_);
        } else if (row.fieldCount > width_) {
            row.error = "the record has " + std::to_string(row.fieldCount) + " fields, the header " +
                        std::to_string(width_) + ": the fields after the " + std::to_string(width_) + "th are left out";
        } else {
            RecordBirth read = ReadRecordBirth(fields, c_, decimalComma_, data_.Places(), zones_);
            row.error = std::move(read.error);
            if (read.birth) {
                row.birth = read.birth->Input();
                row.zoneMinutes = read.birth->zoneMinutes;
                row.userLunarDay = read.birth->userLunarDay;
                row.lunarDay = row.userLunarDay;
            }
        }
        if (!note.empty()) row.error += (row.error.empty() ? "note: " : "; note: ") + note;
        if (fields.size() > width_) fields.resize(width_);
    }

    // Reads, computes and writes the rows of one chunk; everything but the shared
    // tables runs on every core.
    void Compute(std::vector<Row>& rows) {
        workers_.Run(rows.size(), [&](std::size_t i) { Read(rows[i]); });
        Calculate(rows);
        for (const Row& r : rows) {
            ++records_;
            if (r.lunarDay != 0) continue;
            if (failed_++ == 0) {
                firstFailure_ = r.problem != CsvReader::Problem::None
                                    ? r.error
                                    : "line " + std::to_string(r.inputLine) + ": " + r.error;
            }
        }
        workers_.Run(rows.size(), [&](std::size_t i) {
            Write(rows[i], rows[i].line);
            rows[i].fields = {};
            rows[i].birth.reset();
            rows[i].ownHoroscope.reset();
        });
    }

    // Records read, and those without an answer, the first of them with its reason.
    std::size_t Records() const { return records_; }
    std::size_t Failed() const { return failed_; }
    const std::string& FirstFailure() const { return firstFailure_; }

private:
    void Calculate(std::vector<Row>& rows) {
        // The phases of a year serve every birth of that year, whatever its zone; the new
        // moons on one clock serve every birth of that year and zone. Each row learns
        // where its clock is before the parallel part, which looks nothing up.
        // Kept for the next chunks up to a bound: births of many years on many clocks
        // would otherwise hold a table each for the whole run.
        if (clocks_.size() > kClocksKept) clocks_.clear();
        if (phases_.size() > kYearsKept) phases_.clear();
        std::vector<int> newYears;
        std::vector<std::pair<long long, lunar::NewMoonTable*>> newClocks;
        std::vector<const lunar::NewMoonTable*> clockOf(rows.size(), nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].Counts()) continue;
            const int year = rows[i].birth->birth.year;
            if (phases_.try_emplace(year).second) newYears.push_back(year);
            // Years are positive and zone minutes lie within -720..+840.
            const long long key = year * 10000LL + rows[i].zoneMinutes + 5000;
            auto [clock, fresh] = clocks_.try_emplace(key);
            if (fresh) newClocks.emplace_back(key, &clock->second);
            clockOf[i] = &clock->second;
        }
        workers_.Run(newYears.size(),
                     [&](std::size_t i) { phases_.at(newYears[i]) = lunar::FindPhaseMoments(newYears[i]); });
        workers_.Run(newClocks.size(), [&](std::size_t i) {
            const auto [key, table] = newClocks[i];
            const auto year = static_cast<int>(key / 10000);
            *table = lunar::LocalNewMoons(phases_.at(year), static_cast<double>(key % 10000 - 5000) / 1440.0);
        });
        workers_.Run(rows.size(), [&](std::size_t i) {
            Row& r = rows[i];
            if (!r.Counts()) return;
            const lunar::BirthInput& in = *r.birth;
            const lunar::LunarDayResult result =
                lunar::CalculateLunarDay(in, {.newMoons = clockOf[i], .countOnly = true});
            if (!result.precedingNewMoon) {
                r.error = "no new moon precedes the birth";
                return;
            }
            r.lunarDay = result.lunarDay;
            r.precedingNewMoon = result.precedingNewMoon;
            if (const auto boundary = lunar::NearestBoundary(result, in.birth)) r.boundaryMinutes = boundary->minutes;
        });
        // The horoscope of a date and a lunar day, once each: the new ones on every core.
        if (!data_.Table()) return;
        std::vector<std::size_t> slotOf(rows.size(), 0), fresh;
        std::vector<std::size_t> own;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            if (r.lunarDay == 0) continue;
            if (r.lunarDay >= kLunarDaySlots) {
                own.push_back(i);
                continue;
            }
            const lunar::LocalDateTime& b = r.birth->birth;
            slotOf[i] = static_cast<std::size_t>(((b.month * 32 + b.day) * kLunarDaySlots + r.lunarDay) * 2 +
                                                 (r.userLunarDay != 0 ? 1 : 0));
            if (!interpretations_[slotOf[i]] && !pending_[slotOf[i]]) {
                pending_[slotOf[i]] = true;
                fresh.push_back(slotOf[i]);
            }
        }
        workers_.Run(fresh.size(), [&](std::size_t k) {
            const std::size_t slot = fresh[k];
            const bool typed = slot % 2 != 0;
            const int lunarDay = static_cast<int>(slot / 2 % kLunarDaySlots),
                      date = static_cast<int>(slot / 2 / kLunarDaySlots);
            interpretations_[slot] = std::make_unique<HoroscopeColumns>(ColumnsOf(
                birth::Interpret(*data_.Table(), date / 32, date % 32, lunarDay, typed ? lunarDay : 0), separator_));
        });
        workers_.Run(own.size(), [&](std::size_t k) {
            Row& r = rows[own[k]];
            r.ownHoroscope = std::make_unique<HoroscopeColumns>(ColumnsOf(
                birth::Interpret(*data_.Table(), r.birth->birth.month, r.birth->birth.day, r.lunarDay, 0), separator_));
            r.horoscope = r.ownHoroscope.get();
        });
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].lunarDay != 0 && !rows[i].ownHoroscope) rows[i].horoscope = interpretations_[slotOf[i]].get();
        }
    }

    // The shared interpretations take the lunar days 0 to 31; a lunation near the pole
    // could have a 31st.
    static constexpr int kLunarDaySlots = 32;

    // The row as one line of output.
    void Write(const Row& r, std::string& line) const {
        line.clear();
        // A short record's missing fields are written empty, never held as such.
        for (std::size_t i = 0; i < width_; ++i) {
            if (i) line += separator_;
            if (i < r.fields.size()) AppendCsvField(line, r.fields[i], separator_);
        }
        auto add = [&](std::string_view field) {
            line += separator_;
            AppendCsvField(line, field, separator_);
        };
        if (r.lunarDay == 0) {
            for (std::size_t i = 0; i < kErrorColumn; ++i) line += separator_;
            add(r.error);
            for (std::size_t i = kErrorColumn + 1; i < kAddedColumns.size(); ++i) line += separator_;
            return;
        }
        add(std::to_string(r.lunarDay));
        add(r.precedingNewMoon ? lunar::IsoText(*r.precedingNewMoon, ' ') : "");
        add(r.boundaryMinutes ? std::to_string(*r.boundaryMinutes) : "");
        const HoroscopeColumns& h = r.horoscope ? *r.horoscope : noTable_;
        line += h.worlds;
        if (!h.found) {
            add(r.error + (r.error.empty() ? "" : "; ") + "the birth date is not in the horoscope table");
        } else {
            add(r.error);
        }
        line += h.readable;
    }

    const Data& data_;
    birth::ZoneLookup zones_ = SystemZones();
    char separator_;
    bool decimalComma_;
    BatchColumns c_;
    std::size_t width_;
    WorkerPool& workers_;
    std::size_t records_ = 0, failed_ = 0;
    std::string firstFailure_;
    std::unordered_map<int, lunar::PhaseMoments> phases_;
    std::unordered_map<long long, lunar::NewMoonTable> clocks_;  // year * 10000 + zone minutes + 5000
    // By ((month * 32 + day) * kLunarDaySlots + lunar day) * 2 + 1 when the lunar day was given.
    std::vector<std::unique_ptr<HoroscopeColumns>> interpretations_ =
        std::vector<std::unique_ptr<HoroscopeColumns>>(13 * 32 * kLunarDaySlots * 2);
    HoroscopeColumns noTable_;  // the columns without a horoscope table: empty
    std::vector<bool> pending_ = std::vector<bool>(13 * 32 * kLunarDaySlots * 2);
};

// Three stages, each chunk through them in order: a thread reads records, this one
// computes with every core, a thread writes. Each finished chunk is written out before
// the next one is; at most a few chunks are held at a time. False when the output
// failed (the reason on err).
bool RunStages(CsvReader& reader, Batch& batch, std::size_t width, std::ostream& out, std::ostream& err) {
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
            std::size_t bytes = 0;
            while (rows.size() < kChunkRecords && bytes < kChunkBytes && (more = reader.Next(record))) {
                Row& row = rows.emplace_back();
                // Its fields, and the line it becomes: at least a separator a column.
                bytes += width;
                for (const std::string& f : record.fields) bytes += f.size() + sizeof f;
                row.fields = std::move(record.fields);
                row.fieldCount = record.fieldCount;
                row.inputLine = record.line;
                row.problem = record.problem;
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
             std::ostream& err, bool spreadsheet) {
    const std::string name = source == "-" ? "standard input" : "'" + base::Excerpt(source, 300) + "'";
    std::optional<FdInput> file;
    std::optional<std::istream> fileStream;
    struct Closer {
        int fd = -1;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer;
    std::istream* in = &stdinStream;
    if (source != "-") {
        closer.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (closer.fd < 0) {
            err << "lunovid-cli: --batch: cannot open " << name << ": " << std::strerror(errno) << '\n';
            return 2;
        }
        file.emplace(closer.fd);
        fileStream.emplace(&*file);
        in = &*fileStream;
    }
    if (const auto* fd = dynamic_cast<const FdInput*>(in->rdbuf())) {
        struct stat input {
        }, output{};
        if (::fstat(fd->Fd(), &input) == 0 && S_ISDIR(input.st_mode)) {
            err << "lunovid-cli: --batch: " << name << " is a folder; give a CSV file\n";
            return 2;
        }
        // Appending to the file read would read the answers back as births, without end.
        if (::fstat(fd->Fd(), &input) == 0 && S_ISREG(input.st_mode) && ::fstat(STDOUT_FILENO, &output) == 0 &&
            input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
            err << "lunovid-cli: --batch: " << name << " is also the standard output; write the answers elsewhere\n";
            return 2;
        }
    }

    // A byte-order mark, or a head that is not wholly UTF-8 (the Windows-1251 of Russian
    // spreadsheets), gives the output a byte-order mark; each record is decoded apart.
    std::string head(kSniffBytes, '\0');
    in->read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in->gcount()));
    const bool bom = head.rfind("\xEF\xBB\xBF", 0) == 0;
    if (bom) head.erase(0, 3);
    const bool cp1251 = !bom && !base::IsUtf8(head, !in->eof());

    CsvReader reader(std::move(head), *in);
    const char separator = DetectSeparator(reader.PeekLine());
    reader.SetSeparator(separator);
    CsvReader::Record record;
    auto readFailed = [&] {
        const int error = ReadError(*in);
        if (error == 0) return false;
        err << "lunovid-cli: --batch: reading " << name << " failed"
            << (error > 0 ? std::string(": ") + std::strerror(error) : "") << '\n';
        return true;
    };
    if (!reader.Next(record)) {
        if (readFailed()) return 2;
        err << "lunovid-cli: --batch: " << name << " is empty; it needs a header such as date,time,zone,lat,lon\n";
        return 2;
    }
    switch (record.problem) {
        case CsvReader::Problem::None:
            break;
        case CsvReader::Problem::UnclosedQuote:
            err << "lunovid-cli: --batch: the header of " << name << " has a quoted field that is not closed\n";
            return 2;
        case CsvReader::Problem::TooLong:
            err << "lunovid-cli: --batch: the header of " << name << " is longer than 64 KB\n";
            return 2;
        case CsvReader::Problem::NotText:
            err << "lunovid-cli: --batch: " << name << " is not text: its header holds NUL bytes\n";
            return 2;
    }
    std::vector<std::string> header = record.fields;
    Decode(header);
    const auto columns = FindBatchColumns(header, data.Places() != nullptr, name);
    if (const auto* problem = std::get_if<std::string>(&columns)) {
        err << "lunovid-cli: --batch: " << *problem << '\n';
        return 2;
    }
    // A record wider than the header keeps no more fields than it shows.
    reader.SetMaxFields(header.size() + 1);

    // Output as the input came: the same separator, UTF-8, with a byte-order mark when
    // the input had one or was Windows-1251, so that it opens back in the same spreadsheet;
    // or as a Russian spreadsheet reads it when asked.
    const CsvFlavour flavour = spreadsheet ? CsvFlavour::Spreadsheet() : CsvFlavour{separator, false, bom || cp1251};
    if (flavour.bom) out << kUtf8Bom;
    std::vector<std::string> outHeader = header;
    outHeader.insert(outHeader.end(), kAddedColumns.begin(), kAddedColumns.end());
    out << JoinCsv(outHeader, flavour.separator) << '\n';

    WorkerPool workers(std::max(1u, std::min(8u, std::thread::hardware_concurrency())) - 1);
    Batch batch(data, separator, flavour.separator, std::get<BatchColumns>(columns), header.size(), workers);
    if (!RunStages(reader, batch, header.size(), out, err)) return 1;
    if (readFailed()) return 2;
    if (const int line = reader.StoppedAfterLine()) {
        err << "lunovid-cli: --batch: " << name << " has no line end in the " << kMaxSkippedBytes / (1024 * 1024)
            << " MB after line " << line << ": it is not lines of text, and is read no further\n";
        return 2;
    }
    // Not one answer: a file of the wrong forms must not pass for a run that worked.
    if (batch.Records() != 0 && batch.Failed() == batch.Records()) {
        err << "lunovid-cli: --batch: " << batch.Failed() << " of " << batch.Records()
            << " rows not computed: " << base::Excerpt(batch.FirstFailure(), 300)
            << (batch.Failed() > 1 ? " (the error column says why for each)" : "") << '\n';
        return 2;
    }
    return 0;
}

}  // namespace lunovid::cli
