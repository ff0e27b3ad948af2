// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunation_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

#include "lunovid/birth/lunation.h"
#include "lunovid/report/qt_text.h"
#include "lunovid/wording/answer.h"
#include "lunovid/wording/texts.h"

namespace lunovid::report {

namespace {

// Shared with the legend's swatch in DrawLegend, so the picture and its key can't drift apart in
// colour; kBirthPen is shared in the same way.
const QColor kBirthDayBand(255, 210, 120);
const QPen kBirthPen(QColor(210, 0, 0), 3);

// Saves and restores the painter because DrawAxis calls it between date ticks: without that, the
// ticks after a cross would be drawn in its red pen.
void DrawCross(QPainter& p, QPointF c) {
    p.save();
    p.setPen(QPen(QColor(170, 0, 0), 2));
    p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
    p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
    p.restore();
}

// A moonrise: a mark rising from its foot on the axis.
void DrawMoonrise(QPainter& p, QPointF foot, qreal height) {
    // This pen stays set after the call, so a caller must set its own before it draws anything
    // else.
    p.setPen(QPen(QColor(40, 80, 160), 2));
    p.drawLine(foot - QPointF(0, height), foot);
}

void DrawNewMoon(QPainter& p, QPointF c) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(c, 7, 7);
    p.restore();
}

// The picture's geometry: the axis of days across, the bands above it, the dates and
// the legend below.
struct Frame {
    int left = 40, right = 0, lineHeight = 18, legendTop = 0, axisY = 0;
    double start = 0.0, end = 1.0;
    // Maps days linearly to pixels; end must differ from start. With left 40, right 980 and a span
    // of 0 to 30, day 15 lands at 40 + 0.5 * 940 = 510. Nothing is clamped: a moment outside the
    // span falls outside the axis.
    double X(double days) const { return left + (days - start) / (end - start) * (right - left); }
};

// Built once, at the first call. The order matters: DrawLegend pairs each text with the mark of
// the same index, so a new text needs a new mark there.
const QStringList& LegendTexts() {
    static const QStringList legend = [] {
        QStringList texts;
        for (const std::string_view t : wording::text::kLunationLegend) texts << Q(t);
        return texts;
    }();
    return legend;
}

// 20 pixels for the mark, the text, then a gap of 18 before the next entry. The fit tests subtract
// the gap, since the last entry of a line needs none.
qreal EntryWidth(const QPainter& p, const QString& text) { return 20 + p.fontMetrics().horizontalAdvance(text) + 18; }

// The legend's entries in as many lines as the width needs; below the axis come the
// dates, then the legend.
Frame Layout(const QPainter& p, QSize size, const birth::LunationChart& c) {
    // Measures with the painter's current font, so the font must be set before this is called.
    Frame f;
    f.right = size.width() - 20;
    f.start = c.start;
    f.end = c.end;
    int legendLines = 1;
    for (qreal at = f.left; const QString& text : LegendTexts()) {
        // The first test keeps an entry wider than the whole line on a line of its own instead of
        // counting an empty one before it.
        if (at > f.left && at + EntryWidth(p, text) - 18 > f.right) {
            ++legendLines;
            at = f.left;
        }
        at += EntryWidth(p, text);
    }
    // Works upward from the bottom edge: at height 360 one legend line gives 360 - 8 - 18 = 334
    // and the axis at 274; a second line lifts both by 18.
    f.legendTop = size.height() - 8 - legendLines * f.lineHeight;
    f.axisY = f.legendTop - 60;
    return f;
}

// Lunar days as bands between their beginnings; the birth's day highlighted.
void DrawBands(QPainter& p, const Frame& f, const birth::LunationChart& c) {
    for (std::size_t i = 0; i < c.bands.size(); ++i) {
        const birth::LunationChart::Band& b = c.bands[i];
        const QRectF band(f.X(b.from), 40, f.X(b.to) - f.X(b.from), f.axisY - 40);
        // Shades alternate by position in the list, not by lunar day number, so neighbours always
        // differ.
        p.fillRect(band, b.birth ? kBirthDayBand : (i % 2 ? QColor(236, 236, 246) : QColor(244, 244, 252)));
        p.setPen(b.birth ? QColor(150, 60, 0) : QColor(90, 90, 120));
        p.drawText(QRectF(band.left(), band.top() + 4, band.width(), 16), Qt::AlignCenter, QString::number(b.number));
    }
}

// Dates along the axis, a date without moonrise marked with a cross; the rises, the new
// moon and the birth on it.
void DrawAxis(QPainter& p, const Frame& f, const birth::LunationChart& c) {
    p.setPen(QColor(60, 60, 60));
    p.drawLine(QPointF(f.left, f.axisY), QPointF(f.right, f.axisY));
    for (const birth::LunationChart::Date& date : c.dates) {
        const double d = date.at;
        p.drawLine(QPointF(f.X(d), f.axisY), QPointF(f.X(d), f.axisY + 5));
        p.save();
        // Moves the origin to the middle of the day, then turns it so the date reads downward; the
        // restore keeps these shifts from adding up over the loop.
        p.translate(f.X(d + 0.5), f.axisY + 10);
        p.rotate(90);
        p.drawText(
            QPointF(0, 4),
            QStringLiteral("%1.%2").arg(date.day, 2, 10, QLatin1Char('0')).arg(date.month, 2, 10, QLatin1Char('0')));
        p.restore();
        if (!date.rose) DrawCross(p, QPointF(f.X(d + 0.5), f.axisY - 12));
    }
    for (const double rise : c.rises) DrawMoonrise(p, QPointF(f.X(rise), f.axisY), 30);
    DrawNewMoon(p, QPointF(f.X(c.newMoonAt), f.axisY));
    p.setPen(kBirthPen);
    p.drawLine(QPointF(f.X(c.birthAt), 40), QPointF(f.X(c.birthAt), f.axisY));
    // Near the right edge the label stops following the line: with right at 980 it starts at 900
    // at the latest.
    p.drawText(QPointF(std::min(f.X(c.birthAt) + 5, f.right - 80.0), 90), Q(wording::text::kLunationBirth));
}

// The legend: each mark with its meaning.
void DrawLegend(QPainter& p, const Frame& f) {
    const std::function<void(QPointF)> marks[] = {
        [&](QPointF c) { DrawNewMoon(p, c); },
        [&](QPointF c) { DrawMoonrise(p, c + QPointF(0, 7), 14); },
        [&](QPointF c) { DrawCross(p, c); },
        [&](QPointF c) {
            p.setPen(kBirthPen);
            p.drawLine(c + QPointF(0, -8), c + QPointF(0, 6));
        },
        [&](QPointF c) { p.fillRect(QRectF(c - QPointF(7, 7), QSizeF(14, 14)), kBirthDayBand); },
    };
    const QStringList& legend = LegendTexts();
    qreal at = f.left, baseline = f.legendTop + f.lineHeight - 4;
    for (int i = 0; i < legend.size(); ++i) {
        // Must stay the same test as in Layout, which reserved the height by it; otherwise the
        // lines drawn and the lines counted differ.
        if (at > f.left && at + EntryWidth(p, legend[i]) - 18 > f.right) {
            at = f.left;
            baseline += f.lineHeight;
        }
        marks[i](QPointF(at + 8, baseline - 4));
        // Set anew for each entry, as some marks leave their own pen behind.
        p.setPen(QColor(40, 40, 40));
        p.drawText(QPointF(at + 20, baseline), legend[i]);
        at += EntryWidth(p, legend[i]);
    }
}

}  // namespace

QImage DrawLunation(const lunar::BirthInput& in, const lunar::LunarDayResult& r, QSize size) {
    if (!r.precedingNewMoon) return {};
    QImage image(size, QImage::Format_RGB32);
    PaintLunation(&image, in, r);
    return image;
}

void PaintLunation(QPaintDevice* device, const lunar::BirthInput& in, const lunar::LunarDayResult& r) {
    const std::optional<birth::LunationChart> chart = birth::Lunation(in, r);
    if (!chart) return;
    const birth::LunationChart& c = *chart;
    const QSize size(device->width(), device->height());

    QPainter p(device);
    p.fillRect(QRect(QPoint(0, 0), size), QColor(252, 250, 244));
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Set in pixels, to suit the fixed pixel distances of the layout.
    font.setPixelSize(12);
    p.setFont(font);
    const Frame frame = Layout(p, size, c);

    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(0, 6, size.width(), 20), Qt::AlignCenter, Q(wording::LunationTitle(c)));
    // Bands go first because they are filled: drawn later, they would cover the birth line and the
    // marks above the axis.
    DrawBands(p, frame, c);
    DrawAxis(p, frame, c);
    DrawLegend(p, frame);
}

}  // namespace lunovid::report
