// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunation_chart.h"

#include <QPainter>

#include <algorithm>

#include "lunovid/birth/lunation.h"

namespace lunovid::report {

QImage DrawLunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r, QSize size) {
    const std::optional<birth::LunationChart> chart = birth::Lunation(in, r);
    if (!chart) return {};
    const birth::LunationChart& c = *chart;
    const double start = c.start, end = c.end;

    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(252, 250, 244));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);

    const int left = 40, right = size.width() - 20, axisY = size.height() - 70;
    auto x = [&](double days) { return left + (days - start) / (end - start) * (right - left); };

    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(0, 6, size.width(), 20), Qt::AlignCenter,
               QStringLiteral("Лунация с новолуния %1 — лунный день %2")
                   .arg(QString::fromStdString(lunar::ListingText(c.newMoon, false)))
                   .arg(c.lunarDay));

    // Lunar days as bands between their beginnings; the birth's day highlighted.
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
        const birth::LunationChart::Band& b = c.bands[i];
        const QRectF band(x(b.from), 40, x(b.to) - x(b.from), axisY - 40);
        p.fillRect(band, b.birth ? QColor(255, 210, 120) : (i % 2 ? QColor(236, 236, 246) : QColor(244, 244, 252)));
        p.setPen(b.birth ? QColor(150, 60, 0) : QColor(90, 90, 120));
        p.drawText(QRectF(band.left(), band.top() + 4, band.width(), 16), Qt::AlignCenter, QString::number(b.number));
    }

    // Dates along the axis; a date without moonrise is marked with a cross.
    p.setPen(QColor(60, 60, 60));
    p.drawLine(QPointF(left, axisY), QPointF(right, axisY));
    for (const birth::LunationChart::Date& date : c.dates) {
        const double d = date.at;
        p.drawLine(QPointF(x(d), axisY), QPointF(x(d), axisY + 5));
        p.save();
        p.translate(x(d + 0.5), axisY + 10);
        p.rotate(90);
        p.drawText(QPointF(0, 4), QStringLiteral("%1.%2").arg(date.day, 2, 10, QLatin1Char('0')).arg(date.month, 2, 10, QLatin1Char('0')));
        p.restore();
        if (!date.rose) {
            p.setPen(QPen(QColor(170, 0, 0), 2));
            const QPointF cross(x(d + 0.5), axisY - 12);
            p.drawLine(cross + QPointF(-5, -5), cross + QPointF(5, 5));
            p.drawLine(cross + QPointF(-5, 5), cross + QPointF(5, -5));
            p.setPen(QColor(60, 60, 60));
        }
    }

    // Moonrises: a mark on the axis.
    p.setPen(QPen(QColor(40, 80, 160), 2));
    for (const double rise : c.rises) p.drawLine(QPointF(x(rise), axisY - 30), QPointF(x(rise), axisY));
    // The new moon: a dark disc.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(x(c.newMoonAt), axisY), 7, 7);
    // The birth: a red line.
    p.setPen(QPen(QColor(210, 0, 0), 3));
    p.drawLine(QPointF(x(c.birthAt), 40), QPointF(x(c.birthAt), axisY));
    p.drawText(QPointF(std::min(x(c.birthAt) + 5, right - 80.0), 90), QStringLiteral("рождение"));
    p.end();
    return image;
}

}  // namespace lunovid::report
