// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's window: document buttons, the calculator button and the exit.
#pragma once

#include <QLabel>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

#include "lunovid/desktop/pdf_viewer.h"
#include "lunovid/desktop/window_slot.h"

class QPushButton;

namespace lunovid::start {

struct DocumentEntry {
    QString caption;
    QString hint;
    QString file;  // a file name in db/
};

// The eight entries of db/documents.ini (UTF-8): groups [1] to [8] with the keys
// caption, hint and file. Missing entries come back empty.
QVector<DocumentEntry> LoadDocumentList(const QString& path);

// A picture that reports a click: a press and its release on it. A double click is one
// click, not two.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

// The calculator that this launcher starts: the one of its own assembled folder
// (programFolder/Lunovid/lunovid) or the one installed beside it (programFolder/lunovid),
// never one found through the data folder. Empty when there is none.
QString CalculatorPath(const QString& programFolder);

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // folder holds db/ (the launcher's current directory); the calculator is looked for
    // in programFolder, the launcher's own.
    explicit TForm1(const QString& folder, QWidget* parent = nullptr, const QString& programFolder = {},
                    const QString& slotFolder = desktop::RuntimeFolder());
    ~TForm1() override;

    // How a document reaches the desktop's PDF viewer: false when the desktop has none
    // (the launcher then shows it itself). Tests record it instead.
    std::function<bool(const QString& absolutePath)> openDocument;
    // Tells the user what went wrong (a message box; tests record it).
    std::function<void(const QString&)> showMessage;

    qint64 LastStartedPid() const { return lastStartedPid_; }
    // The launcher's own window of a document, when it shows one.
    desktop::PdfViewer* DocumentWindow(const QString& path) const { return pdfWindows_.Find(path); }

public slots:
    void FormCreate();
    void OpenDocument(int entry);  // 1 to 8
    void Button4Click();
    void Button1Click();

private:
    QString folder_;
    QString programFolder_;
    desktop::WindowSlot slot_;
    desktop::PdfWindows pdfWindows_{this};
    QVector<DocumentEntry> documents_;
    qint64 lastStartedPid_ = 0;

    QPushButton* Button9;
    QPushButton* Button2;
    QPushButton* Button5;
    QPushButton* Button3;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button6;
    QPushButton* Button4;
    QPushButton* Button1;
    ClickableLabel* Image1;
    QLabel* RxGIFAnimator1;
    QLabel* Label1;
    QLabel* Label2;
};

}  // namespace lunovid::start
