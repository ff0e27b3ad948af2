// SPDX-License-Identifier: GPL-3.0-or-later
// The lunation picture of the command line, the only part of it that needs Qt Gui: it
// lives in a module of its own, loaded for --chart alone.
#pragma once

#include "lunovid/cli/cli.h"

namespace lunovid::cli {

// The picture as the bytes of a PNG, PDF or SVG file, the same drawing in each (the PDF
// and SVG keep its lines and texts as such). Needs a QGuiApplication.
Picture RenderChart(const birth::Answer& a, ChartFormat format);

// The whole program with pictures: a QGuiApplication without a screen, then Run.
int RunWithPictures(int argc, char** argv);

}  // namespace lunovid::cli
