// SPDX-License-Identifier: GPL-3.0-or-later
#include "result_document.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cerrno>

#include "lunovid/files/whole_file.h"
#include "lunovid/report/qt_text.h"
#include "lunovid/wording/texts.h"

namespace lunovid::report {

// Builds the printable HTML of a result, renders HTML to an A4 PDF and words the reasons a write
// can fail. WriteResultPdf chains the first two: ResultHtml makes the page from the document's
// fields, and WriteHtmlPdf, which the month calendar shares, paints it into memory and passes the
// bytes to files::WriteWhole. The outcome comes back unchanged as a WriteProblem, which
// WriteProblemText can put into words.
QString ResultHtml(const ResultDocument& d) {
    namespace text = wording::text;
    QString html = QStringLiteral("<h2>%1</h2><table>").arg(Q(text::kResultTitle).toHtmlEscaped());
    // Appends to html through the captured reference. The two-argument arg replaces both markers
    // in one pass, so a place name that holds "%2" is printed as it stands.
    auto row = [&](const QString& k, const QString& v) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(k.toHtmlEscaped(), v.toHtmlEscaped());
    };
    row(Q(text::kResultBirth), d.birth);
    row(Q(text::kResultZone), d.zone);
    row(Q(text::kResultPlace), d.place);
    row(Q(text::kResultSex), d.sex);
    html += QStringLiteral("</table><hr>");
    for (const horoscope::ResultLine& l : d.lines) {
        // The colour and the text go in together after the size, so a percent sign in the result
        // text is not taken for a marker.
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
        // Inside <pre> the line feed itself breaks the line, so no <br> is needed.
        for (const QString& l : d.listing) html += l.toHtmlEscaped() + QLatin1Char('\n');
        html += QStringLiteral("</pre>");
    }
    return html;
}

QString WriteProblemText(const files::WriteProblem& p) {
    using Kind = files::WriteProblem::Kind;
    // Kinds that explain themselves return here; System leaves the switch, and the errno value in
    // p.error decides below.
    switch (p.kind) {
        case Kind::NoName:
            return QStringLiteral("не указано имя файла");
        case Kind::DanglingLink:
            return QStringLiteral("это ссылка на файл, которого нет");
        case Kind::Folder:
            return QStringLiteral("это папка");
        case Kind::NotAFile:
            return QStringLiteral("это не обычный файл");
        case Kind::System:
            break;
    }
    switch (p.error) {
        case ENOSPC:
            return QStringLiteral("на диске нет места");
        case EDQUOT:
            return QStringLiteral("исчерпана квота диска");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав на запись");
        case EROFS:
            return QStringLiteral("диск открыт только для чтения");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("нет такой папки");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя");
        // A code without wording of its own is still shown by its number, so the cause is not
        // lost.
        default:
            return QStringLiteral("ошибка записи (код %1)").arg(p.error);
    }
}

std::optional<files::WriteProblem> WriteHtmlPdf(const QString& html, const QString& path, const QString& title,
                                                bool landscape) {
    // The whole document in memory first: the file is then written whole or not at all,
    // every write checked, never half a file over a good one.
    QByteArray pdf;
    {
        // These locals live in an inner scope: the document, the writer and the buffer are
        // destroyed, in that order, before pdf is read below.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Page size and orientation must be set before print, which lays the text out for the
        // device's page as it is then.
        writer.setPageSize(QPageSize(QPageSize::A4));
        if (landscape) writer.setPageOrientation(QPageLayout::Landscape);
        writer.setTitle(title);
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(&writer);
    }
    // The view carries an explicit length because PDF data may contain zero bytes.
    return files::WriteWhole(path.toStdString(), std::string_view(pdf.constData(), pdf.size()));
}

std::optional<files::WriteProblem> WriteResultPdf(const ResultDocument& d, const QString& path) {
    return WriteHtmlPdf(ResultHtml(d), path, QStringLiteral("Луновид"), false);
}

}  // namespace lunovid::report
