// SPDX-License-Identifier: GPL-3.0-or-later
// The picture viewer (Form2): one picture on a page of A4 or A5 proportions at 100 %.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

namespace lunovid::app {

enum class PaperSize { A4, A5 };

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* parent = nullptr);

    // False, with the picture unchanged, when the bytes are not a JPEG picture.
    bool ShowPicture(const QByteArray& jpeg, const QString& caption, PaperSize paper);

    PaperSize Paper() const { return paper_; }
    const QImage& Picture() const { return picture_; }
    QSize PageSize() const;

public slots:
    void PrintPage();

protected:
    // Esc hides the viewer.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Layout();

    QLabel* page_;  // QRImage1
    QPushButton* printButton_;
    QImage picture_;
    PaperSize paper_ = PaperSize::A5;
};

}  // namespace lunovid::app
