// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's main window.
#pragma once

#include <QDesktopServices>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

#include "lunovid/horoscope/horoscope.h"
#include "lunovid/horoscope/horoscope_table.h"
#include "lunovid/report/result_document.h"
#include "lunovid/lunar/calculation.h"

class QCheckBox;
class QCompleter;
class QKeyEvent;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextCharFormat;
class QPrinter;
class QTextEdit;
class QTimeEdit;

namespace lunovid::app {

class DateField;
class MonthView;
class TForm2;
class ZoneSpinBox;

// What one calculation keeps for the next (and for the picture buttons).
struct CalculationState {
    double zoneOffset = 0.0;      // days, the birth place's difference to Greenwich
    double computerOffset = 0.0;  // days, this computer's difference to Greenwich
    lunar::LocalDateTime birthMoment;
    lunar::NewMoonTable newMoons;
    std::optional<lunar::LocalDateTime> precedingNewMoon;
    int lunarDay = 0;
    int userLunarDay = 0;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    using Messenger = std::function<void(const QString&)>;

    // dataDir holds db/atlas.ini and db/bd.sqlite. Messages go to a message box unless
    // another messenger is given (tests read them).
    explicit TForm1(const QString& dataDir, Messenger messenger = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // False when table t could not be opened: the program must end.
    bool Ready() const { return ready_; }

    Messenger showMessage;
    // Asks where to save the PDF, starting at the suggested path; empty when cancelled.
    std::function<QString(const QString& suggested)> askSavePath;
    // Hands an address to the desktop; false when nothing there can open it.
    std::function<bool(const QUrl&)> openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    const CalculationState& State() const { return state_; }
    const lunar::LunarDayResult& LastCalculation() const { return lastCalculation_; }
    const horoscope::HoroscopeResult& Result() const { return result_; }
    TForm2* Viewer() const { return Form2; }
    MonthView* LunarCalendar() const { return monthView_; }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void ComboBox1Change(int index);
    void Label7Click();
    void ShowLunation();
    void FindPlaces(const QString& typed);
    void ShowLunarCalendar();
    void PickPlace(const QString& name);
    void PrintResultDialog();
    void SaveResultDialog();

public:
    // The picture of the last calculated lunation (null before one).
    QImage LunationPicture() const;
    // Writes the result document (inputs, place, lines, warning, listings) as PDF.
    bool SaveResultPdf(const QString& path);
    void PrintResult(QPrinter& printer);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void RefreshLunation();
    QString AboutDocument() const;
    void FormCreate();
    void UpdateZoneFromPlace();
    void ZoneEdited();
    void ShowPicture(horoscope::PictureField field, const QString& caption, bool a5);
    void AppendLine(const QString& line, const QTextCharFormat& format);

    QString dataDir_;
    bool ready_ = false;
    horoscope::HoroscopeTable table_;
    CalculationState state_;
    horoscope::HoroscopeResult result_;
    lunar::LunarDayResult lastCalculation_;
    lunar::BirthInput lastInput_;
    report::ResultDocument document_;  // what printing and saving describe
    QString placeZone_;        // IANA zone of the picked place
    bool zoneFromPlace_ = false;
    QString pickedLatitude_, pickedLongitude_;  // as the last pick wrote them
    QCompleter* placeFinder_;
    bool settingZone_ = false;

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    DateField* DateTimePicker1;
    QTimeEdit* DateTimePicker2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    ZoneSpinBox* CSpinEdit1;
    QLabel* zoneSourceLabel;  // where the difference to Greenwich comes from
    QPushButton* lunationButton;
    QPushButton* printButton;
    QPushButton* savePdfButton;
    QPushButton* lunarCalendarButton;
    MonthView* monthView_ = nullptr;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QCheckBox* CheckBox1;
    QGroupBox* GroupBox1;
    QComboBox* ComboBox1;
    QTextEdit* RichEdit1;
    TForm2* Form2;
};

// The maker's web address: the setting "site/url"; empty when none is set.
QString SiteAddress();

// The message for a difference to Greenwich outside -12..+14 hours.
QString ZoneRangeMessage(const QString& typed);

}  // namespace lunovid::app
