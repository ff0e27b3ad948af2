// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

#include "lunovid/horoscope/interpretation.h"

namespace lunovid::tools {

namespace {

// Reads a picture's text source and paints it as one page image. ReadPictureSource splits the text
// into header, paragraphs, steps and worlds; DrawPicture then fills the page downwards, with a
// running y moved on by the heights Text returns, and gives the space left to the figure the
// header names. The helpers share one QPainter and leave their own pen, brush and font in it, so a
// caller sets its pen again before drawing arrows, which take their colour from it.
const QColor kPaper(252, 248, 236);
const QColor kRed(150, 30, 30);
const QColor kInk(30, 30, 30);
const QColor kPanel(244, 236, 214);

// Sizes are in pixels, not points, so text keeps its proportion to the pixel layout whatever
// resolution the image reports.
QFont Font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Draws wrapped text from the top of box; returns its height.
int Text(QPainter& p, const QRect& box, const QString& text, const QFont& font, const QColor& color = kInk,
         int flags = Qt::TextWordWrap) {
    // The font must be set before measuring, because boundingRect uses the painter's current one.
    p.setFont(font);
    p.setPen(color);
    // Only the left, top and width of box count: the text is measured in a column 10000 pixels
    // high, so callers can pass a height of 0.
    const QRect need = p.boundingRect(QRect(box.left(), box.top(), box.width(), 10000), flags, text);
    p.drawText(QRect(box.left(), box.top(), box.width(), need.height()), flags, text);
    return need.height();
}

// The two back corners lie size pixels from the tip, 0.45 radians to either side of the shaft.
// With angle 0 and size 10 they are about 9 pixels behind the tip and 4.4 above and below it. The
// brush is put back to none so that later outlines stay unfilled.
void ArrowHead(QPainter& p, QPointF tip, double angle, double size) {
    const QPointF a = tip - QPointF(std::cos(angle - 0.45), std::sin(angle - 0.45)) * size;
    const QPointF b = tip - QPointF(std::cos(angle + 0.45), std::sin(angle + 0.45)) * size;
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({tip, a, b}));
    p.setBrush(Qt::NoBrush);
}

// The angle is taken in screen coordinates, with y growing downwards, as ArrowHead's cosine and
// sine expect.
void Arrow(QPainter& p, QPointF from, QPointF to, double size = 10) {
    p.drawLine(from, to);
    ArrowHead(p, to, std::atan2(to.y() - from.y(), to.x() - from.x()), size);
}

// An arc round centre from startDeg through spanDeg (screen degrees, clockwise
// positive), with the head at its end.
void ArcArrow(QPainter& p, QPointF centre, double r, double startDeg, double spanDeg, double size = 9) {
    // The arc is a polyline of 24 pieces. The loop runs to n inclusive, so the last point falls
    // exactly where the head is put.
    QPainterPath path;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const double a = (startDeg + spanDeg * i / n) * M_PI / 180.0;
        const QPointF q = centre + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    p.drawPath(path);
    const double end = (startDeg + spanDeg) * M_PI / 180.0;
    const QPointF tip = centre + QPointF(std::cos(end), std::sin(end)) * r;
    // The head points along the tangent, a quarter turn from the radius, on the side the arc moves
    // to. From 0 through 90 degrees the arc ends at the bottom of the circle, and the tangent of
    // 180 degrees points left.
    const double tangent = end + (spanDeg > 0 ? M_PI / 2 : -M_PI / 2);
    ArrowHead(p, tip, tangent, size);
}

// A person of the given height standing at feet (bottom centre); joints in units of
// the height, x to the right, y up.
struct Pose {
    // PoseOf fills these by position, so their order here must match the order of its lists.
    QPointF head, neck, hip, elbowL, handL, elbowR, handR, kneeL, footL, kneeR, footR;
};

// A name that is not matched gives the marching pose. DrawExercise falls back to the marching
// arrows in the same way, so the two lists of names must be kept alike.
Pose PoseOf(const QString& name) {
    // The feet stay 0.05 above the ground and the hands reach 1.12 heights, beyond the nominal
    // height of 1.
    if (name == QLatin1String("stretch")) {
        return {{0, 0.93},    {0, 0.82},     {0, 0.5},      {-0.1, 0.98}, {-0.12, 1.12}, {0.1, 0.98},
                {0.12, 1.12}, {-0.04, 0.27}, {-0.05, 0.05}, {0.04, 0.27}, {0.05, 0.05}};
    }
    if (name == QLatin1String("side-bend")) {
        return {{0.2, 0.87},  {0.14, 0.78}, {0, 0.48},  {-0.06, 0.66}, {-0.07, 0.5}, {0.26, 0.64},
                {0.08, 0.52}, {-0.1, 0.25}, {-0.15, 0}, {0.1, 0.25},   {0.15, 0}};
    }
    if (name == QLatin1String("shoulders")) {
        return {{0, 0.91},    {0, 0.8},      {0, 0.48},  {-0.13, 0.63}, {-0.14, 0.46}, {0.13, 0.63},
                {0.14, 0.46}, {-0.05, 0.24}, {-0.06, 0}, {0.05, 0.24},  {0.06, 0}};
    }
    if (name == QLatin1String("squat")) {
        return {{0.1, 0.7},  {0.06, 0.6},  {-0.08, 0.3}, {0.22, 0.58}, {0.4, 0.58}, {0.22, 0.55},
                {0.4, 0.55}, {0.12, 0.22}, {0.02, 0},    {0.14, 0.2},  {0.05, 0}};
    }
    // march
    return {{0, 0.91},     {0, 0.8},     {0, 0.48},   {0.1, 0.66},   {0.18, 0.55}, {-0.09, 0.65},
            {-0.16, 0.52}, {0.16, 0.36}, {0.1, 0.14}, {-0.02, 0.24}, {-0.02, 0}};
}

void DrawPerson(QPainter& p, QPointF feet, double h, const Pose& pose) {
    // The y is negated because poses count upwards and the painter downwards. With h 200, the
    // joint {0.1, 0.5} lands 20 pixels right of the feet and 100 above them.
    auto at = [&](QPointF u) { return feet + QPointF(u.x() * h, -u.y() * h); };
    QPen pen(QColor(60, 60, 80), h / 28.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(at(pose.neck), at(pose.hip));
    p.drawPolyline(QPolygonF({at(pose.neck), at(pose.elbowL), at(pose.handL)}));
    p.drawPolyline(QPolygonF({at(pose.neck), at(pose.elbowR), at(pose.handR)}));
    p.drawPolyline(QPolygonF({at(pose.hip), at(pose.kneeL), at(pose.footL)}));
    p.drawPolyline(QPolygonF({at(pose.hip), at(pose.kneeR), at(pose.footR)}));
    p.setBrush(QColor(240, 226, 200));
    p.drawEllipse(at(pose.head), h * 0.07, h * 0.07);
    p.setBrush(Qt::NoBrush);
}

void DrawExercise(QPainter& p, const QRectF& box, const QString& pose) {
    // The highest hands, 1.12 heights up, reach 1.12 x 0.78 = 0.87 of the box. With the feet
    // raised by 0.06 that makes 0.93, so they stay inside.
    const double h = box.height() * 0.78;
    const QPointF feet(box.center().x() - box.width() * 0.08, box.bottom() - box.height() * 0.06);
    p.setPen(QPen(QColor(180, 170, 150), 2));
    p.drawLine(QPointF(box.left() + 8, feet.y()), QPointF(box.right() - 8, feet.y()));
    DrawPerson(p, feet, h, PoseOf(pose));
    // The same mapping as in DrawPerson, so the arrows are placed in the units of the pose.
    auto at = [&](double x, double y) { return feet + QPointF(x * h, -y * h); };
    // DrawPerson has left its grey pen in the painter; the arrows need the red one for both line
    // and head.
    p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
    if (pose == QLatin1String("stretch")) {
        Arrow(p, at(0.32, 0.45), at(0.32, 1.05));
        Arrow(p, at(-0.32, 0.45), at(-0.32, 1.05));
    } else if (pose == QLatin1String("side-bend")) {
        // Both arcs turn about the hip and start beside the top, which is -90 degrees: one runs
        // left from -100 to -140, the other right from -80 to -40.
        ArcArrow(p, at(0, 0.48), h * 0.56, -100, -40);
        ArcArrow(p, at(0, 0.48), h * 0.56, -80, 40);
    } else if (pose == QLatin1String("shoulders")) {
        // Each circle stops after 300 degrees, so a gap shows where the head points. The opposite
        // starts and signs make the two turn as mirror images.
        ArcArrow(p, at(-0.2, 0.78), h * 0.065, 0, 300, 7);
        ArcArrow(p, at(0.2, 0.78), h * 0.065, 180, -300, 7);
    } else if (pose == QLatin1String("squat")) {
        Arrow(p, at(-0.32, 0.9), at(-0.32, 0.35));
        Arrow(p, at(-0.42, 0.35), at(-0.42, 0.9));
    } else {
        Arrow(p, at(0.3, 0.15), at(0.3, 0.45));
        ArcArrow(p, at(0.02, 0.6), h * 0.22, 60, -70, 8);
    }
}

// A hand seen from the palm side, fingers up, at the given centre and size.
void DrawHand(QPainter& p, QPointF c, double s, bool mirrored) {
    // The sign turns only the thumb's x offsets; the palm and the fingers are drawn alike for both
    // hands.
    const double m = mirrored ? -1 : 1;
    p.setBrush(QColor(240, 222, 196));
    p.setPen(QPen(QColor(90, 70, 60), 2));
    p.drawRoundedRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.2, s * 0.6, s * 0.6), s * 0.12, s * 0.12);
    for (int k = 0; k < 4; ++k) {
        const double x = c.x() - s * 0.26 + k * s * 0.17;
        // The two middle fingers are longer. Each finger's height has an extra 0.05, so it ends
        // that much below the palm's upper edge and joins it whatever its length.
        const double len = (k == 1 || k == 2) ? 0.5 : 0.42;
        p.drawRoundedRect(QRectF(x, c.y() - s * (0.2 + len), s * 0.14, s * (len + 0.05)), s * 0.07, s * 0.07);
    }
    QPainterPath thumb;
    thumb.moveTo(c.x() + m * s * 0.28, c.y() + s * 0.25);
    thumb.quadTo(c.x() + m * s * 0.55, c.y() + s * 0.05, c.x() + m * s * 0.5, c.y() - s * 0.15);
    p.setBrush(Qt::NoBrush);
    // The thumb is one thick round-ended stroke, not an outline, so its pen width grows with the
    // hand.
    p.setPen(QPen(QColor(90, 70, 60), s * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(thumb);
    // The thin outline pen is put back, but the brush stays empty.
    p.setPen(QPen(QColor(90, 70, 60), 2));
}

void DrawFace(QPainter& p, QPointF c, double s) {
    p.setBrush(QColor(246, 230, 206));
    p.setPen(QPen(QColor(90, 70, 60), 2));
    p.drawEllipse(c, s * 0.36, s * 0.46);
    p.drawEllipse(c + QPointF(-s * 0.38, 0), s * 0.05, s * 0.1);  // ears
    p.drawEllipse(c + QPointF(s * 0.38, 0), s * 0.05, s * 0.1);
    p.setBrush(QColor(90, 70, 60));
    p.drawEllipse(c + QPointF(-s * 0.13, -s * 0.06), s * 0.03, s * 0.02);
    p.drawEllipse(c + QPointF(s * 0.13, -s * 0.06), s * 0.03, s * 0.02);
    p.setBrush(Qt::NoBrush);
    p.drawLine(c + QPointF(0, -s * 0.02), c + QPointF(0, s * 0.1));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 200 through
    // 140 degrees the arc passes 270, the bottom, and so makes a smile.
    p.drawArc(QRectF(c.x() - s * 0.1, c.y() + s * 0.12, s * 0.2, s * 0.1), 200 * 16, 140 * 16);
}

void DrawTorso(QPainter& p, QPointF neck, double s) {
    p.setBrush(QColor(246, 230, 206));
    p.setPen(QPen(QColor(90, 70, 60), 2));
    // The outline runs from the left of the neck round the body to its right and is left open at
    // the top. Filling closes it without a line across the neck.
    QPainterPath body;
    body.moveTo(neck + QPointF(-s * 0.08, 0));
    body.lineTo(neck + QPointF(-s * 0.08, s * 0.08));
    body.quadTo(neck + QPointF(-s * 0.42, s * 0.1), neck + QPointF(-s * 0.46, s * 0.3));
    body.lineTo(neck + QPointF(-s * 0.46, s * 0.62));
    body.lineTo(neck + QPointF(s * 0.46, s * 0.62));
    body.lineTo(neck + QPointF(s * 0.46, s * 0.3));
    body.quadTo(neck + QPointF(s * 0.42, s * 0.1), neck + QPointF(s * 0.08, s * 0.08));
    body.lineTo(neck + QPointF(s * 0.08, 0));
    p.drawPath(body);
    // Drawn after the body: the head's lower end reaches 0.03 s below the neck point and covers
    // the open top.
    p.drawEllipse(neck + QPointF(0, -s * 0.16), s * 0.15, s * 0.19);
    p.setBrush(Qt::NoBrush);
}

void DrawMassageStep(QPainter& p, const QRectF& box, const QString& where) {
    const QPointF c = box.center();
    // The shorter side sets the scale, so a drawing keeps its shape in a box that is not square.
    const double s = std::min(box.width(), box.height());
    p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
    if (where == QLatin1String("palms")) {
        DrawHand(p, c + QPointF(-s * 0.2, s * 0.05), s * 0.45, true);
        DrawHand(p, c + QPointF(s * 0.2, s * 0.05), s * 0.45, false);
        // DrawHand leaves its brown pen behind, so red is set again; the other branches do the
        // same after their figures.
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        Arrow(p, c + QPointF(-s * 0.02, s * 0.3), c + QPointF(-s * 0.02, -s * 0.3), 9);
        Arrow(p, c + QPointF(s * 0.04, -s * 0.3), c + QPointF(s * 0.04, s * 0.3), 9);
    } else if (where == QLatin1String("face")) {
        DrawFace(p, c, s * 0.95);
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        // The side multiplies x offsets only, so both strokes are mirrored about the middle and
        // run outwards.
        for (int side : {-1, 1}) {
            Arrow(p, c + QPointF(side * s * 0.03, -s * 0.28), c + QPointF(side * s * 0.28, -s * 0.2), 8);
            Arrow(p, c + QPointF(side * s * 0.06, s * 0.06), c + QPointF(side * s * 0.3, s * 0.02), 8);
        }
    } else if (where == QLatin1String("temples")) {
        DrawFace(p, c, s * 0.95);
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        ArcArrow(p, c + QPointF(-s * 0.3, -s * 0.18), s * 0.08, -90, 300, 7);
        ArcArrow(p, c + QPointF(s * 0.3, -s * 0.18), s * 0.08, -90, 300, 7);
    } else if (where == QLatin1String("shoulders")) {
        DrawTorso(p, c + QPointF(0, -s * 0.16), s * 0.85);
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1}) {
            Arrow(p, c + QPointF(side * s * 0.06, -s * 0.14), c + QPointF(side * s * 0.34, -s * 0.06), 8);
            Arrow(p, c + QPointF(side * s * 0.45, -s * 0.02), c + QPointF(side * s * 0.45, s * 0.3), 8);
        }
    } else {  // chest
        DrawTorso(p, c + QPointF(0, -s * 0.16), s * 0.85);
        // The order matters: the second hand is painted over the first where they overlap.
        DrawHand(p, c + QPointF(-s * 0.04, s * 0.1), s * 0.3, false);
        DrawHand(p, c + QPointF(s * 0.06, s * 0.16), s * 0.3, true);
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 3; ++k) {
            // From -60 through 120 degrees only the right side of each ellipse is drawn. Each arc
            // lies 0.05 s further right, which gives three nested marks beside the hands.
            p.drawArc(QRectF(c.x() + s * (0.28 + 0.05 * k), c.y() - s * 0.05, s * 0.1, s * 0.3), -60 * 16, 120 * 16);
        }
    }
}

// Panels one under the other: a drawing on the left, the texts on the right.
int StepPanels(QPainter& p, const QRect& area, const QList<QStringList>& steps,
               const std::function<void(const QRectF&, const QStringList&)>& drawing,
               const std::function<QStringList(const QStringList&)>& notes) {
    const int gap = 10;
    const int n = static_cast<int>(steps.size());
    // The gaps are taken off first and the rest is shared equally: five steps in 900 pixels get
    // (900 - 40) / 5 = 172 each. With no steps the divisor becomes 1 and the loop draws nothing.
    const int h = (area.height() - gap * (n - 1)) / std::max(1, n);
    for (int i = 0; i < n; ++i) {
        const QRect panel(area.left(), area.top() + i * (h + gap), area.width(), h);
        p.setPen(QPen(QColor(210, 190, 150), 1.5));
        p.setBrush(kPanel);
        p.drawRoundedRect(panel, 10, 10);
        // The art box is sized from the panel's height, so more steps make the drawings smaller
        // and leave the texts a wider column.
        const QRectF art(panel.left() + 8, panel.top() + 6, h * 1.05, h - 12);
        p.setBrush(QColor(253, 251, 244));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(art, 8, 8);
        // The callback gets the whole step and picks its own field from it. It runs after the
        // background is filled, which would otherwise cover the drawing.
        drawing(art, steps[i]);
        // The column starts 14 pixels right of the drawing, and the 24 taken off leaves 10 at the
        // panel's right edge.
        const QRect text(static_cast<int>(art.right()) + 14, panel.top() + 10,
                         panel.right() - static_cast<int>(art.right()) - 24, h - 20);
        int y = text.top();
        // Fields 1 and 2 of a step are its heading and description; value() gives an empty string
        // for a field that is absent. Each height is added to y, so a heading that wraps pushes
        // the rest down.
        y += Text(p, QRect(text.left(), y, text.width(), 0), QStringLiteral("%1. %2").arg(i + 1).arg(steps[i].value(1)),
                  Font(21, true), kRed) +
             6;
        y += Text(p, QRect(text.left(), y, text.width(), 0), steps[i].value(2), Font(16)) + 6;
        for (const QString& note : notes(steps[i])) {
            y += Text(p, QRect(text.left(), y, text.width(), 0), note, Font(16, true), QColor(40, 70, 120)) + 2;
        }
    }
    return area.height();
}

// One index serves tint, codes, shortName and the source's world lines, so all four must keep the
// same order. The days and the table come from the horoscope code itself, which keeps the picture
// in step with its rules.
void DrawWorlds(QPainter& p, const QRect& area, const PictureSource& s) {
    using horoscope::CombineWorlds;
    using horoscope::LunarDayWorld;
    const QColor tint[3] = {QColor(250, 232, 170), QColor(214, 236, 196), QColor(208, 214, 240)};
    const QString codes[3] = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("h")};
    const QString shortName[3] = {QStringLiteral("Правь"), QStringLiteral("Явь"), QStringLiteral("Навь")};
    int y = area.top();
    // The three worlds, with the lunar days that belong to each.
    const int bandH = 150;
    for (int w = 0; w < 3; ++w) {
        // A world line absent from the source gives an empty list: the band, its symbol and its
        // days are still drawn, without a heading or description.
        const QStringList world = s.worlds.value(w);
        const QRect band(area.left(), y, area.width(), bandH);
        p.setPen(Qt::NoPen);
        p.setBrush(tint[w]);
        p.drawRoundedRect(band, 10, 10);
        const QPointF sym(band.left() + 62, band.center().y());
        p.setPen(QPen(kRed, 3));
        p.setBrush(Qt::NoBrush);
        if (w == 0) {  // the sun above
            p.drawEllipse(sym, 22, 22);
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4;
                // The rays run from 30 to 42 pixels, which leaves 8 clear round the disc of radius
                // 22.
                p.drawLine(sym + QPointF(std::cos(a), std::sin(a)) * 30, sym + QPointF(std::cos(a), std::sin(a)) * 42);
            }
        } else if (w == 1) {  // the tree of the living world
            p.drawLine(sym + QPointF(0, 42), sym + QPointF(0, -40));
            // Each pair of branches starts 18 pixels lower and is 4 narrower on each side: 26, 22,
            // then 18.
            for (int k = 0; k < 3; ++k) {
                p.drawLine(sym + QPointF(0, -20 + k * 18), sym + QPointF(-26 + k * 4, -38 + k * 18));
                p.drawLine(sym + QPointF(0, -20 + k * 18), sym + QPointF(26 - k * 4, -38 + k * 18));
            }
        } else {  // the roots below
            p.drawLine(sym + QPointF(0, -42), sym + QPointF(0, 0));
            for (int k = -2; k <= 2; ++k) p.drawLine(sym, sym + QPointF(k * 14, 40));
        }
        QStringList days;
        // Each day's world is asked for and kept if it matches this band's code.
        for (int d = 1; d <= 30; ++d) {
            if (QString::fromStdString(LunarDayWorld(d)) == codes[w]) days << QString::number(d);
        }
        const QRect text(band.left() + 125, band.top() + 10, band.width() - 140, bandH - 20);
        int ty = text.top();
        ty += Text(p, QRect(text.left(), ty, text.width(), 0), world.value(1), Font(22, true), kRed) + 4;
        ty += Text(p, QRect(text.left(), ty, text.width(), 0), world.value(2), Font(16)) + 4;
        Text(p, QRect(text.left(), ty, text.width(), 0),
             QStringLiteral("Лунные дни: ") + days.join(QStringLiteral(", ")), Font(15, true), QColor(40, 70, 120));
        y += bandH + 12;
    }
    // How the two worlds combine into the world of the period.
    y += Text(p, QRect(area.left(), y, area.width(), 0),
              QStringLiteral("Как складываются миры: строка — мир даты рождения, столбец — мир лунного дня"),
              Font(18, true), kRed, Qt::TextWordWrap | Qt::AlignHCenter) +
         10;
    // Four columns share the width, at most 150 pixels each. On the larger page, 694 wide inside
    // its margins, 168 is cut to 150 and the table starts 47 pixels in.
    const int cell = std::min(150, (area.width() - 20) / 4);
    const int left = area.left() + (area.width() - 4 * cell) / 2;
    // The rows share the height left below the caption but never go under 56 pixels, so that the
    // two-line headings have room.
    const int rowH = std::max(56, (area.bottom() - y) / 4);
    // Row 0 and column 0 hold the headings and their common corner stays empty, so a world's index
    // is r - 1 or c - 1.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QRect box(left + c * cell, y + r * rowH, cell, rowH);
            QString text;
            QColor fill(250, 246, 232);
            if (r == 0 && c > 0) {
                text = QStringLiteral("лунный день:\n") + shortName[c - 1];
                fill = tint[c - 1];
            } else if (c == 0 && r > 0) {
                text = QStringLiteral("дата рождения:\n") + shortName[r - 1];
                fill = tint[r - 1];
            } else if (r > 0 && c > 0) {
                // The row's world goes first and the column's second, as the caption names them.
                const QString result =
                    QString::fromStdString(CombineWorlds(codes[r - 1].toStdString(), codes[c - 1].toStdString()));
                // A result that matches none of the three codes leaves the cell pale and without
                // text.
                for (int w = 0; w < 3; ++w) {
                    if (result == codes[w]) {
                        text = shortName[w];
                        fill = tint[w];
                    }
                }
            }
            p.setPen(QPen(QColor(170, 150, 110), 1.5));
            p.setBrush(fill);
            p.drawRect(box);
            p.setFont(Font(r > 0 && c > 0 ? 22 : 15, r > 0 && c > 0));
            p.setPen(r > 0 && c > 0 ? kRed : kInk);
            p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
        }
    }
}

// The sign as cross-stitch: which cells of an n x n grid carry a stitch, and in what colour.
void DrawEmbroidery(QPainter& p, const QRect& area, bool male) {
    // An odd count gives a middle cell, 17, so the offsets run evenly from -17 to 17 and the sign
    // can be symmetrical.
    const int n = 35;
    // Whole pixels per cell keep the lines even. A side of 694 gives 19 and a grid of 665, which
    // the next line centres across the area.
    const int cell = std::min(area.width(), area.height()) / n;
    const QRect grid(area.left() + (area.width() - n * cell) / 2, area.top(), n * cell, n * cell);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(247, 242, 226));
    p.drawRect(grid.adjusted(-6, -6, 6, 6));
    p.setPen(QPen(QColor(226, 218, 196), 1));
    for (int i = 0; i <= n; ++i) {
        p.drawLine(grid.left() + i * cell, grid.top(), grid.left() + i * cell, grid.bottom());
        p.drawLine(grid.left(), grid.top() + i * cell, grid.right(), grid.top() + i * cell);
    }
    const int c = n / 2;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const int dx = i - c, dy = j - c;
            // Distances are counted in cells from the middle, so the pattern does not depend on
            // the cell's size in pixels.
            const double r = std::hypot(dx, dy);
            QColor colour;
            if (male) {
                // Takes distances between 14.75 and 16.25, so the ring is two stitches thick on
                // the axes, at 15 and 16.
                const bool ring = std::fabs(r - 15.5) < 0.75;
                // Eight rays along the axes and diagonals. On a diagonal they run from (4, 4), at
                // 5.7, to (9, 9), at 12.7.
                const bool ray = r >= 4.5 && r <= 13 && (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy));
                // These stitches stand beside the outer ends of the four axis rays, such as (1,
                // 12) and (1, 13); the diagonal rays get none.
                const bool hooks = r >= 12 && r <= 13.5 && (std::abs(dx) == 1 || std::abs(dy) == 1);
                if (ring || hooks) colour = QColor(40, 40, 40);
                if (ray) colour = QColor(190, 20, 30);
                // This fills a 5 x 5 square: its corner (2, 2) is 2.8 away, while (3, 0) is
                // already 3.
                if (r < 3) colour = QColor(190, 20, 30);
            } else {
                // Cells with an equal sum of offsets form a diamond, so 14 and 16 give two
                // outlines with an empty row between them.
                const int d = std::abs(dx) + std::abs(dy);
                const bool outline = d == 16 || d == 14;
                const bool cross = d < 14 && (dx == 0 || dy == 0);
                // Four blocks of 3 x 3 about (6, 6) and its mirror images. The limit on d drops
                // the outer corner (7, 7), which belongs to the inner outline.
                const bool dots = std::abs(std::abs(dx) - 6) <= 1 && std::abs(std::abs(dy) - 6) <= 1 && d < 14;
                // One stitch in the middle of each edge, just beyond the points of the outer
                // diamond.
                const bool corners = (std::abs(dx) == 17 && dy == 0) || (std::abs(dy) == 17 && dx == 0);
                if (outline || corners) colour = QColor(190, 20, 30);
                if (cross) colour = QColor(40, 40, 40);
                if (dots) colour = QColor(190, 20, 30);
            }
            // A default QColor is invalid, which here marks a cell without a stitch.
            if (!colour.isValid()) continue;
            const QRectF cellBox(grid.left() + i * cell + 2, grid.top() + j * cell + 2, cell - 4, cell - 4);
            p.setPen(QPen(colour, std::max(2.0, cell / 5.0), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(cellBox.topLeft(), cellBox.bottomRight());
            p.drawLine(cellBox.topRight(), cellBox.bottomLeft());
        }
    }
}

}  // namespace

// The error is written only on trouble and never cleared, so the caller passes an empty string and
// tests it before using the result, which may be partly filled.
PictureSource ReadPictureSource(const QString& path, QString* error) {
    PictureSource s;
    QFile f(path);
    // Text mode turns Windows line ends into single newlines, without which the search for the
    // blank line would miss it.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return s;
    }
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype blank = text.indexOf(QStringLiteral("\n\n"));
    if (blank < 0) {
        *error = path + QStringLiteral(": no blank line after the header");
        return s;
    }
    for (const QString& line : text.left(blank).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Only the first colon divides, so "title: A: B" keeps "A: B" as its value.
        const QString key = line.left(colon).trimmed(), value = line.mid(colon + 1).trimmed();
        if (colon < 0)
            *error = path + QStringLiteral(": bad header line ") + line;
        else if (key == QLatin1String("field"))
            s.field = value;
        else if (key == QLatin1String("title"))
            s.title = value;
        else if (key == QLatin1String("figure"))
            s.figure = value;
        else if (key == QLatin1String("page"))
            s.page = value;
        else
            *error = path + QStringLiteral(": unknown key ") + key;
    }
    for (const QString& para : text.mid(blank + 2).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        QStringList plain;
        for (const QString& line : para.split(QLatin1Char('\n'))) {
            // The argument is the length of the prefix, 5 for "step:" and 6 for "world:". Empty
            // parts between bars are kept, so later fields hold their positions: "step: squat | A
            // || 8" still has 8 in field 3.
            auto fields = [&](qsizetype from) {
                QStringList out;
                for (const QString& part : line.mid(from).split(QLatin1Char('|'))) out << part.trimmed();
                return out;
            };
            if (line.startsWith(QLatin1String("step:")))
                s.steps << fields(5);
            else if (line.startsWith(QLatin1String("world:")))
                s.worlds << fields(6);
            else
                plain << line;
        }
        // Wrapped lines are joined into one paragraph with spaces, since Text wraps them anew. A
        // block of nothing but step or world lines adds no paragraph.
        if (!plain.join(QString()).trimmed().isEmpty()) s.paragraphs << plain.join(QLatin1Char(' ')).trimmed();
    }
    // Figure and page are not demanded here: any page but A5 is drawn at the larger size, and an
    // empty figure is refused by DrawPicture.
    if (s.field.isEmpty() || s.title.isEmpty()) *error = path + QStringLiteral(": field and title are required");
    return s;
}

// A figure it does not know gives a null image and a message; on success the error is left
// untouched.
QImage DrawPicture(const PictureSource& s, QString* error) {
    const bool a5 = s.page == QLatin1String("A5");
    // A5 and A4 at 96 pixels to the inch: 210 mm / 25.4 x 96 is 794.
    const QSize size = a5 ? QSize(559, 794) : QSize(794, 1123);
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int margin = a5 ? 36 : 50;
    p.setPen(QPen(kRed, 3));
    // The frame runs in the middle of the margin, 25 pixels from the edge on A4, so it stays clear
    // of the contents.
    p.drawRect(QRect(QPoint(margin / 2, margin / 2), size - QSize(margin, margin)));
    const QRect inner(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    int y = inner.top();
    y += Text(p, QRect(inner.left(), y, inner.width(), 0), s.title, Font(a5 ? 30 : 38, true), QColor(120, 20, 20),
              Qt::TextWordWrap | Qt::AlignHCenter) +
         10;
    const bool stepsFigure = s.figure == QLatin1String("gymnastics") || s.figure == QLatin1String("massage");
    // For these figures the paragraphs stand above the drawing and reduce its area; the amulets
    // set theirs below the pattern.
    if (stepsFigure || s.figure == QLatin1String("worlds")) {
        for (const QString& para : s.paragraphs) {
            y += Text(p, QRect(inner.left(), y, inner.width(), 0), para, Font(17)) + 12;
        }
    }
    const QRect area(inner.left(), y, inner.width(), inner.bottom() - y);
    if (s.figure == QLatin1String("gymnastics")) {
        // Field 0 of a step names the drawing; the second callback adds the lines under the
        // description, from fields 3 and 4 here and from field 3 alone for massage.
        StepPanels(
            p, area, s.steps, [&](const QRectF& box, const QStringList& step) { DrawExercise(p, box, step.value(0)); },
            [](const QStringList& step) {
                return QStringList{QStringLiteral("Счёт: ") + step.value(3),
                                   QStringLiteral("Дыхание: ") + step.value(4)};
            });
    } else if (s.figure == QLatin1String("massage")) {
        StepPanels(
            p, area, s.steps,
            [&](const QRectF& box, const QStringList& step) { DrawMassageStep(p, box, step.value(0)); },
            [](const QStringList& step) { return QStringList{QStringLiteral("Сколько: ") + step.value(3)}; });
    } else if (s.figure == QLatin1String("worlds")) {
        DrawWorlds(p, area, s);
    } else if (s.figure == QLatin1String("amulet-male") || s.figure == QLatin1String("amulet-female")) {
        // Keeps 190 pixels of the height for the texts below the pattern.
        const int patternSide = std::min(area.width(), area.height() - 190);
        DrawEmbroidery(p, QRect(area.left(), area.top(), area.width(), patternSide),
                       s.figure == QLatin1String("amulet-male"));
        int ty = area.top() + patternSide + 18;
        // The panel starts 10 pixels below the pattern and ends at the bottom of the area. It is
        // drawn before the paragraphs, which would otherwise be hidden under it.
        const QRect box(area.left(), ty - 8, area.width(), area.bottom() - ty + 8);
        p.setPen(Qt::NoPen);
        p.setBrush(kPanel);
        p.drawRoundedRect(box, 10, 10);
        for (const QString& para : s.paragraphs) {
            ty += Text(p, QRect(area.left() + 12, ty, area.width() - 24, 0), para, Font(16)) + 10;
        }
    } else {
        *error = QStringLiteral("unknown figure ") + s.figure;
        return {};
    }
    return image;
}

}  // namespace lunovid::tools
