// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

#include "launcher.h"
#include "lunovid/desktop/pdf_viewer.h"

using lunovid::start::TForm1;

namespace {
bool Alive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }
}  // namespace

class StartTest : public QObject {
    Q_OBJECT
    const QString dist_ = QStringLiteral(LUNOVID_DIST);

private slots:
    void eachButtonOpensItsDocument() {
        TForm1 form(dist_);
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

    void pictureOpensDocument8OnClickAndDoubleClick() {
        TForm1 form(dist_);
        QStringList opened;
        form.openDocument = [&](const QString& path) {
            opened << QFileInfo(path).fileName();
            return true;
        };
        auto* image = form.findChild<QWidget*>("Image1");
        QTest::mouseClick(image, Qt::LeftButton);
        QCOMPARE(opened, QStringList{"08-o-programme.pdf"});
        opened.clear();
        // What a real double click delivers: press, release, double click, release.
        const QPointF at(10, 10);
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, image->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(image, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        // Once for the first click and once for the double click.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], QString("08-o-programme.pdf"));
    }

    // Nothing happens in silence: a missing document or calculator gets a message, and
    // a desktop without a PDF viewer gets the launcher's own.
    void saysWhatIsMissingAndShowsPdfItself() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("db");
        QFile::copy(dist_ + "/db/documents.ini", dir.path() + "/db/documents.ini");
        QFile::copy(dist_ + "/db/01-nachalo.pdf", dir.path() + "/db/01-nachalo.pdf");
        TForm1 form(dir.path());
        QStringList shown;
        form.showMessage = [&](const QString& m) { shown << m; };
        form.openDocument = [](const QString&) { return false; };  // no PDF viewer here
        QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("02-lunnye-dni.pdf"), qPrintable(shown[0]));
        QTest::mouseClick(form.findChild<QPushButton*>("Button9"), Qt::LeftButton);
        auto* viewer = form.findChild<lunovid::desktop::PdfViewer*>("PdfViewer");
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

    void missingDocumentOpensNothing() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("db");
        QFile::copy(dist_ + "/db/documents.ini", dir.path() + "/db/documents.ini");
        TForm1 form(dir.path());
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
        TForm1 form(dir.path());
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
        auto* form = new TForm1(dist_);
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
            QVERIFY(ppm.waitForFinished(30000));
            QVERIFY2(ppm.exitCode() == 0, qPrintable(name + ppm.readAllStandardError()));
            QVERIFY(!QDir(out.path()).entryList({"page*.png"}).isEmpty());
            QProcess text;
            text.start("pdftotext", {path, "-"});
            QVERIFY(text.waitForFinished(30000));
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
