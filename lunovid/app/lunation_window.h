// SPDX-License-Identifier: GPL-3.0-or-later
// The lunation's own window: an ordinary window (never above the calculator's inputs),
// beside the calculator where the screen has room for the whole picture, else below its
// inputs with the picture made to fit. After a calculation that fails it keeps the
// previous picture and says so.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

namespace lunovid::app {

class LunationWindow : public QWidget {
    Q_OBJECT
public:
    // Placed beside calculator at once; keepVisible: the height of the calculator's
    // inputs, in pixels from the top of its frame, which the window leaves in sight.
    LunationWindow(const QWidget* calculator, int keepVisible, const QFont& font);

    // The size the picture is drawn at, in pixels.
    QSize ChartSize() const { return chartSize_; }
    void ShowPicture(const QImage& picture);
    // The picture stays, marked as that of the calculation of birth, because the new
    // one failed (why).
    void MarkAsPrevious(const QString& birth, const QString& why);

private:
    void PlaceBeside(const QWidget* calculator, int keepVisible);

    QSize chartSize_;
    QLabel* note_;     // LunationNote
    QLabel* picture_;  // LunationPicture
};

}  // namespace lunovid::app
