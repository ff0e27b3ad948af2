// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's list of documents, db/documents.ini.
#pragma once

#include <QString>
#include <QVector>

namespace lunovid::start {

struct DocumentEntry {
    QString caption;
    QString hint;
    QString file;  // a file name in db/
};

// How many documents the list names: seven buttons and the picture.
inline constexpr int kDocuments = 8;

// The eight entries of db/documents.ini (UTF-8): groups [1] to [8] with the keys
// caption, hint and file. Missing entries come back empty.
QVector<DocumentEntry> LoadDocumentList(const QString& path);

}  // namespace lunovid::start
