// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include "fake_desktop.h"
#include "launcher.h"
#include "lunovid/desktop/pdf_viewer.h"

using lunovid::desktop::PdfViewer;
using lunovid::start::Launcher;

namespace {
// How long a test waits for a program that answers within a second or two: only a hang
// takes this long, however busy the machine.
constexpr int kHangMs = 120000;
bool Alive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }
}  // namespace

class StartTest : public QObject {
    Q_OBJECT
    const QString dist_ = QStringLiteral(LUNOVID_DIST);
    QTemporaryDir runtime_;

    // A launcher folder of the test's own: db/ with the document list and the given files.
    static void MakeFolder(const QString& folder, const QStringList& documents, const QString& dist) {
        QDir(folder).mkpath("db");
        QFile::copy(dist + "/db/documents.ini", folder + "/db/documents.ini");
        for (const QString& d : documents) QFile::copy(dist + "/db/" + d, folder + "/db/" + d);
    }
    // What a real double click delivers: press, release, double click, release.
    static void DoubleClick(QWidget* w) {
        const QPointF at(10, 10);
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }

private slots:
    void initTestCase() {
        // The window places of the tests' own, never the user's.
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    void eachButtonOpensItsDocument() {
        Launcher form(dist_);
        QStringList opened;
        form.openDocument = [&](const QString& path) {
            opened << QFileInfo(path).fileName();
            return true;
        };
        const char* buttons[] = {"Button9", "Button2", "Button5", "Button3", "Button7", "Button8", "Button6"};
        for (const char* b : buttons) QTest::mouseClick(form.findChild<QPushButton*>(b), Qt::LeftButton);
        QCOMPARE(opened, (QStringList{"01-nachalo.pdf", "02-lunnye-dni.pdf", "03-miry-i-krugi.pdf", "04-raschet.pdf",
                                      "05-mesta.pdf", "06-voprosy.pdf", "07-lunovid.pdf"}));
        QCOMPARE(form.findChild<QPushButton*>("Button6")->text(), QString("Луновид"));
        QCOMPARE(form.findChild<QPushButton*>("Button4")->text(), QString("Расчет гороскопа"));
    }

    // A click or a double click on the picture opens document 8 once.
    void pictureOpensDocument8OnClickAndDoubleClick() {
        Launcher form(dist_);
        QStringList opened;
        form.openDocument = [&](const QString& path) {
            opened << QFileInfo(path).fileName();
            return true;
        };
        auto* image = form.findChild<QWidget*>("Image1");
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(opened, QStringList{"08-o-programme.pdf"});
        opened.clear();
        DoubleClick(image);
        QCOMPARE(opened, QStringList{"08-o-programme.pdf"});
        // A press that ends off the picture is no click.
        opened.clear();
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(image->width() + 20, 5));
        QVERIFY(opened.isEmpty());
    }

    // The launcher's own document window: one per document, raised when asked for again.
    void oneWindowPerDocument() {
        Launcher form(dist_);
        form.openDocument = [](const QString&) { return false; };
        auto* image = form.findChild<QWidget*>("Image1");
        DoubleClick(image);
        QCOMPARE(form.findChildren<PdfViewer*>().size(), 1);
        QTest::mouseClick(image, Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QCOMPARE(form.findChildren<PdfViewer*>().size(), 2);
        // Windows of different documents do not lie exactly on one another.
        const auto viewers = form.findChildren<PdfViewer*>();
        QVERIFY(viewers[0]->pos() != viewers[1]->pos());
    }

    // Reading keys scroll the pages wherever the focus is; Ctrl and the wheel zoom.
    void documentWindowScrollsWithTheKeys() {
        Launcher form(dist_);
        form.openDocument = [](const QString&) { return false; };
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        PdfViewer* viewer = form.DocumentWindow(dist_ + "/db/01-nachalo.pdf");
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QScrollBar* bar = viewer->Pages()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        const int page = bar->value();
        QVERIFY(page > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(bar->value() > page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        // The same keys with the focus on a button.
        auto* zoomIn = viewer->findChild<QPushButton*>("zoomIn");
        zoomIn->setFocus(Qt::TabFocusReason);
        QTest::keyClick(zoomIn, Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        // Ctrl and the wheel: larger away from the user, smaller towards.
        const double zoom = viewer->Zoom();
        QWidget* pages = viewer->Pages()->viewport();
        auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            const QPointF at(50, 50);
            QWheelEvent e(at, pages->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
            QApplication::sendEvent(pages, &e);
        };
        wheel(120, Qt::ControlModifier);
        QVERIFY(viewer->Zoom() > zoom);
        wheel(-120, Qt::ControlModifier);
        QCOMPARE(viewer->Zoom(), zoom);
        wheel(-120, Qt::NoModifier);  // the wheel alone scrolls
        QCOMPARE(viewer->Zoom(), zoom);
        // The window lies within the screen.
        QVERIFY(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
    }

    // A desktop that names no PDF viewer: the launcher shows the document itself; with
    // one, that viewer gets it, started as its desktop entry says, never through xdg-open
    // (which would go by the file's name).
    void asksTheDesktopForAPdfViewer() {
        const QString first = QFileInfo(dist_ + "/db/01-nachalo.pdf").canonicalFilePath();
        {
            FakeDesktop desktop({}, {});
            Launcher form(dist_);
            QStringList shown;
            form.showMessage = [&](const QString& m) { shown << m; };
            QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
            PdfViewer* viewer = form.DocumentWindow(first);
            QVERIFY(viewer && viewer->isVisible());
            QVERIFY(desktop.Opened(0).isEmpty());
            QVERIFY(shown.isEmpty());
        }
        {
            FakeDesktop desktop("org.gnome.Evince.desktop", {});
            Launcher form(dist_);
            QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
            QCOMPARE(desktop.Opened(1), QStringList{first});
            QVERIFY(!form.DocumentWindow(first));
        }
    }

    // Enter on a focused button presses it, as Space does.
    void enterPressesTheFocusedButton() {
        Launcher form(dist_);
        QStringList opened;
        form.openDocument = [&](const QString& path) {
            opened << QFileInfo(path).fileName();
            return true;
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* first = form.findChild<QPushButton*>("Button9");
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(opened, QStringList{"01-nachalo.pdf"});
        QTest::keyClick(first, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(opened, (QStringList{"01-nachalo.pdf", "02-lunnye-dni.pdf"}));
        auto* quit = form.findChild<QPushButton*>("Button1");
        quit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(quit, Qt::Key_Return);
        QVERIFY(!form.isVisible());
    }

    // The calculator is the launcher's own, never one found through the data folder.
    void startsOnlyItsOwnCalculator() {
        QTemporaryDir dir;
        MakeFolder(dir.path(), {}, dist_);
        QDir(dir.path()).mkpath("Lunovid");
        const QString stranger = dir.filePath("Lunovid/lunovid");
        QFile script(stranger);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(dir.filePath("ran")).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(lunovid::start::CalculatorPath(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()),
                 QString());
        QCOMPARE(lunovid::start::CalculatorPath(dist_), QDir(dist_).absoluteFilePath("Lunovid/lunovid"));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());  // the launcher started from that folder
        Launcher form(dir.path());
        QStringList shown;
        form.showMessage = [&](const QString& m) { shown << m; };
        QTest::mouseClick(form.findChild<QPushButton*>("Button4"), Qt::LeftButton);
        QDir::setCurrent(previous);
        QCOMPARE(form.LastStartedPid(), qint64(0));
        QTest::qWait(300);
        QVERIFY(!QFile::exists(dir.filePath("ran")));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(!shown[0].contains(dir.path()), qPrintable(shown[0]));
    }

    // Only a PDF, by its name and its content, goes to the desktop: a .desktop file, a
    // PDF named otherwise (the desktop goes by the name) or a text named .pdf in db/ gets
    // a message.
    void handsOnOnlyPdfDocuments_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a .desktop file") << "evil.desktop"
                                         << QByteArray(
                                                "[Desktop Entry]\nType=Application\nExec=sh -c 'touch /tmp/x'\n");
        QTest::newRow("a PDF named .desktop")
            << "evil.desktop" << QByteArray("%PDF-1.4\n[Desktop Entry]\nType=Application\nExec=sh -c 'touch /tmp/x'\n");
        QTest::newRow("a desktop entry named .pdf")
            << "01-nachalo.pdf" << QByteArray("[Desktop Entry]\nType=Application\nExec=sh -c 'touch /tmp/x'\n");
        QTest::newRow("a script named .pdf") << "01-nachalo.pdf" << QByteArray("#!/bin/sh\ntouch /tmp/x\n");
        QTest::newRow("an empty file") << "01-nachalo.pdf" << QByteArray();
    }
    void handsOnOnlyPdfDocuments() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        MakeFolder(dir.path(), {}, dist_);
        QFile f(dir.filePath("db/" + file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QSettings list(dir.filePath("db/documents.ini"), QSettings::IniFormat);
        list.setValue("1/file", file);
        list.sync();
        Launcher form(dir.path());
        QStringList shown, opened;
        form.showMessage = [&](const QString& m) { shown << m; };
        form.openDocument = [&](const QString& path) {
            opened << path;
            return true;
        };
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        QVERIFY(form.findChildren<PdfViewer*>().isEmpty());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("не является документом PDF"), qPrintable(shown[0]));
    }

    // Nothing happens in silence: a missing document or calculator gets a message, and
    // a desktop without a PDF viewer gets the launcher's own.
    void saysWhatIsMissingAndShowsPdfItself() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("db");
        QFile::copy(dist_ + "/db/documents.ini", dir.path() + "/db/documents.ini");
        QFile::copy(dist_ + "/db/01-nachalo.pdf", dir.path() + "/db/01-nachalo.pdf");
        Launcher form(dir.path());
        QStringList shown;
        form.showMessage = [&](const QString& m) { shown << m; };
        form.openDocument = [](const QString&) { return false; };  // no PDF viewer here
        QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("02-lunnye-dni.pdf"), qPrintable(shown[0]));
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        auto* viewer = form.findChild<PdfViewer*>("PdfViewer");
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(viewer->PageCount() >= 1);
        QVERIFY(viewer->findChild<QLabel*>("page1"));
        const double zoom = viewer->Zoom();
        QTest::mouseClick(viewer->findChild<QPushButton*>("zoomIn"), Qt::LeftButton);
        QVERIFY(viewer->Zoom() > zoom);
        QCOMPARE(shown.size(), 1);
        QTest::mouseClick(form.findChild<QPushButton*>("Button4"), Qt::LeftButton);
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[1].contains("Lunovid/lunovid"));
    }

    // FIFOs in the place of the launcher's pictures and documents: never opened (they
    // would wait for a writer), the documents said to be missing or no PDF.
    void fifosInDbAreNotOpened() {
        QTemporaryDir dir;
        MakeFolder(dir.path(), {}, dist_);
        for (const char* name : {"db/launcher-kolovrat.png", "db/launcher-moon.png", "db/01-nachalo.pdf"}) {
            QVERIFY(::mkfifo(dir.filePath(name).toLocal8Bit().constData(), 0600) == 0);
        }
        Launcher form(dir.path());
        QStringList shown;
        form.showMessage = [&](const QString& m) { shown << m; };
        int opened = 0;
        form.openDocument = [&](const QString&) { return ++opened > 0; };
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QCOMPARE(opened, 0);
        QCOMPARE(shown.size(), 1);
    }

    void missingDocumentOpensNothing() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("db");
        QFile::copy(dist_ + "/db/documents.ini", dir.path() + "/db/documents.ini");
        Launcher form(dir.path());
        QStringList shown;
        form.showMessage = [&](const QString& m) { shown << m; };
        int opened = 0;
        form.openDocument = [&](const QString&) { return ++opened > 0; };
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QCOMPARE(opened, 0);
        QTest::mouseClick(form.findChild<QPushButton*>("Button4"), Qt::LeftButton);  // no calculator here
        QCOMPARE(form.LastStartedPid(), qint64(0));
        QCOMPARE(shown.size(), 2);  // the document and the calculator, each named
    }

    // db/ may hold symbolic links: one into db/ opens, one that leads out of it does not.
    void opensOnlyWhatLiesInsideDb() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("db");
        QFile::copy(dist_ + "/db/documents.ini", dir.path() + "/db/documents.ini");
        QFile::copy(dist_ + "/db/02-lunnye-dni.pdf", dir.path() + "/db/real.pdf");
        QFile::link(dir.path() + "/db/real.pdf", dir.path() + "/db/01-nachalo.pdf");
        QFile::link("/etc/passwd", dir.path() + "/db/02-lunnye-dni.pdf");
        Launcher form(dir.path());
        form.showMessage = [](const QString&) {};
        QStringList opened;
        form.openDocument = [&](const QString& path) {
            opened << path;
            return true;
        };
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QCOMPARE(opened, QStringList{QFileInfo(dir.path() + "/db/real.pdf").canonicalFilePath()});
    }

    void startsTheCalculatorWhichOutlivesTheLauncher() {
        auto* form = new Launcher(dist_, nullptr, dist_);
        form->show();
        QTest::mouseClick(form->findChild<QPushButton*>("Button4"), Qt::LeftButton);
        const qint64 pid = form->LastStartedPid();
        QVERIFY(pid > 0);
        // A calculator without its data ends at once; this one must still be running.
        QTest::qWait(2000);
        QVERIFY(Alive(pid));
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath(),
                 QFileInfo(dist_).canonicalFilePath());
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        delete form;
        QTest::qWait(300);
        QVERIFY(Alive(pid));
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }

    void documentsAreRealPdfs() {
        const QStringList pdfs = QDir(dist_ + "/db").entryList({"*.pdf"}, QDir::Files, QDir::Name);
        QCOMPARE(pdfs.size(), 8);
        for (const QString& name : pdfs) {
            const QString path = dist_ + "/db/" + name;
            QProcess ppm;
            QTemporaryDir out;
            ppm.start("pdftoppm", {"-r", "20", "-png", path, out.path() + "/page"});
            QVERIFY(ppm.waitForFinished(kHangMs));
            QVERIFY2(ppm.exitCode() == 0, qPrintable(name + ppm.readAllStandardError()));
            QVERIFY(!QDir(out.path()).entryList({"page*.png"}).isEmpty());
            QProcess text;
            text.start("pdftotext", {path, "-"});
            QVERIFY(text.waitForFinished(kHangMs));
            const QString content = QString::fromUtf8(text.readAllStandardOutput());
            const int words = content.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).size();
            QVERIFY2(words > 250, qPrintable(QString("%1: %2 words").arg(name).arg(words)));
            // The PDF carries its source's heading.
            QFile md(QStringLiteral(LUNOVID_DOCS_SRC "/") + QFileInfo(name).completeBaseName() + ".md");
            QVERIFY(md.open(QIODevice::ReadOnly));
            const QString heading = QString::fromUtf8(md.readLine()).remove('#').trimmed();
            QVERIFY2(content.simplified().contains(heading), qPrintable(name + ": " + heading));
        }
    }
};

QTEST_MAIN(StartTest)
#include "start_test.moc"
