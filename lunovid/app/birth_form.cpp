// SPDX-License-Identifier: GPL-3.0-or-later
#include "birth_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

#include "lunovid/app/computer_zone.h"
#include "lunovid/app/controls.h"
#include "lunovid/app/date_field.h"
#include "lunovid/app/messages.h"
#include "lunovid/app/time_field.h"
#include "lunovid/app/zone_spin_box.h"
#include "lunovid/birth/fields.h"
#include "lunovid/zones/system_zone.h"

namespace lunovid::app {

namespace {

// Places on the page, in pixels, as the form was drawn.
constexpr QRect kDateTimeLabel(193, 20, 87, 26);
constexpr QRect kDateBox(289, 21, 84, 21);
constexpr QRect kTimeBox(377, 21, 57, 21);
constexpr QRect kLunarDayLabel(195, 55, 170, 52);
constexpr QRect kLunarDayBox(395, 64, 27, 21);
constexpr QRect kZoneLabel(193, 110, 185, 25);
constexpr QRect kZoneBox(385, 112, 64, 22);
constexpr QRect kComputerZoneLabel(193, 146, 400, 16);
constexpr QRect kZoneSourceLabel(193, 164, 480, 30);
constexpr QRect kMaleButton(40, 88, 113, 17);
constexpr QRect kFemaleButton(40, 112, 113, 17);
constexpr QRect kCheckDatesBox(8, 160, 177, 17);

}  // namespace

BirthForm::BirthForm(QWidget* page) : QObject(page) {
    BuildBoxes(page);
    NameForScreenReaders();
    connect(dateBox_, &DateField::dateChanged, this, &BirthForm::UpdateZoneFromPlace);
    connect(timeBox_, &TimeField::timeChanged, this, &BirthForm::UpdateZoneFromPlace);
    // A lunar day of one's own shows from its start once it is typed.
    connect(lunarDayBox_, &QLineEdit::editingFinished, lunarDayBox_,
            [box = lunarDayBox_] { box->setCursorPosition(0); });
    connect(zoneBox_, &QSpinBox::valueChanged, this, &BirthForm::ZoneEdited);
    connect(zoneBox_, &ZoneSpinBox::outOfRange, this, &BirthForm::zoneOutOfRange);
    // Tab lands on the checked sex button, whichever it is; the arrows switch between them.
    auto tabToChecked = [this] {
        for (QRadioButton* b : {maleButton_, femaleButton_})
            b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    tabToChecked();
    connect(maleButton_, &QRadioButton::toggled, this, tabToChecked);
}

void BirthForm::BuildBoxes(QWidget* page) {
    dateTimeLabel_ = PlaceLabel(page, "Label1", kDateTimeLabel, QStringLiteral("на дату и время        рождения"));
    // Typed digits stay as typed; a date that does not exist is refused with a message.
    dateBox_ = Place<DateField>(page, "DateTimePicker1", kDateBox);
    dateBox_->setDateRange(QDate(birth::kFirstYear, 1, 1), QDate(birth::kLastYear, 12, 31));
    // Typed as people type a time; nothing jumps from the hours out of the box.
    timeBox_ = Place<TimeField>(page, "DateTimePicker2", kTimeBox);
    lunarDayLabel_ = PlaceLabel(page, "Label4", kLunarDayLabel,
                                QStringLiteral("лунный день для рассчета, если  хотите исползьзовать собственный "
                                               "расчет лунного дня (желательно по эфемеридам)"));
    lunarDayBox_ = Place<QLineEdit>(page, "Edit1", kLunarDayBox);
    lunarDayBox_->setMaxLength(2);
    lunarDayBox_->setAlignment(Qt::AlignRight);
    zoneLabel_ = PlaceLabel(page, "Label2", kZoneLabel,
                            QStringLiteral("разница в часах по времени места рождения с  гринвичем"));
    // Hours and minutes, so that +05:30 and +05:45 can be entered.
    zoneBox_ = Place<ZoneSpinBox>(page, "CSpinEdit1", kZoneBox);
    computerZoneLabel_ = Place<QLabel>(page, "Label10", kComputerZoneLabel);
    zoneSourceLabel_ = PlaceLabel(page, "zoneSourceLabel", kZoneSourceLabel);
    maleButton_ = Place<QRadioButton>(page, "RadioButton1", kMaleButton);
    maleButton_->setText(QStringLiteral("Мужской"));
    maleButton_->setChecked(true);
    femaleButton_ = Place<QRadioButton>(page, "RadioButton2", kFemaleButton);
    femaleButton_->setText(QStringLiteral("Женский"));
    checkDatesBox_ = Place<QCheckBox>(page, "CheckBox1", kCheckDatesBox);
    checkDatesBox_->setText(QStringLiteral("добавить даты для проверки"));
    checkDatesBox_->setToolTip(
        QStringLiteral("Возможность посмотреть даты новолуний и восходов лун по которым считается лунный день"));
}

void BirthForm::NameForScreenReaders() {
    // Names for screen readers, and each label tied to its box.
    const std::pair<QWidget*, const char*> names[] = {{dateBox_, "Дата рождения"},
                                                      {timeBox_, "Время рождения"},
                                                      {lunarDayBox_, "Лунный день"},
                                                      {zoneBox_, "Разница с Гринвичем"},
                                                      {maleButton_, "Мужской"},
                                                      {femaleButton_, "Женский"},
                                                      {checkDatesBox_, "Добавить даты для проверки"}};
    for (const auto& [w, name] : names) w->setAccessibleName(QString::fromUtf8(name));
    dateTimeLabel_->setBuddy(dateBox_);
    lunarDayLabel_->setBuddy(lunarDayBox_);
    zoneLabel_->setBuddy(zoneBox_);
}

void BirthForm::Reset(const QDateTime& now, const QTimeZone& computerZone) {
    computerZoneLabel_->clear();
    lunarDayBox_->clear();
    const ComputerOffset offset = MeasureComputerOffset(computerZone, now.time());
    computerZoneLabel_->setText(offset.label);
    computerZoneLabel_->adjustSize();
    // A user who leaves the zone alone gets this computer's zone.
    SetZone(static_cast<int>(std::lround(offset.days * 1440.0)));
    zoneSourceLabel_->setText(ZoneFromComputerNote());
    dateBox_->setDate(now.date());
    timeBox_->setTime(QTime(now.time().hour(), now.time().minute()));
}

birth::BirthText BirthForm::Read() const {
    birth::BirthText t;
    t.date = dateBox_->text().toStdString();
    t.time = timeBox_->text().toStdString();
    t.zone = zoneBox_->text().toStdString();
    // A box holding 0 is an empty box: the lunar day is computed.
    if (birth::ReadLunarDay(lunarDayBox_->text().toStdString()) != 0) t.lunarDay = lunarDayBox_->text().toStdString();
    // The offset shown was filled from the picked place's history: keep that history.
    if (zoneFromPlace_) t.zoneName = placeZone_.toStdString();
    t.decimalComma = true;
    return t;
}

void BirthForm::FollowZone(const QString& zone) {
    placeZone_ = zone;
    zoneFromPlace_ = !placeZone_.isEmpty();
    if (zoneFromPlace_) {
        UpdateZoneFromPlace();
    } else {
        zoneSourceLabel_->setText(NoZoneInListNote());
    }
}

void BirthForm::UpdateZoneFromPlace() {
    if (!zoneFromPlace_) return;
    const auto zone = zones::SystemZone(placeZone_.toStdString());
    if (!zone) {
        zoneSourceLabel_->setText(ZoneUnknownNote(placeZone_));
        return;
    }
    const QDate d = dateBox_->date();
    const QTime t = timeBox_->time();
    // Half typed: the zone follows once the date and the time are whole.
    if (!d.isValid() || !t.isValid()) return;
    const zones::PlaceZone z = zones::ZoneOfPlace(*zone, {d.year(), d.month(), d.day(), t.hour(), t.minute()});
    SetZone(z.offsetMinutes);
    zoneSourceLabel_->setText(ZoneDescription(z));
}

void BirthForm::SetZone(int minutes) {
    settingZone_ = true;
    zoneBox_->setValue(minutes);
    settingZone_ = false;
}

void BirthForm::ZoneEdited() {
    if (settingZone_) return;
    // A value typed by the user holds until the next pick.
    zoneFromPlace_ = false;
    zoneSourceLabel_->setText(ZoneTypedNote());
}

QDate BirthForm::Date() const { return dateBox_->date(); }
bool BirthForm::Male() const { return maleButton_->isChecked(); }
bool BirthForm::CheckDates() const { return checkDatesBox_->isChecked(); }

std::vector<QWidget*> BirthForm::TabStops() const {
    return {dateBox_, timeBox_, zoneBox_, maleButton_, femaleButton_, checkDatesBox_};
}

QWidget* BirthForm::LunarDayBox() const { return lunarDayBox_; }

}  // namespace lunovid::app
