// SPDX-License-Identifier: GPL-3.0-or-later
// The lunation picture of the command line, the only part of it that needs Qt Gui: it
// lives in a module of its own, loaded for --chart alone.
#pragma once

#include <optional>
#include <string>

#include "lunovid/cli/output.h"

namespace lunovid::cli {

// The picture written whole or not at all; an error text, or nothing. Needs a
// QGuiApplication.
std::optional<std::string> WriteChart(const Answer& a, const std::string& path);

// The whole program with pictures: a QGuiApplication without a screen, then Run.
int RunWithPictures(int argc, char** argv);

}  // namespace lunovid::cli
