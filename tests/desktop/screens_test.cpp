// SPDX-License-Identifier: GPL-3.0-or-later
// Every window and every control on a screen of the size the test is run with (the
// offscreen platform's configuration: 1366x768, 1024x768 and 800x600): each window lies
// within the screen's available area, and each control is seen whole when the user
// reaches it with Tab or scrolls to it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "fixture.h"
#include "launcher.h"
#include "lunovid/app/date_field.h"
#include "lunovid/app/main_window.h"
#include "lunovid/app/month_view.h"
#include "lunovid/app/time_field.h"
#include "lunovid/app/viewer.h"
#include "lunovid/desktop/pdf_viewer.h"

namespace app = lunovid::app;

namespace {

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// What the user sees of a control: its rectangle cut by each of its parents and by the screen.
QRect Seen(const QWidget* w) {
    QRect r = Global(w);
    for (const QWidget* p = w; !p->isWindow(); p = p->parentWidget()) r &= Global(p->parentWidget());
    return r & Area();
}

// Seen whole, or as much as its window can show of a control larger than the window
// (the result box on a screen narrower than it).
bool Whole(const QWidget* w) {
    const QWidget* page = w->parentWidget();
    while (page && !page->isWindow() && !qobject_cast<const QScrollArea*>(page)) page = page->parentWidget();
    const auto* scroll = qobject_cast<const QScrollArea*>(page);
    const QSize room = scroll ? scroll->viewport()->size() : w->window()->size();
    const QSize seen = Seen(w).size();
    auto enough = [](int seen, int size, int room) { return size <= room ? seen == size : seen >= room * 3 / 4; };
    if (!enough(seen.width(), w->width(), room.width()) || !enough(seen.height(), w->height(), room.height())) {
        qWarning("%s: %d,%d %dx%d seen %d,%d %dx%d; window %d,%d %dx%d", qPrintable(w->objectName()), Global(w).x(),
                 Global(w).y(), w->width(), w->height(), Seen(w).x(), Seen(w).y(), Seen(w).width(), Seen(w).height(),
                 w->window()->frameGeometry().x(), w->window()->frameGeometry().y(),
                 w->window()->frameGeometry().width(), w->window()->frameGeometry().height());
        return false;
    }
    return true;
}

QString Name(const QWidget* w) {
    return w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() : w->objectName();
}

// Tab from the first control round the window: each control that gets the focus is
// scrolled into sight whole. The names of those reached.
QStringList TabRound(QWidget* first) {
    QStringList reached;
    first->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || (i > 0 && f == first)) break;
        if (!Whole(f)) {
            qWarning("%s is not seen whole at %dx%d", qPrintable(Name(f)), Area().width(), Area().height());
            return {};
        }
        reached << Name(f);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return reached;
}

}  // namespace

class ScreensTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QStringList messages_;

    app::Environment Env() {
        app::Environment e;
        e.now = [] { return QDateTime(QDate(2024, 5, 17), QTime(14, 23)); };
        e.windowSlots = dir_.filePath("runtime");
        return e;
    }
    // A calculated birth at Moscow, so that every button is enabled.
    std::unique_ptr<app::CalculatorWindow> Calculator() {
        auto form = std::make_unique<app::CalculatorWindow>(
            dir_.path(), [this](const QString& m) { messages_ << m; }, Env());
        form->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
        form->findChild<app::DateField*>("DateTimePicker1")->setDate(QDate(1990, 3, 8));
        form->findChild<app::TimeField*>("DateTimePicker2")->setTime(QTime(12, 0));
        form->Calculate();
        form->show();
        form->activateWindow();
        return form;
    }

private slots:
    void initTestCase() {
        lunovid::test::MakeDataFolder(dir_.path());
        qputenv("XDG_RUNTIME_DIR", dir_.filePath("runtime").toUtf8());
        qInfo("screen %dx%d", Area().width(), Area().height());
    }

    void calculatorFitsAndEachControlIsReached() {
        auto form = Calculator();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(messages_.isEmpty());
        QVERIFY(Area().contains(form->frameGeometry()));
        const QStringList reached = TabRound(form->findChild<QPushButton*>("Button1"));
        for (const char* control :
             {"Button1", "dateText", "DateTimePicker2", "CSpinEdit1", "RadioButton1", "CheckBox1", "ComboBox1", "Edit2",
              "Edit3", "Edit1", "Button3", "Button4", "Button5", "Button6", "lunationButton", "printButton",
              "savePdfButton", "lunarCalendarButton", "Button2"}) {
            QVERIFY2(reached.contains(control), qPrintable(QString(control) + " not in " + reached.join(',')));
        }
        // The link at the bottom right, scrolled to as the mouse user does.
        auto* page = form->findChild<QScrollArea*>("page");
        auto* link = form->findChild<QLabel*>("Label7");
        page->ensureWidgetVisible(link);
        QVERIFY(Whole(link));
    }

    void pictureViewerFits() {
        auto form = Calculator();
        form->ShowPeriodPicture();  // an A4 page
        app::PictureViewer* viewer = form->Viewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QVERIFY(Area().contains(viewer->frameGeometry()));
        QVERIFY(Whole(viewer->findChild<QPushButton*>("PrintButton")));
        QVERIFY(Whole(viewer->findChild<QLabel*>("QRImage1")));
    }

    void lunationFitsBesideTheInputs() {
        auto form = Calculator();
        form->ShowLunation();
        QWidget* lunation = form->LunationWindow();
        QVERIFY(QTest::qWaitForWindowExposed(lunation));
        QVERIFY(Area().contains(lunation->frameGeometry()));
        for (const char* input : {"DateTimePicker1", "DateTimePicker2", "Edit1", "CSpinEdit1", "Button1"}) {
            const QWidget* w = form->findChild<QWidget*>(input);
            QVERIFY2(!lunation->frameGeometry().intersects(Seen(w)), input);
        }
    }

    void monthViewFits() {
        auto form = Calculator();
        form->ShowLunarCalendar();
        app::MonthView* view = form->LunarCalendar();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(Area().contains(view->frameGeometry()));
        for (const char* button : {"previousMonth", "nextMonth", "printMonth", "saveMonthPdf", "closeMonth"}) {
            QVERIFY2(Whole(view->findChild<QPushButton*>(button)), button);
        }
    }

    void laterCalculatorsLeaveTheFirstInSight() {
        auto first = Calculator();
        auto second = Calculator();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        const QRect under = first->frameGeometry(), over = second->frameGeometry();
        QVERIFY(Area().contains(over));
        QVERIFY(over.topLeft() != under.topLeft());
        QVERIFY(!over.contains(under));
    }

    void launcherFitsAndEachControlIsReached() {
        lunovid::start::Launcher form(QStringLiteral(LUNOVID_DIST), nullptr, QStringLiteral(LUNOVID_DIST),
                                      dir_.filePath("runtime"));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(Area().contains(form.frameGeometry()));
        const QStringList reached = TabRound(form.findChild<QPushButton*>("Button9"));
        for (const char* b :
             {"Button9", "Button2", "Button5", "Button3", "Button7", "Button8", "Button6", "Button4", "Button1"}) {
            QVERIFY2(reached.contains(b), b);
        }
        auto* picture = form.findChild<QLabel*>("Image1");
        form.findChild<QScrollArea*>("page")->ensureWidgetVisible(picture);
        QVERIFY(Whole(picture));

        // The launcher's own document window.
        form.openDocument = [](const QString&) { return false; };
        QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
        auto* viewer = form.findChild<lunovid::desktop::PdfViewer*>();
        QVERIFY(viewer && QTest::qWaitForWindowExposed(viewer));
        QVERIFY(Area().contains(viewer->frameGeometry()));
        QVERIFY(Whole(viewer->findChild<QPushButton*>("print")));
    }
};

QTEST_MAIN(ScreensTest)
#include "screens_test.moc"
