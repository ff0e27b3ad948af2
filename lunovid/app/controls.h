// SPDX-License-Identifier: GPL-3.0-or-later
// Controls at fixed places on the calculator's page, as the form was drawn: each with the
// objectName of the form's component (Button1, Edit2, ...), by which tests and screen
// readers find it. Places and sizes are in pixels at the window's 11-pixel font.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "lunovid/report/qt_text.h"

namespace lunovid::app {

// Tells the user what went wrong: a message box, or what a test gives.
using Messenger = std::function<void(const QString&)>;

template <typename W>
W* Place(QWidget* parent, const char* name, const QRect& at) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(at);
    return widget;
}

// A caption that wraps within its place, from its top left.
QLabel* PlaceLabel(QWidget* parent, const char* name, const QRect& at, const QString& text = {});
QPushButton* PlaceButton(QWidget* parent, const char* name, const QRect& at, const QString& text);

using report::Q;

}  // namespace lunovid::app
