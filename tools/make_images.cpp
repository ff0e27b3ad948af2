// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an SVG source of data/ into a PNG of the given size:
//   make_images SOURCE.svg OUT.png [SIZE]   (SIZE in pixels, square; else the SVG's own)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <iostream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: make_images SOURCE.svg OUT.png [SIZE]\n";
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::cerr << "make_images: cannot read " << argv[1] << '\n';
        return 1;
    }
    QSize size = svg.defaultSize();
    if (argc > 3) size = QSize(std::atoi(argv[3]), std::atoi(argv[3]));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "make_images: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
