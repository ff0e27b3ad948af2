// SPDX-License-Identifier: GPL-3.0-or-later
// The result view of the calculator: the box of result lines (what was calculated, the
// check listings, the four lines of the table, the warning), the four picture buttons
// with their viewer, and printing and saving the result as PDF. What is printed and
// saved is the calculation shown, whatever the boxes hold by then.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "lunovid/app/controls.h"
#include "lunovid/app/pdf_saving.h"
#include "lunovid/birth/birth.h"
#include "lunovid/horoscope/table.h"
#include "lunovid/report/result_document.h"

class QPrinter;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QWidget;

namespace lunovid::app {

class PictureViewer;

class ResultView : public QObject {
    Q_OBJECT
public:
    // Builds the box and the buttons at their places on page. male tells which amulet
    // to show: the sex checked when the button is pressed.
    ResultView(QWidget* page, Messenger showMessage, std::function<bool()> male);

    // The table the pictures come from, and the window that shows them.
    void UsePictures(const horoscope::HoroscopeRows* table, PictureViewer* viewer);
    PictureViewer* Viewer() const { return viewer_; }

    // An empty box; the buttons wait for a result.
    void Clear();
    void EnableButtons(bool enabled);

    // Writes the answer: with the check listings when asked for, then what was calculated
    // (at place, for the sex) above the result lines, then the warning near a boundary.
    void Show(const birth::Answer& a, bool checkDates, const QString& place, bool male);
    // How far down the window the box begins, in pixels: the inputs above it.
    int TopInWindow() const;
    // "dd.mm.yyyy hh:mm" of the birth shown.
    const QString& BirthShown() const { return document_.birth; }

    void ShowPeriodPicture();
    void ShowMassagePicture();
    void ShowGymnasticsPicture();
    void ShowAmuletPicture();

    void Print(QPrinter& printer) const;
    bool SavePdf(const QString& path) const;
    void PrintDialog();
    void SaveDialog(const PdfSaving& how);

    // In the window's Tab order: the four picture buttons; printing and saving.
    std::vector<QWidget*> PictureButtons() const;
    QPushButton* PrintButton() const { return printButton_; }
    QPushButton* SavePdfButton() const { return savePdfButton_; }

private:
    void ShowPicture(horoscope::PictureField field, const QString& caption, bool a5);
    void AppendLine(const QString& line, const QTextCharFormat& format);

    Messenger showMessage_;
    std::function<bool()> male_;
    const horoscope::HoroscopeRows* table_ = nullptr;
    PictureViewer* viewer_ = nullptr;  // Form2
    report::ResultDocument document_;  // what printing and saving describe

    QTextEdit* resultBox_;           // RichEdit1
    QPushButton* periodButton_;      // Button3
    QPushButton* massageButton_;     // Button4
    QPushButton* gymnasticsButton_;  // Button5
    QPushButton* amuletButton_;      // Button6
    QPushButton* printButton_;
    QPushButton* savePdfButton_;
};

}  // namespace lunovid::app
