// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's main window: it reads its boxes into a birth, asks the domain for the
// answer and writes the answer back. Each control keeps the objectName of the form it
// comes from (Button1, Edit2, ...), which the tests use.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QTimeZone>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lunovid/birth/birth.h"
#include "lunovid/desktop/documents.h"
#include "lunovid/desktop/pdf_viewer.h"
#include "lunovid/desktop/window_slot.h"
#include "lunovid/horoscope/sqlite_table.h"
#include "lunovid/places/place_index.h"
#include "lunovid/report/result_document.h"

class QCheckBox;
class QCompleter;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSettings;
class QTextCharFormat;
class QTextEdit;

namespace lunovid::app {

class DateField;
class MonthView;
class TForm2;
class TimeField;
class ZoneSpinBox;

// What the window takes from the world around it; tests give their own.
struct Environment {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QTimeZone computerZone = QTimeZone::systemTimeZone();
    // The settings (site/url, paths/save); the user's own unless a test gives a file.
    std::function<std::unique_ptr<QSettings>()> settings;
    // Where the open calculators note their places, so that a later one opens apart.
    QString windowSlots = desktop::RuntimeFolder();
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    using Messenger = std::function<void(const QString&)>;

    // dataDir holds db/atlas.ini and db/bd.sqlite. Messages go to a message box unless
    // another messenger is given (tests read them).
    explicit TForm1(const QString& dataDir, Messenger messenger = {}, Environment environment = {},
                    QWidget* parent = nullptr);
    ~TForm1() override;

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
    TForm2* Viewer() const { return viewer_; }
    MonthView* LunarCalendar() const { return monthView_; }
    // The lunation's own window, once it has been opened.
    QWidget* LunationWindow() const { return lunationWindow_.get(); }
    // The program's own window of a PDF document, when it shows one.
    desktop::PdfViewer* DocumentWindow(const QString& path) const { return pdfWindows_.Find(path); }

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
    void PlaceChosen(int index);
    void OpenSite();
    void ShowLunation();
    void FindPlaces(const QString& typed);
    void PickPlace(const QString& name);
    // The place box left: text that names one place picks it, other text is marked.
    void PlaceBoxLeft();
    void ShowLunarCalendar();
    void PrintResultDialog();
    void SaveResultDialog();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Building the window, part by part.
    void BuildBirthInputs();
    void BuildPlaceGroup();
    void BuildResultArea();
    void BuildButtons();
    void ConnectControls();
    void NameControlsForScreenReaders();
    // Filling it at start: the table, the places, the computer's zone, now.
    void Start();

    birth::BirthText ReadBoxes() const;
    QString MessageFor(const birth::FieldError& e) const;
    void ShowAnswer(const birth::Answer& a);
    QString PlaceShown() const;
    void PrintCheckTexts(const birth::Answer& a) const;
    void RefreshLunation();
    void MarkLunationAsPrevious(const QString& why);
    void PlaceLunationWindow();
    void UpdateZoneFromPlace();
    void Pick(const places::FoundPlace& place);
    // The place box's text as the place of the birth: nothing when it names one place
    // (picked then), or nothing, or coordinates were typed instead; else the box is
    // marked and the message says why.
    std::optional<QString> ReadPlaceText();
    void MarkPlace(const QString& problem);
    void ZoneEdited();
    void ShowPicture(horoscope::PictureField field, const QString& caption, bool a5);
    void AppendLine(const QString& line, const QTextCharFormat& format);
    QString AboutDocument() const;
    QString SiteAddress() const;

    QString dataDir_;
    Environment environment_;
    desktop::WindowSlot slot_;
    bool ready_ = false;
    std::unique_ptr<horoscope::SqliteTable> table_;
    places::PlaceIndex places_;
    birth::Answer answer_;
    report::ResultDocument document_;  // what printing and saving describe
    std::optional<places::FoundPlace> picked_;
    QString pickedText_;                           // the box's text as the pick wrote it
    std::vector<places::FoundPlace> suggestions_;  // the finder's rows
    QString placeZone_;                            // IANA zone of the picked place
    bool zoneFromPlace_ = false;
    bool settingZone_ = false;
    QString pickedLatitude_, pickedLongitude_;  // as the last pick wrote them

    QWidget* page_;                  // the controls at their places; scrolls on small screens
    QPushButton* calculateButton_;   // Button1
    QPushButton* quitButton_;        // Button2
    QPushButton* periodButton_;      // Button3
    QPushButton* massageButton_;     // Button4
    QPushButton* gymnasticsButton_;  // Button5
    QPushButton* amuletButton_;      // Button6
    QLabel* dateTimeLabel_;          // Label1
    QLabel* zoneLabel_;              // Label2
    QLabel* lunarDayLabel_;          // Label4
    QLabel* siteLink_;               // Label7
    QLabel* computerZoneLabel_;      // Label10
    QLabel* latitudeLabel_;          // Label11
    QLabel* longitudeLabel_;         // Label12
    DateField* dateBox_;             // DateTimePicker1
    TimeField* timeBox_;             // DateTimePicker2
    QLineEdit* lunarDayBox_;         // Edit1
    QLineEdit* latitudeBox_;         // Edit2
    QLineEdit* longitudeBox_;        // Edit3
    ZoneSpinBox* zoneBox_;           // CSpinEdit1
    QLabel* zoneSourceLabel_;
    QRadioButton* maleButton_;    // RadioButton1
    QRadioButton* femaleButton_;  // RadioButton2
    QCheckBox* checkDatesBox_;    // CheckBox1
    QGroupBox* placeGroup_;       // GroupBox1
    QComboBox* placeBox_;         // ComboBox1
    QCompleter* placeFinder_;
    QLabel* placeProblemLabel_;
    QTextEdit* resultBox_;  // RichEdit1
    QPushButton* lunationButton_;
    QPushButton* printButton_;
    QPushButton* savePdfButton_;
    QPushButton* lunarCalendarButton_;
    TForm2* viewer_;  // Form2
    MonthView* monthView_ = nullptr;
    std::unique_ptr<QWidget> lunationWindow_;
    desktop::PdfWindows pdfWindows_{this};
};

// The message for a difference to Greenwich outside -12..+14 hours.
QString ZoneRangeMessage(const QString& typed);

}  // namespace lunovid::app
