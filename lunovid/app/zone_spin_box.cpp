// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_spin_box.h"

#include <QRegularExpression>

#include <cmath>

namespace lunovid::app {

std::optional<int> ParseZoneMinutes(const QString& text) {
    const QString s = text.trimmed();
    static const QRegularExpression hm(QStringLiteral(R"(^([+-]?)(\d{1,2}):(\d{2})$)"));
    static const QRegularExpression decimal(QStringLiteral(R"(^([+-]?)(\d{1,2})(?:[.,](\d+))?$)"));
    std::optional<int> minutes;
    bool negative = false;
    if (const auto m = hm.match(s); m.hasMatch()) {
        if (m.captured(3).toInt() > 59) return std::nullopt;
        negative = m.captured(1) == QLatin1String("-");
        minutes = m.captured(2).toInt() * 60 + m.captured(3).toInt();
    } else if (const auto d = decimal.match(s); d.hasMatch()) {
        negative = d.captured(1) == QLatin1String("-");
        const double fraction = d.captured(3).isEmpty() ? 0.0 : (QStringLiteral("0.") + d.captured(3)).toDouble();
        minutes = d.captured(2).toInt() * 60 + static_cast<int>(std::lround(fraction * 60.0));
    } else {
        return std::nullopt;
    }
    const int v = negative ? -*minutes : *minutes;
    if (v < -12 * 60 || v > 14 * 60) return std::nullopt;
    return v;
}

QString ZoneMinutesText(int minutes) {
    const int m = std::abs(minutes);
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(m / 60, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

ZoneSpinBox::ZoneSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(-12 * 60, 14 * 60);
    setSingleStep(15);  // quarter hours reach +05:45 and +12:45
    setWrapping(false);
}

QString ZoneSpinBox::textFromValue(int minutes) const { return ZoneMinutesText(minutes); }

int ZoneSpinBox::valueFromText(const QString& text) const { return ParseZoneMinutes(text).value_or(value()); }

QValidator::State ZoneSpinBox::validate(QString& text, int&) const {
    if (ParseZoneMinutes(text)) return QValidator::Acceptable;
    static const QRegularExpression partial(QStringLiteral(R"(^[+-]?\d{0,2}([:.,]\d{0,2})?$)"));
    return partial.match(text.trimmed()).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

}  // namespace lunovid::app
