// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QDir>
#include <QFileInfo>

#include <iostream>
#include <string>

#include "lunovid/app/main_window.h"
#include "lunovid/horoscope/data_folder.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--version") {
            std::cout << "lunovid " LUNOVID_VERSION "\n";
            return std::cout.flush() ? 0 : 1;
        }
        if (a == "--help" || a == "-h") {
            std::cout << "Usage: lunovid [--version] [--help]\n"
                         "The lunar-day horoscope calculator. Its data (db/atlas.ini, db/bd.sqlite) is taken from\n"
                         "the current folder when it holds them, else from the program's own data folder.\n";
            return std::cout.flush() ? 0 : 1;
        }
    }
    QApplication app(argc, argv);
    // Qt's own dialogs and buttons in Russian, as the rest of the window.
    QTranslator qtRussian;
    if (qtRussian.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtRussian);
    }
    // The window class (lunovid) matches the menu entry; the name shown stays Russian.
    QApplication::setApplicationName(QStringLiteral("lunovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Луновид"));
    // Ties the window to its menu entry (lunovid.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("lunovid"));

    // The current folder first: the launcher starts the calculator in its data folder.
    const lunovid::horoscope::DataSearch data =
        lunovid::horoscope::FindDataFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    if (!data.folder) {
        std::cerr << "lunovid: db/atlas.ini and db/bd.sqlite were found in none of: "
                  << data.looked.join(QStringLiteral(", ")).toStdString() << '\n';
        return 1;
    }
    lunovid::app::TForm1 form(*data.folder);
    if (!form.Ready()) return 1;
    form.show();
    return app.exec();
}
