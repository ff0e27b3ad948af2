// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <poppler-qt6.h>

namespace lunovid::start {

namespace {
// Shows a PDF as a column of page pictures that can be zoomed and printed. Open loads the document
// and keeps it in document_; Render draws its pages from there at this resolution times zoom_, and
// the zoom slots change zoom_ and call Render again. Print reads the same document but renders it
// afresh, independent of the zoom. Until Open has succeeded there are no pages, and Print does
// nothing.
constexpr double kScreenDpi = 96.0;
}

PdfViewer::PdfViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PdfViewer"));
    // Closing destroys the window, so a plain pointer to it must not be used afterwards.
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
    button("zoomOut", QStringLiteral("−"), QStringLiteral("Мельче"), &PdfViewer::ZoomOut)->setShortcut(QKeySequence::ZoomOut);
    zoomLabel_ = new QLabel(this);
    bar->addWidget(zoomLabel_);
    button("zoomIn", QStringLiteral("+"), QStringLiteral("Крупнее"), &PdfViewer::ZoomIn)->setShortcut(QKeySequence::ZoomIn);
    bar->addStretch();
    button("print", QStringLiteral("Печать..."), QStringLiteral("Напечатать документ"), &PdfViewer::Print)
        ->setShortcut(QKeySequence::Print);
    layout->addLayout(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("pages"));
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pages_ = new QWidget;
    column_ = new QVBoxLayout(pages_);
    column_->setSpacing(12);
    // The scroll area takes ownership of pages_, which was made without a parent.
    scroll_->setWidget(pages_);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
    resize(880, 900);
}

PdfViewer::~PdfViewer() = default;

bool PdfViewer::Open(const QString& path) {
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(path);
    // A locked document needs a password. The checks come before document_ is replaced, so a
    // failed Open leaves the document shown before.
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
    // takeAt hands the item over without deleting its widget, so both are deleted here; otherwise
    // the old pages would stay behind the new ones.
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
        label->setPixmap(QPixmap::fromImage(page->renderToImage(kScreenDpi * zoom_, kScreenDpi * zoom_)));
        column_->addWidget(label, 0, Qt::AlignHCenter);
    }
}

void PdfViewer::ZoomIn() {
    // Steps of a quarter: 100 %, 125 %, 156 % and so on; the seventh would be 477 % and is held at
    // 400 %.
    zoom_ = std::min(4.0, zoom_ * 1.25);
    Render();
}

void PdfViewer::ZoomOut() {
    zoom_ = std::max(0.25, zoom_ / 1.25);
    Render();
}

void PdfViewer::Print() {
    if (!document_) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    for (int i = 0; i < document_->numPages(); ++i) {
        // QPainter starts on the first sheet, so a new one is asked for from the second page on.
        if (i > 0) printer.newPage();
        const std::unique_ptr<Poppler::Page> page = document_->page(i);
        if (!page) continue;
        const QImage image = page->renderToImage(300.0, 300.0);
        const QRect area = p.viewport();
        // The largest size of the page's own proportions that fits the sheet: 2480 x 3508 on an
        // area of 4960 x 7016 is doubled.
        const QSize scaled = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint(0, 0), scaled), image);
    }
}

}  // namespace lunovid::start
