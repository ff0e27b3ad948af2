// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_list.h"

#include <QFileInfo>
#include <QSettings>

#include <iostream>

namespace lunovid::start {

// Turns the launcher's ini file into a vector of exactly kDocuments entries, whatever the file
// holds: entry i is read from group i + 1, and a missing file gives eight empty entries, so
// callers may index 0 to 7 unchecked.
QVector<DocumentEntry> LoadDocumentList(const QString& path) {
    QVector<DocumentEntry> entries(kDocuments);
    if (!QFileInfo(path).isFile()) {
        std::cerr << "start: the document list " << path.toStdString() << " is missing\n";
        return entries;
    }
    QSettings ini(path, QSettings::IniFormat);
    for (int i = 0; i < kDocuments; ++i) {
        ini.beginGroup(QString::number(i + 1));
        entries[i] = {ini.value(QStringLiteral("caption")).toString(), ini.value(QStringLiteral("hint")).toString(),
                      ini.value(QStringLiteral("file")).toString()};
        ini.endGroup();
    }
    return entries;
}

}  // namespace lunovid::start
