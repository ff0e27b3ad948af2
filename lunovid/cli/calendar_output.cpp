// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar_output.h"

#include <cstdio>

#include "lunovid/astro/timescale.h"
#include "lunovid/base/text.h"
#include "lunovid/birth/calendar.h"
#include "lunovid/birth/fields.h"
#include "lunovid/cli/csv.h"
#include "lunovid/cli/messages.h"
#include "lunovid/files/whole_file.h"
#include "lunovid/lunar/text_output.h"

namespace lunovid::cli {

namespace {

// Prints the lunar days of one place: the day in progress now, or those of a month or a year.
// RunCalendar settles the place first, since both answers need it, then computes the span's days
// once and hands them to the optional ICS file and to one of the JSON, CSV or table forms. Answers
// go to out; refusals, and the note CSV cannot hold, go to err, so that a program can read out
// undisturbed. The status is 2 for input that cannot be read or a day not found, 1 when the ICS
// file cannot be written, and otherwise 0.
std::string Iso(const lunar::LocalDateTime& t) { return lunar::IsoText(t); }

int Today(const Options& o, const birth::CalendarWhere& w, std::int64_t nowSeconds, std::ostream& out,
          std::ostream& err) {
    const lunar::LocalDateTime now = birth::LocalNow(w, nowSeconds);
    // Taken from the same nowSeconds as the clock above, so that both describe one moment. The
    // result is tested before anything is written to out.
    const auto day = birth::LunarDayAtNow(w, nowSeconds);
    if (!day) {
        err << "lunovid-cli: --today: the lunar day could not be found\n";
        return 2;
    }
    if (o.json) {
        out << birth::TodayJson(w, nowSeconds, *day) << '\n';
        return 0;
    }
    out << w.Description() << '\n'
        << "now " << Iso(now) << ": lunar day " << day->current.number << ", since " << Iso(day->current.begin.local)
        << (day->current.beginsAtNewMoon ? " (new moon)" : " (moonrise)") << ", until " << Iso(day->current.end.local)
        << '\n'
        << "next: lunar day " << day->next.number << " begins " << Iso(day->next.begin.local) << '\n';
    return 0;
}

// Said where the calendar cuts its last lunar day at the program's last moment; empty
// elsewhere.
std::string CalendarEndNote(const std::vector<lunar::LunarDaySpan>& days) {
    // Only the last span is looked at, and the test for an empty list must come first because
    // back() needs an element.
    if (days.empty() || !days.back().endsAtCalendarEnd) return {};
    const lunar::LunarDaySpan& d = days.back();
    return "the calendar ends at " + lunar::IsoText(d.end.local, ' ') +
           ", the last moment the program computes: lunar day " + std::to_string(d.number) + " goes on beyond it";
}

void PrintTable(const birth::CalendarWhere& w, const lunar::LocalDateTime& first, const lunar::LocalDateTime& last,
                const std::vector<lunar::LunarDaySpan>& days, std::ostream& out) {
    // The first ten characters of the ISO text are the date, YYYY-MM-DD; the time is left off the
    // heading.
    out << "Lunar days, " << w.Description() << ", " << Iso(first).substr(0, 10) << " to " << Iso(last).substr(0, 10)
        << '\n'
        << "day  begins            ends              length\n";
    for (const lunar::LunarDaySpan& d : days) {
        char line[128];
        // The widths follow the heading above, so the two must be changed together. snprintf cuts
        // a line too long for the buffer instead of running past it.
        std::snprintf(line, sizeof line, "%3d  %s  %s  %6s%s\n", d.number, lunar::IsoText(d.begin.local, ' ').c_str(),
                      lunar::IsoText(d.end.local, ' ').c_str(), birth::HoursText(d.Hours()).c_str(),
                      d.beginsAtNewMoon ? "  new moon" : "");
        out << line;
    }
    if (const std::string note = CalendarEndNote(days); !note.empty()) out << note << '\n';
}

// No column holds a decimal number: the flavour gives the separator and the mark.
void PrintCsv(const std::vector<lunar::LunarDaySpan>& days, const CsvFlavour& flavour, std::ostream& out) {
    const char s = flavour.separator;
    // The mark must be the first thing written, before the header row, or readers will not take it
    // as a byte-order mark.
    if (flavour.bom) out << kUtf8Bom;
    out << "lunar_day" << s << "begins" << s << "ends" << s << "length" << s << "begins_at_new_moon\n";
    for (const lunar::LunarDaySpan& d : days) {
        // Cells are written without quoting, so none may hold the separator, a quote or a line
        // break.
        out << d.number << s << lunar::IsoText(d.begin.local, ' ') << s << lunar::IsoText(d.end.local, ' ') << s
            << birth::HoursText(d.Hours()) << s << (d.beginsAtNewMoon ? "yes" : "no") << '\n';
    }
}

// Why a span was refused: its form, or the year or month of the right form.
std::string SpanProblem(std::string_view text) {
    const std::string_view s = base::TrimBlanks(text);
    // Empty text passes as digits too, so the callers below test the length first.
    auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    const std::string range = YearRange();
    const std::string typed = Quoted(text);
    const bool year = s.size() == 4 && digits(s);
    // The length test guards s[4] and both substr calls. For 2024-13 the digits are 2024 and 13,
    // so the form is right and only the month is wrong.
    const bool month = s.size() == 7 && s[4] == '-' && digits(s.substr(0, 4)) && digits(s.substr(5));
    if (!year && !month) return typed + " is neither a month YYYY-MM nor a year YYYY (" + range + ")";
    // Both accepted forms begin with four digits, so stoi can neither throw nor overflow.
    const int y = std::stoi(std::string(s.substr(0, 4)));
    if (y < birth::kFirstYear || y > birth::kLastYear) return typed + ": the calendar covers the " + range;
    // Reached by elimination: the form is right and the year is covered, so the month is to blame.
    // This holds only because the function is called after ParseCalendarSpan has refused the text.
    return typed + ": no such month (01 to 12)";
}

}  // namespace

int RunCalendar(const Options& o, const Data& data, std::int64_t now, std::ostream& out, std::ostream& err) {
    auto read = birth::ReadCalendarPlace({o.place, o.lat, o.lon, o.zone, o.placeId, std::nullopt, false}, data.Places(),
                                         SystemZones());
    if (auto* e = std::get_if<birth::FieldError>(&read)) {
        err << "lunovid-cli: " << Describe(*e, true) << '\n';
        return 2;
    }
    const birth::CalendarWhere& w = std::get<birth::CalendarWhere>(read);
    // Today is answered before the span is touched, so it wins when both are given, and no ICS
    // file or CSV is written for it.
    if (o.today) return Today(o, w, now, out, err);

    // o.calendar is dereferenced without a test: the caller must have set it whenever o.today is
    // false.
    const auto span = birth::ParseCalendarSpan(*o.calendar);
    if (!span) {
        err << "lunovid-cli: --calendar: " << SpanProblem(*o.calendar) << '\n';
        return 2;
    }
    const std::vector<lunar::LunarDaySpan> days = lunar::LunarDaysOfSpan(w.where, span->first, span->second);
    // The file is written before anything is printed, so a failure leaves out empty. After a
    // success the listing is still printed below.
    if (o.ics) {
        const std::string text = birth::IcsText(days, birth::IcsCalendarName(w), birth::PlaceKey(w),
                                                birth::UtcStamp(astro::MjdOfUnixSeconds(now)));
        if (const auto problem = files::WriteWhole(*o.ics, text)) {
            err << "lunovid-cli: --ics: " << files::Describe(*problem, *o.ics) << '\n';
            return 1;
        }
    }
    // JSON takes precedence over CSV. The spreadsheet option selects CSV by itself, and its
    // flavour wins when both are set.
    if (o.json) {
        out << birth::CalendarJson(w, span->first, span->second, days) << '\n';
    } else if (o.csv || o.spreadsheet) {
        PrintCsv(days, o.spreadsheet ? CsvFlavour::Spreadsheet() : CsvFlavour::Plain(), out);
        // CSV has no place for a note.
        if (const std::string note = CalendarEndNote(days); !note.empty()) err << "lunovid-cli: note: " << note << '\n';
    } else {
        PrintTable(w, span->first, span->second, days, out);
    }
    return 0;
}

}  // namespace lunovid::cli
