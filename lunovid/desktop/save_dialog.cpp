// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace lunovid::desktop {

// Asks where a PDF goes and whether a file may be replaced, each in a modal dialog that returns
// with the user's answer. The suggested path is split, since the dialog takes its folder and its
// file name separately.
QString AskPdfPath(QWidget* parent, const QString& title, const QString& suggested) {
    QFileDialog dialog(parent, title, QFileInfo(suggested).absolutePath(), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QFileInfo(suggested).fileName());
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

bool ConfirmReplace(QWidget* parent, const QString& path) {
    // Only a plain Yes replaces the file; closing the box counts as No.
    return QMessageBox::question(parent, QStringLiteral("Луновид"),
                                 QStringLiteral("Файл %1 уже есть. Заменить его?").arg(path)) == QMessageBox::Yes;
}

}  // namespace lunovid::desktop
