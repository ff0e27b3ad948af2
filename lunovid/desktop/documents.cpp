// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "lunovid/desktop/desktop_entry.h"

namespace lunovid::desktop {

// Hands PDF files and addresses to the programs the desktop has for them. OpenThroughDesktop
// passes a local file to OpenPdf, which checks it, asks xdg-mime for the default viewer and starts
// that from its desktop entry; other addresses go to xdg-open once xdg-mime has named a program,
// or to Qt when the tools cannot be asked. Programs are started detached, so success means
// started, not that the document was shown.
bool IsPdfFile(const QString& path) {
    QFile file(path);
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && QFileInfo(path).isFile() &&
           file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

namespace {

// The desktop entry id of the default program for a type, as xdg-mime names it; empty
// when it names none or cannot be asked.
QString DefaultProgram(const QString& xdgMime, const QString& type) {
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    // The wait also fails when xdg-mime could not be started. After the kill a second wait lets
    // the process end before query is destroyed.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
    // One id, or several separated by ';' of which the first counts.
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0).trimmed();
}

}  // namespace

bool OpenPdf(const QString& path) {
    if (!IsPdfFile(path)) return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    // No default program gives an empty id, which FindDesktopEntry answers with an empty path,
    // tested below.
    const QString entryFile = FindDesktopEntry(DefaultProgram(xdgMime, QStringLiteral("application/pdf")));
    QFile entry(entryFile);
    if (entryFile.isEmpty() || !entry.open(QIODevice::ReadOnly)) return false;
    // The absolute path does not depend on the viewer's working folder, and its leading slash
    // keeps it from being read as an option.
    const std::optional<QStringList> command =
        CommandForFile(entry.read(1024 * 1024), entryFile, QFileInfo(path).absoluteFilePath());
    if (!command) return false;
    return QProcess::startDetached(command->first(), command->mid(1));
}

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

bool OpenThroughDesktop(const QUrl& url) {
    if (url.isLocalFile()) return OpenPdf(url.toLocalFile());
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgMime.isEmpty() || xdgOpen.isEmpty()) return QDesktopServices::openUrl(url);
    const QString type = QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        // No answer in time leaves the choice to Qt, while an answer that names no program returns
        // false below.
        return QDesktopServices::openUrl(url);
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 ||
        query.readAllStandardOutput().trimmed().isEmpty()) {
        return false;
    }
    return QProcess::startDetached(xdgOpen, {url.toString(QUrl::FullyEncoded)});
}

QString PdfTarget(const QString& chosen, const std::function<bool(const QString&)>& replace) {
    // The suffix is whatever follows the last dot: "chart" becomes chart.pdf, but "chart 1.2"
    // counts as having one and stays.
    if (!QFileInfo(chosen).suffix().isEmpty()) return chosen;
    const QString target = chosen + QStringLiteral(".pdf");
    if (QFileInfo::exists(target) && !replace(target)) return {};
    return target;
}

}  // namespace lunovid::desktop
