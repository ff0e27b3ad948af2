// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <iostream>
#include <vector>

#include "lunovid/base/data_folder.h"
#include "lunovid/cli/line_output.h"
#include "lunovid/cli/output.h"
#include "lunovid/report/lunation_chart.h"

namespace lunovid::cli {

// Draws the lunation of a calculated birth into memory as PNG, PDF or SVG, and runs the program
// with that drawing at hand. RunWithPictures sets up Qt, then calls Run with RenderChart as its
// renderer, and gets called back with an answer and a format. The picture is first drawn as an
// image whatever the format, since its size also sets the PDF page and the SVG canvas. The caller
// receives bytes or a Failure and writes the file itself.
Picture RenderChart(const birth::Answer& a, ChartFormat format) {
    const lunar::BirthInput& in = a.birth.Input();
    const QImage image = report::DrawLunation(in, a.result);
    if (image.isNull()) return base::Failure{"the lunation picture", "no lunation was found for this birth"};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
        case ChartFormat::Png:
            if (!image.save(&buffer, "PNG"))
                return base::Failure{"the lunation picture", "the picture cannot be encoded as PNG"};
            break;
        case ChartFormat::Pdf: {
            // One page of the picture's size, a point to a pixel of the PNG.
            QPdfWriter pdf(&buffer);
            pdf.setCreator(QStringLiteral("lunovid-cli"));
            pdf.setTitle(QStringLiteral("Картина лунации"));
            pdf.setResolution(72);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            // ExactMatch keeps the page at the image's own size, where a fuzzy match could swap it
            // for a standard size close by. At 72 dots to the inch, an image 800 pixels wide gives
            // a page 800 points wide.
            if (!pdf.setPageSize(QPageSize(image.size(), QPageSize::Unit::Point, {}, QPageSize::ExactMatch))) {
                return base::Failure{"the lunation picture", "the picture cannot be written as PDF"};
            }
            report::PaintLunation(&pdf, in, a.result);
            break;
        }
        case ChartFormat::Svg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            // A pixel of the PNG to a pixel of a browser's (96 to the inch).
            svg.setResolution(96);
            svg.setSize(image.size());
            svg.setViewBox(QRect(QPoint(0, 0), image.size()));
            svg.setTitle(QStringLiteral("Картина лунации"));
            report::PaintLunation(&svg, in, a.result);
            break;
        }
    }
    if (bytes.isEmpty()) return base::Failure{"the lunation picture", "the picture cannot be written"};
    return bytes.toStdString();
}

int RunWithPictures(int argc, char** argv) {
    // Pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program reports its own errors; Qt's notes about the system are no use here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "lunovid-cli: " << msg.toStdString() << '\n';
    });
    // Qt chooses its platform while this object is built, so the environment has to be set before
    // it. It also takes the options it knows out of argc and argv; args, built afterwards, holds
    // what is left.
    QGuiApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    LineOutput stdoutBuffer(1);
    std::ostream stdoutStream(&stdoutBuffer);
    const int status = Run(args, std::cin, stdoutStream, std::cerr, base::ProgramFolder(), RenderChart);
    // A failed flush turns success into 1; any other status is kept.
    return status == 0 && !Flushed(stdoutStream, std::cerr) ? 1 : status;
}

}  // namespace lunovid::cli
