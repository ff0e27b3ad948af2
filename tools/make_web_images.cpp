// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's pictures, drawn as the desktop draws them: the icon for the page's
// installation (192 and 512 pixels, and a 512 one with room round it for the shapes
// phones cut icons to), and the pages of the four buttons' pictures from data/pictures
// (each source NAME.txt as NAME.jpg).
//   make_web_images ICON.svg PICTURES_DIR OUT_DIR
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

#include "pictures.h"

namespace {

[[noreturn]] void Fail(const QString& message) {
    std::fprintf(stderr, "make_web_images: %s\n", qPrintable(message));
    std::exit(1);
}

void Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    if (!image.save(path, format, quality)) Fail("cannot write " + path);
}

// An icon of few colours in a palette: a third of the bytes, for the page's first visit.
void SaveIcon(const QImage& image, const QString& path) {
    Save(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither), path, "PNG");
}

// The icon at `size` pixels; `safe` the share of the width the icon takes, centred, on
// the icon's own night blue (a maskable icon keeps its sign in the middle 80 %).
QImage Icon(QSvgRenderer& svg, int size, double safe) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(safe < 1 ? QColor(0x1d, 0x2a, 0x55) : QColor(Qt::transparent));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = size * safe;
    svg.render(&p, QRectF((size - side) / 2, (size - side) / 2, side, side));
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) Fail("usage: make_web_images ICON.svg PICTURES_DIR OUT_DIR");
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) Fail(QStringLiteral("cannot read ") + QString::fromLocal8Bit(argv[1]));
    const QDir pictures(QString::fromLocal8Bit(argv[2]));
    const QDir out(QString::fromLocal8Bit(argv[3]));
    if (!out.mkpath(QStringLiteral("icons")) || !out.mkpath(QStringLiteral("pictures")))
        Fail("cannot make " + out.path());

    SaveIcon(Icon(svg, 192, 1), out.filePath(QStringLiteral("icons/icon-192.png")));
    SaveIcon(Icon(svg, 512, 1), out.filePath(QStringLiteral("icons/icon-512.png")));
    SaveIcon(Icon(svg, 512, 0.8), out.filePath(QStringLiteral("icons/icon-maskable-512.png")));

    const QStringList sources = pictures.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (sources.isEmpty()) Fail("no picture sources in " + pictures.path());
    for (const QString& name : sources) {
        QString error;
        const lunovid::tools::PictureSource s = lunovid::tools::ReadPictureSource(pictures.filePath(name), &error);
        if (!error.isEmpty()) Fail(error);
        const QImage page = lunovid::tools::DrawPicture(s, &error);
        if (page.isNull()) Fail(error);
        Save(page, out.filePath(QStringLiteral("pictures/") + QFileInfo(name).completeBaseName() + ".jpg"), "JPEG", 85);
    }
    return 0;
}
