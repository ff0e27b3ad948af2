// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include <QImage>

#include <iostream>

#include "lunovid/cli/arguments.h"
#include "lunovid/cli/batch.h"
#include "lunovid/cli/fields.h"
#include "lunovid/cli/output.h"
#include "lunovid/report/lunation_chart.h"

namespace lunovid::cli {

namespace {

int RunSingle(const Options& o, const horoscope::HoroscopeData* data, std::ostream& out, std::ostream& err) {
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
    std::string note;
    auto birth = ReadBirth(f, data, true, &note);
    if (auto* msg = std::get_if<std::string>(&birth)) {
        err << "lunovid-cli: " << *msg << '\n';
        return 2;
    }
    if (!note.empty()) err << "lunovid-cli: note: " << note << '\n';
    a.input = std::get<lunar::BirthInput>(birth);
    if (a.userLunarDay == 0) {
        a.result = lunar::CalculateLunarDay(a.input, {.checkListing = true});
        a.boundary = lunar::NearestBoundary(a.result, a.input.birth);
    }
    if (data) a.horoscope = data->Interpret(a.input.birth.month, a.input.birth.day, a.LunarDay(), a.userLunarDay);
    if (o.chart) {
        if (a.userLunarDay != 0) {
            err << "lunovid-cli: --chart: a typed lunar day has no lunation to draw\n";
            return 2;
        }
        const QImage image = report::DrawLunation(a.input, a.result);
        if (image.isNull()) {
            err << "lunovid-cli: --chart: no lunation was found for this birth\n";
            return 2;
        }
        if (!image.save(QString::fromStdString(*o.chart), "PNG")) {
            err << "lunovid-cli: --chart: cannot write '" << *o.chart << "'\n";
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

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
        const std::string& defaultDataDir) {
    Options o;
    if (auto e = ParseOptions(args, o)) {
        err << "lunovid-cli: " << e->message << '\n';
        return 2;
    }
    if (o.help || args.empty()) {
        out << HelpText();
        return 0;
    }
    horoscope::HoroscopeData horoscope;
    const horoscope::HoroscopeData* data = nullptr;
    if (auto e = horoscope.Open(o.data.value_or(defaultDataDir))) {
        // Without --data the lunar day alone is still worth giving.
        if (o.data || o.place) {
            err << "lunovid-cli: --data: " << *e << '\n';
            return 2;
        }
    } else {
        data = &horoscope;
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
