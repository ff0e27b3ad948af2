// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_document.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace lunovid::report {

QString ResultHtml(const ResultDocument& d) {
    QString html = QStringLiteral("<h2>Славянский гороскоп: лунный день рождения</h2><table>");
    auto row = [&](const QString& k, const QString& v) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(k.toHtmlEscaped(), v.toHtmlEscaped());
    };
    row(QStringLiteral("Дата и время рождения:"), d.birth);
    row(QStringLiteral("Разница с гринвичем:"), d.zone);
    row(QStringLiteral("Место:"), d.place);
    row(QStringLiteral("Пол:"), d.sex);
    html += QStringLiteral("</table><hr>");
    for (const horoscope::ResultLine& l : d.lines) {
        html += QStringLiteral("<p style=\"font-size:%1pt; color:%2; font-weight:bold\">%3</p>")
                    .arg(l.pointSize)
                    .arg(QString::fromStdString(horoscope::ColorName(l.color)),
                         QString::fromStdString(l.text).trimmed().toHtmlEscaped());
    }
    if (!d.warning.isEmpty()) {
        html += QStringLiteral("<p style=\"color:#0000a0\"><b>%1</b></p>").arg(d.warning.toHtmlEscaped());
    }
    if (!d.listing.isEmpty()) {
        html += QStringLiteral("<hr><pre>");
        for (const QString& l : d.listing) html += l.toHtmlEscaped() + QLatin1Char('\n');
        html += QStringLiteral("</pre>");
    }
    return html;
}

std::optional<QString> WriteHtmlPdf(const QString& html, const QString& path, const QString& title, bool landscape) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        if (landscape) writer.setPageOrientation(QPageLayout::Landscape);
        writer.setTitle(title);
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(&writer);
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

std::optional<QString> WriteResultPdf(const ResultDocument& d, const QString& path) {
    return WriteHtmlPdf(ResultHtml(d), path, QStringLiteral("Луновид"), false);
}

}  // namespace lunovid::report
