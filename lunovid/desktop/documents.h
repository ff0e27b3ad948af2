// SPDX-License-Identifier: GPL-3.0-or-later
// What the programs hand to the desktop, and how: only PDF documents and web addresses,
// and only to a program that the desktop has for them.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace lunovid::desktop {

// A PDF document by its name and its content alike: the name ends in ".pdf" (in any
// case) and the file begins as every PDF does ("%PDF-"). The desktop picks a program by
// either; a file that is a PDF by one and not by the other could be run.
bool IsPdfFile(const QString& path);

// An http:// or https:// address with a host: the only addresses that are opened.
bool IsWebAddress(const QUrl& url);

// Hands a PDF document (IsPdfFile) to the desktop's PDF viewer: the program that
// "xdg-mime query default application/pdf" names, started as its desktop entry says,
// never what the desktop would run for the file's name. False when the file is no PDF
// document or the desktop names no viewer that can be started (the caller shows the
// document itself).
bool OpenPdf(const QString& path);

// Hands an address to the program the desktop has for its scheme (a local file goes to
// OpenPdf). False when the desktop has none: xdg-open would start and then find nothing,
// with no word to the user, so the desktop is asked first (xdg-mime). Without xdg-mime,
// Qt decides.
bool OpenThroughDesktop(const QUrl& url);

// The file a PDF is written to when the user chose path: ".pdf" added when the name has
// no extension. Empty when that name is taken by a file that replace() declines to replace
// (the save dialog asked about the name without the extension).
QString PdfTarget(const QString& chosen, const std::function<bool(const QString& existing)>& replace);

}  // namespace lunovid::desktop
