// SPDX-License-Identifier: GPL-3.0-or-later
// The link at the bottom right of the calculator: the maker's web address from the
// settings (site/url), or without one "О программе", the program's own document about
// itself, shown in the program's own PDF window where the desktop has no PDF viewer.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "lunovid/app/controls.h"
#include "lunovid/desktop/pdf_viewer.h"

class QLabel;
class QWidget;

namespace lunovid::app {

class SiteLink : public QObject {
    Q_OBJECT
public:
    // The link at its place on page; window owns the program's own PDF windows.
    // openUrl hands a file or an address to the desktop: false when nothing there can
    // open it.
    SiteLink(QWidget* page, QWidget* window, const QString& dataDir,
             std::function<std::unique_ptr<QSettings>()> settings, std::function<bool(const QUrl&)> openUrl,
             Messenger showMessage);

    void Open();
    // The program's own window of a PDF document, when it shows one.
    desktop::PdfViewer* DocumentWindow(const QString& path) const { return pdfWindows_.Find(path); }

private:
    QString Address() const;
    QString AboutDocument() const;

    QString dataDir_;
    std::function<std::unique_ptr<QSettings>()> settings_;
    std::function<bool(const QUrl&)> openUrl_;
    Messenger showMessage_;
    desktop::PdfWindows pdfWindows_;
    QLabel* link_;  // Label7
};

}  // namespace lunovid::app
