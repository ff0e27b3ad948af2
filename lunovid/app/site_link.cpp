// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_link.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "lunovid/desktop/documents.h"

namespace lunovid::app {

namespace {

// At the bottom right of the page, in pixels.
constexpr QRect kLink(760, 490, 180, 16);

}  // namespace

SiteLink::SiteLink(QWidget* page, QWidget* window, const QString& dataDir,
                   std::function<std::unique_ptr<QSettings>()> settings, std::function<bool(const QUrl&)> openUrl,
                   Messenger showMessage)
    : QObject(page),
      dataDir_(dataDir),
      settings_(std::move(settings)),
      openUrl_(std::move(openUrl)),
      showMessage_(std::move(showMessage)),
      pdfWindows_(window) {
    const QString site = Address();
    link_ = Place<QLabel>(page, "Label7", kLink);
    link_->setTextFormat(Qt::RichText);
    // Without a maker's site in the settings the link opens the program's own document.
    const QString linkText = site.isEmpty() ? QStringLiteral("О программе") : site;
    link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(linkText.toHtmlEscaped()));
    link_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = window->font();
    bold.setBold(true);
    link_->setFont(bold);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setToolTip(site.isEmpty() ? QStringLiteral("открыть документ «О программе»")
                                     : QStringLiteral("перейти на сайт ") + site);
    connect(link_, &QLabel::linkActivated, this, &SiteLink::Open);
}

QString SiteLink::Address() const { return settings_()->value(QStringLiteral("site/url")).toString().trimmed(); }

QString SiteLink::AboutDocument() const {
    // Document 8 of the launcher's list, as its picture opens it. Only a regular file is
    // read: a FIFO would hold the window up for ever.
    const QString listPath = QDir(dataDir_).filePath(QStringLiteral("db/documents.ini"));
    QString name;
    if (QFileInfo(listPath).isFile()) {
        const QSettings list(listPath, QSettings::IniFormat);
        name = QFileInfo(list.value(QStringLiteral("8/file")).toString()).fileName();
    }
    return QDir(dataDir_).filePath(QStringLiteral("db/") +
                                   (name.isEmpty() ? QStringLiteral("08-o-programme.pdf") : name));
}

void SiteLink::Open() {
    const QString site = Address();
    if (site.isEmpty()) {
        const QString about = AboutDocument();
        if (!QFileInfo(about).isFile()) {
            return showMessage_(QStringLiteral("Документ «О программе» не найден: нет файла %1").arg(about));
        }
        if (!desktop::IsPdfFile(about)) {
            return showMessage_(
                QStringLiteral("Документ «О программе» не открыт: файл %1 не является документом PDF").arg(about));
        }
        // The program's own window when the desktop has no PDF viewer.
        if (pdfWindows_.Find(about) || !openUrl_(QUrl::fromLocalFile(about))) {
            if (pdfWindows_.Show(about)) return;
            showMessage_(QStringLiteral("Документ %1 не удалось открыть: на компьютере не найдена программа для "
                                        "просмотра PDF, а сам файл не читается как PDF")
                             .arg(about));
        }
        return;
    }
    // Only a web address: anything else in the settings (file:, a program's scheme) could
    // open or run what the user never meant to.
    const QUrl url(site, QUrl::StrictMode);
    if (!desktop::IsWebAddress(url)) {
        return showMessage_(QStringLiteral("Адрес «%1» из настроек не открыт: открываются только адреса, которые "
                                           "начинаются с https:// или http://")
                                .arg(site));
    }
    if (!openUrl_(url)) {
        showMessage_(QStringLiteral("Не удалось открыть адрес %1: на компьютере не найдена программа для "
                                    "просмотра веб-страниц")
                         .arg(site));
    }
}

}  // namespace lunovid::app
