// SPDX-License-Identifier: GPL-3.0-or-later
// A picture that reports a click: a press and its release on it. A double click is one
// click, not two.
#pragma once

#include <QLabel>

namespace lunovid::start {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

}  // namespace lunovid::start
