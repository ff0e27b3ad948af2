// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <iostream>
#include <vector>

#include "lunovid/base/data_folder.h"
#include "lunovid/report/lunation_chart.h"

namespace lunovid::cli {

Picture RenderChart(const birth::Answer& a) {
    const QImage image = report::DrawLunation(a.birth.Input(), a.result);
    if (image.isNull()) return base::Failure{"the lunation picture", "no lunation was found for this birth"};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return base::Failure{"the lunation picture", "the picture cannot be encoded as PNG"};
    return png.toStdString();
}

int RunWithPictures(int argc, char** argv) {
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program reports its own errors; Qt's notes about the system are no use here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "lunovid-cli: " << msg.toStdString() << '\n';
    });
    QGuiApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return Run(args, std::cin, std::cout, std::cerr, base::ProgramFolder(), RenderChart);
}

}  // namespace lunovid::cli
