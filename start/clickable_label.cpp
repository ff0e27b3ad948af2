// SPDX-License-Identifier: GPL-3.0-or-later
#include "clickable_label.h"

#include <QMouseEvent>

namespace lunovid::start {

void ClickableLabel::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    pressed_ = false;
    QLabel::mouseReleaseEvent(e);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: its first click has opened the document already.
    pressed_ = false;
    e->accept();
}

}  // namespace lunovid::start
