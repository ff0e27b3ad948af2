// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop of the tests' own: xdg-mime names a program for PDF documents and for web
// addresses, or none, as the test says; the PDF viewer's desktop entry starts a script
// that notes the file it was given, and xdg-open notes what it was given as such.
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

class FakeDesktop {
public:
    // Empty names: the desktop has no program for that type.
    FakeDesktop(const QString& pdfViewer, const QString& browser)
        : path_(qgetenv("PATH")),
          dataHome_(qgetenv("XDG_DATA_HOME")),
          hadDataHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        Write("xdg-mime", QStringLiteral("#!/bin/sh\n"
                                         "case \"$3\" in\n"
                                         "  application/pdf) printf '%1' ;;\n"
                                         "  x-scheme-handler/http*) printf '%2' ;;\n"
                                         "esac\n")
                              .arg(pdfViewer.isEmpty() ? QString() : pdfViewer + "\\n",
                                   browser.isEmpty() ? QString() : browser + "\\n"));
        Write("xdg-open",
              QStringLiteral("#!/bin/sh\nprintf 'xdg-open %s\\n' \"$1\" >> '%1'\n").arg(dir_.filePath("opened")));
        // The viewer's name has a space: its entry quotes it.
        Write("pdf viewer", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$2\" >> '%1'\n").arg(dir_.filePath("opened")));
        if (!pdfViewer.isEmpty()) {
            QDir(dir_.path()).mkpath("applications");
            Write(qPrintable("applications/" + pdfViewer),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"%1\" --page=1 %f\n")
                      .arg(dir_.filePath("pdf viewer")));
        }
        qputenv("PATH", dir_.path().toUtf8() + ":" + path_);
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    }
    ~FakeDesktop() {
        qputenv("PATH", path_);
        if (hadDataHome_) {
            qputenv("XDG_DATA_HOME", dataHome_);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // What the viewer was given ("xdg-open FILE" for what went through xdg-open), waiting
    // for the detached processes to write it: a loaded machine may take seconds to start
    // them.
    QStringList Opened(int expected) const {
        const QDeadlineTimer deadline(60000);
        while (Read().size() < expected && !deadline.hasExpired()) QThread::msleep(20);
        return Read();
    }

private:
    QStringList Read() const {
        QFile f(dir_.filePath("opened"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void Write(const char* name, const QString& text) {
        QFile f(dir_.filePath(QString::fromUtf8(name)));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir_;
    QByteArray path_;
    QByteArray dataHome_;
    bool hadDataHome_;
};
