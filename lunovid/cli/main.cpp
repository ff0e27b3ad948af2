// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "lunovid/cli/cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program reports its own errors; Qt's notes about the desktop are no use here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "lunovid-cli: " << msg.toStdString() << '\n';
    });
    // Fonts and pictures only for the lunation picture: everything else starts in a
    // fraction of the time with the core application alone.
    const bool chart = std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.rfind("--chart", 0) == 0; });
    std::unique_ptr<QCoreApplication> app;
    if (chart) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return lunovid::cli::Run(args, std::cin, std::cout, std::cerr, QCoreApplication::applicationDirPath().toStdString());
}
