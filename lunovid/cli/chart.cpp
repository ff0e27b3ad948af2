// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart.h"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <iostream>
#include <vector>

#include "lunovid/cli/cli.h"
#include "lunovid/report/lunation_chart.h"

namespace lunovid::cli {

std::optional<std::string> WriteChart(const Answer& a, const std::string& path) {
    const QImage image = report::DrawLunation(a.input, a.result);
    if (image.isNull()) return "no lunation was found for this birth";
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return "cannot write '" + path + "': " + file.errorString().toStdString();
    if (!image.save(&file, "PNG") || !file.commit()) {
        return "cannot write '" + path + "': " + file.errorString().toStdString();
    }
    return std::nullopt;
}

int RunWithPictures(int argc, char** argv) {
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QuietQtMessages();
    QGuiApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Run(args, std::cin, std::cout, std::cerr, QCoreApplication::applicationDirPath().toStdString(), WriteChart);
}

}  // namespace lunovid::cli
