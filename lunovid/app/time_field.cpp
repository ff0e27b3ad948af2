// SPDX-License-Identifier: GPL-3.0-or-later
#include "time_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

#include "lunovid/birth/fields.h"

namespace lunovid::app {

// Reads the box's text as a time at each change and announces the texts that parse, then rewrites
// the text as HH:mm when editing finishes. Both steps go through time(), so they agree on what
// counts as a time. The mouse and focus overrides share one flag, which is set when a click brings
// the focus and cleared by the next release or loss of focus.
TimeField::TimeField(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(5);
    setPlaceholderText(QStringLiteral("ЧЧ:ММ"));
    setToolTip(QStringLiteral("Время рождения: 10:30, 1030 или 10.30. Tab после часов переходит к минутам"));
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QTime t = time();
        if (t.isValid()) emit timeChanged(t);
    });
    connect(this, &QLineEdit::editingFinished, this, &TimeField::ShowAsTime);
}

QTime TimeField::time() const {
    const auto t = birth::ReadTime(text().toStdString());
    return t ? QTime(t->hour, t->minute) : QTime();
}

void TimeField::setTime(const QTime& time) { setText(time.toString(QStringLiteral("HH:mm"))); }

void TimeField::ShowAsTime() {
    // Hours with the separator and no minutes yet: the hours alone.
    if (text().endsWith(QLatin1Char(':')) || text().endsWith(QLatin1Char('.'))) setText(text().chopped(1));
    const QTime t = time();
    // Setting the text fires textChanged, so 1030 announces its time once as typed and again as
    // 10:30. Text already in that form is left alone.
    if (t.isValid() && text() != t.toString(QStringLiteral("HH:mm"))) setTime(t);
}

bool TimeField::event(QEvent* e) {
    // Tab is caught here because QWidget::event would use it to move the focus before
    // keyPressEvent saw it. "10" becomes "10:", which no longer matches, so a second Tab leaves
    // the box.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        static const QRegularExpression hoursAlone(QStringLiteral(R"(^\s*\d{1,2}$)"));
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && cursorPosition() == text().size() &&
            hoursAlone.match(text()).hasMatch()) {
            insert(QStringLiteral(":"));
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TimeField::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    selectOnRelease_ = e->reason() == Qt::MouseFocusReason;
}

void TimeField::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // The click that brought the focus selects the whole time, unless it dragged over part.
    if (selectOnRelease_ && !hasSelectedText()) selectAll();
    selectOnRelease_ = false;
}

void TimeField::focusOutEvent(QFocusEvent* e) {
    selectOnRelease_ = false;
    QLineEdit::focusOutEvent(e);
}

}  // namespace lunovid::app
