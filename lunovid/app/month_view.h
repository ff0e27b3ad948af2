// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of the window's place, a month at a time.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QSettings>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "lunovid/lunar/calendar.h"
#include "lunovid/report/month_calendar.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace lunovid::app {

class MonthView : public QDialog {
    Q_OBJECT
public:
    // now: today's date for the highlight; settings: where the last PDF went.
    MonthView(std::function<QDateTime()> now, std::function<std::unique_ptr<QSettings>()> settings,
              QWidget* parent = nullptr);

    void SetPlace(const lunar::CalendarPlace& place, const QString& description);
    void ShowMonth(int year, int month);
    int Year() const { return year_; }
    int Month() const { return month_; }
    // The dates as shown, for the tests and for printing.
    const QList<report::CalendarCell>& Cells() const { return cells_; }
    QString Html() const;

    // Where to save the PDF (empty: cancelled); a dialog unless tests replace it.
    std::function<QString(const QString& suggested)> askSavePath;
    // Asked before a file is replaced that the save dialog did not ask about.
    std::function<bool(const QString& path)> confirmReplace;
    std::function<void(const QString&)> showMessage;

public slots:
    void PreviousMonth();
    void NextMonth();
    void PrintMonth();
    void SaveMonthPdf();

private:
    std::pair<QPushButton*, QPushButton*> AddHead(QVBoxLayout* layout);
    void AddGrid(QVBoxLayout* layout);
    std::tuple<QPushButton*, QPushButton*, QPushButton*> AddFoot(QVBoxLayout* layout);
    void UseDialogs();

    std::function<QDateTime()> now_;
    std::function<std::unique_ptr<QSettings>()> settings_;
    lunar::CalendarPlace place_;
    QString description_;
    int year_ = 2000, month_ = 1;
    QList<report::CalendarCell> cells_;
    QLabel* title_;
    QLabel* placeLabel_;
    QTableWidget* grid_;
};

}  // namespace lunovid::app
