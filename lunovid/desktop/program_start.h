// SPDX-License-Identifier: GPL-3.0-or-later
// What the two windowed programs share when they start: --version and --help answered
// before any window, and Qt's own words in Russian.
#pragma once

#include <optional>

class QApplication;

namespace lunovid::desktop {

// The exit status when the arguments ask for --version or --help (the texts printed),
// nothing when the program goes on.
std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const char* versionLine, const char* helpText);

// Qt's own dialogs and buttons in Russian, as the rest of the windows.
void SpeakRussian(QApplication& app);

}  // namespace lunovid::desktop
