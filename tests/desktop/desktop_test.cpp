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

#include "lunovid/desktop/desktop_entry.h"
#include "lunovid/desktop/program_start.h"
#include "lunovid/desktop/window_slot.h"

using namespace lunovid::desktop;

// Runs the shared desktop helpers against real Qt widgets, temporary folders and literal desktop
// entries, comparing exact results. Qt Test calls the private slots in the order they are
// declared; a slot whose name ends in _data fills a table, and its namesake then runs once per
// row. The Russian set up on the application at the start is shared state that the size and file
// dialog cases depend on. The window and desktop entry cases build their own folders, and the last
// one also changes the process environment while it runs.
class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, when QTEST_MAIN has already created the
    // application that qApp points to.
    void initTestCase() { SpeakRussian(*qApp); }

    // Units step by 1024 with two decimals and a decimal comma: 3000 / 1024 = 2.9297 gives "2,93
    // КБ", and 5000000 / 1048576 = 4.768 gives "4,77 МБ". 512 stays below the first step and is
    // shown whole.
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
        // The widget lookup below needs Qt's own dialog; a platform dialog would have no
        // "treeView" child to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The detail view is the one with size and type columns.
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* view = dialog.findChild<QTreeView*>("treeView");
        QVERIFY(view);
        QAbstractItemModel* model = view->model();
        // Finds a row by its displayed name, asking for the root index afresh on each call because
        // the model fills while the test waits; -1 means not listed yet.
        auto row = [&](const QString& name) -> int {
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < model->rowCount(root); ++r) {
                if (model->index(r, 0, root).data().toString() == name) return r;
            }
            return -1;
        };
        // QFileSystemModel reads folders in the background, so this keeps the event loop running
        // until both names appear or the wait times out.
        QTRY_VERIFY(row("гороскоп.pdf") >= 0 && row("папка") >= 0);
        const QModelIndex root = view->rootIndex();
        // Column 1 is the size and column 2 the type; the 3000 bytes written above must read as in
        // the size table.
        QCOMPARE(model->index(row("гороскоп.pdf"), 1, root).data().toString(), QString("2,93 КБ"));
        QCOMPARE(model->index(row("папка"), 2, root).data().toString(), QString("Папка"));
    }

    // The open windows of a program each hold their own number; a closed one frees it.
    void windowSlotsAreTakenInTurn() {
        QTemporaryDir dir;
        // Held by pointer so that its slot can be released in the middle of the test, while second
        // stays open.
        auto first = std::make_unique<WindowSlot>(dir.path(), "lunovid");
        WindowSlot second(dir.path(), "lunovid");
        // Another program name in the same folder counts from 0 by itself.
        WindowSlot other(dir.path(), "lunovid-start");
        QCOMPARE(first->Index(), 0);
        QCOMPARE(second.Index(), 1);
        QCOMPARE(other.Index(), 0);
        QVERIFY(second.Offset().x() > 0 && second.Offset().y() > 0);
        first.reset();
        // Number 1 is still held by second, so the new window takes the freed 0 and not 2.
        WindowSlot third(dir.path(), "lunovid");
        QCOMPARE(third.Index(), 0);
        // No folder to keep them in: every window is the first, nothing fails.
        QFile blocker(dir.filePath("a-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path runs through a regular file, so no folder can be created there.
        WindowSlot nowhere(dir.filePath("a-file/runtime"), "lunovid");
        QCOMPARE(nowhere.Index(), 0);
    }

    // A desktop entry's Exec as the desktop starts it, without a shell: quoted arguments,
    // the codes of a file, and entries that cannot be started so.
    void desktopEntryCommands_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("command");  // empty: refused
        const QByteArray head = "[Desktop Entry]\nName=Просмотр\nType=Application\n";
        const QString file = "/home/u/db/01 начало.pdf";
        // The same path as a URL: the space becomes %20 and each Cyrillic letter its two UTF-8
        // bytes, percent-encoded. %U expects this form, %f the plain path.
        const QString url = "file:///home/u/db/01%20%D0%BD%D0%B0%D1%87%D0%B0%D0%BB%D0%BE.pdf";
        QTest::newRow("a file") << head + "Exec=evince %U\n" << QStringList{"evince", url};
        QTest::newRow("a path") << head + "Exec=/usr/bin/atril --preview %f\n"
                                << QStringList{"/usr/bin/atril", "--preview", file};
        // The entry holds two backslashes before each inner quote. Reading the value turns them
        // into one, and unquoting the argument then turns backslash and quote into a bare quote. A
        // code inside a word is replaced in place, and %% yields a single percent sign.
        QTest::newRow("quoted, escaped") << head + "Exec=\"/opt/my viewer/bin\" \"--title=a \\\\\"b\\\\\"\" --x=%f %%\n"
                                         << QStringList{"/opt/my viewer/bin", "--title=a \"b\"", "--x=" + file, "%"};
        QTest::newRow("no code: the file at the end") << head + "Exec=okular\n" << QStringList{"okular", file};
        // %c gives the Name, %k the path of the entry itself, and %i expands to two arguments,
        // --icon and the Icon value.
        QTest::newRow("name, entry and icon") << head + "Icon=v\nExec=v %c %k %i %F\n"
                                              << QStringList{"v", "Просмотр", "/e/v.desktop", "--icon", "v", file};
        // The dropped codes leave no empty arguments behind.
        QTest::newRow("codes out of use") << head + "Exec=v %d %m %f\n" << QStringList{"v", file};
        // An Exec before the main group and one after it must both be ignored.
        QTest::newRow("other groups are not read")
            << QByteArray("[Desktop Action x]\nExec=rm -rf %f\n") + head + "Exec=v %f\n[Other]\nExec=w\n"
            << QStringList{"v", file};
        QTest::newRow("in a terminal") << head + "Terminal=true\nExec=v %f\n" << QStringList{};
        QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nURL=https://x\nExec=v %f\n")
                                << QStringList{};
        QTest::newRow("no Exec") << head << QStringList{};
        QTest::newRow("an open quote") << head + "Exec=\"v %f\n" << QStringList{};
        QTest::newRow("no group") << QByteArray("Type=Application\nExec=v %f\n") << QStringList{};
    }
    void desktopEntryCommands() {
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, command);
        // A refusal comes back as an empty optional, turned here into the empty list that the
        // refused rows expect.
        const auto got = CommandForFile(entry, "/e/v.desktop", "/home/u/db/01 начало.pdf");
        QCOMPARE(got.value_or(QStringList{}), command);
    }

    // The entry of an id: in XDG_DATA_HOME before XDG_DATA_DIRS, in a subfolder of
    // applications/ by its prefix, none when the first one found is hidden.
    void desktopEntriesAreFoundById() {
        QTemporaryDir home, system;
        // QVERIFY returns from the enclosing function on failure, so the lambda must return void.
        // The file is flushed and closed when f goes out of scope.
        auto write = [](const QString& path, const QByteArray& text) {
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write(system.filePath("applications/org.v.desktop"), "[Desktop Entry]\nExec=v\n");
        write(system.filePath("applications/kde/okular.desktop"), "[Desktop Entry]\nExec=okular\n");
        // The hidden entry in the home folder shadows the usable one of the same id in the system
        // folder.
        write(home.filePath("applications/hidden.desktop"), "[Desktop Entry]\nHidden=true\n");
        write(system.filePath("applications/hidden.desktop"), "[Desktop Entry]\nExec=h\n");
        // Kept so that both variables can be put back after the lookups.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME"), dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        qputenv("XDG_DATA_DIRS", system.path().toUtf8());
        QCOMPARE(FindDesktopEntry("org.v.desktop"), system.filePath("applications/org.v.desktop"));
        // The dash in the id stands for the subfolder: kde-okular.desktop is found as
        // kde/okular.desktop.
        QCOMPARE(FindDesktopEntry("kde-okular.desktop"), system.filePath("applications/kde/okular.desktop"));
        QCOMPARE(FindDesktopEntry("hidden.desktop"), QString());
        QCOMPARE(FindDesktopEntry("none.desktop"), QString());
        // Seen from applications/, this path leads to an existing entry, yet an id that climbs out
        // of the folder finds nothing.
        QCOMPARE(FindDesktopEntry("../applications/org.v.desktop"), QString());
        qputenv("XDG_DATA_HOME", dataHome);
        qputenv("XDG_DATA_DIRS", dataDirs);
    }
};

// Creates the QApplication that the dialog needs and runs the slots. The class is declared in a
// .cpp file, so its moc output has to be included below.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
