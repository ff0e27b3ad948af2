// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

#include "lunovid/app/controls.h"
#include "lunovid/app/zone_spin_box.h"
#include "lunovid/birth/fields.h"
#include "lunovid/lunar/local_time.h"

namespace lunovid::app {

namespace {

// How many candidates of a name of several places the message names.
constexpr std::size_t kPlacesNamed = 10;

}  // namespace

QString MessageFor(const birth::FieldError& e, const QString& dateShown, const QString& zoneShown) {
    const QString typed = Q(e.typed);
    using birth::Field;
    using birth::Problem;
    if (e.problem == Problem::Missing) {
        if (e.field == Field::Latitude) return QStringLiteral("нет данных о широте");
        if (e.field == Field::Longitude) return QStringLiteral("нет данных о долготе");
        if (e.field == Field::Place) return QStringLiteral("нет географических данных");
    }
    switch (e.field) {
        case Field::Date:
            if (e.problem == Problem::OutOfRange) {
                return QStringLiteral(
                           "Дата «%1» лежит вне расчетного диапазона программы: введите дату рождения "
                           "с 01.01.%2 по 31.12.%3")
                    .arg(dateShown)
                    .arg(birth::kFirstYear)
                    .arg(birth::kLastYear);
            }
            if (e.problem == Problem::NotAValue) {
                return QStringLiteral("Дата введена не полностью: «%1». Введите дату рождения в виде ДД.ММ.ГГГГ")
                    .arg(dateShown);
            }
            return QStringLiteral("Такой даты нет: «%1». Введите дату рождения в виде ДД.ММ.ГГГГ").arg(dateShown);
        case Field::Time:
            return QStringLiteral("Такого времени нет: «%1». Введите время рождения в виде ЧЧ:ММ").arg(typed);
        case Field::Zone:
            return ZoneRangeMessage(zoneShown);
        case Field::LunarDay:
            if (e.problem == Problem::NotAValue) {
                return QStringLiteral("В поле лунного дня должно быть целое число, а введено «%1»").arg(typed);
            }
            return QStringLiteral("Лунный день должен быть от 1 до 30, а введено «%1»").arg(typed);
        case Field::Latitude:
            if (e.problem == Problem::NotAValue)
                return QStringLiteral("Широта должна быть числом, а введено «%1»").arg(typed);
            return QStringLiteral("Широта должна лежать между -90 и 90 градусами, а введено «%1»").arg(typed);
        case Field::Longitude:
            if (e.problem == Problem::NotAValue)
                return QStringLiteral("Долгота должна быть числом, а введено «%1»").arg(typed);
            return QStringLiteral("Долгота должна лежать между -180 и 180 градусами, а введено «%1»").arg(typed);
        case Field::Place:
        case Field::PlaceId:
            return QStringLiteral("Место «%1» не найдено").arg(typed);
    }
    return {};
}

QString ZoneRangeMessage(const QString& typed) {
    return QStringLiteral(
               "Разница с гринвичем должна лежать между -12:00 и +14:00 (например +03:00 или 5:30), "
               "а введено «%1»")
        .arg(typed);
}

QString ZoneDescription(const zones::PlaceZone& z) {
    const QString name = QString::fromStdString(z.name);
    QString text =
        name + (z.summerTime ? QStringLiteral(", летнее время") : QStringLiteral(", зимнее (стандартное) время"));
    if (z.kind == zones::LocalTimeKind::Skipped) {
        text = name + QStringLiteral(": такого времени не было: часы переводились");
    } else if (z.kind == zones::LocalTimeKind::Repeated) {
        text = name + QStringLiteral(": это время было дважды: взято ") +
               (z.summerTime ? QStringLiteral("летнее") : QStringLiteral("первое")) + QStringLiteral(" (") +
               QString::fromStdString(zones::OffsetText(z.offsetMinutes)) + QLatin1Char(')');
    }
    if (z.uncertain) text += QStringLiteral("; до 1970 года база часовых поясов здесь неточна, проверьте");
    return text;
}

QString ZoneFromComputerNote() { return QStringLiteral("разница с гринвичем взята с компьютера"); }

QString ZoneTypedNote() { return QStringLiteral("разница с гринвичем введена вручную"); }

QString NoZoneInListNote() {
    return QStringLiteral("у этого места нет часового пояса в списке: введите разницу с гринвичем");
}

QString ZoneUnknownNote(const QString& zone) {
    return QStringLiteral("часовой пояс %1 неизвестен системе: введите разницу с гринвичем").arg(zone);
}

QString PlaceListProblemText(const base::FileProblem& p) {
    switch (p.kind) {
        case base::FileProblem::Kind::CannotOpen:
        case base::FileProblem::Kind::ReadFailed:
            return QString::fromLocal8Bit(std::strerror(p.error));
        case base::FileProblem::Kind::NotARegularFile:
            return QStringLiteral("это не обычный файл");
        case base::FileProblem::Kind::TooBig:
            return QStringLiteral("файл больше %1 МБ").arg(p.limit / (1024 * 1024));
    }
    return {};
}

PlaceProblem PlaceProblemOf(const QString& text, const places::PlaceMeaning& meaning) {
    PlaceProblem p;
    if (meaning.kind == places::PlaceMeaning::Kind::Several) {
        p.mark = QStringLiteral("«%1»: мест с таким названием несколько, выберите одно из списка").arg(text);
        QStringList shown;
        for (std::size_t k = 0; k < std::min(meaning.places.size(), kPlacesNamed); ++k)
            shown << Q(meaning.places[k].label);
        if (meaning.places.size() > kPlacesNamed)
            shown << QStringLiteral("и ещё %1").arg(meaning.places.size() - kPlacesNamed);
        p.message = QStringLiteral(
                        "Мест с названием «%1» несколько: %2. Выберите место из списка под полем места "
                        "рождения или введите широту и долготу.")
                        .arg(text, shown.join(QStringLiteral("; ")));
        return p;
    }
    p.mark = QStringLiteral("«%1»: такого места нет ни в списке, ни в атласе").arg(text);
    p.message = QStringLiteral("Место «%1» не найдено.").arg(text);
    if (!meaning.nearest.empty()) {
        QStringList nearest;
        for (const std::string& n : meaning.nearest) nearest << Q(n);
        p.message += QStringLiteral(" Похожие: %1.").arg(nearest.join(QStringLiteral("; ")));
    }
    p.message += QStringLiteral(" Выберите место из списка или введите широту и долготу.");
    return p;
}

QString BoundaryWarning(const lunar::Boundary& b) {
    return QStringLiteral(
               "Внимание: лунный день меняется всего в %1 мин от времени рождения — %2 %3. "
               "Проверьте время рождения.")
        .arg(b.minutes)
        .arg(b.event == lunar::Boundary::Event::NewMoon ? QStringLiteral("новолуние") : QStringLiteral("восход Луны"))
        .arg(Q(lunar::MinuteText(b.moment)));
}

QString CoordinatesText(const QString& latitude, const QString& longitude) {
    return QStringLiteral("широта %1, долгота %2").arg(latitude, longitude);
}

QString PlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude) {
    const QString coordinates = CoordinatesText(latitude, longitude);
    return pickedLabel ? *pickedLabel + QStringLiteral(" (") + coordinates + QLatin1Char(')') : coordinates;
}

QString BirthLine(const QString& birth, const QString& place, const QString& zone) {
    return QStringLiteral("Рождение: %1, %2, разница с гринвичем %3").arg(birth, place, zone);
}

QString CalendarPlaceText(const std::optional<QString>& pickedLabel, const QString& latitude, const QString& longitude,
                          const QString& zoneName, int zoneMinutes) {
    const QString zone = zoneName.isEmpty() ? QStringLiteral("разница с гринвичем ") + ZoneMinutesText(zoneMinutes)
                                            : QStringLiteral("часовой пояс ") + zoneName;
    return (pickedLabel ? *pickedLabel + QStringLiteral(", ") : QString()) +
           QStringLiteral("широта %1, долгота %2, %3").arg(latitude, longitude, zone);
}

QString NoTableRowMessage() { return QStringLiteral("К сожалению соответствие не найдено, обратитесь к разработчику"); }

}  // namespace lunovid::app
