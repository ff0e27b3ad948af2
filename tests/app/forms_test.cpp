// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include "fake_desktop.h"
#include "fixture.h"
#include "lunovid/app/date_field.h"
#include "lunovid/app/main_window.h"
#include "lunovid/app/month_view.h"
#include "lunovid/app/time_field.h"
#include "lunovid/app/viewer.h"
#include "lunovid/app/zone_spin_box.h"
#include "lunovid/lunar/limits.h"
#include "lunovid/places/atlas.h"
#include "lunovid/places/atlas_sqlite.h"

#include <QDialog>

#include <sys/stat.h>

using namespace lunovid::app;
namespace desktop = lunovid::desktop;
namespace test = lunovid::test;

// The tests' own "now": no test reads the real clock.
const QDateTime kNow(QDate(2024, 5, 17), QTime(14, 23));

// The ranges as the messages quote them, from the domain's limits.
const QString kLunarDays =
    QString("от %1 до %2").arg(lunovid::lunar::kFirstLunarDay).arg(lunovid::lunar::kLastLunarDay);
// One arg() fills both %1 places, so the two ends of the range come from the same limit and the
// text follows if the limit changes.
const QString kLatitudes = QString("между -%1 и %1 градусами").arg(lunovid::lunar::kMaxLatitudeDeg);
const QString kLongitudes = QString("между -%1 и %1 градусами").arg(lunovid::lunar::kMaxLongitudeDeg);

// Drives the calculator window as a user does, by clicks and keys, and reads back its controls,
// messages and files. QTest runs the private slots in the order they are declared, with init and
// cleanup around each function and each data row. The data folder dir_ is shared by the whole run,
// so a test that adds a file or a setting there removes it again if another test depends on its
// absence.
class FormsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Made anew by init and destroyed by cleanup, so no test sees the controls of the one before.
    std::unique_ptr<CalculatorWindow> form_;
    // What form_ or atlasForm_ told the user since init. Tests with windows of their own collect
    // into local lists instead, so as not to mix the two.
    QStringList messages_;

    // A fixed clock, and window places kept apart from the user's own.
    Environment Env() {
        // Each call returns a new Environment, but with the same slot folder, so windows made from
        // it know of one another; secondCalculatorOpensApart depends on this.
        Environment e;
        e.now = [] { return kNow; };
        e.windowSlots = dir_.filePath("runtime");
        return e;
    }
    // Focus and real key events need an active window. Tests that only set values or call Click
    // can do without showing the form.
    void ShowForm() {
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    // A click where the user clicks, then the keys.
    static void ClickAndType(QWidget* box, const QString& keys, int x = 6) {
        // The default x of 6 lands near the left edge, at the start of the text; the click gives
        // the focus that the keys then go to.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
        QTest::keyClicks(box, keys);
    }

    template <typename T>
    T* W(const char* name) {
        // A missing control ends the run with its name, since a null pointer would otherwise crash
        // in the middle of a test without saying which objectName was wrong.
        T* w = form_->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QString Result() { return W<QTextEdit>("RichEdit1")->toPlainText(); }
    // Takes the zone in whole hours and sets minutes, as the box counts them: 3 becomes 180, shown
    // as +03:00. The coordinates are text, so that a test can pass an empty one, a comma or a
    // point. The zone is set after date and time, because with a place picked the offset follows
    // those.
    void Birth(QDate date, QTime time, int zone, const QString& lat, const QString& lon) {
        W<DateField>("DateTimePicker1")->setDate(date);
        W<TimeField>("DateTimePicker2")->setTime(time);
        W<QSpinBox>("CSpinEdit1")->setValue(zone * 60);
        W<QLineEdit>("Edit2")->setText(lat);
        W<QLineEdit>("Edit3")->setText(lon);
    }
    void Click(const char* button) { QTest::mouseClick(W<QPushButton>(button), Qt::LeftButton); }

private slots:
    void initTestCase() {
        // Settings and Documents of the tests' own, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        // Must be in place before the first QSettings is made: the tests write and remove keys of
        // the program's settings, and this sends them to the temporary folder.
        qputenv("XDG_CONFIG_HOME", QDir(dir_.path()).filePath("config").toUtf8());
        // A fixed locale makes the results independent of the machine that runs the tests.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        test::MakeDataFolder(dir_.path());
    }
    void init() {
        messages_.clear();
        form_ = std::make_unique<CalculatorWindow>(
            dir_.path(), [this](const QString& m) { messages_ << m; }, Env());
        // Ready is false when the window did not find its data; failing here keeps that apart from
        // failures of the test itself.
        QVERIFY(form_->Ready());
    }
    void cleanup() {
        // The atlas window is closed here while its folder still exists; the folder goes when
        // AtlasWindow makes the next one or the run ends. Tests that never called AtlasWindow
        // reset an empty pointer.
        atlasForm_.reset();
        form_.reset();
    }

    // The result box as the window wrote it before its calculation moved into the domain:
    // the same texts, sizes, colours and weights, the check listings and messages too.
    void sameResultsAsBefore() {
        // One row is one calculation: date, time, offset in minutes, the three text boxes, the
        // listing's check box and a place to pick, or nullptr for none. The rows go through empty
        // and typed lunar days, both signs of offset and coordinate, and comma and point in the
        // numbers.
        struct Case {
            const char* date;
            const char* time;
            int zoneMinutes;
            const char *lat, *lon, *lunarDay;
            bool check;
            const char* place;
        } const cases[] = {
            {"08.03.1990", "12:00", 180, "55,75", "37,62", "", false, nullptr},
            {"08.03.1990", "12:00", 180, "55,75", "37,62", "", true, nullptr},
            {"08.03.1990", "12:00", 180, "55,75", "37,62", "7", false, nullptr},
            {"08.03.1990", "12:00", 180, "55,75", "37,62", "12", true, nullptr},
            {"01.01.2000", "00:00", 0, "0", "0", "", true, nullptr},
            {"31.12.2027", "23:59", 840, "-45.5", "170.25", "", true, nullptr},
            {"02.06.2027", "12:00", 420, "69.35", "88.2", "", true, nullptr},
            {"15.07.1985", "12:00", 240, "55,75", "37,62", "", false, nullptr},
            {"29.02.1904", "06:30", -300, "40.71", "-74.0", "", true, nullptr},
            {"10.10.2010", "03:15", 330, "22.57", "88.36", "", false, nullptr},
            {"21.06.2000", "23:59", 840, "85", "10", "", true, nullptr},
            {"05.05.1955", "17:45", -210, "47.56", "-52.71", "", false, nullptr},
            {"20.01.2091", "08:08", 60, "-33.9", "18.4", "", true, nullptr},
            {"14.11.1999", "13:41", 180, "55,75", "37,62", "", false, nullptr},
            {"08.03.1990", "12:00", 180, "", "", "", false, "Москва"},
            {"15.07.1985", "12:00", 0, "", "", "", true, "Москва"},
        };
        // Collects a transcript of all the cases, messages included, in the layout of the expected
        // file. A change in the order of the cases or in the markers below therefore needs a new
        // expected file.
        QString got;
        for (const Case& c : cases) {
            // A window of its own for each case, so that neither the text box nor the picked place
            // carries over to the next.
            CalculatorWindow form(
                dir_.path(), [&](const QString& m) { got += "MESSAGE " + m + "\n"; }, Env());
            form.findChild<DateField*>("DateTimePicker1")->setDate(QDate::fromString(c.date, "dd.MM.yyyy"));
            form.findChild<TimeField*>("DateTimePicker2")->setTime(QTime::fromString(c.time, "HH:mm"));
            form.findChild<QSpinBox*>("CSpinEdit1")->setValue(c.zoneMinutes);
            form.findChild<QLineEdit*>("Edit2")->setText(c.lat);
            form.findChild<QLineEdit*>("Edit3")->setText(c.lon);
            form.findChild<QLineEdit*>("Edit1")->setText(c.lunarDay);
            form.findChild<QCheckBox*>("CheckBox1")->setChecked(c.check);
            // Picked last, so that the place replaces the coordinates and the offset set above.
            // The last row relies on it: it starts with offset 0 and empty coordinates.
            if (c.place) form.PickPlace(QString::fromUtf8(c.place));
            QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
            // The arg() with several strings replaces its places in one pass, so a per cent sign
            // in a text could not be taken for a later place.
            got += QStringLiteral("### %1 %2 %3 %4 %5 %6 %7 %8\n")
                       .arg(c.date, c.time)
                       .arg(c.zoneMinutes)
                       .arg(c.lat, c.lon, c.lunarDay)
                       .arg(c.check)
                       .arg(c.place ? QString::fromUtf8(c.place) : QString());
            auto* edit = form.findChild<QTextEdit*>("RichEdit1");
            for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
                // A line's format is read from its first fragment. An empty line has no fragment,
                // and reading one would go past its end, so the block's own format is taken.
                const QTextCharFormat f = b.begin() != b.end() ? b.begin().fragment().charFormat() : b.charFormat();
                got += QStringLiteral("[%1 %2 %3] %4\n")
                           .arg(f.fontPointSize())
                           .arg(f.foreground().color().name())
                           .arg(f.fontWeight())
                           .arg(b.text());
            }
        }
        QFile expected(QStringLiteral(LUNOVID_TEST_DATA "/window_results.txt"));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        const QStringList want = QString::fromUtf8(expected.readAll()).split('\n');
        const QStringList have = got.split('\n');
        // Line by line first, so that a failure shows the two differing lines; the sizes are
        // compared after it, which catches lines missing or added at the end.
        for (int i = 0; i < std::min(want.size(), have.size()); ++i) QCOMPARE(have[i], want[i]);
        QCOMPARE(have.size(), want.size());
    }

    void startsWithItsControlsReset() {
        // These four show pictures of a result, and there is none yet.
        for (const char* b : {"Button3", "Button4", "Button5", "Button6"}) QVERIFY(!W<QPushButton>(b)->isEnabled());
        QVERIFY(W<QLineEdit>("Edit1")->text().isEmpty());
        QVERIFY(W<QLineEdit>("Edit2")->text().isEmpty());
        QVERIFY(Result().isEmpty());
        QVERIFY(W<QRadioButton>("RadioButton1")->isChecked());
        QCOMPARE(W<QComboBox>("ComboBox1")->count(), 4);
        // Both come from kNow, the clock handed in through Env, which proves that the window does
        // not ask the system for the time.
        QCOMPARE(W<DateField>("DateTimePicker1")->date(), kNow.date());
        QCOMPARE(W<TimeField>("DateTimePicker2")->text(), QString("14:23"));
        // The zone starts at this computer's own (TZ=Europe/Moscow for this test).
        QCOMPARE(W<QSpinBox>("CSpinEdit1")->value(), 180);
        QCOMPARE(W<QSpinBox>("CSpinEdit1")->text(), QString("+03:00"));
        QVERIFY(W<QLabel>("Label10")->text().endsWith("+ 3:00:00"));
        QCOMPARE(form_->windowTitle(), QString("Составление Славянского гороскопа в Мире Прави"));
    }

    void endsWithoutItsData() {
        // A copy of the program far from any data: it says on the terminal where it looked,
        // and in a window (that waits for the user) that the launcher comes first.
        QTemporaryDir empty;
        // The copy lies two folders down in an empty temporary folder, and is started from the top
        // of it, so that neither its own place nor the current one has a db/ beside it.
        QDir(empty.path()).mkpath("a/b");
        QVERIFY(QFile::copy(LUNOVID_EXE, empty.filePath("a/b/lunovid")));
        // The mode is set outright, so that the copy can be run whatever the original's
        // permissions were.
        QFile::setPermissions(empty.filePath("a/b/lunovid"), QFile::ReadOwner | QFile::ExeOwner);
        QProcess p;
        p.setWorkingDirectory(empty.path());
        p.start(empty.filePath("a/b/lunovid"), {});
        QVERIFY(p.waitForStarted());
        QByteArray said;
        const QDeadlineTimer hung(test::kHangMs);
        // Reads in steps of 100 ms until the path appears, the program ends or the time limit is
        // up. The output may come in pieces, so it is gathered and searched as a whole.
        while (!said.contains("db/atlas.ini") && p.state() == QProcess::Running && !hung.hasExpired()) {
            p.waitForReadyRead(100);
            said += p.readAllStandardError();
        }
        QVERIFY2(said.contains("db/atlas.ini"), said.constData());
        QVERIFY(!p.waitForFinished(500));  // the message is up
        // The program waits for its message to be closed and would not end by itself.
        p.kill();
        p.waitForFinished();

        // The assembled program started from any other folder finds its own data.
        QProcess own;
        own.setWorkingDirectory(empty.path());
        own.start(LUNOVID_EXE, {});
        QVERIFY(own.waitForStarted());
        // Still running after a second and a half, it has found its data although the current
        // folder is the empty one.
        QVERIFY(!own.waitForFinished(1500));
        own.kill();
        own.waitForFinished();

        QTemporaryDir noTable;
        // Here the data folder exists but lacks one table. The window is still constructed, says
        // so once through its message callback and reports Ready() as false, which its caller has
        // to check.
        test::MakeDataFolder(noTable.path(), {.tableT = false});
        QStringList shown;
        CalculatorWindow form(
            noTable.path(), [&](const QString& m) { shown << m; }, Env());
        QVERIFY(!form.Ready());
        QCOMPARE(shown, QStringList{"Вначале запускается start"});
    }

    // Blank text counts as empty: the rows use "", one space and two spaces. When both coordinates
    // are missing there is one message for the two, not one for each.
    void placeMessages_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << ""
                                    << "  "
                                    << "нет географических данных";
        QTest::newRow("latitude empty") << " "
                                        << "37"
                                        << "нет данных о широте";
        QTest::newRow("longitude empty") << "55"
                                         << ""
                                         << "нет данных о долготе";
    }
    void placeMessages() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, message);
        W<QLineEdit>("Edit1")->setText("7");  // a typed lunar day does not skip the check
        W<QLineEdit>("Edit2")->setText(lat);
        W<QLineEdit>("Edit3")->setText(lon);
        Click("Button1");
        // Comparing the whole list also proves that nothing else was said.
        QCOMPARE(messages_, QStringList{message});
        QVERIFY(!W<QPushButton>("Button3")->isEnabled());
    }

    void typedLunarDay_data() {
        QTest::addColumn<bool>("checkDates");
        QTest::newRow("without check dates") << false;
        QTest::newRow("with check dates") << true;
    }
    // Run with the check box off and on, as a typed lunar day leaves no astronomy to list: both
    // rows must give the same five lines.
    void typedLunarDay() {
        QFETCH(bool, checkDates);
        W<QCheckBox>("CheckBox1")->setChecked(checkDates);
        Birth(QDate(2001, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        W<QLineEdit>("Edit1")->setText("2");
        Click("Button1");
        QVERIFY(messages_.isEmpty());
        const QStringList lines = Result().split('\n');
        // The five lines are the birth, the sentence about the lunar day, the circle and world, a
        // fourth not compared here, and the lunar day itself. Other tests count from the first of
        // them: the circle is at + 2 and the lunar day at + 4.
        QCOMPARE(lines.size(), 5);  // no listing, whatever the check box says
        QCOMPARE(lines[0],
                 QString("Рождение: 08.03.2001 12:00, широта 55,75, долгота 37,62, разница с Гринвичем +03:00"));
        QCOMPARE(lines[1], QString(" вы указали, что расчетная дата является 2 лунным днем, что соответствует "));
        // Leading spaces are part of the text, 37 before the circle and 49 before the lunar day,
        // so trimming the lines would break this.
        QCOMPARE(lines[2], QString(37, ' ') + "Огненному кругу Среднего мира (Яви)");
        QCOMPARE(lines[4], QString(49, ' ') + "2 лунный день");
        QVERIFY(W<QPushButton>("Button3")->isEnabled());
    }

    // A box holding 0 is an empty box: the lunar day is computed.
    void zeroLunarDayIsComputed() {
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        W<QLineEdit>("Edit1")->setText("0");
        Click("Button1");
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        // Not 0 and not an error: noon of 8 March 1990 in Moscow falls in lunar day 11, a value
        // that several tests below use.
        QCOMPARE(form_->LastAnswer().LunarDay(), 11);
        // This wording stands for a computed day; a typed one gives "вы указали" instead.
        QVERIFY(Result().contains("расчетный период соответствует"));
    }

    void astronomyWithListings() {
        W<QCheckBox>("CheckBox1")->setChecked(true);
        // The longitude has a point and the latitude a comma: both are accepted, even in one
        // calculation.
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37.62");
        Click("Button1");
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('|')));
        const QStringList lines = Result().split('\n');
        // 16 lines of new moons (0 to 15, the last one blank), 43 of moonrises (16 to 58, again
        // with a blank end), the line of the birth (59) and four result lines (60 to 63): 64 in
        // all.
        QCOMPARE(lines.size(), 16 + 43 + 1 + 4);
        QCOMPARE(lines[0], QString("новолуния расчетного года"));
        QCOMPARE(lines[3], QString("25.02.1990 11:54:00"));
        QCOMPARE(lines[15], QString(" "));
        QCOMPARE(lines[16], QString("восходы лун от ближайшего новолуния"));
        QCOMPARE(lines[58], QString(" "));
        // The same answer as lunovid-cli: lunar day 11, "c" + "c" gives the middle world.
        QCOMPARE(form_->LastAnswer().LunarDay(), 11);
        QVERIFY(lines[59].startsWith("Рождение: 08.03.1990 12:00, "));
        QCOMPARE(lines[63], QString(49, ' ') + "11 лунный день");
        QCOMPARE(lines[61], QString(37, ' ') + "Огненному кругу Среднего мира (Яви)");

        // Sizes, colours and bold of the four result lines; the listing is plain.
        const int sizes[4] = {12, 16, 12, 15};
        const QColor colours[4] = {Qt::black, QColor(255, 0, 0), Qt::black, QColor(255, 0, 255)};
        // Block 60 is the first line after the birth, 16 + 43 + 1. The block numbers equal the
        // line indices above, as each line is a paragraph of its own.
        QTextBlock block = W<QTextEdit>("RichEdit1")->document()->findBlockByNumber(60);
        // The four lines differ in size and colour but are all bold. The size is rounded, since
        // the font may hold a fraction of a point.
        for (int i = 0; i < 4; ++i, block = block.next()) {
            const QTextCharFormat f = block.begin().fragment().charFormat();
            QCOMPARE(qRound(f.fontPointSize()), sizes[i]);
            QCOMPARE(f.foreground().color(), colours[i]);
            QCOMPARE(f.fontWeight(), int(QFont::Bold));
        }
        const QTextCharFormat plain =
            W<QTextEdit>("RichEdit1")->document()->firstBlock().begin().fragment().charFormat();
        // The first line of the listing stands for the rest of it: the result's formatting must
        // not spread upwards.
        QVERIFY(plain.fontWeight() != QFont::Bold);
    }

    void notFoundStillWritesTheLines() {
        Birth(QDate(2001, 3, 9), QTime(12, 0), 3, "55,75", "37,62");  // stored as "03": no match
        W<QLineEdit>("Edit1")->setText("5");
        Click("Button1");
        QCOMPARE(messages_, QStringList{"К сожалению соответствие не найдено, обратитесь к разработчику"});
        // Both names are missing, that of the circle and that of the world, yet the line keeps its
        // frame: the indent and the word between two spaces.
        QCOMPARE(Result().split('\n')[2], QString(37, ' ') + " кругу ");
        // The calculation counts as done in spite of the message, so its pictures can be opened.
        QVERIFY(W<QPushButton>("Button6")->isEnabled());
        // A capital "B" is no world: no name, but no message either.
        messages_.clear();
        // The lunar day 5 typed above is still in its box; only the date changes, and with it the
        // row that is looked up.
        Birth(QDate(2001, 3, 10), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        QVERIFY(messages_.isEmpty());
        QCOMPARE(Result().split('\n')[2], QString(37, ' ') + "Водному кругу ");
    }

    void pickingAPlace() {
        auto* combo = W<QComboBox>("ComboBox1");
        // A typed value that the pick has to replace, so that 55,75 cannot have been there before.
        W<QLineEdit>("Edit2")->setText("10");
        combo->setCurrentIndex(0);
        QCOMPARE(W<QLineEdit>("Edit2")->text(), QString("55,75"));
        QCOMPARE(W<QLineEdit>("Edit3")->text(), QString("37,625"));
        QCOMPARE(combo->itemText(0), QString("Москва"));  // the name, not the file's line
        combo->setCurrentIndex(2);                        // ";55°45';37°37'": the fields shift
        // 37°37' is 37 + 37/60 = 37,6167: with the name missing, the line's second coordinate
        // lands in the latitude and nothing is left for the longitude.
        QCOMPARE(W<QLineEdit>("Edit2")->text(), QString("37,6167"));
        QCOMPARE(W<QLineEdit>("Edit3")->text(), QString(""));
        combo->setCurrentIndex(3);
        // A southern latitude comes out negative, and the fraction is rounded to four places: 33 +
        // 52/60 = 33,8667.
        QCOMPARE(W<QLineEdit>("Edit2")->text(), QString("-33,8667"));
        W<DateField>("DateTimePicker1")->setDate(QDate(2001, 7, 15));
        W<QLineEdit>("Edit1")->setText("3");
        Click("Button1");
        // Coordinates that came from a place pass the same checks as typed ones.
        QVERIFY(messages_.isEmpty());
    }

    void pictures() {
        W<QLineEdit>("Edit1")->setText("3");
        Birth(QDate(2001, 7, 15), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        // One viewer serves the four buttons, so its title, paper and picture must be replaced
        // together at each click.
        PictureViewer* viewer = form_->Viewer();
        const struct {
            const char* button;
            const char* caption;
            PaperSize paper;
            QColor colour;
        } cases[] = {
            {"Button3", "Значение периода", PaperSize::A4, Qt::red},
            {"Button4", "Массаж", PaperSize::A4, Qt::green},
            {"Button5", "Гимнастика", PaperSize::A4, Qt::blue},
            {"Button6", "Оберег", PaperSize::A5, Qt::yellow},
        };
        for (const auto& c : cases) {
            Click(c.button);
            QVERIFY(viewer->isVisible());
            QCOMPARE(viewer->windowTitle(), QString(c.caption));
            QCOMPARE(viewer->Paper(), c.paper);
            const QColor got = viewer->Picture().pixelColor(10, 10);
            // JPEG does not keep colours exactly, so each channel may be off by up to 39. The four
            // test colours differ by far more than that.
            QVERIFY2(qAbs(got.red() - c.colour.red()) < 40 && qAbs(got.green() - c.colour.green()) < 40 &&
                         qAbs(got.blue() - c.colour.blue()) < 40,
                     c.button);
        }
        // A5 is 148 x 210 mm, which at 96 dots an inch is 559 x 794; the last picture opened was
        // the amulet on A5.
        QCOMPARE(viewer->PageSize(), QSize(559, 794));
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QString("Оберег"));  // keeps its last picture
        // The amulet depends on the sex chosen at the moment of the click; no new calculation is
        // needed in between.
        W<QRadioButton>("RadioButton2")->setChecked(true);
        Click("Button6");
        // The blue channel tells the two apart: the first amulet is yellow, with next to no blue,
        // and this one cyan.
        QCOMPARE(viewer->Picture().pixelColor(10, 10).blue() > 200, true);  // cyan: female amulet
        QVERIFY(messages_.isEmpty());
    }

    void pictureThatIsNotJpeg() {
        QTemporaryDir other;
        test::MakeDataFolder(other.path(), {.emptyFemaleAmulet = true});
        QStringList shown;
        CalculatorWindow form(
            other.path(), [&](const QString& m) { shown << m; }, Env());
        form.findChild<DateField*>("DateTimePicker1")->setDate(QDate(2001, 7, 15));
        form.findChild<QLineEdit*>("Edit1")->setText("3");
        form.findChild<QLineEdit*>("Edit2")->setText("1");
        form.findChild<QLineEdit*>("Edit3")->setText("1");
        // Calls the slots directly instead of clicking; this window is never activated, and the
        // subject is the picture, not the button.
        form.Calculate();
        form.ShowPeriodPicture();
        QCOMPARE(form.Viewer()->windowTitle(), QString("Значение периода"));
        form.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
        form.ShowAmuletPicture();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains("JPEG"));
        // The failed picture leaves the viewer as it was. Title and paper are still those of the
        // period's picture, which was opened before for this comparison: an amulet would have
        // changed A4 to A5.
        QCOMPARE(form.Viewer()->windowTitle(), QString("Значение периода"));
        QCOMPARE(form.Viewer()->Paper(), PaperSize::A4);
    }

    // The last column is a part of the message that must name the wrong box or its range. The
    // ranges are built from the domain's limits, so these rows follow a change there.
    void badNumbers_data() {
        QTest::addColumn<QString>("lunarDay");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("named");
        QTest::newRow("lunar day") << "x"
                                   << "55"
                                   << "37"
                                   << "лунного дня";
        QTest::newRow("lunar day 45 does not exist") << "45"
                                                     << "55"
                                                     << "37" << kLunarDays;
        QTest::newRow("lunar day -1 does not exist") << "-1"
                                                     << "55"
                                                     << "37" << kLunarDays;
        QTest::newRow("latitude text") << ""
                                       << "abc"
                                       << "37"
                                       << "Широта";
        // A comma is taken as the decimal sign, but a second one makes the text no number.
        QTest::newRow("longitude text") << ""
                                        << "55"
                                        << "1,2,3"
                                        << "Долгота";
        QTest::newRow("latitude range") << ""
                                        << "95"
                                        << "37"
                                        << "Широта";
        QTest::newRow("longitude range") << ""
                                         << "55"
                                         << "-200"
                                         << "Долгота";
    }
    void badNumbers() {
        QFETCH(QString, lunarDay);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, named);
        W<QLineEdit>("Edit1")->setText(lunarDay);
        W<QLineEdit>("Edit2")->setText(lat);
        W<QLineEdit>("Edit3")->setText(lon);
        Click("Button1");
        // One message for one bad box, and the buttons of a result stay off.
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(named), qPrintable(messages_[0]));
        QVERIFY(!W<QPushButton>("Button3")->isEnabled());
        // The window runs on: a good calculation afterwards works.
        messages_.clear();
        // Each of the three boxes is filled again, since any of them may hold the row's bad value.
        W<QLineEdit>("Edit1")->setText("4");
        W<QLineEdit>("Edit2")->setText("55");
        W<QLineEdit>("Edit3")->setText("37");
        Click("Button1");
        QVERIFY(W<QPushButton>("Button3")->isEnabled());
    }

    void zoneFromThePlace_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<QString>("label");
        // Rows for one place, Europe/Moscow, at moments that need different answers: summer,
        // winter, a year before 1970 with its caution, and the two nights when the clocks moved.
        QTest::newRow("Moscow, July 1985: summer time") << QDate(1985, 7, 15) << QTime(12, 0) << "+04:00"
                                                        << "летнее";
        QTest::newRow("Moscow, January 1985") << QDate(1985, 1, 15) << QTime(12, 0) << "+03:00"
                                              << "зимнее";
        QTest::newRow("Moscow, 1960: less sure") << QDate(1960, 7, 15) << QTime(12, 0) << "+03:00"
                                                 << "до 1970";
        // At two in the morning the clocks went to three, so 02:30 did not exist; the offset is
        // the one before the change, +03:00, and the label says why.
        QTest::newRow("clocks put forward over 02:30") << QDate(1985, 3, 31) << QTime(2, 30) << "+03:00"
                                                       << "такого времени не было — часы переводились вперёд";
        // An hour was lived twice, first at +04:00 and then at +03:00. The summer reading is taken
        // and named, so that the user can type the other.
        QTest::newRow("clocks put back over 02:30") << QDate(1985, 9, 29) << QTime(2, 30) << "+04:00"
                                                    << "это время было дважды (часы переводились назад), взято летнее (+04:00)";
    }
    void zoneFromThePlace() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, offset);
        QFETCH(QString, label);
        // Starts from 0, which is none of the expected offsets, so what is read at the end must
        // have come from the place.
        W<QSpinBox>("CSpinEdit1")->setValue(0);
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);  // Москва, Europe/Moscow
        W<TimeField>("DateTimePicker2")->setTime(time);
        W<DateField>("DateTimePicker1")->setDate(date);  // a later change of date follows too
        // Checked after place, time and date have each changed once; the offset has to be found
        // again for each change, not just for the pick.
        QCOMPARE(W<QSpinBox>("CSpinEdit1")->text(), offset);
        QVERIFY2(W<QLabel>("zoneSourceLabel")->text().contains(label),
                 qPrintable(W<QLabel>("zoneSourceLabel")->text()));
        QVERIFY(W<QLabel>("zoneSourceLabel")->text().contains("Europe/Moscow"));
    }

    void typedZoneOverridesUntilTheNextPick() {
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);
        W<DateField>("DateTimePicker1")->setDate(QDate(1985, 7, 15));
        auto* zone = W<QSpinBox>("CSpinEdit1");
        // Selecting all first makes the typed text replace the offset instead of being added to
        // it. Enter commits it: 5 x 60 + 30 = 330.
        zone->selectAll();
        QTest::keyClicks(zone, "+05:30");
        QTest::keyClick(zone, Qt::Key_Enter);
        QCOMPARE(zone->value(), 330);
        // The label gives up the place's zone and says the value was typed by hand, in step with
        // the box.
        QVERIFY(W<QLabel>("zoneSourceLabel")->text().contains("вручную"));
        W<DateField>("DateTimePicker1")->setDate(QDate(1985, 1, 15));
        QCOMPARE(zone->value(), 330);  // the typed value stays
        // Going to another place and back makes it a new pick: setting the index it already has
        // would change nothing and send no signal. January 1985 then gives +03:00.
        W<QComboBox>("ComboBox1")->setCurrentIndex(1);
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);
        QCOMPARE(zone->text(), QString("+03:00"));
    }

    void zoneTexts() {
        // Hours and minutes, with or without a plus, and decimal hours with a point or a comma:
        // 5.5 x 60 = 330, the same as 5:30.
        for (const char* t : {"5:30", "+05:30", "5.5", "5,5"}) QCOMPARE(ParseZoneMinutes(t), std::optional<int>(330));
        // The sign covers the minutes too: -(3 x 60 + 30) = -210, not -180 + 30.
        QCOMPARE(ParseZoneMinutes("-03:30"), std::optional<int>(-210));
        QCOMPARE(ParseZoneMinutes("+05:45"), std::optional<int>(345));
        QCOMPARE(ParseZoneMinutes("14"), std::optional<int>(840));
        // 14 hours are accepted above and half an hour more is not, so the limit applies to hours
        // and minutes together. Minutes of 60 and more are refused as well, not carried into the
        // hour.
        QVERIFY(!ParseZoneMinutes("14:30"));
        QVERIFY(!ParseZoneMinutes("-12:15"));
        QVERIFY(!ParseZoneMinutes("5:75"));
        QCOMPARE(ZoneMinutesText(-210), QString("-03:30"));
    }

    void boundaryWarning_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("warned");
        // Moscow, 8 March 1990: the moonrise that ends lunar day 11 is at 14:39.
        QTest::newRow("4 minutes before the moonrise") << QTime(14, 35) << true;
        // Five minutes are still within the warning, 14:39 - 14:34, and six are not. The last row
        // shows that the warning works on both sides of the moonrise.
        QTest::newRow("5 minutes before") << QTime(14, 34) << true;
        QTest::newRow("6 minutes before") << QTime(14, 33) << false;
        QTest::newRow("3 minutes after") << QTime(14, 42) << true;
    }
    void boundaryWarning() {
        QFETCH(QTime, time);
        QFETCH(bool, warned);
        Birth(QDate(1990, 3, 8), time, 3, "55,75", "37,62");
        Click("Button1");
        const QStringList lines = Result().split('\n');
        // The warning is a sixth line after the usual five; a result without it must not have an
        // empty line in its place.
        QCOMPARE(lines.size(), warned ? 6 : 5);
        if (warned) {
            QVERIFY(lines[5].contains("восход Луны 08.03.1990 14:39"));
            QVERIFY(lines[5].contains("Проверьте время рождения"));
        }
    }

    void lunationPictureAndPdf() {
        QVERIFY(!W<QPushButton>("lunationButton")->isEnabled());
        // The listing is switched on so that the PDF can be searched for its heading further down.
        W<QCheckBox>("CheckBox1")->setChecked(true);
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        QVERIFY(W<QPushButton>("lunationButton")->isEnabled());
        // 16 March 1990 has no moonrise in Moscow; the picture marks it.
        bool noRise = false;
        // A day without a moonrise stays in the list with rose false instead of being left out, so
        // code that reads a time from an entry has to look at rose first.
        for (const auto& e : form_->LastAnswer().result.moonrises) noRise |= !e.rose;
        QVERIFY(noRise);
        Click("lunationButton");
        QWidget* dialog = form_->LunationWindow();
        QVERIFY(dialog && dialog->isVisible());
        const QImage picture = form_->LunationPicture();
        QVERIFY(picture.width() > 500);
        // The birth's lunar day is highlighted in orange somewhere.
        bool orange = false;
        // Looks for the exact highlight colour along one row, y = 200, at every second pixel, and
        // stops at the first hit. A band one pixel wide could be stepped over, so this relies on
        // the highlight being wider.
        for (int x = 0; x < picture.width() && !orange; x += 2)
            orange |= picture.pixelColor(x, 200) == QColor(255, 210, 120);
        QVERIFY(orange);

        const QString pdf = dir_.filePath("result.pdf");
        QVERIFY(form_->SaveResultPdf(pdf));
        QProcess ppm;
        // Rendering at a low resolution is enough here: the exit code says whether another program
        // can read the file at all.
        ppm.start("pdftoppm", {"-r", "20", "-png", pdf, dir_.filePath("result-page")});
        QVERIFY(ppm.waitForFinished(test::kHangMs));
        QCOMPARE(ppm.exitCode(), 0);
        QProcess p;
        // "-" sends the text to standard output, where it can be searched; this needs the PDF to
        // hold real text, not a picture of it.
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished(test::kHangMs));
        QCOMPARE(p.exitCode(), 0);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("11 лунный день"), qPrintable(text));
        QVERIFY(text.contains("новолуния расчетного года"));
        QVERIFY(text.contains("+03:00"));
        // A file that cannot be created is reported by the return value.
        QVERIFY(!form_->SaveResultPdf("/nonexistent/dir/result.pdf"));
    }

    // Typing a date over the shown one gives exactly the typed date, or a message.
    void typingADate_data() {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");  // empty: no such date, a message
        // The first two rows type a 31st while the box shows a month without one. A field that
        // corrected the day after two digits would turn it into 28 or 30 before the month was
        // typed.
        QTest::newRow("a day March has, over February") << QDate(1990, 2, 15) << "31031990"
                                                        << "31.03.1990";
        QTest::newRow("the 31st over April") << QDate(1990, 4, 15) << "31121990"
                                             << "31.12.1990";
        QTest::newRow("29 February of a leap year") << QDate(1990, 6, 15) << "29022000"
                                                    << "29.02.2000";
        // 2000 is a leap year and 1999 is not: the same eight keys but for the year decide whether
        // the date exists.
        QTest::newRow("29 February of another year") << QDate(1990, 6, 15) << "29021999"
                                                     << "";
        QTest::newRow("a month 13") << QDate(1990, 6, 15) << "01131990"
                                    << "";
    }
    void typingADate() {
        QFETCH(QDate, shown);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        auto* field = W<DateField>("DateTimePicker1");
        // The date shown at the start is the point of several rows, so it is set before the keys.
        field->setDate(shown);
        auto* edit = field->lineEdit();
        edit->setFocus();
        // A double click on the day selects it, then the user types eight digits.
        QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(6, edit->height() / 2));
        QTest::keyClicks(edit, typed);
        // The other boxes are filled so that Enter can go on to a calculation and only the date
        // can stop it.
        W<QLineEdit>("Edit1")->setText("3");
        W<QLineEdit>("Edit2")->setText("55");
        W<QLineEdit>("Edit3")->setText("37");
        QTest::keyClick(edit, Qt::Key_Return);  // Enter calculates
        // For a date that does not exist there is a message and no result at all, rather than a
        // result for the nearest date.
        if (expected.isEmpty()) {
            QCOMPARE(messages_.size(), 1);
            QVERIFY2(messages_[0].startsWith("Такой даты нет"), qPrintable(messages_[0]));
            QVERIFY(Result().isEmpty());
        } else {
            QCOMPARE(field->text(), expected);
            // The small table of the tests may lack the date; the date itself is fine.
            for (const QString& m : messages_) QVERIFY2(!m.startsWith("Такой даты нет"), qPrintable(m));
            // The result quotes the typed date, so the calculation took the new value and not the
            // one shown before.
            QVERIFY2(Result().startsWith("Рождение: " + expected), qPrintable(Result()));
        }
    }

    void calendarPicksADate() {
        auto* field = W<DateField>("DateTimePicker1");
        field->setDate(QDate(1990, 3, 8));
        // Set before the click, because the date is read straight after it: the timer has to fire
        // while the popup is open and the click has not yet returned.
        QTimer::singleShot(200, [] {
            auto* calendar = qobject_cast<QCalendarWidget*>(
                QApplication::activePopupWidget() ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>()
                                                  : nullptr);
            if (!calendar) return;
            calendar->setSelectedDate(QDate(1990, 3, 21));
            // setSelectedDate alone only moves the mark; activated is the signal of a user's
            // choice, so it is sent by hand.
            emit calendar->activated(QDate(1990, 3, 21));
        });
        QTest::mouseClick(field->calendarButton(), Qt::LeftButton);
        QCOMPARE(field->date(), QDate(1990, 3, 21));
    }

    // Print, PDF and the lunation picture describe the calculation shown, not the
    // controls changed since; an open lunation follows each new calculation.
    void outputsFollowTheCalculationShown() {
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        Click("lunationButton");
        // Kept to prove below that the open window shows another picture after the second
        // calculation.
        const QImage first = form_->LunationPicture();
        // Changes the control without calculating. From here to the next click the controls say
        // 2001 and the result 1990, and the PDF must go by the result.
        W<DateField>("DateTimePicker1")->setDate(QDate(2001, 7, 15));
        const QString pdf = dir_.filePath("shown.pdf");
        QVERIFY(form_->SaveResultPdf(pdf));
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished(test::kHangMs));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("08.03.1990 12:00"), qPrintable(text));
        QVERIFY(!text.contains("15.07.2001"));
        Click("Button1");
        // The label inside the window already open: the picture is renewed in place, without a
        // second click on its button.
        auto* picture = form_->LunationWindow()->findChild<QLabel*>("LunationPicture");
        QVERIFY(picture && picture->isVisible());
        // Images of different formats compare as unequal even with the same pixels, so both sides
        // are brought to the label's format first. Without that this check would pass for the
        // wrong reason.
        QVERIFY(picture->pixmap().toImage() != first.convertToFormat(picture->pixmap().toImage().format()));
        QCOMPARE(picture->pixmap().toImage(),
                 form_->LunationPicture().convertToFormat(picture->pixmap().toImage().format()));
    }

    // Without a site in the settings the link reads "О программе" and opens document 8;
    // with one it shows and opens the site. What cannot be opened gets a message.
    void makersLink() {
        QSettings settings(QStringLiteral("Lunovid"), QStringLiteral("lunovid"));
        // A site left over in the settings would decide which of the two links the first window
        // shows.
        settings.remove("site/url");
        QStringList shown;
        QList<QUrl> opened;
        // Switches the fake desktop between success and failure without making another window; the
        // lambda reads it at each call.
        bool canOpen = true;
        {
            CalculatorWindow form(
                dir_.path(), [&](const QString& m) { shown << m; }, Env());
            form.openUrl = [&](const QUrl& u) {
                opened << u;
                return canOpen;
            };
            QCOMPARE(form.findChild<QLabel*>("Label7")->text().contains("О программе"), true);
            form.OpenSite();  // the fixture has no document 8
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown[0].contains("08-o-programme.pdf"));
            QFile about(dir_.filePath("db/08-o-programme.pdf"));
            QVERIFY(about.open(QIODevice::WriteOnly));
            // A header alone is enough to be handed to the desktop as a PDF. It has no pages, so
            // when the desktop refuses it below, the message remains as the last resort.
            about.write("%PDF-1.4\n");
            about.close();
            form.OpenSite();
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir_.filePath("db/08-o-programme.pdf"))});
            canOpen = false;
            form.OpenSite();
            QCOMPARE(shown.size(), 2);
            QVERIFY(shown[1].contains("просмотра PDF"));
            // Removed before the next window: aboutWithAFifoForTheDocumentList expects this file
            // to be absent from the shared folder.
            QFile::remove(dir_.filePath("db/08-o-programme.pdf"));
        }
        settings.setValue("site/url", "https://example.net/lunovid");
        // Written out before the second window is made, which reads the setting for its link.
        settings.sync();
        {
            CalculatorWindow form(
                dir_.path(), [&](const QString& m) { shown << m; }, Env());
            form.openUrl = [&](const QUrl& u) {
                opened << u;
                return false;
            };
            QVERIFY(form.findChild<QLabel*>("Label7")->text().contains("https://example.net/lunovid"));
            form.OpenSite();
            QCOMPARE(opened.last(), QUrl("https://example.net/lunovid"));
            // The message for a site speaks of web pages, not of PDF: the kind of link decides the
            // advice.
            QVERIFY(shown.last().contains("веб-страниц"));
        }
        // The settings outlive the window, so the key is taken out again for the tests that
        // follow.
        settings.remove("site/url");
    }

    void placesByAnyPartOfTheName() {
        auto* combo = W<QComboBox>("ComboBox1");
        combo->lineEdit()->setFocus();
        // Letters from the middle of Москва, in capitals, so neither the start of the name nor its
        // case may matter.
        TypeText(combo->lineEdit(), "СКВ");  // any part, any case
        auto* finder = form_->findChild<QCompleter*>("placeFinder");
        QVERIFY(finder->popup()->isVisible());
        QCOMPARE(finder->completionModel()->rowCount(), 1);
        QCOMPARE(finder->completionModel()->index(0, 0).data().toString(), QString("Москва"));
        // The keys go to the popup, which has the keyboard while it is open. Down marks the first
        // row and Return takes it.
        QTest::keyClick(finder->popup(), Qt::Key_Down);
        QTest::keyClick(finder->popup(), Qt::Key_Return);
        QCOMPARE(combo->currentIndex(), 0);
        // The coordinates follow a place taken from the suggestions just as they follow one from
        // the box's own list.
        QCOMPARE(W<QLineEdit>("Edit2")->text(), QString("55,75"));
    }

    void enterAndTabFromTheKeyboard() {
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        for (const char* box : {"Edit2", "Edit3", "Edit1"}) {
            // The result is emptied before each Enter, so that the text found after it must be
            // from that key and not from the round before.
            RichEditClear();
            // Edit1 needs a day of its own to test Enter there; for the other two it is emptied,
            // so the day is computed.
            W<QLineEdit>("Edit1")->setText(QString::fromLatin1(box) == "Edit1" ? "5" : "");
            QTest::keyClick(W<QLineEdit>(box), Qt::Key_Return);
            QVERIFY2(Result().contains("лунный день"), box);
        }
        RichEditClear();
        W<QLineEdit>("Edit1")->clear();
        // Key_Enter is the keypad's key, while Key_Return above is the main one; they arrive as
        // different codes and both must calculate.
        QTest::keyClick(W<QSpinBox>("CSpinEdit1"), Qt::Key_Enter);
        QVERIFY(Result().contains("лунный день"));
        // Tab reaches the sex buttons whichever is checked.
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Radio buttons of a group share one Tab stop, the checked one. The test is made with each
        // of the two checked, since a fixed Tab order could lead to just one of them.
        W<QRadioButton>("RadioButton2")->setChecked(true);
        W<QSpinBox>("CSpinEdit1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W<QRadioButton>("RadioButton2")));
        // Within the group the arrows move the choice itself, so one press changes the sex from
        // the second button to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // the arrows switch
        QVERIFY(W<QRadioButton>("RadioButton1")->isChecked());
        W<QSpinBox>("CSpinEdit1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W<QRadioButton>("RadioButton1")));
        for (const char* box :
             {"DateTimePicker1", "DateTimePicker2", "Edit1", "CSpinEdit1", "ComboBox1", "Edit2", "Edit3"}) {
            // These boxes have no text of their own that a screen reader could read out as their
            // name.
            QVERIFY2(!W<QWidget>(box)->accessibleName().isEmpty(), box);
        }
        // The buddy ties the caption to its box: the caption's mnemonic leads there.
        QCOMPARE(W<QLabel>("Label11")->buddy(), static_cast<QWidget*>(W<QLineEdit>("Edit2")));
    }

    void resultLinesComeIntoSight() {
        // The listing puts sixty lines before the result, far more than the box shows at once;
        // without it the check could not fail.
        W<QCheckBox>("CheckBox1")->setChecked(true);
        form_->show();
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        auto* box = W<QTextEdit>("RichEdit1");
        const QTextBlock line = box->document()->findBlockByNumber(60);
        const QRect shown = box->viewport()->rect();
        // cursorRect is given in the viewport's coordinates, like the rectangle it is compared
        // with, so a line scrolled away has a place outside it.
        const QRect where = box->cursorRect(QTextCursor(line));
        QVERIFY2(shown.contains(where), "the first result line is out of sight");
    }

    void saveStartsInDocumentsAndRemembers() {
        // Forgets the folder of earlier saves in this run, so that the first suggestion is the
        // default one.
        QSettings(QStringLiteral("Lunovid"), QStringLiteral("lunovid")).remove("paths/save");
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        QString suggested;
        const QString target = dir_.filePath("elsewhere/result.pdf");
        QDir(dir_.path()).mkpath("elsewhere");
        // Stands in for the file dialog, which would wait for a user: notes what was suggested and
        // answers with a folder that is not the suggested one.
        form_->askSavePath = [&](const QString& s) {
            suggested = s;
            return target;
        };
        Click("savePdfButton");
        QCOMPARE(QFileInfo(suggested).absolutePath(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(QFile::exists(target));
        Click("savePdfButton");
        // The second suggestion starts where the first file went.
        QCOMPARE(QFileInfo(suggested).absolutePath(), dir_.filePath("elsewhere"));
    }

    // +15 and -13 are refused with a message and never become another offset.
    void zoneOutsideTheRange_data() {
        // The same text serves three times: as the keys, as the part the message has to quote, and
        // as what must still stand in the box.
        QTest::addColumn<QString>("typed");
        QTest::newRow("+15") << "+15";
        QTest::newRow("-13") << "-13";
        QTest::newRow("14:30") << "14:30";
    }
    void zoneOutsideTheRange() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        auto* zone = W<QSpinBox>("CSpinEdit1");
        zone->setFocus();
        zone->selectAll();
        QFETCH(QString, typed);
        QTest::keyClicks(zone, typed);
        QTest::keyClick(zone, Qt::Key_Return);
        // Enter gives a single message even though it both commits the box and starts a
        // calculation.
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(typed), qPrintable(messages_[0]));
        QVERIFY(Result().isEmpty());
        QCOMPARE(zone->text(), typed);  // as typed, not +01:00
        messages_.clear();
        // Moving the focus commits the box a second time. The bad text is still there, so the
        // message comes again, and the user can correct what was typed.
        W<QLineEdit>("Edit2")->setFocus();  // leaving the box says so too, and keeps the text
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(zone->text(), typed);
    }

    // The month view of the window's place: dates with the lunar days that begin on
    // them, new moons marked, months turned by buttons and keys, printed as PDF.
    void lunarCalendarOfThePlace() {
        form_->show();
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);  // Москва, Europe/Moscow
        W<DateField>("DateTimePicker1")->setDate(QDate(2027, 3, 15));
        QTest::mouseClick(W<QPushButton>("lunarCalendarButton"), Qt::LeftButton);
        MonthView* view = form_->LunarCalendar();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->findChild<QLabel*>("monthTitle")->text(), QString("Март 2027"));
        QVERIFY(view->findChild<QLabel*>("calendarPlace")->text().contains("Europe/Moscow"));
        // One cell for each date of March; the empty places of the grid before and after the month
        // are not counted.
        QCOMPARE(view->Cells().size(), 31);
        int newMoons = 0, beginnings = 0;
        for (const auto& c : view->Cells()) {
            // newMoon is a bool and adds 0 or 1. The lines count the lunar days named in the
            // cells, of which a month of 31 days must have at least 29.
            newMoons += c.newMoon;
            beginnings += c.lines.size();
        }
        QCOMPARE(newMoons, 1);
        QVERIFY(beginnings >= 29);
        auto* grid = view->findChild<QTableWidget*>("monthGrid");
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_PageDown);
        QCOMPARE(view->findChild<QLabel*>("monthTitle")->text(), QString("Апрель 2027"));
        // Twice back from April is February, which shows that the buttons go on from the month
        // that the key turned to.
        QTest::mouseClick(view->findChild<QPushButton*>("previousMonth"), Qt::LeftButton);
        QTest::mouseClick(view->findChild<QPushButton*>("previousMonth"), Qt::LeftButton);
        QCOMPARE(view->Month(), 2);
        // Today is highlighted in its own month.
        view->ShowMonth(kNow.date().year(), kNow.date().month());
        // Places before the 1st in a week that starts on Monday. 1 May 2024 is a Wednesday, so
        // lead is 3 - 1 = 2; the 17th has index 2 + 17 - 1 = 18, which is row 2, column 4, a
        // Friday.
        const int lead = QDate(kNow.date().year(), kNow.date().month(), 1).dayOfWeek() - 1;
        const int index = lead + kNow.date().day() - 1;
        QCOMPARE(grid->item(index / 7, index % 7)->toolTip(), QString("сегодня"));

        const QString pdf = dir_.filePath("month.pdf");
        view->askSavePath = [&](const QString&) { return pdf; };
        QTest::mouseClick(view->findChild<QPushButton*>("saveMonthPdf"), Qt::LeftButton);
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished(test::kHangMs));
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("Лунный календарь"));

        // Turned beyond the years the program computes: said, and the month shown stays.
        using lunovid::lunar::kFirstYear, lunovid::lunar::kLastYear;
        // Both ends of the range with the step that leaves it: December of the last year forwards
        // and January of the first backwards, given as pointers to the view's methods.
        for (const auto& [year, month, turn] :
             {std::tuple{kLastYear, 12, &MonthView::NextMonth}, std::tuple{kFirstYear, 1, &MonthView::PreviousMonth}}) {
            view->ShowMonth(year, month);
            messages_.clear();
            (view->*turn)();
            QCOMPARE(messages_,
                     QStringList{
                         QString("Лунный календарь рассчитывается на годы с %1 по %2").arg(kFirstYear).arg(kLastYear)});
            // A refused step must change neither year nor month; a view that changed them before
            // the check would show a month it cannot fill.
            QCOMPARE(view->Year(), year);
            QCOMPARE(view->Month(), month);
        }
    }

    // The translations the programs load at start are there and Russian.
    void qtSpeaksRussian() {
        QTranslator russian;
        QVERIFY(russian.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QApplication::installTranslator(&russian);
        // A standard button's text, looked up in the context in which Qt itself asks for it. That
        // load succeeded does not yet prove this text is translated.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
        // The translator is a local object and leaves the application before it is destroyed.
        QApplication::removeTranslator(&russian);
    }

    void viewerFitsTheScreen() {
        W<QLineEdit>("Edit1")->setText("3");
        Birth(QDate(2001, 7, 15), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        Click("Button3");  // an A4 page
        PictureViewer* viewer = form_->Viewer();
        const QRect screen = viewer->screen()->availableGeometry();
        QVERIFY(viewer->frameGeometry().height() <= screen.height());
        auto* print = viewer->findChild<QPushButton*>("PrintButton");
        QVERIFY(print->isVisible());
        QVERIFY(viewer->rect().contains(print->geometry()));
        const QSize page = viewer->findChild<QLabel*>("QRImage1")->size();
        // A4 at 96 dots an inch is 794 x 1123. The page may be smaller to fit the screen, so the
        // ratio is checked and not the size; a hundredth is left for rounding to pixels.
        QVERIFY(qAbs(double(page.width()) / page.height() - 794.0 / 1123.0) < 0.01);
    }

    // Item 3 of the place box: a name typed and left with Tab is the place, whatever the
    // case and ё/е; the previous place never stays in silence.
    void placeTypedAndLeftWithTab_data() {
        QTest::addColumn<QString>("first");  // picked from the list before
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("zone");
        // The latitude is the atlas's 52.96508 rounded to four places. In July 1985 Moscow time
        // stood at +04:00, and Троицк in the Urals at +06:00.
        QTest::newRow("орел after Москва") << "моск"
                                           << "орел"
                                           << "Орёл"
                                           << "52,9651"
                                           << "+04:00";
        QTest::newRow("орёл") << "моск"
                              << "орёл"
                              << "Орёл"
                              << "52,9651"
                              << "+04:00";
        QTest::newRow("ОРЁЛ") << "моск"
                              << "ОРЁЛ"
                              << "Орёл"
                              << "52,9651"
                              << "+04:00";
        // 55,75 is the 55°45' of the user's own list; the atlas's Москва would show 55,7522. The
        // list therefore goes before the atlas for the same city.
        QTest::newRow("москва after Троицк") << "троицк"
                                             << "москва"
                                             << "Москва"
                                             << "55,75"
                                             << "+04:00";
        // There are two Троицк, so the bare name would be refused; the whole label says which one
        // is meant.
        QTest::newRow("a whole label") << "моск"
                                       << "Троицк, Челябинская область, Россия"
                                       << "Троицк"
                                       << "54,0979"
                                       << "+06:00";
    }
    void placeTypedAndLeftWithTab() {
        QFETCH(QString, first);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, latitude);
        QFETCH(QString, zone);
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        // A date with summer time, set before any place is picked, so that the offset in the zone
        // column depends on place and date together.
        W<DateField>(form, "DateTimePicker1")->setDate(QDate(1985, 7, 15));
        PickFromTheList(form, first);
        // Makes sure that the first place differs from the one expected, or the later check would
        // prove nothing.
        QVERIFY(W<QLineEdit>(form, "Edit2")->text() != latitude);
        SelectAndType(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        QVERIFY(!box->lineEdit()->hasFocus());
        // Whatever case or letter was typed, the box takes the place's own spelling, and the short
        // name without region and country.
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(W<QLineEdit>(form, "Edit2")->text(), latitude);
        QCOMPARE(W<QSpinBox>(form, "CSpinEdit1")->text(), zone);
        QTest::mouseClick(W<QPushButton>(form, "Button1"), Qt::LeftButton);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        // The result has the name followed by a comma, as it gives the region or country too,
        // which the box leaves out.
        QVERIFY(W<QTextEdit>(form, "RichEdit1")->toPlainText().contains(shown + ", "));
    }

    // A name of several places or of none is said before any calculation: the box
    // marked, a message naming the text, no result from the previous place.
    void placeTypedThatNamesNoOnePlace_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        // The second column is a part of the message: that there are several, that there is none,
        // or the names offered instead. The places in such a list are separated by semicolons,
        // with the whole label of each.
        QTest::newRow("several") << "троицк"
                                 << "несколько";
        QTest::newRow("none") << "Атлантида"
                              << "не найдено";
        QTest::newRow("a typo") << "Маосква"
                                << "Москва";
        QTest::newRow("a typo offered, never taken")
            << "Новосибриск"
            << "Возможно, вы имели в виду: Новосибирск, Новосибирская область, Россия.";
        QTest::newRow("a village begins so, the city is a typo away")
            << "Красноярк"
            << "Возможно, вы имели в виду: Красноярск, Красноярский край, Россия; Красноярка, Омская область, Россия.";
        QTest::newRow("a former name and a village that bears it")
            << "Фрунзе"
            << "Бишкек (Фрунзе, до 1991), Киргизия; Фрунзе, Крым";
    }
    void placeTypedThatNamesNoOnePlace() {
        QFETCH(QString, typed);
        QFETCH(QString, said);
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        // A valid place comes first, so that its coordinates are there to be used wrongly: the
        // empty result at the end shows that they were not.
        PickFromTheList(form, "моск");
        SelectAndType(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        // The text stays as typed, for the user to correct, instead of going back to the previous
        // place.
        QCOMPARE(box->currentText(), typed);
        QVERIFY(W<QLabel>(form, "placeProblemLabel")->text().contains(typed));
        QVERIFY(messages_.isEmpty());  // leaving the box only marks it
        QTest::mouseClick(W<QPushButton>(form, "Button1"), Qt::LeftButton);
        // The button says aloud what leaving the box only marked, once, with the typed text in
        // quotation marks.
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().contains("«" + typed + "»") && messages_.first().contains(said),
                 qPrintable(messages_.first()));
        QVERIFY(W<QTextEdit>(form, "RichEdit1")->toPlainText().isEmpty());
        // Picked from the list, the place is taken and the mark goes.
        PickFromTheList(form, "троицк", 2);  // the second row: Троицк near Москва
        QVERIFY(W<QLabel>(form, "placeProblemLabel")->text().isEmpty());
        // 55.48498 at four places is 55,4850, shown without the last zero.
        QCOMPARE(W<QLineEdit>(form, "Edit2")->text(), QString("55,485"));
    }

    // As one types, the place a user most likely means comes first: the shown Russian
    // name before another form's word, a common Latin spelling, a former name.
    void theLikeliestPlaceFirstAsOneTypes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        // Мосс in Norway has the other name "Мос", an exact match, while Москва only begins so;
        // the order must still put Москва first.
        QTest::newRow("part of a Russian name") << "Мос"
                                                << "Москва, Россия";
        // The town in Texas has this very spelling among its names as well. The Ukrainian city
        // comes before it, though the spelling is in its separate, second list of names.
        QTest::newRow("a common spelling") << "Odessa"
                                           << "Одесса, Одесская область, Украина";
        QTest::newRow("an old transliteration") << "Kharkov"
                                                << "Харьков, Харьковская область, Украина";
        QTest::newRow("part of a hyphenated name") << "петропавловск-к"
                                                   << "Петропавловск-Камчатский, Камчатский край, Россия";
        QTest::newRow("a former name") << "Фрунзе"
                                       << "Бишкек (Фрунзе, до 1991), Киргизия";
    }
    void theLikeliestPlaceFirstAsOneTypes() {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        SelectAndType(box->lineEdit(), typed);
        auto* finder = form.findChild<QCompleter*>("placeFinder");
        QVERIFY(finder->popup()->isVisible());
        // The first row of the completion model is what the user sees on top, with the whole
        // label.
        QCOMPARE(finder->completionModel()->index(0, 0).data().toString(), first);
        // Suggestions alone fill in nothing: coordinates appear when a row is taken or the box is
        // left.
        QVERIFY(W<QLineEdit>(form, "Edit2")->text().isEmpty());
    }

    // Part of a hyphenated name left with Tab is the one place whose name begins so, as
    // --places finds it (the bracket of the user's list is no word of the name).
    void partOfAHyphenatedNameLeftWithTab_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("latitude");
        // The latitude shows which source was used: 53.04444 of the atlas becomes 53,0444.
        QTest::newRow("the atlas's") << "петропавловск-к"
                                     << "Петропавловск-Камчатский"
                                     << "53,0444";
        // 55°37' of the user's list is 55,6167, while the atlas has 55.6198 for the same town, so
        // the list's own entry must have been taken.
        QTest::newRow("the list's") << "гусь-хр"
                                    << "Гусь-Хрустальный"
                                    << "55,6167";
    }
    void partOfAHyphenatedNameLeftWithTab() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, latitude);
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        SelectAndType(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        // An empty label means that the part was understood as one place; the label's text is
        // printed if not, as it says what was found.
        QVERIFY2(W<QLabel>(form, "placeProblemLabel")->text().isEmpty(),
                 qPrintable(W<QLabel>(form, "placeProblemLabel")->text()));
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(W<QLineEdit>(form, "Edit2")->text(), latitude);
    }

    // As one types, names a typo away come under a caption, after the places that begin
    // so; the caption is no place, the name under it is taken only when picked.
    void namesATypoAwayAmongTheSuggestions() {
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        SelectAndType(box->lineEdit(), "Красноярк");
        auto* finder = form.findChild<QCompleter*>("placeFinder");
        QVERIFY(finder->popup()->isVisible());
        QAbstractItemModel* rows = finder->completionModel();
        // One place that begins with the typed letters, the caption, and one name that is a letter
        // away.
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->index(0, 0).data().toString(), QString("Красноярка, Омская область, Россия"));
        QCOMPARE(rows->index(1, 0).data().toString(), QString("Возможно, вы имели в виду:"));
        // Without the selectable flag the keyboard passes over the caption and a click on it
        // chooses nothing.
        QVERIFY(!(rows->index(1, 0).flags() & Qt::ItemIsSelectable));
        QCOMPARE(rows->index(2, 0).data().toString(), QString("Красноярск, Красноярский край, Россия"));
        QVERIFY(W<QLineEdit>(form, "Edit2")->text().isEmpty());
        // A click on the caption takes nothing.
        QTest::mouseClick(finder->popup()->viewport(), Qt::LeftButton, {},
                          finder->popup()->visualRect(finder->popup()->model()->index(1, 0)).center());
        QVERIFY(W<QLineEdit>(form, "Edit2")->text().isEmpty());
        // Typed again before the next click, since the click on the caption may have changed the
        // popup or the text.
        SelectAndType(box->lineEdit(), "Красноярк");
        QTest::mouseClick(finder->popup()->viewport(), Qt::LeftButton, {},
                          finder->popup()->visualRect(finder->popup()->model()->index(2, 0)).center());
        QCOMPARE(box->currentText(), QString("Красноярск"));
        QCOMPARE(W<QLineEdit>(form, "Edit2")->text(), QString("56,0184"));
        // Nothing begins so: the caption first; the arrows reach the name under it.
        SelectAndType(box->lineEdit(), "Новосибриск");
        QVERIFY(finder->popup()->isVisible());
        // With nothing that begins so, the caption moves up to row 0, and code that takes the
        // first row as the best place would pick the caption.
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(0, 0).data().toString(), QString("Возможно, вы имели в виду:"));
        // One press of Down is enough: it goes past the caption to row 1.
        QTest::keyClick(finder->popup(), Qt::Key_Down);
        QTest::keyClick(finder->popup(), Qt::Key_Return);
        QCOMPARE(box->currentText(), QString("Новосибирск"));
        QCOMPARE(W<QLineEdit>(form, "Edit2")->text(), QString("55,0415"));
    }

    // "расчет" clicked while the suggestions are open: the list closes and the place
    // typed is calculated.
    void calculateWhileTheSuggestionsAreOpen() {
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        // Москва is in force when the new name is typed, so a calculation that ignored the open
        // text would give Москва instead of Орёл.
        PickFromTheList(form, "моск");
        SelectAndType(box->lineEdit(), "орел");
        auto* finder = form.findChild<QCompleter*>("placeFinder");
        QVERIFY(finder->popup()->isVisible());
        QTest::mouseClick(W<QPushButton>(form, "Button1"), Qt::LeftButton);
        // Waits for the result instead of reading it at once, as the click first has to close the
        // popup and the calculation may follow later.
        QTRY_VERIFY(!W<QTextEdit>(form, "RichEdit1")->toPlainText().isEmpty());
        QVERIFY(!finder->popup()->isVisible());
        QVERIFY(W<QTextEdit>(form, "RichEdit1")->toPlainText().contains("Орёл, Орловская область, Россия"));
        // The coordinates too are those of the typed place, although no suggestion was taken and
        // the box was not left with Tab.
        QCOMPARE(W<QLineEdit>(form, "Edit2")->text(), QString("52,9651"));
    }

    // Item 20: long names whole, in the suggestions, in the box's own list and in the box
    // once picked.
    void longPlaceNamesWhole() {
        CalculatorWindow& form = AtlasWindow();
        auto* box = W<QComboBox>(form, "ComboBox1");
        const QString longName = "Петропавловск-Камчатский";
        SelectAndType(box->lineEdit(), "петропавловск-к");
        auto* finder = form.findChild<QCompleter*>("placeFinder");
        QVERIFY(finder->popup()->isVisible());
        const QModelIndex first = finder->completionModel()->index(0, 0);
        const QString label = first.data().toString();
        QVERIFY(label.startsWith(longName));
        QCOMPARE(first.data(Qt::ToolTipRole).toString(), label);
        // Compares the room inside the popup, without its frame, with the width of the label in
        // the popup's own font; a failure prints the width it had.
        QVERIFY2(finder->popup()->viewport()->width() >= finder->popup()->fontMetrics().horizontalAdvance(label),
                 qPrintable(QString::number(finder->popup()->viewport()->width())));
        QTest::keyClick(finder->popup(), Qt::Key_Down);
        QTest::keyClick(finder->popup(), Qt::Key_Return);
        QCOMPARE(box->currentText(), longName);
        QCOMPARE(box->lineEdit()->cursorPosition(), 0);  // shown from its start
        // A cursor at position 0 could still be scrolled out of sight, so its place in the box is
        // checked as well: within the first 8 pixels.
        QVERIFY(box->lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8);

        // The box's own list: as wide as its longest name, which it shows on hover too.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QVERIFY(box->view()->isVisible());
        const int item = box->findText("Гусь-Хрустальный (Владимирская область)");
        QVERIFY(item >= 0);
        const QString whole = box->itemText(item);
        // The list may be wider than the box under which it opens; the tool tip of the row has the
        // same whole text.
        QVERIFY(box->view()->viewport()->width() >= box->view()->fontMetrics().horizontalAdvance(whole));
        QCOMPARE(box->itemData(item, Qt::ToolTipRole).toString(), whole);
        const QRect row = box->view()->visualRect(box->model()->index(item, 0));
        // The list takes no click within a double click's time of opening, as for a person.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, row.center());
        // The list may close a little after the click, so this waits for it.
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QString("Гусь-Хрустальный"));  // the label says where
        QCOMPARE(box->lineEdit()->cursorPosition(), 0);
    }

    // A time typed after a click anywhere in the box, or over a selection, is the time
    // calculated; a time that does not exist gets a message.
    void typingATime_data() {
        QTest::addColumn<QString>("how");  // where the click lands, or Ctrl+A
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // empty: no such time, a message
        QTest::newRow("1030 after a click on the hours") << "hours"
                                                         << "1030"
                                                         << "10:30";
        // The colon is optional: 1030 and 10:30 give the same time, a point serves as well, and
        // 930 is read as 9 and 30.
        QTest::newRow("10:30 after a click on the hours") << "hours"
                                                          << "10:30"
                                                          << "10:30";
        QTest::newRow("10.30 after a click on the minutes") << "minutes"
                                                            << "10.30"
                                                            << "10:30";
        // Single digits are filled up with zeros, so 9:5 is five minutes past nine, not nine
        // fifty.
        QTest::newRow("9:5 after a click on the minutes") << "minutes"
                                                          << "9:5"
                                                          << "09:05";
        QTest::newRow("930 after a click between") << "colon"
                                                   << "930"
                                                   << "09:30";
        QTest::newRow("10:30 after Ctrl+A") << "all"
                                            << "10:30"
                                            << "10:30";
        // After a click on the minutes the keys still replace the whole time. 45 alone is then an
        // hour that does not exist, not a change of the minutes to 45.
        QTest::newRow("45 after a click on the minutes") << "minutes"
                                                         << "45"
                                                         << "";
        QTest::newRow("25:00") << "hours"
                               << "25:00"
                               << "";
        QTest::newRow("10:75") << "all"
                               << "10:75"
                               << "";
    }
    void typingATime() {
        ShowForm();
        // 14:23 is none of the expected times, so a box left unchanged would be noticed.
        Birth(QDate(1990, 3, 8), QTime(14, 23), 3, "55,75", "37,62");
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto* time = W<TimeField>("DateTimePicker2");
        // Near the right edge for the minutes, in the middle for the colon, and 5 pixels in for
        // the hours. For "all" the place of the first click does not matter.
        const int x = how == "minutes" ? time->width() - 8 : how == "colon" ? time->width() / 2 : 5;
        QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(x, time->height() / 2));
        if (how == "all") {
            // A second click puts the cursor in; Ctrl+A selects everything again.
            QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(x, time->height() / 2));
            QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(time, typed);
        QTest::keyClick(time, Qt::Key_Return);
        if (shown.isEmpty()) {
            QCOMPARE(messages_.size(), 1);
            // Only the beginning is compared; the message quotes what was typed, not a corrected
            // form of it.
            QVERIFY2(messages_[0].startsWith("Такого времени нет: «" + typed), qPrintable(messages_[0]));
            QVERIFY(Result().isEmpty());
            return;
        }
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QCOMPARE(time->text(), shown);
        const auto& m = form_->LastAnswer().birth.moment;
        // Built from the numbers that went into the calculation, so it is not just the text of the
        // box that is right.
        QCOMPARE(QTime(m.hour, m.minute).toString("HH:mm"), shown);
        QVERIFY(Result().startsWith("Рождение: 08.03.1990 " + shown));
    }

    // Tab into the time, 12, Tab, 14, Enter: 12:14 with the astronomy, nothing in the
    // lunar-day box. Tab from the whole time goes to the difference to Greenwich.
    void tabFromTheHoursGoesToTheMinutes() {
        ShowForm();
        Birth(QDate(1990, 3, 8), QTime(9, 0), 3, "55,75", "37,62");
        // Starts in the date box to arrive by Tab, as a user does; how the focus comes can decide
        // what the first key replaces.
        QTest::mouseClick(W<DateField>("DateTimePicker1")->lineEdit(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* time = W<TimeField>("DateTimePicker2");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(time));
        QTest::keyClicks(time, "12");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(time));  // no jump of its own
        // The first Tab goes from the hours to the minutes inside the same box, which is why the
        // focus widget does not change.
        QTest::keyClick(time, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(time));
        QTest::keyClicks(QApplication::focusWidget(), "14");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        // If Tab or the digits had gone one box too far, 14 would stand here as a lunar day and
        // the astronomy would have been skipped.
        QVERIFY(W<QLineEdit>("Edit1")->text().isEmpty());
        QCOMPARE(form_->LastAnswer().birth.userLunarDay, 0);
        QCOMPARE(form_->LastAnswer().birth.moment.hour, 12);
        QCOMPARE(form_->LastAnswer().birth.moment.minute, 14);
        QVERIFY(Result().contains("расчетный период соответствует"));
        // With the time committed as a whole, Tab has no minutes to go to and leaves the box.
        QTest::keyClick(time, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W<QSpinBox>("CSpinEdit1")));
        // Tab with hours alone and then nothing: the hours alone.
        time->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(time, "7");
        QTest::keyClick(time, Qt::Key_Tab);
        QTest::keyClick(time, Qt::Key_Tab);
        // Minutes not typed are taken as zero; the second Tab commits the time and moves on.
        QCOMPARE(time->text(), QString("07:00"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W<QSpinBox>("CSpinEdit1")));
    }

    // Typed into the small box, 0 is an empty box: the lunar day is computed.
    void zeroTypedAsTheLunarDay() {
        ShowForm();
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        ClickAndType(W<QLineEdit>("Edit1"), "0");
        QTest::mouseClick(W<QPushButton>("Button1"), Qt::LeftButton);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        // userLunarDay 0 is the mark for "not given", so the typed 0 and an empty box come to the
        // same there.
        QCOMPARE(form_->LastAnswer().birth.userLunarDay, 0);
        QCOMPARE(form_->LastAnswer().LunarDay(), 11);
        // One past the last lunar day, a number far beyond it and a negative one: each must name
        // the range, and none may be taken as an empty box.
        for (const char* refused : {"31", "45", "-3"}) {
            messages_.clear();
            // The box is emptied for each round, or the new digits would be added to the old.
            W<QLineEdit>("Edit1")->clear();
            ClickAndType(W<QLineEdit>("Edit1"), refused);
            QTest::keyClick(W<QLineEdit>("Edit1"), Qt::Key_Return);
            QCOMPARE(messages_.size(), 1);
            QVERIFY2(messages_[0].contains(kLunarDays), qPrintable(messages_[0]));
        }
    }

    // With a lunar day typed, typed coordinates are checked all the same.
    void typedCoordinatesAreCheckedWithATypedLunarDay_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("message");
        // The whole message is compared: it names the coordinate, says whether the text is no
        // number or out of range, and quotes it as typed.
        QTest::newRow("latitude abc") << "abc"
                                      << "37"
                                      << "Широта должна быть числом, а введено «abc»";
        QTest::newRow("longitude 999") << "55"
                                       << "999"
                                       << "Долгота должна лежать " + kLongitudes + ", а введено «999»";
        QTest::newRow("latitude -91") << "-91"
                                      << "37"
                                      << "Широта должна лежать " + kLatitudes + ", а введено «-91»";
    }
    void typedCoordinatesAreCheckedWithATypedLunarDay() {
        ShowForm();
        // Both coordinates start empty, so that the typed keys are the whole text of each box.
        Birth(QDate(2001, 3, 8), QTime(12, 0), 3, "", "");
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, message);
        ClickAndType(W<QLineEdit>("Edit1"), "7");
        ClickAndType(W<QLineEdit>("Edit2"), lat);
        ClickAndType(W<QLineEdit>("Edit3"), lon);
        QTest::mouseClick(W<QPushButton>("Button1"), Qt::LeftButton);
        QCOMPARE(messages_, QStringList{message});
        QVERIFY(Result().isEmpty());
        // No result, nothing to save: a refused calculation does not switch the button on.
        QVERIFY(!W<QPushButton>("savePdfButton")->isEnabled());
    }

    // A calculation that fails leaves no picture passing for its own.
    void failedCalculationMarksTheLunationAsPrevious() {
        ShowForm();
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        Click("lunationButton");
        QWidget* lunation = form_->LunationWindow();
        QVERIFY(lunation && lunation->isVisible());
        auto* note = lunation->findChild<QLabel*>("LunationNote");
        // isHidden tells whether the note itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(note->isHidden());
        auto* date = W<DateField>("DateTimePicker1")->lineEdit();
        QTest::mouseDClick(date, Qt::LeftButton, {}, QPoint(6, date->height() / 2));
        // 31 February, a date that makes the calculation fail before it starts.
        QTest::keyClicks(date, "31022001");
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(lunation->isVisible());
        QVERIFY(!note->isHidden());
        // The window is checked again after the note has appeared, since the note needs room and
        // must not push the window off the screen.
        QVERIFY(lunation->screen()->availableGeometry().contains(lunation->frameGeometry()));
        // The note gives the birth that the picture belongs to, so the picture can stay instead of
        // being closed.
        QVERIFY2(note->text().contains("предыдущего расчета") && note->text().contains("08.03.1990 12:00"),
                 qPrintable(note->text()));
        QVERIFY(lunation->windowTitle().contains("предыдущий расчет"));
        // The next calculation that succeeds is the picture's own again.
        Birth(QDate(1990, 3, 9), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        QVERIFY(note->isHidden());
        QCOMPARE(lunation->windowTitle(), QString("Лунация"));
    }

    // A date outside the program's range exists: the message names the range, and the
    // box takes the range's own ends.
    void dateOutsideTheRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inRange");
        QTest::newRow("01.01.1500") << "01011500" << false;
        // The range's own ends, and the day before it.
        using lunovid::lunar::kFirstYear, lunovid::lunar::kLastYear;
        // The rows are built from the domain's limits and so stay at the edge if the range
        // changes: the last day before it, its first day and its last.
        QTest::newRow("the day before") << QString("3112%1").arg(kFirstYear - 1) << false;
        QTest::newRow("the first day") << QString("0101%1").arg(kFirstYear) << true;
        QTest::newRow("the last day") << QString("3112%1").arg(kLastYear) << true;
    }
    void dateOutsideTheRange() {
        ShowForm();
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        QFETCH(QString, typed);
        QFETCH(bool, inRange);
        auto* date = W<DateField>("DateTimePicker1")->lineEdit();
        QTest::mouseDClick(date, Qt::LeftButton, {}, QPoint(6, date->height() / 2));
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Return);
        // Outside the range the box holds no valid date, although its text is a date of the
        // calendar.
        QCOMPARE(W<DateField>("DateTimePicker1")->date().isValid(), inRange);
        if (inRange) {
            // Messages on other matters are allowed here, as the tests' small table may have no
            // entry for the first or last year.
            for (const QString& m : messages_) QVERIFY2(!m.contains("Дата"), qPrintable(m));
        } else {
            QCOMPARE(messages_.size(), 1);
            // The two faults have different texts: "no such date" would be wrong for 1 January
            // 1500, which existed.
            QVERIFY2(!messages_[0].startsWith("Такой даты нет"), qPrintable(messages_[0]));
            const QString range =
                QString("с 01.01.%1 по 31.12.%2").arg(lunovid::lunar::kFirstYear).arg(lunovid::lunar::kLastYear);
            QVERIFY2(messages_[0].contains(range), qPrintable(messages_[0]));
            QVERIFY(Result().isEmpty());
        }
    }

    // The lunation is a window of its own, not held above this one, and it leaves the
    // inputs of this one in sight.
    void lunationIsAnOrdinaryWindowBeside() {
        ShowForm();
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        Click("lunationButton");
        QWidget* lunation = form_->LunationWindow();
        QVERIFY(QTest::qWaitForWindowExposed(lunation));
        QCOMPARE(lunation->windowType(), Qt::Window);
        // Without a parent the window is not closed or deleted with the calculator by Qt, so the
        // calculator has to see to it itself; the end of this test checks that.
        QVERIFY(lunation->parentWidget() == nullptr);
        // A transient parent would make the window manager keep the lunation above the calculator.
        QVERIFY(lunation->windowHandle()->transientParent() == nullptr);
        const QRect frame = lunation->frameGeometry();
        for (const char* input : {"DateTimePicker1", "DateTimePicker2", "Edit1", "CSpinEdit1", "Button1"}) {
            const QWidget* w = W<QWidget>(input);
            // Both rectangles are in screen coordinates: the lunation's with its frame, and the
            // input's after mapToGlobal. No overlap means that the inputs can be used while the
            // picture is open.
            QVERIFY2(!frame.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())), input);
        }
        // Closing the calculator closes its lunation.
        form_->close();
        QVERIFY(!lunation->isVisible());
    }

    // A second calculator opens lower and to the right: the first still shows.
    void secondCalculatorOpensApart() {
        ShowForm();
        // Env() gives it the same slot folder as form_, which is how the second window learns that
        // the first place is taken.
        CalculatorWindow second(
            dir_.path(), [](const QString&) {}, Env());
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        const QRect first = form_->frameGeometry(), later = second.frameGeometry();
        QVERIFY(later.left() > first.left() || later.top() > first.top());
        // A shift that still covered the first window would hide it; the next check keeps the
        // shift from leading off the screen.
        QVERIFY(!later.contains(first));
        QVERIFY(second.screen()->availableGeometry().contains(later));
    }

    // Enter on a focused button presses it, as Space does.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        // The nine push buttons of the calculator's window, a run of the test for each one, so
        // that closing the window with Button2 does not disturb the others.
        for (const char* b : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "lunationButton",
                              "savePdfButton", "lunarCalendarButton"}) {
            QTest::newRow(b) << QString::fromLatin1(b);
        }
    }
    void enterPressesTheFocusedButton() {
        ShowForm();
        Birth(QDate(2001, 7, 15), QTime(12, 0), 3, "55,75", "37,62");
        // A result is needed first: the picture, lunation and PDF buttons are disabled without
        // one, and Enter could not press them.
        Click("Button1");
        // An empty path is what a cancelled dialog returns. Without this, savePdfButton would open
        // a real one and wait.
        form_->askSavePath = [](const QString&) { return QString(); };
        QFETCH(QString, button);
        auto* b = W<QPushButton>(button.toLatin1().constData());
        QVERIFY(b->isEnabled());
        b->setFocus(Qt::TabFocusReason);
        QSignalSpy pressed(b, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key_Return);
        // Exactly once: Enter also starts a calculation in this window, and the key must not be
        // used for both or press twice.
        QCOMPARE(pressed.size(), 1);
        // Button2 closes the window, so there is no second press to make.
        if (button == "Button2") {
            QVERIFY(!form_->isVisible());
            return;
        }
        if (button == "Button3") QVERIFY(form_->Viewer()->isVisible());
        // Some buttons open a window that takes the activation, and the second key would go there.
        QApplication::setActiveWindow(form_.get());
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);  // the keypad's Enter too
        QCOMPARE(pressed.size(), 2);
    }

    void enterPressesTheMonthViewsButtons() {
        ShowForm();
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);
        W<DateField>("DateTimePicker1")->setDate(QDate(2027, 3, 15));
        Click("lunarCalendarButton");
        MonthView* view = form_->LunarCalendar();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        auto* next = view->findChild<QPushButton*>("nextMonth");
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Return);
        // March became April: Enter turned the month once.
        QCOMPARE(view->Month(), 4);
        auto* close = view->findChild<QPushButton*>("closeMonth");
        close->setFocus(Qt::TabFocusReason);
        QTest::keyClick(close, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!view->isVisible());
    }

    // A name without an extension gets .pdf; a file of that name is replaced only when
    // the user agrees.
    void savedPdfGetsItsExtension() {
        Birth(QDate(1990, 3, 8), QTime(12, 0), 3, "55,75", "37,62");
        Click("Button1");
        // A name with a space and Cyrillic letters and without an extension, as a user might type
        // it.
        const QString chosen = dir_.filePath("мой гороскоп");
        form_->askSavePath = [&](const QString&) { return chosen; };
        // Notes which paths the user was asked about; the name passed must be the one with .pdf
        // added, as that is the file in danger.
        QStringList asked;
        bool agree = false;
        form_->confirmReplace = [&](const QString& path) {
            asked << path;
            return agree;
        };
        Click("savePdfButton");
        QVERIFY(!QFile::exists(chosen));
        QFile saved(chosen + ".pdf");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The first five bytes show that a PDF was written, not just a file with the name.
        QCOMPARE(saved.read(5), QByteArray("%PDF-"));
        saved.close();
        QVERIFY(asked.isEmpty());  // nothing was there yet
        // The user's own file of that name stays unless the user agrees.
        QVERIFY(saved.open(QIODevice::WriteOnly));
        // Contents that are no PDF, so that it can be told afterwards whether the file was
        // replaced.
        saved.write("mine");
        saved.close();
        Click("savePdfButton");
        QCOMPARE(asked, QStringList{chosen + ".pdf"});
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Asked and refused, the save must leave every byte as it was; the file may not be opened
        // for writing before the answer.
        QCOMPARE(saved.readAll(), QByteArray("mine"));
        saved.close();
        agree = true;
        Click("savePdfButton");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.read(5), QByteArray("%PDF-"));
        saved.close();
        // A name with an extension is left as chosen.
        form_->askSavePath = [&](const QString&) { return dir_.filePath("гороскоп.PDF"); };
        Click("savePdfButton");
        QVERIFY(QFile::exists(dir_.filePath("гороскоп.PDF")));
        QVERIFY(!QFile::exists(dir_.filePath("гороскоп.PDF.pdf")));

        // The month's PDF the same.
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);
        Click("lunarCalendarButton");
        MonthView* view = form_->LunarCalendar();
        // The view has a save handler of its own, apart from the form's, so it is set here
        // separately.
        view->askSavePath = [&](const QString&) { return dir_.filePath("март"); };
        QTest::mouseClick(view->findChild<QPushButton*>("saveMonthPdf"), Qt::LeftButton);
        QVERIFY(QFile::exists(dir_.filePath("март.pdf")));
    }

    // The arrows step whole hours, as the caption "разница в часах" says; minutes are typed.
    void zoneArrowsStepHours() {
        ShowForm();
        auto* zone = W<QSpinBox>("CSpinEdit1");
        zone->setValue(180);
        zone->setFocus(Qt::TabFocusReason);
        // The box counts minutes but a step is an hour: 180 + 60 = 240, which is +04:00. Two steps
        // down from there give 120.
        QTest::keyClick(zone, Qt::Key_Up);
        QCOMPARE(zone->text(), QString("+04:00"));
        QTest::keyClick(zone, Qt::Key_Down);
        QTest::keyClick(zone, Qt::Key_Down);
        QCOMPARE(zone->text(), QString("+02:00"));
        zone->selectAll();
        QTest::keyClicks(zone, "+05:45");
        // The arrow takes the typed text first and then steps from it: 345 + 60 = 405, which is
        // +06:45; the minutes are kept.
        QTest::keyClick(zone, Qt::Key_Up);
        QCOMPARE(zone->text(), QString("+06:45"));
    }

    // The month grid: no date looks chosen, every date says its lunar day, the lines
    // have a legend, and the grid is one Tab stop with the arrows inside.
    void monthGridAsUsersReadIt() {
        ShowForm();
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);  // Москва
        W<DateField>("DateTimePicker1")->setDate(QDate(2027, 3, 15));
        Click("lunarCalendarButton");
        MonthView* view = form_->LunarCalendar();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        auto* grid = view->findChild<QTableWidget*>("monthGrid");
        // A table marks its current cell as selected unless told not to, and a marked date would
        // look like a choice the user had made.
        QVERIFY(grid->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(grid->selectionMode(), QAbstractItemView::NoSelection);
        int wholeDays = 0;
        for (const auto& c : view->Cells()) {
            // A date on which no lunar day begins has to say which one lasts through it, so no
            // cell has an empty list.
            QVERIFY2(!c.lines.isEmpty(), qPrintable(c.date.toString()));
            for (const QString& l : c.lines) wholeDays += l.endsWith("весь день");
        }
        // Moscow, March 2027 (lunovid-cli --calendar): lunar day 18 begins on the 25th at
        // 23:40, 19 on the 27th at 01:02; the 26th is 18 all day.
        const int lead = QDate(2027, 3, 1).dayOfWeek() - 1;
        const int index = lead + 26 - 1;
        QCOMPARE(grid->item(index / 7, index % 7)->text(), QString("26\n18 — весь день"));
        // One such day in this month: the 26th, between the beginnings on the 25th and the 27th.
        QCOMPARE(wholeDays, 1);
        QVERIFY(view->findChild<QLabel*>("monthLegend")->text().contains("«11 — 14:51»: в 14:51 начинается 11-й"));
        grid->setFocus(Qt::TabFocusReason);
        // The current cell moves even though nothing is selected; the arrows depend on this index,
        // not on the selection.
        const QModelIndex before = grid->currentIndex();
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), before.column() + 1);
        QVERIFY(grid->selectionModel()->selectedIndexes().isEmpty());
        QTest::keyClick(grid, Qt::Key_Tab);
        // By default Tab would go from cell to cell through the whole month; here one press leaves
        // the grid.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view->findChild<QPushButton*>("printMonth")));
    }

    // A long coordinate shows from its start once it is typed.
    void typedCoordinateShowsFromItsStart() {
        ShowForm();
        for (const char* box : {"Edit2", "Edit3"}) {
            auto* edit = W<QLineEdit>(box);
            edit->clear();
            // Typed into the latitude box as well, where it is out of range: the limits are
            // checked at the calculation, not on leaving the box, and here just the place of the
            // cursor matters.
            ClickAndType(edit, "-118.243683");
            // While typing, the cursor follows the text to its end after 11 characters; only on
            // leaving does it go back to 0.
            QCOMPARE(edit->cursorPosition(), edit->text().size());
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(edit->text(), QString("-118.243683"));
            QCOMPARE(edit->cursorPosition(), 0);
        }
    }

    // Only web addresses leave the program: a site in the settings of another kind
    // gets a message and goes nowhere.
    void onlyWebAddressesAreOpened_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("opened");
        // The second column says whether the address may be handed to the desktop. The refused
        // rows include a bare path, which has no scheme at all.
        QTest::newRow("https") << "https://example.net/lunovid" << true;
        QTest::newRow("http") << "http://example.net" << true;
        QTest::newRow("a file") << "file:///etc/shadow" << false;
        QTest::newRow("a path") << "/etc/shadow" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("smb") << "smb://host/share" << false;
        QTest::newRow("a scheme of a program") << "steam://run/1" << false;
    }
    void onlyWebAddressesAreOpened() {
        QFETCH(QString, site);
        QFETCH(bool, opened);
        QSettings settings(QStringLiteral("Lunovid"), QStringLiteral("lunovid"));
        settings.setValue("site/url", site);
        settings.sync();
        QStringList shown;
        QList<QUrl> handed;
        {
            CalculatorWindow form(
                dir_.path(), [&](const QString& m) { shown << m; }, Env());
            // Answers true, so that a refused address cannot be mistaken for one the desktop
            // failed to open.
            form.openUrl = [&](const QUrl& u) {
                handed << u;
                return true;
            };
            form.OpenSite();
        }
        // Taken out before the checks, which return at the first failure and would leave the
        // setting to the tests that follow.
        settings.remove("site/url");
        if (opened) {
            QCOMPARE(handed, QList<QUrl>{QUrl(site)});
            QVERIFY(shown.isEmpty());
        } else {
            // The address must not reach the handler at all, and the one message says which kind
            // is accepted.
            QVERIFY(handed.isEmpty());
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].contains("https://"), qPrintable(shown[0]));
        }
    }

    // The calculator closed while a window of its own has the focus (the lunar calendar):
    // the focus moves as that window closes with it, and the calculator, half gone by
    // then, is not called back. It crashed now and then, as the window manager activated
    // the calendar sooner or later; here it is made active at once.
    void closesWhileItsCalendarHasTheFocus() {
        form_->show();
        W<QComboBox>("ComboBox1")->setCurrentIndex(0);
        form_->ShowLunarCalendar();
        QWidget* view = form_->LunarCalendar();
        QVERIFY(view && view->isVisible());
        QApplication::setActiveWindow(view);
        // Confirms that the focus is inside the calendar; otherwise destroying the form would not
        // move it and the test would prove nothing.
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == view);
        // Destroys the calculator, and the calendar with it, while the focus is there.
        form_.reset();
        QVERIFY(!QApplication::focusWidget());
    }

    // A FIFO in the place of the document list is never opened (it would wait for a
    // writer): the program's own name of the document is taken, and its absence said.
    void aboutWithAFifoForTheDocumentList() {
        const QString list = dir_.filePath("db/documents.ini");
        // The path must be free for mkfifo to succeed, so a list already in the shared folder
        // would fail here.
        QVERIFY(::mkfifo(list.toLocal8Bit().constData(), 0600) == 0);
        form_->OpenSite();
        // Removed before the checks, so that a failure does not leave the FIFO to the other tests.
        QFile::remove(list);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains("08-o-programme.pdf"), qPrintable(messages_[0]));
    }

    // "О программе" on a desktop whose xdg-open finds no PDF viewer: the program's own
    // window shows the document, one window however often it is asked for.
    void aboutOpensItselfWithoutADesktopPdfViewer() {
        // The real document of the distribution: the program's own window must be able to read it,
        // and a bare header like that of makersLink would not do.
        QFile::copy(QStringLiteral(LUNOVID_DIST "/db/08-o-programme.pdf"), dir_.filePath("db/08-o-programme.pdf"));
        const QString about = dir_.filePath("db/08-o-programme.pdf");
        {
            // The first argument, empty here, is the desktop's PDF viewer. The fake is in force
            // for this block only.
            FakeDesktop desktop({}, "chromium.desktop");
            form_->OpenSite();
            desktop::PdfViewer* viewer = form_->DocumentWindow(about);
            QVERIFY(viewer && viewer->isVisible());
            QVERIFY(viewer->PageCount() >= 1);
            form_->OpenSite();
            // Two requests, one window: the second finds the one already open for this path.
            QCOMPARE(form_->findChildren<desktop::PdfViewer*>().size(), 1);
            QVERIFY(desktop.Opened(0).isEmpty());
            QVERIFY(messages_.isEmpty());
            // Closed before the next block, which has to see that no window of the program's own
            // is opened.
            viewer->close();
        }
        {
            // With a viewer on the desktop, the desktop's opens it (not through xdg-open).
            FakeDesktop desktop("org.gnome.Evince.desktop", "chromium.desktop");
            form_->OpenSite();
            // The document was handed over once, by its path, and no own window was made beside
            // it.
            QCOMPARE(desktop.Opened(1), QStringList{about});
            QVERIFY(!form_->DocumentWindow(about));
        }
        QFile::remove(about);
    }

private:
    // A window over a data folder with a small world atlas: Москва and Орёл of the
    // curated list, a Москва in Idaho, a village Орёл, two Троицк, Петропавловск-
    // Камчатский, Бишкек that was Фрунзе and a village Фрунзе, Новосибирск, Красноярск
    // and the village Красноярка, Мосс, the two Одесса and Харьков; the user's list has
    // Москва and a long name of its own.
    CalculatorWindow& AtlasWindow() {
        // Replaces the folder of an earlier call. cleanup has destroyed the window that used it by
        // then.
        atlasDir_ = std::make_unique<QTemporaryDir>();
        test::MakeDataFolder(atlasDir_->path());
        QFile list(atlasDir_->filePath("db/atlas.ini"));
        // Truncates the fixture's list, so that the user's places are just the two lines written
        // here.
        list.open(QIODevice::WriteOnly | QIODevice::Truncate);
        list.write(
            "\xEF\xBB\xBF"
            "Москва;55°45';37°37';Europe/Moscow\n"
            "Гусь-Хрустальный (Владимирская область);55°37';40°40';Europe/Moscow\n");
        list.close();
        using lunovid::places::AtlasPlace;
        // Several coordinates differ on purpose from those of the user's list, as the tests tell
        // the source of a place by its latitude: 55.75222 here against 55°45' there. Population
        // and the flag for the curated list are given for the order of the suggestions.
        std::vector<AtlasPlace> places = {
            {1, "Москва", "", "Россия", "", 55.75222, 37.61556, "Europe/Moscow", 10381222, true, {"Moscow"}},
            {2, "Москва", "Айдахо", "США", "", 46.73239, -117.00017, "America/Los_Angeles", 25060, false, {"Moscow"}},
            {3, "Орёл", "Орловская область", "Россия", "", 52.96508, 36.07849, "Europe/Moscow", 303696, true, {"Orel"}},
            {4, "Орёл", "Пермский край", "Россия", "", 59.57, 56.87, "Asia/Yekaterinburg", 700, false, {}},
            {5,
             "Троицк",
             "Челябинская область",
             "Россия",
             "",
             54.0979,
             61.5773,
             "Asia/Yekaterinburg",
             82338,
             false,
             {}},
            {6, "Троицк", "Москва", "Россия", "", 55.48498, 37.30736, "Europe/Moscow", 37591, false, {}},
            {7,
             "Петропавловск-Камчатский",
             "Камчатский край",
             "Россия",
             "",
             53.04444,
             158.65076,
             "Asia/Kamchatka",
             181216,
             false,
             {}},
            {8,
             "Гусь-Хрустальный",
             "Владимирская область",
             "Россия",
             "",
             55.6198,
             40.6578,
             "Europe/Moscow",
             56000,
             true,
             {}},
            {9, "Бишкек", "", "Киргизия", "", 42.87, 74.59, "Asia/Bishkek", 900000, true, {}},
            {10, "Фрунзе", "Крым", "", "", 45.02688, 33.62956, "Europe/Simferopol", 3051, false, {}},
            {11,
             "Новосибирск",
             "Новосибирская область",
             "Россия",
             "",
             55.0415,
             82.9346,
             "Asia/Novosibirsk",
             1612833,
             true,
             {}},
            {12,
             "Красноярск",
             "Красноярский край",
             "Россия",
             "",
             56.01839,
             92.86717,
             "Asia/Krasnoyarsk",
             1090811,
             true,
             {}},
            {13, "Красноярка", "Омская область", "Россия", "", 55.33333, 73.11667, "Asia/Omsk", 4006, false, {}},
            {14, "Мосс", "Эстфолл", "Норвегия", "", 59.43403, 10.65771, "Europe/Oslo", 32588, false, {"Moss", "Мос"}},
            {15,
             "Одесса",
             "Одесская область",
             "Украина",
             "",
             46.47747,
             30.73262,
             "Europe/Kyiv",
             1015826,
             true,
             {"Одеса", "Odesa"},
             {"Odessa"}},
            {16, "Одесса", "Техас", "США", "", 31.84568, -102.36764, "America/Chicago", 99940, false, {"Odessa"}},
            {17,
             "Харьков",
             "Харьковская область",
             "Украина",
             "",
             49.98081,
             36.25272,
             "Europe/Kyiv",
             1430885,
             true,
             {"Харків", "Kharkiv"},
             {"Kharkov"}},
        };
        // Index 8 is the ninth place, Бишкек with the id 9. A place inserted before it would move
        // the former name to another one.
        places[8].formerNames = {{"Фрунзе", 1926, 1991}};
        if (const auto failure = lunovid::places::WriteSqliteAtlas(atlasDir_->filePath("db/atlas.sqlite").toStdString(),
                                                                   lunovid::places::BuildParts(places),
                                                                   static_cast<long>(places.size())))
            qFatal("%s", lunovid::base::Describe(*failure).c_str());
        atlasForm_ =
            std::make_unique<CalculatorWindow>(atlasDir_->path(), [this](const QString& m) { messages_ << m; });
        atlasForm_->show();
        // qFatal instead of QVERIFY: this function returns a reference, and QVERIFY leaves by a
        // return without a value.
        if (!QTest::qWaitForWindowActive(atlasForm_.get())) qFatal("the window is not active");
        return *atlasForm_;
    }
    template <typename T>
    static T* W(CalculatorWindow& form, const char* name) {
        T* w = form.findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }
    // Clicks into the place box, selects what it holds and types over it.
    static void SelectAndType(QLineEdit* box, const QString& text) {
        // The click gives the box the focus and Ctrl+A makes the new text replace the old, so the
        // result does not depend on where the click landed.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        TypeText(box, text);
    }
    // Types into the place box and takes a suggestion (the first unless told) with the
    // keyboard.
    void PickFromTheList(CalculatorWindow& form, const QString& typed, int row = 1) {
        SelectAndType(W<QComboBox>(form, "ComboBox1")->lineEdit(), typed);
        auto* finder = form.findChild<QCompleter*>("placeFinder");
        if (!finder->popup()->isVisible()) qFatal("no suggestions for %s", qPrintable(typed));
        // No row is marked when the popup opens, so one Down stands on the first row and two on
        // the second.
        for (int k = 0; k < row; ++k) QTest::keyClick(finder->popup(), Qt::Key_Down);
        QTest::keyClick(finder->popup(), Qt::Key_Return);
        // Forgets what was said on the way, so that a test counts the messages of its own steps.
        messages_.clear();
    }
    // Declared before the window, so destroyed after it: the window does not outlive its data
    // folder.
    std::unique_ptr<QTemporaryDir> atlasDir_;
    std::unique_ptr<CalculatorWindow> atlasForm_;

    void RichEditClear() { W<QTextEdit>("RichEdit1")->clear(); }
    // Key by key, as a keyboard with a Russian layout types it.
    static void TypeText(QWidget* w, const QString& text) {
        // keyClicks passes each character through Latin-1, which has no Cyrillic. Here the letter
        // travels as the event's text, with an unknown key code.
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

// Makes the QApplication and runs the private slots. The helpers further down stand under a plain
// "private:", so they are not taken for tests.
QTEST_MAIN(FormsTest)
#include "forms_test.moc"
