// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <iostream>

#include "lunovid/cli/arguments.h"
#include "lunovid/cli/batch.h"
#include "lunovid/cli/calendar_output.h"
#include "lunovid/cli/fields.h"
#include "lunovid/cli/output.h"
#include "lunovid/horoscope/data_folder.h"

namespace lunovid::cli {

namespace {

int RunSingle(const Options& o, const horoscope::HoroscopeData* data, std::ostream& out, std::ostream& err,
              const ChartWriter& chart) {
    Answer a;
    BirthFields f{o.date, o.time, o.zone, o.lat, o.lon, o.place, false, false};
    if (o.lunarDay) {
        const auto day = ParseLunarDay(*o.lunarDay);
        if (!day) {
            err << "lunovid-cli: --lunar-day: '" << *o.lunarDay << "' is not a lunar day: give a whole number from 1 to 30\n";
            return 2;
        }
        a.userLunarDay = *day;
        f.userLunarDay = true;
    }
    std::string note;
    auto birth = ReadBirth(f, data, true, &note);
    if (auto* msg = std::get_if<std::string>(&birth)) {
        err << "lunovid-cli: " << *msg << '\n';
        return 2;
    }
    if (!note.empty()) err << "lunovid-cli: note: " << note << '\n';
    a.input = std::get<lunar::BirthInput>(birth);
    a.hasTime = o.time.has_value();
    a.hasPlace = o.place || o.lat || o.lon;
    a.hasZone = o.zone || (o.place && data && data->FindPlace(*o.place) && !data->FindPlace(*o.place)->zone.empty());
    if (o.place) a.placeName = *o.place;
    if (a.userLunarDay == 0) {
        a.result = lunar::CalculateLunarDay(a.input, {.checkListing = true});
        a.boundary = lunar::NearestBoundary(a.result, a.input.birth);
    }
    if (data && data->HasTable()) {
        a.horoscope = data->Interpret(a.input.birth.month, a.input.birth.day, a.LunarDay(), a.userLunarDay);
    }
    if (o.chart) {
        if (a.userLunarDay != 0) {
            err << "lunovid-cli: --chart: a typed lunar day has no lunation to draw\n";
            return 2;
        }
        if (!chart) {
            err << "lunovid-cli: --chart: this program runs without its picture module\n";
            return 2;
        }
        if (auto e = chart(a, *o.chart)) {
            err << "lunovid-cli: --chart: " << *e << '\n';
            return 1;
        }
    }
    if (o.json) {
        PrintJson(a, out);
    } else {
        PrintText(a, o.checkDates, out);
    }
    return Flushed(out, err) ? 0 : 1;
}

}  // namespace

void QuietQtMessages() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "lunovid-cli: " << msg.toStdString() << '\n';
    });
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& programDir, const ChartWriter& chart) {
    errno = 0;
    Options o;
    if (auto e = ParseOptions(args, o)) {
        err << "lunovid-cli: " << e->message << '\n';
        return 2;
    }
    if (o.help || args.empty()) {
        out << HelpText();
        return Flushed(out, err) ? 0 : 1;
    }
    if (o.version) {
        out << VersionText();
        return Flushed(out, err) ? 0 : 1;
    }
    const bool calendar = o.calendar || o.today;
    if (calendar && (o.batch || o.date || o.time || o.lunarDay || o.chart || o.checkDates)) {
        err << "lunovid-cli: --calendar and --today take a place and a span; leave out the birth's arguments\n";
        return 2;
    }
    if (calendar && o.calendar && o.today) {
        err << "lunovid-cli: --today: give either --today or --calendar\n";
        return 2;
    }
    if ((o.ics || o.csv) && !o.calendar) {
        err << "lunovid-cli: " << (o.ics ? "--ics" : "--csv") << ": goes with --calendar\n";
        return 2;
    }
    if (o.batch && (o.date || o.time || o.zone || o.lat || o.lon || o.place || o.lunarDay || o.json || o.checkDates ||
                    o.chart)) {
        err << "lunovid-cli: --batch: takes its births from the file; leave out the other arguments\n";
        return 2;
    }

    // The data: --data, else db/ here when it holds both files, else the program's own.
    const bool wantTable = !o.noHoroscope && !calendar;
    const bool wantPlaces = o.place.has_value();
    std::optional<std::string> folder;
    if (o.data) {
        if (!QFileInfo(QString::fromStdString(*o.data)).isDir()) {
            err << "lunovid-cli: --data: '" << *o.data << "' is not a folder\n";
            return 2;
        }
        folder = *o.data;
    } else if (wantTable || wantPlaces || o.batch) {
        const horoscope::DataSearch search =
            horoscope::FindDataFolder(QDir::currentPath(), QString::fromStdString(programDir));
        if (search.folder) {
            folder = search.folder->toStdString();
        } else if (wantTable || wantPlaces) {
            err << "lunovid-cli: no data folder with db/atlas.ini and db/bd.sqlite was found (looked in "
                << search.looked.join(QStringLiteral(", ")).toStdString()
                << "); give --data DIR, or --no-horoscope for the lunar day alone\n";
            return 2;
        }
    }
    horoscope::HoroscopeData data;
    std::optional<std::string> placesError;
    if (folder) {
        if (wantTable) {
            if (auto e = data.OpenTable(*folder)) {
                err << "lunovid-cli: " << *e << "\nlunovid-cli: give --data DIR, or --no-horoscope for the lunar day alone\n";
                return 2;
            }
        }
        if (wantPlaces || o.batch) {
            std::vector<std::string> skipped;
            placesError = data.OpenPlaces(*folder, &skipped);
            for (const std::string& s : skipped) err << "lunovid-cli: left out of the place list: " << s << '\n';
            if (placesError && wantPlaces) {
                err << "lunovid-cli: --place: " << *placesError << '\n';
                return 2;
            }
        }
    }
    if (calendar) {
        const int status = RunCalendar(o, &data, out, err);
        return status != 0 ? status : (Flushed(out, err) ? 0 : 1);
    }
    if (o.batch) return RunBatch(*o.batch, &data, in, out, err);
    return RunSingle(o, &data, out, err, chart);
}

}  // namespace lunovid::cli
