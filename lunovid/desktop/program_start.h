// SPDX-License-Identifier: GPL-3.0-or-later
// What the two windowed programs share when they start: --version and --help answered
// before any window, and Qt's own words in Russian.
#pragma once

#include <QString>

#include <optional>

class QApplication;

namespace lunovid::desktop {

// The exit status when the arguments ask for --version or --help (the texts printed),
// nothing when the program goes on.
std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const char* versionLine, const char* helpText);

// Qt's own dialogs and buttons in Russian, as the rest of the windows: Debian's
// translation of Qt, and our own words where it has none (the file dialog's "Folder"
// and its sizes in KiB).
void SpeakRussian(QApplication& app);

// A file size as the file dialog shows it: "512 байт", "2,93 КБ".
QString FileSizeText(qint64 bytes);

}  // namespace lunovid::desktop
