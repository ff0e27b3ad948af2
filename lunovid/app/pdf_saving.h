// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a PDF from the calculator's windows: the save dialog opens where the last PDF
// went (at first the Documents folder), a name without an extension gets .pdf, and a
// file that cannot be written gets a message naming it.
#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "lunovid/app/controls.h"
#include "lunovid/files/whole_file.h"

namespace lunovid::app {

struct PdfSaving {
    // The settings that remember the folder (paths/save).
    std::function<std::unique_ptr<QSettings>()> settings;
    // Where to save, starting at the suggested path; empty when cancelled.
    std::function<QString(const QString& suggested)> askPath;
    // Asked before a file is replaced that the save dialog did not ask about.
    std::function<bool(const QString& path)> confirmReplace;
    Messenger showMessage;
};

// Asks for the file, suggesting name in the folder of the last save, and writes it with
// write (which says what failed, if anything).
void SavePdf(const PdfSaving& how, const QString& name,
             const std::function<std::optional<files::WriteProblem>(const QString& path)>& write);

}  // namespace lunovid::app
