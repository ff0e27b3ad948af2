// SPDX-License-Identifier: GPL-3.0-or-later
// Every Russian text that the window and the web page show for an answer or an error,
// in one place: to change a message, change it here, and both show it. %1, %2, ... stand
// for what a text quotes, filled in by the functions of this room (typed text cut short
// and escaped); the texts are plain text, never HTML. Each is a whole sentence, so that
// it reads as the user will read it.
#pragma once

#include <array>
#include <string_view>

namespace lunovid::wording::text {

using Text = std::string_view;

// ---- A field that cannot be read or checked ---------------------------------------------

inline constexpr Text kNoPlace = "нет географических данных";
inline constexpr Text kNoLatitude = "нет данных о широте";
inline constexpr Text kNoLongitude = "нет данных о долготе";

// %1 the date as typed; %2 and %3 the first and last dates the program computes.
inline constexpr Text kDateOutOfRange =
    "Дата «%1» лежит вне расчётного диапазона программы: введите дату рождения с %2 по %3";
inline constexpr Text kDateIncomplete = "Дата введена не полностью: «%1». Введите дату рождения в виде ДД.ММ.ГГГГ";
inline constexpr Text kNoSuchDate = "Такой даты нет: «%1». Введите дату рождения в виде ДД.ММ.ГГГГ";

inline constexpr Text kNoSuchTime = "Такого времени нет: «%1». Введите время рождения в виде ЧЧ:ММ";
// The place's clocks were put forward over the birth time: %1 the date and time, %2 the zone.
inline constexpr Text kTimeSkipped =
    "Такого времени не было: «%1» — часы в %2 переводились вперёд. Введите разницу с Гринвичем";

// %1 and %2 the least and greatest offsets (-12:00, +14:00); %3 the text typed.
inline constexpr Text kZoneOutOfRange =
    "Разница с Гринвичем должна лежать между %1 и %2 (например, +03:00 или 5:30), а введено «%3»";

inline constexpr Text kLunarDayNotANumber = "В поле лунного дня должно быть целое число, а введено «%1»";
// %1 and %2 the first and last lunar days; %3 the text typed.
inline constexpr Text kLunarDayOutOfRange = "Лунный день должен быть от %1 до %2, а введено «%3»";

inline constexpr Text kLatitudeNotANumber = "Широта должна быть числом, а введено «%1»";
// %1 and %2 the range in degrees; %3 the text typed.
inline constexpr Text kLatitudeOutOfRange = "Широта должна лежать между %1 и %2 градусами, а введено «%3»";
inline constexpr Text kLongitudeNotANumber = "Долгота должна быть числом, а введено «%1»";
inline constexpr Text kLongitudeOutOfRange = "Долгота должна лежать между %1 и %2 градусами, а введено «%3»";

// ---- A place by its name ------------------------------------------------------------------

// %1 the name; %2 the labels of its places, "; " between, then kMorePlaces.
inline constexpr Text kSeveralPlaces =
    "Мест с названием «%1» несколько: %2. Выберите место из списка под полем места рождения или введите широту "
    "и долготу.";
// After the places named: %1 how many more there are.
inline constexpr Text kMorePlaces = "и ещё %1";
inline constexpr Text kPlaceNotFound = "Место «%1» не найдено. Выберите место из списка или введите широту и долготу.";
// %2 the labels of the names a typo or two away, "; " between.
inline constexpr Text kPlaceNotFoundNearest =
    "Место «%1» не найдено. Возможно, вы имели в виду: %2. Выберите место из списка или введите широту и долготу.";
// The caption over those names in the list under the place box (the window's and the page's).
inline constexpr Text kMaybeMeant = "Возможно, вы имели в виду:";
// The window's short notes beside its place box, for the same two cases.
inline constexpr Text kSeveralPlacesNote = "«%1»: мест с таким названием несколько, выберите одно из списка";
inline constexpr Text kPlaceNotFoundNote = "«%1»: такого места нет ни в списке, ни в атласе";
inline constexpr Text kPlaceWithoutCoordinates = "У места «%1» в списке нет широты и долготы: введите их вручную";
inline constexpr Text kPlaceAndCoordinates = "Укажите либо место, либо широту и долготу, но не то и другое сразу";
inline constexpr Text kNoPlaceList = "Список мест не загрузился: выберите место позже или введите широту и долготу";

// ---- The clock of a place ------------------------------------------------------------------

inline constexpr Text kPlaceWithoutZone = "у этого места нет часового пояса в списке: введите разницу с Гринвичем";
// %1 the zone's name (Europe/Moscow).
inline constexpr Text kUnknownZone = "часовой пояс %1 неизвестен системе: введите разницу с Гринвичем";
// %2: why (kNoConnection or kDamagedDownload).
inline constexpr Text kZoneNotLoaded = "часовой пояс %1 не загрузился: %2. Повторите или введите разницу с Гринвичем";
// The offset at the birth, beside the difference to Greenwich: %1 the zone's name.
inline constexpr Text kSummerTime = "%1, летнее время";
inline constexpr Text kStandardTime = "%1, зимнее (стандартное) время";
inline constexpr Text kTimeDidNotExist = "%1: такого времени не было — часы переводились вперёд";
// The clocks were put back over the birth time: %2 the offset taken (+04:00).
inline constexpr Text kTimeTwiceSummer = "%1: это время было дважды (часы переводились назад), взято летнее (%2)";
inline constexpr Text kTimeTwiceFirst =
    "%1: это время было дважды (часы переводились назад), взято первое из двух (%2)";
// Appended to the above where the zone database guesses (the former USSR before 1970).
inline constexpr Text kZoneUncertain = "%1; до 1970 года база часовых поясов здесь неточна, проверьте";
inline constexpr Text kZoneTyped = "разница с Гринвичем введена вручную";
inline constexpr Text kZoneFromComputer = "разница с Гринвичем взята с компьютера";

// ---- Data that did not come ----------------------------------------------------------------

// The web page, offline.
// Why a file of the site did not come: the network failed, or what came was not the file
// the site holds (cut or changed on the way), and was dropped.
inline constexpr Text kNoConnection = "нет связи с сайтом";
inline constexpr Text kDamagedDownload = "файл пришёл повреждённым";
// %1: why.
inline constexpr Text kPlaceListNotLoaded = "Список мест не загрузился: %1. Повторите или введите широту и долготу.";
inline constexpr Text kPlacePartNotLoaded =
    "Места, начинающиеся с этих букв, не загрузились: %1. Повторите или введите широту и долготу.";
inline constexpr Text kTableNotLoaded =
    "Таблица гороскопа не загрузилась: нет связи с сайтом. Лунный день рассчитан; обновите страницу, когда связь "
    "восстановится.";
// The desktop's place list: %1 its path, %2 why (the system's words, or one of those below).
inline constexpr Text kPlaceListUnreadable = "Список мест %1 не читается: %2";
inline constexpr Text kNotARegularFile = "это не обычный файл";
inline constexpr Text kFileTooBig = "файл больше %1 МБ";
inline constexpr Text kFileTooManyLines = "в файле больше %1 строк";

// ---- The answer ------------------------------------------------------------------------------

// What was calculated, above the result lines: %1 the birth (date and time), %2 the place
// (kCoordinates, or kPlaceWithCoordinates), %3 the offset (+03:00) or kNoOffset.
inline constexpr Text kBirthLine = "Рождение: %1, %2, разница с Гринвичем %3";
inline constexpr Text kNoOffset = "не указана";
inline constexpr Text kCoordinates = "широта %1, долгота %2";
// %1 the place's label, %2 kCoordinates.
inline constexpr Text kPlaceWithCoordinates = "%1 (%2)";
// The birth within minutes of the beginning or end of its lunar day: %1 the minutes,
// %2 the moment of the new moon or the moonrise.
inline constexpr Text kNearNewMoon =
    "Внимание: лунный день меняется всего в %1 мин от времени рождения — новолуние %2. Проверьте время рождения.";
inline constexpr Text kNearMoonrise =
    "Внимание: лунный день меняется всего в %1 мин от времени рождения — восход Луны %2. Проверьте время "
    "рождения.";
inline constexpr Text kNoTableRow = "К сожалению соответствие не найдено, обратитесь к разработчику";
// The lunar day alone, where the horoscope table is missing.
inline constexpr Text kLunarDayLine = "%1 лунный день";

// The printed result.
inline constexpr Text kResultTitle = "Славянский гороскоп: лунный день рождения";
inline constexpr Text kResultBirth = "Дата и время рождения:";
inline constexpr Text kResultZone = "Разница с Гринвичем:";
inline constexpr Text kResultPlace = "Место:";
inline constexpr Text kResultSex = "Пол:";

// ---- The lunation picture ------------------------------------------------------------------

// %1 the new moon (dd.mm.yyyy hh:mm), %2 the lunar day of the birth.
inline constexpr Text kLunationTitle = "Лунация с новолуния %1 — лунный день %2";
// The legend, one entry a mark: the new moon, a moonrise, a date without one, the birth,
// the birth's lunar day.
inline constexpr std::array<Text, 5> kLunationLegend = {"новолуние", "восход Луны: начало лунного дня",
                                                        "дата без восхода Луны", "рождение", "лунный день рождения"};
inline constexpr Text kLunationBirth = "рождение";

// ---- The lunar calendar ----------------------------------------------------------------------

inline constexpr Text kCalendarNeedsPlace = "Для лунного календаря выберите место или введите широту и долготу";
// %1 and %2 the first and last years.
inline constexpr Text kCalendarYears = "Лунный календарь рассчитывается на годы с %1 по %2";
// The place of the calendar: %1 the latitude and %2 the longitude as shown, %3 the clock
// (kCalendarOffset or kCalendarZone).
inline constexpr Text kCalendarPlace = "широта %1, долгота %2, %3";
// %1 the label of the place picked, %2 kCalendarPlace.
inline constexpr Text kCalendarPickedPlace = "%1, %2";
inline constexpr Text kCalendarOffset = "разница с Гринвичем %1";
inline constexpr Text kCalendarZone = "часовой пояс %1";

inline constexpr std::array<Text, 12> kMonths = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                                 "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
// %1 the month (kMonths), %2 the year.
inline constexpr Text kMonthTitle = "%1 %2";
inline constexpr std::array<Text, 7> kWeekdays = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
// A date's lines: %1 the lunar day that begins, %2 when (hh:mm).
inline constexpr Text kDayBegins = "%1 — %2";
inline constexpr Text kNewMoonAt = "● новолуние %1";
// The same where a phone's narrow cell may break the word (a soft hyphen after "ново").
inline constexpr Text kNewMoonAtNarrow = "● ново\u00ADлуние %1";
// No lunar day begins on the date: %1 the one that goes on all of it.
inline constexpr Text kWholeDay = "%1 — весь день";
inline constexpr Text kToday = "сегодня";
inline constexpr Text kMonthLegend =
    "«11 — 14:51»: в 14:51 начинается 11-й лунный день; «11 — весь день»: весь день идёт 11-й лунный день; "
    "● — новолуние, с него начинается 1-й лунный день.";
// The lunar day now: %1 its number, %2 and %3 its beginning and end, %4 the next one's
// number, %5 its beginning (dd.mm.yyyy hh:mm).
inline constexpr Text kNow = "Сейчас %1-й лунный день: с %2 до %3; %4-й лунный день начнётся %5";
// The printed month and its file: %1 kMonthTitle; %1 the year, %2 the month (two digits).
inline constexpr Text kCalendarTitle = "Лунный календарь";
inline constexpr Text kPrintedMonth = "Лунный календарь: %1";
inline constexpr Text kCalendarFile = "лунный-календарь-%1-%2";

}  // namespace lunovid::wording::text
