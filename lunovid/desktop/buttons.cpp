// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace lunovid::desktop {

namespace {

// Lets Return and the keypad's Enter click the focused push button. PressWithEnter puts one
// filter, owned by root, on the buttons that exist at the call, and the filter consumes the key so
// that it goes no further.
class EnterPresses : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter comes with KeypadModifier, so that one is allowed; Ctrl+Enter passes
        // through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier) {
            return false;
        }
        // The cast holds because the filter is installed on push buttons only.
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled()) button->click();
        return true;
    }
};

}  // namespace

void PressWithEnter(QWidget* root) {
    auto* filter = new EnterPresses(root);
    for (QPushButton* b : root->findChildren<QPushButton*>()) b->installEventFilter(filter);
}

}  // namespace lunovid::desktop
