// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunation_chart.h"

#include <QPainter>

#include <algorithm>

namespace lunovid::report {

namespace {
double Days(const lunar::LocalDateTime& t) { return t.ToTDateTime().days; }
}  // namespace

QImage DrawLunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r, QSize size) {
    if (!r.precedingNewMoon) return {};
    const lunar::LocalDateTime& newMoon = *r.precedingNewMoon;
    const double start = Days(lunar::AddDays(newMoon, 0));
    // The lunation runs to the next new moon; the axis covers whole dates.
    double endMoment = start + 30.0;
    for (const lunar::LocalDateTime& n : r.newMoons.newMoons) {
        if (Days(n) > Days(newMoon)) {
            endMoment = Days(n);
            break;
        }
    }
    const double end = std::ceil(std::max(endMoment, Days(in.birth)) + 0.001);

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
                   .arg(QString::fromStdString(lunar::ListingText(newMoon, false)))
                   .arg(r.lunarDay));

    // Lunar days as bands between their beginnings; the birth's day highlighted. Rises
    // are placed by their moment on the birth's clock, whatever clock their date kept.
    std::vector<double> begins{Days(newMoon)};
    for (const lunar::MoonriseEntry& e : r.moonrises) {
        if (e.rose && e.exact > r.precedingNewMoonExact && e.exact < endMoment) begins.push_back(e.exact);
    }
    begins.push_back(endMoment);
    for (std::size_t i = 0; i + 1 < begins.size(); ++i) {
        const QRectF band(x(begins[i]), 40, x(begins[i + 1]) - x(begins[i]), axisY - 40);
        const bool birthDay = static_cast<int>(i) + 1 == r.lunarDay;
        p.fillRect(band, birthDay ? QColor(255, 210, 120) : (i % 2 ? QColor(236, 236, 246) : QColor(244, 244, 252)));
        p.setPen(birthDay ? QColor(150, 60, 0) : QColor(90, 90, 120));
        p.drawText(QRectF(band.left(), band.top() + 4, band.width(), 16), Qt::AlignCenter, QString::number(i + 1));
    }

    // Dates along the axis; a date without moonrise is marked with a cross.
    p.setPen(QColor(60, 60, 60));
    p.drawLine(QPointF(left, axisY), QPointF(right, axisY));
    for (const lunar::MoonriseEntry& e : r.moonrises) {
        const double d = Days(lunar::AddDays(e.moment, 0));
        if (d >= end) break;
        p.drawLine(QPointF(x(d), axisY), QPointF(x(d), axisY + 5));
        p.save();
        p.translate(x(d + 0.5), axisY + 10);
        p.rotate(90);
        p.drawText(QPointF(0, 4), QStringLiteral("%1.%2").arg(e.moment.day, 2, 10, QLatin1Char('0')).arg(e.moment.month, 2, 10, QLatin1Char('0')));
        p.restore();
        if (!e.rose) {
            p.setPen(QPen(QColor(170, 0, 0), 2));
            const QPointF c(x(d + 0.5), axisY - 12);
            p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
            p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
            p.setPen(QColor(60, 60, 60));
        }
    }

    // Moonrises: a mark on the axis.
    p.setPen(QPen(QColor(40, 80, 160), 2));
    for (const lunar::MoonriseEntry& e : r.moonrises) {
        if (!e.rose || e.exact >= end) continue;
        p.drawLine(QPointF(x(e.exact), axisY - 30), QPointF(x(e.exact), axisY));
    }
    // The new moon: a dark disc.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(x(Days(newMoon)), axisY), 7, 7);
    // The birth: a red line.
    p.setPen(QPen(QColor(210, 0, 0), 3));
    p.drawLine(QPointF(x(Days(in.birth)), 40), QPointF(x(Days(in.birth)), axisY));
    p.drawText(QPointF(std::min(x(Days(in.birth)) + 5, right - 80.0), 90), QStringLiteral("рождение"));
    p.end();
    return image;
}

}  // namespace lunovid::report
