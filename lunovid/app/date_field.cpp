// SPDX-License-Identifier: GPL-3.0-or-later
#include "date_field.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace lunovid::app {

namespace {

// The calendar button beside the date: an arrow's width, in pixels.
constexpr int kButtonWidthPx = 16;

}  // namespace

// The line edit's text is the only copy of the date: date(), text() and setDate() all go through
// it, and the calendar writes its pick back into it.
DateField::DateField(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("dateText"));
    // Digits only, in place: typing 31031990 over the day gives 31.03.1990.
    edit_->setInputMask(QStringLiteral("99.99.9999;_"));
    layout->addWidget(edit_);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("calendarButton"));
    button_->setText(QStringLiteral("▾"));
    button_->setToolTip(QStringLiteral("Выбрать дату в календаре"));
    button_->setAccessibleName(QStringLiteral("Календарь"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setFixedWidth(kButtonWidthPx);
    layout->addWidget(button_);
    // Focus given to the field lands in the line edit, so callers can use the DateField itself as
    // a tab stop or a label's buddy.
    setFocusProxy(edit_);
    // Fires for typing and for setDate() alike; a half-typed or out-of-range date emits nothing.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        const QDate d = date();
        if (d.isValid()) emit dateChanged(d);
    });
    connect(button_, &QToolButton::clicked, this, &DateField::ShowCalendar);
}

QDate DateField::date() const {
    // Unfilled places and days such as 31.02.1990 do not parse, and a real date outside the range
    // is turned into the same invalid QDate.
    const QDate d = QDate::fromString(edit_->text(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid() || d < min_ || d > max_) return {};
    return d;
}

void DateField::setDate(const QDate& date) { edit_->setText(date.toString(QStringLiteral("dd.MM.yyyy"))); }

// The text already in the box is not checked again here; the new range counts from the next date()
// call.
void DateField::setDateRange(const QDate& min, const QDate& max) {
    min_ = min;
    max_ = max;
}

QString DateField::text() const { return edit_->text(); }

void DateField::ShowCalendar() {
    QMenu menu(this);
    auto* calendar = new QCalendarWidget(&menu);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setDateRange(min_, max_);
    calendar->setGridVisible(true);
    if (date().isValid()) calendar->setSelectedDate(date());
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(calendar);
    menu.addAction(action);
    // The menu is a local captured by reference, which holds because exec() below returns only
    // after the menu has closed.
    connect(calendar, &QCalendarWidget::clicked, &menu, [&](const QDate& d) {
        setDate(d);
        menu.close();
    });
    connect(calendar, &QCalendarWidget::activated, &menu, [&](const QDate& d) {
        setDate(d);
        menu.close();
    });
    menu.exec(mapToGlobal(QPoint(0, height())));
}

}  // namespace lunovid::app
