// SPDX-License-Identifier: GPL-3.0-or-later
// The birth form of the calculator: the date, the time, the difference to Greenwich with
// where it comes from, a lunar day of one's own, the sex and the check listings. It reads
// its boxes into a birth::BirthText; the place's boxes are the place picker's.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <vector>

#include "lunovid/birth/birth.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace lunovid::app {

class DateField;
class TimeField;
class ZoneSpinBox;

class BirthForm : public QObject {
    Q_OBJECT
public:
    // Builds the boxes at their places on page.
    explicit BirthForm(QWidget* page);

    // Empty boxes, now's date and time, and this computer's difference to Greenwich.
    void Reset(const QDateTime& now, const QTimeZone& computerZone);

    // The date, time, zone and lunar day as typed, with the zone's history when the
    // offset shown was filled from a picked place's zone.
    birth::BirthText Read() const;

    // A place was picked: its zone (an IANA name, empty when the list gives none) fills
    // the difference to Greenwich for the birth moment until a value is typed by hand.
    void FollowZone(const QString& zone);
    // The zone whose clock the offset follows; empty when the offset was typed or taken
    // from the computer.
    QString FollowedZone() const { return zoneFromPlace_ ? placeZone_ : QString(); }

    QDate Date() const;
    bool Male() const;
    bool CheckDates() const;

    // In the window's Tab order: the boxes from the date to the check listings, and the
    // lunar day of one's own (which comes after the place).
    std::vector<QWidget*> TabStops() const;
    QWidget* LunarDayBox() const;

signals:
    // Text that reads as an offset outside -12..+14 hours was left in the zone box.
    void zoneOutOfRange(const QString& typed);

private:
    void BuildBoxes(QWidget* page);
    void NameForScreenReaders();
    void UpdateZoneFromPlace();
    void ZoneEdited();
    void SetZone(int minutes);

    QString placeZone_;  // IANA zone of the picked place
    bool zoneFromPlace_ = false;
    bool settingZone_ = false;

    QLabel* dateTimeLabel_;       // Label1
    DateField* dateBox_;          // DateTimePicker1
    TimeField* timeBox_;          // DateTimePicker2
    QLabel* lunarDayLabel_;       // Label4
    QLineEdit* lunarDayBox_;      // Edit1
    QLabel* zoneLabel_;           // Label2
    ZoneSpinBox* zoneBox_;        // CSpinEdit1
    QLabel* computerZoneLabel_;   // Label10
    QLabel* zoneSourceLabel_;     // where the offset comes from
    QRadioButton* maleButton_;    // RadioButton1
    QRadioButton* femaleButton_;  // RadioButton2
    QCheckBox* checkDatesBox_;    // CheckBox1
};

}  // namespace lunovid::app
