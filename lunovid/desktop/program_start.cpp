// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iostream>
#include <string>

namespace lunovid::desktop {

std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const char* versionLine, const char* helpText) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* text = a == "--version" ? versionLine : (a == "--help" || a == "-h") ? helpText : nullptr;
        if (text) {
            std::cout << text;
            return std::cout.flush() ? 0 : 1;
        }
    }
    return std::nullopt;
}

void SpeakRussian(QApplication& app) {
    auto* qtRussian = new QTranslator(&app);
    if (qtRussian->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qtRussian);
    }
}

}  // namespace lunovid::desktop
