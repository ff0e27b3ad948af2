// SPDX-License-Identifier: GPL-3.0-or-later
#include "month_calendar.h"

#include "lunovid/birth/calendar.h"
#include "lunovid/report/result_document.h"

namespace lunovid::report {

QList<CalendarCell> MonthCells(const std::vector<lunar::LunarDaySpan>& days, int year, int month) {
    QList<CalendarCell> cells;
    for (const birth::GridDay& g : birth::MonthGrid(days, year, month)) {
        CalendarCell cell{QDate(year, month, g.day), {}, false};
        for (const birth::GridDay::Start& s : g.starts) {
            const QString time =
                QStringLiteral("%1:%2").arg(s.hour, 2, 10, QLatin1Char('0')).arg(s.minute, 2, 10, QLatin1Char('0'));
            if (s.newMoon) {
                cell.newMoon = true;
                cell.lines << QStringLiteral("● новолуние %1").arg(time);
            }
            cell.lines << QStringLiteral("%1 — %2").arg(s.number).arg(time);
        }
        // No lunar day begins: the one in force goes on the whole date.
        if (g.starts.empty() && g.inForce > 0) cell.lines << QStringLiteral("%1 — весь день").arg(g.inForce);
        cells.append(cell);
    }
    return cells;
}

QString MonthTitle(int year, int month) {
    static const char* const kMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                            "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    return QString::fromUtf8(kMonths[month - 1]) + QLatin1Char(' ') + QString::number(year);
}

QString MonthLegend() {
    return QStringLiteral(
        "«11 — 14:51»: в 14:51 начинается 11-й лунный день; «11 — весь день»: весь день идет "
        "11-й лунный день; ● — новолуние, с него начинается 1-й лунный день.");
}

QString MonthHtml(const QList<CalendarCell>& cells, int year, int month, const QString& place, QDate today) {
    QString html = QStringLiteral("<h2>Лунный календарь: %1</h2><p>%2</p>")
                       .arg(MonthTitle(year, month).toHtmlEscaped(), place.toHtmlEscaped());
    html += QStringLiteral("<p>%1</p>").arg(MonthLegend().toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
    // Seven equal columns, whatever the longest line of a column.
    for (const char* name : {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"}) {
        html += QStringLiteral("<th width=\"14%\">%1</th>").arg(QString::fromUtf8(name));
    }
    html += QStringLiteral("</tr><tr>");
    const int lead = QDate(year, month, 1).dayOfWeek() - 1;
    for (int i = 0; i < lead; ++i) html += QStringLiteral("<td></td>");
    int column = lead;
    for (const CalendarCell& c : cells) {
        if (column == 7) {
            html += QStringLiteral("</tr><tr>");
            column = 0;
        }
        const QString background = c.date == today ? QStringLiteral(" bgcolor=\"#ffe6a8\"")
                                   : c.newMoon     ? QStringLiteral(" bgcolor=\"#e8ecf8\"")
                                                   : QString();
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
    return WriteHtmlPdf(html, path, QStringLiteral("Лунный календарь"), true);
}

}  // namespace lunovid::report
