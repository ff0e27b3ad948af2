// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <iostream>

#include "lunovid/app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Луновид"));
    QApplication::setApplicationDisplayName(QStringLiteral("Луновид"));

    // Data paths are relative to the current directory, which the launcher sets.
    for (const char* file : {"db/atlas.ini", "db/bd.sqlite"}) {
        if (!QFileInfo(QDir::current().filePath(QString::fromLatin1(file))).isFile()) {
            std::cerr << "lunovid: " << file << " is missing in " << QDir::currentPath().toStdString()
                      << " (start the calculator from the launcher's folder)\n";
            return 1;
        }
    }
    lunovid::app::TForm1 form(QDir::currentPath());
    if (!form.Ready()) return 1;
    form.show();
    return app.exec();
}
