// SPDX-License-Identifier: GPL-3.0-or-later
#include "month_calendar.h"

#include "lunovid/birth/calendar.h"
#include "lunovid/report/qt_text.h"
#include "lunovid/report/result_document.h"
#include "lunovid/wording/calendar.h"
#include "lunovid/wording/texts.h"

namespace lunovid::report {

// Turns a month of lunar days into cells, one for each date, and the cells into an HTML page ready
// for the PDF writer. MonthCells does the calendar work, so MonthHtml only lays out finished cells
// and never sees the lunar day spans. Texts arrive from the wording functions as UTF-8, pass
// through Q and are escaped by MonthHtml as they enter the markup. WriteMonthPdf takes the
// finished page and prints it in landscape.
QList<CalendarCell> MonthCells(const std::vector<lunar::LunarDaySpan>& days, int year, int month) {
    QList<CalendarCell> cells;
    for (const birth::GridDay& g : birth::MonthGrid(days, year, month)) {
        CalendarCell cell{QDate(year, month, g.day), {}, false};
        // The mark accumulates over all starts of the date, so a later start that is not a new
        // moon cannot clear it.
        for (const birth::GridDay::Start& s : g.starts) cell.newMoon |= s.newMoon;
        for (const std::string& line : wording::DayLines(g)) cell.lines << Q(line);
        cells.append(cell);
    }
    return cells;
}

QString MonthTitle(int year, int month) { return Q(wording::MonthTitle(year, month)); }

QString MonthLegend() { return Q(wording::text::kMonthLegend); }

QString MonthHtml(const QList<CalendarCell>& cells, int year, int month, const QString& place, QDate today) {
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>")
                       .arg(Q(wording::PrintedMonthTitle(year, month)).toHtmlEscaped(), place.toHtmlEscaped());
    html += QStringLiteral("<p>%1</p>").arg(MonthLegend().toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
    // Seven equal columns, whatever the longest line of a column.
    for (const std::string_view name : wording::text::kWeekdays) {
        html += QStringLiteral("<th width=\"14%\">%1</th>").arg(Q(name).toHtmlEscaped());
    }
    html += QStringLiteral("</tr><tr>");
    // dayOfWeek() counts from 1 for Monday, so lead is the number of empty cells before the 1st: a
    // month that begins on a Saturday gets 6 - 1 = 5.
    const int lead = QDate(year, month, 1).dayOfWeek() - 1;
    for (int i = 0; i < lead; ++i) html += QStringLiteral("<td></td>");
    int column = lead;
    for (const CalendarCell& c : cells) {
        // The row is broken before a cell and not after the seventh, so a month that ends on a
        // Sunday leaves no empty row behind it.
        if (column == 7) {
            html += QStringLiteral("</tr><tr>");
            column = 0;
        }
        // Today's colour wins when today is also a new moon.
        const QString background = c.date == today ? QStringLiteral(" bgcolor=\"#ffe6a8\"")
                                   : c.newMoon     ? QStringLiteral(" bgcolor=\"#e8ecf8\"")
                                                   : QString();
        // The background is filled in first and holds no % marker, so the second arg finds only %2
        // left for the day number.
        html += QStringLiteral("<td valign=\"top\"%1><b>%2</b>").arg(background).arg(c.date.day());
        for (const QString& l : c.lines) html += QStringLiteral("<br>") + l.toHtmlEscaped();
        html += QStringLiteral("</td>");
        ++column;
    }
    while (column++ < 7) html += QStringLiteral("<td></td>");
    html += QStringLiteral("</tr></table>");
    return html;
}

std::optional<files::WriteProblem> WriteMonthPdf(const QString& html, const QString& path) {
    return WriteHtmlPdf(html, path, Q(wording::text::kCalendarTitle), true);
}

}  // namespace lunovid::report
