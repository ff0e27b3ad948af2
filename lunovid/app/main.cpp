// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <iostream>

#include "lunovid/app/main_window.h"
#include "lunovid/base/data_folder.h"
#include "lunovid/desktop/program_start.h"

int main(int argc, char** argv) {
    if (const auto status = lunovid::desktop::AnswerVersionOrHelp(
            argc, argv, "lunovid " LUNOVID_VERSION "\n",
            "Usage: lunovid [--version] [--help]\n"
            "The lunar-day horoscope calculator. Its data (db/atlas.ini, db/bd.sqlite) is taken from\n"
            "the current folder when it holds them, else from the program's own data folder.\n")) {
        return *status;
    }
    QApplication app(argc, argv);
    lunovid::desktop::SpeakRussian(app);
    // The window class (lunovid) matches the menu entry; the name shown stays Russian.
    QApplication::setApplicationName(QStringLiteral("lunovid"));
    QApplication::setApplicationDisplayName(QStringLiteral("Луновид"));
    // Ties the window to its menu entry (lunovid.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("lunovid"));

    // The current folder first: the launcher starts the calculator in its data folder.
    const lunovid::base::DataSearch data = lunovid::base::FindDataFolder(
        QDir::currentPath().toStdString(), lunovid::base::ProgramFolder(), lunovid::base::InstalledDataFolder());
    if (!data.folder) {
        std::string looked;
        for (const std::string& l : data.looked) looked += (looked.empty() ? "" : ", ") + l;
        std::cerr << "lunovid: db/atlas.ini and db/bd.sqlite were found in none of: " << looked << '\n';
        // Started from a menu nobody sees the terminal: the message of a missing start says it.
        QMessageBox::warning(nullptr, QStringLiteral("Луновид"), QStringLiteral("Вначале запускается start"));
        return 1;
    }
    lunovid::app::CalculatorWindow form(QString::fromStdString(*data.folder));
    if (!form.Ready()) return 1;
    form.show();
    return app.exec();
}
