// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_saving.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "lunovid/desktop/documents.h"
#include "lunovid/report/result_document.h"

namespace lunovid::app {

// Two answers can end this early, an empty path from the dialog and an empty target from
// PdfTarget, and both leave the remembered folder and the disk as they were. A failed write is
// reported through showMessage, not to the caller.
void SavePdf(const PdfSaving& how, const QString& name,
             const std::function<std::optional<files::WriteProblem>(const QString& path)>& write) {
    // The user's Documents at first, then the folder used last.
    const auto settings = how.settings();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = settings->value(QStringLiteral("paths/save"), documents).toString();
    const QString chosen = how.askPath(QDir(folder).filePath(name));
    if (chosen.isEmpty()) return;
    const QString path = desktop::PdfTarget(chosen, how.confirmReplace);
    if (path.isEmpty()) return;
    // Remembered before writing, so the next dialog opens in this folder even when the write
    // fails.
    settings->setValue(QStringLiteral("paths/save"), QFileInfo(path).absolutePath());
    if (const auto problem = write(path)) {
        how.showMessage(
            QStringLiteral("Не удалось сохранить файл %1: %2").arg(path, report::WriteProblemText(*problem)));
    }
}

}  // namespace lunovid::app
