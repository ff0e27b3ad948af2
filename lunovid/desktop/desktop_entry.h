// SPDX-License-Identifier: GPL-3.0-or-later
// A program the desktop names by its desktop entry ("org.gnome.Evince.desktop"), started
// as the entry says, without a shell: the PDF viewer gets a document, and nothing else
// does, whatever its name.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lunovid::desktop {

// The file of a desktop entry id in the applications folders of XDG_DATA_HOME and then
// XDG_DATA_DIRS, subfolders included ("kde-okular.desktop" is kde/okular.desktop too);
// empty when there is none, or the first one found is hidden.
QString FindDesktopEntry(const QString& id);

// The program and its arguments that the entry's Exec key gives to open one local file:
// %f and %F become the file, %u and %U its file: URL, %c the entry's name, %k the
// entry's file, %i its icon; a file no code asks for is added at the end. Nothing when the
// entry is no application that can be started so: no group [Desktop Entry], not
// Type=Application, no Exec or one that cannot be read, or Terminal=true.
std::optional<QStringList> CommandForFile(const QByteArray& entry, const QString& entryFile, const QString& file);

}  // namespace lunovid::desktop
