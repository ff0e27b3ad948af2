// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "lunovid/base/data_folder.h"
#include "lunovid/base/text.h"
#include "lunovid/cli/arguments.h"
#include "lunovid/cli/batch.h"
#include "lunovid/cli/calendar_output.h"
#include "lunovid/cli/data.h"
#include "lunovid/cli/messages.h"
#include "lunovid/cli/output.h"
#include "lunovid/cli/place_output.h"
#include "lunovid/files/whole_file.h"

namespace lunovid::cli {

namespace {

// Turns the arguments into one job, a calendar, a list of places, a batch or a single birth, and
// into an exit status. Run parses the arguments, answers help and version, then lets Conflicts
// reject bad combinations before OpenData touches any file. OpenData fills the Data that is handed
// on to the job. Later steps lean on earlier checks: RunSingle dereferences the chart format
// untested, because Conflicts has turned away names that ChartFormatOf does not know.
int RunSingle(const Options& o, const Data& data, std::ostream& out, std::ostream& err, const ChartRenderer& chart) {
    birth::BirthText text{o.date, o.time, o.zone, o.lat, o.lon, o.lunarDay, o.place, o.placeId, std::nullopt, false};
    auto read = birth::ReadBirth(text, data.Places(), SystemZones());
    if (auto* e = std::get_if<birth::FieldError>(&read)) {
        err << "lunovid-cli: " << Describe(*e, true) << '\n';
        return 2;
    }
    const birth::Birth& b = std::get<birth::Birth>(read);
    if (const std::string note = RepeatedTimeNote(b, true); !note.empty()) err << "lunovid-cli: note: " << note << '\n';
    const birth::Answer a = birth::Calculate(b, data.Table());
    // The picture is written before the answer is printed, so a run that fails over its picture
    // has put nothing on out.
    if (o.chart) {
        if (b.userLunarDay != 0) {
            err << "lunovid-cli: --chart: a typed lunar day has no lunation to draw\n";
            return 2;
        }
        if (!chart) {
            err << "lunovid-cli: --chart: this program runs without its picture module\n";
            return 2;
        }
        const Picture picture = chart(a, *ChartFormatOf(*o.chart));
        if (const auto* failure = std::get_if<base::Failure>(&picture)) {
            err << "lunovid-cli: --chart: " << failure->why << '\n';
            return 1;
        }
        if (const auto problem = files::WriteWhole(*o.chart, std::get<std::string>(picture))) {
            err << "lunovid-cli: --chart: " << files::Describe(*problem, *o.chart) << '\n';
            return 1;
        }
    }
    if (o.json) {
        out << birth::AnswerJson(a) << '\n';
    } else {
        PrintText(a, o.checkDates, out);
    }
    return Flushed(out, err) ? 0 : 1;
}

// Arguments that do not go together; an error text.
std::optional<std::string> Conflicts(const Options& o) {
    const bool calendar = o.calendar || o.today;
    if (calendar && (o.batch || o.date || o.time || o.lunarDay || o.chart || o.checkDates)) {
        return "--calendar and --today take a place and a span; leave out the birth's arguments";
    }
    if (o.calendar && o.today) return "--today: give either --today or --calendar";
    if (o.place && o.placeId) return "--place-id: give either --place or --place-id";
    if (o.places && (calendar || o.batch || o.date || o.time || o.zone || o.lat || o.lon || o.place || o.placeId ||
                     o.lunarDay || o.chart || o.checkDates || o.ics)) {
        return "--places: lists places; leave out the other arguments (but --json, --csv, --data)";
    }
    // --ics with --places has already been turned away above, so the exception for o.places serves
    // --csv alone. --today takes neither, as only o.calendar counts here.
    if ((o.ics || o.csv) && !o.calendar && !o.places)
        return std::string(o.ics ? "--ics" : "--csv") + ": goes with --calendar";
    if (o.spreadsheet && !o.calendar && !o.places && !o.batch)
        return "--spreadsheet: goes with --calendar, --places or --batch";
    if (o.json && o.csv) return "--json and --csv: give one of them";
    if (o.json && o.spreadsheet) return "--json and --spreadsheet: give one of them";
    if (o.chart && !ChartFormatOf(*o.chart)) {
        return "--chart: '" + base::Excerpt(*o.chart, 300) +
               "': the picture is written as PNG, PDF or SVG, as the name ends: .png, .pdf or .svg";
    }
    // --csv, --ics, --calendar, --today and --places are not in this list because the checks above
    // have already returned for them. It can leave them out only as long as it stays last.
    if (o.batch && (o.date || o.time || o.zone || o.lat || o.lon || o.place || o.placeId || o.lunarDay || o.json ||
                    o.checkDates || o.chart)) {
        return "--batch: takes its births from the file; leave out the other arguments";
    }
    return std::nullopt;
}

// The data: --data, else db/ here when it holds both files, else the program's own.
// Only what the answer needs is opened.
std::optional<int> OpenData(const Options& o, const std::string& programDir, Data& data, std::ostream& err) {
    // The result is an exit status when the run must stop, and nothing when it may go on.
    const bool calendar = o.calendar || o.today;
    // A batch wants the table too, unless --no-horoscope is given; a calendar or a list of places
    // does not.
    const bool wantTable = !o.noHoroscope && !calendar && !o.places;
    const bool wantPlaces = o.place || o.placeId || o.places;
    std::optional<std::string> folder;
    if (o.data) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*o.data, ec)) {
            err << "lunovid-cli: --data: '" << base::Excerpt(*o.data, 300) << "' is not a folder\n";
            return 2;
        }
        folder = *o.data;
    } else if (wantTable || wantPlaces || o.batch) {
        // Without --data the search runs only when something may use the folder; a calendar with
        // neither --place nor --place-id skips it. With ec, an unreadable current folder gives an
        // empty path, not an exception.
        std::error_code ec;
        const std::string here = std::filesystem::current_path(ec).string();
        const base::DataSearch search = base::FindDataFolder(here, programDir, base::InstalledDataFolder());
        if (search.folder) {
            folder = *search.folder;
        } else if (wantTable || wantPlaces) {
            std::string looked;
            for (const std::string& l : search.looked) looked += (looked.empty() ? "" : ", ") + l;
            err << "lunovid-cli: no data folder with db/atlas.ini and db/bd.sqlite was found (looked in " << looked
                << "); give --data DIR, or --no-horoscope for the lunar day alone\n";
            return 2;
        }
    }
    // There is no folder when the answer needs none, or when a batch under --no-horoscope found
    // none; that batch goes on without a place list.
    if (!folder) return std::nullopt;
    if (wantTable) {
        if (auto failure = OpenTable(*folder, data)) {
            err << "lunovid-cli: " << base::Describe(*failure)
                << "\nlunovid-cli: give --data DIR, or --no-horoscope for the lunar day alone\n";
            return 2;
        }
    }
    if (wantPlaces || o.batch) {
        // A batch can run without the place list, so a problem with it does not stop the run,
        // while --place, --place-id and --places end with 2.
        if (auto problem = OpenPlaces(*folder, data, err); problem && wantPlaces) {
            err << "lunovid-cli: "
                << (o.places    ? "--places"
                    : o.placeId ? "--place-id"
                                : "--place")
                << ": " << problem->path << ' ' << base::Describe(*problem) << '\n';
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace

// Takes what follows the last dot, provided no slash comes after it: moon.v2.PNG gives Png, while
// out.d/moon has its dot in a folder's name and gives nothing. Only A to Z are lowered, by hand,
// so the locale plays no part.
std::optional<ChartFormat> ChartFormatOf(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "png") return ChartFormat::Png;
    if (extension == "pdf") return ChartFormat::Pdf;
    if (extension == "svg") return ChartFormat::Svg;
    return std::nullopt;
}

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& programDir, const ChartRenderer& chart, const Clock& now) {
    errno = 0;
    Options o;
    if (auto e = ParseOptions(args, o)) {
        err << "lunovid-cli: " << e->message << '\n';
        return 2;
    }
    // Help and version come before Conflicts and OpenData, so they need no data and no arguments
    // that go together.
    if (o.help || args.empty()) {
        out << HelpText();
        return Flushed(out, err) ? 0 : 1;
    }
    if (o.version) {
        out << VersionText();
        return Flushed(out, err) ? 0 : 1;
    }
    if (auto e = Conflicts(o)) {
        err << "lunovid-cli: " << *e << '\n';
        return 2;
    }
    Data data;
    if (const auto status = OpenData(o, programDir, data, err)) return *status;
    if (o.calendar || o.today) {
        const int status = RunCalendar(o, data, now(), out, err);
        // A job's own failure status is kept; success stands only once the output has been
        // flushed.
        return status != 0 ? status : (Flushed(out, err) ? 0 : 1);
    }
    if (o.places) {
        // Conflicts has ruled out --json beside --csv or --spreadsheet, so the order of these
        // tests does not matter. --spreadsheet is CSV as well, and differs only in its flavour.
        const int status = ListPlaces(*o.places,
                                      o.json                   ? PlacesFormat::Json
                                      : o.csv || o.spreadsheet ? PlacesFormat::Csv
                                                               : PlacesFormat::Text,
                                      o.spreadsheet ? CsvFlavour::Spreadsheet() : CsvFlavour::Plain(), data, out, err);
        return status != 0 ? status : (Flushed(out, err) ? 0 : 1);
    }
    if (o.batch) return RunBatch(*o.batch, data, in, out, err, o.spreadsheet);
    return RunSingle(o, data, out, err, chart);
}

}  // namespace lunovid::cli
