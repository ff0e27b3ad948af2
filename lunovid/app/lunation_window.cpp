// SPDX-License-Identifier: GPL-3.0-or-later
#include "lunation_window.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "lunovid/desktop/window_fit.h"

namespace lunovid::app {

namespace {

// Round the picture, in pixels.
constexpr int kMarginPx = 6;
// The picture's size where the screen has room, and the least height it is made to.
constexpr int kWidestChartPx = 1000;
constexpr int kChartHeightPx = 360;
constexpr int kLeastChartHeightPx = 200;

}  // namespace

LunationWindow::LunationWindow(const QWidget* calculator, int keepVisible, const QFont& font)
    : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("LunationWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMarginPx, kMarginPx, kMarginPx, kMarginPx);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("LunationNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    note_->hide();
    layout->addWidget(note_);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("LunationPicture"));
    layout->addWidget(picture_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    PlaceBeside(calculator, keepVisible);
}

void LunationWindow::PlaceBeside(const QWidget* calculator, int keepVisible) {
    // Beside the calculator where the screen has room for the whole picture; else below
    // its inputs, over the result box, with the picture made to fit.
    const QRect main = desktop::FrameRect(calculator);
    const QRect area = desktop::AvailableArea(main.center());
    const QMargins frame = desktop::FrameMargins(this);
    const QSize extra(2 * kMarginPx + frame.left() + frame.right(), 2 * kMarginPx + frame.top() + frame.bottom());
    QSize chart(std::min(kWidestChartPx, area.width() - extra.width()), kChartHeightPx);
    QPoint at = desktop::BesideOf(main, chart + extra, area, keepVisible);
    if (QRect(at, chart + extra).intersects(main)) {
        chart.setHeight(std::clamp(area.bottom() + 1 - (main.top() + keepVisible) - extra.height(), kLeastChartHeightPx,
                                   kChartHeightPx));
        at = desktop::BesideOf(main, chart + extra, area, keepVisible);
    }
    chartSize_ = chart;
    move(at);
}

void LunationWindow::ShowPicture(const QImage& picture) {
    note_->hide();
    setWindowTitle(QStringLiteral("Лунация"));
    picture_->setPixmap(QPixmap::fromImage(picture));
    adjustSize();
    show();
    raise();
}

void LunationWindow::MarkAsPrevious(const QString& birth, const QString& why) {
    // The picture stays, but never passes for the calculation that just failed.
    note_->setText(
        QStringLiteral("Это картина предыдущего расчета (рождение %1). Новый расчет не выполнен: %2").arg(birth, why));
    note_->show();
    setWindowTitle(QStringLiteral("Лунация — предыдущий расчет"));
    // The note makes the window taller: it stays on the screen all the same.
    adjustSize();
    const QRect frame = desktop::FrameRect(this);
    move(desktop::Inside(frame, desktop::AvailableArea(frame.center())).topLeft());
}

}  // namespace lunovid::app
