// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_spin_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "lunovid/birth/fields.h"
#include "lunovid/zones/zone_history.h"

namespace lunovid::app {

// Turns typed offsets into minutes and back for a spin box that counts in minutes.
// ParseZoneMinutes decides what is an offset within range; validation, conversion and the key and
// focus handling all ask it. Text that it refuses but that has the form of an offset stays in the
// box while value() keeps an earlier number, so a caller has to ask HoldsItsText before using the
// value.
std::optional<int> ParseZoneMinutes(const QString& text) {
    const auto minutes = birth::ReadZoneMinutes(text.toStdString(), true);
    if (!minutes || *minutes < birth::kMinZoneMinutes || *minutes > birth::kMaxZoneMinutes) return std::nullopt;
    return minutes;
}

QString ZoneMinutesText(int minutes) { return QString::fromStdString(zones::OffsetText(minutes)); }

ZoneSpinBox::ZoneSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(birth::kMinZoneMinutes, birth::kMaxZoneMinutes);
    setSingleStep(60);  // the arrows step whole hours; +05:30 and +05:45 are typed
    setWrapping(false);
}

namespace {
// Text of the offset form, whatever its size: "+15", "-13:00", "15,5".
bool LooksLikeAnOffset(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^[+-]?\d{1,3}([:.,]\d{1,2})?$)"));
    return form.match(text.trimmed()).hasMatch();
}
}  // namespace

bool ZoneSpinBox::HoldsItsText() const {
    // Minutes are compared, not spelling: "5:30" and "+05:30" both match a value of 330.
    const auto typed = ParseZoneMinutes(lineEdit()->text());
    return typed && *typed == value();
}

void ZoneSpinBox::focusOutEvent(QFocusEvent* e) {
    const QString text = lineEdit()->text();
    if (!ParseZoneMinutes(text) && LooksLikeAnOffset(text)) {
        // Keep what was typed; the spin box would put its last value back in silence.
        QWidget::focusOutEvent(e);
        emit outOfRange(text);
        return;
    }
    QSpinBox::focusOutEvent(e);
}

void ZoneSpinBox::keyPressEvent(QKeyEvent* e) {
    const QString text = lineEdit()->text();
    // Passing Enter to the spin box would make it interpret the text and replace it with its last
    // value.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !ParseZoneMinutes(text) &&
        LooksLikeAnOffset(text)) {
        e->ignore();  // the window's calculation says what is wrong
        return;
    }
    QSpinBox::keyPressEvent(e);
}

QString ZoneSpinBox::textFromValue(int minutes) const { return ZoneMinutesText(minutes); }

// Unreadable text yields the current value, so it changes nothing.
int ZoneSpinBox::valueFromText(const QString& text) const { return ParseZoneMinutes(text).value_or(value()); }

QValidator::State ZoneSpinBox::validate(QString& text, int&) const {
    if (ParseZoneMinutes(text)) return QValidator::Acceptable;
    // Unlike LooksLikeAnOffset, this also takes unfinished text such as "", "+" or "5:". "+15" is
    // Intermediate as well, which is how it can stand in the box at all.
    static const QRegularExpression partial(QStringLiteral(R"(^[+-]?\d{0,3}([:.,]\d{0,2})?$)"));
    return partial.match(text.trimmed()).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

}  // namespace lunovid::app
