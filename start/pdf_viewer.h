// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's own window for a PDF document, for desktops without a PDF viewer:
// every page in a scrolled column, zoom, and print.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;
namespace Poppler {
class Document;
}

namespace lunovid::start {

class PdfViewer : public QWidget {
    Q_OBJECT
public:
    explicit PdfViewer(QWidget* parent = nullptr);
    ~PdfViewer() override;

    // False, with nothing shown, when the file is no readable PDF.
    bool Open(const QString& path);
    int PageCount() const;
    double Zoom() const { return zoom_; }

public slots:
    void ZoomIn();
    void ZoomOut();
    void Print();

private:
    void Render();

    std::unique_ptr<Poppler::Document> document_;
    QScrollArea* scroll_;
    QWidget* pages_;
    QVBoxLayout* column_;
    QLabel* zoomLabel_;
    double zoom_ = 1.0;
};

}  // namespace lunovid::start
