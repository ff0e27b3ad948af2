// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_columns.h"

#include <optional>
#include <utility>

#include "lunovid/base/text.h"
#include "lunovid/cli/messages.h"
#include "lunovid/places/fold.h"

namespace lunovid::cli {

namespace {

// Turns a table's header and then each of its records into births. The header is matched once,
// giving column indexes with -1 for an absent column, and those indexes steer the reading of every
// record. Date and time cells are first rewritten from a spreadsheet's forms, while the other
// cells go trimmed but otherwise as typed to birth::ReadBirth. Text that is not recognised passes
// unchanged, so that ReadBirth judges it and its error is worded here with the cell as written.
// Nothing is kept from one call to the next.
struct ColumnName {
    const char* english;
    const char* russian;
};
// The columns the batch understands, as a Russian user's own spreadsheet names them too.
// A name is carried through like any other column.
constexpr ColumnName kName{"name", "Имя"}, kDate{"date", "Дата"}, kTime{"time", "Время"}, kZone{"zone", "Пояс"},
    kLat{"lat", "Широта"}, kLon{"lon", "Долгота"}, kPlace{"place", "Место"}, kLunarDay{"lunar_day", "Лунный день"};

// Gives "name (Имя), date (Дата), ..." for the header's error text. A column added above must be
// added to this list too, or the message will not mention it.
std::string Understood() {
    std::string list;
    for (const ColumnName* c : {&kName, &kDate, &kTime, &kZone, &kLat, &kLon, &kPlace, &kLunarDay}) {
        list += (list.empty() ? "" : ", ") + std::string(c->english) + " (" + c->russian + ")";
    }
    return list;
}

// The first column of that name in either language, case, ё and '_' aside.
int Column(const std::vector<std::string>& header, const ColumnName& wanted) {
    const std::string english = places::FoldName(wanted.english), russian = places::FoldName(wanted.russian);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string h = places::FoldName(header[i]);
        // A blank header cell matches nothing. Of two columns with the same name the left one is
        // read.
        if (!h.empty() && (h == english || h == russian)) return static_cast<int>(i);
    }
    return -1;
}

// A whole number of minDigits to maxDigits digits and nothing else.
std::optional<int> Number(std::string_view s, std::size_t minDigits, std::size_t maxDigits) {
    // This also refuses empty text, as the callers ask for at least one digit. They ask for four
    // at most, so v stays below 10000 and cannot overflow.
    if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The numbers as typed, without a range check: 25:99 gives hour 25 and minute 99.
struct Clock {
    int hour = 0, minute = 0, second = 0;
};

// H:MM or H:MM:SS, hours of one or two digits.
std::optional<Clock> ReadClock(std::string_view s) {
    const auto colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto hour = Number(s.substr(0, colon), 1, 2);
    const std::string_view rest = s.substr(colon + 1);
    // A single digit of minutes, as in 7:5, is too short for Number and makes the whole clock
    // unreadable.
    const auto minute = Number(rest.substr(0, 2), 2, 2);
    std::optional<int> second = 0;
    // Exactly two characters after the first colon mean no seconds, which stay 0. Otherwise the
    // rest must be MM:SS: "05:00" gives 0, while "05 PM" has the right length but no colon at
    // index 2 and is refused. The size is tested first, so rest[2] exists.
    if (rest.size() != 2) second = rest.size() == 5 && rest[2] == ':' ? Number(rest.substr(3), 2, 2) : std::nullopt;
    if (!hour || !minute || !second) return std::nullopt;
    return Clock{*hour, *minute, *second};
}

// twoDigitYear records that the century was supplied here and not typed, which SheetDate tells the
// user.
struct Date {
    int year = 0, month = 0, day = 0;
    bool twoDigitYear = false;
};

// D.M.YY, D.M.YYYY or YYYY-M-D, not checked against the calendar.
std::optional<Date> ReadSheetDate(std::string_view s) {
    // A dash anywhere settles the form as year first; the dotted form is not tried after it. In
    // 1990-3-5 the dashes are at 4 and 6, so the month is the one character between them.
    if (const auto dash = s.find('-'); dash != std::string_view::npos) {
        const auto dash2 = s.find('-', dash + 1);
        if (dash2 == std::string_view::npos) return std::nullopt;
        const auto y = Number(s.substr(0, dash), 4, 4), m = Number(s.substr(dash + 1, dash2 - dash - 1), 1, 2),
                   d = Number(s.substr(dash2 + 1), 1, 2);
        if (!y || !m || !d) return std::nullopt;
        return Date{*y, *m, *d, false};
    }
    const auto dot = s.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto dot2 = s.find('.', dot + 1);
    if (dot2 == std::string_view::npos) return std::nullopt;
    const std::string_view year = s.substr(dot2 + 1);
    const auto d = Number(s.substr(0, dot), 1, 2), m = Number(s.substr(dot + 1, dot2 - dot - 1), 1, 2);
    // A year of one or three digits takes the four-digit branch and is refused, so 1.2.990 is no
    // date.
    const auto y = year.size() == 2 ? Number(year, 2, 2) : Number(year, 4, 4);
    if (!d || !m || !y) return std::nullopt;
    // The spreadsheets' default for two digits: 1930 to 2029.
    if (year.size() == 2) return Date{*y < 30 ? 2000 + *y : 1900 + *y, *m, *d, true};
    return Date{*y, *m, *d, false};
}

}  // namespace

// Only the first missing column is named, in the order date, time, zone, lat, lon.
std::variant<BatchColumns, std::string> FindBatchColumns(const std::vector<std::string>& header, bool havePlaceList,
                                                         const std::string& name) {
    BatchColumns c;
    c.date = Column(header, kDate);
    c.time = Column(header, kTime);
    c.zone = Column(header, kZone);
    c.lat = Column(header, kLat);
    c.lon = Column(header, kLon);
    c.place = Column(header, kPlace);
    // The batch's own answer read back holds a computed lunar day, not one the user knows.
    if (Column(header, {"preceding_new_moon", "preceding_new_moon"}) < 0) c.lunarDay = Column(header, kLunarDay);

    auto missing = [&](const ColumnName& n) {
        return "the header of " + name + " has no column '" + n.english + "' (" + n.russian +
               "); it needs date, time and either zone, lat, lon or place (a lunar day one knows needs the date "
               "alone). The columns understood, in any case: " +
               Understood() + "; other columns are carried through";
    };
    if (c.date < 0) return missing(kDate);
    // A lunar day column lifts the need for time and place columns for the whole table, even if
    // some of its cells are blank. Those records are left to ReadBirth.
    if (c.lunarDay < 0) {
        if (c.time < 0) return missing(kTime);
        if (c.place < 0) {
            // Without a place column all three are required, so a header of date, time, lat and
            // lon is refused for its missing zone.
            for (const auto& [n, index] :
                 {std::pair{&kZone, c.zone}, std::pair{&kLat, c.lat}, std::pair{&kLon, c.lon}}) {
                if (index < 0) return missing(*n);
            }
        }
    }
    // One coordinate column is enough to pass, as rows may then be read without the list. The test
    // stands outside the lunar day branch, so it holds for such tables too.
    if (c.place >= 0 && !havePlaceList && !c.Coordinates()) {
        return std::string("the column 'place' needs the place list db/atlas.ini (see --data)");
    }
    return c;
}

CellText SheetDate(std::string_view cell) {
    // The answer starts as the untouched cell, and each early return below without an error hands
    // that on.
    CellText out{std::string(cell), {}, {}};
    const std::string_view s = base::TrimBlanks(cell);
    const auto space = s.find(' ');
    // Without a space the count is npos and the whole cell is taken.
    const auto date = ReadSheetDate(s.substr(0, space));
    if (!date) return out;
    if (space != std::string_view::npos) {
        const auto clock = ReadClock(base::TrimBlanks(s.substr(space + 1)));
        if (!clock) return out;
        // A real time is refused rather than dropped, since the birth would otherwise silently
        // lose it.
        if (clock->hour != 0 || clock->minute != 0 || clock->second != 0) {
            out.error = "date: " + Quoted(s) + " holds a time of day: give it in the time column";
            return out;
        }
    }
    // DD.MM.YYYY from fields of at most two and four digits, by hand: every record
    // passes here, and a formatted print costs as much as the rest of its reading.
    const auto digits = [](int v) {
        // Right for 0 to 99 only, which ReadSheetDate's digit limits ensure; the year is passed in
        // two halves.
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    // 1990-3-5 becomes 05.03.1990, the year from 19 and 90. An impossible day such as 31.02.1990
    // is still written out, for ReadBirth to judge.
    out.text =
        digits(date->day) + '.' + digits(date->month) + '.' + digits(date->year / 100) + digits(date->year % 100);
    if (date->twoDigitYear) out.note = "date " + Quoted(s) + " read as " + out.text;
    return out;
}

CellText SheetTime(std::string_view cell) {
    CellText out{std::string(cell), {}, {}};
    const std::string_view s = base::TrimBlanks(cell);
    const auto clock = ReadClock(s);
    // ReadClock accepts only 4, 5, 7 or 8 characters, so 7 or more means that seconds were
    // written.
    if (!clock || s.size() < 7) return out;  // H:MM goes to the time reader as it is
    if (clock->second != 0) {
        out.error = "time: " + Quoted(s) + " has seconds: a birth time is read to the minute (HH:MM, or seconds 00)";
        return out;
    }
    // Cuts the final ":00": 7:05:00 becomes 7:05, the hour not padded.
    out.text = std::string(s.substr(0, s.size() - 3));
    return out;
}

RecordBirth ReadRecordBirth(const std::vector<std::string>& fields, const BatchColumns& c, bool decimalComma,
                            const places::PlaceIndex* places, const birth::ZoneLookup& zones) {
    // An absent column and a blank cell both give nullopt, so ReadBirth cannot tell them apart.
    // The index is not checked against the record, which must therefore be as wide as the header.
    auto field = [&](int column) -> std::optional<std::string> {
        if (column < 0) return std::nullopt;
        std::string v(base::TrimBlanks(fields[static_cast<std::size_t>(column)]));
        if (v.empty()) return std::nullopt;
        return v;
    };
    // Dates and times as a spreadsheet saves its cells.
    std::string refused, notes;
    auto sheet = [&](int column, CellText (*read)(std::string_view)) -> std::optional<std::string> {
        auto cell = field(column);
        if (!cell) return cell;
        CellText text = read(*cell);
        // The first refusal is kept, so a bad date is reported before a bad time.
        if (refused.empty()) refused = text.error;
        if (!text.note.empty()) notes += (notes.empty() ? "" : "; ") + text.note;
        return text.text;
    };
    birth::BirthText t;
    t.date = sheet(c.date, SheetDate);
    t.time = sheet(c.time, SheetTime);
    if (!refused.empty()) return {std::nullopt, refused};
    t.zone = field(c.zone);
    t.lunarDay = field(c.lunarDay);
    // One coordinate is enough to set the place aside: a row with lat and a place but no lon is
    // not looked up by its place.
    const bool coordinates = field(c.lat) || field(c.lon);
    if (coordinates || c.place < 0) {
        t.latitude = field(c.lat);
        t.longitude = field(c.lon);
    } else {
        t.place = field(c.place);
    }
    t.decimalComma = decimalComma;
    auto read = birth::ReadBirth(t, places, zones);
    // e points into read, so the changes below alter the error that Describe words.
    if (auto* e = std::get_if<birth::FieldError>(&read)) {
        // The cell as it was written, not the form it was read in.
        if (e->field == birth::Field::Date) e->typed = field(c.date).value_or(e->typed);
        // ReadBirth was given 7:05 where the cell may say 7:05:00, so the cell's text is put back.
        // For TimeSkipped the text ReadBirth supplied is kept.
        if (e->field == birth::Field::Time && e->problem != birth::Problem::TimeSkipped)
            e->typed = field(c.time).value_or(e->typed);
        // A row of neither coordinates nor a place, where a place would do.
        if (e->field == birth::Field::Latitude && e->problem == birth::Problem::Missing && !coordinates && c.place >= 0)
            *e = {birth::Field::Place, birth::Problem::Missing, {}, {}, {}, {}};
        return {std::nullopt, Describe(*e, false)};
    }
    const birth::Birth& b = std::get<birth::Birth>(read);
    for (const std::string& n : {RepeatedTimeNote(b, false), UncertainZoneNote(b, false)}) {
        if (!n.empty()) notes += (notes.empty() ? "" : "; ") + n;
    }
    // The second member holds notes here, so callers must test birth, not an empty error, to learn
    // whether the record was read.
    return {b, notes.empty() ? std::string() : "note: " + notes};
}

}  // namespace lunovid::cli
