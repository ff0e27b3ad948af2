// SPDX-License-Identifier: GPL-3.0-or-later
// The difference to Greenwich in hours and minutes, -12:00 to +14:00, as "+05:30".
#pragma once

#include <QSpinBox>

#include <optional>

namespace lunovid::app {

// "3", "-5", "5.5", "5,5", "5:30", "+05:30" -> minutes east; nothing for other text.
std::optional<int> ParseZoneMinutes(const QString& text);
QString ZoneMinutesText(int minutes);

class ZoneSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit ZoneSpinBox(QWidget* parent = nullptr);

    // False while the box holds text that is not its value: "+15" stays as typed,
    // never turned into another offset, until it is corrected.
    bool HoldsItsText() const;

signals:
    // Text that reads as an offset outside -12..+14 hours was left in the box.
    void outOfRange(const QString& typed);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QString textFromValue(int minutes) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

}  // namespace lunovid::app
