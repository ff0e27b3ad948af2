// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_start.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <iostream>
#include <string>

namespace lunovid::desktop {

namespace {

// The words that Debian's Russian translation of Qt leaves in English.
class OwnWords : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No file is loaded into this translator, and Qt would take it for an empty one; its words are
    // in the table below.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        static const struct {
            const char* context;
            const char* source;
            const char* russian;
        } kWords[] = {
            {"QAbstractFileIconProvider", "Folder", "Папка"},       {"QAbstractFileIconProvider", "Drive", "Диск"},
            {"QAbstractFileIconProvider", "File", "Файл"},          {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
            {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
        };
        if (!context || !source) return {};
        for (const auto& w : kWords) {
            if (std::strcmp(context, w.context) == 0 && std::strcmp(source, w.source) == 0) {
                return QString::fromUtf8(w.russian);
            }
        }
        // A null string means no answer, and Qt then asks the translator installed before this
        // one.
        return {};
    }
};

// Qt's file dialog takes its sizes from the locale's data, which has the units in
// English for Russian too: the size column is written here.
class RussianSizes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Column 1 of QFileSystemModel is the size. Folders, the other columns and the other roles
        // keep the model's own answer.
        if (files && role == Qt::DisplayRole && index.column() == 1) {
            const QModelIndex source = mapToSource(index);
            if (!files->isDir(source)) return FileSizeText(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

class FileDialogSizes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of all its objects, so the cheap
        // test of the type comes first. A dialog that already has a proxy model keeps it, which
        // also covers one shown a second time.
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->proxyModel()) {
                dialog->setProxyModel(new RussianSizes(dialog));
            }
        }
        // The event goes on to the dialog, which still has to show itself.
        return false;
    }
};

}  // namespace

// The first argument that matches decides, and those before it are passed over without complaint.
std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const char* versionLine, const char* helpText) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* text = a == "--version" ? versionLine : (a == "--help" || a == "-h") ? helpText : nullptr;
        if (text) {
            std::cout << text;
            // Flushed here so that a failed write, as on a full disk, is seen and gives exit
            // status 1.
            return std::cout.flush() ? 0 : 1;
        }
    }
    return std::nullopt;
}

QString FileSizeText(qint64 bytes) {
    static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (bytes < 1024) return russian.toString(bytes) + QStringLiteral(" байт");
    double value = bytes / 1024.0;
    int unit = 0;
    // Stops at the last unit, so the index stays inside the table: 5242880 bytes become 5120, then
    // 5.00 with unit 1, while 2048 ТБ stay in ТБ.
    while (value >= 1024.0 && unit + 1 < int(std::size(kUnits))) {
        value /= 1024.0;
        ++unit;
    }
    return russian.toString(value, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

void SpeakRussian(QApplication& app) {
    auto* qtRussian = new QTranslator(&app);
    // When the translation cannot be loaded, Qt's words stay as they are, and the application
    // still owns the unused translator.
    if (qtRussian->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(qtRussian);
    }
    // Installed last, so asked first; it answers only for its own few words.
    app.installTranslator(new OwnWords(&app));
    app.installEventFilter(new FileDialogSizes(&app));
}

}  // namespace lunovid::desktop
