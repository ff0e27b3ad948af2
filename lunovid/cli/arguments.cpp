// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include <string_view>
#include <utility>

#include "lunovid/base/text.h"
#include "lunovid/cli/messages.h"
#include "lunovid/places/place_index.h"

namespace lunovid::cli {

namespace {

// The ranges in braces are the domain's (messages.h), put in their place once.
constexpr std::string_view kHelp =
    "Usage: lunovid-cli --date DD.MM.YYYY --time HH:MM --zone HOURS --lat DEG --lon DEG\n"
    "                   [--place NAME] [--lunar-day N] [--data DIR] [--no-horoscope]\n"
    "                   [--check-dates] [--json] [--chart FILE.png|.pdf|.svg]\n"
    "       lunovid-cli --batch FILE|- [--data DIR] [--no-horoscope] [--spreadsheet]\n"
    "       lunovid-cli --calendar YYYY-MM|YYYY (--place NAME | --lat DEG --lon DEG --zone HOURS)\n"
    "                   [--json | --csv | --spreadsheet] [--ics FILE.ics]\n"
    "       lunovid-cli --today (--place NAME | --lat DEG --lon DEG --zone HOURS) [--json]\n"
    "       lunovid-cli --places TEXT [--json | --csv | --spreadsheet]\n"
    "       lunovid-cli --help | --version\n"
    "\n"
    "Finds the lunar day in force at a moment of birth: the new moon before it and the\n"
    "moonrises seen from the birth place since; then the horoscope of the birth date.\n"
    "Every option may also be written --name=value.\n"
    "\n"
    "  --date DD.MM.YYYY   birth date ({years})\n"
    "  --time HH:MM        birth time on the birth place's clock\n"
    "  --zone HOURS        the birth place's clock minus Greenwich, east positive, {zones}:\n"
    "                      3, -5, 5.5, 5:30 and +05:30 are all accepted\n"
    "  --lat DEG           latitude in decimal degrees, north positive ({latitudes})\n"
    "  --lon DEG           longitude in decimal degrees, east positive ({longitudes})\n"
    "  --place NAME        a place instead of --lat/--lon: of the place list db/atlas.ini or\n"
    "                      the world atlas db/atlas.sqlite, by its name in Russian, Latin or\n"
    "                      another language, a former name or a common Latin spelling (case,\n"
    "                      e/yo and hyphens do not matter), by part of a name, or by its label\n"
    "                      as --places shows it; a name of several places lists them, a typo\n"
    "                      the nearest names. Its time zone gives the difference to Greenwich\n"
    "                      at the birth unless --zone is given\n"
    "  --place-id ID       a place of the world atlas by its GeoNames id, as --place\n"
    "  --places TEXT       list the places a word of whose name begins so (at most {rows}, the\n"
    "                      likeliest first): label, latitude, longitude, zone, GeoNames id;\n"
    "                      names a typo or two away that are likelier on standard error\n"
    "  --lunar-day N       use this lunar day ({lunar days}) instead of computing it\n"
    "  --data DIR          the folder that holds db/atlas.ini and db/bd.sqlite; without it,\n"
    "                      db/ in the current folder when it holds both, else the program's\n"
    "                      own data (beside it, or the installed share/lunovid)\n"
    "  --no-horoscope      the lunar day alone, without the horoscope table\n"
    "  --check-dates       also list the new moons of the year and the moonrises\n"
    "  --json              print one JSON object instead of text\n"
    "  --chart FILE        draw the birth's lunation into a picture: PNG, PDF or SVG, as the\n"
    "                      name ends (.png, .pdf, .svg)\n"
    "  --batch FILE        compute every record of a CSV file ('-' reads standard input);\n"
    "                      its header names date,time and either zone,lat,lon or place\n"
    "                      (zone optional with place), in any order, in English or Russian\n"
    "                      (Дата, Время, Пояс, Широта, Долгота, Место), in any case; a row\n"
    "                      with a place and no coordinates takes the place; lunar_day (Лунный\n"
    "                      день) gives a lunar day one knows. ',' or ';' separates; UTF-8 or\n"
    "                      Windows-1251; dates DD.MM.YYYY, DD.MM.YY (00-29 are 2000-2029,\n"
    "                      30-99 are 1930-1999) or YYYY-MM-DD, a time 0:00:00 after them\n"
    "                      ignored; times HH:MM or HH:MM:00; other columns are carried\n"
    "                      through; adds lunar_day,preceding_new_moon,boundary_minutes,\n"
    "                      birth_world,circle,lunar_day_world,result_world,error, then for\n"
    "                      reading world_name,circle_name,result_line_1 to result_line_4.\n"
    "                      When no record can be computed, the exit status is 2\n"
    "  --calendar SPAN     the lunar days of a month (2027-03) or a year (2027) at a place:\n"
    "                      each with its number, beginning, end and length; the zone comes\n"
    "                      from the place's time-zone history (summer time included) or --zone\n"
    "  --csv               the calendar as CSV (lunar_day,begins,ends,length,begins_at_new_moon),\n"
    "                      or the places of --places (name,region,country,near,lat,lon,zone,\n"
    "                      geonames_id,own)\n"
    "  --spreadsheet       CSV as a Russian spreadsheet (LibreOffice, Excel) opens it: ';'\n"
    "                      between fields, decimal commas, UTF-8 with a byte-order mark; for\n"
    "                      --calendar and --places (CSV then without --csv) and --batch\n"
    "  --ics FILE.ics      also write the calendar as an iCalendar file, one event a lunar day\n"
    "  --today             the lunar day now at the place, its beginning and end, the next one\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 on success; 1 when the output or a file cannot be written; 2 for a bad\n"
    "argument or unreadable data (in a batch, bad records get the reason in the error column,\n"
    "and a batch of which no record could be computed ends with 2 and a line that says so).\n";

// Copies kHelp and puts the text of each range in place of its name in braces. Only the first
// occurrence of a name is replaced, and a name absent from kHelp would make replace throw
// std::out_of_range, because find then returns npos. The table here and the names in kHelp must
// therefore change together.
std::string Help() {
    std::string help(kHelp);
    // The braces are part of each name, so they go with it: {rows} leaves just the digits of
    // kRows.
    const std::pair<std::string_view, std::string> ranges[] = {
        {"{years}", YearRange()},
        {"{zones}", ZoneRange()},
        {"{latitudes}", LatitudeRange()},
        {"{longitudes}", LongitudeRange()},
        {"{rows}", std::to_string(places::PlaceIndex::kRows)},
        {"{lunar days}", LunarDayRange()},
    };
    // Each search starts again from the beginning of the text, since an earlier replacement of
    // another length moves everything after it.
    for (const auto& [name, range] : ranges) help.replace(help.find(name), name.size(), range);
    return help;
}

}  // namespace

const std::string& HelpText() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and later calls cost nothing.
    static const std::string help = Help();
    return help;
}

// The leading std::string makes the + signs join strings; two plain literals could not be added
// this way.
std::string VersionText() { return std::string("lunovid-cli ") + LUNOVID_VERSION + "\n"; }

// Goes through the arguments once, left to right: each is split at its '=' when it has one,
// matched by name, and stored through value or flag. Only names, repeats and the presence or
// absence of a value are judged here; the texts are stored unread, and which options may stand
// together is not examined. After an error, o keeps whatever was stored before it.
std::optional<ArgumentError> ParseOptions(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name may be cut short below while args[i] must stay whole for the
        // unknown-argument message.
        std::string a = args[i];
        // Optional rather than an empty string, so that --data= (an empty value) differs from
        // --data (the value is the next argument).
        std::optional<std::string> inlineValue;
        // A test for the prefix. Only arguments with two dashes are split, so -h=x stays whole and
        // matches no option.
        if (a.rfind("--", 0) == 0) {
            // The first '=' ends the name and later ones belong to the value: --place=a=b gives
            // the name --place and the value a=b.
            if (const auto eq = a.find('='); eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a.erase(eq);
            }
        }
        // Works on the loop's own variables by reference: it sees the name after the cut, and
        // moves i on when the value is a separate argument.
        auto value = [&](std::optional<std::string>& slot) -> std::optional<ArgumentError> {
            // The slot itself records that the option was seen, even with an empty value. In --lat
            // 5 --lat=6 the second one ends the reading with "--lat: given twice".
            if (slot) return ArgumentError{a + ": given twice"};
            if (inlineValue) {
                slot = *inlineValue;
            } else if (i + 1 >= args.size()) {
                // Reached when the option is the last argument and has no '='.
                return ArgumentError{a + ": a value is missing"};
            } else {
                // The next argument is taken whatever it looks like, which lets --zone -5 and
                // --batch - work; by the same rule --date --json stores "--json" as the date.
                // Advancing i keeps the loop from reading the value as an option of its own.
                slot = args[++i];
            }
            return std::nullopt;
        };
        auto flag = [&](bool& slot) -> std::optional<ArgumentError> {
            // --json=1 is refused, and so is --json= with nothing after the sign. Unlike a value,
            // a flag given twice is no error, as setting it again changes nothing.
            if (inlineValue) return ArgumentError{a + ": takes no value"};
            slot = true;
            return std::nullopt;
        };
        std::optional<ArgumentError> e;
        // Names must match in full and in case; no shortened forms are tried. A new option needs a
        // field in Options, a branch here that picks value or flag by the field's type, and its
        // lines in kHelp.
        if (a == "--date")
            e = value(o.date);
        else if (a == "--time")
            e = value(o.time);
        else if (a == "--zone")
            e = value(o.zone);
        else if (a == "--lat")
            e = value(o.lat);
        else if (a == "--lon")
            e = value(o.lon);
        else if (a == "--batch")
            e = value(o.batch);
        else if (a == "--place")
            e = value(o.place);
        else if (a == "--place-id")
            e = value(o.placeId);
        else if (a == "--places")
            e = value(o.places);
        else if (a == "--lunar-day")
            e = value(o.lunarDay);
        else if (a == "--data")
            e = value(o.data);
        else if (a == "--chart")
            e = value(o.chart);
        else if (a == "--calendar")
            e = value(o.calendar);
        else if (a == "--ics")
            e = value(o.ics);
        else if (a == "--today")
            e = flag(o.today);
        else if (a == "--csv")
            e = flag(o.csv);
        else if (a == "--spreadsheet")
            e = flag(o.spreadsheet);
        else if (a == "--check-dates")
            e = flag(o.checkDates);
        else if (a == "--json")
            e = flag(o.json);
        else if (a == "--no-horoscope")
            e = flag(o.noHoroscope);
        else if (a == "--help" || a == "-h")
            e = flag(o.help);
        else if (a == "--version")
            e = flag(o.version);
        else
            return ArgumentError{"'" + base::Excerpt(args[i]) + "': unknown argument (see --help)"};
        // The first error ends the reading, so only one is reported. --help does not stop the loop
        // either: a wrong argument after it still gives an error.
        if (e) return e;
    }
    // An empty list of arguments also ends here, with o left as the caller passed it.
    return std::nullopt;
}

}  // namespace lunovid::cli
