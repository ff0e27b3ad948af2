// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <iostream>
#include <string>

#include "launcher.h"
#include "lunovid/horoscope/data_folder.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--version") {
            std::cout << "start (Lunovid) " LUNOVID_VERSION "\n";
            return std::cout.flush() ? 0 : 1;
        }
        if (a == "--help" || a == "-h") {
            std::cout << "Usage: start [--version] [--help]\n"
                         "The Lunovid launcher: the documents and the horoscope calculator.\n";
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
    // The folder of db/: the current one when it holds the data, else the program's own
    // (as when it is started from the desktop's menu); the calculator starts there too.
    // The window class matches the menu entry lunovid-start.desktop.
    QCoreApplication::setApplicationName(QStringLiteral("lunovid-start"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lunovid-start"));
    const lunovid::horoscope::DataSearch data =
        lunovid::horoscope::FindDataFolder(QDir::currentPath(), QCoreApplication::applicationDirPath());
    const QString folder = data.folder.value_or(QCoreApplication::applicationDirPath());
    QDir::setCurrent(folder);
    lunovid::start::TForm1 form(folder);
    form.show();

    // --screenshot FILE: a picture of the window for the documentation, then the end.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot > 0 && shot + 1 < args.size()) {
        QTimer::singleShot(700, &form, [&form, path = args[shot + 1]] {
            const QRect r = form.frameGeometry();
            const bool ok = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(path);
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
