// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace lunovid::desktop {

// Places windows by their outer frame while Qt sizes them by their inner area, so sizes are grown
// by the frame margins before a fit is worked out and shrunk again for resize. AvailableArea gives
// the room, Inside does the fitting, and the placing functions build on both. Before a window is
// shown its frame is unknown, and the margins here are then an estimate of 4 pixels at the sides
// and bottom and 30 on top.
QMargins FrameMargins(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) return m;
    }
    return QMargins(4, 30, 4, 4);
}

QRect AvailableArea(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    // A point outside all screens falls back to the primary one, and no screen at all to a fixed
    // area.
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect Inside(QRect frame, const QRect& area) {
    // The size is cut first: std::clamp needs its lower bound not above the upper one, which holds
    // only for a frame no larger than the area.
    frame.setSize(frame.size().boundedTo(area.size()));
    // QRect::right() is left + width - 1, hence the + 1: in an area 1024 wide from 0, a frame 300
    // wide at 900 moves to 724.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    return frame;
}

QRect FrameRect(const QWidget* window) { return QRect(window->pos(), window->size().grownBy(FrameMargins(window))); }

void PlaceWindow(QWidget* window, QPoint frameTopLeft, QSize size, QPoint cascade) {
    const QMargins m = FrameMargins(window);
    // Moving the area's top left by the cascade keeps Inside from pushing the window back over the
    // one under it.
    const QRect area = AvailableArea(frameTopLeft).adjusted(cascade.x(), cascade.y(), 0, 0);
    const QRect frame = Inside(QRect(frameTopLeft + cascade, size.grownBy(m)), area);
    window->resize(frame.size().shrunkBy(m));
    window->move(frame.topLeft());
}

QWidget* MakeScrollingPage(QWidget* window, QSize pageSize) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(window);
    // FitPage finds the scroll area by this name, so it must be called after this function.
    scroll->setObjectName(QStringLiteral("page"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget;
    page->setFixedSize(pageSize);
    scroll->setWidget(page);
    layout->addWidget(scroll);
    return page;
}

void FitPage(QWidget* window, QPoint frameTopLeft, QPoint cascade) {
    const auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("page"));
    const QSize page = scroll->widget()->size();
    const QMargins m = FrameMargins(window);
    const QRect area = AvailableArea(frameTopLeft).adjusted(cascade.x(), cascade.y(), 0, 0);
    frameTopLeft += cascade;
    const QSize room = area.size().shrunkBy(m);
    if (page.width() <= room.width() && page.height() <= room.height()) {
        window->setFixedSize(page);
    } else {
        // A scroll bar across takes height, one along the side width: give them room.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        QSize size = page;
        if (page.width() > room.width()) size.rheight() += bar;
        // Tests the height with the bar already added, as one bar can call for the other: a page
        // 800 by 700 with a bar of 16, in a room 780 by 710, becomes 716 high and so needs both.
        if (size.height() > room.height()) size.rwidth() += bar;
        const QSize client = size.boundedTo(room);
        window->setMinimumSize(client.boundedTo(QSize(320, 240)));
        window->setMaximumSize(page + QSize(bar, bar));
        window->resize(client);
    }
    window->move(Inside(QRect(frameTopLeft, window->size().grownBy(m)), area).topLeft());
}

QPoint BesideOf(const QRect& other, QSize frameSize, const QRect& area, int keepVisible) {
    const QRect candidates[] = {
        QRect(QPoint(other.right() + 1, other.top()), frameSize),
        QRect(QPoint(other.left() - frameSize.width(), other.top()), frameSize),
        QRect(QPoint(other.left(), other.bottom() + 1), frameSize),
        QRect(QPoint(other.left(), other.top() - frameSize.height()), frameSize),
    };
    for (QRect c : candidates) {
        // Slid along the other window's side where needed, never over it.
        const QRect moved = Inside(c, area);
        // A candidate that Inside had to shrink is passed over, so the result holds the whole
        // frame.
        if (moved.size() == frameSize && !moved.intersects(other)) return moved.topLeft();
    }
    return Inside(QRect(QPoint(other.left(), other.top() + keepVisible), frameSize), area).topLeft();
}

}  // namespace lunovid::desktop
