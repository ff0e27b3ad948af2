// SPDX-License-Identifier: GPL-3.0-or-later
// The font of the windows whose controls sit at fixed places: the pixel sizes of their
// layout were drawn for it.
#pragma once

#include <QString>

namespace lunovid::desktop {

// MS Sans Serif where the system has it, else the font nearest to it in width, else the
// system's own.
QString FormFontFamily();

}  // namespace lunovid::desktop
