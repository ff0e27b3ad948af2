// SPDX-License-Identifier: GPL-3.0-or-later
// The printable result of one calculation: its inputs, the result lines, the warning
// and the check listings. Filled when the calculation is made, so that printing later
// describes that calculation and not the controls as they are by then.
#pragma once

#include <QList>
#include <QString>

#include <QStringList>
#include <optional>

#include "lunovid/files/whole_file.h"
#include "lunovid/horoscope/interpretation.h"

namespace lunovid::report {

struct ResultDocument {
    QString birth;  // "dd.MM.yyyy HH:mm"
    QString zone;   // "+03:00"
    QString place;  // the place's name and coordinates
    QString sex;    // "мужской" / "женский"
    QList<horoscope::ResultLine> lines;
    QString warning;      // empty when the birth is far from any boundary
    QStringList listing;  // the check listings, when asked for
};

QString ResultHtml(const ResultDocument& d);

// Why a file could not be written, in Russian.
QString WriteProblemText(const files::WriteProblem& p);

// Writes HTML as an A4 PDF, whole or not at all; what failed and why when it cannot
// (WriteProblemText words it).
std::optional<files::WriteProblem> WriteHtmlPdf(const QString& html, const QString& path, const QString& title,
                                                bool landscape);

// Writes the document as an A4 PDF through a temporary file, so that a failed save
// never leaves half a file nor harms one already there.
std::optional<files::WriteProblem> WriteResultPdf(const ResultDocument& d, const QString& path);

}  // namespace lunovid::report
