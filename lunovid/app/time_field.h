// SPDX-License-Identifier: GPL-3.0-or-later
// The time of birth as people type it (10:30, 1030, 10.30, 9:5), shown as ЧЧ:ММ once
// left. Focus that arrives by a click or by Tab selects the whole time, so that what is
// typed replaces it wherever the click landed; Tab after the hours alone goes on to the
// minutes in the same box, and nothing jumps out of the box by itself.
#pragma once

#include <QLineEdit>
#include <QTime>

namespace lunovid::app {

class TimeField : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeField(QWidget* parent = nullptr);

    // The typed time; invalid when the text is no time of day.
    QTime time() const;
    void setTime(const QTime& time);

signals:
    // Whenever the text becomes a time of day.
    void timeChanged(const QTime& time);

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ShowAsTime();

    bool selectOnRelease_ = false;
};

}  // namespace lunovid::app
