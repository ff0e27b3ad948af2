// SPDX-License-Identifier: GPL-3.0-or-later
#include "month_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "lunovid/app/controls.h"
#include "lunovid/app/pdf_saving.h"
#include "lunovid/desktop/buttons.h"
#include "lunovid/desktop/save_dialog.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/wording/calendar.h"
#include "lunovid/wording/texts.h"

namespace lunovid::app {

namespace {

// The window's size where the screen has room: seven days across, six weeks down; the
// grid's least, where each day still shows its lines.
constexpr QSize kSize(842, 618);
constexpr QSize kLeastGrid(420, 270);

// The hint serves as tooltip and also as accessible name, since a visible text such as "‹" tells a
// screen reader nothing useful. The parent owns the button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one that does not have the focus.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

MonthView::MonthView(std::function<QDateTime()> now, std::function<std::unique_ptr<QSettings>()> settings,
                     QWidget* parent)
    : QDialog(parent), now_(std::move(now)), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("MonthView"));
    setWindowTitle(Q(wording::text::kCalendarTitle));
    auto* layout = new QVBoxLayout(this);
    // Each Add method appends to the same layout, so the order of the calls is the order on the
    // page from top to bottom. They must also come before the setTabOrder calls, which need the
    // buttons they return and the grid_ that AddGrid creates.
    const auto [previous, next] = AddHead(layout);
    AddGrid(layout);
    const auto [print, pdf, close] = AddFoot(layout);
    setTabOrder(previous, next);
    setTabOrder(next, grid_);
    setTabOrder(grid_, print);
    setTabOrder(print, pdf);
    setTabOrder(pdf, close);
    desktop::PressWithEnter(this);
    resize(kSize);
    UseDialogs();
}

std::pair<QPushButton*, QPushButton*> MonthView::AddHead(QVBoxLayout* layout) {
    auto* head = new QHBoxLayout;
    QPushButton* previous =
        Button(this, "previousMonth", QStringLiteral("‹"), QStringLiteral("Предыдущий месяц (Page Up)"));
    QPushButton* next = Button(this, "nextMonth", QStringLiteral("›"), QStringLiteral("Следующий месяц (Page Down)"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("monthTitle"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title_->setFont(big);
    title_->setAlignment(Qt::AlignCenter);
    head->addWidget(previous);
    // Only the title has a stretch factor, so it takes the spare width and the two arrows stay at
    // the edges.
    head->addWidget(title_, 1);
    head->addWidget(next);
    layout->addLayout(head);
    placeLabel_ = new QLabel(this);
    placeLabel_->setObjectName(QStringLiteral("calendarPlace"));
    placeLabel_->setWordWrap(true);
    layout->addWidget(placeLabel_);
    connect(previous, &QPushButton::clicked, this, &MonthView::PreviousMonth);
    connect(next, &QPushButton::clicked, this, &MonthView::NextMonth);
    // Page Up and Page Down turn the months wherever the focus is, the grid included.
    for (const auto& [key, slot] :
         {std::pair{Qt::Key_PageUp, &MonthView::PreviousMonth}, std::pair{Qt::Key_PageDown, &MonthView::NextMonth}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // The shortcut works while the focus is on the dialog or one of its children. It takes the
        // key before the grid sees it, which would otherwise use Page Up and Page Down to move its
        // current cell.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    }
    return {previous, next};
}

void MonthView::AddGrid(QVBoxLayout* layout) {
    // Six rows hold the longest case: a month of 31 days that starts on a Sunday has six blank
    // cells first, so its last day has index 36, which is row 5, column 1, counted from 0.
    grid_ = new QTableWidget(6, 7, this);
    grid_->setObjectName(QStringLiteral("monthGrid"));
    grid_->setAccessibleName(QStringLiteral("Даты месяца с лунными днями"));
    QStringList weekdays;
    for (const std::string_view name : wording::text::kWeekdays) weekdays << Q(name);
    grid_->setHorizontalHeaderLabels(weekdays);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop for the grid, the arrows inside it; no cell looks chosen, the focus
    // frame shows where the arrows are.
    grid_->setTabKeyNavigation(false);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setWordWrap(true);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setMinimumSize(kLeastGrid);
    layout->addWidget(grid_, 1);
    auto* legend = new QLabel(report::MonthLegend(), this);
    legend->setObjectName(QStringLiteral("monthLegend"));
    legend->setWordWrap(true);
    layout->addWidget(legend);
}

std::tuple<QPushButton*, QPushButton*, QPushButton*> MonthView::AddFoot(QVBoxLayout* layout) {
    auto* foot = new QHBoxLayout;
    QPushButton* print = Button(this, "printMonth", QStringLiteral("Печать..."), QStringLiteral("Напечатать месяц"));
    QPushButton* pdf =
        Button(this, "saveMonthPdf", QStringLiteral("Сохранить в PDF..."), QStringLiteral("Сохранить месяц в PDF"));
    QPushButton* close = Button(this, "closeMonth", QStringLiteral("Закрыть"), QStringLiteral("Закрыть календарь"));
    foot->addWidget(print);
    foot->addWidget(pdf);
    foot->addStretch();
    foot->addWidget(close);
    layout->addLayout(foot);
    connect(print, &QPushButton::clicked, this, &MonthView::PrintMonth);
    connect(pdf, &QPushButton::clicked, this, &MonthView::SaveMonthPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return {print, pdf, close};
}

// The real dialogs; the tests put their own answers in their place.
void MonthView::UseDialogs() {
    showMessage = [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Луновид"), text); };
    askSavePath = [this](const QString& suggested) {
        return desktop::AskPdfPath(this, QStringLiteral("Сохранить календарь"), suggested);
    };
    confirmReplace = [this](const QString& path) { return desktop::ConfirmReplace(this, path); };
}

// Only the place and its label change here. The grid and cells_ keep the days computed for the
// former place until ShowMonth runs, so call that afterwards.
void MonthView::SetPlace(const lunar::CalendarPlace& place, const QString& description) {
    place_ = place;
    description_ = description;
    placeLabel_->setText(description);
}

// Computes the lunar days of the whole month for place_, turns them into cells and rebuilds the
// grid from them. The month must be 1 to 12, as only the year is checked. year_ and month_ change
// only after that check, so a refused turn leaves title, grid and state in agreement.
void MonthView::ShowMonth(int year, int month) {
    // Turned beyond the years the program computes: the month shown stays.
    if (year < lunar::kFirstYear || year > lunar::kLastYear) return showMessage(Q(wording::CalendarYearsText()));
    year_ = year;
    month_ = month;
    const QDate first(year, month, 1);
    // Both ends are dates of the shown month, the last taken from daysInMonth so that leap years
    // come out right: February 2024 runs from the 1st to the 29th.
    const std::vector<lunar::LunarDaySpan> days =
        lunar::LunarDaysOfSpan(place_, {year, month, 1, 0, 0}, {year, month, first.daysInMonth(), 0, 0});
    cells_ = report::MonthCells(days, year, month);
    title_->setText(report::MonthTitle(year, month));
    // Deletes the old items but keeps the weekday headers. Without it, cells before the 1st or
    // after the last day would still show dates of the month shown before.
    grid_->clearContents();
    // Qt counts Monday as 1, so lead is the number of blank cells before the 1st, from 0 to 6. May
    // 2024 begins on a Wednesday: lead is 2, the 31st gets index 2 + 31 - 1 = 32, and that is row
    // 4, column 4, a Friday.
    const int lead = first.dayOfWeek() - 1;
    const QDate today = now_().date();
    for (const report::CalendarCell& c : cells_) {
        const int index = lead + c.date.day() - 1;
        auto* item =
            new QTableWidgetItem(QString::number(c.date.day()) + QLatin1Char('\n') + c.lines.join(QLatin1Char('\n')));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (c.newMoon) item->setBackground(QColor(232, 236, 248));
        // Comes after the new moon test so that today's colour wins when both fall on one date.
        if (c.date == today) {
            item->setBackground(QColor(255, 230, 168));
            item->setToolTip(Q(wording::text::kToday));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // The table takes ownership of the item, and the next clearContents deletes it.
        grid_->setItem(index / 7, index % 7, item);
    }
    // The arrows start from today in its month, else from the 1st.
    const int start = lead + (today.year() == year && today.month() == month ? today.day() : 1) - 1;
    grid_->setCurrentCell(start / 7, start % 7);
}

// January steps back to December of the year before: from 1/2024 to 12/2023. At the first computed
// year ShowMonth refuses the step and month_ stays 1, so a further press gives the same message
// again.
void MonthView::PreviousMonth() { ShowMonth(month_ == 1 ? year_ - 1 : year_, month_ == 1 ? 12 : month_ - 1); }

void MonthView::NextMonth() { ShowMonth(month_ == 12 ? year_ + 1 : year_, month_ == 12 ? 1 : month_ + 1); }

// Uses the cells as last computed, but asks for today's date anew, so the highlight is right even
// if the dialog stayed open past midnight. Printing and the PDF both take their content from here.
QString MonthView::Html() const { return report::MonthHtml(cells_, year_, month_, description_, now_().date()); }

void MonthView::PrintMonth() {
    QPrinter printer;
    // Set before the dialog opens, so landscape is what it starts with and the user can still
    // choose otherwise.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QTextDocument doc;
    doc.setHtml(Html());
    doc.print(&printer);
}

void MonthView::SaveMonthPdf() {
    const QString name = Q(wording::CalendarFileName(year_, month_)) + QStringLiteral(".pdf");
    // The braces fill PdfSaving by position: settings, path question, replace question, message.
    // The functions are copied at the time of the call, so replacements made after construction
    // take effect. The page is built only when the writer runs, after a path has been settled.
    SavePdf({settings_, askSavePath, confirmReplace, showMessage}, name,
            [this](const QString& path) { return report::WriteMonthPdf(Html(), path); });
}

}  // namespace lunovid::app
