// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <iostream>
#include <string>

#include "launcher.h"
#include "lunovid/base/data_folder.h"
#include "lunovid/desktop/program_start.h"

int main(int argc, char** argv) {
    if (const auto status = lunovid::desktop::AnswerVersionOrHelp(
            argc, argv, "start (Lunovid) " LUNOVID_VERSION "\n",
            "Usage: start [--version] [--help]\n"
            "The Lunovid launcher: the documents and the horoscope calculator.\n")) {
        return *status;
    }
    QApplication app(argc, argv);
    lunovid::desktop::SpeakRussian(app);
    // The folder of db/: the current one when it holds the data, else the program's own
    // (as when it is started from the desktop's menu); the calculator starts there too.
    // The window class matches the menu entry lunovid-start.desktop.
    QCoreApplication::setApplicationName(QStringLiteral("lunovid-start"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lunovid-start"));
    const lunovid::base::DataSearch data = lunovid::base::FindDataFolder(
        QDir::currentPath().toStdString(), lunovid::base::ProgramFolder(), lunovid::base::InstalledDataFolder());
    const QString folder = data.folder ? QString::fromStdString(*data.folder) : QCoreApplication::applicationDirPath();
    QDir::setCurrent(folder);
    lunovid::start::Launcher form(folder);
    form.show();

    // --screenshot FILE: a picture of the window for the documentation, then the end.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot > 0 && shot + 1 < args.size()) {
        QTimer::singleShot(700, &form, [&form, path = args[shot + 1]] {
            const QRect r = form.frameGeometry();
            const bool ok =
                QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(path);
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
