// SPDX-License-Identifier: GPL-3.0-or-later
// A date typed as DD.MM.YYYY, exactly as typed (never cut or moved to another date),
// with a calendar to pick from.
#pragma once

#include <QDate>
#include <QWidget>

#include "lunovid/lunar/limits.h"

class QLineEdit;
class QToolButton;

namespace lunovid::app {

class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The typed date; invalid when the text is no date of the range.
    QDate date() const;
    void setDate(const QDate& date);
    void setDateRange(const QDate& min, const QDate& max);
    QString text() const;
    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* calendarButton() const { return button_; }

signals:
    // Whenever the text becomes a date of the range.
    void dateChanged(const QDate& date);

private:
    void ShowCalendar();

    QLineEdit* edit_;
    QToolButton* button_;
    QDate min_{lunar::kFirstYear, 1, 1};
    QDate max_{lunar::kLastYear, 12, 31};
};

}  // namespace lunovid::app
