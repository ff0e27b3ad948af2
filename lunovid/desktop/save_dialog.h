// SPDX-License-Identifier: GPL-3.0-or-later
// The questions asked before a PDF is saved, alike in every window that saves one.
#pragma once

#include <QString>

class QWidget;

namespace lunovid::desktop {

// Where to save a PDF, starting at the suggested path; empty when cancelled. A name
// without an extension gets .pdf before the dialog asks whether to replace a file.
QString AskPdfPath(QWidget* parent, const QString& title, const QString& suggested);

// Whether to replace a file that the save dialog did not ask about.
bool ConfirmReplace(QWidget* parent, const QString& path);

}  // namespace lunovid::desktop
