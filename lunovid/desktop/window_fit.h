// SPDX-License-Identifier: GPL-3.0-or-later
// Windows on screens of any size. Each window keeps its own position and size where the
// screen's available area holds it whole, frame included; where it does not, it is
// moved inside and made smaller, and a window of fixed controls scrolls its page.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace lunovid::desktop {

// The window manager's frame round a window: the real one once it is known, else a
// usual title bar and border.
QMargins FrameMargins(const QWidget* window);

// The available area (without panels) of the screen that shows point.
QRect AvailableArea(QPoint point);

// A frame made at most as large as area and moved the least way into it.
QRect Inside(QRect frame, const QRect& area);

// Puts a window's frame at frameTopLeft + cascade with the given inner size, or as near
// as the available area allows, smaller where it must be; never nearer the area's top
// left than cascade, so that a later window leaves the one under it in sight.
void PlaceWindow(QWidget* window, QPoint frameTopLeft, QSize size, QPoint cascade = {});

// The frame of a window wholly on screen, as a window's frame rectangle.
QRect FrameRect(const QWidget* window);

// For windows whose controls sit at fixed places: the page to build them on, in a
// scroll area that fills the window. FitPage then gives the window the page's fixed
// size at frameTopLeft where the screen holds it, else the room there is, scrolling.
// A later window of the same program comes cascade further down and right, and keeps
// that far from the area's top left even where it must be made smaller for it, so that
// the one under it always shows.
QWidget* MakeScrollingPage(QWidget* window, QSize pageSize);
void FitPage(QWidget* window, QPoint frameTopLeft, QPoint cascade = {});

// Where a window of the given frame size goes beside another window's frame: right,
// left, below or above it where the area has room for it whole; else below the first
// keepVisible pixels of the other window, and inside the area.
QPoint BesideOf(const QRect& other, QSize frameSize, const QRect& area, int keepVisible);

}  // namespace lunovid::desktop
