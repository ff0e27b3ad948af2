// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons as users press them: Enter as well as Space.
#pragma once

class QWidget;

namespace lunovid::desktop {

// Enter (either key) on any push button under root, present now, presses it. A dialog's
// own Enter (its default button) is not used: the focused button is the one pressed.
void PressWithEnter(QWidget* root);

}  // namespace lunovid::desktop
