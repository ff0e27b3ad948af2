// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <poppler-qt6.h>

#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/window_fit.h"

namespace lunovid::desktop {

namespace {
// Shows a PDF as a column of page images in a window of its own, and keeps one such window per
// file. Open loads a document and calls Render, which draws every page at the current zoom; the
// zoom slots change the factor and call Render again, so document_ and zoom_ are the state behind
// the picture. Print renders the pages anew for the printer. PdfWindows::Show looks for a visible
// window first, and only without one does it make, open and place another.
constexpr double kScreenDpi = 96.0;
const QSize kWanted(880, 900);
const QPoint kStep(32, 32);  // each further document window, so that the one under it shows
}  // namespace

PdfViewer::PdfViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PdfViewer"));
    // Closing the window deletes it, and the QPointer that PdfWindows holds turns null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const QString& text, const QString& hint, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button("zoomOut", QStringLiteral("−"), QStringLiteral("Мельче (Ctrl и колесо мыши)"), &PdfViewer::ZoomOut)
        ->setShortcut(QKeySequence::ZoomOut);
    zoomLabel_ = new QLabel(this);
    bar->addWidget(zoomLabel_);
    button("zoomIn", QStringLiteral("+"), QStringLiteral("Крупнее (Ctrl и колесо мыши)"), &PdfViewer::ZoomIn)
        ->setShortcut(QKeySequence::ZoomIn);
    bar->addStretch();
    button("print", QStringLiteral("Печать..."), QStringLiteral("Напечатать документ"), &PdfViewer::Print)
        ->setShortcut(QKeySequence::Print);
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pages"));
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Wheel events arrive at the viewport, not at this window, so Ctrl with the wheel has to be
    // caught there by eventFilter.
    scroll_->viewport()->installEventFilter(this);
    pages_ = new QWidget;
    column_ = new QVBoxLayout(pages_);
    column_->setSpacing(12);
    scroll_->setWidget(pages_);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
    PressWithEnter(this);
    // The keys scroll the pages from the start, not the first button.
    setFocusProxy(scroll_);
    PlaceWindow(this, parent ? parent->pos() + kStep : QPoint(0, 0), kWanted);
}

// Defined here, where Poppler::Document is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
PdfViewer::~PdfViewer() = default;

bool PdfViewer::Open(const QString& path) {
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    // A document that still wants a password counts as a failure. document_ is replaced only after
    // these checks, so a failed Open leaves the earlier document as it was.
    if (!doc || doc->isLocked() || doc->numPages() < 1) return false;
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    document_ = std::move(doc);
    setWindowTitle(document_->info(QStringLiteral("Title")).isEmpty() ? QFileInfo(path).fileName()
                                                                      : document_->info(QStringLiteral("Title")));
    Render();
    return true;
}

int PdfViewer::PageCount() const { return document_ ? document_->numPages() : 0; }

void PdfViewer::Render() {
    // The same place of the document stays in view at the new size.
    QScrollBar* v = scroll_->verticalScrollBar();
    // The position is kept as a fraction, since the range changes with the zoom: 300 of 1200 is
    // 0.25, which becomes 375 when the new maximum is 1500.
    const double at = v->maximum() > 0 ? double(v->value()) / v->maximum() : 0.0;
    // takeAt hands over the item but not its widget, so both are deleted; without the first delete
    // the old labels would stay in pages_.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    zoomLabel_->setText(QStringLiteral("%1 %").arg(qRound(zoom_ * 100)));
    if (!document_) return;
    for (int i = 0; i < document_->numPages(); ++i) {
        const std::unique_ptr<Poppler::Page> page = document_->page(i);
        if (!page) continue;
        auto* label = new QLabel(pages_);
        label->setObjectName(QStringLiteral("page%1").arg(i + 1));
        // At zoom 1.25 this is 120 dpi. All pages are held as pixmaps at once, so memory grows
        // with the page count and the square of the zoom.
        label->setPixmap(QPixmap::fromImage(page->renderToImage(kScreenDpi * zoom_, kScreenDpi * zoom_)));
        column_->addWidget(label, 0, Qt::AlignHCenter);
    }
    // The layout is done now rather than when the event loop next runs, so that the maximum read
    // below belongs to the new page sizes.
    column_->activate();
    pages_->adjustSize();
    v->setValue(qRound(at * v->maximum()));
}

void PdfViewer::ZoomIn() {
    // From 1.0 the sixth step gives about 3.81 and the seventh stops at 4.0; a step back from
    // there gives 3.2, not 3.81.
    zoom_ = std::min(4.0, zoom_ * 1.25);
    Render();
}

void PdfViewer::ZoomOut() {
    zoom_ = std::max(0.25, zoom_ / 1.25);
    Render();
}

void PdfViewer::keyPressEvent(QKeyEvent* e) {
    // The reading keys scroll wherever the focus is in the window.
    QScrollBar* v = scroll_->verticalScrollBar();
    QScrollBar* h = scroll_->horizontalScrollBar();
    switch (e->key()) {
        case Qt::Key_PageDown:
            v->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_PageUp:
            v->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_Down:
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Up:
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Left:
            h->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Home:
            v->triggerAction(QAbstractSlider::SliderToMinimum);
            break;
        case Qt::Key_End:
            v->triggerAction(QAbstractSlider::SliderToMaximum);
            break;
        default:
            return QWidget::keyPressEvent(e);
    }
    e->accept();
}

bool PdfViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0) ZoomIn();
            if (wheel->angleDelta().y() < 0) ZoomOut();
            // Taken even when the vertical delta is 0, so that the pages never scroll while Ctrl
            // is held.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PdfViewer::Print() {
    if (!document_) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    for (int i = 0; i < document_->numPages(); ++i) {
        // The painter starts on the first sheet, so only later pages ask for a new one.
        if (i > 0) printer.newPage();
        const std::unique_ptr<Poppler::Page> page = document_->page(i);
        if (!page) continue;
        // A fixed resolution, independent of the zoom on screen.
        const QImage image = page->renderToImage(300.0, 300.0);
        const QRect area = p.viewport();
        // The largest size of the same shape that fits the sheet: an image of 1000 by 2000 in an
        // area of 900 by 1200 is drawn 600 by 1200.
        const QSize scaled = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint(0, 0), scaled), image);
    }
}

bool PdfWindows::Show(const QString& path) {
    // The canonical path makes a relative path or a symbolic link lead to the same window as the
    // file itself.
    const QString key = QFileInfo(path).canonicalFilePath();
    if (PdfViewer* open = Find(path)) {
        open->show();
        open->raise();
        open->activateWindow();
        return true;
    }
    int others = 0;
    // Entries of closed windows stay in the map as null pointers, so its size would count too
    // many.
    for (const auto& v : std::as_const(open_)) others += !v.isNull();
    auto* viewer = new PdfViewer(owner_);
    if (!viewer->Open(path)) {
        // It was never shown or closed, so WA_DeleteOnClose does not come into play.
        delete viewer;
        return false;
    }
    // Replaces the constructor's placement: with two other windows open, this one goes 96 pixels
    // right of and below the owner.
    if (owner_) PlaceWindow(viewer, owner_->pos(), kWanted, kStep * (others + 1));
    open_.insert(key, viewer);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    viewer->setFocus();
    return true;
}

PdfViewer* PdfWindows::Find(const QString& path) const {
    // A closed window waits to be deleted: it is no longer open.
    PdfViewer* viewer = open_.value(QFileInfo(path).canonicalFilePath());
    return viewer && viewer->isVisible() ? viewer : nullptr;
}

}  // namespace lunovid::desktop
