// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_folder.h"

#include <QDir>
#include <QFileInfo>

namespace lunovid::horoscope {

bool HoldsData(const QString& dir) {
    const QDir d(dir);
    return QFileInfo(d.filePath(QStringLiteral("db/atlas.ini"))).isFile() &&
           QFileInfo(d.filePath(QStringLiteral("db/bd.sqlite"))).isFile();
}

DataSearch FindDataFolder(const QString& currentDir, const QString& programDir) {
    DataSearch s;
    QStringList candidates{currentDir};
    // The assembled folder keeps db/ beside the launcher and the command line, one
    // level above the calculator; an install keeps it in share/lunovid.
    for (const QString& up : {QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../..")}) {
        const QString base = QDir::cleanPath(QDir(programDir).filePath(up));
        candidates << base << QDir(base).filePath(QStringLiteral("share/lunovid"));
    }
#ifdef LUNOVID_INSTALLED_DATA_DIR
    candidates << QStringLiteral(LUNOVID_INSTALLED_DATA_DIR);
#endif
    for (const QString& c : candidates) {
        const QString dir = QDir::cleanPath(QFileInfo(c).absoluteFilePath());
        if (s.looked.contains(dir)) continue;
        s.looked << dir;
        if (HoldsData(dir)) {
            s.folder = dir;
            break;
        }
    }
    return s;
}

}  // namespace lunovid::horoscope
