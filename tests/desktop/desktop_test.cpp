// SPDX-License-Identifier: GPL-3.0-or-later
// What the two windowed programs share: Qt's words in Russian, and the places of their
// windows.
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "lunovid/desktop/program_start.h"
#include "lunovid/desktop/window_slot.h"

using namespace lunovid::desktop;

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SpeakRussian(*qApp); }

    void fileSizesInRussian_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bytes") << qint64(512) << "512 байт";
        QTest::newRow("kilobytes") << qint64(3000) << "2,93 КБ";
        QTest::newRow("megabytes") << qint64(5000000) << "4,77 МБ";
        QTest::newRow("gigabytes") << qint64(7000000000) << "6,52 ГБ";
    }
    void fileSizesInRussian() {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(FileSizeText(bytes), shown);
    }

    // Qt's own file dialog as the user sees it: a folder is "Папка", a size in КБ.
    void fileDialogSpeaksRussian() {
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QString("Папка"));
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("папка");
        QFile file(dir.filePath("гороскоп.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
        file.close();
        QFileDialog dialog(nullptr, "Сохранить", dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* view = dialog.findChild<QTreeView*>("treeView");
        QVERIFY(view);
        QAbstractItemModel* model = view->model();
        auto row = [&](const QString& name) -> int {
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                if (model->index(r, 0, root).data().toString() == name) return r;
            }
            return -1;
        };
        QTRY_VERIFY(row("гороскоп.pdf") >= 0 && row("папка") >= 0);
        const QModelIndex root = view->rootIndex();
        QCOMPARE(model->index(row("гороскоп.pdf"), 1, root).data().toString(), QString("2,93 КБ"));
        QCOMPARE(model->index(row("папка"), 2, root).data().toString(), QString("Папка"));
    }

    // The open windows of a program each hold their own number; a closed one frees it.
    void windowSlotsAreTakenInTurn() {
        QTemporaryDir dir;
        auto first = std::make_unique<WindowSlot>(dir.path(), "lunovid");
        WindowSlot second(dir.path(), "lunovid");
        WindowSlot other(dir.path(), "lunovid-start");
        QCOMPARE(first->Index(), 0);
        QCOMPARE(second.Index(), 1);
        QCOMPARE(other.Index(), 0);
        QVERIFY(second.Offset().x() > 0 && second.Offset().y() > 0);
        first.reset();
        WindowSlot third(dir.path(), "lunovid");
        QCOMPARE(third.Index(), 0);
        // No folder to keep them in: every window is the first, nothing fails.
        QFile blocker(dir.filePath("a-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        WindowSlot nowhere(dir.filePath("a-file/runtime"), "lunovid");
        QCOMPARE(nowhere.Index(), 0);
    }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
