// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's main window: it composes the birth form, the place picker and the
// result view on one page, reads the first two into a birth, asks the domain for the
// answer and hands it to the third. Each control keeps the objectName of the form it
// comes from (Button1, Edit2, ...), which the tests and screen readers use.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSettings>
#include <QTimeZone>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "lunovid/app/controls.h"
#include "lunovid/birth/birth.h"
#include "lunovid/desktop/documents.h"
#include "lunovid/desktop/pdf_viewer.h"
#include "lunovid/desktop/window_slot.h"
#include "lunovid/horoscope/sqlite_table.h"

class QKeyEvent;
class QPrinter;
class QPushButton;

namespace lunovid::app {

class BirthForm;
class LunationWindow;
class MonthView;
class PictureViewer;
class PlacePicker;
class ResultView;
class SiteLink;

// What the window takes from the world around it; tests give their own.
struct Environment {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QTimeZone computerZone = QTimeZone::systemTimeZone();
    // The settings (site/url, paths/save); the user's own unless a test gives a file.
    std::function<std::unique_ptr<QSettings>()> settings;
    // Where the open calculators note their places, so that a later one opens apart.
    QString windowSlots = desktop::RuntimeFolder();
};

class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    // dataDir holds db/atlas.ini and db/bd.sqlite. Messages go to a message box unless
    // another messenger is given (tests read them).
    explicit CalculatorWindow(const QString& dataDir, Messenger messenger = {}, Environment environment = {},
                              QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    // False when table t could not be opened: the program must end.
    bool Ready() const { return ready_; }

    Messenger showMessage;
    // Asks where to save the PDF, starting at the suggested path; empty when cancelled.
    std::function<QString(const QString& suggested)> askSavePath;
    // Hands a PDF or a web address to the desktop; false when nothing there can open it.
    std::function<bool(const QUrl&)> openUrl = desktop::OpenThroughDesktop;
    // Asked before a file is replaced that the save dialog did not ask about.
    std::function<bool(const QString& path)> confirmReplace;

    // The last calculation shown in the result box.
    const birth::Answer& LastAnswer() const { return answer_; }
    PictureViewer* Viewer() const { return viewer_; }
    MonthView* LunarCalendar() const { return monthView_; }
    // The lunation's own window, once it has been opened.
    QWidget* LunationWindow() const;
    // The program's own window of a PDF document, when it shows one.
    desktop::PdfViewer* DocumentWindow(const QString& path) const;

    // The picture of the last calculated lunation (null before one).
    QImage LunationPicture() const;
    // Writes the result document (inputs, place, lines, warning, listings) as PDF.
    bool SaveResultPdf(const QString& path);
    void PrintResult(QPrinter& printer);

public slots:
    void Calculate();
    void ShowPeriodPicture();
    void ShowMassagePicture();
    void ShowGymnasticsPicture();
    void ShowAmuletPicture();
    void OpenSite();
    void ShowLunation();
    // Picks the place the text names, when it names one.
    void PickPlace(const QString& name);
    void ShowLunarCalendar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildButtons(QWidget* page);
    void SetTabOrder();
    void Connect();
    // Filling it at start: the table, the places, the computer's zone, now.
    void Start();
    void LoadPlaces();

    birth::BirthText ReadBoxes() const;
    QString MessageFor(const birth::FieldError& e) const;
    void PrintCheckTexts(const birth::Answer& a) const;
    void RefreshLunation();
    void MarkLunationAsPrevious(const QString& why);
    void SaveResultDialog();

    QString dataDir_;
    Environment environment_;
    desktop::WindowSlot slot_;
    bool ready_ = false;
    std::unique_ptr<horoscope::SqliteTable> table_;
    birth::Answer answer_;

    QPushButton* calculateButton_;  // Button1
    BirthForm* birthForm_;
    PlacePicker* placePicker_;
    ResultView* resultView_;
    SiteLink* siteLink_;
    QPushButton* quitButton_;  // Button2
    QPushButton* lunationButton_;
    QPushButton* lunarCalendarButton_;
    PictureViewer* viewer_;  // Form2
    MonthView* monthView_ = nullptr;
    std::unique_ptr<app::LunationWindow> lunationWindow_;
};

}  // namespace lunovid::app
