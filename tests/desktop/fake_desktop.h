// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop of the tests' own: xdg-mime names a program for PDF documents and for web
// addresses, or none, as the test says; xdg-open only notes what it was given.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

class FakeDesktop {
public:
    // Empty names: the desktop has no program for that type.
    FakeDesktop(const QString& pdfViewer, const QString& browser) : path_(qgetenv("PATH")) {
        Write("xdg-mime", QStringLiteral("#!/bin/sh\n"
                                         "case \"$3\" in\n"
                                         "  application/pdf) printf '%1' ;;\n"
                                         "  x-scheme-handler/http*) printf '%2' ;;\n"
                                         "esac\n")
                              .arg(pdfViewer.isEmpty() ? QString() : pdfViewer + "\\n",
                                   browser.isEmpty() ? QString() : browser + "\\n"));
        Write("xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(dir_.filePath("opened")));
        qputenv("PATH", dir_.path().toUtf8() + ":" + path_);
    }
    ~FakeDesktop() { qputenv("PATH", path_); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // What xdg-open was given, waiting a little for the detached process to write it.
    QStringList Opened(int expected) const {
        for (int i = 0; i < 50; ++i) {
            if (Read().size() >= expected) break;
            QThread::msleep(20);
        }
        return Read();
    }

private:
    QStringList Read() const {
        QFile f(dir_.filePath("opened"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void Write(const char* name, const QString& text) {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir_;
    QByteArray path_;
};
