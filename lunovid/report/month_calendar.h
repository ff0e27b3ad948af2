// SPDX-License-Identifier: GPL-3.0-or-later
// A month of the lunar calendar of a place as a printable page: a grid of dates, each
// with the lunar days that begin on it and their times, new moons marked.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "lunovid/files/whole_file.h"
#include "lunovid/lunar/calendar.h"

namespace lunovid::report {

// What one date of the month shows.
struct CalendarCell {
    QDate date;
    QStringList lines;  // "12 — 05:31", "● новолуние 12:29"; "11 — весь день" when none begins
    bool newMoon = false;
};

// The dates of the month (year, month) with the lunar days that begin on them, as the
// grid and the page show them.
QList<CalendarCell> MonthCells(const std::vector<lunar::LunarDaySpan>& days, int year, int month);

// "Март 2027".
QString MonthTitle(int year, int month);

// What the lines of a date mean, under the grid and the page.
QString MonthLegend();

QString MonthHtml(const QList<CalendarCell>& cells, int year, int month, const QString& place, QDate today);

// Writes the page as an A4 PDF, whole or not at all; what failed and why when it cannot.
std::optional<files::WriteProblem> WriteMonthPdf(const QString& html, const QString& path);

}  // namespace lunovid::report
