// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' own window for a PDF document, for desktops without a PDF viewer:
// every page in a scrolled column, zoom, and print. One window per document.
#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;
namespace Poppler {
class Document;
}

namespace lunovid::desktop {

class PdfViewer : public QWidget {
    Q_OBJECT
public:
    explicit PdfViewer(QWidget* parent = nullptr);
    ~PdfViewer() override;

    // False, with nothing shown, when the file is no readable PDF.
    bool Open(const QString& path);
    int PageCount() const;
    double Zoom() const { return zoom_; }
    QScrollArea* Pages() const { return scroll_; }

public slots:
    void ZoomIn();
    void ZoomOut();
    void Print();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();

    std::unique_ptr<Poppler::Document> document_;
    QScrollArea* scroll_;
    QWidget* pages_;
    QVBoxLayout* column_;
    QLabel* zoomLabel_;
    double zoom_ = 1.0;
};

// The open document windows of one program window: asking again for a document that is
// open raises its window.
class PdfWindows {
public:
    // The windows belong to owner and open beside it.
    explicit PdfWindows(QWidget* owner) : owner_(owner) {}

    // Shows the document; false when it is no readable PDF.
    bool Show(const QString& path);
    PdfViewer* Find(const QString& path) const;

private:
    QWidget* owner_;
    QHash<QString, QPointer<PdfViewer>> open_;
};

}  // namespace lunovid::desktop
