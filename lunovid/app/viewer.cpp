// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/window_fit.h"

namespace lunovid::app {

namespace {
// A4 and A5 at 96 pixels per inch, 100 % zoom.
constexpr QSize kA4(794, 1123);
// A5 is 148 x 210 mm: 148 / 25.4 * 96 gives 559 and 210 / 25.4 * 96 gives 794.
constexpr QSize kA5(559, 794);
constexpr int kMarginPx = 4;  // about 1 mm
// Where the window first opens, and its first size, in pixels.
constexpr QPoint kFirstPlace(229, 108);
constexpr QSize kFirstSize(567, 821);
}  // namespace

PictureViewer::PictureViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setToolTip(QStringLiteral("по ESC можно закрыть рисунок"));
    move(kFirstPlace);
    // This size lasts only until Layout fixes the window to its page; the place is kept as long as
    // the window fits there.
    resize(kFirstSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    page_ = new QLabel(this);
    page_->setObjectName(QStringLiteral("QRImage1"));
    page_->setToolTip(QStringLiteral("по ESC можно закрыть рисунок"));
    page_->setAlignment(Qt::AlignCenter);
    page_->setStyleSheet(QStringLiteral("background: white"));
    layout->addWidget(page_);
    printButton_ = new QPushButton(QStringLiteral("Печать..."), this);
    printButton_->setObjectName(QStringLiteral("PrintButton"));
    connect(printButton_, &QPushButton::clicked, this, &PictureViewer::PrintPage);
    layout->addWidget(printButton_);
    desktop::PressWithEnter(this);
}

QSize PictureViewer::PageSize() const { return paper_ == PaperSize::A4 ? kA4 : kA5; }

// Everything that can fail comes before the first member is set. The picture and paper must be
// stored before Layout, which reads both, and Layout runs before show so that the window appears
// at its final size.
bool PictureViewer::ShowPicture(const QByteArray& jpeg, const QString& caption, PaperSize paper) {
    // A JPEG begins with the bytes FF D8. The length is tested first so that both reads stay in
    // bounds, and the casts matter because a signed char holding FF would compare as -1.
    if (jpeg.size() < 2 || static_cast<unsigned char>(jpeg[0]) != 0xFF || static_cast<unsigned char>(jpeg[1]) != 0xD8) {
        return false;
    }
    QImage image;
    if (!image.loadFromData(jpeg, "JPEG")) return false;
    picture_ = image;
    paper_ = paper;
    setWindowTitle(caption);
    Layout();
    show();
    raise();
    return true;
}

// Draws the page at full size first and shrinks the finished page for the screen, so the margins
// and the picture keep their proportions.
void PictureViewer::Layout() {
    const QSize page = PageSize();
    QPixmap canvas(page);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize printable = page - QSize(2 * kMarginPx, 2 * kMarginPx);
    // Small pictures are enlarged too. On A5 the printable area is 551 x 786, so a 1000 x 1000
    // picture becomes 551 x 551, placed at x = 4, y = 121.
    const QSize scaled = picture_.size().scaled(printable, Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((page.width() - scaled.width()) / 2, (page.height() - scaled.height()) / 2), scaled),
                picture_);
    // Painting has to end before the canvas is copied or scaled below.
    p.end();
    // The page at 100 % when the screen has room; else smaller, in its proportions, so
    // that the whole page and the print button stay on the screen.
    const QRect area = desktop::AvailableArea(desktop::FrameRect(this).center());
    // The layout has no margins or spacing, so the window frame and the button are all that the
    // page shares the screen with.
    const QSize room = area.size().shrunkBy(desktop::FrameMargins(this)) - QSize(0, printButton_->sizeHint().height());
    QSize shown = page;
    // With room for 1200 x 900, an A4 page of 794 x 1123 is shown at 636 x 900.
    if (shown.width() > room.width() || shown.height() > room.height()) shown.scale(room, Qt::KeepAspectRatio);
    page_->setPixmap(shown == page ? canvas : canvas.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    page_->setFixedSize(shown);
    adjustSize();
    // Fixing the size stops the user from resizing the window; it is set anew for each picture,
    // since the paper may differ.
    setFixedSize(sizeHint());
    // Where it was, unless that puts part of it off the screen: then inside.
    move(desktop::Inside(desktop::FrameRect(this), area).topLeft());
}

// Prints from picture_ itself, not from the label's pixmap, so a page shrunk for the screen loses
// no detail on paper.
void PictureViewer::PrintPage() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(paper_ == PaperSize::A4 ? QPageSize(QPageSize::A4) : QPageSize(QPageSize::A5));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Declared after the printer, the painter is destroyed first, which ends the print job while
    // the printer still exists.
    QPainter p(&printer);
    // Measured after the dialog, in printer pixels, so a paper or orientation chosen there is
    // taken into account.
    const QRect area = p.viewport();
    const QSize scaled = picture_.size().scaled(area.size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint((area.width() - scaled.width()) / 2, (area.height() - scaled.height()) / 2), scaled),
                picture_);
}

void PictureViewer::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return hide();
    QWidget::keyPressEvent(e);
}

}  // namespace lunovid::app
