// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <thread>

#include "lunovid/cli/arguments.h"
#include "lunovid/cli/csv.h"
#include "lunovid/cli/fields.h"
#include "lunovid/cli/output.h"

namespace lunovid::cli {

int RunBatch(const std::string& source, const horoscope::HoroscopeData* data, std::istream& stdinStream, std::ostream& out,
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
            std::string note;
            auto b = ReadBirth(f, data, false, &note);
            if (!note.empty()) row.error = "note: " + note;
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
        a.result = lunar::CalculateLunarDay(a.input, {.phases = &phases.at(a.input.birth.year)});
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
            const horoscope::Interpretation h = a.horoscope.value_or(horoscope::Interpretation{});
            f.insert(f.end(), {h.birthWorld, h.circle, h.lunarDayWorld, h.resultWorld});
            std::string problem = r.error;
            if (a.horoscope && !h.found) {
                problem += std::string(problem.empty() ? "" : "; ") + "the birth date is not in the horoscope table";
            }
            f.push_back(problem);
        } else {
            f.insert(f.end(), 7, "");
            f.push_back(r.error);
        }
        out << JoinCsv(f) << '\n';
    }
    return 0;
}

}  // namespace lunovid::cli
