// SPDX-License-Identifier: GPL-3.0-or-later
// Every Russian text of an answer or an error, one row a problem, as the window and the
// page show it. The expected texts are the program's wording as the user reads it
// (quotes, dashes, the ranges the domain accepts), written out whole: a word lost, a
// range misquoted or a quote left unescaped fails its row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lunovid/lunar/limits.h"
#include "lunovid/wording/answer.h"
#include "lunovid/wording/calendar.h"
#include "lunovid/wording/fill.h"
#include "lunovid/wording/problems.h"
#include "lunovid/wording/texts.h"

namespace lunovid::wording {
namespace {

using birth::Field;
using birth::FieldError;
using birth::Problem;

// The initialiser goes by position, so it depends on the order in which FieldError declares its
// members. The three empty braces leave the rest empty: a row that needs places, candidates or a
// zone name sets them on the returned value.
FieldError Error(Field field, Problem problem, std::string typed = {}) {
    return {field, problem, std::move(typed), {}, {}, {}};
}

// Only the label is filled, because the expected texts quote nothing else of a found place.
places::FoundPlace Found(std::string label) {
    places::FoundPlace p;
    p.label = std::move(label);
    return p;
}

// The ranges as the texts quote them, from the domain's limits.
const std::string kFirst = std::to_string(lunar::kFirstYear), kLast = std::to_string(lunar::kLastYear);
// This is the middle of a phrase: the row itself supplies the "от" before it. The expected texts
// follow the limits, but the typed values in the rows are fixed (31, 999, -91, the year 1500), so
// a limit widened past one of them needs another value there.
const std::string kLunarDays = std::to_string(lunar::kFirstLunarDay) + " до " + std::to_string(lunar::kLastLunarDay);
// The limits go through OffsetText and take whatever format it has, while the +03:00 and 5:30 in
// the same rows are fixed examples.
const std::string kZones =
    zones::OffsetText(lunar::kMinZoneMinutes) + " и " + zones::OffsetText(lunar::kMaxZoneMinutes);
// One constant serves both ends, as the range is symmetrical about zero. The longitudes below are
// built the same way.
const std::string kLatitudes =
    "-" + std::to_string(lunar::kMaxLatitudeDeg) + " и " + std::to_string(lunar::kMaxLatitudeDeg);
const std::string kLongitudes =
    "-" + std::to_string(lunar::kMaxLongitudeDeg) + " и " + std::to_string(lunar::kMaxLongitudeDeg);

// The text is held as a function and not as a ready string, so that it is made inside the loop,
// where the trace already names the row. Lambdas with and without captures fit the same member.
struct Row {
    const char* problem;
    std::function<std::string()> text;
    std::string expected;
};

TEST(Wording, EveryProblemInItsWords) {
    // The lambda is called at once, which lets the error be filled step by step and still be
    // const. Twelve places are two more than the text names, so the row expects ten labels and
    // then "и ещё 2".
    const FieldError several = [] {
        FieldError e = Error(Field::Place, Problem::SeveralPlaces, "Троицк");
        for (int k = 1; k <= 12; ++k) e.places.push_back(Found("Троицк " + std::to_string(k)));
        return e;
    }();
    // The candidates are put in by hand: the row checks how they are joined and introduced, not
    // how near names are found.
    const FieldError nearest = [] {
        FieldError e = Error(Field::Place, Problem::NotInPlaceList, "Маосква");
        e.candidates = {"Москва, Россия", "Моска, Испания"};
        return e;
    }();
    // The typed text here is a date and time in ISO order, and the row expects it turned round to
    // 31.03.1985 02:30. The row of the date cut short differs: there 1990-03-08 is quoted just as
    // it was typed.
    const FieldError skipped = [] {
        FieldError e = Error(Field::Time, Problem::TimeSkipped, "1985-03-31 02:30");
        e.zoneName = "Europe/Moscow";
        return e;
    }();
    // Nothing is typed in this error, so the name in the message can come only from zoneName.
    const FieldError unknownZone = [] {
        FieldError e = Error(Field::Zone, Problem::UnknownZone);
        e.zoneName = "Mars/Olympus";
        return e;
    }();
    // The inner lambda must capture a copy. Most errors in the table are temporaries that are gone
    // once the table is built, while the row's function runs later, in the loop; a captured
    // reference would dangle by then.
    const auto field = [](const FieldError& e) { return [e] { return FieldErrorText(e); }; };
    // In the row of the text shown short, the input has 54 characters: the escape character, "[2J"
    // and fifty sevens. The cut counts the escape character as one, though it is shown as four, so
    // 4 + 36 sevens make up the 40 and the ellipsis follows.
    const std::vector<Row> rows = {
        {"no place", field(Error(Field::Place, Problem::Missing)), "нет географических данных"},
        {"no latitude", field(Error(Field::Latitude, Problem::Missing)), "нет данных о широте"},
        {"no longitude", field(Error(Field::Longitude, Problem::Missing)), "нет данных о долготе"},
        {"date cut short", field(Error(Field::Date, Problem::NotAValue, "1990-03-08")),
         "Дата введена не полностью: «1990-03-08». Введите дату рождения в виде ДД.ММ.ГГГГ"},
        {"no such date", field(Error(Field::Date, Problem::NoSuchDate, "30.02.1990")),
         "Такой даты нет: «30.02.1990». Введите дату рождения в виде ДД.ММ.ГГГГ"},
        {"date out of range", field(Error(Field::Date, Problem::OutOfRange, "01.01.1500")),
         "Дата «01.01.1500» лежит вне расчётного диапазона программы: введите дату рождения с 01.01." + kFirst +
             " по 31.12." + kLast},
        {"no such time", field(Error(Field::Time, Problem::NotAValue, "25:00")),
         "Такого времени нет: «25:00». Введите время рождения в виде ЧЧ:ММ"},
        {"time skipped by the clocks", field(skipped),
         "Такого времени не было: «31.03.1985 02:30» — часы в Europe/Moscow переводились вперёд. Введите разницу с "
         "Гринвичем"},
        {"zone out of range", field(Error(Field::Zone, Problem::OutOfRange, "+15:00")),
         "Разница с Гринвичем должна лежать между " + kZones + " (например, +03:00 или 5:30), а введено «+15:00»"},
        {"zone not an offset", field(Error(Field::Zone, Problem::NotAValue, "три")),
         "Разница с Гринвичем должна лежать между " + kZones + " (например, +03:00 или 5:30), а введено «три»"},
        {"zone unknown to the system", field(unknownZone),
         "часовой пояс Mars/Olympus неизвестен системе: введите разницу с Гринвичем"},
        {"place without a zone", field(Error(Field::Zone, Problem::PlaceWithoutZone)),
         "у этого места нет часового пояса в списке: введите разницу с Гринвичем"},
        {"lunar day not a number", field(Error(Field::LunarDay, Problem::NotAValue, "x")),
         "В поле лунного дня должно быть целое число, а введено «x»"},
        {"lunar day out of range", field(Error(Field::LunarDay, Problem::OutOfRange, "31")),
         "Лунный день должен быть от " + kLunarDays + ", а введено «31»"},
        {"latitude not a number", field(Error(Field::Latitude, Problem::NotAValue, "abc")),
         "Широта должна быть числом, а введено «abc»"},
        {"latitude out of range", field(Error(Field::Latitude, Problem::OutOfRange, "-91")),
         "Широта должна лежать между " + kLatitudes + " градусами, а введено «-91»"},
        {"longitude not a number", field(Error(Field::Longitude, Problem::NotAValue, "37,6x")),
         "Долгота должна быть числом, а введено «37,6x»"},
        {"longitude out of range", field(Error(Field::Longitude, Problem::OutOfRange, "999")),
         "Долгота должна лежать между " + kLongitudes + " градусами, а введено «999»"},
        {"several places, ten named", field(several),
         "Мест с названием «Троицк» несколько: Троицк 1; Троицк 2; Троицк 3; Троицк 4; Троицк 5; Троицк 6; Троицк 7; "
         "Троицк 8; Троицк 9; Троицк 10; и ещё 2. Выберите место из списка под полем места рождения или введите "
         "широту и долготу."},
        {"no such place, the names a typo away offered", field(nearest),
         "Место «Маосква» не найдено. Возможно, вы имели в виду: Москва, Россия; Моска, Испания. Выберите место из "
         "списка или введите широту и долготу."},
        {"no such place id", field(Error(Field::PlaceId, Problem::NotInPlaceList, "999999999")),
         "Место «999999999» не найдено. Выберите место из списка или введите широту и долготу."},
        {"no place list", field(Error(Field::Place, Problem::NoPlaceList, "Москва")),
         "Список мест не загрузился: выберите место позже или введите широту и долготу"},
        {"place without coordinates", field(Error(Field::Place, Problem::PlaceWithoutCoordinates, "Без долготы")),
         "У места «Без долготы» в списке нет широты и долготы: введите их вручную"},
        {"place and coordinates", field(Error(Field::Place, Problem::PlaceAndCoordinates, "Москва")),
         "Укажите либо место, либо широту и долготу, но не то и другое сразу"},
        // What was typed is cut to 40 characters and its control characters escaped.
        {"typed text shown short", field(Error(Field::Latitude, Problem::NotAValue, "\x1b[2J" + std::string(50, '7'))),
         "Широта должна быть числом, а введено «\\x1B[2J" + std::string(36, '7') + "…»"},

        {"ordinary summer time",
         [] {
             // The values are the zone's name, its offset in minutes, the summer-time flag, the
             // uncertain flag and the kind of reading; the empty braces give the kind its zero
             // value, the ordinary one. For an ordinary reading the text leaves the offset out.
             return ZoneText({"Europe/Moscow", 240, true, false, {}});
         },
         "Europe/Moscow, летнее время"},
        {"ordinary standard time",
         [] {
             return ZoneText({"Asia/Novosibirsk", 420, false, false, {}});
         },
         "Asia/Novosibirsk, зимнее (стандартное) время"},
        {"time that did not exist",
         [] {
             // A skipped reading gets neither season nor offset in its text, although both are
             // passed.
             return ZoneText({"Europe/Moscow", 180, false, false, zones::LocalTimeKind::Skipped});
         },
         "Europe/Moscow: такого времени не было — часы переводились вперёд"},
        {"time shown twice, summer taken",
         [] {
             // For a repeated reading the offset is shown, since it tells which of the two was
             // taken: 240 minutes make +04:00.
             return ZoneText({"Europe/Moscow", 240, true, false, zones::LocalTimeKind::Repeated});
         },
         "Europe/Moscow: это время было дважды (часы переводились назад), взято летнее (+04:00)"},
        {"time shown twice, the first taken",
         [] {
             // Without summer time the text speaks of the first of the two and does not call it
             // standard time. A zero offset still carries its plus sign.
             return ZoneText({"Europe/London", 0, false, false, zones::LocalTimeKind::Repeated});
         },
         "Europe/London: это время было дважды (часы переводились назад), взято первое из двух (+00:00)"},
        {"uncertain before 1970",
         [] {
             // The doubt is added after the season's words and does not replace them.
             return ZoneText({"Asia/Tashkent", 300, false, true, {}});
         },
         "Asia/Tashkent, зимнее (стандартное) время; до 1970 года база часовых поясов здесь неточна, проверьте"},
        {"zone that did not come", [] { return ZoneNotLoadedText("Asia/Anadyr"); },
         "часовой пояс Asia/Anadyr не загрузился: нет связи с сайтом. Повторите или введите разницу с Гринвичем"},
        {"zone that came damaged", [] { return ZoneNotLoadedText("Asia/Anadyr", true); },
         "часовой пояс Asia/Anadyr не загрузился: файл пришёл повреждённым. Повторите или введите разницу с Гринвичем"},
        {"atlas part that did not come", [] { return NotLoadedText(text::kPlacePartNotLoaded, false); },
         "Места, начинающиеся с этих букв, не загрузились: нет связи с сайтом. Повторите или введите широту и "
         "долготу."},
        {"place list that came damaged", [] { return NotLoadedText(text::kPlaceListNotLoaded, true); },
         "Список мест не загрузился: файл пришёл повреждённым. Повторите или введите широту и долготу."},
        {"place list too big",
         [] {
             // The limit is given in bytes and shown in units of 2^20: 32u << 20 is 33554432,
             // which reads as 32 МБ.
             return PlaceListUnreadableText("/data/atlas.ini",
                                            {base::FileProblem::Kind::TooBig, 0, 32u << 20, "/data/atlas.ini"});
         },
         "Список мест /data/atlas.ini не читается: файл больше 32 МБ"},
        {"place list of too many lines",
         [] {
             // The third value counts lines here, where it counted bytes in the row above. The
             // thousands are parted by a no-break space, U+00A0, so an ordinary space would fail
             // the row.
             return PlaceListUnreadableText("/data/atlas.ini",
                                            {base::FileProblem::Kind::TooManyLines, 0, 200000, "/data/atlas.ini"});
         },
         "Список мест /data/atlas.ini не читается: в файле больше 200\u00a0000 строк"},
        {"place list not a file",
         [] {
             // No limit belongs to this problem, so the zeros must not turn up in the text.
             return PlaceListUnreadableText("/data/atlas.ini",
                                            {base::FileProblem::Kind::NotARegularFile, 0, 0, "/data/atlas.ini"});
         },
         "Список мест /data/atlas.ini не читается: это не обычный файл"},

        {"the birth as picked",
         [] {
             // The flags for the time and the zone are not touched here, so the row relies on a
             // new Birth having both on.
             birth::Birth b;
             b.moment = {1990, 3, 8, 12, 0};
             b.zoneMinutes = 180;
             // The coordinates are passed as texts, so the comma stays as it was typed. Beside a
             // name they stand in brackets; in the next row, with no name, they stand alone and
             // keep their dot.
             return BirthLine(b, PlaceShown("Москва, Россия", "55,75", "37,6167"));
         },
         "Рождение: 08.03.1990 12:00, Москва, Россия (широта 55,75, долгота 37,6167), разница с Гринвичем +03:00"},
        {"the birth of a typed lunar day, no time nor zone",
         [] {
             birth::Birth b;
             b.moment = {1990, 3, 8, 0, 0};
             // Midnight is a proper time of birth, so the zeros in the moment cannot mean that no
             // time is known; the flag says it. With it off the line ends the date without 00:00,
             // and with the zone off the offset gives way to "не указана".
             b.hasTime = b.hasZone = false;
             return BirthLine(b, PlaceShown("", "55.75", "-37.62"));
         },
         "Рождение: 08.03.1990, широта 55.75, долгота -37.62, разница с Гринвичем не указана"},
        {"the lunar day alone", [] { return LunarDayLine(11); }, "11 лунный день"},
        {"the lunation's title",
         [] {
             // New moon and lunar day are set by hand; the title only prints them and calculates
             // nothing.
             birth::LunationChart c;
             c.newMoon = {1990, 2, 25, 11, 54};
             c.lunarDay = 11;
             return LunationTitle(c);
         },
         "Лунация с новолуния 25.02.1990 11:54 — лунный день 11"},

        {"calendar beyond its years", [] { return CalendarYearsText(); },
         "Лунный календарь рассчитывается на годы с " + kFirst + " по " + kLast},
        {"calendar of a place picked",
         [] { return CalendarPlace("Москва, Россия", "55,75", "37,6167", "Europe/Moscow", 180); },
         "Москва, Россия, широта 55,75, долгота 37,6167, часовой пояс Europe/Moscow"},
        {"calendar at a fixed offset", [] { return CalendarPlace("", "-33.9", "18.4", "", -150); },
         "широта -33.9, долгота 18.4, разница с Гринвичем -02:30"},
        {"the month's title", [] { return MonthTitle(2027, 3); }, "Март 2027"},
        {"the month printed", [] { return PrintedMonthTitle(2027, 12); }, "Лунный календарь: Декабрь 2027"},
        {"the month's file", [] { return CalendarFileName(1990, 3); }, "лунный-календарь-1990-03"},
        {"the lunar day now",
         [] {
             // The current day's end and the next day's beginning are one moment, set in both
             // places because the text names both. The times are read from the local members.
             lunar::LunarDayNow now;
             now.current.number = 22;
             now.current.begin.local = {2027, 2, 28, 3, 25};
             now.current.end.local = {2027, 3, 1, 4, 30};
             now.next.number = 23;
             now.next.begin.local = {2027, 3, 1, 4, 30};
             return NowText(now);
         },
         "Сейчас 22-й лунный день: с 28.02.2027 03:25 до 01.03.2027 04:30; 23-й лунный день начнётся 01.03.2027 04:30"},
    };
    // EXPECT_EQ does not stop the loop, so one run reports each row that fails.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.problem);
        EXPECT_EQ(row.text(), row.expected);
    }
}

// The birth within the warning's minutes of the change of its lunar day, on both sides
// of the threshold, for each of the two events.
TEST(Wording, BoundaryWarningUpToItsMinutes) {
    // The threshold belongs to the warning: at kBoundaryWarningMinutes it is still given, one
    // minute further it is not. The expected text says 5 in plain figures, so a change of that
    // constant fails the row until its text is changed too.
    const struct {
        lunar::Boundary::Event event;
        int minutes;
        const char* expected;  // empty: no warning
    } rows[] = {
        {lunar::Boundary::Event::NewMoon, 2,
         "Внимание: лунный день меняется всего в 2 мин от времени рождения — новолуние 25.02.1990 11:54. Проверьте "
         "время рождения."},
        {lunar::Boundary::Event::Moonrise, lunar::kBoundaryWarningMinutes,
         "Внимание: лунный день меняется всего в 5 мин от времени рождения — восход Луны 25.02.1990 11:54. Проверьте "
         "время рождения."},
        {lunar::Boundary::Event::Moonrise, lunar::kBoundaryWarningMinutes + 1, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.minutes);
        birth::Answer a;
        // The birth's own time stays at its default, so the minutes shown must come from the
        // boundary as given, not from a difference of two times.
        a.boundary = lunar::Boundary{r.event, {1990, 2, 25, 11, 54}, r.minutes};
        // An absent warning becomes an empty string here, which lets the table hold both outcomes
        // in one column.
        EXPECT_EQ(BoundaryWarning(a).value_or(""), r.expected);
    }
    EXPECT_FALSE(BoundaryWarning(birth::Answer{}));  // a typed lunar day has no boundary
}

// A name of several places or of none: the message and the window's note beside its box.
TEST(Wording, PlaceNamesAsTheWindowReadsThem) {
    // The meaning is built by hand, so no place list is searched: PlaceNameText gets the kind, the
    // places and the name as typed.
    places::PlaceMeaning several;
    several.kind = places::PlaceMeaning::Kind::Several;
    several.places = {Found("Троицк, Челябинская область, Россия"), Found("Троицк, Москва, Россия")};
    const auto s = PlaceNameText("Троицк", several);
    // This has to be an ASSERT: the lines below dereference the optional, which must not be done
    // when it is empty.
    ASSERT_TRUE(s);
    // Two places are fewer than the ten a message names, so no count of the remaining ones
    // follows. The wording around the labels is the same as for Problem::SeveralPlaces in the
    // table above.
    EXPECT_EQ(s->message,
              "Мест с названием «Троицк» несколько: Троицк, Челябинская область, Россия; Троицк, Москва, Россия. "
              "Выберите место из списка под полем места рождения или введите широту и долготу.");
    EXPECT_EQ(s->note, "«Троицк»: мест с таким названием несколько, выберите одно из списка");

    // The kind is left alone, so the test relies on a new PlaceMeaning standing for a name that
    // matches nothing.
    places::PlaceMeaning none;
    const auto n = PlaceNameText("Атлантида", none);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->message, "Место «Атлантида» не найдено. Выберите место из списка или введите широту и долготу.");
    EXPECT_EQ(n->note, "«Атлантида»: такого места нет ни в списке, ни в атласе");

    places::PlaceMeaning one;
    one.kind = places::PlaceMeaning::Kind::One;
    one.places = {Found("Москва, Россия")};
    // One match leaves nothing to tell, even when the typed name differs from the label in case
    // and length.
    EXPECT_FALSE(PlaceNameText("москва", one));
}

// A date of the month's grid: the new moon before the lunar day it begins, and the lunar
// day that goes on all of a date on which none begins; the page's narrow cell may break
// "новолуние" after "ново", and nothing else differs.
TEST(Wording, DayLinesOfTheMonthsGrid) {
    // Each entry holds a lunar day's number, the hour and minute it begins, and whether it begins
    // at the new moon. The two entries give three lines, because the flagged one is preceded by a
    // line for the new moon at the same time. The closing 29 is not shown, as lunar days do begin
    // on this date.
    const birth::GridDay newMoon{8, {{30, 6, 52, false}, {1, 12, 29, true}}, 29};
    EXPECT_EQ(DayLines(newMoon), (std::vector<std::string>{"30 — 06:52", "● новолуние 12:29", "1 — 12:29"}));
    // The soft hyphen, U+00AD, is seen only where a line breaks at it, but it counts in the
    // comparison. The escape takes exactly four hexadecimal digits, so the letters after it are
    // not drawn in.
    EXPECT_EQ(DayLines(newMoon, true),
              (std::vector<std::string>{"30 — 06:52", "● ново\u00ADлуние 12:29", "1 — 12:29"}));
    // With no entries the last value is used: 18 is the lunar day that lasts through the date.
    EXPECT_EQ(DayLines({26, {}, 18}), std::vector<std::string>{"18 — весь день"});
    EXPECT_TRUE(DayLines({26, {}, 0}).empty());  // before the calendar's first lunar day
}

// What is filled in stays as it is: a quoted "%1" is not filled again.
TEST(Fill, EachPlaceholderOnce) {
    // Replacing one placeholder after another over the whole text would turn the inserted %2 into
    // x and give «x»: x.
    EXPECT_EQ(Fill("«%1»: %2", {"%2", "x"}), "«%2»: x");
    // A percent sign with no number after it is ordinary text and stays.
    EXPECT_EQ(Fill("100% за %1", {"год"}), "100% за год");
    // There is one value only, so %3 has nothing to take and is left as written.
    EXPECT_EQ(Fill("%1 и %3", {"a"}), "a и %3");
}

}  // namespace
}  // namespace lunovid::wording
