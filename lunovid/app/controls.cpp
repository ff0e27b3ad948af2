// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

namespace lunovid::app {

// Builds captions and buttons through Place, which gives each its parent, object name and
// rectangle, then sets their texts; the parent widget owns what is returned.
QLabel* PlaceLabel(QWidget* parent, const char* name, const QRect& at, const QString& text) {
    auto* l = Place<QLabel>(parent, name, at);
    l->setText(text);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const QRect& at, const QString& text) {
    auto* b = Place<QPushButton>(parent, name, at);
    b->setText(text);
    return b;
}

}  // namespace lunovid::app
