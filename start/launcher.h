// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's window: the document buttons and the picture that open the documents of
// db/documents.ini, the button that starts the calculator, and the exit. Each control
// keeps the objectName of the form it comes from (Button9, Image1, ...), which the tests
// and screen readers use.
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>

#include "clickable_label.h"
#include "document_list.h"
#include "lunovid/desktop/pdf_viewer.h"
#include "lunovid/desktop/window_slot.h"

class QLabel;
class QPushButton;

namespace lunovid::start {

// The calculator that this launcher starts: the one of its own assembled folder
// (programFolder/Lunovid/lunovid) or the one installed beside it (programFolder/lunovid),
// never one found through the data folder. Empty when there is none.
QString CalculatorPath(const QString& programFolder);

class Launcher : public QWidget {
    Q_OBJECT
public:
    // folder holds db/ (the launcher's current directory); the calculator is looked for
    // in programFolder, the launcher's own.
    explicit Launcher(const QString& folder, QWidget* parent = nullptr, const QString& programFolder = {},
                      const QString& slotFolder = desktop::RuntimeFolder());
    ~Launcher() override;

    // How a document reaches the desktop's PDF viewer: false when the desktop has none
    // (the launcher then shows it itself). Tests record it instead.
    std::function<bool(const QString& absolutePath)> openDocument;
    // Tells the user what went wrong (a message box; tests record it).
    std::function<void(const QString&)> showMessage;

    qint64 LastStartedPid() const { return lastStartedPid_; }
    // The launcher's own window of a document, when it shows one.
    desktop::PdfViewer* DocumentWindow(const QString& path) const { return pdfWindows_.Find(path); }

public slots:
    void OpenDocument(int entry);  // 1 to 8
    void StartCalculator();

private:
    void BuildControls(QWidget* page);
    // The captions and hints of the list, and the pictures, from db/.
    void LoadDocuments();

    QString folder_;
    QString programFolder_;
    desktop::WindowSlot slot_;
    desktop::PdfWindows pdfWindows_{this};
    QVector<DocumentEntry> documents_;
    qint64 lastStartedPid_ = 0;

    // Documents 1 to 7 (Button9, Button2, Button5, Button3, Button7, Button8, Button6).
    std::array<QPushButton*, kDocuments - 1> documentButtons_;
    QPushButton* calculatorButton_;  // Button4
    QPushButton* quitButton_;        // Button1
    ClickableLabel* aboutPicture_;   // Image1: document 8
    QLabel* moonPicture_;            // RxGIFAnimator1
    QLabel* pdfNote_;                // Label1
    QLabel* heading_;                // Label2
};

}  // namespace lunovid::start
